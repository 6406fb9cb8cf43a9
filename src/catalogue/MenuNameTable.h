#pragma once
// The names of the 16 menus, received whole with the menu download and kept
// in memory only. Only the menus below the configured menu count are in use.
#include "data/RecordTable.h"
#include "data/ReferenceData.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class MenuNameRecord : public CByteRecord<50> {
public:
    static constexpr size_t kName = 0; // 25 bytes; empty = the menu is not defined
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kOptions = 25; // bit 0x01 = items chosen by code
    static constexpr uint8_t kCodeEntry = 0x01;
};
static_assert(sizeof(MenuNameRecord) == 50, "MenuNameRecord is 50 bytes");

class CMenuNameTable : public CRecordTable {
public:
    static constexpr int32_t kCount = download::kMenus;
    static constexpr int32_t kDataSize = kCount * MenuNameRecord::kSize; // 800

    CMenuNameTable();

    // 0 for a menu at or above the menu count; else the name is not empty.
    bool IsUsed(int32_t menu) override;
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    const char* GetName(int32_t menu) override;

    MenuNameRecord& Record(int32_t menu) { return m_records[MapIndex(menu, 0, 0)]; }

    // Menu 0 without asking when fewer than two menus are in use; else the
    // menu chosen from the list of names, or -1.
    int32_t PickMenu(int32_t titleResId, int32_t unused1, int32_t unused2, int32_t idOffset);
    // Whether the menu's items are entered by code (only with station option 43).
    bool IsCodeEntryMenu(int32_t menu);

private:
    MenuNameRecord m_records[kCount];
};
static_assert(sizeof(MenuNameRecord[CMenuNameTable::kCount]) == CMenuNameTable::kDataSize);

extern CMenuNameTable g_menuNameTable;
