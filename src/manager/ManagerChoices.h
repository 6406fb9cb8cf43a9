#pragma once
// The choices several manager functions share: whether the current employee
// works in a manager role, and the waiters listing that names another
// employee.
#include <cstdint>

// The current employee's role is 3, 5 or 9.
bool IsManagerRole();
// An employee from the waiters listing (only those working when working is
// set); -1 when none was chosen.
int32_t ChooseEmployee(bool working);
// A numeric keypad titled "<resource>=>" with one extra button that stands
// for presetText; true when accepted, the entry in out.
bool AskNumberOrPreset(uint32_t titleResId, int32_t maxDigits, uint32_t buttonResId,
                       const char* presetText, int32_t& out);
