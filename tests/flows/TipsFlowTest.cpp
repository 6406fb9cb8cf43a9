// The statistics and the tip declaration through the real program on the
// sample share: the manager opens Functions, Global reading and Hourly
// activity, then declares tips for his team; the declaration reaches the
// server and its slip the share's spool.
#include "SampleMenuButtons.h"
#include "SampleOrderFlow.h"

#include "app/MenuPass.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleStaffScreens.h"

#include <string>
#include <vector>

namespace {

const std::string kManagerLogin = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";
const std::string kFunctionsButton = TapAt(185, 134);
const std::string kGridExit = TapAt(198, 302);
const std::string kGridNextPage = TapAt(120, 302);
// His functions' entries are found by their code (SampleMenuButtons.h).
const SampleMenu kManager{kSampleManager, kServiceTables, {}, {}};

std::string GridRow(int n) {
    return TapAt(120, 31 + static_cast<int>((n + 0.5f) * (288 - 31) / 7.0f));
}

class TipsFlow : public SampleOrderFlow {};

TEST_F(TipsFlow, ManagerSeesHourlyActivityAndDeclaresTipsForHisTeam) {
    // Global reading, its second page, Hourly activity.
    const std::string hourly = TapFunctionsEntry(kManager, 3) + kGridNextPage + GridRow(0);
    const std::string tipMenu = TapFunctionsEntry(kManager, 15);
    // Declaration, 10.01 adjusted, accepted; the read-only team, accepted.
    const std::string declare = GridRow(0) + "type 1001\n" + TapAt(185, 161) + "key ENTER\n" +
                                TapAt(119, 302);
    const std::string script = kManagerLogin + kFunctionsButton + hourly + "shot flow_stats\n" +
                               TapAt(198, 302) + tipMenu + declare + kGridExit + kGridExit +
                               "key ESC\n" + kExitCode;
    TerminalRun run = Run(script, "");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_stats", "manager");
    std::vector<std::string> sent;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "BIGREADING" || r.keyword == "GETDECLARATION" ||
            r.keyword == "PUTDECLARATION" || r.keyword == "GETTIPTEAM")
            sent.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b));
    }
    const std::string me = std::to_string(kSampleManager);
    // The team is fetched for the read-only screen and again for the slip.
    EXPECT_EQ(sent, (std::vector<std::string>{"BIGREADING 0 0", "GETDECLARATION 0 " + me,
                                              "GETTIPTEAM 0 " + me, "PUTDECLARATION 0 " + me,
                                              "GETTIPTEAM 0 " + me}));
    std::string put;
    for (const LoggedRequest& r : Log())
        if (r.keyword == "PUTDECLARATION")
            put = r.note;
    EXPECT_NE(put.find("cash 10.01"), std::string::npos) << put;
    EXPECT_NE(put.find("declared 1"), std::string::npos) << put;
    // The team slip, in the station's French, with the team's last section.
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    EXPECT_NE(spool.find("Equipe"), std::string::npos);
    EXPECT_NE(spool.find("X _________________________________________"), std::string::npos);
}

} // namespace
