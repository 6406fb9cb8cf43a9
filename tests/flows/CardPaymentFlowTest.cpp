// A bill paid by card through the real program on the sample share, against
// the test server's payment terminal: the cashier types the test card and
// its expiry for part of the bill and swipes it for the rest. The card
// travels to the terminal whole; the server log, the traces and the shots
// show only its last four digits.
#include "SampleOrderFlow.h"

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
type ;4111111111111111=2812101000?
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
    // Typed: the card with its manual mark; swiped: the card as read. Both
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
          std::string("=1228"), std::string("=2812"), std::string("1228101")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(run.errors.find(secret), std::string::npos) << secret;
    }
    ExpectShot("card_number");
    ExpectShot("card_paid");
}

} // namespace
