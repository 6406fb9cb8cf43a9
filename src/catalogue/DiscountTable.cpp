/*
 * Keeps the discount records and their item lists in memory, saves and loads them as two separate
 * sections of one cache file, and works out what a discount is worth on a bill. Methods that take
 * an index clamp it through MapIndex, so a bad index reads a record at the edge of the table
 * instead of memory outside it. The type tests combine the type byte with the value and the item
 * limit, and ComputeBillDiscount picks its limits by them. Both computations also read
 * per-division bytes from g_divisionTable, so that table must hold its data before they run.
 */
#include "catalogue/DiscountTable.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "billing/Bill.h"
#include "catalogue/DiversFile.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "display/StatusBanner.h"

#include <cmath>

namespace {

constexpr const char* kStatusWord = "ESCOMPTES";
constexpr int32_t kTypeZero = 0;
constexpr int32_t kTypeOne = 1;
constexpr int32_t kTypeTwo = 2;
constexpr int32_t kTypeThree = 3;
constexpr int32_t kTypeFour = 4;
constexpr int32_t kTypeFive = 5;

// A slot holds the id stored as id + 1; an empty slot (0) holds no id.
bool Holds(const DiscountListRecord& list, int32_t slot, int32_t itemId) {
    // Item 41 is stored as 42. The test for 0 matters for an itemId of -1, which would otherwise
    // match every empty slot.
    const int32_t stored = list.GetStoredId(slot);
    return stored != 0 && stored == itemId + 1;
}

} // namespace

CDiscountTable::CDiscountTable() : CRecordTable(0, kCount, 0) {}

// The reference points into the table itself, so a write through it changes the live record that
// the next Save puts in the file.
DiscountRecord& CDiscountTable::Record(int32_t index) {
    return m_records[MapIndex(index, 0, 0)];
}

DiscountListRecord& CDiscountTable::List(int32_t index) {
    return m_lists[MapIndex(index, 0, 0)];
}

uint8_t* CDiscountTable::GetRecord(int32_t index) {
    return Record(index).Bytes();
}

// Callers treat the result as one block of kDataSize bytes, which holds because the header asserts
// that the record array has no padding.
uint8_t* CDiscountTable::GetData() {
    return m_records[0].Bytes();
}

uint8_t* CDiscountTable::GetLists() {
    return m_lists[0].Bytes();
}

void CDiscountTable::Save() {
    // The records and the lists are written under one status word.
    if (g_statusBanner != nullptr)
        g_statusBanner->Show(kStatusWord);
    // The two sections are not neighbours in the file: payment modes, price modes and taxes lie
    // between them, so one write cannot cover both.
    SaveCacheSection(divers::kFileName, divers::kDiscountsOffset, GetData(), kDataSize,
                     divers::kFileSize);
    SaveCacheSection(divers::kFileName, divers::kDiscountListsOffset, GetLists(), kListsSize,
                     divers::kFileSize);
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
}

void CDiscountTable::Load() {
    LoadCacheFile(divers::kFileName, GetData(), kDataSize, divers::kDiscountsOffset);
    LoadCacheFile(divers::kFileName, GetLists(), kListsSize, divers::kDiscountListsOffset);
}

const char* CDiscountTable::GetName(int32_t index) {
    return NameFromField(Record(index).Bytes() + DiscountRecord::kName, DiscountRecord::kNameSize);
}

double CDiscountTable::GetValue(int32_t index) {
    // The stored float is inexact, so the amount is rounded after scaling: 0.05f times 100 is
    // slightly more than 5 and comes back as 5.00. Rates are returned unrounded.
    const double value = static_cast<double>(Record(index).GetValueField());
    // The amount types store the amount divided by 100.
    if (IsTypeTwo(index) || IsTypeZeroOpen(index) || IsTypeFive(index))
        return RoundMoney(value * 100.0);
    return value;
}

// ComputeRate asks this before it limits an entered amount to the bill's amount; kinds 1 and 3
// skip that limit.
bool CDiscountTable::IsAmountCapped(int32_t index) {
    const int32_t kind = Record(index).GetKind();
    return kind != 1 && kind != 3;
}

bool CDiscountTable::IsKindTwo(int32_t index) {
    return Record(index).GetKind() == 2;
}

bool CDiscountTable::IsKindThree(int32_t index) {
    return Record(index).GetKind() == 3;
}

bool CDiscountTable::HasTaxException(int32_t index) {
    return Record(index).GetTaxExemption() != 0;
}

// Selector 1 exempts every group, and a negative groupIndex asks only about that case. Otherwise
// selector 3 gives false for groupIndex 1 and true for the other groups.
bool CDiscountTable::ReducesTaxBase(int32_t index, int32_t groupIndex) {
    const int32_t selector = Record(index).GetTaxExemption();
    if (selector == 1)
        return false;
    if (groupIndex < 0)
        return true;
    // A group index from outside can be any int: compared without overflow.
    return int64_t{selector} != int64_t{groupIndex} + 2;
}

// A stored value of exactly 0 means the value is entered at the time of use, so type 0 splits into
// a fixed and an open form. A negative value counts as fixed.
bool CDiscountTable::IsTypeZeroFixed(int32_t index) {
    DiscountRecord& record = Record(index);
    return record.GetType() == kTypeZero && record.GetValueField() != 0.0f;
}

bool CDiscountTable::IsTypeZeroOpen(int32_t index) {
    DiscountRecord& record = Record(index);
    return record.GetType() == kTypeZero && record.GetValueField() == 0.0f;
}

bool CDiscountTable::IsTypeOne(int32_t index) {
    return Record(index).GetType() == kTypeOne;
}

bool CDiscountTable::IsTypeTwo(int32_t index) {
    return Record(index).GetType() == kTypeTwo;
}

// Type 3 splits on the item limit first and on the value second. A record with a negative limit,
// or with limit 0 and a negative value, passes none of the three tests, and ComputeBillDiscount
// then gives 0.
bool CDiscountTable::IsTypeThreeWithRef(int32_t index) {
    DiscountRecord& record = Record(index);
    return record.GetType() == kTypeThree && record.GetItemLimit() >= 1;
}

bool CDiscountTable::IsTypeThreeFixed(int32_t index) {
    DiscountRecord& record = Record(index);
    return record.GetType() == kTypeThree && record.GetItemLimit() == 0 &&
           record.GetValueField() > 0.0f;
}

bool CDiscountTable::IsTypeThreeOpen(int32_t index) {
    DiscountRecord& record = Record(index);
    return record.GetType() == kTypeThree && record.GetItemLimit() == 0 &&
           record.GetValueField() == 0.0f;
}

bool CDiscountTable::IsTypeFour(int32_t index) {
    return Record(index).GetType() == kTypeFour;
}

bool CDiscountTable::IsTypeFive(int32_t index) {
    return Record(index).GetType() == kTypeFive;
}

// For these types a division byte of 0 means that the division takes part, and any other value
// leaves it out.
bool CDiscountTable::UsesDivisionFilter(int32_t index) {
    return IsTypeTwo(index) || IsTypeFour(index) || IsTypeZeroOpen(index);
}

int32_t CDiscountTable::GetInt38(int32_t index) {
    return Record(index).GetItemLimit();
}

bool CDiscountTable::HasListId(int32_t index, int32_t itemId) {
    DiscountListRecord& list = List(index);
    for (int32_t slot = 0; slot < DiscountListRecord::kSlots; ++slot)
        if (Holds(list, slot, itemId))
            return true;
    return false;
}

// The first matching slot wins if an id is listed twice. A result of 0 can mean either an unlisted
// item or a listed one at 0 percent; HasListId tells them apart.
int32_t CDiscountTable::GetListPercent(int32_t index, int32_t itemId) {
    DiscountListRecord& list = List(index);
    for (int32_t slot = 0; slot < DiscountListRecord::kSlots; ++slot)
        if (Holds(list, slot, itemId))
            return list.GetPercent(slot);
    return 0;
}

bool CDiscountTable::RequiresReference(int32_t index) {
    return (Record(index).GetFlags() & DiscountRecord::kFlagReference) != 0;
}

bool CDiscountTable::IsAvailableOnDay(int32_t index, int32_t weekday, int32_t service) {
    // The clamps keep the shift within the mask's seven day bits and the service within the four
    // mask bytes. A mask of 0x41 bars days 0 and 6, and a mask of 0 bars none.
    const int32_t day = ClampInt(0, weekday, 6);
    const int32_t s = ClampInt(0, service, DiscountRecord::kServices - 1);
    return (Record(index).GetDayMask(s) & (1u << day)) == 0;
}

// Only the exact value 1 counts here, whereas FindAutomatic accepts any byte other than 0.
bool CDiscountTable::IsByte25Set(int32_t index) {
    return Record(index).GetOpenToAll() == 1;
}

// The lowest index wins when several records are automatic. The result is a number that
// ComputeRate can take as it is, with 0 for none in both.
int32_t CDiscountTable::FindAutomatic() {
    for (int32_t i = 0; i < kCount; ++i)
        if (m_records[i].GetAutomatic() != 0)
            return i + 1;
    return 0;
}

double CDiscountTable::ComputeRate(int32_t number, double amount, double value,
                                   const double divisionAmounts[kDivisions]) {
    if (number == 0)
        return 0.0;
    // A number below 1 clamps to the first record, as the table's own map does.
    const int32_t index = MapIndex(number < 1 ? 0 : number - 1, 0, 0);
    const int32_t type = Record(index).GetType();
    const bool fixedValue = Record(index).GetValueField() != 0.0f;
    const bool enteredAmount = type == kTypeTwo || (type == kTypeZero && !fixedValue);
    const double a = amount;
    double rate = 0.0;

    if (enteredAmount) {
        // The entered amount takes the sign of the bill.
        double r = value;
        if ((a < 0.0 && r > 0.0) || (a > 0.0 && r < 0.0))
            r = -r;
        // A value of 120 on an amount of 100 becomes 100 here; an uncapped kind goes on with a
        // rate of 1.2.
        if (IsAmountCapped(index))
            r = a >= 0.0 ? (r < a ? r : a) : (r > a ? r : a);
        rate = a != 0.0 ? r / a : r;
    }
    // A rate just under 1 is taken as a full discount, and a larger one is cut to 1, so the
    // discount cannot exceed the amount.
    if (type == kTypeThree || type == kTypeFour || (type == kTypeZero && fixedValue))
        rate = value > 0.9998 ? 1.0 : value;

    if (enteredAmount || type == kTypeFour) {
        // Only the divisions that take part can be discounted.
        double s = 0.0;
        // Type 2 may use up the whole amount of the divisions taking part, while the others get
        // only their share at the rate. With 60 of 100 taking part, 80 entered for type 2 ends as
        // 0.6, and a type 4 rate of 0.1 ends as 0.06.
        for (int32_t d = 0; d < kDivisions; ++d)
            if (g_divisionTable.GetDiscountPercent(d, index) == 0)
                s += type == kTypeTwo ? divisionAmounts[d] : divisionAmounts[d] * rate;
        if ((a > 0.0 && a * rate > s) || (a < 0.0 && a * rate < s))
            rate = s / a;
    }
    if (type == kTypeOne || type == kTypeFive) {
        double s = 0.0;
        for (int32_t d = 0; d < kDivisions; ++d)
            s += g_divisionTable.GetDiscountPercent(d, index) / 100.0 * divisionAmounts[d];
        // The value limits the sum on its own side of zero: a sum of 12 with value 10 gives 10,
        // and -12 with value -10 gives -10.
        if (type == kTypeFive)
            s = value >= 0.0 ? (s < value ? s : value) : (s > value ? s : value);
        if (a != 0.0)
            rate = s / a;
    }
    if (a == 0.0)
        return 0.0;
    // The rate is rebuilt from the rounded discount, so multiplying it by the amount again gives
    // whole cents. For 33.33 at 0.1 the discount is 3.33, and the rate is 3.33 / 33.33.
    return RoundMoney(a * rate) / a;
}

double CDiscountTable::ComputeBillDiscount(int32_t index, CBill& bill, double requested) {
    // The index is clamped here because it also goes to g_divisionTable, outside the reach of
    // Record.
    index = MapIndex(index, 0, 0);
    double r = RoundMoney(requested);
    // The subtotal is a divisor further down, so a bill at 0 must leave here.
    const double t = bill.GetSubtotal(0, 0);
    if (t == 0.0)
        return 0.0;

    // The bill's amount per division; a line without item counts in division
    // 0, a line whose item is not found in none.
    double d[kDivisions] = {};
    CSaleItem item;
    for (int32_t line = 0; line < kBillLines; ++line) {
        if (!bill.IsLineBillable(line))
            continue;
        if (!bill.IsItemLine(line)) {
            d[0] += bill.GetLineAmount(line);
            continue;
        }
        g_itemTable.GetItem(bill.GetLineItemId(line), item);
        if (item.IsLoaded())
            d[ClampInt(0, item.GetDivision(), kDivisions - 1)] += bill.GetLineAmount(line);
    }
    auto takingPart = [&] {
        double s = 0.0;
        for (int32_t div = 0; div < kDivisions; ++div)
            if (d[div] != 0.0 && g_divisionTable.GetDiscountPercent(div, index) == 0)
                s += d[div];
        return s;
    };
    // Skipping empty divisions saves lookups and leaves the sum unchanged, since a zero amount
    // adds nothing.
    auto byPercent = [&](bool nonZeroOnly) {
        double s = 0.0;
        for (int32_t div = 0; div < kDivisions; ++div)
            if (!nonZeroOnly || d[div] != 0.0)
                s += g_divisionTable.GetDiscountPercent(div, index) / 100.0 * d[div];
        return s;
    };

    // The cap c (-1: none) and the ceiling s; a record of no known type
    // keeps both at 0 and so gives 0.
    double c = 0.0;
    double s = 0.0;
    if (IsTypeFive(index)) {
        // A type 5 value of 0 means no cap, so it must become -1; a cap of 0 would cancel the
        // discount.
        c = GetValue(index) != 0.0 ? GetValue(index) : -1.0;
        s = byPercent(true);
    } else if (IsTypeTwo(index)) {
        c = GetValue(index);
        s = takingPart();
    } else if (IsTypeZeroOpen(index)) {
        c = -1.0;
        s = takingPart();
    } else if (IsTypeZeroFixed(index)) {
        // The cap is a magnitude, so that a bill with a negative subtotal gets a usable one too:
        // -80 at 0.1 gives 8.
        c = std::fabs(t * GetValue(index));
        s = t;
    } else if (IsTypeFour(index)) {
        c = -1.0;
        s = takingPart();
    } else if (IsTypeOne(index)) {
        c = -1.0;
        s = byPercent(false);
    } else if (IsTypeThreeFixed(index)) {
        c = std::fabs(t * GetValue(index));
        s = t;
    } else if (IsTypeThreeOpen(index)) {
        c = -1.0;
        s = byPercent(false);
    } else if (IsTypeThreeWithRef(index)) {
        c = -1.0;
        s = t;
    }

    if (c != -1.0) {
        c = RoundMoney(c);
        // The cap applies on both sides of zero: with a cap of 8, a request of 12 becomes 8 and
        // one of -12 becomes -8.
        r = r >= 0.0 ? (r < c ? r : c) : (r > -c ? r : -c);
    }
    if ((s >= 0.0 && r > s) || (s < 0.0 && r < s))
        r = s;
    // The ceiling alone is not enough, as it can exceed the subtotal. If a division at 50 takes
    // part and one at -20 does not, s is 50 but t is 30, and a request of 40 must stop at 30.
    if ((t > 0.0 && r > t) || (t < 0.0 && r < t))
        r = t;

    double rate;
    if (IsKindTwo(index)) {
        // Relative to the subtotal with taxes; a bill whose taxes bring it to
        // 0 has nothing to discount.
        const double withTaxes = bill.GetSubtotal(0, 1);
        rate = withTaxes != 0.0 ? r / withTaxes : 0.0;
    } else {
        rate = r / t;
    }
    // For kind 2 this is less than r when taxes are added: 11.50 on 115 with taxes is a rate of
    // 0.1, which gives 10.00 on a subtotal of 100.
    if (IsTypeFive(index) || IsTypeTwo(index) || IsTypeZeroOpen(index))
        return RoundMoney(rate * t);
    return rate;
}
