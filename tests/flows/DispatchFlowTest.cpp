// The dispatch board through the real program on the sample share in
// dispatch mode: the manager opens it from Delivery, looks at the orders
// and starts the driver Nina with the batch at their top; her departure
// ticket reaches the spool and the dispatch is released.
#include "SampleOrderFlow.h"

#include "sampledata/SampleStaff.h"

#include <string>
#include <vector>

namespace {

class DispatchFlow : public SampleOrderFlow {};

TEST_F(DispatchFlow, ManagerStartsADriverWithTheBatch) {
    const std::string script = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n" +
                               // Delivery, Dispatch, the Orders tab.
                               TapAt(185, 188) + TapAt(185, 241) + TapAt(216, 10) +
                               // Start: Nina's number, yes to her departure.
                               TapAt(24, 268) + "type " + kSampleDriverPin + "\nkey ENTER\n" +
                               TapAt(175, 185) +
                               // Exit the board, leave Delivery, log out, end.
                               TapAt(217, 302) + "key ESC\nkey ESC\n" + kExitCode;
    TerminalRun run = Run(script, "delivery-byte 23 2\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> dispatch;
    std::string departure;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "DEPARTCHAUFFEUR")
            departure = r.note;
        if (r.keyword == "GETDISPATCH" || r.keyword == "RELEASEDISPATCH" ||
            r.keyword == "DEPARTCHAUFFEUR" || r.keyword == "GETDELIVERYINFO")
            dispatch.push_back(r.keyword + " " + std::to_string(r.a) + " " + std::to_string(r.b));
    }
    const std::string m = std::to_string(kSampleManager);
    // The board asked the Not delivered view, then the Orders view before
    // and after the start.
    EXPECT_EQ(dispatch, (std::vector<std::string>{
                            "GETDISPATCH 0 0", "GETDELIVERYINFO 0 -" + std::to_string(kSampleManager + 1),
                            "GETDELIVERYINFO 0 " + m, "DEPARTCHAUFFEUR 0 " + std::to_string(kSampleDriver),
                            "GETDELIVERYINFO 0 " + m, "RELEASEDISPATCH 0 0"}));
    EXPECT_EQ(departure, "driver " + std::to_string(kSampleDriver) + " orders 5000 5001");
    // The batch: the two deliveries of batch number 1, the second in three
    // parts, by their delivery numbers (the board's view carries them negated).
    const std::string spool = m_dir.ReadFile("share/file93.dat");
    for (const char* line :
         {"#301  $12.50", "#302-(1/3)  $4.50", "#302-(3/3)  $4.50", "POUR Nina Leroy"})
        EXPECT_NE(spool.find(line), std::string::npos) << line;
    EXPECT_EQ(spool.find("#-30"), std::string::npos);
}

} // namespace
