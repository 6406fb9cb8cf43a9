#include "base/DravinScanner.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "base/Numbers.h"

CDravinScanner* g_scannerThread = nullptr;

namespace {
ScannerTypeSource g_scannerTypeSource = nullptr;
constexpr uint32_t kLabelReadTimeoutMs = 1000;
constexpr int32_t kLabelMaxCharacters = 98;
} // namespace

void SetScannerTypeSource(ScannerTypeSource source) {
    g_scannerTypeSource = source;
}

void CDravinScanner::Configure() {
    scannerType = g_scannerTypeSource != nullptr ? g_scannerTypeSource() : 0;
    switch (scannerType) {
    case 1:
    case 4:
    case 6:
        prefixToDrop = 0;
        suffixToDrop = 0;
        break;
    case 2:
        prefixToDrop = 1;
        suffixToDrop = 0;
        break;
    case 5:
        prefixToDrop = 3;
        suffixToDrop = 0;
        break;
    default:
        break;
    }
}

void CDravinScanner::OnStart() {
    readIndex.store(0);
    writeIndex.store(0);
    OpenScanner();
    ready.store(1);
}

void CDravinScanner::OnStop() {
    ready.store(0);
    CloseScanner();
}

void CDravinScanner::OnStopRequested() {
    PlatScannerWake();
}

void CDravinScanner::OpenScanner() {
    if (scannerType == kLabelScannerType) {
        PlatScanner handle = kNoScanner;
        if (PlatScannerOpen(&handle) == 0)
            scannerHandle = handle;
    }
    labelState = 0;
}

void CDravinScanner::CloseScanner() {
    // Also ends the wake-up of the stop, whether a scanner was open or not.
    PlatScannerClose(scannerHandle);
    scannerHandle = kNoScanner;
}

void CDravinScanner::Step() {
    char line[kLabelMaxCharacters + 2];
    int32_t length = 0;
    if (scannerType == kLabelScannerType && scannerHandle != kNoScanner) {
        std::string label;
        if (PlatScannerReadLabel(scannerHandle, &label, kLabelReadTimeoutMs) == 0)
            length = std::snprintf(line, sizeof line, "%.98s\r", label.c_str());
    } else {
        // Nothing can ever arrive: rest instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (length > 0)
        TakeLine(line, length);
    if (labelState == 2 || (labelState == 1 && GetNowSeconds() > lastReadTime + 1))
        QueueStagedLabel();
    if (length > 0)
        PlatScannerEndLabel(scannerHandle);
}

void CDravinScanner::TakeLine(const char* line, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        const char c = line[i];
        if (labelState == 2)
            break;
        if (labelState == 1 && c == '\r') {
            labelState = 2;
            break;
        }
        labelState = 1;
        if (stagingLength < kStagingSize - 1) {
            stagingLine[stagingLength++] = c;
            stagingLine[stagingLength] = '\0';
        }
    }
    lastReadTime = GetNowSeconds();
}

int32_t CDravinScanner::FreeRoom() const {
    // One slot stays empty: equal indexes mean an empty ring.
    return (readIndex.load() - writeIndex.load() - 1 + kRingSize) % kRingSize;
}

void CDravinScanner::QueueStagedLabel() {
    const int32_t end = stagingLength - suffixToDrop;
    const int32_t count = end > prefixToDrop ? end - prefixToDrop : 0;
    // The ring is never overrun: the label waits, whole, until the input
    // loop has made room for it and its carriage return.
    while (FreeRoom() < count + 1 && !IsStopRequested())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (FreeRoom() >= count + 1) {
        // The write index moves once the whole label is in the ring, so that
        // the input loop never sees half a label.
        int32_t w = writeIndex.load();
        for (int32_t i = 0; i < count; ++i) {
            ring[w] = stagingLine[prefixToDrop + i];
            w = (w + 1) % kRingSize;
        }
        ring[w] = '\r';
        writeIndex.store((w + 1) % kRingSize);
    }
    labelState = 0;
    stagingLength = 0;
    stagingLine[0] = '\0';
}

int32_t CDravinScanner::PeekChar(char* out) {
    if (ready.load() == 0)
        return 0;
    const int32_t r = readIndex.load();
    if (r == writeIndex.load())
        return 0;
    *out = ring[r];
    return 1;
}

int32_t CDravinScanner::ReadChar(char* out) {
    if (PeekChar(out) == 0)
        return 0;
    readIndex.store((readIndex.load() + 1) % kRingSize);
    return 1;
}

void CDravinScanner::DiscardLabel() {
    char c;
    while (ReadChar(&c) == 1) {
        if (c == '\r')
            break;
    }
}

int32_t CDravinScanner::IsLabelInFlight() const {
    if (scannerType != kLabelScannerType || IsStopRequested() != 0)
        return 0;
    // Started but not ready yet: the thread has not looked at its scanner,
    // so a label already waiting there is on its way like any other. The
    // wait lasts until the scanner is open (or found missing).
    if (ready.load() == 0)
        return IsStartRequested();
    if (scannerHandle == kNoScanner)
        return 0;
    return PlatScannerHasPendingLabel(scannerHandle) ? 1 : 0;
}
