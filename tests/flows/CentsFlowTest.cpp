// Amounts through the real program on the sample share, to the cent: a
// price with a tax included, a refunded invoice's modes, amounts a field
// cannot hold, a card amount's confirmation and a card's expiry.
#include "CashierSettlement.h"
#include "DrawnText.h"
#include "FunctionsGrid.h"
#include "SampleOrderFlow.h"
#include "SpoolMarkup.h"

#include "sampledata/SampleStaff.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kCashierLogin = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";
// The menu's Table button, table 1 on the plan and the lunch price mode.
const std::string kOpenTableOne = "wait 300\ntap 185 107\nwait 500\ntap 45 53\nwait 500\n"
                                  "tap 185 107\nwait 500\n";
const std::string kPrint = "tap 148 304\nwait 500\n";
const std::string kAllCash = "tap 88 215\nwait 500\nkey ENTER\nwait 500\n";

class CentsFlow : public SampleOrderFlow {
protected:
    void EmptySpool() { m_dir.WriteFile("share/file93.dat", ""); }
    std::string Spooled() const { return SpooledMarkup(m_dir.ReadFile("share/file93.dat")); }
};

// The house wine carries the sample's 2 % included tax: its bill takes the
// included tax out of the price before the federal and provincial taxes,
// and the shift reading the server adds up holds the bills' provincial tax.
TEST_F(CentsFlow, IncludedTaxNeverCostsMoreThanTaxesAdded) {
    EmptySpool();
    const std::string script = kCashierLogin + kOpenTableOne + "type 501\nkey ENTER\nwait 300\n" +
                               kPrint + kAllCash + kCashierLogin + kFunctionsButton + GridRow(0) +
                               GridRow(1) + "wait 500\n" + kGridExit + "key ESC\n" + kExitCode;
    TerminalRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string markup = Spooled();
    // 6.00 less 2 % is 5.88 (0.12 included); 5 % of it, then 9.975 % of
    // it with the federal tax: 6.91, less than the 6.93 of 6.00 taxed.
    const size_t bill = markup.find("Vin maison");
    ASSERT_NE(bill, std::string::npos) << markup;
    const size_t reading = markup.find("SOUS-TOTAL", markup.find("Vins[/ST]", bill));
    ASSERT_NE(reading, std::string::npos) << markup;
    const std::string billText = markup.substr(bill, reading - bill);
    const std::string readingText = markup.substr(reading);
    for (const char* expected : {"TPS[ST] [/ST]   $0.29", "TVQ[ST] [/ST]   $0.62", "TOTAL $6.91"})
        EXPECT_NE(billText.find(expected), std::string::npos) << expected << "\n" << billText;
    for (const char* expected : {"TPS[ST] [/ST]    $0.29", "TVQ[ST] [/ST]    $0.62"})
        EXPECT_NE(readingText.find(expected), std::string::npos) << expected << "\n" << readingText;
}

// A card's expiry that names no month, or none at all, is refused before
// anything goes to the payment terminal, and asked again: the card is then
// charged once, with the expiry typed at the next question.
TEST_F(CentsFlow, UnreadableCardExpiryIsAskedAgain) {
    struct Case {
        const char* name;
        std::string typed;
    } cases[] = {
        {"month 13", "type 1328\n"},
        {"month 00", "type 0028\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script =
            kCashierTableSettlement + "tap 205 215\nwait 300\ntap 60 159\nwait 500\n" +
            "type 4111111111111111\nkey ENTER\nwait 300\n" + c.typed +
            "key ENTER\nwait 300\nshot refused\ntap 120 160\nwait 300\n" +
            "type 1228\nkey ENTER\nwait 300\ntype 300\nkey ENTER\nwait 300\n" +
            "tap 182 185\nwait 3000\n" + kAllCash + kExitCode;
        std::remove(LogPath().c_str());
        TerminalRun run = Run(script);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/refused.png", "Date invalide"));
        std::vector<std::string> charges;
        for (const LoggedRequest& r : Log())
            if (r.keyword == "EFTQUERY")
                charges.push_back(r.note);
        ASSERT_EQ(charges.size(), 1u);
        EXPECT_EQ(charges[0].rfind("op 1 card 1111 manual amount 3.00", 0), 0u) << charges[0];
    }
}

// A cash advance goes to the server in a single-precision field: an amount
// it cannot hold to the cent is refused at the keypad with a message, and
// nothing is recorded or printed; one it holds is recorded, and its slip
// prints it as typed.
TEST_F(CentsFlow, CashAdvanceBeyondItsFieldIsRefused) {
    struct Case {
        const char* name;
        const char* typed;
        const char* slip; // the amount of the advance's slip, or none
    } cases[] = {
        {"999,999.99", "99999999", nullptr},
        {"200,000.01", "20000001", nullptr},
        {"123,456.78", "12345678", "[ST]$123456.78[/ST]"},
    };
    const std::string manager =
        "type " + std::string(kSampleManagerPin) + "\nkey ENTER\nwait 500\n";
    // Functions, its fourth page, Horodateur, Avance de fonds, Marie.
    const std::string advance = kFunctionsButton +
                                "tap 120 302\nwait 300\ntap 120 302\nwait 300\ntap 120 302\n"
                                "wait 300\n" +
                                GridRow(4) + "wait 300\n" + GridRow(1) + "wait 300\n" +
                                kWaiterLogin + "wait 300\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused, the keypad stays: Cancel leaves it. Held, YES records it.
        const std::string answer =
            c.slip == nullptr ? "tap 120 160\nwait 300\nkey ESC\n" : "tap 182 185\nwait 500\n";
        const std::string script =
            manager + advance + "type " + c.typed + "\nkey ENTER\nwait 300\nshot answered\n" +
            answer + "wait 300\n" + kGridExit + "wait 300\n" + kGridExit + "wait 300\n" + kExitCode;
        std::remove(LogPath().c_str());
        EmptySpool();
        TerminalRun run = Run(script);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string spooled = Spooled();
        std::vector<std::string> sent;
        for (const LoggedRequest& r : Log())
            if (r.keyword == "ADDEMPLOYEECASHADVANCE")
                sent.push_back(r.note);
        if (c.slip == nullptr) {
            EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/answered.png", "Montant trop grand pour"));
            EXPECT_EQ(sent, std::vector<std::string>{});
            EXPECT_EQ(spooled.find("Avance"), std::string::npos);
        } else {
            EXPECT_EQ(sent.size(), 1u);
            EXPECT_NE(spooled.find(c.slip), std::string::npos) << c.slip;
        }
    }
}

// 9999999 typed on a card for a 6.93 bill: the confirmation and the
// question when the tip passes the tolerance show the bill, the tip on its
// own line and the total, each whole; a gift card asks as a card does. NO to
// the second question leaves the card uncharged.
TEST_F(CentsFlow, CardTipConfirmationIsReadableWhole) {
    struct Case {
        const char* name;
        std::string card;
        const char* mode;
    } cases[] = {
        {"card typed",
         "tap 205 215\nwait 300\ntap 60 159\nwait 500\ntype 4111111111111111\nkey ENTER\n"
         "wait 300\ntype 1228\nkey ENTER\nwait 300\n",
         "Credit"},
        {"gift card swiped", "type ;6011000000001234?\nwait 500\n", "Carte cadeau"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string script =
            kCashierLogin + kOpenTableOne + "tap 40 140\nwait 300\ntap 40 140\nwait 300\n" +
            kPrint + c.card + "type 9999999\nkey ENTER\nwait 500\nshot confirm\n" +
            "tap 182 185\nwait 500\nshot maximum\ntap 60 185\nwait 500\n" + kAllCash + kExitCode;
        std::remove(LogPath().c_str());
        TerminalRun run = Run(script);
        ASSERT_EQ(run.status, 0) << run.errors;
        for (const char* shot : {"confirm", "maximum"})
            for (const std::string& line :
                 {std::string("$6.93"), std::string("+ Pourboire $99993.06"),
                  std::string("= $99999.99"), std::string(c.mode)})
                EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/" + shot + ".png", line))
                    << shot << ": " << line;
        EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/maximum.png", "Voulez-vous:"));
        for (const LoggedRequest& r : Log())
            EXPECT_TRUE(r.keyword != "EFTQUERY" && r.keyword != "SMARTCARDCHARGEQUERY") << r.note;
    }
}

// Table 1's two colas (6.93) paid 5.00 by card or gift card and the rest
// in cash, then recalled by the invoice's number and voided (Annulation):
// the card part is reversed by its own void, the cashier is shown what went
// back how, and the refund's bill pays back in cash only the cash it took.
TEST_F(CentsFlow, RefundedInvoiceGoesBackInItsOwnModes) {
    struct Case {
        const char* name;
        std::string tender;   // 5.00 on the card, confirmed
        const char* charge;   // the card's request keyword
        const char* reversal; // the start of the reversal's note
        const char* shown;    // the summary's line of the card
        const char* paid;     // the refund's payments in the server's note
    } cases[] = {
        {"card",
         "tap 205 215\nwait 300\ntap 60 159\nwait 500\ntype 4111111111111111\nkey ENTER\n"
         "wait 300\ntype 1228\nkey ENTER\nwait 300\ntype 500\nkey ENTER\nwait 300\n"
         "tap 182 185\nwait 3000\n",
         "EFTQUERY", "op 14 card 1111 manual amount 5.00", "Credit $-5.00",
         "paid 0{7:-5.00}{0:-1.93} end"},
        {"gift card",
         "type ;6011000000001234?\nwait 500\ntype 500\nkey ENTER\nwait 500\ntap 182 185\n"
         "wait 1000\n",
         "SMARTCARDCHARGEQUERY", "op 7 card 1234 amount 5.00", "Carte cadeau $-5.00",
         "paid 0{4:-5.00}{0:-1.93} end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pay = kCashierLogin + kOpenTableOne +
                                "tap 40 140\nwait 300\ntap 40 140\nwait 300\n" + kPrint + c.tender +
                                kAllCash;
        // The invoice, Annulation, a name for the void, YES to the card's
        // void, the summary's Ok, the lunch prices, Print and NO to the card's
        // receipt.
        const std::string refund =
            kCashierLogin + "type 5004\nkey ENTER\nwait 300\ntap 206 245\nwait 300\n" +
            "type Erreur\nkey ENTER\nwait 300\ntap 182 185\nwait 3000\nshot refunded\n" +
            "tap 120 185\nwait 500\ntap 185 107\nwait 500\n" + kPrint + "tap 60 185\nwait 500\n" +
            kExitCode;
        std::remove(LogPath().c_str());
        TerminalRun run = Run(pay + refund);
        ASSERT_EQ(run.status, 3) << run.errors;
        std::vector<std::string> charges;
        std::string refundSave;
        for (const LoggedRequest& r : Log()) {
            if (r.keyword == c.charge)
                charges.push_back(r.note);
            if (r.keyword == "PUTTABLEUNLOCK" && r.a == 50)
                refundSave = r.note;
        }
        ASSERT_EQ(charges.size(), 2u);
        EXPECT_EQ(charges[1].rfind(c.reversal, 0), 0u) << charges[1];
        EXPECT_NE(refundSave.find(c.paid), std::string::npos) << refundSave;
        for (const char* line : {c.shown, "Reste \xE0 rembourser $-1.93"})
            EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/refunded.png", line)) << line;
    }
}

} // namespace
