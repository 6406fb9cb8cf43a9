/*
 * Gives the display folder's message box a button for its panel: InstallMessagePanel registers a
 * maker whose heap allocation yields null, not an exception, when memory runs out.
 */
#include "widgets/MessagePanel.h"

#include <new>

#include "display/Colours.h"

CMessageButton::CMessageButton(const char* text)
    : button(5, 140, 235, 180, GetPaletteColor(14), text, GetPaletteColor(0), nullptr, 0) {}

namespace {
CMessagePanel* MakeMessageButton(const char* text) {
    return new (std::nothrow) CMessageButton(text);
}
} // namespace

void InstallMessagePanel() {
    SetMessagePanelMaker(MakeMessageButton);
}
