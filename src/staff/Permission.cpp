// The rights of the guarded operations and the identification rules that
// the permission prompt and the login share.
#include "staff/EmployeeTable.h"

#include "resources/StringIds.h"

#include <cstdio>
#include <cstring>

// Maps the operation numbers to the rights of employee e. The numbers are a contract with the
// callers: renumbering a case would silently guard an operation with another right.
bool CEmployeeTable::HoldsPermission(int32_t operation, int32_t e) const {
    switch (operation) {
    case 0:
        return MayVoid(e);
    case 1:
        return MayGiveDiscount(e);
    case 2:
        return MayUseMiscItems(e);
    case 3:
        return MayUseKeyActions(e);
    case 4:
        return MayChangePrice(e);
    // Needs both rights; a bill discount right alone is refused.
    case 5:
        return MayGiveBillDiscount(e) && MayGiveDiscount(e);
    case 6:
        return MayPaidOut(e);
    case 7:
        return MayPaidIn(e);
    case 8:
        return MayChangeDispatch(e);
    case 9:
        return IsTimeClockManager(e);
    case 10:
        return MayEditClient(e);
    case 11:
        return ProfileAllows79(e);
    case 12:
        return HasRight152Bit16(e);
    case 13:
        return MayVoidPreAuth(e);
    case 14:
        return MayVoidSmartCardCharge(e);
    case 15:
        return MayCancelTransaction(e);
    case 16:
        return MayVoidPayment(e);
    case 17:
        return HasRight124Bit16(e);
    case 18:
        return MayUseNegativeMiscItems(e);
    // An unknown number is refused, whoever asks.
    default:
        return false;
    }
}

int32_t CEmployeeTable::CheckPermission(int32_t operation, int32_t employee, int32_t* authoriser) {
    int32_t e = employee;
    // Set before the test, so after a refusal the member still names the last employee tried. It
    // does not prove that permission was given; the return value does.
    m_permittedEmployee = e;
    // With kNone the right is not looked up at all and the prompt follows directly.
    bool allowed = e != kNone && HoldsPermission(operation, e);
    if (!allowed) {
        // One manager may override; a refused manager ends the check.
        e = PromptEmployee(kCurrent, 1, kResEmployeeNumber);
        if (e < 0 || e >= kCount)
            return 0;
        m_permittedEmployee = e;
        allowed = HoldsPermission(operation, e);
    }
    // On a refusal the caller's variable keeps its old value.
    if (allowed && authoriser != nullptr)
        *authoriser = e;
    return allowed ? 1 : 0;
}

int32_t CEmployeeTable::FindByCode(const char* code) const {
    if (code == nullptr)
        return kNone;
    // Four bytes without a terminator, the rest zero for a shorter code, hence the comparison with
    // memcmp. If two employees held the same code, the lower position would win.
    char wanted[4] = {};
    for (int32_t i = 0; i < 4 && code[i] != 0; ++i)
        wanted[i] = code[i];
    for (int32_t n = 0; n < kCount; ++n) {
        const EmployeeRecord& record = m_records[n];
        if (record.IsTextEmpty(EmployeeRecord::kName) || HasNoPin(n) || !HasFullPin(n))
            continue;
        if (std::memcmp(record.Bytes() + EmployeeRecord::kPin, wanted, 4) == 0)
            return n;
    }
    return kNone;
}

int32_t CEmployeeTable::IdentifyEmployee(const char* text, int32_t fromCard, bool* byNumber) const {
    if (byNumber != nullptr)
        *byNumber = false;
    if (text == nullptr)
        return kNone;
    char entry[8];
    // Pads with blanks or cuts to four, the form in which ChangePin stores a code: "12" becomes
    // "12" and two blanks, "123456" becomes "1234".
    if (fromCard != 0) {
        // A card read is matched as a code of exactly 4 characters.
        std::snprintf(entry, sizeof entry, "%-4.4s", text);
        return FindByCode(entry);
    }
    const size_t length = std::strlen(text);
    // One to three digits are an employee number counted from 1: "007" gives position 6, "0" is
    // refused. Three digits cannot overflow the value.
    if (length >= 1 && length <= 3) {
        int32_t value = 0;
        for (size_t i = 0; i < length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return kNone;
            value = value * 10 + (text[i] - '0');
        }
        if (value < 1 || value > kCount)
            return kNone;
        const int32_t n = value - 1;
        if (m_records[n].IsTextEmpty(EmployeeRecord::kName) || HasNoPin(n))
            return kNone;
        if (byNumber != nullptr)
            *byNumber = true;
        return n;
    }
    // Four characters are a code even when all are digits, so "0012" never means employee 12.
    if (length == 4)
        return FindByCode(text);
    return kNone;
}
