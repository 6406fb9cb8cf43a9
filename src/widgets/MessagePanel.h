#pragma once
// The panel of the message box and of the notice: a button across the middle
// of the screen, bound into the display folder's message box at start-up.
#include "display/MessageBox.h"
#include "widgets/Button.h"

class CMessageButton : public CMessagePanel {
public:
    explicit CMessageButton(const char* text);
    void DrawPanel() override { button.Draw(); }
    int32_t IsPanelClicked() override { return button.IsClicked(); }
    void KeepOnScreen() override { button.SetNoRestore(1); }

private:
    CButton button;
};

// Makes the message box show its panel; the application calls it at start-up.
void InstallMessagePanel();
