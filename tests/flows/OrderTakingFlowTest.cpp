// Taking an order through the real program on the sample share: the waiter
// logs in, opens a table from the main menu, touches an item key and
// answers its popups, types a code, scans a price-embedded label and sends.
#include "StartupFixture.h"

#include "platform/Png.h"
#include "sampledata/SampleOrderScreen.h"
#include "support/RefImage.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kLogin = "type 1001\nkey ENTER\n";
const std::string kExit = "type 6142\nkey ENTER\n";

std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

class OrderTakingFlow : public StartupFlow {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_tz = tz != nullptr ? tz : "";
        setenv("TZ", "UTC", 1);
        tzset();
        MakeSampleShare();
        m_dir.WriteFile("share/file93.dat", "");
    }
    void TearDown() override {
        if (m_tz.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_tz.c_str(), 1);
        tzset();
    }
    // The server's clock says 12:00 today (UTC), when the schedule gives
    // the lunch mode.
    static std::string Noon() {
        const long now = static_cast<long>(std::time(nullptr));
        return std::to_string(now - now % 86400 + 12 * 3600);
    }
    TerminalRun Run(const std::string& script, const std::string& control = "") {
        WriteControl(control);
        EXPECT_TRUE(StartServer({"--server-time", Noon()}));
        TerminalRun run = RunTerminal(script, 90);
        m_server.Stop();
        return run;
    }
    std::vector<LoggedRequest> Log() const {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ParseLog(LogPath());
    }
    void ExpectShot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/" + name + ".png", &pixels, &w, &h), 1)
            << "no shot " << name;
        EXPECT_TRUE(MatchesRefImage(pixels.data(), w, h, "flows", name)) << name;
    }
    std::string m_tz;
};

TEST_F(OrderTakingFlow, TakesOrderByKeyCodeAndScan) {
    // Table 15, empty. The steak key (two columns wide at the top right)
    // asks its cooking (Bleu, Ok) and its side (the qualifier Double, then
    // Frites, Ok); code 401 is a cola; the label is 5.00 of cheese at 10.00.
    const std::string script =
        kLogin + "type 15\nkey ENTER\nshot order_screen_empty\n" + Tap(150, 112) +
        "shot order_popup\n" + Tap(40, 115) + Tap(80, 86) + Tap(40, 115) + Tap(40, 170) +
        Tap(80, 86) + "type 401\nkey ENTER\n" + "scan " + kSampleCheeseLabel +
        "\nwait 500\nshot order_sent_lines\n" + Tap(90, 304) + "key ESC\n" + kExit;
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
