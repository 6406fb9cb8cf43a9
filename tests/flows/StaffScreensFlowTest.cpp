// The staff screens that the login opens, through the real program on the
// sample share: waiting messages asked about and listed right after the
// login, and a driver's own deliveries, fetched again every 5 seconds, in
// place of the main menu.
#include "StartupFixture.h"

#include "sampledata/SampleStaff.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

const std::string kExit = "type 6142\nkey ENTER\n";
// The Exit of the message list and of the driver's screen.
const std::string kScreenExit = "tap 197 302\n";

class StaffScreensFlow : public StartupFlow {
protected:
    // The terminal shows local times: it runs under Europe/Paris.
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        m_hadZone = zone != nullptr;
        if (m_hadZone)
            m_zone = zone;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
        MakeSampleShare();
    }
    void TearDown() override {
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    TerminalRun Run(const std::string& control, const std::string& script) {
        WriteControl(control);
        EXPECT_TRUE(StartServer());
        return RunTerminal(script, 120);
    }
    std::vector<LoggedRequest> Log() const {
        // The server writes its line after the request's connection ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ParseLog(LogPath());
    }
    static std::vector<LoggedRequest> Only(const std::vector<LoggedRequest>& log,
                                           const std::string& keyword) {
        std::vector<LoggedRequest> out;
        for (const LoggedRequest& r : log)
            if (r.keyword == keyword)
                out.push_back(r);
        return out;
    }
    std::vector<uint16_t> Shot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t w = 0, h = 0;
        EXPECT_EQ(PlatReadPng565(ShotsFolder() + "/" + name + ".png", &pixels, &w, &h), 1)
            << "no shot " << name;
        return pixels;
    }
    void ExpectShot(const std::string& name) const {
        const std::vector<uint16_t> pixels = Shot(name);
        if (!pixels.empty()) {
            EXPECT_TRUE(MatchesRefImage(pixels.data(), 240, 320, "staff", name)) << name;
        }
    }

    bool m_hadZone = false;
    std::string m_zone;
};

} // namespace

TEST_F(StaffScreensFlow, LoginWithWaitingMessagesAsksAndOpensTheList) {
    // Marie has two new messages, from the manager and the cashier: YES
    // opens her inbox. Paul has none: he is asked nothing. Marie's second
    // login answers NO: straight to the menu.
    const std::string marie = "type " + std::string(kSampleWaiterPin) + "\nkey ENTER\n";
    const std::string paul = "type " + std::string(kSampleWaiterWithPasswordPin) + "\nkey ENTER\n";
    const std::string w = std::to_string(kSampleWaiter);
    TerminalRun run = Run(
        "message " + w + " " + std::to_string(kSampleManager) + " Reunion\nmessage " + w + " " +
            std::to_string(kSampleCashier) + " Caisse\n",
        marie +
            "shot flow_messages_question\nkey ENTER\n"
            "shot flow_messages_inbox\n" +
            kScreenExit + "key ESC\n" + paul + "key ESC\n" + marie + "key ESC\nkey ESC\n" + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_messages_question");
    ExpectShot("flow_messages_inbox");
    const std::vector<LoggedRequest> log = Log();
    const std::vector<LoggedRequest> checks = Only(log, "CHECKEMAIL");
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[0].b, kSampleWaiter);
    EXPECT_EQ(checks[0].note, "messages 2");
    EXPECT_EQ(checks[1].b, kSampleWaiterWithPassword);
    EXPECT_EQ(checks[1].note, "messages 0");
    EXPECT_EQ(checks[2].b, kSampleWaiter);
    EXPECT_EQ(checks[2].note, "messages 2"); // listing them did not read them
    // Only the YES lists the inbox.
    const std::vector<LoggedRequest> lists = Only(log, "GETEMAILLISTFOLDER");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].note, "folder 0 employee " + w + " count 2");
}

TEST_F(StaffScreensFlow, DriverSeesHisDeliveriesRefreshedEveryFiveSeconds) {
    // Nina is a driver and the deliveries go out by driver lists: her
    // deliveries come at once instead of the menu, and again after each 5 s
    // without input; Exit brings the login back. The server's clock stands
    // at noon of 15 December 2026 in Paris: her deliveries were ordered from
    // 11:20 on.
    TerminalRun run =
        Run("server-time 1797332400\n",
            "type " + std::string(kSampleDriverPin) +
                "\nkey ENTER\nshot flow_driver_deliveries\nwait 12000\n" + kScreenExit + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_driver_deliveries");
    const std::vector<LoggedRequest> deliveries = Only(Log(), "GETDELIVERYINFO");
    ASSERT_EQ(deliveries.size(), 3u);
    for (const LoggedRequest& r : deliveries) {
        EXPECT_EQ(r.b, kSampleDriver);
        EXPECT_EQ(r.note, "driver " + std::to_string(kSampleDriver));
        EXPECT_EQ(r.outSizes, (std::vector<int>{51200, 400}));
    }
}
