#pragma once
// The 100 pages of one menu, received with the menu download and kept in
// memory only, and the slot list that lays out the item buttons of a page and
// of the pages chained to it. Each page has 40 buttons of the item table's
// button index: position menu x 4000 + page x 40 + slot.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class MenuPageRecord : public CByteRecord<76> {
public:
    static constexpr size_t kName = 0; // 26 bytes; empty = the page is not defined
    static constexpr size_t kNameSize = 26;
    static constexpr size_t kStaysOpen = 26;      // int8, 1 = stays open after a choice
    static constexpr size_t kProtected = 27;      // int8, 1 = items not editable without right
    static constexpr size_t kLinkedPosition = 28; // int16, 0..3999
    static constexpr size_t kFlags = 32;          // bit 0x04 = continues on the next page
    static constexpr uint8_t kChained = 0x04;
};
static_assert(sizeof(MenuPageRecord) == 76, "MenuPageRecord is 76 bytes");

class CMenuPageTable : public CRecordTable {
public:
    static constexpr int32_t kPageCount = 100;
    static constexpr int32_t kSlotsPerPage = 40;
    static constexpr int32_t kMaxSlots = kPageCount * kSlotsPerPage;         // 4,000
    static constexpr int32_t kDataSize = kPageCount * MenuPageRecord::kSize; // 7,600

    explicit CMenuPageTable(int32_t menu);

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_pages[0].Bytes(); }
    const char* GetName(int32_t page) override;

    MenuPageRecord& Record(int32_t page) { return m_pages[MapIndex(page, 0, 0)]; }
    int32_t GetMenu() const { return m_menu; }

    bool IsByte26Set(int32_t page);
    bool IsByte27Set(int32_t page);
    int32_t GetLinkedPosition(int32_t page);
    bool IsChained(int32_t page);

    // Lays out the items of the page's chain into the slot list: every button
    // of the chain in order, the last button of each page left out when the
    // chain has more than one page. Hands out the chain position + 1 of the
    // last live item, the slot count and the chain's first page when asked.
    // Returns 1.
    int32_t BuildPageSlots(int32_t page, int32_t* lastUsedSlot, int32_t* slotCount,
                           int32_t* firstPage);
    // The item id of slot i (-2 for an empty button), -1 outside the list.
    int32_t GetSlotItem(int32_t i) const;
    // Lays the page out again and gives the number of slots to show: up to the
    // last live item, rounded up to whole screens of 39 items, at least 40.
    int32_t GetSlotCount(int32_t page);

private:
    int32_t m_menu;
    MenuPageRecord m_pages[kPageCount];
    int32_t m_slots[kMaxSlots];
    int32_t m_slotCount = 0;
};
static_assert(sizeof(MenuPageRecord[CMenuPageTable::kPageCount]) == CMenuPageTable::kDataSize);

// One page table per menu; created with the reference data at start-up.
extern CMenuPageTable* g_menuPageTables[16];
