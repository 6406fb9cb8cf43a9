// Gift cards through the real program on the sample share: the cashier
// activates a new card through the gift card menu's paid-in, asks a card's
// balance on the order screen, settles a bill by swiping the card and voids a
// card payment of the settlement; the server log holds no whole card number.
// An activation or a load whose paid-in broke before it was recorded is
// finished by the retry, and the cashier's drawer balances.
#include "DrawerCount.h"
#include "DrawnText.h"
#include "FunctionsGrid.h"
#include "SampleOrderFlow.h"
#include "SpoolMarkup.h"

#include "platform/Png.h"

#include "sampledata/SampleCards.h"
#include "sampledata/SampleStaff.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kCashierLogin =
    "type " + std::string(kSampleCashierPin) + "\nkey ENTER\nwait 300\n";
// Functions, its second page, EFT, SmartCard (gift card).
const std::string kGiftCardMenu =
    "tap 185 134\nwait 300\ntap 120 302\nwait 300\ntap 120 233\nwait 300\ntap 120 159\nwait 300\n";
const std::string kLeaveMenus =
    "tap 198 302\nwait 300\ntap 198 302\nwait 300\ntap 198 302\nwait 300\n";
// Table 1 at the lunch prices, two colas (6.93 with taxes).
const std::string kTableOneColas = "tap 185 107\nwait 500\ntap 45 53\nwait 500\ntap 185 107\n"
                                   "wait 500\ntap 40 140\nwait 300\ntap 40 140\nwait 300\n";
// The order screen's Fonctions page, its "Solde carte" key and Retour.
const std::string kBalanceKey = "tap 198 162\nwait 300\ntap 89 232\nwait 300\n";
const std::string kBackToOrder = "tap 207 232\nwait 300\n";
const std::string kPrint = "tap 148 304\nwait 500\n";
// The settlement's first payment line, then "Annuler paiement".
const std::string kVoidFirstPayment = "tap 80 40\nwait 300\ntap 206 245\nwait 300\n";
const std::string kAllCash = "tap 90 216\nwait 500\n";

class GiftCardFlow : public SampleOrderFlow {
protected:
    std::vector<std::string> CardNotes() const {
        std::vector<std::string> notes;
        for (const LoggedRequest& r : Log())
            if (r.keyword == "SMARTCARDCHARGEQUERY")
                notes.push_back(r.note);
        return notes;
    }
    std::string NoteOf(const std::string& keyword) const {
        std::string note;
        for (const LoggedRequest& r : Log())
            if (r.keyword.rfind(keyword, 0) == 0)
                note = r.note;
        return note;
    }
    bool LogHolds(const std::string& text) const {
        std::ifstream in(LogPath());
        std::stringstream all;
        all << in.rdbuf();
        return all.str().find(text) != std::string::npos;
    }
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(GiftCardFlow, ActivatesANewCardThroughThePaidIn) {
    TerminalRun run = Run(kCashierLogin + kGiftCardMenu + "tap 120 123\nwait 300\n" + "type " +
                          kSampleNewGiftCard + "\nkey ENTER\nwait 500\n" +
                          "tap 60 130\nwait 500\ntype 2500\nkey ENTER\nwait 500\nkey ENTER\n" +
                          "wait 1000\n" + kLeaveMenus + kExitCode);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> notes = CardNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(Has(notes[0], "op 2 card 5678 manual amount 25.00")) << notes[0];
    EXPECT_TRUE(Has(notes[0], "employee " + std::to_string(kSampleCashier) + " mode 4"))
        << notes[0];
    // The paid-in records the card's mode against the cash taken.
    EXPECT_TRUE(Has(NoteOf("AJOUTEFACTURE"), "slots 4:-25.00:0 0:25.00:0"))
        << NoteOf("AJOUTEFACTURE");
    EXPECT_FALSE(LogHolds(kSampleNewGiftCard));
}

TEST_F(GiftCardFlow, AsksTheBalanceAndSettlesTheBillWithTheCard) {
    TerminalRun run =
        Run(kCashierLogin + kTableOneColas + kBalanceKey + "type " + kSampleGiftCard +
            "\nkey ENTER\nwait 500\nkey ENTER\nwait 300\n" + kBackToOrder + kPrint + "type ;" +
            kSampleGiftCard + "?\nwait 500\ntype 693\nkey ENTER\nwait 500\n" +
            "key ENTER\nwait 1000\n" + kExitCode);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> notes = CardNotes();
    ASSERT_EQ(notes.size(), 2u);
    // The typed number carries the letter M; the swiped one does not.
    EXPECT_TRUE(Has(notes[0], "op 8 card 1234 manual amount 0.00 bill 0")) << notes[0];
    EXPECT_TRUE(Has(notes[0], "mode 4 ref  b204 0 b205 0 b210 0")) << notes[0];
    EXPECT_TRUE(Has(notes[1], "op 3 card 1234 amount 6.93")) << notes[1];
    EXPECT_TRUE(Has(notes[1], "mode 4")) << notes[1];
    // The bill is paid by the card and the table released.
    EXPECT_TRUE(Has(NoteOf("PUTTABLEUNLOCK"), "{4:6.93}")) << NoteOf("PUTTABLEUNLOCK");
    EXPECT_FALSE(LogHolds(kSampleGiftCard));
}

TEST_F(GiftCardFlow, VoidsACardPaymentOfTheSettlement) {
    // 3.00 of the bill by the swiped card, then that line voided (the
    // question YES: the stored transaction fetched and voided by its id),
    // and the whole bill paid in cash.
    TerminalRun run = Run(kCashierLogin + kTableOneColas + kPrint + "type ;" + kSampleGiftCard +
                          "?\nwait 500\ntype 300\nkey ENTER\nwait 500\nkey ENTER\nwait 1000\n" +
                          kVoidFirstPayment + "key ENTER\nwait 1000\n" + kAllCash + kExitCode);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> notes = CardNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(Has(notes[0], "op 3 card 1234 amount 3.00 bill 5004")) << notes[0];
    EXPECT_TRUE(Has(NoteOf("GETSMARTCARDCHARGETRX"), "trx 1 found op 3"))
        << NoteOf("GETSMARTCARDCHARGETRX");
    EXPECT_TRUE(Has(notes[1], "op 7 card 1234 amount 3.00 bill 5004")) << notes[1];
    EXPECT_TRUE(Has(notes[1], "mode 4 ref 1 ")) << notes[1];
    EXPECT_TRUE(Has(NoteOf("PUTTABLEUNLOCK"), "paid 0{0:6.93} ")) << NoteOf("PUTTABLEUNLOCK");
    EXPECT_FALSE(LogHolds(kSampleGiftCard));
}

TEST_F(GiftCardFlow, QuickServiceBillCarriesTheCardsReceipt) {
    // With the receipts of quick-service bills collected (a terminal of kind
    // 5 with its receipt option, no cash preset), the card's payment asks
    // for the receipt, and its text lands on the bill in the spool.
    m_dir.WriteFile("share/file93.dat", "");
    const std::string quickOrder = kCashierLogin +
                                   "tap 185 161\nwait 300\nkey ENTER\nwait 500\n"
                                   "tap 185 107\nwait 500\ntap 40 140\nwait 300\ntap 40 140\n"
                                   "wait 300\n" +
                                   kPrint;
    TerminalRun run = Run(quickOrder + "type ;" + kSampleGiftCard +
                              "?\nwait 500\ntype 693\nkey ENTER\nwait 500\nkey ENTER\n"
                              "wait 1000\n" +
                              kExitCode,
                          "eft-byte 21 5\neft-byte 96 1\nstamp settings 2\nsettings-byte 13 1\n"
                          "commerce-byte 450 16\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> notes = CardNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(Has(notes[0], "op 3 card 1234 amount 6.93")) << notes[0];
    EXPECT_TRUE(Has(notes[0], "b204 1")) << notes[0];
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    EXPECT_TRUE(Has(spool, "TRANSACTION 1[CR][LF]MONTANT 6.93"));
    EXPECT_FALSE(Has(spool, kSampleGiftCard));
}

// A card operation of a paid-in whose recording broke, recorded by the next
// start.
struct RetriedPaidIn {
    const char* name;
    const char* card;
    // From the Functions grid (drawer management on) to the card question
    // of the paid-in.
    std::string open;
    const char* sent; // the card request's note
    const char* balance;
};

void PrintTo(const RetriedPaidIn& c, std::ostream* out) {
    *out << c.name;
}

const std::string kNextPage = "tap 120 302\nwait 300\n";
// The gift card menu (the second page's EFT, then SmartCard).
const std::string kDrawersGiftMenu = kNextPage + GridRow(6) + "tap 120 159\nwait 300\n";
const std::string kLeaveDrawersGiftMenu = kGridExit + kGridExit + kGridExit + "key ESC\n";

std::vector<RetriedPaidIn> RetriedPaidIns() {
    return {
        {"Activation", kSampleNewGiftCard, kDrawersGiftMenu + "tap 120 123\nwait 300\n",
         "op 2 card 5678 manual amount 25.00", "Solde: 25.00"},
        // The paid-in menu's "Carte cadeau" on the card already sold.
        {"Load", kSampleGiftCard, kNextPage + GridRow(5) + "tap 120 48\nwait 300\n",
         "op 5 card 1234 manual amount 25.00", "Solde: 75.00"},
    };
}

class CardPaidInRetry : public GiftCardFlow, public ::testing::WithParamInterface<RetriedPaidIn> {};

TEST_P(CardPaidInRetry, RecordsTheCashOnceAndTheDrawerBalances) {
    // The cashier starts her drawer with the counted float, then takes 25.00
    // in cash onto a gift card in a paid-in whose recording is dropped: the
    // program ends. The next start records the paid-in from the station's
    // journal: the card, activated or loaded by that first attempt, holds
    // the money once; the 25.00 is recorded once and her drawer expects the
    // float and the 25.00 at its close.
    const RetriedPaidIn& c = GetParam();
    const std::string drawerMenu = GridRow(1);
    const std::string start = kCashierLogin + kFunctionsButton + drawerMenu + GridRow(0) +
                              "type 1\nkey ENTER\n" + kCountFloat + kCountSave +
                              "key ENTER\nkey ESC\n" + kGridExit + kGridExit + "key ESC\n";
    // The float alone is counted at the close.
    const std::string close = kCashierLogin + kFunctionsButton + drawerMenu + GridRow(1) +
                              "key ENTER\n" + kCountFloat + kCountSave + "key ENTER\nkey ESC\n" +
                              kGridExit + kGridExit + "key ESC\n";
    const std::string paidIn = kCashierLogin + kFunctionsButton + c.open + "type " + c.card +
                               "\nkey ENTER\nwait 500\ntap 60 130\nwait 500\ntype 2500\n"
                               "key ENTER\nwait 500\nkey ENTER\nwait 1000\n";
    const std::string balance = kCashierLogin + kFunctionsButton + kDrawersGiftMenu +
                                "tap 120 196\nwait 300\ntype " + c.card +
                                "\nkey ENTER\nwait 500\nshot retried_balance\nkey ENTER\n"
                                "wait 300\n" +
                                kLeaveDrawersGiftMenu;
    m_dir.WriteFile("share/file93.dat", "");
    const std::string drawers = "stamp settings 2\nsettings-byte 259 1\n";
    WriteControl(drawers + "drop AJOUTEFACTURE\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun first = RunTerminal(start + paidIn, 90);
    EXPECT_NE(first.status, 0) << first.errors;
    WriteControl(drawers);
    const TerminalRun second = RunTerminal(balance + close + kExitCode, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 0) << second.errors;

    const std::vector<std::string> notes = CardNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(Has(notes[0], c.sent)) << notes[0];
    std::vector<LoggedRequest> recorded;
    for (const LoggedRequest& r : Log())
        if (r.keyword == "AJOUTEFACTURE")
            recorded.push_back(r);
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].result, "dropped");
    EXPECT_TRUE(Has(recorded[1].note, "slots 4:-25.00:0 0:25.00:0")) << recorded[1].note;
    std::vector<uint16_t> pixels;
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/retried_balance.png", &pixels, &w, &h), 1);
    EXPECT_TRUE(ShowsText(pixels, w, h, c.balance));
    // The drawer expects the float and the paid-in's cash once.
    const std::string markup = SpooledMarkup(m_dir.ReadFile("share/file93.dat"));
    const size_t slip = markup.rfind("(Fermeture)");
    ASSERT_NE(slip, std::string::npos) << markup;
    char expected[64];
    std::snprintf(expected, sizeof expected, "[ST]Montant pr\xe9vu[/ST]$%.2f",
                  kCountedFloat + 25.00);
    EXPECT_TRUE(Has(markup.substr(slip), expected)) << markup.substr(slip);
}

INSTANTIATE_TEST_SUITE_P(GiftCardFlow, CardPaidInRetry, ::testing::ValuesIn(RetriedPaidIns()),
                         [](const auto& info) { return std::string(info.param.name); });
