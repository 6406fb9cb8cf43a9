// The bar balance through the real program on the sample share: the manager
// opens table 15, chooses "Balance the bar" in Special, and what his
// operator key poured and nobody ordered is added to the order he sends.
#include "SampleOrderFlow.h"

#include "sampledata/SampleStaff.h"

#include <string>

namespace {

class BarFlow : public SampleOrderFlow {};

TEST_F(BarFlow, BalanceTheBarQueuesThePoursIntoTheOrder) {
    const std::string script = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n" +
                               "type 15\nkey ENTER\n" + TapAt(185, 107) + // the lunch mode
                               TapAt(148, 282) + TapAt(40, 252) + "key ENTER\n" +
                               "wait 500\nshot flow_bar_balance\n" + TapAt(90, 304) + kExitCode;
    TerminalRun run = Run(script, "");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_bar_balance", "inventory");
    std::string report;
    std::string saved;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "GETBARREPORT")
            report = std::to_string(r.a) + " " + std::to_string(r.b);
        if (r.keyword == "PUTTABLEUNLOCK")
            saved = r.note;
    }
    // His section at the current shift; the order goes out with its two
    // lines (the beer and the house cocktail).
    EXPECT_EQ(report, std::to_string(kSampleManagerBarSection) + " 0");
    EXPECT_NE(saved.find("order 115"), std::string::npos) << saved;
    EXPECT_NE(saved.find("seats 0:2"), std::string::npos) << saved;
}

} // namespace
