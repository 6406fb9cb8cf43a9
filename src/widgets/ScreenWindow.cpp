/*
 * Builds a panel over the whole display and, on request, paints a title bar and station details on
 * it. The constructor can draw the panel at once. ShowStatusBar creates its bar on the first call,
 * keeps it for later calls and redraws it each time, then draws the logo and two text lines on the
 * window itself if details are wanted.
 */
#include "widgets/ScreenWindow.h"

#include <cstdio>

#include "base/Text.h"
#include "display/Colours.h"
#include "resources/StringIds.h"
#include "widgets/DialogHooks.h"
#include "widgets/IconLibrary.h"
#include "widgets/Image.h"
#include "widgets/PrintHooks.h"

namespace {
constexpr long kVersionMajor = 6;
constexpr long kVersionMinor = 70;
} // namespace

CScreenWindow::CScreenWindow(int32_t /*reserved*/, int32_t draw, int32_t fontSize, int32_t noDraw)
    : CPanel(0, 0, 239, 319, GetUiColor(kUiScreenBackground), nullptr, 1, 1), m_fontSize(fontSize) {
    // Destroying the window never erases the screen.
    SetNoRestore(1);
    if (draw != 0 && noDraw == 0)
        Draw();
}

CScreenWindow::~CScreenWindow() = default;

void CScreenWindow::ShowStatusBar(int32_t showDetails) {
    if (!m_statusBar) {
        // No parent: the bar is not one of the window's children and only the
        // window deletes it.
        m_statusBar = std::make_unique<CButton>(3, 3, 150, 61, GetUiColor(kUiStatusBarFill), "", 0,
                                                nullptr, 0);
        m_statusBar->SetNoRestore(1);
    }
    m_statusBar->Draw();
    for (int32_t i = 0; i < 5; ++i) {
        m_statusBar->DrawTextCentred(73, 9 * (i + 1), 5, GetUiColor(kUiStatusBarText),
                                     HookGetTitleLine(i), -1, 0);
    }
    if (showDetails == 0)
        return;

    CImage* logo = g_iconLibrary.GetSchemeLogo();
    if (logo != nullptr) {
        Rect rect{};
        SetRectangle(&rect, 152, 2, logo->GetWidth() + 1, logo->GetHeight() + 1);
        DrawImage(&rect, logo, 0);
    }
    char text[200];
    // The resource text is the format string, so its conversions must take two long values;
    // snprintf cuts a longer result to fit text.
    std::snprintf(text, sizeof text, GetResText(kResVersion), kVersionMajor, kVersionMinor);
    DrawTextCentred(192, 40, 5, GetUiColor(kUiVersionStationText), text, -1, 0);
    std::snprintf(text, sizeof text, GetResText(kResStation),
                  static_cast<long>(HookGetStationNumber()));
    DrawTextCentred(192, 50, 5, GetUiColor(kUiVersionStationText), text, -1, 0);
}
