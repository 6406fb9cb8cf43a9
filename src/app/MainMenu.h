#pragma once
// The main menu of one pass: a numeric keypad on a full-screen window, with
// the service and list buttons of the keypad and five shortcut buttons at the
// top of the screen. What applies depends on the service mode, the logged-in
// employee's profile, the settings, the commerce setup and the delivery
// settings. The menu gives the pass its choice; the loop carries it out.
#include <cstdint>

#include "app/MenuPass.h"

class CScreenWindow;

// One shortcut button: its rectangle on the screen, label and value.
struct MenuShortcut {
    int32_t x1, y1, x2, y2;
    uint32_t labelResId;
    int32_t value;
};

enum : int32_t {
    kShortcutAutoExit,
    kShortcutCmd,
    kShortcutRoomCheck,
    kShortcutAgenda,
    kShortcutLastNumber,
    kShortcutCount
};

// The five shortcut buttons in their order.
extern const MenuShortcut kMenuShortcuts[kShortcutCount];

// Whether shortcut index applies for the current employee in the service mode.
bool IsMenuShortcutShown(int32_t index, int32_t serviceMode);

// One extra keypad button: a resource label, or a text when labelResId is 0.
struct MenuButton {
    uint32_t labelResId;
    const char* label;
    int32_t value;
};

// Every extra button that applies for the current employee in the service
// mode, in the menu's order (the keypad shows the first eight); returns
// their count, at most capacity.
int32_t ListMenuButtons(int32_t serviceMode, MenuButton* out, int32_t capacity);
constexpr int32_t kMenuButtonCapacity = 18;

// The keypad title of the service mode for the current employee.
uint32_t GetMenuTitleResId(int32_t serviceMode);

// Whether the last telephone number fits the phone format of the delivery
// settings, so that the Last number button may offer it.
bool IsLastPhoneUsable(const char* phone);

// Builds the menu of the pass on the pass's keypad (which the caller built
// with GetMenuTitleResId) and the window, and sets the pass's choice: a
// forced or first choice, the driver's own screen, or what the keypad gave.
void ChooseMenuValue(MenuPass& pass, CScreenWindow& window);

// The steps that follow every choice, typed or not: a time-out keeps the
// typed text, the login service and forced choice are cleared, the station
// access is checked, Last number becomes Enter, and the items of the order
// opening are reset.
void AfterMenuChoice(MenuPass& pass);
