// The download writes the item table a chunk of 640 slots at a time and then
// lets it stop counting the chunk's trailing empty slots as used; a Save
// passes only over the slots still counted. A wrong count drops items.
#include "base/DataFiles.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "support/DataFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kChunk = 640;
constexpr size_t kRecord = CItemTable::kRecordSize;

class ItemTableTrim : public DataFolderTest {
protected:
    // One chunk as the download receives it: zeros, with a byte in each of
    // the given slots.
    void ReceiveChunk(int32_t first, const std::vector<int32_t>& filled) {
        const int32_t before = table->GetUsedSlots();
        uint8_t* slots = table->GetRecords(first, kChunk);
        std::memset(slots, 0, kChunk * kRecord);
        for (int32_t slot : filled)
            slots[static_cast<size_t>(slot - first) * kRecord + kRecord - 1] = 1;
        table->TrimUsedSlots(first, before);
    }
    // A live item's record at the slot memory.
    static void LiveItem(uint8_t* r, const char* name) {
        std::memset(r, 0, kRecord);
        std::memcpy(r, name, std::strlen(name));
        const int32_t state = 1;
        std::memcpy(r + ItemRecord::kState, &state, sizeof state);
    }
    std::unique_ptr<CItemTable> table = std::make_unique<CItemTable>();
};

TEST_F(ItemTableTrim, CountsUpToTheLastSlotWithAByte) {
    struct Case {
        int32_t usedBefore; // a record written there first, or 0
        int32_t first;
        std::vector<int32_t> filled;
        int32_t used;
    } cases[] = {
        {0, 0, {}, 0},
        {61, 640, {}, 61},       // an empty chunk above: the earlier count
        {61, 0, {}, 0},          // the chunk overwrote slot 60 with zeros
        {61, 640, {700}, 701},   // a byte in the chunk
        {0, 1280, {1919}, 1920}, // the chunk's last byte
        {61, 0, {3, 17}, 18},
        {5000, 640, {}, 5000},     // a slot above the chunk still holds bytes
        {0, 63360, {63999}, 64000} // the last chunk
    };
    for (const Case& c : cases) {
        table = std::make_unique<CItemTable>();
        if (c.usedBefore > 0)
            table->GetRecord(c.usedBefore - 1)[0] = 9;
        ASSERT_EQ(table->GetUsedSlots(), c.usedBefore);
        ReceiveChunk(c.first, c.filled);
        EXPECT_EQ(table->GetUsedSlots(), c.used) << c.usedBefore << " " << c.first;
    }
}

// A run of chunks received as one piece and measured as it arrived counts the
// same slots as the same chunks received and trimmed one by one.
TEST_F(ItemTableTrim, ARunMeasuredWholeCountsAsItsChunksOneByOne) {
    struct Case {
        int32_t usedBefore; // a record written there first, or 0
        int32_t firstChunk;
        int32_t chunks;
        std::vector<int32_t> filled;
    } cases[] = {
        {0, 0, 100, {}},         // the whole table, empty
        {0, 0, 100, {5, 32005}}, // items far apart
        {61, 0, 3, {}},          // the run overwrote slot 60 with zeros
        {61, 1, 2, {}},          // an empty run above the earlier count
        {61, 1, 2, {641}},       // a byte in the run's first chunk only
        {0, 2, 3, {3199}},       // the run's last byte
        {5000, 1, 2, {700}},     // a slot above the run still holds bytes
        {5000, 1, 2, {}},        // and the run is empty
        {0, 98, 2, {63999}},     // up to the table's end
        {63500, 90, 5, {57600}}, // bytes in and past the run
    };
    for (const Case& c : cases) {
        const int32_t first = c.firstChunk * kChunk;
        const size_t bytes = static_cast<size_t>(c.chunks) * kChunk * kRecord;
        std::vector<uint8_t> received(bytes, 0);
        for (int32_t slot : c.filled)
            received[static_cast<size_t>(slot - first) * kRecord + kRecord - 1] = 1;

        CItemTable oneByOne;
        auto whole = std::make_unique<CItemTable>();
        if (c.usedBefore > 0) {
            oneByOne.GetRecord(c.usedBefore - 1)[0] = 9;
            whole->GetRecord(c.usedBefore - 1)[0] = 9;
        }
        for (int32_t k = 0; k < c.chunks; ++k) {
            const int32_t before = oneByOne.GetUsedSlots();
            std::memcpy(oneByOne.GetRecords(first + k * kChunk, kChunk),
                        received.data() + static_cast<size_t>(k) * kChunk * kRecord,
                        kChunk * kRecord);
            oneByOne.TrimUsedSlots(first + k * kChunk, before);
        }
        const int32_t before = whole->GetUsedSlots();
        std::memcpy(whole->GetRecords(first, c.chunks * kChunk), received.data(), bytes);
        whole->TrimWrittenSlots(first, c.chunks * kChunk, before,
                                LengthWithoutTrailingZeros(received.data(), bytes));
        EXPECT_EQ(whole->GetUsedSlots(), oneByOne.GetUsedSlots())
            << c.usedBefore << " " << c.firstChunk << " " << c.chunks;
    }
}

// A whole catalogue received chunk by chunk, items in the first chunk and in
// one far up: the save keeps every item, whatever the empty chunks between.
TEST_F(ItemTableTrim, SaveAfterAllChunksKeepsEveryItem) {
    LiveItem(table->GetRecord(3), "Old");
    for (int32_t c = 0; c < CItemTable::kItemCount / kChunk; ++c) {
        const int32_t before = table->GetUsedSlots();
        uint8_t* slots = table->GetRecords(c * kChunk, kChunk);
        std::memset(slots, 0, kChunk * kRecord);
        if (c == 0) {
            LiveItem(slots + 10 * kRecord, "Soupe");
            LiveItem(slots + 11 * kRecord, "Salade");
        }
        if (c == 50)
            LiveItem(slots + 5 * kRecord, "Tarte"); // item 32005
        table->TrimUsedSlots(c * kChunk, before);
    }
    EXPECT_EQ(table->GetUsedSlots(), 32006);
    table->Save();
    EXPECT_EQ(Read("file1802.dat").size(), 3 * kRecord);
    table = std::make_unique<CItemTable>();
    table->Load();
    EXPECT_STREQ(table->GetNameAt(10), "Soupe");
    EXPECT_STREQ(table->GetNameAt(11), "Salade");
    EXPECT_STREQ(table->GetNameAt(32005), "Tarte");
    EXPECT_STREQ(table->GetNameAt(3), "") << "chunk 0 overwrote slot 3";
}

} // namespace
