// What the test server keeps, as a second terminal meets it through the real
// program: one terminal does something once (closes a drawer, closes the
// day, voids a table, links two tables), then the terminal of another
// station comes to the same thing and its screen shows what the server kept.
#include "DrawerCount.h"
#include "DrawnText.h"
#include "FunctionsGrid.h"
#include "SampleMenuButtons.h"
#include "SampleOrderFlow.h"

#include "platform/Png.h"
#include "sampledata/SampleStaff.h"

#include <string>
#include <vector>

namespace {

const std::string kCashierLogin = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";
const std::string kManagerLogin = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";
const SampleMenu kManager{kSampleManager, kServiceTables, {}, {}};
constexpr uint8_t kOtherStation = 2;

struct KeptCase {
    const char* name;
    std::string control;
    std::string first;  // the first terminal's script
    std::string second; // the other station's, which ends on the shot "kept"
    // Texts the shot shows (in either language), and texts it must not.
    std::vector<std::vector<std::string>> shown;
    std::vector<std::string> notShown;
    // A request and how many times the server had it over both runs.
    std::string counted;
    int32_t times;
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<KeptCase> Cases() {
    const std::string drawerMenu = GridRow(1);
    const std::string leaveDrawers = kGridExit + kGridExit + "key ESC\n" + kExitCode;
    KeptCase drawer{"DrawerClosedFromASecondTerminal",
                    "stamp settings 2\nsettings-byte 259 1\n",
                    // The cashier starts drawer 1 and closes it.
                    kCashierLogin + kFunctionsButton + drawerMenu + GridRow(0) +
                        "type 1\nkey ENTER\n" + kCountFloat + kCountSave + "key ENTER\nkey ESC\n" +
                        GridRow(1) + "key ENTER\n" + kCountFloat + kCountSave +
                        "key ENTER\nkey ESC\n" + leaveDrawers,
                    // At another station she closes it again: it is not open.
                    kCashierLogin + kFunctionsButton + drawerMenu + GridRow(1) +
                        "key ENTER\nwait 300\n" + "shot kept\nkey ENTER\n" + leaveDrawers,
                    {{"Vous devez ouvrir un tiroir", "You should open a drawer"}},
                    {},
                    "PRISEDEPOT",
                    1};
    // The manager closes the day 15 December (Marie's shift, still open,
    // closed without print, then the day asked again); at another station
    // the end of day offers the next day.
    const std::string endOfDay = kManagerLogin + kFunctionsButton + TapFunctionsEntry(kManager, 12);
    const std::string leaveFunctions = kGridExit + "key ESC\n" + kExitCode;
    KeptCase day{"DayClosedOnceOffersTheNext",
                 "",
                 endOfDay + "key ENTER\nkey ENTER\n" + TapAt(196, 191) + "key ENTER\n" +
                     leaveFunctions,
                 endOfDay + "key ENTER\nwait 300\nshot kept\nkey ESC\n" + leaveFunctions,
                 {{"16 Decembre 2026", "December 16, 2026"}},
                 {"15 Decembre", "December 15", "17 Decembre", "December 17"},
                 "CLOSEWHICHDAY",
                 2};
    // Marie sends table 15 with a cola and table 17 with a hot chocolate,
    // then links 17 to 15 from the order screen's Special menu; at another
    // station table 15 opens with both.
    const std::string send = "wait 500\n" + TapAt(90, 304);
    const std::string special = TapAt(148, 280);
    const std::string linkTable = TapAt(40, 163);
    KeptCase link{"LinkedTablesOpenAsOne",
                  "",
                  kWaiterLogin + "type 15\nkey ENTER\ntype 401\nkey ENTER\n" + send + kWaiterLogin +
                      "type 17\nkey ENTER\ntype 411\nkey ENTER\n" + send + kWaiterLogin +
                      "type 17\nkey ENTER\nwait 500\n" + special + linkTable +
                      "type 15\nkey ENTER\nkey ENTER\nkey ENTER\n" + send + kExitCode,
                  kWaiterLogin + "type 15\nkey ENTER\nwait 500\n" + TapAt(200, 15) +
                      "wait 300\nshot kept\n" + send + kExitCode,
                  {{"Table#15"}, {"1 Chocolat chaud"}},
                  {},
                  "COMBINETABLEEXECUTE",
                  1};
    // Marie sends table 3 with a cola and table 4 with a hot chocolate; the
    // manager links table 3 (the start table, the first he taps) with table
    // 4 from his functions; at another station table 3 opens with both.
    KeptCase managerLink{"ManagerLinksTheSecondTableIntoTheFirst",
                         "",
                         kWaiterLogin + "type 3\nkey ENTER\ntype 401\nkey ENTER\n" + send +
                             kWaiterLogin + "type 4\nkey ENTER\ntype 411\nkey ENTER\n" + send +
                             kManagerLogin + kFunctionsButton + TapFunctionsEntry(kManager, 9) +
                             "wait 500\n" + TapAt(40, 40) + "wait 500\n" + TapAt(110, 40) +
                             "wait 500\nkey ENTER\nwait 500\nkey ENTER\nwait 300\n" + kGridExit +
                             "key ESC\n" + kExitCode,
                         kWaiterLogin + "type 3\nkey ENTER\nwait 500\n" + TapAt(200, 15) +
                             "wait 300\nshot kept\n" + send + kExitCode,
                         {{"Table#3"}, {"1 Chocolat chaud"}},
                         {},
                         "COMBINETABLEEXECUTE",
                         1};
    // Marie sends table 17 with a cola; the manager voids it from his
    // functions' void menu; at another station she opens table 17 anew.
    KeptCase voided{"VoidedTableOpensEmpty",
                    "",
                    kWaiterLogin + "type 17\nkey ENTER\ntype 401\nkey ENTER\n" + send +
                        kManagerLogin + kFunctionsButton + TapFunctionsEntry(kManager, 4) +
                        GridRow(0) + "wait 500\n" + TapAt(38, 93) +
                        "wait 300\nkey ENTER\nwait 300\nkey ENTER\n" + kGridExit + kGridExit +
                        "key ESC\n" + kExitCode,
                    kWaiterLogin + "type 17\nkey ENTER\nwait 500\nshot kept\n" + send + kExitCode,
                    {{"Table#17"}},
                    {"1 Cola"},
                    "ANNULETABLE",
                    1};
    return {drawer, day, link, managerLink, voided};
}

class KeptStateFlow : public SampleOrderFlow, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptStateFlow, SecondTerminalMeetsWhatTheServerKept) {
    const KeptCase& c = GetParam();
    WriteControl(c.control);
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    TerminalRun run = RunTerminal(c.first, 90);
    ASSERT_EQ(run.status, 0) << run.errors;
    PatchStationByte("file1.dat", 0, kOtherStation);
    run = RunTerminal(c.second, 90);
    m_server.Stop();
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<uint16_t> pixels;
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/kept.png", &pixels, &w, &h), 1);
    for (const std::vector<std::string>& either : c.shown) {
        bool seen = false;
        for (const std::string& text : either)
            seen = seen || ShowsText(pixels, w, h, text);
        EXPECT_TRUE(seen) << either.front();
    }
    for (const std::string& text : c.notShown)
        EXPECT_FALSE(ShowsText(pixels, w, h, text)) << text;

    int32_t times = 0;
    bool otherStation = false;
    for (const LoggedRequest& r : Log()) {
        times += r.keyword == c.counted ? 1 : 0;
        otherStation = otherStation || r.station == kOtherStation;
    }
    EXPECT_EQ(times, c.times) << c.counted;
    EXPECT_TRUE(otherStation);
}

INSTANTIATE_TEST_SUITE_P(Kept, KeptStateFlow, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KeptCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
