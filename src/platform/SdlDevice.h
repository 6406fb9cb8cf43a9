#pragma once
// The sdl backend: an SDL2 window showing the display memory scaled
// by DRAVINQUORIN_SCALE (default 2); the mouse is the stylus, the keyboard the
// keys, F12 writes a screenshot.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/DisplayDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

class CSdlDevice : public CDisplayDevice {
public:
    // Whether SDL can open its video subsystem (a display server is reachable).
    static bool IsAvailable();

    int32_t Open() override;
    void Close() override;
    void Present(const uint16_t* pixels, int32_t firstRow, int32_t lastRow) override;
    void PollEvents() override;
    void SetVisible(bool visible) override;
    void Raise() override;
    void Idle() override;

    int32_t GetScale() const { return m_scale; }
    // A message box with an OK button over the window; returns when it is closed.
    void ShowMessageBox(const std::string& caption, const std::string& text);
    // The system's waiting cursor (true), or the cursor that was shown before.
    void SetWaitCursor(bool waiting);
    // The window's size and its rendered pixels as 0xRRGGBB values, for tests.
    bool ReadWindowPixels(std::vector<uint32_t>* pixels, int32_t* width, int32_t* height);

private:
    void Redraw();
    void HandleKey(int32_t sdlKey, bool down);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int32_t m_scale = 2;
    int32_t m_width = kDisplayWidth;
    int32_t m_height = kDisplayHeight;
    std::vector<uint16_t> m_shown;
    SDL_Cursor* m_waitCursor = nullptr;
    SDL_Cursor* m_previousCursor = nullptr;
};

CSdlDevice& GetSdlDevice();

// The virtual-key code for an SDL key code, -1 for keys the terminal lacks.
int32_t VirtualKeyForSdlKey(int32_t sdlKey);
