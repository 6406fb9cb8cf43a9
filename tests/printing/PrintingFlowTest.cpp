/*
 * Runs the logical printer table against a test server, first with its own names, then with a full
 * last record, then without a link. Constructing the table already fetches the names, so the
 * server and the link must be up, and a custom fixture file written, before that line. Download
 * repeats the fetch and returns 1 or 0.
 */
#include "flows/LinkFixture.h"

#include "printing/LogicalPrinterTable.h"

#include <string>

namespace {

using PrintingFlow = LinkFlow;

TEST_F(PrintingFlow, LogicalPrintersListTheNamesTheServerSends) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    auto table = std::make_unique<CLogicalPrinterTable>();
    EXPECT_STREQ(table->GetNameAt(0), "Cuisine");
    EXPECT_STREQ(table->GetNameAt(1), "Bar");
    EXPECT_TRUE(table->IsUsed(0));
    EXPECT_TRUE(table->IsUsed(1));
    EXPECT_FALSE(table->IsUsed(2));
    EXPECT_STREQ(table->GetNameAt(-4), "Cuisine"); // clamped into 0..39
    // 70 clamps to record 39, which holds no name here.
    EXPECT_STREQ(table->GetNameAt(70), "");
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETIMPRIMANTELOGIQUE");
    // 40 records of 405 bytes make 16200.
    EXPECT_NE(log[0].find("\"size\":16200"), std::string::npos);
    EXPECT_EQ(JsonField(log[0], "result"), "ok");
}

TEST_F(PrintingFlow, FullNamesAreReadWithinTheirRecord) {
    // Record 39 filled to its last byte: its name stops at the table's end.
    std::string fixture(16200, '\0');
    // Record 39 starts at byte 15795 and ends at 16200, so no NUL follows the name inside the
    // table.
    fixture.replace(39 * 405, 405, std::string(405, 'N'));
    m_share.WriteFile("testserver/GETIMPRIMANTELOGIQUE.bin", fixture);
    ASSERT_TRUE(StartServer());
    StartLink(5);
    CLogicalPrinterTable table;
    EXPECT_EQ(std::string(table.GetNameAt(39)).size(), 405u);
    EXPECT_FALSE(table.IsUsed(0));
    EXPECT_EQ(table.Download(), 1);
}

TEST_F(PrintingFlow, NoRequestListsNothing) {
    // Without a link the request cannot be opened: the table stays empty.
    CLogicalPrinterTable table;
    for (int32_t i = 0; i < CLogicalPrinterTable::kCount; ++i)
        EXPECT_FALSE(table.IsUsed(i));
    EXPECT_EQ(table.Download(), 0);
}

} // namespace
