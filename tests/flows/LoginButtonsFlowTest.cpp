// The login keypad's buttons that need no login, through the real program on
// the sample share: the time clock of the employee whose number was typed,
// and the open receipt of an invoice, printed to the spool.
#include "StartupFixture.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "sampledata/SampleStaff.h"

namespace {

std::string Tap(int x, int y) {
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The login keypad's extra buttons: 1 Time clock, 2 Receipt.
std::string TapExtra(int i) {
    return Tap(185, 61 + 35 + 27 * i + 11);
}

const std::string kExit = "type 6142\nkey ENTER\n";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Local calendar times of the sample day are read in Europe/Paris, the
// terminal's zone in these runs.
class ParisZone {
public:
    ParisZone() {
        const char* tz = std::getenv("TZ");
        m_had = tz != nullptr;
        if (m_had)
            m_saved = tz;
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    ~ParisZone() {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static int64_t At(int hour, int minute) { return On(2026, 12, 15, hour, minute); }
    static int64_t On(int year, int month, int day, int hour, int minute) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&t));
    }

private:
    bool m_had = false;
    std::string m_saved;
};

class LoginButtonsFlow : public StartupFlow {
protected:
    void SetUp() override { MakeSampleShare(); }
    std::string Spool() const { return Share() + "/file93.dat"; }
    std::vector<std::string> Notes(const std::string& keyword) const {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::vector<std::string> notes;
        for (const LoggedRequest& r : ParseLog(LogPath()))
            if (r.keyword == keyword)
                notes.push_back(r.note);
        return notes;
    }
    ParisZone paris;
};

TEST_F(LoginButtonsFlow, TimeClockPunchesInTheTypedEmployee) {
    // Marie's number, then Time clock: her card is loaded, Accept punches her
    // in at 9:00 and saves it, and the punch receipt goes to the spool.
    ASSERT_TRUE(StartServer({"--server-time", std::to_string(ParisZone::At(9, 0))}));
    const int64_t spoolBefore = StampOf(Spool()).size;
    TerminalRun run = RunTerminal("type " + std::to_string(kSampleWaiter + 1) + "\n" + TapExtra(1) +
                                      Tap(148, 302) + kExit,
                                  120);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> notes = Notes("HORODATEUR");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].rfind("load " + std::to_string(kSampleWaiter), 0), 0u) << notes[0];
    EXPECT_EQ(notes[1].rfind("save " + std::to_string(kSampleWaiter), 0), 0u) << notes[1];
    const std::string punchIn = " in " + std::to_string(ParisZone::At(9, 0)) + " ";
    EXPECT_NE(notes[1].find(punchIn), std::string::npos) << notes[1];
    EXPECT_EQ((StampOf(Spool()).size - spoolBefore) % 25111, 0);
    EXPECT_GT(StampOf(Spool()).size, spoolBefore);
}

TEST_F(LoginButtonsFlow, NoonPunchOnTheServersDayAsksAReason) {
    // The sample's schedule lies on the server's day, 09:00 to 17:00: a
    // punch at noon is late whatever the day, and the reason touched first
    // in the list is saved with it.
    const struct {
        int year, month, day;
    } days[] = {{2026, 12, 15}, {2026, 12, 18}, {2027, 3, 28}, {2027, 3, 29}};
    for (const auto& d : days) {
        SCOPED_TRACE(std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                     std::to_string(d.day));
        // Each day's server starts over from the sample, with a log of its own.
        m_server.Stop();
        std::remove(LogPath().c_str());
        const int64_t noon = ParisZone::On(d.year, d.month, d.day, 12, 0);
        ASSERT_TRUE(StartServer({"--reset", "--server-time", std::to_string(noon)}));
        TerminalRun run =
            RunTerminal("type " + std::to_string(kSampleWaiter + 1) + "\n" + TapExtra(1) +
                            Tap(148, 302) + "wait 500\n" + Tap(60, 28) + "wait 500\n" + kExit,
                        120);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<std::string> notes = Notes("HORODATEUR");
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_NE(notes[1].find(" in " + std::to_string(noon) + " "), std::string::npos)
            << notes[1];
        EXPECT_NE(notes[1].find(" reasons 1 0 "), std::string::npos) << notes[1];
    }
}

TEST_F(LoginButtonsFlow, TimeClockWithoutAnEmployeeOpensNothing) {
    ASSERT_TRUE(StartServer());
    TerminalRun run = RunTerminal("type 9999\n" + TapExtra(1) + kExit, 120);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(Notes("HORODATEUR").empty());
}

TEST_F(LoginButtonsFlow, ReceiptPrintsTheInvoiceAmount) {
    // Settings byte 563 = 1: the receipt asks the invoice; 1234 is worth
    // 56.78 on the server.
    {
        std::fstream setup(Station("setup.dat"), std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(setup.is_open());
        setup.seekp(563);
        setup.put(1);
    }
    ASSERT_TRUE(StartServer());
    const std::string before = ReadBytes(Spool());
    TerminalRun run =
        RunTerminal(TapExtra(2) + "shot login_receipt\ntype 1234\nkey ENTER\n" + kExit, 120);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(Notes("GETFACTUREAMOUNT"), std::vector<std::string>({"invoice 1234"}));
    const std::string spool = ReadBytes(Spool());
    ASSERT_GT(spool.size(), before.size());
    const std::string added = spool.substr(before.size());
    EXPECT_EQ(added.size() % 25111, 0u);
    EXPECT_NE(added.find("#1234"), std::string::npos);
    EXPECT_NE(added.find("56.78"), std::string::npos);
}

} // namespace

namespace {

TEST_F(LoginButtonsFlow, TimeClockPunchPrintsTheLocationSheet) {
    // With the time clock's option to print the inventory after a punch,
    // Marie's punch is followed by the sheet of her location.
    WriteControl("timeclock-byte 18 1\n");
    ASSERT_TRUE(StartServer({"--server-time", std::to_string(ParisZone::At(9, 0))}));
    TerminalRun run = RunTerminal("type " + std::to_string(kSampleWaiter + 1) + "\n" + TapExtra(1) +
                                      Tap(148, 302) + kExit,
                                  120);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(Notes("HORODATEUR").size(), 2u);
    EXPECT_EQ(Notes("GETSPECIALINVENTORY"), std::vector<std::string>({"location 0"}));
    const std::string spool = ReadBytes(Spool());
    EXPECT_NE(spool.find("[ST]Emplacement#1[/ST]"), std::string::npos);
    EXPECT_NE(spool.find("Sel (CUTTER] fin"), std::string::npos) << "server text stays text";
}

} // namespace
