// The item table and its button index: the two cache files at their exact
// sizes, the spreading of compacted records to their slots, the compaction
// of Save with the week of grace for deleted items, and the position
// lookups. Each test builds its own table.
#include "CatalogueTestSupport.h"
#include "support/DataFolder.h"

#include "catalogue/ItemTable.h"
#include "catalogue/MenuPageTable.h"
#include "platform/Clock.h"
#include "sampledata/SampleItems.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kRecord = 279;
constexpr size_t kIndexFileSize = 768000;

// A compacted file record: a name, a state and its stored id at 240.
std::string FileRecord(uint16_t id, int32_t state, const std::string& name) {
    std::string r(kRecord, '\0');
    std::memcpy(&r[0], name.data(), name.size());
    std::memcpy(&r[224], &state, 4);
    std::memcpy(&r[240], &id, 2);
    return r;
}

std::string SlotName(CItemTable& table, int32_t id) {
    return table.GetNameAt(id);
}

int32_t SlotState(CItemTable& table, int32_t id) {
    int32_t state;
    std::memcpy(&state, table.GetRecord(id) + 224, 4);
    return state;
}

bool SlotIsZero(CItemTable& table, int32_t id) {
    const uint8_t* r = table.GetRecord(id);
    for (size_t i = 0; i < kRecord; ++i)
        if (r[i] != 0)
            return false;
    return true;
}

void Place(CItemTable& table, int32_t position, int32_t ref, bool preferred = false) {
    uint8_t* entry = table.GetIndexEntry(position);
    std::memcpy(entry, &ref, 4);
    entry[6] = preferred ? 0x02 : 0x00;
}

class ItemTableFiles : public DataFolderTest {
protected:
    std::unique_ptr<CItemTable> table = std::make_unique<CItemTable>();
};

TEST(ItemRecordLayout, SizesAndTheIndexEntry) {
    static_assert(sizeof(ItemRecord) == 279);
    static_assert(sizeof(ItemIndexRecord) == 12);
    auto table = std::make_unique<CItemTable>();
    EXPECT_EQ(table->GetRecordSize(), 279);
    EXPECT_EQ(table->GetDataSize(), 17856000);
    EXPECT_EQ(table->GetIndexEntrySize(), 12);
    EXPECT_EQ(table->GetRecord(3), table->GetData() + 3 * 279);
    EXPECT_EQ(table->GetRecord(64000), table->GetData() + 63999 * 279);
    EXPECT_EQ(table->GetRecord(-4), table->GetData());
    EXPECT_EQ(table->GetIndexEntry(5) - table->GetIndexEntry(0), 60);
    // The item reference at 0, the preferred flag bit 0x02 of byte 6.
    uint8_t* entry = table->GetIndexEntry(77);
    const int32_t ref = 10;
    std::memcpy(entry, &ref, 4);
    entry[6] = 0x02;
    EXPECT_EQ(table->GetItemAtPosition(77), 9);
    EXPECT_TRUE(table->IsPreferredPosition(77));
    entry[6] = 0xFD;
    EXPECT_FALSE(table->IsPreferredPosition(77));
}

TEST_F(ItemTableFiles, MissingFilesLoadAsZerosAndSaveCreatesThem) {
    std::memset(table->GetRecord(9), 0x5A, kRecord);
    Place(*table, 12, 4);
    table->Load();
    EXPECT_TRUE(SlotIsZero(*table, 9));
    EXPECT_EQ(table->GetItemAtPosition(12), -2);

    table->Save();
    EXPECT_EQ(Read("file1802.dat").size(), 0u);
    EXPECT_EQ(Read("file1000.dat"), std::string(kIndexFileSize, '\0'));
}

TEST_F(ItemTableFiles, LoadSpreadsRecordsToTheirIds) {
    Write("file1802.dat",
          FileRecord(5, 1, "Five") + FileRecord(70, 1, "Seventy") + FileRecord(63999, 1, "Last"));
    table->Load();
    EXPECT_EQ(SlotName(*table, 5), "Five");
    EXPECT_EQ(SlotName(*table, 70), "Seventy");
    EXPECT_EQ(SlotName(*table, 63999), "Last");
    for (int32_t slot : {0, 1, 2})
        EXPECT_TRUE(SlotIsZero(*table, slot)) << slot;
    EXPECT_TRUE(table->IsUsed(70));
    EXPECT_FALSE(table->IsUsed(71));
}

TEST_F(ItemTableFiles, LoadKeepsIdZeroDropsLowerIdsAndCutsPartialRecords) {
    // Record 1 names id 0, below its place: dropped. Record 2 names itself.
    // The 100 bytes after the last record are no record.
    Write("file1802.dat", FileRecord(0, 1, "Zero") + FileRecord(0, 1, "Stray") +
                              FileRecord(2, 1, "Two") + std::string(100, '\x7F'));
    table->Load();
    EXPECT_EQ(SlotName(*table, 0), "Zero");
    EXPECT_TRUE(SlotIsZero(*table, 1));
    EXPECT_EQ(SlotName(*table, 2), "Two");
    EXPECT_TRUE(SlotIsZero(*table, 3));
}

TEST_F(ItemTableFiles, LoadReadsAtMostTheTableWhateverTheFileSize) {
    // 64,001 records: the last one would land past the item area.
    std::string file(static_cast<size_t>(64001) * kRecord, '\0');
    for (uint16_t id = 0; id < 64000; ++id) {
        const std::string r = FileRecord(id, 1, "I" + std::to_string(id));
        std::memcpy(&file[id * kRecord], r.data(), kRecord);
    }
    const std::string extra = FileRecord(7, 1, "Beyond");
    std::memcpy(&file[64000 * kRecord], extra.data(), kRecord);
    Write("file1802.dat", file);
    table->Load();
    EXPECT_EQ(SlotName(*table, 0), "I0");
    EXPECT_EQ(SlotName(*table, 7), "I7");
    EXPECT_EQ(SlotName(*table, 63999), "I63999");
}

TEST_F(ItemTableFiles, SaveCompactsKeepsAWeekOfDeletionsAndReloadsTheSame) {
    const int32_t now = 1790000000;
    PlatSetUtcMillis(static_cast<int64_t>(now) * 1000);
    const int32_t sixDaysAgo = now - 6 * 86400;
    const int32_t eightDaysAgo = now - 8 * 86400;
    auto store = [&](int32_t id, int32_t state, const char* name) {
        std::string r = FileRecord(0, state, name);
        r[173] = 9; // some other field that must survive
        std::memcpy(table->GetRecord(id), r.data(), kRecord);
    };
    store(3, 1, "Soupe");
    store(10, sixDaysAgo, "Old");
    store(500, eightDaysAgo, "Gone");
    store(900, 1, "Vin");
    // An empty slot with leftover bytes is not kept either.
    table->GetRecord(20)[0] = 'X';
    Place(*table, 4013, 501);
    Place(*table, 100, 4);

    table->Save();

    const std::string items = Read("file1802.dat");
    ASSERT_EQ(items.size(), 3 * kRecord);
    const uint16_t expectedIds[] = {3, 10, 900};
    const char* expectedNames[] = {"Soupe", "Old", "Vin"};
    for (size_t k = 0; k < 3; ++k) {
        uint16_t id;
        std::memcpy(&id, &items[k * kRecord + 240], 2);
        EXPECT_EQ(id, expectedIds[k]);
        EXPECT_EQ(std::string(&items[k * kRecord]), expectedNames[k]);
        EXPECT_EQ(items[k * kRecord + 173], 9);
    }
    const std::string index = Read("file1000.dat");
    ASSERT_EQ(index.size(), kIndexFileSize);

    // In memory: the kept items back in their slots, the dropped ones gone.
    EXPECT_EQ(SlotName(*table, 3), "Soupe");
    EXPECT_EQ(SlotState(*table, 10), sixDaysAgo);
    EXPECT_EQ(SlotName(*table, 900), "Vin");
    EXPECT_TRUE(SlotIsZero(*table, 500));
    EXPECT_TRUE(SlotIsZero(*table, 20));
    for (int32_t slot : {0, 1, 2})
        EXPECT_TRUE(SlotIsZero(*table, slot)) << slot;
    // The button of the dropped item still names it; the item reads empty.
    EXPECT_EQ(table->GetItemAtPosition(4013), 500);
    EXPECT_FALSE(table->IsUsed(500));

    // Reloaded, memory is byte for byte what Save left.
    std::vector<uint8_t> items0(table->GetData(), table->GetData() + table->GetDataSize());
    std::vector<uint8_t> index0(table->GetIndexEntry(0), table->GetIndexEntry(0) + kIndexFileSize);
    auto reloaded = std::make_unique<CItemTable>();
    reloaded->Load();
    EXPECT_TRUE(std::equal(items0.begin(), items0.end(), reloaded->GetData()));
    EXPECT_TRUE(std::equal(index0.begin(), index0.end(), reloaded->GetIndexEntry(0)));
    EXPECT_EQ(Read("file1000.dat"), index);
}

TEST_F(ItemTableFiles, SampleCatalogueRoundTrips) {
    BuildSampleItems(*table);
    table->Save();
    auto reloaded = std::make_unique<CItemTable>();
    reloaded->Load();
    EXPECT_EQ(std::memcmp(reloaded->GetData(), table->GetData(), table->GetDataSize()), 0);
    EXPECT_EQ(std::memcmp(reloaded->GetIndexEntry(0), table->GetIndexEntry(0), kIndexFileSize), 0);
    EXPECT_EQ(SlotName(*reloaded, kSampleItemSteak), "Steak frites");
    EXPECT_TRUE(reloaded->IsRemark(kSampleItemNoSalt));
}

TEST(ItemTable, ItemAtPositionAndItemReads) {
    auto table = std::make_unique<CItemTable>();
    const struct {
        int32_t position;
        int32_t stored;
        int32_t read;
        int32_t expected;
    } cases[] = {
        {10, 0, 10, -2},     // empty button
        {11, 64001, 11, -2}, // beyond the ids
        {12, -1, 12, -2},       {13, 1, 13, 0},
        {14, 64000, 14, 63999}, {0, 8, -5, 7}, // clamped to position 0
        {63999, 9, 70000, 8},                  // clamped to 63,999
    };
    for (const auto& c : cases) {
        Place(*table, c.position, c.stored);
        EXPECT_EQ(table->GetItemAtPosition(c.read), c.expected) << c.position;
    }

    std::string r = FileRecord(0, 1, "Dernier");
    r[173] = 17;
    std::memcpy(table->GetRecord(63999), r.data(), kRecord);
    std::memcpy(table->GetRecord(5), FileRecord(0, 1, "Cinq").data(), kRecord);
    CSaleItem item;
    table->GetItem(64000, item); // reads item 63,999
    EXPECT_TRUE(item.IsLoaded());
    EXPECT_EQ(std::string(item.GetName()), "Dernier");
    table->GetItem(65536 + 5, item); // the low 16 bits
    EXPECT_EQ(std::string(item.GetName()), "Cinq");
    EXPECT_TRUE(table->IsRemark(63999));
    EXPECT_FALSE(table->IsRemark(64000));
    EXPECT_FALSE(table->IsRemark(-1));
    EXPECT_FALSE(table->IsRemark(5));
    // A live state needs a description to count as used.
    std::memcpy(table->GetRecord(6), FileRecord(0, 1, "").data(), kRecord);
    EXPECT_FALSE(table->IsUsed(6));
    EXPECT_TRUE(table->IsUsed(5));
}

TEST(ItemTable, FindPositionOnAPageAndOverAllMenus) {
    MenuCountScope menus(3);
    auto table = std::make_unique<CItemTable>();
    const int32_t page = 1 * 4000 + 2 * 40; // menu 1, page 2
    const struct {
        const char* what;
        bool preferred3;
        bool preferred17;
        int32_t expected;
    } cases[] = {
        {"17 preferred", false, true, page + 17},
        {"none preferred: the last match", false, false, page + 17},
        {"3 preferred", true, false, page + 3},
        {"both preferred: the first", true, true, page + 3},
    };
    for (const auto& c : cases) {
        Place(*table, page + 3, 43, c.preferred3);
        Place(*table, page + 17, 43, c.preferred17);
        EXPECT_EQ(table->FindPosition(42, 1, 2), c.expected) << c.what;
    }
    EXPECT_EQ(table->FindPosition(41, 1, 2), -1);

    // Out of range: every configured menu in order.
    Place(*table, 2 * 4000 + 5, 43);
    Place(*table, 0 * 4000 + 3999, 43);
    EXPECT_EQ(table->FindPosition(42, -1, 0), 3999);
    EXPECT_EQ(table->FindPosition(42, 0, 100), 3999);
    EXPECT_EQ(table->FindPosition(42, 3, 0), 3999); // menu 3 is not configured
    Place(*table, 3999, 0);
    EXPECT_EQ(table->FindPosition(42, -1, 0), page + 3);
    // A fourth menu's buttons are not searched while three are configured.
    Place(*table, page + 3, 0);
    Place(*table, page + 17, 0);
    Place(*table, 2 * 4000 + 5, 0);
    Place(*table, 3 * 4000 + 8, 43);
    EXPECT_EQ(table->FindPosition(42, -1, 0), -1);
}

TEST(ItemTable, StoreItemPlacesLiveItemsAndUnplacesDeletedOnes) {
    auto table = std::make_unique<CItemTable>();
    std::string live = FileRecord(0, 1, "Frites");
    EXPECT_EQ(table->StoreItem(reinterpret_cast<const uint8_t*>(live.data()), 12, 4013), 1);
    EXPECT_EQ(table->StoreItem(reinterpret_cast<const uint8_t*>(live.data()), 12, 8000), 1);
    EXPECT_EQ(table->GetItemAtPosition(4013), 12);
    EXPECT_EQ(table->GetItemAtPosition(8000), 12);
    EXPECT_EQ(SlotName(*table, 12), "Frites");

    // Outside the positions: stored, not placed.
    std::string blank = FileRecord(0, 0, "Nouveau");
    EXPECT_EQ(table->StoreItem(reinterpret_cast<const uint8_t*>(blank.data()), 13, 64000), 1);
    EXPECT_EQ(SlotName(*table, 13), "Nouveau");
    EXPECT_EQ(table->StoreItem(reinterpret_cast<const uint8_t*>(blank.data()), 13, 50), 1);
    EXPECT_EQ(table->GetItemAtPosition(50), 13);

    // A deleted record is not put on 4,013: every button of it is emptied.
    std::string deleted = FileRecord(0, 1790000000, "Frites");
    Place(*table, 9, 14);
    EXPECT_EQ(table->StoreItem(reinterpret_cast<const uint8_t*>(deleted.data()), 12, 4013), 1);
    EXPECT_EQ(table->GetItemAtPosition(4013), -2);
    EXPECT_EQ(table->GetItemAtPosition(8000), -2);
    EXPECT_EQ(table->GetItemAtPosition(9), 13);
    EXPECT_EQ(SlotState(*table, 12), 1790000000);

    EXPECT_EQ(table->StoreItem(nullptr, 1, 1), 0);
    EXPECT_EQ(table->StoreItem(reinterpret_cast<const uint8_t*>(live.data()), 64000, 1), 0);
    EXPECT_EQ(table->StoreItem(reinterpret_cast<const uint8_t*>(live.data()), -1, 1), 0);
    EXPECT_EQ(table->GetItemAtPosition(1), -2);

    // ClearPosition empties the reference only.
    Place(*table, 70, 5, true);
    table->GetIndexEntry(70)[11] = 0x33;
    EXPECT_EQ(table->ClearPosition(70), 1);
    EXPECT_EQ(table->GetItemAtPosition(70), -2);
    EXPECT_EQ(table->GetIndexEntry(70)[6], 0x02);
    EXPECT_EQ(table->GetIndexEntry(70)[11], 0x33);
    EXPECT_EQ(table->ClearPosition(64000), 0);
    EXPECT_EQ(table->ClearPosition(-1), 0);
}

TEST(ItemTable, IsOnPageNeedsTheMenusPageTable) {
    auto table = std::make_unique<CItemTable>();
    Place(*table, 2 * 4000 + 7 * 40 + 39, 6);
    // The reference data creates every menu's page table at start-up; the
    // test takes menu 2's away for the first question and gives it back.
    CMenuPageTable* kept = g_menuPageTables[2];
    g_menuPageTables[2] = nullptr;
    EXPECT_FALSE(table->IsOnPage(5, 2, 7)); // no page table for menu 2
    auto pages = std::make_unique<CMenuPageTable>(2);
    g_menuPageTables[2] = pages.get();
    EXPECT_TRUE(table->IsOnPage(5, 2, 7));
    EXPECT_FALSE(table->IsOnPage(5, 2, 8));
    EXPECT_FALSE(table->IsOnPage(4, 2, 7));
    g_menuPageTables[2] = kept;
}

} // namespace
