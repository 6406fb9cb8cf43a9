// The login keypad and the main menu through the real program on the sample
// share: identification by number, code and badge, the refusals at the login
// and at the menu pass, the exit code, the buttons that need no login, and
// the main menu of each service mode.
#include "StartupFixture.h"

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"
#include "staff/JobProfileTable.h"

namespace {

const std::string kExit = "type 6142\nkey ENTER\n";

// An employee typing his code or his keypad number at the login keypad.
std::string TypeCode(const char* pin) {
    return "type " + std::string(pin) + "\nkey ENTER\n";
}
std::string TypeNumber(int32_t employee) {
    return "type " + std::to_string(employee + 1) + "\nkey ENTER\n";
}

std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The keypad's extra button i (the login's: 0 By name, 1 Time clock,
// 2 Receipt, 3 Quick service, 4 Functions).
std::string TapExtra(int i) {
    return Tap(185, 61 + 35 + 27 * i + 11);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The login passes of a log: each "GETNEWIDS" after the start-up one, with
// the requests that followed it until the next.
struct LoginPassLog {
    LoggedRequest newIds;
    std::vector<LoggedRequest> requests;
    bool Has(const std::string& keyword) const {
        for (const LoggedRequest& r : requests)
            if (r.keyword == keyword)
                return true;
        return false;
    }
};

// Downloads with b = 1 are those of the delivery passes, not login passes.
std::vector<LoginPassLog> LoginPasses(const std::vector<LoggedRequest>& log) {
    std::vector<LoginPassLog> passes;
    bool started = false;
    for (const LoggedRequest& r : log) {
        if (r.keyword == "GETNEWIDS" && r.b == 0) {
            if (started)
                passes.push_back({r, {}});
            started = true;
        } else if (!passes.empty()) {
            passes.back().requests.push_back(r);
        }
    }
    return passes;
}

std::vector<int> NewIdsA(const std::vector<LoginPassLog>& passes) {
    std::vector<int> a;
    for (const LoginPassLog& p : passes)
        a.push_back(p.newIds.a);
    return a;
}

class LoginFlow : public StartupFlow {
protected:
    void SetUp() override {
        MakeSampleShare();
    }

    // Writes bytes of the cached records, as the back office would have
    // sent them before: the file at offset record x size + offset.
    void PatchFile(const std::string& name, int64_t at, const std::vector<uint8_t>& bytes) {
        std::fstream file(Station(name), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open()) << name;
        file.seekp(at);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void PatchProfile(int32_t profile, int32_t offset, uint8_t value) {
        PatchFile("emplcfg.dat", int64_t{profile} * JobProfileRecord::kSize + offset, {value});
    }
    void PatchEmployee(int32_t employee, int32_t offset, uint8_t value) {
        PatchFile("employes.dat", int64_t{employee} * EmployeeRecord::kSize + offset, {value});
    }
    // Rewrites the registry's exit code line with value.
    void SetExitCodeSetting(const std::string& value) {
        std::string text = ReadBytes(Share() + "/registry.ini");
        const std::string name = "LoginExitCode=";
        const size_t at = text.find(name);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find('\n', at) - at, name + value);
        m_dir.WriteFile("share/registry.ini", text);
    }
    // The requests logged since the count before.
    std::vector<LoggedRequest> LogSince(size_t before) const {
        std::vector<LoggedRequest> log = Log();
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(before));
        return log;
    }

    TerminalRun Run(const std::string& script) {
        if (!m_serverStarted)
            m_serverStarted = StartServer(m_serverArgs);
        EXPECT_TRUE(m_serverStarted);
        return RunTerminal(script, 120);
    }
    std::vector<LoggedRequest> Log() const {
        // The server writes its line after the request's connection ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ParseLog(LogPath());
    }

    // The shot NAME of the run against tests/ref_imgs/app/NAME.png.
    std::vector<uint16_t> Shot(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t w = 0, h = 0;
        EXPECT_EQ(PlatReadPng565(ShotsFolder() + "/" + name + ".png", &pixels, &w, &h), 1)
            << "no shot " << name;
        return pixels;
    }
    void ExpectShot(const std::string& name, const std::string& folder = "app") const {
        ExpectShotAs(name, name, folder);
    }
    // The shot NAME against the reference REFERENCE.
    void ExpectShotAs(const std::string& name, const std::string& reference,
                      const std::string& folder = "app") const {
        const std::vector<uint16_t> pixels = Shot(name);
        if (!pixels.empty()) {
            EXPECT_TRUE(MatchesRefImage(pixels.data(), 240, 320, folder, reference)) << name;
        }
    }

    std::vector<std::string> m_serverArgs;
    bool m_serverStarted = false;
};

TEST_F(LoginFlow, LogsInByNumberOrPin) {
    // Marie has no password: her number or her code logs her in. Sophie, a
    // cashier, logs in by her code without her password. The manager's
    // number asks his: the right one is accepted, 99 sends him back to the
    // login.
    const std::string script = TypeNumber(kSampleWaiter) + "shot menu_mode0_service\nkey ESC\n" +
                               TypeCode(kSampleWaiterPin) + "shot menu_by_pin\nkey ESC\n" +
                               TypeCode(kSampleCashierPin) + "shot menu_mode3_cashier\nkey ESC\n" +
                               TypeNumber(kSampleManager) + "shot login_password\n" +
                               TypeCode(kSampleManagerPassword) + "shot menu_manager\nkey ESC\n" +
                               TypeNumber(kSampleManager) +
                               "type 99\nkey ENTER\nshot login_again\n" + kExit;
    TerminalRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("menu_mode0_service");
    ExpectShotAs("menu_by_pin", "menu_mode0_service");
    ExpectShot("menu_mode3_cashier");
    ExpectShot("login_password");
    ExpectShot("menu_manager");
    ExpectShotAs("login_again", "login_keypad", "flows");

    // Every return to the login downloads again; the first login pass sends
    // the terminal check flag the station starts with.
    const std::vector<LoginPassLog> passes = LoginPasses(Log());
    EXPECT_EQ(NewIdsA(passes), std::vector<int>({1, 0, 0, 0, 0, 0}));
    for (const LoginPassLog& pass : passes)
        EXPECT_FALSE(pass.Has("GETTABLE"));
}

TEST_F(LoginFlow, RefusesWrongPin) {
    // A code nobody has and a number above 200 log nobody in; each Enter
    // brings the keypad back after a new download. The access states are
    // asked again only once the last block is more than 5 s old.
    TerminalRun run = Run("type 9999\nkey ENTER\ntype 201\nkey ENTER\nshot login_again\n"
                          "wait 6000\ntype 9999\nkey ENTER\n" +
                          kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShotAs("login_again", "login_keypad", "flows");
    const std::vector<LoginPassLog> passes = LoginPasses(Log());
    ASSERT_EQ(NewIdsA(passes), std::vector<int>({1, 0, 0, 0}));
    for (size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(passes[i].Has("GETACCESSYSTEME"), i == 2);
        EXPECT_FALSE(passes[i].Has("CHECKEMAIL"));
    }
}

TEST_F(LoginFlow, BadgeLogsIn) {
    // The manager's badge logs him in without his password. Time clock and
    // then a badge within 5 s open the time clock of the badge's employee
    // (Marie); with 6 s between them the badge logs Marie in.
    const std::string waiterBadge = "scan ;" + std::string(kSampleWaiterPin) + "123\n";
    TerminalRun run =
        Run("scan " + std::string(kSampleManagerBadge) + "\nshot menu_badge\nkey ESC\n" +
            TapExtra(1) + waiterBadge + "shot clock_from_badge\n" + Tap(206, 302) + TapExtra(1) +
            "wait 6000\n" + waiterBadge + "shot menu_badge_late\nkey ESC\n" + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShotAs("menu_badge", "menu_manager");
    ExpectShotAs("menu_badge_late", "menu_mode0_service");

    const std::vector<LoginPassLog> passes = LoginPasses(Log());
    ASSERT_EQ(passes.size(), 6u);
    // The manager, then Time clock, then the badge that follows it, then
    // Time clock again, the late badge and the exit.
    EXPECT_FALSE(passes[0].Has("HORODATEUR"));
    EXPECT_FALSE(passes[1].Has("HORODATEUR"));
    EXPECT_TRUE(passes[2].Has("HORODATEUR"));
    EXPECT_FALSE(passes[4].Has("HORODATEUR"));
}

TEST_F(LoginFlow, RefusesEmployeeOfAnotherStation) {
    // Julie may work on station 2 only; the sample terminal is station 1.
    TerminalRun run = Run(TypeCode(kSampleOtherStationPin) +
                          "shot login_access_denied\nkey ENTER\nshot login_again\n" + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("login_access_denied");
    ExpectShotAs("login_again", "login_keypad", "flows");
    const std::vector<LoginPassLog> passes = LoginPasses(Log());
    ASSERT_EQ(NewIdsA(passes), std::vector<int>({1, 0}));
    // Nobody was logged in: no message check, no access question.
    EXPECT_TRUE(passes[0].requests.empty());
}

TEST_F(LoginFlow, RefusesAtTheMenuPass) {
    // Anne's profile has role 7: she is identified, then refused with
    // "Access denied!" at the menu pass. Leo's profile asks CHECKTERMINAL,
    // which answers station 2: "Assigned to workstation#2".
    PatchProfile(kSampleProfileTrainee, 125, 0x80);
    WriteControl("terminal-station 2\n");
    TerminalRun run =
        Run(TypeCode(kSampleNoAccessPin) + "shot menu_pass_access_denied\nkey ENTER\n" +
            TypeCode(kSampleTraineePin) + "shot menu_pass_assigned\nkey ENTER\n" + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Refused before her menu is drawn: the login screen is under the box.
    ExpectShotAs("menu_pass_access_denied", "login_access_denied");
    ExpectShot("menu_pass_assigned");
    std::vector<LoginPassLog> passes = LoginPasses(Log());
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_FALSE(passes[0].Has("CHECKTERMINAL"));
    ASSERT_TRUE(passes[1].Has("CHECKTERMINAL"));
    for (const LoggedRequest& r : passes[1].requests)
        if (r.keyword == "CHECKTERMINAL") {
            EXPECT_EQ(r.b, kSampleTrainee);
        }
    // A refused check leaves the flag clear.
    EXPECT_EQ(NewIdsA(passes), std::vector<int>({1, 0, 0}));

    // Assigned to this station: the menu comes, and the next login pass
    // tells the server the employee was checked.
    WriteControl("");
    const size_t before = Log().size();
    run = Run(TypeCode(kSampleTraineePin) + "key ESC\n" + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    passes = LoginPasses(LogSince(before));
    EXPECT_EQ(NewIdsA(passes), std::vector<int>({1, 1}));
}

TEST_F(LoginFlow, ExitCodeEndsTheProgram) {
    // The exit code typed after Functions only starts a new pass; a badge
    // whose first characters are the exit code is a code lookup.
    TerminalRun run = Run("type 6142\n" + TapExtra(4) + "scan ;6142999\n" + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(LoginPasses(Log()).size(), 3u);

    // Another exit code in the registry: 6142 is then a code like any other.
    SetExitCodeSetting("4321");
    size_t before = Log().size();
    run = Run("type 6142\nkey ENTER\ntype 4321\nkey ENTER\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(LoginPasses(LogSince(before)).size(), 2u);

    // A setting that is not 4 characters long falls back to 6142, so that an
    // empty Enter does not end the program.
    for (const std::string code : {"", "99"}) {
        SCOPED_TRACE(code);
        SetExitCodeSetting(code);
        before = Log().size();
        run = Run("key ENTER\ntype 99\nkey ENTER\n" + kExit);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(LoginPasses(LogSince(before)).size(), 3u);
    }
}

TEST_F(LoginFlow, ByNameChoosesFromTheList) {
    // By name with nothing typed: the waiters list; Marie's button (the
    // first) logs her in.
    TerminalRun run = Run(TapExtra(0) + "shot login_by_name\n" + Tap(40, 32) +
                          "shot menu_by_name\nkey ESC\n" + TapExtra(0) + Tap(197, 302) + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("login_by_name");
    ExpectShotAs("menu_by_name", "menu_mode0_service");
    // The list's Exit is a Cancel: a new login pass.
    EXPECT_EQ(LoginPasses(Log()).size(), 3u);
}

TEST_F(LoginFlow, CardRequiredRefusesTypedEntries) {
    // Settings byte 540: a typed number or code shows "Please use your ID"
    // and logs nobody in; a badge works, and the typed exit code still ends.
    PatchFile("setup.dat", 540, {1});
    TerminalRun run = Run(TypeNumber(kSampleWaiter) + "shot login_use_your_id\nkey ENTER\n"
                          "type 1001\nkey ENTER\nkey ENTER\n"
                          "scan ;1001123\nshot menu_badge\nkey ESC\n" +
                          kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("login_use_your_id");
    ExpectShotAs("menu_badge", "menu_mode0_service");
    EXPECT_EQ(LoginPasses(Log()).size(), 4u);
}

TEST_F(LoginFlow, QuickServiceOpensOrderFifty) {
    // The menu's Quick service button opens order 50 (asking its name, with
    // the lunch price mode at noon); its Exit releases it and, with auto
    // exit, Marie is logged out. Quick service at the login takes the same
    // action for her at once. Member opens its code box, which Enter with
    // nothing typed leaves.
    const char* tz = std::getenv("TZ");
    const std::string savedTz = tz != nullptr ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const long now = static_cast<long>(std::time(nullptr));
    m_serverArgs = {"--server-time", std::to_string(now - now % 86400 + 12 * 3600)};
    const std::string exitOrder = Tap(210, 280);
    TerminalRun run =
        Run(TypeNumber(kSampleWaiter) + TapExtra(2) + "key ENTER\nshot menu_quick_service\n" +
            exitOrder + "type " + std::to_string(kSampleWaiter + 1) + "\n" + TapExtra(3) +
            "key ENTER\n" + exitOrder + TypeNumber(kSampleWaiter) + TapExtra(5) + "key ENTER\n" +
            kExit);
    if (tz != nullptr)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("menu_quick_service");
    const std::vector<LoggedRequest> log = Log();
    std::vector<std::string> released;
    for (const LoggedRequest& r : log) {
        EXPECT_NE(r.keyword, "GETTABLE");
        if (r.keyword == "TRANSFERTABLEUNLOCK")
            released.push_back(r.note);
    }
    EXPECT_EQ(released, std::vector<std::string>({"unlock 50 0", "unlock 50 0"}));
    EXPECT_EQ(LoginPasses(log).size(), 4u);
}

TEST_F(LoginFlow, DeliveryModeMenuDownloadsCallerLines) {
    // Luc starts in delivery: number 4 reaches the delivery main menu, and
    // his passes download with b = 1.
    TerminalRun run =
        Run(TypeNumber(kSampleDeliveryWaiter) + "shot menu_mode1_delivery\nkey ESC\n" + kExit);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("menu_mode1_delivery");
    const std::vector<LoginPassLog> passes = LoginPasses(Log());
    ASSERT_EQ(passes.size(), 2u);
    int deliveryDownloads = 0;
    for (const LoggedRequest& r : passes[0].requests)
        deliveryDownloads += r.keyword == "GETNEWIDS" && r.a == 0 && r.b == 1 ? 1 : 0;
    EXPECT_EQ(deliveryDownloads, 1);
}

} // namespace
