#include "catalogue/MenuPageTable.h"

#include "base/Numbers.h"
#include "catalogue/ItemTable.h"

#include <cstring>

CMenuPageTable::CMenuPageTable(int32_t menu)
    : CRecordTable(0, kPageCount, 0), m_menu(ClampInt(0, menu, 15)) {
    std::memset(m_slots, 0, sizeof m_slots);
}

const char* CMenuPageTable::GetName(int32_t page) {
    return NameFromField(Record(page).Bytes() + MenuPageRecord::kName, MenuPageRecord::kNameSize);
}

bool CMenuPageTable::IsByte26Set(int32_t page) {
    return Record(page).GetInt8(MenuPageRecord::kStaysOpen) == 1;
}

bool CMenuPageTable::IsByte27Set(int32_t page) {
    return Record(page).GetInt8(MenuPageRecord::kProtected) == 1;
}

int32_t CMenuPageTable::GetLinkedPosition(int32_t page) {
    return ClampInt(0, Record(page).GetInt16(MenuPageRecord::kLinkedPosition), 3999);
}

bool CMenuPageTable::IsChained(int32_t page) {
    return (Record(page).GetUInt8(MenuPageRecord::kFlags) & MenuPageRecord::kChained) != 0;
}

int32_t CMenuPageTable::BuildPageSlots(int32_t page, int32_t* lastUsedSlot, int32_t* slotCount,
                                       int32_t* firstPage) {
    page = MapIndex(page, 0, 0);
    const int32_t menu = ClampInt(0, m_menu, 15);

    // The chain begins at the latest page at or before this one whose
    // predecessor is not chained.
    int32_t start = 0;
    bool previousEnds = true;
    for (int32_t i = 0; i <= page; ++i) {
        if (i - start >= kPageCount || previousEnds)
            start = i;
        previousEnds = !IsChained(i);
    }
    // The chain runs while pages are chained and ends at page 99 at the
    // latest: a chained last page does not reach into the next menu.
    int32_t total = kSlotsPerPage;
    for (int32_t j = start; j + 1 < kPageCount && IsChained(j); ++j)
        total += kSlotsPerPage;

    std::memset(m_slots, 0, sizeof m_slots);
    if (lastUsedSlot != nullptr)
        *lastUsedSlot = 0;
    int32_t count = 0;
    const int32_t base = menu * CItemTable::kPositionsPerMenu + start * kSlotsPerPage;
    for (int32_t s = 0; s < total; ++s) {
        // The last button of each page of a longer chain leads to the next part.
        if (total > kSlotsPerPage && (s + 1) % kSlotsPerPage == 0)
            continue;
        const int32_t item = g_itemTable.GetItemAtPosition(base + s);
        m_slots[count++] = item;
        if (item >= 0 && lastUsedSlot != nullptr && g_itemTable.IsUsed(item))
            *lastUsedSlot = s + 1;
    }
    m_slotCount = count;
    if (slotCount != nullptr)
        *slotCount = count;
    if (firstPage != nullptr)
        *firstPage = start;
    return 1;
}

int32_t CMenuPageTable::GetSlotItem(int32_t i) const {
    return i >= 0 && i < m_slotCount ? m_slots[i] : -1;
}

int32_t CMenuPageTable::GetSlotCount(int32_t page) {
    int32_t used = 0;
    BuildPageSlots(page, &used, nullptr, nullptr);
    if (used > kSlotsPerPage)
        used = (used + 38) / 39 * 39;
    else
        used = kSlotsPerPage;
    return m_slotCount < used ? m_slotCount : used;
}
