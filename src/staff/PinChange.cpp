// Sets an employee's login code from his card: two reads that must agree on
// the first four characters, refused when another employee (or he himself)
// already holds the code. The table changes only when the server took the
// record, so that terminal and server never hold different codes.
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstring>

#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"

namespace {

// The card's text, or false when no card was read.
bool ReadCard(uint32_t titleResId, char* out, size_t size) {
    CKeypadBox pad(static_cast<int32_t>(titleResId), "");
    pad.SetAutoReadKind(2);
    pad.SetPasswordMode(1);
    if (pad.Run() != kDialogCardRead)
        return false;
    std::snprintf(out, size, "%s", pad.GetText());
    return true;
}

} // namespace

int32_t CEmployeeTable::FindPinHolder(const char* code) const {
    for (int32_t i = 0; i < kCount; ++i) {
        if (HasNoPin(i) || m_records[i].IsTextEmpty(EmployeeRecord::kName) || !HasFullPin(i))
            continue;
        if (std::strncmp(GetPin(i), code, 4) == 0)
            return i;
    }
    return kNone;
}

int32_t CEmployeeTable::ChangePin(int32_t employee) {
    const int32_t n = MapIndex(employee, 0, 0);
    char first[300];
    if (!ReadCard(kResSwipeCard, first, sizeof first))
        return 0;
    const int32_t holder = FindPinHolder(first);
    if (holder != kNone) {
        char text[300];
        std::snprintf(text, sizeof text, "%s\r%s", GetResText(kResAlreadyAssignedTo),
                      GetNameAt(holder));
        ShowMessage(text, -1);
        return 0;
    }
    char code[5];
    std::snprintf(code, sizeof code, "%-4.4s", first);
    char second[300];
    if (!ReadCard(kResSwipeAgain, second, sizeof second) || std::strncmp(second, code, 4) != 0) {
        ShowMessageRes(kResNotDone, -1);
        return 0;
    }
    const EmployeeRecord previous = m_records[n];
    m_records[n].SetText(EmployeeRecord::kPin, EmployeeRecord::kPinSize, code);
    if (PutEmployee(n) == 0) {
        m_records[n] = previous;
        ShowMessageRes(kResNotDone, -1);
        return 0;
    }
    return 1;
}
