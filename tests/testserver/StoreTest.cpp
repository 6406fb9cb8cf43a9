// The test server's store itself: a reset starts over from the sample.
#include "StoreFixture.h"

TEST_F(ServerStoreFlow, ResetStartsOverFromTheSamplesState) {
    Start();
    const int32_t invoice = NextInvoiceNumber();
    PutTable(kSampleColasTable, ColasOrder(kSampleColasTable, invoice, {{kSampleModeCash, 6.90f}}));
    m_server.Stop();
    ASSERT_TRUE(StartServer({"--control", ControlPath()})); // keepStore unset: --reset
    StartLink(kStation);
    BillWireRecord record;
    EXPECT_EQ(InvoiceWord(invoice, &record), "");
    EXPECT_EQ(NextInvoiceNumber(), invoice);
    EXPECT_EQ(OpenedSeats(kSampleColasTable), "");
}
