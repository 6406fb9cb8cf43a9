// The identification keypad and the password question of the employees.
#include "staff/EmployeeTable.h"

#include "data/Settings.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kCardReadKind = 2;

} // namespace

// With kCurrent the keypad is run; a number 0..199 is identified as if it had been typed, without
// running the keypad. The result is the employee found or kNone.
int32_t CEmployeeTable::PromptEmployee(int32_t employee, int32_t askPassword, int32_t titleResId) {
    if (employee >= 0 && employee < kCount) {
        if (m_records[employee].IsTextEmpty(EmployeeRecord::kName) || HasNoPin(employee))
            return kNone;
    } else if (employee != kCurrent) {
        return kNone;
    }
    // Put back after the dialogue, so identifying somebody here does not change who is logged in.
    const int32_t noted = m_currentEmployee;

    CKeypadBox box(titleResId, "");
    box.SetNoRestore(0);
    box.SetPasswordMode(1);
    box.SetNumericMode(4);
    box.SetAutoReadKind(kCardReadKind);
    int32_t result = kDialogAccepted;
    if (employee == kCurrent) {
        result = box.Run();
    } else {
        char preset[16];
        // Typed numbers start at 1: employee 41 becomes "42", which IdentifyEmployee turns back
        // into 41.
        std::snprintf(preset, sizeof preset, "%ld", static_cast<long>(employee) + 1);
        box.SetText(preset);
    }

    bool fromCard = false;
    // The card origin is remembered because IdentifyEmployee pads or cuts card text to four
    // characters.
    if (result == kDialogCardRead) {
        fromCard = true;
        result = kDialogAccepted;
    } else if (g_settings.IsOption540()) {
        // Identification by card only: a typed entry is refused.
        ShowMessageRes(kResUseYourId, -1);
        result = 27;
    }

    int32_t found = kNone;
    if (result == kDialogAccepted) {
        bool byNumber = false;
        found = IdentifyEmployee(box.GetText(), fromCard ? 1 : 0, &byNumber);
        // The password is asked only after identification by number; a four-character code is
        // enough by itself.
        if (found != kNone && byNumber && askPassword == 1 && CheckPassword(0, found) == 0)
            found = kNone;
    }
    m_currentEmployee = noted;
    return found;
}

// An employee without a password passes at once, with no dialogue.
int32_t CEmployeeTable::CheckPassword(int32_t keepScreen, int32_t employee) {
    const int32_t n = MapIndex(employee, 0, 0);
    if (!HasPassword(n))
        return 1;
    CKeypadBox box(kResPassword, GetNameAt(n));
    box.SetNoRestore(keepScreen);
    box.SetAutoReadKind(kCardReadKind);
    box.SetPasswordMode(1);
    box.SetNumericMode(3);
    const int32_t result = box.Run();
    // A card replaces the typed password only if it identifies this same employee, hence the
    // comparison with the mapped number n.
    if (result == kDialogCardRead)
        return IdentifyEmployee(box.GetText(), 1, nullptr) == n ? 1 : 0;
    if (result == kDialogAccepted)
        return std::strcmp(box.GetText(), GetPassword(n)) == 0 ? 1 : 0;
    return 0;
}
