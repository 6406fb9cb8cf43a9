// A payment that an outside party approved on a bill that is not an order's
// is on the server before anything else can fail, through the real program
// against the test server; the program ends right after the approval, and
// what it charged is found again at the next start.
// - A rental: the cashier invoices the sample's ended rental (8.64: 7.50
//   with the 2 % tax included, and the federal and provincial taxes on the
//   rest) and pays part of it by card, or all of it. The rental is saved with the payment
//   and taken again; invoiced again after the restart, it keeps the card
//   payment and asks only for the rest (or, paid whole, settles at once).
//   The same when the rest was paid and the rental's closing save broke.
//   A card request still polling when the program is killed was saved with
//   the rental: invoiced again, the rental looks it up instead of asking the
//   card again, and says whether it was approved, refused or unknown.
// - A recalled invoice: the cashier recalls the sample's closed invoice
//   (20.00 by card, 23.31 in cash), cancels the cash and charges 3.00 of it
//   to a card; the server is also killed and started again on its store.
//   Recalled again, the invoice holds the new card payment and asks only for
//   the rest.
#include "CashierSettlement.h"
#include "DrawnText.h"
#include "LaunchedTerminal.h"
#include "SampleMenuButtons.h"
#include "SampleOrderFlow.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleStaff.h"

#include <string>
#include <vector>

namespace {

const std::string kCashierLogin =
    "type " + std::string(kSampleCashierPin) + "\nkey ENTER\nwait 300\n";
// Cash on the first page of modes, Complete, No to the receipt.
const std::string kRestInCash =
    "tap 60 130\nwait 500\ntap 185 107\nwait 800\ntap 60 185\nwait 800\n";

// The cashier's rentals, the ended rental 2 ("Velo", 1:15), Invoice.
std::string InvoiceRental() {
    const SampleMenu cashier{kSampleCashier, kServiceCashier, {}, {}};
    return kCashierLogin + TapMenuButton(cashier, kChoiceRentals) +
           "wait 800\ntap 120 33\nwait 800\ntap 217 262\nwait 1500\n";
}

// The card approvals of the log (its other queries ask for receipt copies).
size_t CardApprovals(const std::string& log) {
    size_t n = 0;
    for (const LoggedRequest& r : RequestsOf(log, "EFTQUERY"))
        if (r.note.rfind("op 1 ", 0) == 0)
            ++n;
    return n;
}

struct RentalCase {
    const char* name;
    const char* typed;       // on the card's tender
    const char* approved;    // the card payment in the server's note
    const std::string* rest; // after the invoicing is opened again
    const char* settled;     // the payments of the rental's last save
    // Else the program ends at the approval (the script used up): the rest
    // is paid in cash and the rental's closing save breaks the link, which
    // ends the program.
    bool settledSaveDropped = false;
};

void PrintTo(const RentalCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kNothingMore = "tap 60 185\nwait 800\n"; // No to the receipt

class ChargedRentalFlow : public LaunchedTerminalFlow,
                          public ::testing::WithParamInterface<RentalCase> {};

TEST_P(ChargedRentalFlow, InvoicedAgainTheRentalHoldsTheCardPaymentAndAsksOnlyForTheRest) {
    const RentalCase& c = GetParam();
    const std::string invoice = InvoiceRental();
    std::string card = kTypedCardTender;
    card.replace(card.find("type 300"), 8, std::string("type ") + c.typed);
    if (c.settledSaveDropped) {
        // Once the rental was taken again after the approval (the third
        // time: after the card request was recorded, the second), the
        // server waits; then it drops the next save.
        const std::string held = "hold-after GETLOCATION 3\n";
        WriteControl(held);
        ASSERT_TRUE(StartServer({"--server-time", Noon()}));
        // Back to the first page of modes for the cash.
        Launch(invoice + card + "tap 30 215\nwait 300\n" + kRestInCash);
        ASSERT_TRUE(
            WaitUntil([this] { return RequestsOf(LogPath(), "GETLOCATION").size() >= 3; }, 60000))
            << m_dir.ReadFile("terminal.err");
        WriteControl(held + "hold-after off\ndrop PUTLOCATION\n");
        EXPECT_GT(AwaitEnd(60000), 0);
        ASSERT_TRUE(
            WaitUntil([this] { return RequestsOf(LogPath(), "PUTLOCATION").size() >= 3; }, 10000));
        WriteControl("");
    } else {
        ASSERT_TRUE(StartServer({"--server-time", Noon()}));
        const TerminalRun first = RunTerminal(invoice + card, 90);
        EXPECT_EQ(first.status, 3) << first.errors;
    }
    const TerminalRun second = RunTerminal(invoice + *c.rest, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;

    EXPECT_EQ(CardApprovals(LogPath()), 1u);
    // The rental was saved with the card request once it went out (no
    // payment yet), then with the approval, and taken again each time.
    const std::vector<LoggedRequest> saves = RequestsOf(LogPath(), "PUTLOCATION");
    ASSERT_EQ(saves.size(), c.settledSaveDropped ? 4u : 3u);
    EXPECT_EQ(saves[0].note.find("paid"), std::string::npos) << saves[0].note;
    const std::string approved = std::string("paid ") + c.approved + " closed 0";
    EXPECT_NE(saves[1].note.find(approved), std::string::npos) << saves[1].note;
    if (c.settledSaveDropped) {
        EXPECT_EQ(saves[2].result, "dropped");
    }
    const std::vector<LoggedRequest> opened = RequestsOf(LogPath(), "GETLOCATION");
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_NE(opened[2].note.find("holding 1 " + approved), std::string::npos) << opened[2].note;
    EXPECT_NE(opened[3].note.find(approved), std::string::npos) << opened[3].note;
    // Invoiced again, it kept its number and the payment.
    EXPECT_EQ(RequestsOf(LogPath(), "NUMEROFACTURES").size(), 1u);
    EXPECT_EQ(saves.back().result, "ok");
    EXPECT_NE(saves.back().note.find(std::string("paid ") + c.settled + " closed 1"),
              std::string::npos)
        << saves.back().note;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ChargedRentalFlow,
    ::testing::Values(RentalCase{"PartByCard", "300", "{7:3.00}", &kRestInCash, "{7:3.00}{0:5.64}"},
                      RentalCase{"PartByCardThenSettledSaveDropped", "300", "{7:3.00}",
                                 &kRestInCash, "{7:3.00}{0:5.64}", true},
                      RentalCase{"WholeByCard", "864", "{7:8.64}", &kNothingMore, "{7:8.64}"}),
    [](const ::testing::TestParamInfo<RentalCase>& info) { return info.param.name; });

struct PendingRentalCase {
    const char* name;
    const char* control;   // the payment terminal's switches at the second run
    const char* firstLine; // of the message that tells the outcome
    const char* settled;   // the payments of the rental's last save
};

void PrintTo(const PendingRentalCase& c, std::ostream* out) {
    *out << c.name;
}

class PendingRentalCardFlow : public LaunchedTerminalFlow,
                              public ::testing::WithParamInterface<PendingRentalCase> {};

TEST_P(PendingRentalCardFlow, InvoicedAgainTheRentalLooksUpTheRequestLeftInFlight) {
    // The card's 3.00 of the rental asked, the payment terminal answers "not
    // yet" to every poll, and the program is killed while it polls.
    const PendingRentalCase& c = GetParam();
    const std::string invoice = InvoiceRental();
    WriteControl("eft_polls -1\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    Launch(invoice + kTypedCardTender);
    EXPECT_TRUE(
        WaitUntil([this] { return RequestsOf(LogPath(), "GETEFTRESULT").size() >= 2; }, 60000))
        << m_dir.ReadFile("terminal.err");
    kill(m_terminal, SIGKILL);
    AwaitEnd(10000);
    // The request was saved with the rental before its first poll.
    const std::vector<LoggedRequest> recorded = RequestsOf(LogPath(), "PUTLOCATION");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].result, "ok");

    WriteControl(c.control);
    const TerminalRun second =
        RunTerminal(invoice + "shot looked_up\nkey ENTER\nwait 300\n" + kRestInCash, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/looked_up.png", c.firstLine)) << c.name;
    // No second card request, and the rental's last save holds the outcome
    // and the rest in cash.
    EXPECT_EQ(RequestsOf(LogPath(), "EFTQUERY").size(), 1u);
    const std::vector<LoggedRequest> saves = RequestsOf(LogPath(), "PUTLOCATION");
    ASSERT_FALSE(saves.empty());
    EXPECT_NE(saves.back().note.find(std::string("paid ") + c.settled + " closed 1"),
              std::string::npos)
        << saves.back().note;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PendingRentalCardFlow,
    ::testing::Values(PendingRentalCase{"Approved", "eft_finish 1\n",
                                        "Carte approuv\xE9"
                                        "e",
                                        "{7:3.00}{0:5.64}"},
                      PendingRentalCase{"Refused", "eft_finish 1\neft_answer decline\n",
                                        "Carte refus\xE9"
                                        "e",
                                        "{0:8.64}"},
                      PendingRentalCase{"Unknown", "eft_forget 1\n", "Demande de carte inconnue",
                                        "{0:8.64}"}),
    [](const ::testing::TestParamInfo<PendingRentalCase>& info) { return info.param.name; });

using ChargedRecalledInvoiceFlow = SampleOrderFlow;

TEST_F(ChargedRecalledInvoiceFlow, RecalledAgainItHoldsTheCardPaymentAndAsksOnlyForTheRest) {
    const std::string recall =
        kCashierLogin + "type " + std::to_string(kSampleClosedInvoice) + "\nkey ENTER\nwait 800\n";
    // Reprint (No to the card's copy), the cash line selected, Cancel
    // payment.
    const std::string cancelCash = "tap 206 273\nwait 800\nkey ENTER\nwait 800\n"
                                   "tap 80 65\nwait 300\ntap 206 245\nwait 800\nkey ENTER\n"
                                   "wait 800\n";
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun first = RunTerminal(recall + cancelCash + kTypedCardTender, 90);
    EXPECT_EQ(first.status, 3) << first.errors;
    m_server.Kill();
    m_server.keepStore = true;
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun second = RunTerminal(recall + kRestInCash, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;

    EXPECT_EQ(CardApprovals(LogPath()), 1u);
    // Stored again as it stood after the approval: the cash gone, the card's
    // 3.00 in its place; recalled, only the rest was paid in cash.
    const std::vector<LoggedRequest> stored = RequestsOf(LogPath(), "PUTCLOSEDTABLE");
    ASSERT_EQ(stored.size(), 3u);
    const std::string held = "slot0 1:20.00:123456 slot1 7:3.00:0 slot2 0:0.00:0 ";
    EXPECT_NE(stored[1].note.find(held), std::string::npos) << stored[1].note;
    EXPECT_NE(stored[2].note.find("slot0 1:20.00:123456 slot1 7:3.00:0 slot2 0:20.31:0 "),
              std::string::npos)
        << stored[2].note;
    EXPECT_NE(stored[2].note.find("closed 1"), std::string::npos) << stored[2].note;
}

} // namespace
