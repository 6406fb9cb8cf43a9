#pragma once
// Screen tests of the link and of the records built on it: the dialog
// screen of the widget tests with the message box panel installed as the
// program installs it, and shots compared with references of any folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "widgets/DialogScreen.h"
#include "widgets/MessagePanel.h"

class LinkScreen : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        InstallMessagePanel();
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        DialogScreen::TearDown();
    }

    // Compares the shot NAME with tests/ref_imgs/<folder>/NAME.png. A shot is
    // read once, so that a script that never reached its shot line cannot
    // pass on an older picture.
    void ExpectShotIn(const std::string& folder, const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        const std::string path = shots_ + "/" + name + ".png";
        ASSERT_EQ(PlatReadPng565(path, &pixels, &width, &height), 1) << "no shot " << name;
        std::remove(path.c_str());
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, folder, name));
    }
};
