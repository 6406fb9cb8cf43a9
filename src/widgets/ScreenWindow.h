#pragma once
// The panel that covers the whole display: every full screen starts by
// building one, which repaints the entire back buffer as one shaded panel.
// It can also carry the title bar of the main screens.
#include <cstdint>
#include <memory>

#include "widgets/Button.h"
#include "widgets/Panel.h"

class CScreenWindow : public CPanel {
public:
    // reserved is not used; with draw set and noDraw clear the window draws at once.
    CScreenWindow(int32_t reserved, int32_t draw, int32_t fontSize, int32_t noDraw);
    ~CScreenWindow() override;

    // Draws the title bar (created on first use): the five header lines of
    // the commerce setup and, with showDetails, the logo, version and station.
    void ShowStatusBar(int32_t showDetails);

    CButton* GetStatusBar() const { return m_statusBar.get(); }

private:
    [[maybe_unused]] int32_t m_fontSize = 0;
    std::unique_ptr<CButton> m_statusBar;
};
