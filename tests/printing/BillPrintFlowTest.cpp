/*
 * Checks the requests that bill and ticket printing sends over the server link, from both ends. A
 * test starts the server and the link, makes the call, compares what came back, then waits for the
 * server's log and reads there which requests arrived and with what fields. The tests without a
 * link, or with a busy one, pin the fallback instead: an invalid ticket, a return of 0, an amount
 * left alone.
 */
#include "flows/LinkFixture.h"

#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "data/Settings.h"
#include "data/StationOptions.h"
#include "printing/BillPrintContext.h"
#include "printing/OpenReceipt.h"
#include "printing/Tickets.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using BillPrintFlow = LinkFlow;

// Tickets 0 to 4 give the five known results in turn. Ticket 7 gives none of them and has to come
// back as invalid, so that an unknown answer never admits anyone.
TEST_F(BillPrintFlow, TicketValidationAdmitsOnlyKnownAnswers) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    struct Case {
        int32_t ticket;
        uint8_t expected;
    } cases[] = {
        {0, kTicketInvalid}, {1, kTicketValid},      {2, kTicketUsed},
        {3, kTicketExpired}, {4, kTicketNotInForce}, {7, kTicketInvalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_settings.ValidateTicket(4321, c.ticket, 12), c.expected) << c.ticket;
    // One entry per case, tickets 0 and 7 included: those too are put to the server and not turned
    // down beforehand. The entries follow the order of the calls, so index 1 is ticket 1.
    std::vector<std::string> log = WaitLog(6);
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(JsonField(log[1], "keyword"), "VALIDATETICKET");
    EXPECT_NE(log[1].find("employee 12 item 4321 ticket 1"), std::string::npos) << log[1];
}

TEST_F(BillPrintFlow, TicketValidationWithoutALinkIsInvalid) {
    EXPECT_EQ(g_settings.ValidateTicket(4321, 1, 12), kTicketInvalid);
}

TEST_F(BillPrintFlow, TicketValidationDuringAnotherRequestIsInvalid) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // A valid ticket, asked while another request holds the link.
    ASSERT_NE(g_serverLink->OpenRequest("GETFACTUREAMOUNT", 0, 0), 0);
    // Has to give up at once without writing to the link, since its bytes would land in the middle
    // of the open exchange.
    EXPECT_EQ(g_settings.ValidateTicket(4321, 1, 12), kTicketInvalid);
    int32_t invoice = 1234;
    float amount = 0;
    // The exchange is raw: four bytes of invoice number go out and a four-byte float comes back.
    g_serverLink->SendBlock(&invoice, 4);
    g_serverLink->ReceiveBlock(&amount, 4);
    g_serverLink->CloseRequest();
    // The open request went on undisturbed, and no validation reached the server.
    EXPECT_FLOAT_EQ(amount, 56.78f);
    // The same ticket passes once the request is closed, which shows that the refusal came from
    // the busy link and not from the ticket.
    EXPECT_EQ(g_settings.ValidateTicket(4321, 1, 12), kTicketValid);
    std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETFACTUREAMOUNT");
    EXPECT_EQ(JsonField(log[1], "keyword"), "VALIDATETICKET");
}

TEST_F(BillPrintFlow, InvoiceAmounts) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    struct Case {
        int32_t invoice;
        float amount;
    } cases[] = {{1234, 56.78f}, {5555, -2.0e6f}, {7777, -1000000.0f}, {42, 0.0f}};
    for (const Case& c : cases) {
        // Starts at 1 so that the 0.00 of invoice 42 is seen to be written. That case also returns
        // 1: success is told by the return value, not by the amount.
        float amount = 1;
        EXPECT_EQ(FetchInvoiceAmount(c.invoice, &amount), 1);
        EXPECT_FLOAT_EQ(amount, c.amount) << c.invoice;
    }
    std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_NE(log[0].find("invoice 1234"), std::string::npos) << log[0];
}

// The caller's amount survives a failed fetch, so the return value has to be checked before the
// amount is used.
TEST_F(BillPrintFlow, InvoiceAmountWithoutALinkLeavesTheAmount) {
    float amount = 3;
    EXPECT_EQ(FetchInvoiceAmount(1234, &amount), 0);
    EXPECT_FLOAT_EQ(amount, 3.0f);
}

TEST_F(BillPrintFlow, TrackedSequenceTextsAreReadWithinTheirField) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // A mode that asks a unique reference on two slots: one reference the
    // server knows (a 30-character text filling its field without a NUL),
    // one it does not.
    auto context = std::make_unique<BillPrintContext>();
    CBill bill;
    bill.Clear();
    uint8_t* mode = g_paymentModes.GetRecord(9);
    // The record belongs to the global table, so its bytes are kept and copied back below.
    std::vector<uint8_t> saved(mode, mode + PaymentModeRecord::kSize);
    bill.Data().SetPaymentMode(0, 9);
    bill.Data().SetPaymentAmount(0, 10.0f);
    bill.Data().SetPaymentReference(0, 123456);
    bill.Data().SetPaymentMode(1, 9);
    bill.Data().SetPaymentAmount(1, 5.0f);
    bill.Data().SetPaymentReference(1, 999);
    mode[PaymentModeRecord::kOptions290] = 0x04;
    uint8_t option53 = g_stationOptions.GetData()[53];
    g_stationOptions.GetData()[53] = 1;
    // Both options are set by now. If the mode did not ask a reference, the empty text expected
    // for the second slot would prove nothing.
    ASSERT_TRUE(g_paymentModes.RequiresUniqueReference(9));
    context->bill = &bill;
    FetchTrackedSequences(*context);
    EXPECT_STREQ(context->sequences[0].text, "SEQ-0001-ABCDEFGHIJ");
    EXPECT_STREQ(context->sequences[1].text, "");
    // Put back before the assertion on the log, which would leave the test early when it fails.
    std::memcpy(mode, saved.data(), saved.size());
    g_stationOptions.GetData()[53] = option53;
    std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETTRACKEDPAYMODESEQ");
}

TEST_F(BillPrintFlow, TicketOrderFieldsByteForByte) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    TicketOrder order;
    order.item = 17;
    order.begin = 1797330000;
    order.expiry = 1797465600;
    order.quantity = 25;
    order.mode = 2;
    order.level = 1;
    // Sent as stored: the log below shows 43 and not the member's own number.
    order.member = 43; // member 42
    order.consignment = true;
    std::snprintf(order.comments[0], sizeof order.comments[0], "Concert");
    // A comment filled to its last byte without a NUL goes as 39 characters.
    std::memset(order.comments[2], 'C', sizeof order.comments[2]);
    EXPECT_EQ(SendTicketPrintRequest(12, order), 1);
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    // Three comments of 40 bytes make 120 bytes, or 240 hex digits. The third starts at byte 80,
    // digit 160; its 39 letters leave the last byte at 00, and the untouched second comment stays
    // all zeros.
    std::string comments(240, '0');
    std::string concert = "436f6e63657274";
    comments.replace(0, concert.size(), concert);
    for (int32_t i = 0; i < 39; ++i)
        comments.replace(160 + 2 * i, 2, "43");
    std::string expected =
        "employee 12 quantity 25 item 17 begin 1797330000 expiry 1797465600 mode 2 "
        "level 1 comments " +
        comments + " member 43";
    EXPECT_NE(log[0].find(expected), std::string::npos) << log[0];
    // The consignment flag is not sent: the request holds exactly the seven fields.
    EXPECT_EQ(JsonField(log[0], "keyword"), "PRINTTICKETS");
}

TEST_F(BillPrintFlow, TicketOrderWithoutALinkSendsNothing) {
    EXPECT_EQ(SendTicketPrintRequest(12, TicketOrder{}), 0);
}

} // namespace
