/*
 * Holds the attached member and answers questions about him and the club options. Option tests
 * read raw bytes of m_options, while most member getters read m_summary, which SetFromRecord fills
 * from a fetched record. A few getters read the full m_record instead, so the two can describe
 * different members unless both are updated together. LoadById is the path from an id to an
 * attached member: it fetches, fills the summary and, on request, keeps the record. The benefit,
 * price level and prepaid calculations then work from that summary together with the bill, order
 * and item tables.
 */
#include "payments/ClubMember.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "order/OrderDocument.h"

#include <cstdio>
#include <cstring>

namespace {
using R = ClubOptionsRecord;
using M = MemberRecord;
int32_t Is(bool test) {
    return test ? 1 : 0;
}

// A summary text field copied within both its source and its own size.
template <size_t N> void CopyField(char (&out)[N], const MemberRecord& record, size_t offset) {
    std::memcpy(out, record.Bytes() + offset, N);
}

// A text of a field that may fill it: at most limit characters.
const char* Bounded(const char* field, size_t size, size_t limit) {
    char* out = NextScratchBuffer();
    const size_t n = strnlen(field, size < limit ? size : limit);
    std::memcpy(out, field, n);
    out[n] = 0;
    return out;
}
} // namespace

std::string ReadMemberText(const MemberRecord& record, size_t offset, size_t size) {
    // A field longer than this buffer is cut to fit it.
    char text[100];
    record.CopyText(offset, size < sizeof text ? size : sizeof text, text, sizeof text);
    return text;
}

CClubMember::CClubMember() : m_result(std::make_unique<MemberResultBlock>()) {
    Detach();
}

CClubMember::~CClubMember() = default;

// Options.
int32_t CClubMember::GetOptionByte7Plus1() const {
    return U8(R::kPrintCount) + 1;
}
int32_t CClubMember::IsMode1() const {
    return Is(U8(R::kMemberMode) == 1);
}
int32_t CClubMember::IsMode2() const {
    return Is(U8(R::kMemberMode) == 2);
}
int32_t CClubMember::IsMode3() const {
    return Is(U8(R::kMemberMode) == 3);
}
int32_t CClubMember::IsMode4() const {
    return Is(U8(R::kMemberMode) == 4);
}
int32_t CClubMember::TestOptionByte13Bit2() const {
    return TestBits(0x02, U8(R::kFlags13));
}
int32_t CClubMember::TestOptionByte13Bit1Clear() const {
    return Is((U8(R::kFlags13) & 0x01) == 0);
}
int32_t CClubMember::IsOptionByte18Clear() const {
    return Is(U8(R::kByte18) == 0);
}
const char* CClubMember::GetOptionTitle() const {
    // The title field may arrive without a NUL: read it within 31 characters.
    const char* field = reinterpret_cast<const char*>(m_options.Bytes() + R::kTitle);
    // Skipping the mark also shortens the size by one, so the read ends at the same byte either
    // way: 31 characters from byte 19, or 30 from byte 20.
    const size_t skip = IsOptionTitleMarked() != 0 ? 1 : 0;
    return Bounded(field + skip, R::kTitleSize - 1 - skip, R::kTitleSize - 1);
}
int32_t CClubMember::IsOptionTitleMarked() const {
    return Is(U8(R::kTitle) == '&');
}
// Exactly 1 counts as set; a byte of 2 gives 0, unlike in the bit tests.
int32_t CClubMember::IsOptionByte51Set() const {
    return Is(U8(R::kByte51) == 1);
}
int32_t CClubMember::TestOptionByte52Bit1() const {
    return TestBits(0x01, U8(R::kFlags52));
}
// Gives 1 for a byte of 0 and 2 for anything higher.
int32_t CClubMember::GetReceiptCopies() const {
    return ClampInt(0, U8(R::kReceiptCopies), 1) + 1;
}
int32_t CClubMember::HasChargePayMode() const {
    return InRange(1, U8(R::kChargePayMode), 40);
}
// The byte counts from 1, so 5 gives index 4. A byte of 0 is clamped to index 0 as well, so
// HasChargePayMode must be asked first to tell no pay mode from the first one.
int32_t CClubMember::GetChargePayModeIndex() const {
    return ClampInt(0, U8(R::kChargePayMode) - 1, 39);
}
// Indexes 0 to 3 test masks 1, 2, 4 and 8. A higher index is clamped to 3, so it cannot reach the
// 0x10 bit, which has its own test.
int32_t CClubMember::TestOptionByte78Bit(int32_t index) const {
    return TestBits(1 << ClampInt(0, index, 3), U8(R::kFlags78));
}
int32_t CClubMember::TestOptionByte78Bit16() const {
    return TestBits(0x10, U8(R::kFlags78));
}
int32_t CClubMember::IsPinRequired() const {
    return TestBits(0x01, U8(R::kFlags79));
}
int32_t CClubMember::IsPinMandatory() const {
    return TestBits(0x02, U8(R::kFlags79));
}
int32_t CClubMember::TestOptionByte79Bit4() const {
    return TestBits(0x04, U8(R::kFlags79));
}
int32_t CClubMember::IsIdReadRequired() const {
    return TestBits(0x08, U8(R::kFlags79));
}
int32_t CClubMember::TestOptionByte79Bit32() const {
    return TestBits(0x20, U8(R::kFlags79));
}
int32_t CClubMember::IsGetMemberFlagSet() const {
    return Is(U8(R::kGetMemberFlag) == 1);
}
int32_t CClubMember::TestOptionByte273Bit1() const {
    return TestBits(0x01, U8(R::kFlags273));
}
int32_t CClubMember::TestOptionByte273Bit2() const {
    return TestBits(0x02, U8(R::kFlags273));
}

// Attaching.
void CClubMember::ClearSummary() {
    std::memset(&m_summary, 0, sizeof m_summary);
}

// Clears the summary first, so nothing of the previous member survives, even when memberId is
// negative and no one is attached. m_record is left alone; LoadById or the caller must update it.
int32_t CClubMember::SetFromRecord(const MemberRecord& record, int32_t memberId) {
    ClearSummary();
    if (memberId < 0)
        return 1;
    MemberSummary& s = m_summary;
    s.valid = 1;
    CopyField(s.code, record, M::kCode);
    CopyField(s.name, record, M::kName);
    s.balance = record.GetFloat(M::kBalance);
    for (int32_t i = 0; i < 3; ++i) {
        s.benefitDiscounts[i] = record.GetUInt8(M::kBenefitDiscounts + i);
        s.benefitUses[i] = record.GetInt16(M::kBenefitUses + 2 * i);
        s.benefitMaxima[i] = record.GetInt16(M::kBenefitMaxima + 2 * i);
    }
    s.memberId = memberId;
    std::memcpy(s.chargeFields, record.Bytes() + M::kChargeFields, sizeof s.chargeFields);
    s.discountValue = record.GetFloat(M::kDiscountValue);
    s.discountNumber = record.GetUInt8(M::kDiscountNumber);
    std::memcpy(s.benefitDays, record.Bytes() + M::kBenefitDays, sizeof s.benefitDays);
    s.benefitMode = record.GetUInt8(M::kBenefitMode);
    CopyField(s.telephone, record, M::kTelephone);
    s.creditWarning = record.GetFloat(M::kCreditWarning);
    s.blocked = record.GetUInt8(M::kBlocked);
    s.prepaidBalance = record.GetFloat(M::kPrepaidBalance);
    s.prepaidFlags = record.GetUInt8(M::kPrepaidFlags);
    std::memcpy(s.prepaidDivisions, record.Bytes() + M::kPrepaidDivisions,
                sizeof s.prepaidDivisions);
    CopyField(s.company, record, M::kCompany);
    std::memcpy(s.address, record.Bytes() + M::kAddress, sizeof s.address);
    std::memcpy(s.pin, record.Bytes() + M::kPin, sizeof s.pin);
    s.priceLevel = record.GetUInt8(M::kPriceLevel);
    const int32_t expiry = record.GetInt32(M::kExpiry);
    // An expiry that is not a valid time means no expiry. The other fields stay filled for an
    // expired member, so code that spends his money has to check expired or valid itself.
    if (IsValidTime(expiry) != 0 && expiry < GetNowSeconds()) {
        s.blocked = 1;
        s.expired = 1;
        s.valid = 0;
    }
    return 1;
}

// An unforced call for the attached id returns before any fetch, so balances keep the values of
// the last load; pass force to refresh them. A cleared summary holds id 0, so an unforced request
// for id 0 also returns at once.
int32_t CClubMember::LoadById(int32_t memberId, int32_t force, int32_t keepRecord) {
    if (memberId == m_summary.memberId && force == 0)
        return 0;
    char code[MemberRecord::kCodeSize] = {};
    // The id travels in the code field behind a prefix: member 123 is asked for as "~@123".
    std::snprintf(code, sizeof code, "~@%ld", static_cast<long>(memberId));
    auto work = std::make_unique<MemberRecord>();
    const int32_t id = FetchMember(code, work.get(), force);
    if (id < 0) {
        // A failed fetch drops the member attached before, so a caller cannot go on working with
        // the wrong one.
        SetFromRecord(*work, -1);
        return 0;
    }
    SetFromRecord(*work, id);
    if (keepRecord != 0)
        m_record = *work;
    return 1;
}

// The summary and record stay as they are; -1 and 0 are the values the PIN fields start with.
void CClubMember::Detach() {
    m_pinMemberId = -1;
    m_pinBillNumber = 0;
}

// There is one backup level: a second save overwrites the first. Record and summary are saved as a
// pair so that they still match after a restore; the PIN verification and item lines are not
// included.
void CClubMember::SaveBackup() {
    m_recordBackup = m_record;
    m_summaryBackup = m_summary;
}

void CClubMember::RestoreBackup() {
    m_record = m_recordBackup;
    m_summary = m_summaryBackup;
}

// The attached member.
const char* CClubMember::GetCode() const {
    return Bounded(m_summary.code, sizeof m_summary.code, 19);
}
const char* CClubMember::GetName() const {
    return Bounded(m_summary.name, sizeof m_summary.name, 39);
}
const char* CClubMember::GetAddressLine(int32_t i) const {
    return Bounded(m_summary.address[ClampInt(0, i, 2)], 25, 24);
}
const char* CClubMember::GetText236() const {
    return Bounded(m_summary.company, sizeof m_summary.company, 24);
}
int32_t CClubMember::GetMemberId() const {
    return m_summary.memberId;
}
// A cleared summary also has blocked at 0, so this gives 1 with no member attached; IsValid tells
// the two apart.
int32_t CClubMember::IsActive() const {
    return Is(m_summary.blocked == 0);
}
int32_t CClubMember::IsValid() const {
    return Is(m_summary.valid == 1);
}
// The summary keeps money as float, which cannot hold most cent values exactly, hence the rounding
// on the way out.
double CClubMember::GetBalance() const {
    return RoundMoney(m_summary.balance);
}
double CClubMember::GetPrepaidBalance() const {
    return RoundMoney(m_summary.prepaidBalance);
}
double CClubMember::GetDiscountValue() const {
    return RoundMoney(m_summary.discountValue);
}
int32_t CClubMember::GetDiscountNumber() const {
    return ClampInt(0, m_summary.discountNumber, 29);
}
int32_t CClubMember::HasBenefitByte1177Bit2Clear() const {
    return Is((m_summary.prepaidFlags & 0x02) == 0);
}
// Comes from m_record, not the summary, so after LoadById without keepRecord it may belong to an
// earlier member.
double CClubMember::GetRecordFloat285() const {
    return RoundMoney(m_record.GetFloat(M::kCreditLimit));
}
// Both values come from the same record: 500 less a balance of 120 gives 380.
double CClubMember::GetFloat285LessBalance() const {
    return RoundMoney(static_cast<double>(m_record.GetFloat(M::kCreditLimit)) -
                      m_record.GetFloat(M::kBalance));
}
// An empty option title or a warning level of 0 switches the check off. Reaching the level already
// counts: a balance of 80 plus 20 against 100 gives 1.
int32_t CClubMember::WouldExceedCreditLimit(double amount) const {
    if (GetOptionTitle()[0] == 0)
        return 0;
    if (m_summary.creditWarning == 0)
        return 0;
    return Is(GetBalance() + amount >= m_summary.creditWarning);
}

// Benefits, prepaid share and visitors.
int32_t CClubMember::GetBenefitDiscount(int32_t day, int32_t period) const {
    day = ClampInt(0, day, 6);
    period = ClampInt(0, period, 3);
    for (int32_t slot = 0; slot < 3; ++slot) {
        const int32_t number = m_summary.benefitDiscounts[slot];
        if (number < 1 || number > 29)
            continue;
        const int32_t maximum = m_summary.benefitMaxima[slot];
        // A maximum of 0 means no limit; with a maximum of 5, the slot is passed over once 5 uses
        // are recorded.
        if (maximum != 0 && m_summary.benefitUses[slot] >= maximum)
            continue;
        // Discount numbers count from 1 and the table from 0: number 7 is looked up at 6 but
        // returned as 7.
        if (g_discountTable.IsAvailableOnDay(number - 1, day, period))
            return number;
    }
    return 0;
}
int32_t CClubMember::IsBenefitMode2() const {
    return Is(m_summary.benefitMode == 2);
}
int32_t CClubMember::HasBenefitMode() const {
    return Is(m_summary.benefitMode != 0);
}
// Without a benefit mode every day qualifies, whatever i is.
int32_t CClubMember::IsBenefitDay(int32_t i) const {
    if (m_summary.benefitMode == 0)
        return 1;
    return Is(m_summary.benefitDays[ClampInt(0, i, 4)] != 0);
}
// The member's level counts from 1 and the bill's from 0, so 3 sets 2. Level 0 or one above the
// configured count leaves the bill untouched. The result is 1 only when the bill's level really
// changed.
int32_t CClubMember::ApplyPriceLevel(COrderDocument& order, int32_t bill) {
    const int32_t level = m_summary.priceLevel;
    if (level < 1 || level > g_settings.GetPriceLevelCount())
        return 0;
    const int32_t before = order.GetBillPriceLevel(bill);
    order.SetBillPriceLevel(bill, level - 1);
    return Is(before != level - 1);
}
// Works out how much of the bill the prepaid balance may pay. With flag 0x02 it is the whole
// positive balance, whatever the bill holds; otherwise the allowed lines are summed, scaled to
// include taxes, given their share of the tip and limited to the balance.
double CClubMember::GetPrepaidPayableAmount(const CBill* bill) const {
    if (bill == nullptr || m_summary.expired != 0)
        return 0;
    const double balance = m_summary.prepaidBalance;
    // A member in debt on his prepaid account has nothing to pay with.
    if ((m_summary.prepaidFlags & 0x02) != 0)
        return balance > 0 ? RoundMoney(balance) : 0;
    double eligible = 0;
    double tipBase = 0;
    double eligibleTipBase = 0;
    CSaleItem item;
    for (int32_t line = 0; line < BillDataBlock::kLines; ++line) {
        const double amount = bill->GetLineAmount(line);
        if (!bill->IsItemLine(line) || amount == 0)
            continue;
        g_itemTable.GetItem(bill->GetLineItemId(line), item);
        if (!item.IsLoaded())
            continue;
        const int32_t d = ClampInt(0, item.GetDivision(), 8 * 13 - 1);
        // One bit per division, and a set bit excludes it: division 10 is bit 2 of byte 1. The
        // clamp above keeps the index within 13 bytes.
        const bool allowed = (m_summary.prepaidDivisions[d / 8] & (1 << (d % 8))) == 0;
        if (allowed)
            eligible += amount;
        if (item.CountsForTip()) {
            tipBase += amount;
            if (allowed)
                eligibleTipBase += amount;
        }
    }
    const double withTaxes = bill->GetSubtotal(1, 1);
    const double plain = bill->GetSubtotal(0, 0);
    // Spreads the difference between the two subtotals in proportion: 40 eligible of 100 plain,
    // with 110 after taxes, gives 44. The zero test also prevents a division by zero.
    eligible = withTaxes != 0 && plain != 0 ? RoundMoney(eligible * withTaxes / plain) : 0;
    const double tip = bill->GetTipAmount();
    // Only with flag 0x01 may prepaid money cover tip. Its share follows the tip-bearing lines: 40
    // allowed of 100 and a tip of 10 add 4.
    if (tip != 0 && tipBase != 0 && eligibleTipBase != 0 && (m_summary.prepaidFlags & 0x01) != 0)
        eligible += RoundMoney(eligibleTipBase / tipBase * tip);
    if (eligible > balance)
        eligible = balance;
    // Must come after the balance limit, since a negative balance would otherwise be returned as
    // the payable amount.
    if (eligible < 0)
        eligible = 0;
    return RoundMoney(eligible);
}
int32_t CClubMember::GetVisitorItem() const {
    return m_record.GetUInt16(M::kVisitorItem);
}
int32_t CClubMember::HasVisitorPrice() const {
    return m_record.GetUInt8(M::kVisitorPriced);
}
double CClubMember::GetVisitorPrice() const {
    return RoundMoney(m_record.GetFloat(M::kVisitorPrice));
}

// Promotion-card item lines.
int32_t CClubMember::ClearItemLines() {
    m_itemCount = 0;
    return 1;
}
int32_t CClubMember::AddItemLine(int32_t itemId, float quantity, float amount, int32_t service,
                                 int32_t priceLevel) {
    if (m_itemCount < 0 || m_itemCount >= kMaxItemLines)
        return 0;
    const int32_t at = m_itemCount;
    m_itemIds[at] = static_cast<uint16_t>(itemId);
    m_itemQuantities[at] = static_cast<int16_t>(quantity);
    m_itemAmounts[at] = amount;
    m_itemServices[at] = static_cast<uint8_t>(service);
    // One price level serves the whole list, so the last line added decides it.
    m_itemPriceLevel = static_cast<uint8_t>(priceLevel);
    ++m_itemCount;
    return 0;
}
