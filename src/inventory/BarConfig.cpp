/*
 * Answers questions about the bar interface by decoding bytes of one fixed record on each call, so
 * new record contents take effect at the next call. The kind code is sorted into one of two
 * families, and the option predicates build on that code and on the option bits. GetKindCode also
 * asks the commerce setup, and HasBarPlus looks only at the PLU table.
 */
#include "inventory/BarConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "inventory/BarPluTable.h"

#include <cstring>

namespace {

// The kinds whose order modes may carry the kind option.
bool IsOptionKind(int32_t code) {
    return code == 10 || code == 11 || (code >= 25 && code <= 30);
}

// The codes of commerce options 1..15 for a station outside family 2 and for
// one of family 2.
constexpr int32_t kOptionCodes[15][2] = {
    {2, 1},   {3, 12},  {4, 5},   {6, 7},   {8, 9},   {10, 11}, {13, 14}, {15, 16},
    {17, 18}, {19, 20}, {21, 22}, {23, 24}, {25, 26}, {27, 28}, {29, 30},
};

} // namespace

const char* BarLevelRecord::GetName() const {
    char* out = NextScratchBuffer();
    // The name is copied out of the record, so it outlives a temporary such as the one GetLevel
    // returns.
    CopyText(0, kNameSize, out, kScratchBufferSize);
    return out;
}

int32_t CBarConfig::IsKindFamily1() const {
    switch (GetKind()) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 8:
    case 10:
    case 13:
    case 15:
    case 17:
    case 19:
    case 21:
    case 23:
    case 25:
    case 27:
    case 29:
        return 1;
    default:
        return 0;
    }
}

int32_t CBarConfig::IsKindFamily2() const {
    // A nonzero code missing from the family 1 list counts as family 2, negative ones included; 0
    // belongs to neither.
    return GetKind() != 0 && IsKindFamily1() == 0 ? 1 : 0;
}

int32_t CBarConfig::HasFamily2Option8() const {
    return IsKindFamily2() != 0 && UsesBarSections() != 0 && Option(8) != 0 ? 1 : 0;
}

int32_t CBarConfig::GetKindCode(int32_t mode) const {
    if (mode == 0)
        return GetKind();
    if (mode != 1 && mode != 2)
        return 0;
    int32_t option = g_commerceSetup.GetBarOptionForMode(mode);
    if (option < 1 || option > 15)
        return 0;
    // Commerce option 3, for example, gives 4 outside family 2 and 5 within it.
    return kOptionCodes[option - 1][IsKindFamily2() != 0 ? 1 : 0];
}

int32_t CBarConfig::HasKindOption4(int32_t mode) const {
    return IsOptionKind(GetKindCode(0)) && IsOptionKind(GetKindCode(mode)) && Option(4) != 0 ? 1
                                                                                             : 0;
}

int32_t CBarConfig::HasKindOption2(int32_t mode) const {
    return HasKindOption4(mode) != 0 && Option(2) != 0 ? 1 : 0;
}

int32_t CBarConfig::GetMode() const {
    return ClampInt(0, m_record.GetInt8(50), 3);
}

int32_t CBarConfig::GetLevelCount() const {
    // The highest active level decides and gaps count: with only level 2 active the result is 3,
    // with none active 1.
    int32_t count = 1;
    for (int32_t level = 0; level < kLevelCount; ++level)
        if (GetLevel(level).IsActive())
            count = level + 1;
    return count;
}

BarLevelRecord CBarConfig::GetLevel(int32_t level) const {
    BarLevelRecord record;
    size_t at = static_cast<size_t>(kLevelsOffset +
                                    BarLevelRecord::kSize * ClampInt(0, level, kLevelCount - 1));
    std::memcpy(record.Bytes(), m_record.Bytes() + at, BarLevelRecord::kSize);
    return record;
}

int32_t HasBarPlus() {
    for (int32_t i = 0; i < CBarPluTable::kCount; ++i)
        if (g_barPlus.IsActive(i) != 0 && g_barPlus.IsUsed(i))
            return 1;
    return 0;
}
