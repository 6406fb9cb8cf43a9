/*
 * Keeps the settings of the payment modes as raw fixed-size records and answers questions about
 * them by decoding bytes and bits at each call. Load fills the records from the data file and Save
 * writes them back at the same offset; until Load runs they are merely cleared. The answers build
 * on one another: the currency ones rest on IsForeignCurrency, several card ones on IsEftMode,
 * which leaves out room and member charges. A few also depend on the club member and station
 * option globals, so the same record can give different answers.
 */
#include "billing/PaymentModeTable.h"

#include "base/Numbers.h"
#include "billing/BillingText.h"
#include "catalogue/DiversFile.h"
#include "data/StationOptions.h"
#include "payments/ClubMember.h"
#include "widgets/IconLibrary.h"

#include <cstdlib>
#include <cstring>

namespace {

using R = PaymentModeRecord;

// These two modes are recognised by number, and the callers let that override the record: they
// give no change and use neither EFT nor the PosPad, whatever their bytes say.
bool IsRoomOrMemberCharge(int32_t mode) {
    return mode == CPaymentModeTable::kRoomChargeMode ||
           mode == CPaymentModeTable::kMemberChargeMode;
}

// The length of a text field read within its size.
size_t FieldLength(const uint8_t* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n] != 0)
        ++n;
    return n;
}

} // namespace

CPaymentModeTable::CPaymentModeTable() : CRecordTable(0, kModes, 0) {
    for (PaymentModeRecord& record : m_records)
        record.Clear();
}

// Out-of-range modes do not fail but land on the nearest record: -1 reads mode 0. A caller that
// uses -1 for no mode must test for it first.
int32_t CPaymentModeTable::Map(int32_t mode) {
    return ClampInt(0, mode, kModes - 1);
}

uint8_t* CPaymentModeTable::GetRecord(int32_t mode) {
    return m_records[MapIndex(mode, 0, 0)].Bytes();
}

uint8_t* CPaymentModeTable::GetData() {
    return m_records[0].Bytes();
}

void CPaymentModeTable::Save() {
    SaveToDataFile(divers::kFileName, "PAYMODES", divers::kPaymentModesOffset, divers::kFileSize);
}

void CPaymentModeTable::Load() {
    LoadFromDataFile(divers::kFileName, divers::kPaymentModesOffset);
}

const char* CPaymentModeTable::GetName(int32_t mode) {
    return NameFromField(m_records[MapIndex(mode, 0, 0)].Bytes() + R::kName,
                         static_cast<int32_t>(R::kNameSize));
}

PaymentModeRecord& CPaymentModeTable::Record(int32_t mode) {
    return m_records[Map(mode)];
}

const PaymentModeRecord& CPaymentModeTable::Record(int32_t mode) const {
    return m_records[Map(mode)];
}

int32_t CPaymentModeTable::CardKind(int32_t mode) const {
    return Record(mode).GetInt8(R::kCardKind);
}

bool CPaymentModeTable::IsActive(int32_t mode) const {
    return Record(mode).GetUInt8(R::kRestriction) == 1;
}

// 0, 100 and -1 all mean no conversion. Excluding 0 also keeps ConvertAmount from dividing by
// zero.
bool CPaymentModeTable::IsForeignCurrency(int32_t mode) const {
    int16_t rate = Record(mode).GetInt16(R::kExchangeRate);
    return rate != 0 && rate != 100 && rate != -1;
}

bool CPaymentModeTable::HasCurrencySymbol(int32_t mode) const {
    return IsForeignCurrency(mode) && !Record(mode).IsTextEmpty(R::kCurrencySymbol);
}

const char* CPaymentModeTable::GetCurrencySymbol(int32_t mode) {
    return Record(mode).TerminatedText(R::kCurrencySymbol, R::kCurrencySymbolSize);
}

bool CPaymentModeTable::HasOwnDecimals(int32_t mode) const {
    return IsForeignCurrency(mode) && InRange(1, Record(mode).GetUInt8(R::kDecimals), 4) != 0;
}

// The byte holds the number of decimals plus one, so 3 means 2 decimals. An unset 0 also comes out
// as 0 decimals; HasOwnDecimals tells the two apart.
int32_t CPaymentModeTable::GetDecimals(int32_t mode) const {
    return ClampInt(1, Record(mode).GetUInt8(R::kDecimals), 4) - 1;
}

// A positive rate is the local value of 100 foreign units: at 125, 100 local become 80 foreign,
// and 80 become 100 again. A negative rate is the number of foreign units for one local unit: at
// -5, 100 local become 500 foreign. The result is not rounded.
double CPaymentModeTable::ConvertAmount(int32_t mode, double amount, int32_t toForeign) const {
    if (!IsForeignCurrency(mode))
        return amount;
    double rate = Record(mode).GetInt16(R::kExchangeRate);
    if (toForeign != 0)
        return rate > 0 ? amount / rate * 100 : amount * -rate;
    return rate > 0 ? amount * rate / 100 : amount / -rate;
}

bool CPaymentModeTable::HasIcon(int32_t mode) const {
    return Record(mode).GetUInt8(R::kIconName) != 0;
}

const char* CPaymentModeTable::GetIconName(int32_t mode) const {
    return NameFromField(Record(mode).Bytes() + R::kIconName,
                         static_cast<int32_t>(R::kIconNameSize));
}

CImage* CPaymentModeTable::GetIcon(int32_t mode) const {
    if (!HasIcon(mode))
        return nullptr;
    return g_iconLibrary.FindIcon(GetIconName(mode));
}

int32_t CPaymentModeTable::GetIconPlacement(int32_t mode) const {
    return (Record(mode).GetUInt8(R::kOptions293) & 0x02) == 0 ? 1 : 0;
}

bool CPaymentModeTable::HasOption293Bit4(int32_t mode) const {
    return (Record(mode).GetUInt8(R::kOptions293) & 0x04) != 0;
}

bool CPaymentModeTable::GivesNoChange(int32_t mode) const {
    if (IsRoomOrMemberCharge(mode))
        return true;
    return Record(mode).GetInt8(R::kChangeRule) == 1;
}

// Not the opposite of GivesNoChange: a room or member charge whose rule byte is 2 answers true to
// both.
bool CPaymentModeTable::IsCappedAtBalance(int32_t mode) const {
    return !IsEftMode(mode) && Record(mode).GetInt8(R::kChangeRule) == 2;
}

// Only modes that give no change carry the fee: 2.5 percent on 40.00 gives 1.00. The negated
// comparison also turns away a percentage that is not a number.
double CPaymentModeTable::ComputeTipFee(int32_t mode, double amount) const {
    float percent = Record(mode).GetFloat(R::kTipFeePercent);
    if (!GivesNoChange(mode) || !(percent > 0))
        return 0;
    return RoundMoney(amount * percent / 100);
}

bool CPaymentModeTable::IsEftMode(int32_t mode) const {
    if (IsRoomOrMemberCharge(mode))
        return false;
    return Record(mode).GetUInt8(R::kEftMode) == 1;
}

bool CPaymentModeTable::IsChargedOutside(int32_t mode) const {
    // The club's prepaid mode: the server takes the amount off the member's
    // prepaid account as soon as the bill uses it.
    if (g_clubMember.HasChargePayMode() != 0 && g_clubMember.GetChargePayModeIndex() == mode)
        return true;
    // Room and member charges need their own test because IsEftMode answers false for them.
    return IsRoomOrMemberCharge(mode) || IsEftMode(mode);
}

// The card kind counts only while the mode is an EFT mode; a kind left in another mode's record is
// ignored.
bool CPaymentModeTable::IsEftKind12Or15Or16(int32_t mode) const {
    int32_t kind = CardKind(mode);
    return IsEftMode(mode) && (kind == 12 || kind == 15 || kind == 16);
}

bool CPaymentModeTable::IsEftKind12(int32_t mode) const {
    return IsEftMode(mode) && CardKind(mode) == 12;
}

bool CPaymentModeTable::IsEftKind15(int32_t mode) const {
    return IsEftMode(mode) && CardKind(mode) == 15;
}

bool CPaymentModeTable::IsEftKind16(int32_t mode) const {
    return IsEftMode(mode) && CardKind(mode) == 16;
}

bool CPaymentModeTable::UsesPosPad(int32_t mode) const {
    if (IsRoomOrMemberCharge(mode))
        return false;
    return Record(mode).GetUInt8(R::kPosPad) == 1;
}

// Unlike the kind 12, 15 and 16 tests, this one does not ask for an EFT mode, only that the PosPad
// is not used.
bool CPaymentModeTable::IsKind13WithoutPosPad(int32_t mode) const {
    return !UsesPosPad(mode) && CardKind(mode) == 13;
}

bool CPaymentModeTable::IsKind14WithoutPosPad(int32_t mode) const {
    return !UsesPosPad(mode) && CardKind(mode) == 14;
}

// A card matches by its kind code, so "CT12" fits an EFT mode of kind 12, or by one of the mode's
// number ranges. A kind code that does not fit still goes on to the ranges.
bool CPaymentModeTable::MatchesCard(int32_t mode, const char* cardText) const {
    if (cardText == nullptr)
        return false;
    const PaymentModeRecord& record = Record(mode);
    const size_t length = std::strlen(cardText);
    // "CTnn": the card kind code of a card mode, without ranges.
    if (length == 4 && cardText[0] == 'C' && cardText[1] == 'T' &&
        record.GetUInt8(R::kEftMode) == 1 && std::atoi(cardText + 2) == CardKind(mode))
        return true;
    const auto* card = reinterpret_cast<const uint8_t*>(cardText);
    for (int32_t pair = 0; pair < R::kCardRangeEntries / 2; ++pair) {
        // Entries 2 * pair and 2 * pair + 1 are the low and high bound of one range.
        const uint8_t* low = record.Bytes() + R::kCardRanges + R::kCardRangeSize * (2 * pair);
        const uint8_t* high = low + R::kCardRangeSize;
        const uint8_t lowLength = low[R::kCardRangeLength];
        const uint8_t highLength = high[R::kCardRangeLength];
        if (lowLength == 0 && highLength == 0)
            continue;
        // Both bounds need the same number of characters, since the card's first n bytes are
        // compared with each. With bounds "40" and "49", a card starting with 45 lies inside, and
        // the bounds themselves count as inside.
        const size_t n = FieldLength(low, R::kCardRangeTextSize);
        if (n == 0 || n != FieldLength(high, R::kCardRangeTextSize))
            continue;
        // A card text shorter than the bounds cannot lie between them; only
        // bytes of the card text are compared.
        if (length < n)
            continue;
        if (std::memcmp(card, low, n) < 0 || std::memcmp(card, high, n) > 0)
            continue;
        // The card length must equal one of the two stored lengths, not lie between them: 13 and
        // 16 accept no card of 14.
        if (length == lowLength || length == highLength)
            return true;
    }
    return false;
}

bool CPaymentModeTable::RequiresUniqueReference(int32_t mode) const {
    return g_stationOptions.IsOption53Set() && (Record(mode).GetUInt8(R::kOptions290) & 0x04) != 0;
}

bool CPaymentModeTable::HasOption293Bit1(int32_t mode) const {
    return (Record(mode).GetUInt8(R::kOptions290) & 0x01) != 0;
}

// The option bit forbids the transfer, so a cleared record allows it. The club's prepaid mode is
// refused whatever its bit says.
bool CPaymentModeTable::IsTransferable(int32_t mode) const {
    if (g_clubMember.HasChargePayMode() != 0 && g_clubMember.GetChargePayModeIndex() == mode)
        return false;
    return (Record(mode).GetUInt8(R::kOptions290) & 0x02) == 0;
}

bool CPaymentModeTable::IsListedWhenZero(int32_t mode) const {
    return (Record(mode).GetUInt8(R::kOptions290) & 0x20) != 0;
}

bool CPaymentModeTable::IsInPaymentTransactions(int32_t mode) const {
    return (Record(mode).GetUInt8(R::kOptions290) & 0x80) == 0;
}

bool CPaymentModeTable::AsksCardNumber(int32_t mode) const {
    return Record(mode).GetUInt8(R::kAsksCardNumber) == 1;
}

bool CPaymentModeTable::AsksCardExpiry(int32_t mode) const {
    return Record(mode).GetUInt8(R::kAsksCardExpiry) == 1;
}

bool CPaymentModeTable::PrintsReceipt(int32_t mode) const {
    return Record(mode).GetInt8(R::kReceipt) > 0;
}

// A subset of PrintsReceipt: 1 prints after asking, a higher value prints without the question.
bool CPaymentModeTable::AsksReceipt(int32_t mode) const {
    return Record(mode).GetInt8(R::kReceipt) == 1;
}

bool CPaymentModeTable::ReprintsBillAsReceipt(int32_t mode) const {
    return Record(mode).GetUInt8(R::kReprintsBill) == 1;
}

bool CPaymentModeTable::PrintsTwoCopies(int32_t mode) const {
    return Record(mode).GetUInt8(R::kTwoCopies) == 1;
}

bool CPaymentModeTable::IsOption281Set(int32_t mode) const {
    return Record(mode).GetUInt8(R::kPaidInMode) == 1;
}

bool CPaymentModeTable::IsQuickPaidIn(int32_t mode) const {
    return Record(mode).GetUInt8(R::kQuickPaidIn) == 1;
}

// The byte counts whole currency units, so 20 gives 20.00 and 254 is the highest amount. 255
// returns the marker kWholeBalance, which callers must test for before calculating with the
// result.
double CPaymentModeTable::GetDefaultAmount(int32_t mode) const {
    int32_t units = Record(mode).GetUInt8(R::kDefaultAmount);
    if (units == 255)
        return kWholeBalance;
    return units == 0 ? 0 : RoundMoney(units);
}

double CPaymentModeTable::GetAmountCeiling(int32_t mode) const {
    // The ceiling is stored as text; the extra byte leaves room for a terminator when the field is
    // full.
    char text[R::kAmountCeilingSize + 1];
    Record(mode).CopyText(R::kAmountCeiling, R::kAmountCeilingSize, text, sizeof text);
    return RoundMoney(ParseDecimalText(text));
}

int32_t CPaymentModeTable::GetFiscalCategory(int32_t mode) const {
    return Record(mode).GetUInt8(R::kFiscalCategory);
}
