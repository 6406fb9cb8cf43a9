// The test server's store itself: a reset starts over from the sample.
#include "StoreFixture.h"

#include <chrono>
#include <thread>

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

// A store that takes no write (a full disk, a file that cannot be written,
// here the switch "store-readonly 1"): the request whose changes were not
// kept gets no reply (the invoice number is withheld, so the terminal's
// request fails) and the server stops; restarted on the same folder it
// answers what was committed, and hands out no number twice.
TEST_F(ServerStoreFlow, ChangesTheStoreCannotKeepGetNoReply) {
    std::ofstream(ControlPath(), std::ios::trunc) << "";
    const std::string errors = m_share.Join("server-errors.txt");
    ASSERT_TRUE(StartServer({"--control", ControlPath(), "--server-time", "1797264000"}, errors));
    StartLink(kStation);
    const int32_t kept = NextInvoiceNumber();
    PutTable(116, ColasOrder(116, kept, {{kSampleModeCash, 10.00f}}));

    std::ofstream(ControlPath(), std::ios::app) << "store-readonly 1\n";
    const ChildOutcome refused = RunInChild([this] { NextInvoiceNumber(); });
    EXPECT_NE(refused.status, 0) << refused.stderrText;
    EXPECT_NE(refused.stderrText.find("link: fatal"), std::string::npos) << refused.stderrText;
    // The server stops, and says why.
    std::string said;
    for (int32_t tries = 0; tries < 200 && said.find("stopping") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(errors);
        std::stringstream bytes;
        bytes << in.rdbuf();
        said = bytes.str();
    }
    EXPECT_NE(said.find("the store could not keep"), std::string::npos) << said;

    m_server.Kill();
    std::ofstream(ControlPath(), std::ios::trunc) << "";
    m_server.keepStore = true;
    ASSERT_TRUE(StartServer({"--control", ControlPath(), "--server-time", "1797264000"}));
    m_server.keepStore = false;
    StartLink(kStation);
    BillWireRecord record;
    EXPECT_EQ(InvoiceWord(kept, &record), "TABLECLOSED");
    EXPECT_EQ(NextInvoiceNumber(), kept + 1);
}
