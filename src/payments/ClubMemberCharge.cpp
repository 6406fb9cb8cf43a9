// The charges of a bill to the member's account: the charge reference lines
// the bill prints, and the charge kept in step with the bill's amounts.
#include "payments/ClubMember.h"

#include "base/Numbers.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"

#include <cstdio>
#include <cstring>

namespace {
// The length of definition k (0..3), bounded to what a 50-byte text holds.
int32_t FieldLength(const uint8_t* defs, int32_t k) {
    // The length byte is read as signed, so a stored 200 counts as -56 and becomes 0, which makes
    // IsDefined treat the field as unused.
    return ClampInt(0, static_cast<int8_t>(defs[k * ChargeFieldDef::kSize + ChargeFieldDef::kLength]),
                    47);
}

// The label of definition k, read within its 25 bytes.
void CopyLabel(const uint8_t* defs, int32_t k, char* out) {
    const char* label = reinterpret_cast<const char*>(defs + k * ChargeFieldDef::kSize);
    // A label may fill all its bytes with no terminator, so strnlen bounds the read and the zero
    // is added here. The caller's buffer needs kLabelSize + 1 bytes.
    const size_t n = strnlen(label, ChargeFieldDef::kLabelSize);
    std::memcpy(out, label, n);
    out[n] = 0;
}

bool IsDefined(const uint8_t* defs, int32_t k) {
    const char* label = reinterpret_cast<const char*>(defs + k * ChargeFieldDef::kSize);
    // A label of one character or none counts as blank, so a definition needs at least two
    // characters and a positive length.
    return strnlen(label, ChargeFieldDef::kLabelSize) > 1 && FieldLength(defs, k) > 0;
}

bool IsSettledByMemberCharge(const CBill& bill) {
    // One slot in the member charge mode is enough, whatever the other slots hold.
    for (int32_t slot = 0; slot < 5; ++slot)
        if (bill.GetPaymentMode(slot) == CPaymentModeTable::kMemberChargeMode)
            return true;
    return false;
}
} // namespace

// Walks the definitions up to the n-th, adding up where each value starts in the text. The result
// points into m_chargeLine, which the next call overwrites, and is null when the n-th definition
// itself is unused.
const char* CClubMember::FormatChargeFields(int32_t n, const char* text) {
    const uint8_t* defs = m_summary.chargeFields;
    n = ClampInt(1, n, ChargeFieldDef::kCount);
    int32_t offset = 0;
    bool defined = false;
    for (int32_t k = 0; k < n; ++k) {
        defined = IsDefined(defs, k);
        if (!defined)
            continue;
        const int32_t length = FieldLength(defs, k);
        // The value is read only within the bill's 50-byte text.
        const int32_t room = ClampInt(0, kChargeTextSize - offset, kChargeTextSize);
        // Once the offset has run past the text, the pointer falls back to its start, but room is
        // then 0 and nothing is shown from it.
        const char* value = text != nullptr ? text + (offset < kChargeTextSize ? offset : 0) : "";
        const int32_t shown = text != nullptr && room > 0
                                  ? static_cast<int32_t>(strnlen(value, static_cast<size_t>(
                                                                            length < room ? length : room)))
                                  : 0;
        char label[ChargeFieldDef::kLabelSize + 1];
        CopyLabel(defs, k, label);
        // The precision limits the value to its own field, because the next field follows without
        // a terminator between them.
        std::snprintf(m_chargeLine, sizeof m_chargeLine, "%s:%-.*s", label, shown, value);
        // Each defined field takes its length plus one separating byte: with lengths 10 and 5 the
        // second value starts at 11 and a third at 17. Unused definitions take no room.
        offset += length + 1;
    }
    return defined ? m_chargeLine : nullptr;
}

void CClubMember::SnapshotBillTotals(const CBill& bill, int32_t clear) {
    if (clear != 0) {
        m_chargedAdjustment = 0;
        m_chargedDiscount = 0;
        std::memset(m_chargedTaxes, 0, sizeof m_chargedTaxes);
        m_chargedSubtotal = 0;
        m_chargedFlag = 0;
        return;
    }
    // The amounts are kept as floats because SyncBillCharge compares them for equality with
    // freshly narrowed floats; a double would often differ.
    m_chargedAdjustment = static_cast<float>(bill.GetPaymentAdjustment());
    m_chargedDiscount = static_cast<float>(bill.GetDiscountAmount());
    for (int32_t t = 0; t < 5; ++t)
        m_chargedTaxes[t] = static_cast<float>(bill.GetTaxAmount(t));
    m_chargedSubtotal = static_cast<float>(bill.GetSubtotal(0, 0));
    m_chargedFlag = bill.GetMemberNumber() >= 1 ? 1 : 0;
}

// Sends a first charge or a correction when the bill has a member and no slot pays by member
// charge. In the other cases it only records the current totals.
void CClubMember::SyncBillCharge(const CBill& bill) {
    if (bill.GetMemberNumber() > 0 && !IsSettledByMemberCharge(bill)) {
        const float adjustment = static_cast<float>(bill.GetPaymentAdjustment());
        const float discount = static_cast<float>(bill.GetDiscountAmount());
        const float subtotal = static_cast<float>(bill.GetSubtotal(0, 0));
        double taxes[5];
        bool same = m_chargedFlag != 0 && adjustment == m_chargedAdjustment &&
                    discount == m_chargedDiscount && subtotal == m_chargedSubtotal;
        for (int32_t t = 0; t < 5; ++t) {
            const float tax = static_cast<float>(bill.GetTaxAmount(t));
            taxes[t] = tax;
            same = same && tax == m_chargedTaxes[t];
        }
        if (same)
            return; // nothing changed since the last charge
        // The bill numbers members from 1 and the requests from 0, so member 1 on the bill is sent
        // as id 0.
        const int32_t member = bill.GetMemberNumber() - 1;
        const int32_t discountNumber = bill.GetDiscountNumber();
        int32_t result = 0;
        if (m_chargedFlag != 0) {
            double before[5];
            for (int32_t t = 0; t < 5; ++t)
                before[t] = m_chargedTaxes[t];
            // The payment is 0 both before and now, so ChangeCharge asks for no PIN and journals
            // an amount of 0.
            result = ChangeCharge(member, discountNumber, subtotal, taxes, discount, 0, adjustment,
                                  bill.GetBillNumber(), bill.GetDepartment(),
                                  bill.GetEmployeeNumber(), "", 0, m_chargedSubtotal, before,
                                  m_chargedDiscount, m_chargedAdjustment, 0);
        } else {
            result = ChargeAccount(member, discountNumber, subtotal, taxes, discount, 0, adjustment,
                                   bill.GetBillNumber(), bill.GetDepartment(),
                                   bill.GetEmployeeNumber(), "", 0);
        }
        // A charge the server did not take keeps the totals charged before,
        // so that the next save sends it again.
        if (result == 0)
            return;
    }
    SnapshotBillTotals(bill, 0);
}
