/*
 * Decides whether the lines of one seat make up a combo, and how often. CountComplete walks the
 * components, reads each reference as an item or a choice group by its range, and lets FindLine
 * look for a line in the shared g_orderDoc that can supply it. Quantities are claimed in a scratch
 * array and not in the order, and they are kept only when a whole combo succeeds. Each call starts
 * with nothing claimed, so the counts of two combos may rest on the same units.
 */
#include "catalogue/ComboTable.h"

#include "base/Numbers.h"
#include "order/OrderDocument.h"

#include <cstring>

namespace {

constexpr int32_t kFirstItemRef = 1;
constexpr int32_t kLastItemRef = 64000;

bool IsItemRef(int32_t ref) {
    return ref >= kFirstItemRef && ref <= kLastItemRef;
}

bool IsGroupRef(int32_t ref) {
    return ref >= ComboRecord::kFirstGroupRef && ref <= ComboRecord::kLastGroupRef;
}

} // namespace

CComboTable::CComboTable() : CRecordTable(0, kCount, 0) {}

ComboRecord& CComboTable::Record(int32_t combo) {
    return m_records[MapIndex(combo, 0, 0)];
}

const char* CComboTable::GetName(int32_t combo) {
    return NameFromField(Record(combo).Bytes() + ComboRecord::kName, ComboRecord::kNameSize);
}

int32_t CComboTable::GetComponentRef(int32_t combo, int32_t i) {
    return Record(combo).GetComponentRef(ClampInt(0, i, ComboRecord::kComponents - 1));
}

double CComboTable::GetComponentQuantity(int32_t combo, int32_t i) {
    const int32_t value =
        Record(combo).GetQuantityByte(ClampInt(0, i, ComboRecord::kComponents - 1));
    // The byte holds the quantity less one, so 0 gives 1; 255 would give 256 and is held at 255.
    return ClampInt(1, value + 1, 255);
}

bool CComboTable::IsFlag01Clear(int32_t combo) {
    return (Record(combo).GetFlags() & ComboRecord::kFlagReplaceAtOnce) == 0;
}

int32_t CComboTable::FindLine(int32_t block, int32_t item, double quantity, int32_t flag1,
                              const double* used) {
    for (int32_t line = 0; line < kLinesPerBlock; ++line) {
        if (g_orderDoc.GetLineItem(block, line) != item)
            continue;
        if (g_orderDoc.IsLineFlag32(block, line) || g_orderDoc.IsLineFlag64(block, line))
            continue;
        if ((g_orderDoc.IsLineFlag1(block, line) ? 1 : 0) != flag1)
            continue;
        // One line must supply the whole quantity, as lines are not added together. A line of 3
        // with 2 already used has 1 left and cannot give 2.
        if (g_orderDoc.GetNewQuantity(block, line, 1) - used[line] >= quantity)
            return line;
    }
    return -1;
}

int32_t CComboTable::CountComplete(int32_t combo, int32_t block, double* count, double* used) {
    const int32_t n = MapIndex(combo, 0, 0);
    const int32_t result = Record(n).GetResultRef();
    if (!IsItemRef(result))
        return -1;

    double taken[kLinesPerBlock] = {};
    double saved[kLinesPerBlock];
    int32_t complete = 0;
    // Lines without flag 1 first; flagged lines only when those complete
    // nothing.
    for (int32_t pass = 0; pass < 2 && complete == 0; ++pass) {
        // Each round claims one more complete combo. With 2 burgers and 3 fries at one each, two
        // rounds succeed and the third fails on the burger. Every quantity is at least 1, so the
        // lines run out and the loop ends.
        for (;;) {
            std::memcpy(saved, taken, sizeof taken);
            bool failed = false;
            bool anyComponent = false;
            for (int32_t i = 0; i < ComboRecord::kComponents && !failed; ++i) {
                const double q = GetComponentQuantity(n, i);
                const int32_t ref = GetComponentRef(n, i);
                if (IsItemRef(ref)) {
                    anyComponent = true;
                    const int32_t line = FindLine(block, ref - 1, q, pass, taken);
                    if (line < 0)
                        failed = true;
                    else
                        taken[line] += q;
                } else if (IsGroupRef(ref)) {
                    // The first alternative of the group that a line holds wins.
                    anyComponent = true;
                    const int32_t group = ref - ComboRecord::kFirstGroupRef;
                    bool found = false;
                    for (int32_t j = 0; j < ComboRecord::kComponents && !found; ++j) {
                        // A group is itself a combo record, and only its item references count; a
                        // group inside a group is passed over.
                        const int32_t choice = GetComponentRef(group, j);
                        if (!IsItemRef(choice))
                            continue;
                        // The quantities multiply: an alternative of 2 in a component of 3 needs 6
                        // from one line.
                        const double qj = GetComponentQuantity(group, j) * q;
                        const int32_t line = FindLine(block, choice - 1, qj, pass, taken);
                        if (line >= 0) {
                            taken[line] += qj;
                            found = true;
                        }
                    }
                    failed = !found;
                }
            }
            // A failed round gives back what it had claimed. A combo without components must stop
            // here too, since it would otherwise succeed forever.
            if (failed || !anyComponent) {
                std::memcpy(taken, saved, sizeof taken);
                break;
            }
            ++complete;
        }
    }
    if (complete == 0)
        return -1;
    if (count != nullptr)
        *count = complete;
    if (used != nullptr)
        std::memcpy(used, taken, sizeof taken);
    return result - 1;
}
