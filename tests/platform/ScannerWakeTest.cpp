#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/Display.h"
#include "platform/DisplayDevice.h"
#include "platform/Headless.h"
#include "platform/Scanner.h"

namespace {

using Clock = std::chrono::steady_clock;

// A read that waits far longer than a stop may take, woken from another
// thread: it returns at once, and so does every read after it until the
// scanner is closed; a label that waits is still taken before that. Both
// sources: the headless one (script labels) and a device, a named pipe that
// the test holds open for writing so that the read blocks in its wait.
struct WakeCase {
    const char* name;
    bool device;
};

void PrintTo(const WakeCase& c, std::ostream* out) {
    *out << c.name;
}

class ScannerWake : public ::testing::TestWithParam<WakeCase> {
protected:
    void SetUp() override {
        m_folder = "/tmp/quorin-scanner-" + std::to_string(getpid());
        mkdir(m_folder.c_str(), 0755);
        if (!GetParam().device) {
            PlatUseHeadless();
            return;
        }
        const std::string fifo = m_folder + "/scanner";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        m_writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(m_writer, 0);
        const std::string registry = m_folder + "/registry.ini";
        std::ofstream(registry) << "[HKEY_CURRENT_USER\\Software\\DravinQuorin]\nScannerDevice="
                                << fifo << "\n";
        setenv("DRAVINQUORIN_REGISTRY", registry.c_str(), 1);
        PlatSelectBackend(DisplayBackend::Sdl);
    }
    void TearDown() override {
        PlatUseHeadless();
        unsetenv("DRAVINQUORIN_REGISTRY");
        if (m_writer >= 0)
            close(m_writer);
        std::string ignored;
        while (PlatTakeScannedLabel(&ignored)) {
        }
        unlink((m_folder + "/scanner").c_str());
        unlink((m_folder + "/registry.ini").c_str());
        rmdir(m_folder.c_str());
    }
    // Queues a label at the source.
    void Scan(const std::string& label) {
        if (!GetParam().device) {
            PlatQueueScannedLabel(label);
            return;
        }
        const std::string line = label + "\n";
        ASSERT_EQ(write(m_writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    static double SecondsOfRead(PlatScanner scanner, uint32_t timeoutMs, int32_t* result,
                                std::string* label) {
        const auto t0 = Clock::now();
        *result = PlatScannerReadLabel(scanner, label, timeoutMs);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

    std::string m_folder;
    int m_writer = -1;
};

TEST_P(ScannerWake, AWokenReadReturnsAtOnceUntilTheScannerIsClosed) {
    PlatScanner scanner = kNoScanner;
    ASSERT_EQ(PlatScannerOpen(&scanner), 0);
    std::string label;
    int32_t result = 0;
    // Unwoken, a read waits out its time.
    EXPECT_GE(SecondsOfRead(scanner, 30, &result, &label), 0.025);
    EXPECT_NE(result, 0);

    std::thread waker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        PlatScannerWake();
    });
    // 30 s: a read that waited for its time-out would fail the bound by far.
    EXPECT_LT(SecondsOfRead(scanner, 30000, &result, &label), 10.0);
    EXPECT_NE(result, 0);
    waker.join();
    EXPECT_LT(SecondsOfRead(scanner, 30000, &result, &label), 10.0);
    EXPECT_NE(result, 0);
    PlatScannerClose(scanner);

    // Closed, the wake-up is over: the next scanner reads its labels and
    // waits again.
    ASSERT_EQ(PlatScannerOpen(&scanner), 0);
    Scan("4006381333931");
    EXPECT_EQ(PlatScannerReadLabel(scanner, &label, 5000), 0);
    EXPECT_EQ(label, "4006381333931");
    PlatScannerEndLabel(scanner);
    EXPECT_GE(SecondsOfRead(scanner, 30, &result, &label), 0.025);
    EXPECT_NE(result, 0);
    PlatScannerClose(scanner);
}

INSTANTIATE_TEST_SUITE_P(Sources, ScannerWake,
                         ::testing::Values(WakeCase{"headless", false}, WakeCase{"device", true}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
