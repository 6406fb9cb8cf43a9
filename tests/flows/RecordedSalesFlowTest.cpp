// What a cashier sold and was paid, read back through the real program: she
// settles a table part by card and part in cash, then verifies her sales
// shift printed, or closes her drawer, or the manager prints the day
// reading; the readings and the drawer summary the server computed hold
// those amounts (the readings on top of the sample's figures).
#include "DrawerCount.h"
#include "DrawnText.h"
#include "FunctionsGrid.h"
#include "LaunchedTerminal.h"
#include "SampleMenuButtons.h"
#include "SampleOrderFlow.h"
#include "SpoolMarkup.h"

#include "billing/PaymentModeTable.h"
#include "catalogue/DiversFile.h"
#include "platform/Png.h"
#include "printing/SpoolRecord.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleReading.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleStatistics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kCashierLogin = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";
const std::string kManagerLogin = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";
// The menu's Table button, free table 4 and the lunch price mode.
const std::string kOpenTableFour = "tap 185 107\nwait 300\ntap 110 187\nwait 300\ntap 190 107\n"
                                   "wait 300\n";
const std::string kColaKey = "tap 40 140\nwait 300\n";
const std::string kColaCode = "type 401\nkey ENTER\nwait 300\n";
const std::string kPaymentsPage = "tap 40 184\nwait 300\n";
const std::string kCardTwentyKey = "tap 177 121\nwait 300\n";
const std::string kControl = "commerce-byte 469 0\ncommerce-byte 450 50\nsettings-byte 10 0\n"
                             "settings-byte 258 0\n";

// The money text of a reading line, "$488.14".
std::string Money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", amount);
    return text;
}

double Cents(double amount) {
    return std::floor(amount * 100.0 + 0.5) / 100.0;
}

// The sale of both cases: six colas at 3.00, with the sample's 5 % and, on
// both, 9.975 %, paid 20.00 by card and the rest in cash.
struct ColasSale {
    double subtotal = 6 * 3.00;
    double federal = Cents(0.05 * subtotal);
    double provincial = Cents(0.09975 * (subtotal + federal));
    double total = subtotal + federal + provincial;
    double card = 20.00;
    double cash = Cents(total - card);
};

class RecordedSalesFlow : public LaunchedTerminalFlow {
protected:
    // An empty spool, and cash that asks what the guest hands over instead
    // of taking the whole bill.
    void PrepareStation() {
        m_dir.WriteFile("share/file93.dat", "");
        PatchStationByte(divers::kFileName,
                         divers::kPaymentModesOffset +
                             int64_t{kSampleModeCash} * PaymentModeRecord::kSize +
                             static_cast<int64_t>(PaymentModeRecord::kDefaultAmount),
                         0);
    }
    // The last reading of the spool holds the sale on top of the sample's
    // figures: the subtotal, the total and the cash and card lines.
    void ExpectLastReadingHolds(const ColasSale& sale) {
        const std::string markup = SpooledMarkup(m_dir.ReadFile("share/file93.dat"));
        const size_t reading = markup.rfind("[MAXSIZE][ST]TOTAL ");
        ASSERT_NE(reading, std::string::npos) << markup;
        const std::string lines = markup.substr(markup.rfind("SOUS-TOTAL"));
        const double saleCash = kSampleReadingCash + sale.cash;
        const double saleCard = kSampleReadingCard + sale.card;
        for (const std::string& expected :
             {"SOUS-TOTAL[ST] [/ST]  " + Money(530.00 + sale.subtotal),
              "TOTAL " + Money(kSampleReadingCash + kSampleReadingCard + sale.total),
              "Comptant  10[ST] [/ST]  " + Money(saleCash),
              "Visa   3[ST] [/ST]  " + Money(saleCard), "TPS[ST] [/ST]    " + Money(sale.federal),
              "TVQ[ST] [/ST]    " + Money(sale.provincial)})
            EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
        // The sample's reading sells no item: the drinks division and the
        // cola hold the six colas alone.
        const std::string items = markup.substr(reading - std::min<size_t>(reading, 2000));
        for (const std::string& expected : {"[ST]   6.0-Boissons[/ST]   " + Money(sale.subtotal),
                                            "[ST][  6.0-Cola[/ST]   " + Money(sale.subtotal)})
            EXPECT_NE(items.find(expected), std::string::npos) << expected << "\n" << items;
    }
    // The cashier sells the colas on table 4 and is paid, then logs out.
    static std::string SellScript(const ColasSale& sale) {
        return kCashierLogin + kOpenTableFour + kColaKey + kColaKey + kColaKey + kColaCode +
               kColaCode + kColaCode + kPaymentsPage + kCardTwentyKey +
               "type 4500123412341234\nkey ENTER\ntype 1230\nkey ENTER\nwait 3000\ntap 182 185\n"
               "wait 3000\ntap 60 131\nwait 300\ntype " +
               std::to_string(static_cast<int>(sale.cash * 100 + 0.5)) +
               "\nkey ENTER\nwait 500\ntap 58 185\nwait 500\n";
    }
    // Then she verifies her sales shift, printed.
    static std::string VerifyScript() {
        return kCashierLogin + kFunctionsButton + GridRow(0) + GridRow(1) + "wait 500\n" +
               kGridExit + "key ESC\n" + kExitCode;
    }
    int32_t Requests(const std::string& log, const std::string& keyword) const {
        int32_t count = 0;
        for (const LoggedRequest& r : ParseLog(log))
            count += r.keyword == keyword ? 1 : 0;
        return count;
    }
};

TEST_F(RecordedSalesFlow, ShiftReadingHoldsTheCardAndCashJustTaken) {
    PrepareStation();
    const ColasSale sale;
    TerminalRun run = Run(SellScript(sale) + VerifyScript(), kControl);
    ASSERT_EQ(run.status, 0) << run.errors;
    bool read = false;
    for (const LoggedRequest& r : Log())
        read = read || (r.keyword == "READING" && r.a == 1 && r.b == kSampleCashier);
    EXPECT_TRUE(read);

    // The reading is the last job of the spool, after the bill.
    ExpectLastReadingHolds(sale);
}

// With drawer management on, she starts her drawer with a counted float,
// sells and is paid part by card and part in cash, then closes her drawer:
// the closing slip holds the cash just taken as the drawer's income and
// expects it in the drawer on top of the float.
TEST_F(RecordedSalesFlow, DrawerCloseSlipHoldsTheCashJustTaken) {
    PrepareStation();
    const ColasSale sale;
    const double cash = sale.cash;
    const double counted = kCountedFloat;
    const std::string drawerMenu = GridRow(1);
    const std::string start = kCashierLogin + kFunctionsButton + drawerMenu + GridRow(0) +
                              "type 1\nkey ENTER\n" + kCountFloat + kCountSave +
                              "key ENTER\nkey ESC\n" + kGridExit + kGridExit + "key ESC\n";
    const std::string sell = SellScript(sale);
    // The same float is counted at the close: the cash taken is missing.
    const std::string close = kCashierLogin + kFunctionsButton + drawerMenu + GridRow(1) +
                              "key ENTER\n" + kCountFloat + kCountSave + "key ENTER\nkey ESC\n" +
                              kGridExit + kGridExit + "key ESC\n" + kExitCode;
    TerminalRun run =
        Run(start + sell + close, kControl + "stamp settings 2\nsettings-byte 259 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> sent;
    const std::string me = std::to_string(kSampleCashier);
    for (const LoggedRequest& r : Log())
        if (r.keyword == "SETDRAWER" || r.keyword == "EFTQUERY" || r.keyword == "PUTTABLEUNLOCK" ||
            r.keyword == "VOIRDEPOT" || r.keyword == "PRISEDEPOT")
            sent.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b));
    EXPECT_EQ(sent, (std::vector<std::string>{"SETDRAWER 1 " + me, "EFTQUERY 1 0",
                                              "PUTTABLEUNLOCK 104 " + me, "VOIRDEPOT 0 " + me,
                                              "PRISEDEPOT " + me + " -1"}));

    const std::string markup = SpooledMarkup(m_dir.ReadFile("share/file93.dat"));
    const size_t slip = markup.rfind("(Fermeture)");
    ASSERT_NE(slip, std::string::npos) << markup;
    const std::string lines = markup.substr(slip);
    for (const std::string& expected :
         {"[ST]Comptant[/ST]" + Money(cash), "[ST]Montant d'ouverture[/ST]" + Money(counted),
          "[ST]Revenu total[/ST]" + Money(cash), "[ST]Montant en tiroir[/ST]" + Money(counted),
          "[ST]Montant pr\xe9vu[/ST]" + Money(counted + cash)})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\n" << lines;
    // Card payments are not drawer income.
    EXPECT_EQ(lines.find("Visa"), std::string::npos) << lines;
}

// The server is killed while the terminal polls the card payment, between
// two polls, and started again on its data folder: the terminal's next poll
// goes on with the transaction the server kept, the card is charged once and
// the bill settled once, and her printed shift reading holds the card's
// 20.00 and the cash once.
TEST_F(RecordedSalesFlow, CardPaymentPolledAcrossAServerKillIsTakenOnce) {
    PrepareStation();
    const ColasSale sale;
    // After the third poll the server takes no new connection: the fourth
    // poll waits for its handshake, nothing of it sent, when the server dies.
    WriteControl(kControl + "eft_polls 150\nhold-after GETEFTRESULT 3\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const int port = m_server.Port();
    Launch(SellScript(sale) + VerifyScript());
    ASSERT_TRUE(WaitUntil([this] { return Requests(LogPath(), "GETEFTRESULT") >= 3; }, 60000))
        << m_dir.ReadFile("terminal.err");
    m_server.Kill();
    const int polled = Requests(LogPath(), "GETEFTRESULT");
    ASSERT_EQ(polled, 3);
    WriteControl(kControl + "eft_polls 150\nhold-after GETEFTRESULT 3\nhold-after off\n");
    const std::string secondLog = m_dir.Join("server2.log");
    m_server.keepStore = true;
    const bool restarted = m_server.Start(
        Share(), secondLog,
        {"--control", ControlPath(), "--server-time", Noon(), "--port", std::to_string(port)},
        m_dir.Join("server2.err"));
    m_server.keepStore = false;
    ASSERT_TRUE(restarted);
    EXPECT_EQ(AwaitEnd(90000), 0) << m_dir.ReadFile("terminal.err");
    m_server.Stop();

    // One query before the kill; after it only the polls that remained,
    // then the table settled once.
    EXPECT_EQ(Requests(LogPath(), "EFTQUERY"), 1);
    EXPECT_EQ(Requests(secondLog, "EFTQUERY"), 0);
    // The query's answer and the polls: as many as without the kill, some
    // after it.
    const int polledAfter = Requests(secondLog, "GETEFTRESULT");
    EXPECT_GT(polledAfter, 0);
    EXPECT_EQ(polled + polledAfter, 150);
    EXPECT_EQ(Requests(LogPath(), "PUTTABLEUNLOCK"), 0);
    EXPECT_EQ(Requests(secondLog, "PUTTABLEUNLOCK"), 1);
    ExpectLastReadingHolds(sale);
}

// The manager looks at the hourly activity after her sale at noon: the
// 11:00 - 14:00 group holds the six colas on top of the sample's 42 units
// and 1,000.00 of sales, and its average follows.
TEST_F(RecordedSalesFlow, HourlyActivityHoldsTheColasJustSold) {
    PrepareStation();
    const ColasSale sale;
    const SampleMenu manager{kSampleManager, kServiceTables, {{10, 0}, {258, 0}}, {}, {}};
    // Functions, Global reading, its second page, Hourly activity.
    const std::string hourly = kManagerLogin + kFunctionsButton + TapFunctionsEntry(manager, 3) +
                               TapAt(120, 302) + GridRow(0) + "shot hourly\n" + kGridExit +
                               kGridExit + "key ESC\n" + kExitCode;
    TerminalRun run = Run(SellScript(sale) + hourly, kControl);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<uint16_t> pixels;
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/hourly.png", &pixels, &w, &h), 1);
    const double units = 42.0 + 6;
    const double sales = kSampleStatHourSales + sale.subtotal;
    char average[32];
    std::snprintf(average, sizeof average, "$%.2f", sales / units);
    for (const std::string& shown : {std::string("48.0"), std::string(average)})
        EXPECT_TRUE(ShowsText(pixels, w, h, shown)) << shown;
    EXPECT_FALSE(ShowsText(pixels, w, h, "42.0"));
}

// The manager prints the day reading after her sale: it holds her card and
// cash on top of the sample's figures, as her shift reading does.
TEST_F(RecordedSalesFlow, DayReadingHoldsTheCardAndCashJustTaken) {
    PrepareStation();
    const ColasSale sale;
    const SampleMenu manager{kSampleManager, kServiceTables, {{10, 0}, {258, 0}}, {}, {}};
    // Functions, Global reading, its printed reading.
    const std::string dayReading = kManagerLogin + kFunctionsButton +
                                   TapFunctionsEntry(manager, 3) + GridRow(0) + "wait 500\n" +
                                   kGridExit + "key ESC\n" + kExitCode;
    TerminalRun run = Run(SellScript(sale) + dayReading, kControl);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> read;
    for (const LoggedRequest& r : Log())
        if (r.keyword == "READING")
            read.push_back(std::to_string(r.a) + " " + std::to_string(r.b));
    EXPECT_EQ(read, (std::vector<std::string>{"3 0"})); // the whole house's
    ExpectLastReadingHolds(sale);
}

} // namespace
