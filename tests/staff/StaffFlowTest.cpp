// The staff questions to the server against the test server on loopback:
// the access block and its 5-second window, the station check, the queue
// lane and the driver status, and what each does when its request cannot be
// opened because another one is still open.
#include "../flows/LinkFixture.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StaffTestSupport.h"
#include "data/IdStore.h"
#include "delivery/DeliverySettings.h"
#include "link/LinkScreenFixture.h"

namespace {

class StaffFlow : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        RecordingPanel::Texts().clear();
        SetMessagePanelMaker(RecordingPanel::Make);
        ResetEmployees();
        WriteControl("");
        ASSERT_TRUE(StartServer({"--control", ControlPath()}));
        StartLink(3);
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        ResetEmployees();
        SetStation(0);
        LinkFlow::TearDown();
    }

    std::string ControlPath() const { return m_share.Join("control.txt"); }
    void WriteControl(const std::string& text) const {
        const std::string temporary = ControlPath() + ".new";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << text;
        }
        ASSERT_EQ(std::rename(temporary.c_str(), ControlPath().c_str()), 0);
    }
    void SetStation(uint8_t station) {
        m_share.WriteFile("station/file1.dat", std::string(1, static_cast<char>(station)));
        g_idStore.Load();
    }
    // The keywords of the log, with b, once there are count lines.
    std::vector<std::string> Requests(size_t count) const {
        std::vector<std::string> out;
        for (const std::string& line : WaitLog(count))
            out.push_back(JsonField(line, "keyword") + " " + JsonField(line, "b"));
        return out;
    }
    // An echo request as a marker in the log.
    void Marker() { Echo(*g_serverLink, "TESTECHO", 0, 0, Pattern(4)); }

    ConfigRecordsGuard config;
    EnglishStation english;
};

TEST_F(StaffFlow, AccessBlockIsAskedAtMostEveryFiveSecondsUnlessForced) {
    WriteControl("access 4 155\naccess 9 240\n");
    auto table = std::make_unique<CEmployeeTable>();
    EXPECT_EQ(table->RefreshAccess(0), 1); // never refreshed: asks
    EXPECT_TRUE(table->IsClockedIn(4));
    EXPECT_TRUE(table->IsAssigned(4));
    EXPECT_EQ(table->GetShiftSlot(4), 1);
    EXPECT_EQ(table->GetShiftSlot(9), 7);
    PlatSleep(3000);
    EXPECT_EQ(table->RefreshAccess(0), 1); // within 5 s: no request
    PlatSleep(2000);
    EXPECT_EQ(table->RefreshAccess(0), 1); // 5 s exactly: still none
    EXPECT_EQ(table->RefreshAccess(1), 1); // forced: asks
    EXPECT_EQ(table->RefreshAccess(1), 1); // forced again: asks again
    PlatSleep(6000);
    EXPECT_EQ(table->RefreshAccess(0), 1); // older than 5 s: asks
    Marker();
    const std::vector<std::string> expected = {"GETACCESSYSTEME 0", "GETACCESSYSTEME 0",
                                               "GETACCESSYSTEME 0", "GETACCESSYSTEME 0",
                                               "TESTECHO 0"};
    EXPECT_EQ(Requests(5), expected);
    for (const std::string& line : WaitLog(5))
        EXPECT_EQ(JsonField(line, "trailing"), "0");
}

TEST_F(StaffFlow, StationCheckAdmitsThisStationOrNone) {
    SetStation(3);
    PutEmployee(g_employeeTable, 12, "Ana", "1012", "", 0);
    struct Case {
        int station;
        int32_t result;
        std::string message;
    };
    const Case cases[] = {{0, 1, ""}, {3, 1, ""}, {7, 0, "Assigned to workstation#7"}};
    for (const Case& c : cases) {
        WriteControl("terminal-station " + std::to_string(c.station) + "\naccess 12 1\n");
        g_employeeTable.ClearTerminalChecked();
        const std::vector<uint8_t> zeros = AccessBlock({});
        g_employeeTable.SetAccessStates(zeros.data());
        RecordingPanel::Texts().clear();
        PlatLoadScript("key ENTER\n");
        EXPECT_EQ(g_employeeTable.CheckTerminal(12), c.result) << c.station;
        EXPECT_EQ(g_employeeTable.IsTerminalChecked(), c.result) << c.station;
        // The reply's access block is unpacked whatever the station.
        EXPECT_TRUE(g_employeeTable.IsClockedIn(12)) << c.station;
        ASSERT_EQ(RecordingPanel::Texts().size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(RecordingPanel::Texts()[0], c.message);
        }
    }
    const std::vector<std::string> expected = {"CHECKTERMINAL 12", "CHECKTERMINAL 12",
                                               "CHECKTERMINAL 12"};
    EXPECT_EQ(Requests(3), expected);
}

TEST_F(StaffFlow, QueueLaneAndDriverAnswers) {
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
    CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
    PutEmployee(g_employeeTable, 7, "Lane", "1007", "", 1);
    PutEmployee(g_employeeTable, 8, "Driver", "1008", "", 2);
    PutEmployee(g_employeeTable, 9, "Other", "1009", "", 3);
    profiles.At(1).SetInt8(139, 2);
    profiles.At(2).SetInt8(26, 6);
    profiles.At(3).SetInt8(139, 1);
    struct Case {
        int answer;
        int32_t queueLane;
        int32_t driver;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}};
    for (const Case& c : cases) {
        WriteControl("queue-lane " + std::to_string(c.answer) + "\ndriver-status " +
                     std::to_string(c.answer) + "\n");
        EXPECT_EQ(g_employeeTable.CheckQueueLane(7), c.queueLane) << c.answer;
        EXPECT_EQ(g_employeeTable.GetDriverStatus(8), c.driver) << c.answer;
    }
    // Queue-lane mode 1 and employees who are no drivers ask nothing; nor
    // does a driver when deliveries are not dispatched.
    EXPECT_EQ(g_employeeTable.CheckQueueLane(9), 0);
    EXPECT_EQ(g_employeeTable.GetDriverStatus(9), 1);
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 1;
    EXPECT_EQ(g_employeeTable.GetDriverStatus(8), 1);
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 0;
    Marker();
    const std::vector<std::string> expected = {
        "CHECKQUEUELANE 7", "GETDRIVERSTATUS 8", "CHECKQUEUELANE 7", "GETDRIVERSTATUS 8",
        "CHECKQUEUELANE 7", "GETDRIVERSTATUS 8", "TESTECHO 0"};
    EXPECT_EQ(Requests(7), expected);
}

TEST_F(StaffFlow, ChecksThatCannotAskTheServerObject) {
    g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
    g_timeClockConfig.GetData()[16] = 1;
    CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
    PutEmployee(g_employeeTable, 7, "Lane", "1007", "", 1);
    PutEmployee(g_employeeTable, 8, "Driver", "1008", "", 2);
    profiles.At(1).SetInt8(139, 2);
    profiles.At(2).SetInt8(26, 6);
    const std::vector<uint8_t> block = AccessBlock({{7, 0x01}});
    g_employeeTable.SetAccessStates(block.data());
    g_employeeTable.ClearTerminalChecked();
    PlatSleep(10000); // the block is old: every check would ask again
    auto fresh = std::make_unique<CEmployeeTable>();
    PutEmployee(*fresh, 7, "Lane", "1007", "", 0);

    // Another request holds the link.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    PlatLoadScript("key ENTER\nkey ENTER\n");
    EXPECT_EQ(g_employeeTable.CheckTerminal(7), 0);
    EXPECT_EQ(g_employeeTable.IsTerminalChecked(), 0);
    EXPECT_EQ(g_employeeTable.CheckQueueLane(7), 1);
    EXPECT_EQ(g_employeeTable.GetDriverStatus(8), 0);
    // The clock-in check goes on with the last block.
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(1, 7), 1);
    EXPECT_EQ(g_timeClockConfig.CheckClockIn(1, 8), 0);
    // No block ever received: the gate refuses.
    EXPECT_EQ(fresh->CheckStationAccess(7, 1), 0);
    const std::vector<std::string> messages = {"Not available", "Not available"};
    EXPECT_EQ(RecordingPanel::Texts(), messages);

    // The held request completes as usual and nothing else was sent.
    int32_t size = 4;
    std::vector<uint8_t> field = Pattern(4);
    std::vector<uint8_t> back(4);
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->SendBlock(field.data(), size);
    g_serverLink->ReceiveBlock(back.data(), size);
    EXPECT_EQ(g_serverLink->CloseRequest(), 1);
    Marker();
    const std::vector<std::string> expected = {"TESTECHO 0", "TESTECHO 0"};
    EXPECT_EQ(Requests(2), expected);
}

} // namespace

namespace {

// The station check's refusal on the headless screen, against the test server.
class StaffServerScreen : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        std::u16string disk;
        for (char c : m_share.Path() + "/")
            disk.push_back(static_cast<char16_t>(c));
        SetFolders(u"", disk.c_str(), u"station");
        m_share.MakeFolder("station");
        m_share.WriteFile("station/file1.dat", std::string(1, '\x03'));
        g_idStore.Load();
        m_share.WriteFile("control.txt", "terminal-station 7\n");
        ASSERT_TRUE(m_server.Start(m_share.Path(), m_share.Join("server.log"),
                                   {"--control", m_share.Join("control.txt")}));
        g_serverLink = new CServerLink;
        g_serverLink->Initialize(3);
        PaintBackdrop(); // without the link's start-up text
    }
    void TearDown() override {
        delete g_serverLink;
        g_serverLink = nullptr;
        m_server.Stop();
        m_share.WriteFile("station/file1.dat", std::string(1, '\0'));
        g_idStore.Load();
        LinkScreen::TearDown();
    }

    CTempDir m_share;
    CFlowServer m_server;
    EnglishStation english;
};

TEST_F(StaffServerScreen, TerminalAssignedElsewhereScreen) {
    auto table = std::make_unique<CEmployeeTable>();
    PutEmployee(*table, 12, "Ana", "1012", "", 0);
    Script("shot terminal_assigned\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return table->CheckTerminal(12); }), 0);
    ExpectShotIn("staff", "terminal_assigned");
}

} // namespace
