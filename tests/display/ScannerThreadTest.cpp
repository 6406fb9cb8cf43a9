/*
 * Tests the path of a scanned label from collected line to staged label to character ring, and the
 * start and stop steps of the thread base. A subclass calls the protected steps on the test's own
 * thread, so the label tests need no scanner and no launched scanner thread. Reading works only
 * between the start and stop steps. The full-ring test adds a producer thread, and the last test
 * launches a real thread to check a stop that comes first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/DravinScanner.h"
#include "platform/Display.h"
#include "platform/Headless.h"

namespace {

// Reaches the collecting and queuing steps without a scanner.
class TestScanner : public CDravinScanner {
public:
    void Begin() { OnStart(); }
    void End() { OnStop(); }
    void Line(const std::string& line) {
        TakeLine(line.data(), int32_t(line.size()));
        QueueStagedLabel();
    }
    void Collect(const std::string& line) { TakeLine(line.data(), int32_t(line.size())); }
    void Queue() { QueueStagedLabel(); }
    // Reads until ReadChar gives no character, which happens on an empty ring and also when the
    // scanner is not ready.
    std::string Drain() {
        std::string out;
        char c;
        while (ReadChar(&c) == 1)
            out.push_back(c);
        return out;
    }
};

TEST(ScannerThread, LabelsReachTheRingEndedByACarriageReturn) {
    TestScanner scanner;
    char c;
    EXPECT_EQ(scanner.ReadChar(&c), 0); // not ready before the start
    scanner.Begin();
    scanner.Line("ABC\r");
    EXPECT_EQ(scanner.Drain(), "ABC\r");
    // An empty label: the staged carriage return and the closing one.
    scanner.Collect("\r");
    scanner.Queue();
    EXPECT_EQ(scanner.Drain(), "\r\r");
    scanner.End();
    scanner.Line("X\r");
    EXPECT_EQ(scanner.ReadChar(&c), 0); // not ready after the stop
}

int32_t g_type = 0;
int32_t TypeSource() {
    return g_type;
}

TEST(ScannerThread, ScannerTypeSetsThePrefixToDrop) {
    // The prefix counts characters cut from the front: type 5 drops 3, so "A123" leaves "3" and
    // the carriage return stays.
    const struct {
        int32_t type, prefix;
        const char* queued;
    } cases[] = {
        {1, 0, "A123\r"}, {2, 1, "123\r"}, {5, 3, "3\r"}, {6, 0, "A123\r"}, {3, 0, "A123\r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        g_type = c.type;
        SetScannerTypeSource(TypeSource);
        TestScanner scanner;
        scanner.Configure();
        EXPECT_EQ(scanner.GetPrefixToDrop(), c.prefix);
        scanner.Begin();
        scanner.Line("A123\r");
        EXPECT_EQ(scanner.Drain(), c.queued);
        scanner.End();
    }
    SetScannerTypeSource(nullptr);
}

TEST(ScannerThread, FullRingHoldsTheNextLabelInsteadOfOverwriting) {
    TestScanner scanner;
    scanner.Begin();
    const std::string label(98, 'L');
    std::atomic<bool> finished{false};
    // 25 labels of 99 characters do not fit the 1,999 free places at once.
    std::thread producer([&] {
        // Twenty labels take 1,980 places and leave 19, too few for the next 99, so this loop
        // cannot finish until the main thread drains.
        for (int i = 0; i < 25; ++i)
            scanner.Line(label + "\r");
        finished = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(finished.load());
    std::string received;
    while (!finished.load() || !received.empty()) {
        const std::string part = scanner.Drain();
        if (part.empty() && finished.load())
            break;
        received += part;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    producer.join();
    // The producer may queue its last characters between an empty drain and the check of the flag,
    // so one more drain after the join collects them.
    received += scanner.Drain();
    std::string expected;
    for (int i = 0; i < 25; ++i)
        expected += label + "\r";
    EXPECT_EQ(received, expected); // every label whole, in order, the indexes wrapped
    scanner.End();
}

class Recorder : public CDravinThreadBase {
public:
    // Static, so the counts can be read without touching the thread object after its launch.
    static std::atomic<int32_t> starts, stops;

protected:
    void OnStart() override { ++starts; }
    void OnStop() override { ++stops; }
};
std::atomic<int32_t> Recorder::starts{0};
std::atomic<int32_t> Recorder::stops{0};

TEST(ScannerThread, StopBeforeStartRunsOnlyTheStopStepAndSetsTheDoneFlag) {
    auto* thread = new Recorder;
    std::atomic<int32_t> done{0};
    thread->Stop(&done);
    ASSERT_EQ(CDravinThreadBase::Launch(thread), 1);
    // The thread writes to this local flag, so the test must not return before it is set.
    while (done.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(Recorder::starts.load(), 0);
    EXPECT_EQ(Recorder::stops.load(), 1);
}

} // namespace
