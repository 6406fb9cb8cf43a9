#pragma once
// Internal to src/platform: what the window stand-in and the display calls
// need from the chosen backend. One implementation per backend.
#include <cstdint>
#include <string>

class CDisplayDevice {
public:
    virtual ~CDisplayDevice() = default;
    // Creates what shows the picture (the sdl window); 0 on failure.
    virtual int32_t Open() = 0;
    virtual void Close() = 0;
    // Shows the RGB565 pixels of the display's size, of which only the rows
    // firstRow..lastRow (within the display) changed since the last present.
    virtual void Present(const uint16_t* pixels, int32_t firstRow, int32_t lastRow) = 0;
    // Turns pending host input into queued window messages.
    virtual void PollEvents() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Raise() = 0;
    // One idle pass of the input wait loop.
    virtual void Idle() = 0;
};

// The device of the chosen backend (created on first use, never null).
CDisplayDevice& GetDisplayDevice();

// Window-side helpers the devices call.
void PlatQueueInputMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// True once after another copy of the program asked this one to come to the front.
bool PlatTakeRaiseRequest();
// Ends the program through the bound end handler (or exits).
void PlatRequestEnd(int32_t exitCode);
// The display memory as last presented, and the size and caption it was opened with.
const uint16_t* PlatDisplayPixels();
int32_t PlatDisplayWidth();
int32_t PlatDisplayHeight();
const std::string& PlatDisplayCaption();
// Writes pixels of the display's size as a PNG file with the hidden area
// covered; 1 on success. Every picture the program writes goes through it.
int32_t PlatWritePicture(const std::string& path, const uint16_t* pixels);
// Queues a scanned label for PlatTakeScannedLabel.
void PlatQueueScannedLabel(const std::string& label);
// Diagnostics under DRAVINQUORIN_TRACE=1.
bool PlatTraceOn();
void PlatTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
