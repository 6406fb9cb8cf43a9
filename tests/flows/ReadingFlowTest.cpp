// A reading through the real program: the manager closes his sales shift
// printed, on the test server's fixture with every section, and the spool
// holds the whole reading.
#include "FunctionsGrid.h"
#include "SpoolMarkup.h"
#include "SampleOrderFlow.h"

#include "printing/SpoolRecord.h"
#include "sampledata/SampleStaff.h"
#include "staff/TimeClockTestSupport.h"

#include <string>

namespace {

const std::string kManagerLogin = "type " + std::string(kSampleManagerPin) + "\nkey ENTER\n";

using ReadingFlow = SampleOrderFlow;

TEST_F(ReadingFlow, ManagerClosesHisShiftPrinted) {
    const std::string readings = GridRow(0);
    const std::string closeShift = GridRow(0);
    m_dir.WriteFile("share/file93.dat", "");
    TerminalRun run = Run(kManagerLogin + kFunctionsButton + readings + closeShift + "key ENTER\n" +
                              kGridExit + "key ESC\n" + kExitCode,
                          "reading-fixture sections\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string markup = SpooledMarkup(m_dir.ReadFile("share/file93.dat"));
    // From the first line after the business header and today's date.
    const std::string afterDate = "[/CENTER][CR][LF][CR][LF]";
    const size_t body = markup.find(afterDate);
    ASSERT_NE(body, std::string::npos) << markup;
    EXPECT_TRUE(MatchesTimeClockGolden(markup.substr(body + afterDate.size()),
                                       "../../manager/reading_flow_close"));
    bool closed = false;
    for (const LoggedRequest& r : Log())
        closed = closed || (r.keyword == "READING" && r.a == 0 && r.b == kSampleManager);
    EXPECT_TRUE(closed);
}

} // namespace
