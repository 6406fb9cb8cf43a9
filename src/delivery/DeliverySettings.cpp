/*
 * Answers the program's questions about delivery from one settings record, decoding its bytes at
 * each call, so a changed record takes effect at once. Yes and no come back as 1 and 0, and
 * numbers used as indexes are clamped to their range. Some settings pack several choices into one
 * byte, and several methods then read that byte for different questions. Beside the record the
 * object keeps the last formatted telephone and the caller ID lines, which later calls overwrite.
 */
#include "delivery/DeliverySettings.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"

#include <cstdio>
#include <cstring>

namespace {
using R = DeliverySettingsRecord;

int32_t Is(bool test) {
    return test ? 1 : 0;
}
} // namespace

CDeliverySettings::CDeliverySettings() = default;

// The object owns the relay buffer, which must come from new[]; a null pointer is fine here.
CDeliverySettings::~CDeliverySettings() {
    delete[] m_relayBuffer;
}

int32_t CDeliverySettings::IsByte3Clear() const {
    return Is(U8(R::kSpoolFlagPrinter3) == 0);
}
// Stored from 1 and returned from 0: 3 gives 2, while 0 and 1 both give 0.
int32_t CDeliverySettings::GetByte4Index() const {
    return ClampInt(0, U8(R::kBillCopies) - 1, 99);
}
int32_t CDeliverySettings::IsByte7Clear() const {
    return Is(U8(R::kSettledLater) == 0);
}
int32_t CDeliverySettings::GetDiscountNumber() const {
    return ClampInt(0, U8(R::kDiscountNumber), 29);
}
double CDeliverySettings::GetFloat9() const {
    return RoundMoney(m_record.GetFloat(R::kDiscountValue));
}
int32_t CDeliverySettings::GetByte13() const {
    return ClampInt(0, U8(R::kDiscountCycle), 99);
}
int32_t CDeliverySettings::IsByte14Clear() const {
    return Is(U8(R::kNoDrawer) == 0);
}

// Values 1 and 2 both turn the mode on; IsByte16Two singles out the second.
int32_t CDeliverySettings::IsDriverAssignMode() const {
    const int32_t v = U8(R::kDriverAssignment);
    return Is(v == 1 || v == 2);
}
int32_t CDeliverySettings::IsByte16Two() const {
    return Is(U8(R::kDriverAssignment) == 2);
}
int32_t CDeliverySettings::IsByte17One() const {
    return Is(U8(R::kStreetCodeEntry) == 1);
}
double CDeliverySettings::GetDefaultFee() const {
    return RoundMoney(m_record.GetFloat(R::kDefaultFee));
}
// Any value but 0 turns the lookup on. Who is asked depends on the value: 1 asks for quick service
// and tables, 2 for quick service alone, 3 for tables alone. A higher value leaves the lookup on
// with neither asked.
int32_t CDeliverySettings::IsClientLookupOn() const {
    return Is(U8(R::kClientLookup) != 0);
}
int32_t CDeliverySettings::AsksClientForQuickService() const {
    const int32_t v = U8(R::kClientLookup);
    return Is(v == 1 || v == 2);
}
int32_t CDeliverySettings::AsksClientForTables() const {
    const int32_t v = U8(R::kClientLookup);
    return Is(v == 1 || v == 3);
}
int32_t CDeliverySettings::IsDriverListMode() const {
    return Is(U8(R::kDeliveryMode) == 1);
}
int32_t CDeliverySettings::IsDispatchMode() const {
    return Is(U8(R::kDeliveryMode) == 2);
}
int32_t CDeliverySettings::GetByte25() const {
    return S8(R::kDriverPassword);
}
// Value 2 answers yes here and in IsByte26OneOrTwo, so the two are not opposites.
int32_t CDeliverySettings::IsByte26ZeroOrTwo() const {
    const int32_t v = U8(R::kHeadingPlacement);
    return Is(v == 0 || v == 2);
}
int32_t CDeliverySettings::IsByte26OneOrTwo() const {
    const int32_t v = U8(R::kHeadingPlacement);
    return Is(v == 1 || v == 2);
}
int32_t CDeliverySettings::HasWord28() const {
    return Is(m_record.GetInt16(R::kZoneShown) != 0);
}
int32_t CDeliverySettings::IsByte31NotOne() const {
    return Is(U8(R::kAssignAfterOrder) != 1);
}
int32_t CDeliverySettings::IsByte32Set() const {
    return Is(U8(R::kClientDiscount) != 0);
}
int32_t CDeliverySettings::IsByte32Two() const {
    return Is(U8(R::kClientDiscount) == 2);
}
int32_t CDeliverySettings::TestByte35Bit1() const {
    return TestBits(0x01, U8(R::kFlags35));
}

// The byte is signed, so a stored 200 reads as -56 and becomes 0.
int32_t CDeliverySettings::GetRefreshDelay() const {
    const int32_t v = S8(R::kRefreshDelay);
    return v < 0 ? 0 : v;
}
// The stored value is scaled by 60: 5 gives 300. The start, return and automatic start delays are
// scaled in the same way.
int32_t CDeliverySettings::GetBeeperDelay() const {
    return S8(R::kBeeperDelay) * 60;
}
int32_t CDeliverySettings::TestByte42Bit1() const {
    return TestBits(0x01, U8(R::kBarcodeFlags));
}
int32_t CDeliverySettings::TestByte42Bit2() const {
    return TestBits(0x02, U8(R::kBarcodeFlags));
}
int32_t CDeliverySettings::IsByte47One() const {
    return Is(U8(R::kFirstDriverOnly) == 1);
}
// One byte holds a number and a choice: 1..49 is the number itself, and 50..99 is the number plus
// 49 with the choice on. So 12 and 61 both give 12, and IsByte50Above49 tells them apart. Anything
// else gives 0.
int32_t CDeliverySettings::GetByte50Code() const {
    const int32_t v = S8(R::kReadingCopies);
    if (v >= 1 && v <= 49)
        return v;
    if (v >= 50 && v <= 99)
        return v - 49;
    return 0;
}
int32_t CDeliverySettings::IsByte50Above49() const {
    const int32_t v = S8(R::kReadingCopies);
    return Is(v >= 50 && v <= 99);
}
int32_t CDeliverySettings::GetByte52() const {
    return S8(R::kDepositOverride);
}
int32_t CDeliverySettings::IsByte54One() const {
    return Is(U8(R::kOrderScreenOption) == 1);
}
int32_t CDeliverySettings::IsByte57NotOne() const {
    return Is(U8(R::kClientSheetPlacement) != 1);
}
int32_t CDeliverySettings::IsByte57One() const {
    return Is(U8(R::kClientSheetPlacement) == 1);
}
int32_t CDeliverySettings::IsByte58One() const {
    return Is(U8(R::kPlainHeading) == 1);
}
int32_t CDeliverySettings::IsByte59Clear() const {
    return Is(U8(R::kFreeDispatchEdits) == 0);
}
int32_t CDeliverySettings::IsByte60NotOne() const {
    return Is(U8(R::kReadingOption) != 1);
}
int32_t CDeliverySettings::GetStartDelay() const {
    return S8(R::kStartDelay) * 60;
}
int32_t CDeliverySettings::GetReturnDelay() const {
    return S8(R::kReturnDelay) * 60;
}
int32_t CDeliverySettings::IsByte64One() const {
    return Is(U8(R::kEmployeeOnSheet) == 1);
}
int32_t CDeliverySettings::IsByte65One() const {
    return Is(U8(R::kVoidBillsOnReseparation) == 1);
}
// A deposit override of any value but 0 switches the automatic entries off, whatever their own
// byte holds.
int32_t CDeliverySettings::GetByte66Unless52() const {
    return S8(R::kDepositOverride) != 0 ? 0 : S8(R::kAutomaticEntries);
}
int32_t CDeliverySettings::GetAutoStartDelay() const {
    return S8(R::kAutomaticStart) * 60;
}
int32_t CDeliverySettings::IsByte68One() const {
    return Is(U8(R::kGuardedDriverStatus) == 1);
}
int32_t CDeliverySettings::GetByte71() const {
    return S8(R::kLastNumber);
}
int32_t CDeliverySettings::UsesDriverStatusFilter() const {
    return S8(R::kDriverStatusFilter);
}
int32_t CDeliverySettings::IsByte74One() const {
    return Is(U8(R::kClientsPerPhone) == 1);
}

int32_t CDeliverySettings::ReachesAmountThreshold(double amount) const {
    return Is(RoundMoney(amount) >= RoundMoney(m_record.GetFloat(R::kAmountThreshold)));
}

// Returns 0 without a job, and 1 otherwise, even when all the lines are blank and nothing is
// printed.
int32_t CDeliverySettings::PrintHeaderLines(CPrintJob* job) const {
    if (job == nullptr)
        return 0;
    for (int32_t i = 0; i < R::kHeaderLineCount; ++i) {
        // The line may fill its 25 bytes without a terminator.
        char line[R::kHeaderLineSize + 1];
        m_record.CopyText(R::kHeaderLines + R::kHeaderLineSize * static_cast<size_t>(i),
                          R::kHeaderLineSize, line, sizeof line);
        if (line[0] == 0)
            continue;
        // A leading & asks for large print and is not printed itself. Such a line holds 16
        // characters against 25 for a plain one, and both are padded with spaces to that width.
        if (line[0] == '&')
            job->AppendFormat("[LARGE][CENTER][ST]%-16.16s[/ST][/CENTER][/LARGE][CR][LF]",
                              line + 1);
        else
            job->AppendFormat("[CENTER][ST]%-25.25s[/ST][/CENTER][CR][LF]", line);
    }
    return 1;
}

int32_t CDeliverySettings::HasOrderCycle() const {
    return Is(S8(R::kOrderCycle) > 0);
}
int32_t CDeliverySettings::GetOrderCycle() const {
    return S8(R::kOrderCycle);
}
int32_t CDeliverySettings::IsByte206One() const {
    return Is(U8(R::kCouponWarning) == 1);
}
int32_t CDeliverySettings::TestByte207Bit1() const {
    return TestBits(0x01, U8(R::kDispatchFlags));
}
int32_t CDeliverySettings::TestByte207Bit2() const {
    return TestBits(0x02, U8(R::kDispatchFlags));
}
int32_t CDeliverySettings::IsByte207Bit4Clear() const {
    return Is(TestBits(0x04, U8(R::kDispatchFlags)) == 0);
}
// Outside dispatch mode the answer is yes whatever the flags say. In dispatch mode it takes bit 1
// or an order option other than 0.
int32_t CDeliverySettings::TestDispatchOrderFlags() const {
    if (IsDispatchMode() == 0)
        return 1;
    return Is(TestByte207Bit1() != 0 || S8(R::kDispatchOrderOption) != 0);
}
int32_t CDeliverySettings::HasDispatchByte41() const {
    // Unlike TestDispatchOrderFlags, this is no outside dispatch mode, and bit 1 rules it out.
    // With bit 1 clear and an option of 2, both answer 1.
    return Is(IsDispatchMode() != 0 && TestByte207Bit1() == 0 && S8(R::kDispatchOrderOption) > 0);
}

const char* CDeliverySettings::GetInfoLineLabel(int32_t i) const {
    char* out = NextScratchBuffer();
    m_record.CopyText(R::kInfoLineLabels + R::kInfoLineLabelSize * ClampInt(0, i, 2),
                      R::kInfoLineLabelSize, out, R::kInfoLineLabelSize + 1);
    return out;
}

namespace {
// Each of the three information lines has its own flag byte, and an index outside 0..2 is brought
// to the nearest one.
int32_t InfoFlag(const DeliverySettingsRecord& record, int32_t i, int32_t mask) {
    return TestBits(mask, record.GetUInt8(R::kInfoLineFlags + ClampInt(0, i, 2)));
}
} // namespace

int32_t CDeliverySettings::TestInfoLineFlag(int32_t i) const {
    return InfoFlag(m_record, i, 1);
}
int32_t CDeliverySettings::TestInfoLineFlag2(int32_t i) const {
    return InfoFlag(m_record, i, 2);
}
int32_t CDeliverySettings::TestInfoLineFlag4(int32_t i) const {
    return InfoFlag(m_record, i, 4);
}
int32_t CDeliverySettings::TestInfoLineFlag8(int32_t i) const {
    return InfoFlag(m_record, i, 8);
}

// A digit count outside 1..10 stands for local numbers without an area code, and GetPhoneDigits
// then gives 7. A stored 0 is such a case.
int32_t CDeliverySettings::HasNoAreaCode() const {
    return Is(InRange(1, S8(R::kPhoneDigits), 10) == 0);
}
int32_t CDeliverySettings::GetPhoneDigits() const {
    return HasNoAreaCode() != 0 ? 7 : ClampInt(1, S8(R::kPhoneDigits), 10);
}

// Returns this object's own buffer, so the text lasts until the next call. phone must not be an
// earlier result, since snprintf may not read from the buffer it writes. Null is treated as an
// empty number. raw drops the dash, and keepTail keeps the last digits of a number that is too
// long, not the first.
const char* CDeliverySettings::FormatPhone(const char* phone, int32_t raw, int32_t keepTail) {
    const char* text = phone != nullptr ? phone : "";
    const size_t length = std::strlen(text);
    if (HasNoAreaCode() != 0 && raw == 0) {
        // With keepTail, 5145550123 drops its first three digits and comes out as 555-0123.
        if (keepTail != 0 && length > 7)
            text += length - 7;
        // A number shorter than three characters has no second part; the
        // part is never taken from beyond the text's end.
        const size_t rest = std::strlen(text) < 3 ? std::strlen(text) : 3;
        // The widths pad short parts with spaces, so the dash stays in fourth place: 12 gives a
        // space, 12, the dash and four spaces.
        std::snprintf(m_phoneText, sizeof m_phoneText, "%3.3s-%4.4s", text, text + rest);
        return m_phoneText;
    }
    const int32_t n = GetPhoneDigits();
    // With ten digits set, 15145550123 loses its leading 1; without keepTail the precision below
    // would cut the final 3 instead.
    if (keepTail != 0 && length > static_cast<size_t>(n))
        text += length - static_cast<size_t>(n);
    std::snprintf(m_phoneText, sizeof m_phoneText, "%.*s", static_cast<int>(n), text);
    return m_phoneText;
}

int32_t CDeliverySettings::CountCallerIdLines() const {
    if (U8(R::kCallerId) == 0)
        return 0;
    // The line count is stored less one: 3 means four lines, tested as bits 0 to 3. The bound of
    // 15 keeps it to 16 lines at most.
    const int32_t n = ClampInt(0, U8(R::kCallerIdLineCount), 15) + 1;
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i)
        count += g_commerceSetup.TestOption928Bit(i) ? 1 : 0;
    return count;
}

// Lines already at hand are copied without asking the server, and must then fill the whole member
// buffer. With null they are requested, and 0 means that the request could not be opened, with the
// old lines kept.
int32_t CDeliverySettings::LoadCallerIdLines(const uint8_t* lines) {
    if (lines != nullptr) {
        std::memcpy(m_callerIdLines, lines, sizeof m_callerIdLines);
        return 1;
    }
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETCALLERIDLINES", 0, 0) == 0)
        return 0;
    g_serverLink->ReceiveBlock(m_callerIdLines, kCallerIdLinesSize);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CDeliverySettings::RefreshCallerIdLines() {
    return 0;
}

int32_t CDeliverySettings::PrintsPostalCode() const {
    return TestBits(0x02, U8(R::kClientPrintFlags));
}
// The item is stored from 1, so 0 becomes -1, meaning no fee item; GetDeliveryFee charges nothing
// in that case. Callers must test for a negative value before using it as an index.
int32_t CDeliverySettings::GetFeeItemIndex() const {
    return ClampInt(0, m_record.GetUInt16(R::kFeeItem), 63999) - 1;
}
int32_t CDeliverySettings::GetByte260() const {
    return U8(R::kDelayThreshold);
}
int32_t CDeliverySettings::HasByte260() const {
    return Is(U8(R::kDelayThreshold) > 0);
}
