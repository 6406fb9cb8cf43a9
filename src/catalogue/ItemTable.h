#pragma once
// The whole catalogue in memory: 64,000 item records addressed by item id, and
// the button index that tells which item sits on each button of each menu
// page (position = menu x 4000 + page x 40 + slot). Both areas are zeroed heap
// memory held for the whole run; they are filled from "file1802.dat" (the
// live and recently deleted items, compacted, each carrying its id at offset
// 240) and "file1000.dat" (the raw index), by the versioned download, and by
// item maintenance.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class CSaleItem;

// One button of the index.
class ItemIndexRecord : public CByteRecord<12> {
public:
    static constexpr size_t kItemRef = 0; // int32: item id + 1, 0 = empty button
    static constexpr size_t kFlags = 6;   // bit 0x02 = preferred position of the item
    static constexpr uint8_t kPreferred = 0x02;
};
static_assert(sizeof(ItemIndexRecord) == 12, "ItemIndexRecord is 12 bytes");

class CItemTable : public CRecordTable {
public:
    static constexpr int32_t kItemCount = 64000;
    static constexpr int32_t kPositionCount = 64000;
    static constexpr int32_t kPositionsPerMenu = 4000;
    static constexpr int32_t kSlotsPerPage = 40;
    static constexpr int32_t kRecordSize = 279;
    static constexpr int32_t kIndexEntrySize = 12;
    static constexpr int32_t kItemAreaSize = kItemCount * kRecordSize;          // 17,856,000
    static constexpr int32_t kIndexAreaSize = kPositionCount * kIndexEntrySize; // 768,000
    // Items deleted less than this long before a Save are kept by it.
    static constexpr int32_t kKeepDeletedSeconds = 7 * 24 * 3600;
    static constexpr const char* kItemFileName = "file1802.dat";
    static constexpr const char* kIndexFileName = "file1000.dat";
    static constexpr const char* kStatusWord = "ITEMS";

    CItemTable();
    ~CItemTable() override;

    // The record-table slots.
    bool IsUsed(int32_t id) override; // state 1 and a description
    // One slot, for reading or writing that record.
    uint8_t* GetRecord(int32_t id) override;
    // The count slots from first (clamped to the table), for writing them
    // together; nullptr without storage.
    uint8_t* GetRecords(int32_t first, int32_t count);
    // The slots that may hold bytes: all slots from this one on are zero.
    int32_t GetUsedSlots() const { return m_usedSlots; }
    // After the slots from first on were written whole through GetRecords
    // (a download chunk), with usedBefore the GetUsedSlots of before: the
    // written slots that hold only zeros above the last one with a byte stop
    // counting as used, so that a Save passes over no empty slot. The
    // download calls it after each item chunk while the chunk's bytes are at
    // hand; most chunks of a catalogue are empty.
    void TrimUsedSlots(int32_t first, int32_t usedBefore);
    // TrimUsedSlots for count slots from first written whole through
    // GetRecords, whose bytes the caller measured as they arrived: usedLength
    // is their length without trailing zeros. Only slots past the written
    // ones that still count as used are looked at again.
    void TrimWrittenSlots(int32_t first, int32_t count, int32_t usedBefore, size_t usedLength);
    int32_t GetRecordSize() const override { return kRecordSize; }
    int32_t GetDataSize() const override { return kItemAreaSize; }
    uint8_t* GetData() override {
        m_usedSlots = kItemCount;
        return m_items;
    }
    // Compacts the live and recently deleted items into "file1802.dat" (items
    // deleted a week ago or earlier are dropped from memory and file) and
    // writes "file1000.dat"; both files are replaced whole.
    void Save() override;
    // Reads both files (at most 64,000 records) and spreads the items to the
    // slots of their ids. A missing file leaves its area zeroed. At start-up,
    // when the areas could not be allocated, shows a message and ends.
    void Load() override;
    const char* GetName(int32_t id) override;

    // Copies item id (low 16 bits, clamped) into item and marks it loaded;
    // without allocated areas the item's loaded flag is cleared.
    void GetItem(int32_t id, CSaleItem& item);
    bool IsRemark(int32_t id);
    uint8_t* GetIndexEntry(int32_t position);
    int32_t GetIndexEntrySize() const { return kIndexEntrySize; }
    // The item id on the button, or -2 for an empty button.
    int32_t GetItemAtPosition(int32_t position) const;
    bool IsOnPage(int32_t id, int32_t menu, int32_t page) const;
    // A position of the item on the page (the first preferred one, else the
    // last); with a menu or page out of range, the first position over every
    // configured menu. -1 when none.
    int32_t FindPosition(int32_t id, int32_t menu, int32_t page) const;
    bool IsPreferredPosition(int32_t position) const;
    // Stores a 279-byte record into slot id and places it on the position (a
    // live or blank record) or takes it off every button (a deleted record).
    // 0 for a null record or an id outside 0..63999.
    int32_t StoreItem(const uint8_t* record, int32_t id, int32_t position);
    // Empties the button; 0 for a position outside 0..63999.
    int32_t ClearPosition(int32_t position);

    // Whether both areas were allocated.
    bool HasStorage() const { return m_items != nullptr && m_index != nullptr; }

private:
    // The used slots end at the slot holding byte length from slot first's
    // start, or at floor when that is first or before.
    void SetUsedSlotsTo(int32_t first, size_t length, int32_t floor);
    int32_t GetIndexRef(int32_t position) const;
    void SetIndexRef(int32_t position, int32_t ref);
    int32_t GetStoredId(int32_t slot) const;
    int32_t GetState(int32_t slot) const;
    // Moves compacted records 0..count-1 to the slots of their ids.
    void SpreadRecords(int32_t count);
    bool EnsureStorage();

    uint8_t* m_items = nullptr; // kItemAreaSize bytes
    // Slots from this one on are all zero: a Load clears only the slots below
    // it, not the whole 17.8 MB. Raised by every accessor that hands out
    // slot memory, lowered by a Load to what the file filled.
    int32_t m_usedSlots = 0;
    uint8_t* m_index = nullptr; // kIndexAreaSize bytes
};

extern CItemTable g_itemTable;
