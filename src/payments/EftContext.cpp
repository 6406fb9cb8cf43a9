/*
 * Handles the plain state of the card context: wiping card fields, resetting between operations,
 * the list of pending lines, and read-only questions about the received configuration and the last
 * replies. The questions read the records anew on each call, so a newly received configuration
 * takes effect at once. ResetForOperation also drops the card text and the pending lines, so both
 * must be supplied after it.
 */
#include "payments/EftContext.h"

#include "base/Numbers.h"

#include <cstdio>
#include <cstring>

namespace {
int32_t Is(bool test) {
    return test ? 1 : 0;
}
} // namespace

// Kind 0 has its byte at 22, apart from the others; kinds 1 to 3 lie together from 53, so kind 2
// reads 53 + 1 = 54.
int32_t EftConfigRecord::GetPreAuthByte(int32_t billKind) const {
    switch (billKind) {
    case 0:
        return GetUInt8(kPreAuthKind0);
    case 1:
    case 2:
    case 3:
        return GetUInt8(kPreAuthKind1 + static_cast<size_t>(billKind - 1));
    default:
        return 0;
    }
}

CEftContext::CEftContext() {
    ClearCardFields();
    ResetForOperation(0);
}

// Wipes the whole arrays, not just the first character, so no digits of an earlier card stay
// behind a terminator.
void CEftContext::ClearCardFields() {
    WipeBytes(m_cardText, sizeof m_cardText);
    WipeBytes(m_serviceCode, sizeof m_serviceCode);
    m_posPadRequired = 0;
    WipeBytes(m_cardNumber, sizeof m_cardNumber);
    m_manualEntry = 0;
    WipeBytes(m_expiry, sizeof m_expiry);
}

// The receipt buffer keeps its bytes; only the length says how much is valid. The adjusted amount
// and the terminal's payment mode are left alone.
int32_t CEftContext::ResetForOperation(int32_t collectReceipt) {
    m_receiptLength = 0;
    m_collectReceipt = collectReceipt;
    ClearCardFields();
    m_receiptBillNumber = -1;
    m_pendingCount = 0;
    return 1;
}

// Keeps the low 16 bits: id 70000 gives 4464, and 40000 comes out as -25536 in the signed type.
int16_t CEftContext::GetLastTransactionId() const {
    return static_cast<int16_t>(m_lastEftReply.GetUInt32(kEftReplyRequestId) & 0xFFFFu);
}

int32_t CEftContext::HasTerminalPaymentMode() const {
    return InRange(1, m_terminalPaymentMode, 39);
}

double CEftContext::GetAdjustedAmount() const {
    return RoundMoney(m_adjustedAmount);
}

int16_t CEftContext::GetLastSmartCardTrxId() const {
    return static_cast<int16_t>(m_lastSmartCardReply.GetUInt32(kSmartCardReplyRequestId) & 0xFFFFu);
}

// Clamped first, then moved up by one: 0 gives 1, and anything from 50 up gives 51.
uint16_t CEftContext::GetDeviceNumber() const {
    return static_cast<uint16_t>(ClampInt(0, m_config.GetDeviceNumber(), 50) + 1);
}

int32_t CEftContext::ClearPending() {
    m_pendingCount = 0;
    return 1;
}

// The three arrays share one index, so entry i is one bill line across them; the count rises only
// after all three are written.
int32_t CEftContext::AddPending(int16_t item, float quantity, float amount) {
    if (m_pendingCount >= 0 && m_pendingCount < kMaxPending) {
        m_pendingItems[m_pendingCount] = item;
        m_pendingQuantities[m_pendingCount] = quantity;
        m_pendingAmounts[m_pendingCount] = amount;
        ++m_pendingCount;
    }
    return 0;
}

// With nothing held the range is 0 to -1 and admits no index, so an empty list gives 0.
int16_t CEftContext::GetPendingItem(int32_t i) const {
    return InRange(0, i, m_pendingCount - 1) != 0 ? m_pendingItems[i] : 0;
}
float CEftContext::GetPendingQuantity(int32_t i) const {
    return InRange(0, i, m_pendingCount - 1) != 0 ? m_pendingQuantities[i] : 0.0f;
}
float CEftContext::GetPendingAmount(int32_t i) const {
    return InRange(0, i, m_pendingCount - 1) != 0 ? m_pendingAmounts[i] : 0.0f;
}

// Kinds 0 and 3 both count as no EFT.
int32_t CEftContext::IsEftConfigured() const {
    const int32_t kind = m_config.GetInterfaceKind();
    return Is(kind != 0 && kind != 3);
}
// Reports kind 3 as 0, unlike predicates such as IsKind6To8, which read the raw kind.
int32_t CEftContext::GetEftInterfaceKind() const {
    return IsEftConfigured() != 0 ? m_config.GetInterfaceKind() : 0;
}
int32_t CEftContext::GetSmartCardInterface() const {
    return m_config.GetSmartCardInterface();
}
int32_t CEftContext::GetFidelityInterface() const {
    return m_config.GetFidelityInterface();
}
int32_t CEftContext::IsKind6To8() const {
    return InRange(6, m_config.GetInterfaceKind(), 8);
}
int32_t CEftContext::IsKind1Or2Or5() const {
    const int32_t kind = m_config.GetInterfaceKind();
    return Is(kind == 1 || kind == 2 || kind == 5);
}
int32_t CEftContext::IsKindNot6() const {
    return Is(m_config.GetInterfaceKind() != 6);
}
int32_t CEftContext::IsKind8() const {
    return Is(m_config.GetInterfaceKind() == 8);
}
// The option bit counts only under kind 5; with another kind the answer is 0 whatever the byte
// holds.
int32_t CEftContext::IsKind5WithOption1() const {
    return Is(m_config.GetInterfaceKind() == 5 && TestBits(0x01, m_config.GetKind5Options()));
}
int32_t CEftContext::IsKind5Option4() const {
    return Is(m_config.GetInterfaceKind() == 5 && TestBits(0x04, m_config.GetKind5Options()));
}
int32_t CEftContext::IsKind5Option8() const {
    return Is(GetEftInterfaceKind() == 5 && TestBits(0x08, m_config.GetKind5Options()));
}
// Kind 6 is left out here, although IsKind6To8 includes it. A bill kind outside 0..3 has a
// pre-authorisation byte of 0 and so gives 0.
int32_t CEftContext::AcceptsCardType(int32_t billKind) const {
    const int32_t kind = m_config.GetInterfaceKind();
    const bool takesPreAuth = kind == 1 || kind == 2 || kind == 5 || kind == 7 || kind == 8;
    return Is(takesPreAuth && m_config.GetPreAuthByte(billKind) != 0);
}
int32_t CEftContext::TestConfigFlag4() const {
    return TestBits(0x04, m_config.GetFlags());
}
int32_t CEftContext::TestConfigFlag8() const {
    return TestBits(0x08, m_config.GetFlags());
}
// Inverted against its neighbours: 1 when the bit is not set.
int32_t CEftContext::IsConfigFlag10Clear() const {
    return Is(TestBits(0x10, m_config.GetFlags()) == 0);
}
int32_t CEftContext::TestConfigFlag20() const {
    return TestBits(0x20, m_config.GetFlags());
}
int32_t CEftContext::TestConfigFlag40() const {
    return TestBits(0x40, m_config.GetFlags());
}
// Without a configured interface the kind reads 0, so the limit is 24 then as well.
int32_t CEftContext::GetAuthNumberMaxLength() const {
    return GetEftInterfaceKind() == 5 ? 6 : 24;
}
