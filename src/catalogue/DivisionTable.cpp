/*
 * Looks up the sales rules of a division and works out which divisions an order still lacks. The
 * getters go through Record(), which clamps the division number, and clamp a slot, level or
 * discount index themselves, so a number out of range reads the nearest valid entry.
 * FindMissingDivisions is built on IsObligatory and GetForcedDivision: it first notes obligatory
 * divisions without a line, then balances the units that divisions force on each other. The
 * records are one block in memory, which Save and Load handle as a whole file.
 */
#include "catalogue/DivisionTable.h"

#include "base/Numbers.h"

namespace {

constexpr const char* kStatusWord = "DIVISIONS";
constexpr int32_t kDiscounts = 29;
constexpr int32_t kLastBigDivision = 7;
constexpr double kSmallestQuantity = 0.001;

} // namespace

CDivisionTable::CDivisionTable() : CRecordTable(0, kCount, 0) {}

DivisionRecord& CDivisionTable::Record(int32_t division) {
    return m_records[MapIndex(division, 0, 0)];
}

uint8_t* CDivisionTable::GetRecord(int32_t division) {
    return Record(division).Bytes();
}

uint8_t* CDivisionTable::GetData() {
    return m_records[0].Bytes();
}

void CDivisionTable::Save() {
    SaveToDataFileLater(kFileName, kStatusWord);
}

void CDivisionTable::Load() {
    LoadFromDataFile(kFileName);
}

const char* CDivisionTable::GetName(int32_t division) {
    return NameFromField(Record(division).Bytes() + DivisionRecord::kName,
                         DivisionRecord::kNameSize);
}

bool CDivisionTable::IsByte25Set(int32_t division) {
    return Record(division).GetAvailable() == 1;
}

double CDivisionTable::GetSplitAmount(double amount, int32_t division, int32_t slot) {
    const int32_t percent =
        Record(division).GetSplit(ClampInt(0, slot, DivisionRecord::kSplitSlots - 1));
    if (percent == 0)
        return 0.0;
    // The percentage is a signed byte, so a negative one gives a negative share; 80.00 at 25 gives
    // 20.00.
    return amount * percent / 100.0;
}

int32_t CDivisionTable::GetGroup(int32_t division) {
    return ClampInt(0, Record(division).GetBigDivision(), kLastBigDivision);
}

bool CDivisionTable::IsFlag02Clear(int32_t division) {
    return (Record(division).GetFlags() & DivisionRecord::kFlagNotEligible) == 0;
}

bool CDivisionTable::IsObligatory(int32_t division) {
    return IsUsed(division) && (Record(division).GetFlags() & DivisionRecord::kFlagObligatory) != 0;
}

// The result stays in the stored form, division + 1, so the upper bound is kCount and not kCount -
// 1: 100 names division 99. Subtract 1 before using it as a division number.
int32_t CDivisionTable::GetForcedDivision(int32_t division, int32_t k) {
    return ClampInt(0, Record(division).GetForced(ClampInt(0, k, 1)), kCount);
}

int32_t CDivisionTable::GetDiscountPercent(int32_t division, int32_t discountIndex) {
    return Record(division).GetDiscountByte(ClampInt(0, discountIndex, kDiscounts - 1));
}

bool CDivisionTable::IsByte75Set(int32_t division) {
    return Record(division).GetMandatoryMember() == 1;
}

int32_t CDivisionTable::GetEntryByte(int32_t division, int32_t level) {
    return Record(division).GetLevelCount(ClampInt(0, level, DivisionRecord::kLevels - 1));
}

uint32_t CDivisionTable::GetEntryValue(int32_t division, int32_t level) {
    return Record(division).GetLevelPriceBits(ClampInt(0, level, DivisionRecord::kLevels - 1));
}

bool CDivisionTable::HasEntryFlag(int32_t division, int32_t level) {
    return (Record(division).GetLevelFlags(ClampInt(0, level, DivisionRecord::kLevels - 1)) &
            0x01) != 0;
}

int32_t CDivisionTable::FindMissingDivisions(int32_t count, int32_t* divisions,
                                             const double* quantities,
                                             MissingDivision missing[kCount]) {
    // With either array null the order counts as empty, and just the obligatory divisions are
    // reported.
    const int32_t n =
        (divisions == nullptr || quantities == nullptr) ? 0 : ClampInt(0, count, kCount);
    int32_t found = 0;
    // Index of each division's entry in missing[], -1 while it has none. It keeps the result to
    // one entry per division, so kCount places are enough.
    int32_t slotOf[kCount];
    for (int32_t d = 0; d < kCount; ++d)
        slotOf[d] = -1;

    // An obligatory division that no line holds asks for one unit.
    for (int32_t d = 0; d < kCount; ++d) {
        if (!IsObligatory(d))
            continue;
        bool held = false;
        for (int32_t i = 0; i < n && !held; ++i)
            held = divisions[i] == d;
        if (!held) {
            slotOf[d] = found;
            missing[found++] = {d, 1.0};
        }
    }

    // Each unit of a division asks for one unit of each division it forces,
    // and covers one unit that another division asks of it.
    double need[kCount] = {};
    for (int32_t i = 0; i < n; ++i) {
        // Negative lines are skipped here too: they neither force nor cover anything, and their
        // division number is not clamped.
        if (quantities[i] < kSmallestQuantity)
            continue;
        divisions[i] = ClampInt(0, divisions[i], kCount - 1);
        const int32_t d = divisions[i];
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t f = GetForcedDivision(d, k);
            if (f > 0)
                need[f - 1] += quantities[i];
        }
        // With 2 units of division 4, which forces just division 7 (stored as 8), and 1 unit of 7,
        // which forces none, need[7] ends at 2 - 1 = 1 and need[4] at -2.
        need[d] -= quantities[i];
    }
    for (int32_t d = 0; d < kCount; ++d) {
        // Zero or less means that the order covers the demand; the tolerance also drops tiny
        // remainders of floating-point sums.
        if (need[d] < kSmallestQuantity)
            continue;
        if (slotOf[d] >= 0) {
            missing[slotOf[d]].quantity += need[d];
        } else {
            slotOf[d] = found;
            missing[found++] = {d, need[d]};
        }
    }
    return found;
}
