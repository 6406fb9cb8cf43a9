/*
 * Carries 16-bit frames to an SDL window and turns window events into the program's input
 * messages. Open builds window, renderer and texture; until it succeeds, drawing and polling do
 * nothing. Present compares the given rows with m_shown, a copy of the texture's contents, and
 * Redraw puts the whole texture on the window. PollEvents goes the other way: keys pass through
 * the key table, clicks are scaled down to display coordinates. Close releases it all, after which
 * Open can start again.
 */
#include "platform/SdlDevice.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"
#include "platform/Window.h"

namespace {

struct KeyMapping {
    SDL_Keycode sdl;
    int32_t virtualKey;
};

// Keys whose SDL code is not the terminal's code; printable characters
// otherwise pass by their code (letters upper-cased).
constexpr KeyMapping kKeyTable[] = {
    {SDLK_UP, kVkUp},          {SDLK_DOWN, kVkDown},     {SDLK_LEFT, kVkLeft},
    {SDLK_RIGHT, kVkRight},    {SDLK_RETURN, kVkReturn}, {SDLK_KP_ENTER, kVkReturn},
    {SDLK_RETURN2, kVkReturn}, {SDLK_ESCAPE, kVkEscape}, {SDLK_BACKSPACE, kVkBack},
    {SDLK_KP_0, '0'},          {SDLK_KP_1, '1'},         {SDLK_KP_2, '2'},
    {SDLK_KP_3, '3'},          {SDLK_KP_4, '4'},         {SDLK_KP_5, '5'},
    {SDLK_KP_6, '6'},          {SDLK_KP_7, '7'},         {SDLK_KP_8, '8'},
    {SDLK_KP_9, '9'},          {SDLK_KP_PERIOD, '.'},    {SDLK_KP_PLUS, '+'},
    {SDLK_KP_MINUS, '-'},      {SDLK_KP_MULTIPLY, '*'},  {SDLK_KP_DIVIDE, '/'},
};

// Text that is no number reads as 0 and so gives 2; a value out of range also gives 2 rather than
// the nearest limit, so 9 does not become 8.
int32_t ScaleFromEnvironment() {
    const char* text = std::getenv("DRAVINQUORIN_SCALE");
    int scale = text != nullptr ? std::atoi(text) : 2;
    return scale >= 1 && scale <= 8 ? scale : 2;
}

int32_t ClampCoordinate(int32_t value, int32_t limit) {
    return value < 0 ? 0 : value >= limit ? limit - 1 : value;
}

// The first free "screen-NNN.png" of the shots folder.
std::string NextScreenshotPath() {
    std::string folder = PlatGetShotsFolder();
    // Any failure of stat counts as a free name. Numbers above 999 simply grow wider, and once all
    // are taken the unnumbered name is returned whether or not it exists.
    for (int n = 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/screen-%03d.png", n);
        struct stat st;
        if (stat((folder + name).c_str(), &st) != 0)
            return folder + name;
    }
    return folder + "/screen.png";
}

// SDL would turn SIGTERM and SIGINT into a quit event, which only a pass of
// the input wait reads; the program's own handlers end it from any wait.
int StartSdlVideo() {
    // The hint must come before the start, because SDL installs its signal handlers while
    // starting.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

int32_t VirtualKeyForSdlKey(int32_t sdlKey) {
    // The table's codes lie outside 32 to 126: Return, Escape and Backspace are below it, arrows
    // and keypad keys far above. The two steps therefore never compete for a key.
    for (const KeyMapping& mapping : kKeyTable)
        if (mapping.sdl == sdlKey)
            return mapping.virtualKey;
    if (sdlKey >= 32 && sdlKey <= 126)
        return VirtualKeyForChar(static_cast<unsigned char>(sdlKey));
    return -1;
}

CSdlDevice& GetSdlDevice() {
    static CSdlDevice device;
    return device;
}

// A successful probe leaves the video subsystem started; SDL counts the starts, so Open may start
// it again.
bool CSdlDevice::IsAvailable() {
    return StartSdlVideo() == 0;
}

int32_t CSdlDevice::Open() {
    if (m_window != nullptr)
        return 1;
    if (StartSdlVideo() != 0) {
        PlatTrace("sdl: video start failed: %s", SDL_GetError());
        return 0;
    }
    m_scale = ScaleFromEnvironment();
    // Selects nearest-pixel scaling, so display pixels stay sharp blocks. SDL reads the hint when
    // a texture is created, so it has to be set before that.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    m_width = PlatDisplayWidth();
    m_height = PlatDisplayHeight();
    m_window = SDL_CreateWindow(PlatDisplayCaption().c_str(), SDL_WINDOWPOS_UNDEFINED,
                                SDL_WINDOWPOS_UNDEFINED, m_width * m_scale, m_height * m_scale, 0);
    if (m_window != nullptr)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (m_renderer == nullptr && m_window != nullptr)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer != nullptr)
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565,
                                      SDL_TEXTUREACCESS_STREAMING, m_width, m_height);
    // Each step above runs only if the one before it succeeded, so a missing texture stands for a
    // failure of any of them. The trace comes before Close, whose SDL calls could replace the
    // error text.
    if (m_texture == nullptr) {
        PlatTrace("sdl: window start failed: %s", SDL_GetError());
        Close();
        return 0;
    }
    // A new texture's contents are undefined. Filling it and m_shown with the same zeros makes the
    // first comparison in Present valid.
    m_shown.assign(static_cast<size_t>(m_width) * m_height, 0);
    SDL_UpdateTexture(m_texture, nullptr, m_shown.data(), m_width * 2);
    Redraw();
    return 1;
}

// Also cleans up after an Open that failed halfway, and may be called twice. The old cursor is put
// back before the waiting one is freed, and the texture goes before its renderer, which would
// otherwise destroy it first.
void CSdlDevice::Close() {
    if (m_waitCursor != nullptr) {
        SetWaitCursor(false);
        SDL_FreeCursor(m_waitCursor);
        m_waitCursor = nullptr;
    }
    if (m_texture != nullptr)
        SDL_DestroyTexture(m_texture);
    if (m_renderer != nullptr)
        SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_window = nullptr;
}

void CSdlDevice::Redraw() {
    if (m_renderer == nullptr)
        return;
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

// pixels is the start of the whole frame, not of firstRow. Both rows are inclusive and must lie
// within the display, as nothing here checks them.
void CSdlDevice::Present(const uint16_t* pixels, int32_t firstRow, int32_t lastRow) {
    if (m_texture == nullptr)
        return;
    // Only the rows given can differ from what the window shows, and only
    // changed ones are uploaded.
    const size_t from = static_cast<size_t>(firstRow) * m_width;
    // With a width of 240, rows 10 to 12 start at pixel 2400 and take 3 * 240 * 2 = 1440 bytes.
    const size_t bytes = static_cast<size_t>(lastRow - firstRow + 1) * m_width * sizeof(uint16_t);
    if (std::memcmp(m_shown.data() + from, pixels + from, bytes) == 0)
        return;
    std::memcpy(m_shown.data() + from, pixels + from, bytes);
    const SDL_Rect rows = {0, firstRow, m_width, lastRow - firstRow + 1};
    SDL_UpdateTexture(m_texture, &rows, m_shown.data() + from, m_width * 2);
    Redraw();
}

// F12 is used up here on press and release, so the program sees neither. Other keys without a code
// are dropped.
void CSdlDevice::HandleKey(int32_t sdlKey, bool down) {
    if (sdlKey == SDLK_F12) {
        if (down) {
            std::string folder = PlatGetShotsFolder();
            // The result is ignored because the folder usually exists already; a real problem
            // shows when the screenshot is written.
            mkdir(folder.c_str(), 0755);
            if (!PlatWriteScreenshot(NextScreenshotPath()))
                PlatTrace("sdl: cannot write the screenshot");
        }
        return;
    }
    int32_t code = VirtualKeyForSdlKey(sdlKey);
    if (code >= 0)
        PlatQueueInputMessage(down ? kMsgKeyDown : kMsgKeyUp, static_cast<uintptr_t>(code), 0);
}

void CSdlDevice::PollEvents() {
    if (m_window == nullptr)
        return;
    if (PlatTakeRaiseRequest())
        Raise();
    SDL_Event event;
    // Empties the queue in one pass. A quit event only requests the end, so events behind it are
    // still handled.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            PlatRequestEnd(0);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                PlatQueueInputMessage(kMsgActivate, 1, 0);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                PlatQueueInputMessage(kMsgActivate, 0, 0);
            else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                Redraw();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // Window pixels become display pixels: at scale 2, a click at 301 gives 150.
                // Clamping keeps the result a valid index at the edges.
                int32_t x = ClampCoordinate(event.button.x / m_scale, m_width);
                int32_t y = ClampCoordinate(event.button.y / m_scale, m_height);
                // The press alone makes the tap. A double click arrives as two presses, the first
                // with the flag false, the second with it true.
                PlatInjectTap(x, y, event.button.clicks >= 2);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            break;
        default:
            break;
        }
    }
}

void CSdlDevice::SetVisible(bool visible) {
    if (m_window == nullptr)
        return;
    if (visible)
        SDL_ShowWindow(m_window);
    else
        SDL_HideWindow(m_window);
}

void CSdlDevice::Raise() {
    if (m_window == nullptr)
        return;
    SDL_ShowWindow(m_window);
    SDL_RaiseWindow(m_window);
}

void CSdlDevice::Idle() {
    // The wait loop polls; a short real sleep keeps it from holding a core.
    SDL_Delay(1);
}

bool CSdlDevice::ReadWindowPixels(std::vector<uint32_t>* pixels, int32_t* width, int32_t* height) {
    if (m_renderer == nullptr)
        return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    int outW = 0;
    int outH = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0)
        return false;
    // The back buffer is undefined after a present, so the frame is drawn anew and read before it
    // is presented.
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    pixels->assign(static_cast<size_t>(outW) * outH, 0);
    int ok =
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels->data(), outW * 4);
    SDL_RenderPresent(m_renderer);
    // The format leaves the top byte unused; clearing it lets callers compare plain colour values.
    for (uint32_t& p : *pixels)
        p &= 0xFFFFFF;
    *width = w;
    *height = h;
    // True only if the renderer's output has the window's size; otherwise width and height would
    // not describe the pixels.
    return ok == 0 && outW == w && outH == h;
}

void CSdlDevice::ShowMessageBox(const std::string& caption, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), m_window);
}

void CSdlDevice::SetWaitCursor(bool waiting) {
    if (waiting) {
        if (m_waitCursor == nullptr)
            m_waitCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAITARROW);
        if (m_waitCursor == nullptr)
            return;
        // Remembered on the first call only: a second true in a row would otherwise store the
        // waiting cursor as the one to return to.
        if (m_previousCursor == nullptr)
            m_previousCursor = SDL_GetCursor();
        SDL_SetCursor(m_waitCursor);
        return;
    }
    if (m_previousCursor != nullptr)
        SDL_SetCursor(m_previousCursor);
    m_previousCursor = nullptr;
}
