// Bills and card receipts through the real program on the sample share,
// against the test server's payment terminal: the cashier types the test card
// and its expiry for part of a bill and swipes it (both tracks, track 1
// first) for the rest; the card travels to the terminal whole, while the
// server log, the traces and the shots show only its last four digits. The
// terminal's receipts print on the bill in the spool where they are asked
// for: a quick-service bill's purchases on a terminal with its receipt
// option, and a closed bill's reprint.
#include "SampleOrderFlow.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleOrders.h"
#include "sampledata/SampleStaff.h"

#include <string>
#include <vector>

namespace {

using CardPaymentFlow = SampleOrderFlow;

// The script of `make run DEMO=card` (scripts/demo-card.txt), line for line.
const std::string kScript = R"(type 1001
key ENTER
wait 300
tap 185 107
wait 500
tap 45 53
wait 500
type 401
key ENTER
type 401
key ENTER
wait 300
shot card_order
tap 90 304
wait 500
type 1003
key ENTER
wait 300
tap 185 107
wait 500
tap 45 53
wait 500
tap 185 107
wait 500
shot card_cashier_order
tap 148 304
wait 500
shot card_settlement
tap 205 215
wait 300
shot card_modes
tap 60 159
wait 500
type 4111
shot card_number
type 111111111111
key ENTER
wait 300
shot card_expiry
type 1228
key ENTER
wait 300
type 500
key ENTER
wait 300
shot card_confirm
tap 182 185
wait 3000
shot card_paid
type %B4111111111111111^CLIENT/TEST^2812101000000000?;4111111111111111=2812101000?
wait 500
tap 185 107
wait 300
tap 182 185
wait 3000
shot card_receipt
tap 182 185
wait 1000
shot card_settled
key ESC
wait 300
type 6142
key ENTER
)";

TEST_F(CardPaymentFlow, CashierPaysPartByTypedCardAndTheRestBySwipe) {
    TerminalRun run = Run(kScript, "eft_receipt 120\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> purchases;
    for (const LoggedRequest& r : Log())
        if (r.keyword == "EFTQUERY")
            purchases.push_back(r.note);
    ASSERT_EQ(purchases.size(), 2u);
    // Typed: the card with its manual mark; swiped: the card as its track 1
    // reads (the track 2 behind it is dropped). Both
    // on the sample's credit mode, for the cashier's bill.
    EXPECT_EQ(purchases[0].rfind("op 1 card 1111 manual amount 5.00 5.00 second 0.00 bill 5004 "
                                 "employee 2 mode 7 ",
                                 0),
              0u)
        << purchases[0];
    EXPECT_EQ(purchases[1].rfind("op 1 card 1111 amount 1.93 1.93 second 0.00 bill 5004 "
                                 "employee 2 mode 7 ",
                                 0),
              0u)
        << purchases[1];
    // Neither the number, as text or as the log's hex, nor the expiry.
    const std::string log = m_dir.ReadFile("server.log");
    for (const std::string& secret :
         {std::string("4111111111111111"), std::string("34313131313131313131313131313131"),
          std::string("=1228"), std::string("=2812"), std::string("^2812"), std::string("1228101"),
          std::string("CLIENT/TEST")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(run.errors.find(secret), std::string::npos) << secret;
    }
    ExpectShot("card_number");
    ExpectShot("card_paid");
}

TEST_F(CardPaymentFlow, ClosedBillsReprintPrintsTheTerminalsReceipt) {
    // The cashier recalls the sample's closed invoice, paid by card, and
    // reprints it: the receipt copy is asked with the receipt wanted, and
    // the terminal's receipt text lands on the reprinted bill as received.
    m_dir.WriteFile("share/file93.dat", "");
    TerminalRun run =
        Run("type " + std::string(kSampleCashierPin) + "\nkey ENTER\ntype " +
                std::to_string(kSampleClosedInvoice) + "\nkey ENTER\nwait 300\n" + TapAt(206, 273) +
                "key ENTER\nwait 500\n" + TapAt(206, 302) + "key ESC\n" + kExitCode,
            "eft_receipt 52\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> copies;
    for (const LoggedRequest& r : Log())
        if (r.keyword == "EFTQUERY")
            copies.push_back(r.note);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].find("op 30 "), std::string::npos) << copies[0];
    EXPECT_NE(copies[0].find("bill " + std::to_string(kSampleClosedInvoice)), std::string::npos)
        << copies[0];
    EXPECT_NE(copies[0].find("b274 1"), std::string::npos) << copies[0];
    // The server's receipt is the alphabet twice.
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    EXPECT_NE(spool.find("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
              std::string::npos);
}

TEST_F(CardPaymentFlow, QuickServiceBillCarriesTheTerminalsReceipts) {
    // A terminal of kind 5 with its receipt option, and no cash preset for a
    // quick-service bill: the cashier's quick-service order of two colas is
    // paid by the typed card, then by its swipe (track 1 first); both
    // purchases ask for the receipt, and the bill in the spool carries the
    // two receipts as received, "[LF]" between them. The sample's
    // pre-authorisation of such bills is off here (byte 53).
    m_dir.WriteFile("share/file93.dat", "");
    const std::string quickOrder =
        "type " + std::string(kSampleCashierPin) + "\nkey ENTER\nwait 300\n" + TapAt(185, 161) +
        "wait 300\nkey ENTER\nwait 500\n" + TapAt(185, 107) + "wait 500\n" + TapAt(40, 140) +
        "wait 300\n" + TapAt(40, 140) + "wait 300\n" + TapAt(148, 304) + "wait 500\n";
    const std::string typedCard =
        TapAt(205, 215) + "wait 300\n" + TapAt(60, 159) +
        "wait 500\ntype 4111111111111111\nkey ENTER\nwait 300\n"
        "type 1228\nkey ENTER\nwait 300\ntype 500\nkey ENTER\nwait 300\n" +
        TapAt(182, 185) + "wait 3000\n";
    const std::string swipedRest = "type %B4111111111111111^CLIENT/TEST^2812101000000000?;"
                                   "4111111111111111=2812101000?\nwait 500\n" +
                                   TapAt(185, 107) + "wait 300\n" + TapAt(182, 185) +
                                   "wait 3000\n" + TapAt(182, 185) + "wait 1000\n";
    TerminalRun run = Run(quickOrder + typedCard + swipedRest + kExitCode,
                          "eft_receipt 26\neft-byte 21 5\neft-byte 96 1\nstamp settings 2\n"
                          "settings-byte 13 1\ncommerce-byte 450 16\neft-byte 53 0\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> purchases;
    std::string saved;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "EFTQUERY")
            purchases.push_back(r.note);
        if (r.keyword == "PUTTABLEUNLOCK")
            saved = r.note;
    }
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[0].rfind("op 1 card 1111 manual amount 5.00 5.00", 0), 0u) << purchases[0];
    EXPECT_EQ(purchases[1].rfind("op 1 card 1111 amount 1.93 1.93", 0), 0u) << purchases[1];
    for (const std::string& p : purchases)
        EXPECT_NE(p.find("b274 1"), std::string::npos) << p;
    EXPECT_NE(saved.find("paid 0{7:5.00}{7:1.93}"), std::string::npos) << saved;
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    EXPECT_NE(spool.find("abcdefghijklmnopqrstuvwxyz[LF]abcdefghijklmnopqrstuvwxyz"),
              std::string::npos);
    EXPECT_EQ(spool.find("4111111111111111"), std::string::npos);
}

// The card reader's track 1, as the reader sends it: a label of characters
// (typed, its "%" would be the left-arrow key).
const std::string kSwipe = "scan %B4111111111111111^CLIENT/TEST^2812101000000000?\n";

TEST_F(CardPaymentFlow, CashierSettlesTheWaitersTableAfterSheIsRefused) {
    // Marie's table 15 holds two colas on the server. She opens it and
    // prints its bill, but she may not settle: a payment mode gets the
    // refusal. Sophie, the cashier, logs in by her number and password,
    // picks table 15 in the tables view (the floor plan is off: table 15 is
    // on no plan) and pays 5.00 by the typed card and the rest by the swipe.
    m_dir.WriteFile("share/file93.dat", "");
    m_trace = true;
    const std::string marie = kWaiterLogin + "type 15\nkey ENTER\nwait 500\n" + TapAt(148, 304) +
                              "wait 500\n" + TapAt(60, 159) +
                              "wait 300\nshot card_waiter_refused\nkey ENTER\nwait 300\n" +
                              TapAt(205, 302) + "wait 500\n";
    const std::string cashier = "type " + std::to_string(kSampleCashier + 1) +
                                "\nkey ENTER\nwait 300\nshot card_cashier_password\ntype " +
                                std::string(kSampleCashierPassword) + "\nkey ENTER\nwait 300\n" +
                                TapAt(185, 107) + "wait 500\n" + TapAt(185, 37) + "wait 500\n" +
                                TapAt(185, 107) + "wait 500\n" + TapAt(148, 304) + "wait 500\n";
    const std::string typedCard = TapAt(205, 215) + "wait 300\n" + TapAt(60, 159) +
                                  "wait 500\ntype 4111111111111111\nkey ENTER\nwait 300\n"
                                  "shot card_table_expiry\ntype 1228\nkey ENTER\nwait 300\n"
                                  "type 500\nkey ENTER\nwait 300\n" +
                                  TapAt(182, 185) + "wait 3000\nshot card_table_paid\n";
    const std::string swipedRest = kSwipe + "wait 500\n" + TapAt(185, 107) + "wait 300\n" +
                                   TapAt(182, 185) + "wait 3000\n" + TapAt(182, 185) +
                                   "wait 1000\nkey ESC\nwait 300\n";
    TerminalRun run = Run(marie + cashier + typedCard + swipedRest + kExitCode,
                          "order-sample 115\ncommerce-byte 469 0\neft_receipt 26\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("card_waiter_refused");
    ExpectShot("card_cashier_password");
    ExpectShot("card_table_expiry");
    ExpectShot("card_table_paid");

    std::vector<std::string> eft;
    std::vector<std::string> saves;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "EFTQUERY")
            eft.push_back(r.note);
        if (r.keyword == "PUTTABLEUNLOCK" && r.a == kSampleColasTable)
            saves.push_back(r.note);
    }
    // Marie's save carries no payment; the cashier's carries both, on the
    // sample's credit mode.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].find("paid"), std::string::npos) << saves[0];
    EXPECT_NE(saves[1].find("paid 0{7:5.00}{7:1.93}"), std::string::npos) << saves[1];
    // Two purchases by the cashier for the bill Marie printed: the typed card
    // with its manual mark, then the track 1 read.
    const std::string bill = " bill " + std::to_string(kSampleNextInvoice) + " ";
    const std::string cashierNo = "employee " + std::to_string(kSampleCashier) + " ";
    ASSERT_EQ(eft.size(), 2u);
    EXPECT_EQ(eft[0].rfind("op 1 card 1111 manual amount 5.00 5.00 second 0.00" + bill + cashierNo +
                               "mode 7 ",
                           0),
              0u)
        << eft[0];
    EXPECT_EQ(eft[1].rfind(
                  "op 1 card 1111 amount 1.93 1.93 second 0.00" + bill + cashierNo + "mode 7 ", 0),
              0u)
        << eft[1];

    // The settled table bill is in the spool with both card payments; the
    // terminal sent its receipts, but a table bill does not print them (only
    // a quick-service bill on a terminal with its receipt option, or a
    // closed bill's reprint, does).
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    EXPECT_NE(spool.find("FACTURE #" + std::to_string(kSampleNextInvoice)), std::string::npos);
    EXPECT_NE(spool.find("Credit[ST] [/ST]   $5.00"), std::string::npos);
    EXPECT_NE(spool.find("Credit[ST] [/ST]   $1.93"), std::string::npos);
    EXPECT_EQ(spool.find("abcdefghijklmnopqrstuvwxyz"), std::string::npos);

    // Neither the number nor the expiry (typed "=1228", swiped "^2812"), as
    // text or as the log's hex, nor the holder's name, in the server log,
    // the traces or the spool.
    const std::string log = m_dir.ReadFile("server.log");
    EXPECT_NE(run.errors.find("request EFTQUERY"), std::string::npos);
    for (const std::string& secret :
         {std::string("4111111111111111"), std::string("34313131313131313131313131313131"),
          std::string("=1228"), std::string("3d31323238"), std::string("^2812"),
          std::string("5e32383132"), std::string("CLIENT/TEST")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(run.errors.find(secret), std::string::npos) << secret;
        EXPECT_EQ(spool.find(secret), std::string::npos) << secret;
    }
}

} // namespace
