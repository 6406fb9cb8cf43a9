#pragma once
// The comparison of a shot of the agenda tests with its reference image in
// tests/ref_imgs/agenda.
#include <gtest/gtest.h>

#include "platform/Png.h"
#include "support/RefImage.h"

#include <cstdint>
#include <string>
#include <vector>

inline void ExpectAgendaShot(const std::string& folder, const std::string& name) {
    std::vector<uint16_t> pixels;
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_EQ(PlatReadPng565(folder + "/" + name + ".png", &pixels, &w, &h), 1) << name;
    EXPECT_TRUE(MatchesRefImage(pixels.data(), w, h, "agenda", name)) << name;
}
