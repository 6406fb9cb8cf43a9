// Reloading the item table clears only the slots that may hold bytes; these
// cases write slots by every accessor between loads and check that a reload
// leaves exactly the file's items.
#include "catalogue/ItemTable.h"
#include "support/DataFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr size_t kRecord = CItemTable::kRecordSize;

std::string FileRecord(uint16_t id, const std::string& name) {
    std::string r(kRecord, '\0');
    std::memcpy(&r[0], name.data(), name.size());
    const int32_t state = 1;
    std::memcpy(&r[224], &state, 4);
    std::memcpy(&r[240], &id, 2);
    return r;
}

class ItemTableReload : public DataFolderTest {
protected:
    bool SlotIsZero(int32_t id) {
        const uint8_t* r = table->GetRecord(id);
        for (size_t i = 0; i < kRecord; ++i)
            if (r[i] != 0)
                return false;
        return true;
    }
    std::unique_ptr<CItemTable> table = std::make_unique<CItemTable>();
};

TEST_F(ItemTableReload, ClearsEverySlotWrittenSinceTheLastLoad) {
    Write("file1802.dat", FileRecord(5, "Five") + FileRecord(2000, "High"));
    table->Load();
    EXPECT_STREQ(table->GetNameAt(2000), "High");

    // A chunk written as the download does, one record, the whole area.
    std::memset(table->GetRecords(39680, 640), 0x5A, 640 * kRecord);
    std::memset(table->GetRecord(1000), 0x5A, kRecord);
    table->GetData()[50000 * kRecord + 3] = 0x5A;
    Write("file1802.dat", FileRecord(7, "Seven"));
    table->Load();
    EXPECT_STREQ(table->GetNameAt(7), "Seven");
    for (int32_t id : {5, 1000, 2000, 39680, 40319, 50000})
        EXPECT_TRUE(SlotIsZero(id)) << id;
}

TEST_F(ItemTableReload, ReadsAFileThatOutgrewTheEarlierItems) {
    Write("file1802.dat", FileRecord(3, "Three"));
    table->Load();
    // 1,500 records, past the first read and the items held before.
    std::string file;
    for (uint16_t id = 0; id < 1500; ++id)
        file += FileRecord(static_cast<uint16_t>(id * 40), "I" + std::to_string(id * 40));
    Write("file1802.dat", file);
    table->Load();
    EXPECT_STREQ(table->GetNameAt(0), "I0");
    EXPECT_STREQ(table->GetNameAt(40 * 1499), "I59960");
    EXPECT_TRUE(SlotIsZero(3));
    EXPECT_TRUE(SlotIsZero(59961));

    // Back to a short file: the spread items all go.
    Write("file1802.dat", FileRecord(1, "One"));
    table->Load();
    EXPECT_STREQ(table->GetNameAt(1), "One");
    for (int32_t id : {0, 40, 24000, 59960})
        EXPECT_TRUE(SlotIsZero(id)) << id;
}

} // namespace
