// What the terminal says is what the server did, through the real program on
// the sample share: a drawer close the server did not record is said to be
// refused and prints no closing slip; units of a sent line taken off reach
// the server's void log when the order is saved, and not when it is left; a
// table another workstation holds, touched on the floor plan, says who holds
// it, as its typed number does; the second tap of a double tap on a save's
// OUI does not answer the "another copy?" that follows.
#include "DrawerCount.h"
#include "DrawnText.h"
#include "FunctionsGrid.h"
#include "SampleOrderFlow.h"
#include "SpoolMarkup.h"

#include "manager/DrawerRecords.h"
#include "platform/Png.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kCashierLogin = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";
const std::string kManagerPin = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";
const std::string kDrawers = "stamp settings 2\nsettings-byte 259 1\n";
const std::string kLeaveDrawers = kGridExit + kGridExit + "key ESC\n" + kExitCode;
const std::string kTableButton = TapAt(185, 107);
const std::string kSend = "wait 500\n" + TapAt(90, 304);
const std::string kExitOrder = "wait 500\n" + TapAt(206, 280);
const std::string kLess = TapAt(32, 304);
const std::string kFirstLine = TapAt(100, 63);
constexpr uint8_t kOtherStation = 2;

struct Case {
    const char* name;
    std::string control;
    // The first terminal's script, at another station; empty for none. Its
    // run ends with its exit code, or inside an order when it must keep the
    // table (the script used up: status 3).
    std::string first;
    int32_t firstStatus;
    // What the test puts on the share between the runs.
    std::function<void(const std::string& share)> between;
    // The terminal's script, which shows "shot" where a text is looked for.
    std::string second;
    std::vector<std::vector<std::string>> shown; // in either language
    // A text of the print spool and how many jobs carry it.
    std::string printed;
    int32_t printedTimes;
    // A request, a part of its note (empty: any) and how many times the
    // server had it after the first run.
    std::string counted;
    std::string notePart;
    int32_t times;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

int32_t JobsWith(const std::string& spool, const std::string& text) {
    const std::string markup = SpooledMarkup(spool);
    int32_t n = 0;
    for (size_t at = markup.find(text); at != std::string::npos; at = markup.find(text, at + 1))
        ++n;
    return n;
}

std::vector<Case> Cases() {
    const std::string drawerMenu = GridRow(1);
    // The summary the losing terminal read while the drawer was still open
    // (drawer 1, started with the float): the other terminal closes it
    // before this one saves its count.
    const auto openSummary = [](const std::string& share) {
        DrawerSummaryRecord summary;
        summary.SetUInt8(DrawerSummaryRecord::kDrawerOpen, 1);
        summary.SetUInt8(DrawerSummaryRecord::kDrawerNumber, 1);
        summary.SetDouble(DrawerSummaryRecord::kStartAmount, kCountedFloat);
        mkdir((share + "/testserver").c_str(), 0755);
        std::ofstream(share + "/testserver/VOIRDEPOT-" + std::to_string(kSampleCashier) + ".bin",
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(summary.Bytes()), DrawerSummaryRecord::kSize);
    };
    Case closeRefused{
        "DrawerCloseTheServerRefusedPrintsNoSlip",
        kDrawers,
        // The cashier starts drawer 1 and closes it.
        kCashierLogin + kFunctionsButton + drawerMenu + GridRow(0) + "type 1\nkey ENTER\n" +
            kCountFloat + kCountSave + "key ENTER\nkey ESC\n" + GridRow(1) + "key ENTER\n" +
            kCountFloat + kCountSave + "key ENTER\nkey ESC\n" + kLeaveDrawers,
        0,
        openSummary,
        // Here she counts it too and saves: the server answers no number.
        kCashierLogin + kFunctionsButton + drawerMenu + GridRow(1) + "key ENTER\n" + kCountFloat +
            kCountSave + "key ENTER\nwait 300\nshot refused\nkey ENTER\nwait 300\nkey ESC\n" +
            kLeaveDrawers,
        {{"Fermeture refus\xE9"
          "e",
          "Close refused"}},
        "(Fermeture)",
        1,
        "PRISEDEPOT",
        "",
        1};
    // Marie sends table 15 with a cola (code 401).
    const std::string sendCola =
        kWaiterLogin + "type 15\nkey ENTER\ntype 401\nkey ENTER\n" + kSend + kExitCode;
    const std::string openCola = kWaiterLogin + "type 15\nkey ENTER\nwait 500\n" + kFirstLine;
    Case sentLineVoided{"SentLineTakenOffIsVoidedWhenSaved",
                        "",
                        sendCola,
                        0,
                        {},
                        // She takes it off again with the manager's code, and sends.
                        openCola + kLess + kManagerPin + kSend + kExitCode,
                        {},
                        "",
                        0,
                        "ADDTRANSACTIONANNULEE",
                        "count 1 [0 " + std::to_string(kSampleItemCola) + " -1 ",
                        1};
    Case sentLineKept{"SentLineTakenOffThenLeftIsNotVoided",
                      "",
                      sendCola,
                      0,
                      {},
                      // She takes it off, then leaves the table without sending:
                      // the server keeps the cola.
                      openCola + kLess + kManagerPin + kExitOrder + kExitCode,
                      {},
                      "",
                      0,
                      "ADDTRANSACTIONANNULEE",
                      "",
                      0};
    // At another workstation Marie sends table 1 with a cola, opens it
    // again and is still in it; here she touches it on the floor plan.
    Case heldTable{
        "TableHeldElsewhereTouchedOnThePlanSaysWho",
        "",
        kWaiterLogin + "type 1\nkey ENTER\ntype 401\nkey ENTER\n" + kSend + kWaiterLogin +
            "type 1\nkey ENTER\nwait 500\n",
        3,
        {},
        kWaiterLogin + kTableButton + "wait 300\n" + TapAt(45, 53) +
            "wait 300\nshot refused\nkey ENTER\nwait 300\n" + kExitCode,
        {{"Table ouverte par", "Table opened by"}, {"sur la caisse#2", "on the workstation#2"}},
        "",
        0,
        "GETTABLE",
        "",
        1};
    // The cashier starts drawer 1 and double-taps the drawer question's OUI:
    // one start slip; "another copy?" waits for its own answer, NON. A tap
    // made once it shows answers it: then two slips.
    const std::string yes = TapAt(182, 185);
    const std::string startCount = kCashierLogin + kFunctionsButton + drawerMenu + GridRow(0) +
                                   "type 1\nkey ENTER\n" + kCountFloat + kCountSave;
    Case doubleTap{"SecondTapOfADoubleTapDoesNotAnswerTheNextQuestion",
                   kDrawers,
                   "",
                   0,
                   {},
                   startCount + yes + yes + "wait 300\nshot refused\nkey ESC\n" + kLeaveDrawers,
                   {{"une autre copie", "another copy"}},
                   "(Ouverture)",
                   1,
                   "SETDRAWER",
                   "",
                   1};
    Case tapOnQuestion{"TapOnTheShownQuestionAnswersIt",
                       kDrawers,
                       "",
                       0,
                       {},
                       startCount + yes + "wait 300\nshot refused\n" + yes + "key ESC\n" +
                           kLeaveDrawers,
                       {{"une autre copie", "another copy"}},
                       "(Ouverture)",
                       2,
                       "SETDRAWER",
                       "",
                       1};
    return {closeRefused, sentLineVoided, sentLineKept, heldTable, doubleTap, tapOnQuestion};
}

class RefusedAndVoidedFlow : public SampleOrderFlow, public ::testing::WithParamInterface<Case> {};

TEST_P(RefusedAndVoidedFlow, TerminalSaysWhatTheServerDid) {
    const Case& c = GetParam();
    WriteControl(c.control);
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    size_t firstRequests = 0;
    if (!c.first.empty()) {
        PatchStationByte("file1.dat", 0, kOtherStation);
        TerminalRun run = RunTerminal(c.first, 90);
        ASSERT_EQ(run.status, c.firstStatus) << run.errors;
        firstRequests = Log().size();
        PatchStationByte("file1.dat", 0, 1);
    }
    if (c.between)
        c.between(Share());
    TerminalRun run = RunTerminal(c.second, 90);
    m_server.Stop();
    // A tap that did nothing leaves the script's later input to other
    // screens: the run then ends short of its exit code.
    EXPECT_EQ(run.status, 0) << run.errors;

    if (!c.shown.empty()) {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/refused.png", &pixels, &w, &h), 1);
        for (const std::vector<std::string>& either : c.shown)
            EXPECT_TRUE(ShowsAnyText(pixels, w, h, either)) << either.front();
    }
    if (!c.printed.empty()) {
        EXPECT_EQ(JobsWith(m_dir.ReadFile("share/file93.dat"), c.printed), c.printedTimes);
    }
    const std::vector<LoggedRequest> log = Log();
    int32_t times = 0;
    std::string seen;
    for (size_t i = firstRequests; i < log.size(); ++i) {
        seen += log[i].keyword + " " + log[i].note + "\n";
        if (log[i].keyword == c.counted && log[i].note.find(c.notePart) != std::string::npos)
            ++times;
    }
    EXPECT_EQ(times, c.times) << c.counted << " in\n" << seen;
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusedAndVoidedFlow, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
