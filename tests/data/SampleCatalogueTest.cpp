// The sample restaurant's catalogue as the share and the test server carry
// it: 60 live items, saved compacted into 279 bytes each.
#include "catalogue/ItemTable.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrderScreen.h"
#include "support/DataFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SampleCatalogue : public DataFolderTest {};

TEST_F(SampleCatalogue, SixtyLiveItemsSaveAs16740Bytes) {
    auto table = std::make_unique<CItemTable>();
    BuildSampleItems(*table);
    int32_t live = 0;
    for (int32_t id = 0; id < CItemTable::kItemCount; ++id)
        if (table->IsUsed(id)) {
            ++live;
            EXPECT_GE(id, 1);
            EXPECT_LE(id, kSampleItemAdmission);
        }
    EXPECT_EQ(live, 60);
    table->Save();
    EXPECT_EQ(Read("file1802.dat").size(), 16740u);
}

} // namespace
