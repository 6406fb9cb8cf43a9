// The cash drawer through the real program on the sample share, with drawer
// management on: the cashier logs in, opens Functions and Cash drawer
// management, starts drawer 1 with a counted float and closes it.
#include "DrawerCount.h"
#include "FunctionsGrid.h"
#include "SampleOrderFlow.h"

#include "sampledata/SampleStaff.h"

#include <string>
#include <vector>

namespace {

const std::string kCashierLogin = "type " + std::string(kSampleCashierPin) + "\nkey ENTER\n";

class DrawerFlow : public SampleOrderFlow {};

TEST_F(DrawerFlow, CashierStartsAndClosesHerDrawer) {
    const std::string drawerMenu = GridRow(1);
    const std::string start = GridRow(0);
    const std::string close = GridRow(1);
    // 120.35 to start: five 20.00, two 10.00, seven 0.05; nothing was sold,
    // so the same 120.35 closes it.
    const std::string script =
        kCashierLogin + kFunctionsButton + drawerMenu + start + "type 1\nkey ENTER\n" +
        kCountFloat + "shot flow_drawer_start\n" + kCountSave + "key ENTER\nkey ESC\n" + close +
        "key ENTER\n" + kCountFloat + "shot flow_drawer_close\n" + kCountSave +
        "key ENTER\nkey ESC\n" + kGridExit + kGridExit + "key ESC\n" + kExitCode;
    TerminalRun run = Run(script, "stamp settings 2\nsettings-byte 259 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_drawer_start", "manager");
    ExpectShot("flow_drawer_close", "manager");
    std::vector<std::string> drawer;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "GETDRAWER" || r.keyword == "SETDRAWER" || r.keyword == "WHOSWORKING" ||
            r.keyword == "VOIRDEPOT" || r.keyword == "PRISEDEPOT")
            drawer.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b));
    }
    const std::string me = std::to_string(kSampleCashier);
    EXPECT_EQ(drawer,
              (std::vector<std::string>{"GETDRAWER 1 " + me, "SETDRAWER 1 " + me, "WHOSWORKING 0 0",
                                        "VOIRDEPOT 0 " + me, "PRISEDEPOT " + me + " -1"}));
    // Both printouts reached the spool (in the station's French).
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    EXPECT_NE(spool.find("(Ouverture)"), std::string::npos);
    EXPECT_NE(spool.find("(Fermeture)"), std::string::npos);
}

} // namespace
