/*
 * Draws the launcher's splash and its messages straight into 16-bit display memory. Create decodes
 * the picture into m_splash and opens the window; later drawing starts from DrawSplash, which
 * restores the whole picture, and ends with PlatEndDraw, directly or through Present. m_open
 * records whether there is a window, so ShowMessage and DestroyWindow also work after a failed
 * Create.
 */
#include "launcher/QuorinBOStarterDlg.h"

#include <algorithm>
#include <cstring>

#include "launcher/SplashImage.h"
#include "platform/Desktop.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "resources/Glyphs.h"

namespace {

constexpr const char* kCaption = "Quorin Zezazuzode Starter";
constexpr uint16_t kBoxFace = 0xFFFF;
constexpr uint16_t kBoxEdge = 0x0000;
constexpr uint16_t kText = 0x0000;
constexpr int32_t kCellWidth = 8; // a large glyph and its spacing column
constexpr int32_t kCellHeight = 9;

// Linear search of the glyph table; null tells DrawText to leave the cell blank.
const GlyphArt* FindGlyph(unsigned char character) {
    for (int32_t i = 0; i < kGlyphArtCount; ++i)
        if (kGlyphArt[i].character == character)
            return &GetGlyphArt(i);
    return nullptr;
}

void FillRect(uint16_t* pixels, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t color) {
    // Clipping to the splash keeps writes inside the display memory. With x = -3 and w = 10,
    // columns 0 to 6 are filled.
    for (int32_t row = std::max(0, y); row < std::min(kSplashHeight, y + h); ++row)
        for (int32_t col = std::max(0, x); col < std::min(kSplashWidth, x + w); ++col)
            pixels[row * kSplashWidth + col] = color;
}

// Draws the text in the large glyphs; characters without a glyph are blank.
void DrawText(uint16_t* pixels, int32_t x, int32_t y, const std::string& text) {
    for (unsigned char character : text) {
        if (const GlyphArt* art = FindGlyph(character)) {
            // Glyphs that are not 9 rows high start one row lower in the cell.
            int32_t top = art->largeRowCount == 9 ? 0 : 1;
            for (int32_t row = 0; row < art->largeRowCount; ++row) {
                const char* line = art->large[row];
                for (int32_t col = 0; line[col] != 0; ++col)
                    if (line[col] == 'o')
                        FillRect(pixels, x + col, y + top + row, 1, 1, kText);
            }
        }
        // Advances for characters without a glyph too, so a text is always its byte count times 8
        // pixels wide, as ShowMessage assumes when centering.
        x += kCellWidth;
    }
}

// A framed box with a title bar at (x, y).
void DrawBox(uint16_t* pixels, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Filling the edge colour first and the face one pixel inside leaves a one-pixel frame.
    FillRect(pixels, x, y, w, h, kBoxEdge);
    FillRect(pixels, x + 1, y + 1, w - 2, h - 2, kBoxFace);
}

} // namespace

bool CQuorinBOStarterDlg::Create() {
    int32_t width = 0;
    int32_t height = 0;
    // DrawSplash copies all of m_splash, so its size must match the window exactly. A picture that
    // fails to decode or has other dimensions is replaced by a black one.
    if (PlatDecodePng565(kSplashPng, kSplashPngSize, &m_splash, &width, &height) == 0 ||
        width != kSplashWidth || height != kSplashHeight)
        m_splash.assign(static_cast<size_t>(kSplashWidth) * kSplashHeight, 0);
    if (PlatOpenDisplay(0, 0, kSplashWidth, kSplashHeight, kCaption) == 0)
        return false;
    m_open = true;
    DrawSplash();
    Present("splash");
    return true;
}

void CQuorinBOStarterDlg::DestroyWindow() {
    if (m_open)
        PlatCloseDisplay();
    m_open = false;
}

void CQuorinBOStarterDlg::ShowMessage(const std::string& text, const std::string& shotName) {
    if (m_open) {
        // The message box stands in the middle of the splash, as the system
        // draws one over its owner, with its OK button.
        uint16_t* pixels = DrawSplash();
        if (pixels != nullptr) {
            const int32_t textWidth = static_cast<int32_t>(text.size()) * kCellWidth;
            // A 36-character message is 288 pixels wide, so the box is 320 wide and starts at x =
            // (469 - 320) / 2 = 74. The width stays between 160 and 461.
            const int32_t boxWidth = std::min(kSplashWidth - 8, std::max(160, textWidth + 32));
            const int32_t boxHeight = 84;
            const int32_t boxX = (kSplashWidth - boxWidth) / 2;
            const int32_t boxY = (kSplashHeight - boxHeight) / 2;
            DrawBox(pixels, boxX, boxY, boxWidth, boxHeight);
            DrawText(pixels, boxX + 8, boxY + 4, kCaption);
            FillRect(pixels, boxX + 1, boxY + kCellHeight + 6, boxWidth - 2, 1, kBoxEdge);
            DrawText(pixels, boxX + (boxWidth - textWidth) / 2, boxY + 30, text);
            const int32_t buttonX = boxX + (boxWidth - 48) / 2;
            DrawBox(pixels, buttonX, boxY + 54, 48, 20);
            // "OK" takes two cells, 16 pixels, so an offset of 16 centers it in the 48-pixel
            // button.
            DrawText(pixels, buttonX + 16, boxY + 59, "OK");
        }
        Present(shotName);
    }
    // Outside the m_open test, so the message is also passed on when there is no window.
    PlatShowMessageBox(kCaption, text);
    if (m_open) {
        // Wipes the drawn box off the splash. PlatEndDraw is called directly because Present could
        // write another screenshot.
        DrawSplash();
        PlatEndDraw();
    }
}

uint16_t* CQuorinBOStarterDlg::DrawSplash() {
    uint16_t* pixels = static_cast<uint16_t*>(PlatBeginDraw());
    if (pixels != nullptr)
        std::memcpy(pixels, m_splash.data(), m_splash.size() * sizeof(uint16_t));
    return pixels;
}

void CQuorinBOStarterDlg::Present(const std::string& shotName) {
    if (PlatEndDraw() == 0)
        return;
    if (PlatIsHeadless())
        PlatWriteScreenshot(PlatGetShotsFolder() + "/" + shotName + ".png");
}
