// The sample restaurant's catalogue as the share and the test server carry
// it: 60 live items, ids 1..60, saved compacted into 279 bytes each.
#include "catalogue/ItemTable.h"
#include "sampledata/SampleItems.h"
#include "support/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SampleCatalogue : public DataFolderTest {};

TEST_F(SampleCatalogue, SixtyThreeLiveItemsSaveAs17577Bytes) {
    // Ids 1..63, without a gap: the coded items fill 48 and 49.
    auto table = std::make_unique<CItemTable>();
    BuildSampleItems(*table);
    for (int32_t id = 0; id < CItemTable::kItemCount; ++id)
        EXPECT_EQ(table->IsUsed(id), id >= 1 && id <= kSampleItemLast) << id;
    table->Save();
    EXPECT_EQ(Read("file1802.dat").size(), 17577u);
}

} // namespace
