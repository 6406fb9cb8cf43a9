// Bills and card receipts through the real program on the sample share,
// against the test server's payment terminal: the cashier types the test card
// and its expiry for part of a bill and swipes it (both tracks, track 1
// first) for the rest; the card travels to the terminal whole, while the
// server log, the traces and the shots show only its last four digits. A
// closed bill's reprint asks the terminal for its receipt and prints it on
// the bill in the spool.
#include "SampleOrderFlow.h"

#include "sampledata/SampleBilling.h"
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

} // namespace
