// Taking an order through the real program on the sample share: the waiter
// logs in, opens a table from the main menu, touches an item key and
// answers its popups, types a code, scans a price-embedded label and sends.
#include "SampleOrderFlow.h"

#include "sampledata/SampleOrderScreen.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

using OrderTakingFlow = SampleOrderFlow;

TEST_F(OrderTakingFlow, TakesOrderByKeyCodeAndScan) {
    // Table 15, empty. The steak key (two columns wide at the top right)
    // asks its cooking (Bleu, Ok) and its side (the qualifier Double, then
    // Frites, Ok); code 401 is a cola; the label is 5.00 of cheese at 10.00.
    const std::string script =
        kWaiterLogin + "type 15\nkey ENTER\nshot order_screen_empty\n" + TapAt(150, 112) +
        "shot order_popup\n" + TapAt(40, 115) + TapAt(80, 86) + TapAt(40, 115) + TapAt(40, 170) +
        TapAt(80, 86) + "type 401\nkey ENTER\n" + "scan " + kSampleCheeseLabel +
        "\nwait 500\nshot order_sent_lines\n" + TapAt(90, 304) + "key ESC\n" + kExitCode;
    TerminalRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("order_screen_empty");
    ExpectShot("order_popup");
    ExpectShot("order_sent_lines");

    const std::vector<LoggedRequest> log = Log();
    const LoggedRequest* open = nullptr;
    const LoggedRequest* put = nullptr;
    for (const LoggedRequest& r : log) {
        if (r.keyword == "GETTABLE" && open == nullptr)
            open = &r;
        if (r.keyword == "PUTTABLEUNLOCK")
            put = &r;
    }
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->a, 115);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->a, 115);
    // Block 0 holds the steak with its two answers, the cola and the cheese.
    EXPECT_NE(put->note.find("seats 0:5/1"), std::string::npos) << put->note;
    EXPECT_NE(put->note.find("unlocked"), std::string::npos);
}

} // namespace
