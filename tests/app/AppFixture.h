#pragma once
// Starts the display as the program does, on the headless backend, with a
// registry file and a shots folder of the test's own; releases it after.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/HandheldApp.h"
#include "base/Shutdown.h"
#include "display/InputState.h"
#include "display/MainWindow.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/RefImage.h"

class HeadlessApp : public ::testing::Test {
protected:
    void SetUp() override {
        PlatUseHeadless();
        PlatResetWindowing();
        ResetInputState();
        g_mainWindow = 0;
        std::string id = std::to_string(getpid());
        m_registry = "/tmp/quorin-app-registry-" + id + ".ini";
        setenv("DRAVINQUORIN_REGISTRY", m_registry.c_str(), 1);
        m_shots = TestOutputFolder() + "/app-shots-" + id;
        PlatSetShotsFolder(m_shots);
        s_endCode = -1;
        PlatSetEndHandler(RecordEnd);
    }
    void TearDown() override {
        ReleaseApp(kShutdownReturn);
        PlatResetWindowing();
        PlatSetEndHandler(nullptr);
        unlink(m_registry.c_str());
        unsetenv("DRAVINQUORIN_REGISTRY");
    }
    static void RecordEnd(int32_t code) { s_endCode = code; }

    std::string m_registry;
    std::string m_shots;
    static inline int32_t s_endCode = -1;
};
