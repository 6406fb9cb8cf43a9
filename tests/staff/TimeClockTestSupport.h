#pragma once
// Helpers of the time clock tests: the Paris time zone, the sample staff and
// time-clock settings put in place and taken back, a print job that spools
// into a temporary share, golden markup files, and a test server on loopback
// for the screen and its requests.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../flows/LinkFixture.h"
#include "StaffTestSupport.h"
#include "base/Numbers.h"
#include "data/SmallTables.h"
#include "link/LinkScreenFixture.h"
#include "printing/PrintJob.h"
#include "printing/ReceiptHeader.h"
#include "printing/SpoolRecord.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTimeClock.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeCard.h"
#include "staff/TimeClockSession.h"
#include "widgets/CalendarFields.h"
#include "widgets/MessagePanel.h"
#include "support/ParisZone.h"
#include "support/ServerLog.h"

// The local time of the fields under the time zone in force.
inline int32_t LocalTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                         int32_t second = 0) {
    return static_cast<int32_t>(MakeLocalTime(year, month, day, hour, minute, second));
}

// Message boxes that show their panel and record their texts.
class RecordingButton : public CMessageButton {
public:
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    static CMessagePanel* Make(const char* text) {
        Texts().push_back(text != nullptr ? text : "");
        return new RecordingButton(text);
    }
    explicit RecordingButton(const char* text) : CMessageButton(text) {}
};

// The markup of the main print job after its sales-recording block.
inline std::string PrintedMarkup() {
    constexpr size_t kFiscalBlock = 9 + 1688;
    std::string bytes(reinterpret_cast<const char*>(g_printJob.GetText()),
                      static_cast<size_t>(g_printJob.GetTextLength()));
    return bytes.size() >= kFiscalBlock ? bytes.substr(kFiscalBlock) : std::string();
}

// The markup with a line break after every line feed tag, as the golden
// files keep it.
inline std::string MarkupLines(const std::string& markup) {
    std::string out;
    for (char c : markup) {
        out += c;
        if (out.size() >= 4 && out.compare(out.size() - 4, 4, "[LF]") == 0)
            out += '\n';
    }
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

// Compares markup with tests/golden/staff/timeclock/<name>.txt; a mismatch
// names the first differing line and writes <name>_err.txt into the test
// output folder; UPDATE_GOLDEN=1 rewrites the file.
inline ::testing::AssertionResult MatchesTimeClockGolden(const std::string& markup,
                                                         const std::string& name) {
    const char* source = std::getenv("QUORIN_SOURCE_DIR");
    const std::string folder =
        std::string(source != nullptr ? source : "") + "/tests/golden/staff/timeclock";
    const std::string path = folder + "/" + name + ".txt";
    const std::string actual = MarkupLines(markup);
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::system(("mkdir -p '" + folder + "'").c_str());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << actual;
        return out ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "cannot write " << path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "missing golden file " << path;
    std::ostringstream all;
    all << in.rdbuf();
    const std::string expected = all.str();
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string la;
    std::string lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb)
        ++line;
    const std::string errPath = TestOutputFolder() + "/" + name + "_err.txt";
    mkdir(TestOutputFolder().c_str(), 0755);
    std::ofstream(errPath, std::ios::binary | std::ios::trunc) << actual;
    return ::testing::AssertionFailure()
           << name << ": first difference on line " << line << "\n expected: " << la
           << "\n actual:   " << lb << "\n (actual markup in " << errPath << ")";
}

// A screen test of the time clock: the headless screen of the dialog tests
// under Europe/Paris, the sample staff with the waiter logged in, the sample
// settings, job names and reasons, the receipt header of the sample
// business, and a main print job that spools into a temporary share (whose
// station folder is the data folder). Everything is put back afterwards.
class TimeClockTest : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        m_zone = std::make_unique<ParisZone>();
        m_config = std::make_unique<ConfigRecordsGuard>();
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("file93.dat", "");
        SetMasterStationSource(nullptr);

        ResetEmployees();
        BuildSampleStaff(g_employeeTable);
        BuildSampleClockJobs(g_employeeTable);
        g_employeeTable.SetCurrent(kSampleWaiter);
        BuildSampleTimeClockConfig(g_timeClockConfig);
        m_jobNames.assign(g_distributors.GetData(),
                          g_distributors.GetData() + CDistributorTable::kDataSize);
        BuildSampleJobNames(g_distributors);
        BuildSamplePunchReasons(g_punchReasons);
        m_header.assign(g_receiptHeader.GetData(),
                        g_receiptHeader.GetData() + CReceiptHeader::kSize);
        std::memset(g_receiptHeader.GetData(), 0, CReceiptHeader::kSize);
        std::strcpy(reinterpret_cast<char*>(g_receiptHeader.GetData()), "Chez Quorin");
        g_receiptHeader.GetData()[CReceiptHeader::kSizeFlags] = 0x07;

        m_printEnabled = g_printJob.IsEnabled();
        m_printerKind = g_printJob.GetPrinterKind();
        m_defaultPrinter = g_printJob.GetDefaultPrinter();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);

        RecordingButton::Texts().clear();
        SetMessagePanelMaker(RecordingButton::Make);
        SetNow(LocalTime(2026, 12, 15, 8, 52));
    }

    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        SetIdleLinkCheck(nullptr);
        g_printJob.SetEnabled(m_printEnabled);
        g_printJob.SetPrinterKind(m_printerKind, 0);
        g_printJob.SetDefaultPrinter(m_defaultPrinter);
        std::memcpy(g_receiptHeader.GetData(), m_header.data(), m_header.size());
        std::memcpy(g_distributors.GetData(), m_jobNames.data(), m_jobNames.size());
        std::memset(g_punchReasons.GetData(), 0, CPunchReasonTable::kDataSize);
        ResetEmployees();
        m_config.reset();
        m_zone.reset();
        LinkScreen::TearDown();
    }

    static void SetNow(int32_t t) { PlatSetUtcMillis(static_cast<int64_t>(t) * 1000 + 100); }

    // The test server on loopback with the control file's switches (read
    // again whenever the file changes), and the link of station 3. The
    // server answers with the fixed time serverTime, which the terminal's
    // clock follows at every request.
    void StartServer(const std::string& control, int32_t serverTime) {
        WriteControl("server-time " + std::to_string(serverTime) + "\n" + control);
        ASSERT_TRUE(m_server.Start(m_share.Path(), LogPath(), {"--control", ControlPath()}));
        delete g_serverLink;
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(3);
        // What the link start wrote on the screen is covered, so that a
        // message shown without a screen of its own is drawn on the backdrop.
        PaintBackdrop();
    }
    std::string ControlPath() const { return m_share.Join("control.txt"); }
    std::string LogPath() const { return m_share.Join("server.log"); }
    void WriteControl(const std::string& text) const {
        const std::string temporary = ControlPath() + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << text;
        }
        ASSERT_EQ(std::rename(temporary.c_str(), ControlPath().c_str()), 0);
    }
    // The log lines once there are at least count of them (10 s at most).
    std::vector<std::string> WaitLog(size_t count) const {
        return WaitLogLines(LogPath(), count, 10000);
    }
    // "KEYWORD a b" of each log line once there are count of them.
    std::vector<std::string> Requests(size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            out.push_back(JsonField(line, "keyword") + " " + JsonField(line, "a") + " " +
                          JsonField(line, "b"));
        return out;
    }
    // An echo request with b = kMarker and a number of its own in a, so
    // that the log shows everything before it.
    static constexpr int16_t kMarker = 777;
    void Marker() { Echo(*g_serverLink, "TESTECHO", ++m_markersSent, kMarker, Pattern(4)); }
    // The log lines up to and with the last marker sent.
    std::vector<std::string> WaitUntilMarker() const {
        const std::string number = std::to_string(m_markersSent);
        return WaitLogMarker(LogPath(), [&](const std::string& line) {
            return JsonField(line, "keyword") == "TESTECHO" &&
                   JsonField(line, "b") == std::to_string(kMarker) &&
                   JsonField(line, "a") == number;
        });
    }

    // The spool records the share's "file93.dat" holds.
    int32_t SpooledRecords() const {
        return static_cast<int32_t>(m_share.ReadFile("file93.dat").size() / SpoolRecord::kSize);
    }

    // A session of the employee on a card built by the sample (or left
    // empty), analysed at now.
    std::unique_ptr<CTimeClockSession> MakeSession(int32_t employee, bool sample = true) {
        auto session = std::make_unique<CTimeClockSession>(employee);
        if (sample)
            BuildSampleTimeCard(employee, *session->card);
        session->TakeBreakTypes();
        session->Analyse(GetNowSeconds());
        session->PrepareScreen();
        return session;
    }

    CTempDir m_share;
    CFlowServer m_server;
    int16_t m_markersSent = 0;
    std::unique_ptr<ParisZone> m_zone;
    std::unique_ptr<ConfigRecordsGuard> m_config;
    EnglishStation m_english;
    std::vector<uint8_t> m_jobNames;
    std::vector<uint8_t> m_header;
    int32_t m_printEnabled = 0;
    int32_t m_printerKind = 0;
    int32_t m_defaultPrinter = 0;
};
