#pragma once
// Screen-test fixture of the standard dialogs: the headless screen of the
// display tests with a virtual clock in UTC, the built-in images and, for
// scanned labels, a scanner thread. A test loads an input script,
// runs a box and reads what it returned; "shot" lines of the script write
// PNG pictures of the open box, which ExpectShot compares with references.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/DravinScanner.h"
#include "display/Draw.h"
#include "display/InputWaitFixture.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "support/RefImage.h"
#include "widgets/DialogHooks.h"
#include "widgets/IconLibrary.h"

// Thrown by the end handler when a box waits for input after the script is
// used up, so that a test fails instead of hanging.
struct ScriptUsedUp {};

// The scanner thread, telling when it has started.
class ReadyScanner : public CDravinScanner {
public:
    static inline std::atomic<int32_t> ready{0};

protected:
    void OnStart() override {
        CDravinScanner::OnStart();
        ready.store(1);
    }
    void OnStop() override {
        ready.store(0);
        CDravinScanner::OnStop();
    }
};

class DialogScreen : public HeadlessScreenTest {
public:
    // Tuesday 15 December 2026, 10:20:00 UTC.
    static constexpr int64_t kNowMillis = 1797330000000LL;

protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        HeadlessScreenTest::SetUp();
        PlatSetEndHandler([](int32_t) { throw ScriptUsedUp{}; });
        g_iconLibrary.LoadBuiltInImages();
        FlushInput();
        ResetTouch();
        SetDialogHooks(DialogHooks{});
        PlatSetUtcMillis(kNowMillis);
        // Each test program has its own folder: the suite runs programs side
        // by side, and two tests taking a shot of one name would read and
        // remove each other's picture.
        shots_ = TestOutputFolder() + "/dialog-shots-" + std::to_string(getpid());
        std::system(("mkdir -p '" + shots_ + "'").c_str());
        PlatSetShotsFolder(shots_);
        PaintBackdrop();
    }

    void TearDown() override {
        StopScanner();
        SetDialogHooks(DialogHooks{});
        std::error_code ignored;
        std::filesystem::remove_all(shots_, ignored);
        HeadlessScreenTest::TearDown();
    }

    // Scanned labels ("scan" lines) reach the boxes through a running scanner
    // thread, which a test starts when it scans; stopping it takes up to the
    // scanner's read time-out.
    static void StartScanner() {
        SetScannerTypeSource([] { return CDravinScanner::kLabelScannerType; });
        auto* scanner = new ReadyScanner;
        scanner->Configure();
        if (CDravinThreadBase::Launch(scanner) == 1) {
            scanner->Start();
            // Until the thread has opened the scanner, a queued label would
            // not count as on its way and the script would run ahead of it.
            while (ReadyScanner::ready.load() == 0)
                std::this_thread::yield();
            g_scannerThread = scanner;
        }
    }

    static void StopScanner() {
        CDravinScanner* scanner = g_scannerThread;
        g_scannerThread = nullptr;
        SetScannerTypeSource(nullptr);
        if (scanner == nullptr)
            return;
        std::atomic<int32_t> done{0};
        scanner->Stop(&done);
        while (done.load() == 0)
            std::this_thread::yield();
    }

    // A striped backdrop, so that a box that gives back the screen can be told
    // from one that leaves its own pixels.
    void PaintBackdrop() {
        uint16_t* pixels = GetBackBuffer();
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x)
                pixels[y * kScreenWidth + x] = ((x / 8 + y / 8) % 2) != 0 ? 0x7BEF : 0x001F;
        // Written here, not through the drawing calls: the next copy to the
        // display must carry it all.
        MarkScreenDrawn();
        backdrop_.assign(pixels, pixels + kScreenWidth * kScreenHeight);
    }

    bool BackBufferIsBackdrop() const {
        const uint16_t* pixels = GetBackBuffer();
        return std::equal(backdrop_.begin(), backdrop_.end(), pixels);
    }

    // Loads the script; the box is run by the caller. Every test script ends
    // the box, so running out of script is a failure.
    static void Script(const std::string& text) { PlatLoadScript(text); }

    // Runs a box (its Run(), or any call) and returns its result, or fails
    // when the box outlived the script.
    template <typename Call> static int32_t RunCall(Call call) {
        try {
            return call();
        } catch (const ScriptUsedUp&) {
            ADD_FAILURE() << "the box still waited for input when the script was used up";
            return INT32_MIN;
        }
    }
    template <typename Box> static int32_t RunBox(Box& box) {
        return RunCall([&box] { return box.Run(); });
    }

    // Compares the shot NAME written by the script with its reference.
    void ExpectShot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1)
            << "no shot " << name;
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "widgets/dialogs", name));
    }

    static int64_t Now() { return PlatGetUtcMillis() / 1000; }

    std::string shots_;
    std::vector<uint16_t> backdrop_;
};
