#pragma once
// The barcode scanner thread: it reads labels from the scanner and queues
// each as a line of characters ended by a carriage return in a ring that the
// input wait loop takes one character at a time.
#include <atomic>
#include <cstdint>

#include "base/DravinThreadBase.h"
#include "platform/Scanner.h"

class CDravinScanner : public CDravinThreadBase {
public:
    static constexpr int32_t kRingSize = 2000;
    static constexpr int32_t kStagingSize = 999;
    static constexpr int32_t kLabelScannerType = 6; // the only type read through the scanner

    CDravinScanner() = default;

    // Takes the scanner type and the prefix and suffix to drop; on the UI
    // thread before Start.
    void Configure();
    // One waiting character into *out: 1, or 0 when none waits or the thread
    // is not ready. UI thread.
    int32_t ReadChar(char* out);
    // The next character without taking it; same results as ReadChar.
    int32_t PeekChar(char* out);
    // Drops the waiting characters up to and including the next carriage
    // return, so that the rest of a label never reaches a later prompt.
    void DiscardLabel();
    // Whether a label is on its way into the ring (taken from the scanner
    // but not yet queued, or waiting at the scanner; while the started
    // thread has not opened its scanner yet, it may be). UI thread.
    int32_t IsLabelInFlight() const;

    // 1 once the thread has started and opened its scanner.
    int32_t IsReady() const { return ready.load(); }
    int32_t GetScannerType() const { return scannerType; }
    int32_t GetPrefixToDrop() const { return prefixToDrop; }
    int32_t GetSuffixToDrop() const { return suffixToDrop; }

protected:
    void Step() override;
    void OnStop() override;
    void OnStart() override;
    // A label read waits up to a second: the stop ends the wait at once.
    void OnStopRequested() override;

    // Collects the characters of one read line and queues a complete label.
    // Split from Step so that the collecting rules run without a scanner.
    void TakeLine(const char* line, int32_t length);
    void QueueStagedLabel();

private:
    void OpenScanner();
    void CloseScanner();
    int32_t FreeRoom() const;

    std::atomic<PlatScanner> scannerHandle{kNoScanner};
    std::atomic<int32_t> ready{0};
    std::atomic<int32_t> writeIndex{0};
    std::atomic<int32_t> readIndex{0};
    char ring[kRingSize] = {};
    char stagingLine[kStagingSize] = {};
    int32_t stagingLength = 0;
    int32_t prefixToDrop = 0;
    int32_t suffixToDrop = 0;
    int32_t scannerType = 0;
    int32_t lastReadTime = 0;
    int32_t labelState = 0; // 0 idle, 1 collecting, 2 complete
    std::atomic<int32_t> inFlight{0};
};

// The running scanner thread, or null without a scanner.
extern CDravinScanner* g_scannerThread;

// The scanner type comes from the commerce setup of a later folder
// (CCommerceSetup::HasScanner), bound by the application. Unbound: no scanner.
using ScannerTypeSource = int32_t (*)();
void SetScannerTypeSource(ScannerTypeSource source);
