#pragma once
// What a box, keypad, picker or message box answers when it closes: the key
// that closed it (Enter, Esc, as their key codes), a card read instead of a
// typed number, or the answer to a yes/no question.
#include <cstdint>

inline constexpr int32_t kDialogNo = 0;
inline constexpr int32_t kDialogYes = 1;
inline constexpr int32_t kDialogAccepted = 13;
inline constexpr int32_t kDialogCardRead = 14;
inline constexpr int32_t kDialogCancelled = 27;
