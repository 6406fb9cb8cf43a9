#pragma once
// The barcode scanner stand-in: a source of scanned labels. Under the headless
// backend the labels are the input script's "scan" lines; otherwise the named
// pipe or character device named by the registry setting ScannerDevice
// delivers one label per line. Called from the scanner thread only, except
// PlatScannerHasPendingLabel.
#include <cstdint>
#include <string>

using PlatScanner = int32_t;
constexpr PlatScanner kNoScanner = -1;

// Opens the label source; 0 and *scanner set on success, non-zero when the
// station has no scanner (no device setting, or the device cannot be opened).
int32_t PlatScannerOpen(PlatScanner* scanner);
// Waits up to timeoutMs of real time for one label; 0 and *label set when one
// came, non-zero otherwise (time-out included).
int32_t PlatScannerReadLabel(PlatScanner scanner, std::string* label, uint32_t timeoutMs);
// Whether a label has arrived that the scanner thread has not passed on yet:
// waiting to be read, or read and not yet ended with PlatScannerEndLabel. Only
// the headless source knows (the UI thread holds the script back meanwhile);
// a device reports false.
bool PlatScannerHasPendingLabel(PlatScanner scanner);
// The label of the last successful read has been passed on.
void PlatScannerEndLabel(PlatScanner scanner);
void PlatScannerClose(PlatScanner scanner);
// Makes a read that waits, and every later one until PlatScannerClose (with
// any handle, kNoScanner too), return at once without a label: the reading
// thread is being stopped. From any thread.
void PlatScannerWake();
