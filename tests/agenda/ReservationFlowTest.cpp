// The reservation operations against the test server's store: numbering and
// saving, the deposit found and marked at settlement by number or telephone
// with each refusal, and a room stay moved to another room type.
#include "flows/LinkFixture.h"

#include "agenda/AgendaShots.h"
#include "agenda/RecordedMessages.h"

#include "agenda/AgendaConfig.h"
#include "agenda/ReservationLists.h"
#include "agenda/ReservationRecord.h"
#include "agenda/RoomTypeTable.h"
#include "base/Numbers.h"
#include "display/Font.h"
#include "display/MessageBox.h"
#include "platform/Png.h"
#include "sampledata/SampleAgenda.h"
#include "staff/EmployeeTable.h"
#include "support/RefImage.h"
#include "widgets/IconLibrary.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& g_messages = RecordedMessages();

class ReservationFlow : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        RecordMessages();
        BuildSampleAgendaConfig(g_agendaConfig);
    }
    void TearDown() override {
        SetMessagePanelMaker(nullptr);
        g_employeeTable.ClearCurrent();
        std::memset(g_agendaConfig.GetData(), 0, CAgendaConfig::kSize);
        LinkFlow::TearDown();
    }
    bool StartWith(const std::string& switches) {
        std::ofstream(m_share.Join("control.txt")) << switches;
        return StartServer({"--control", m_share.Join("control.txt")});
    }
    std::string Note(const std::string& line) const { return JsonField(line, "note"); }
    static void ExpectShot(const std::string& folder, const std::string& name) {
        ExpectAgendaShot(folder, name);
    }
};

TEST_F(ReservationFlow, NewReservationIsNumberedBeforeItIsSaved) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    g_employeeTable.SetCurrent(2);
    ReservationRecord record;
    record.SetKind(ReservationRecord::kTablePeriod);
    record.SetPersons(4);
    EXPECT_EQ(g_agendaConfig.PutReservation(-1, &record), 1);
    EXPECT_EQ(record.GetNumber(), 1001);
    EXPECT_EQ(record.GetChangedBy(), 2);
    // Numbered or existing: no number is asked.
    EXPECT_EQ(g_agendaConfig.PutReservation(-1, &record), 1);
    ReservationRecord existing;
    EXPECT_EQ(g_agendaConfig.PutReservation(0, &existing), 1);
    EXPECT_EQ(existing.GetNumber(), 0);
    EXPECT_EQ(g_agendaConfig.PutReservation(0, nullptr), 0);
    std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETRESERVATIONNUMBER");
    EXPECT_EQ(JsonField(log[1], "keyword"), "PUTRESERVATION");
    EXPECT_NE(Note(log[1]).find("id 3 number 1001 kind 1"), std::string::npos) << Note(log[1]);
    EXPECT_NE(Note(log[2]).find("id 4 number 1001"), std::string::npos) << Note(log[2]);
    EXPECT_NE(Note(log[3]).find("id 0 number 0"), std::string::npos) << Note(log[3]);
    // The number of a numbered record is not asked again: the next request
    // logged is the save after it.
    EXPECT_EQ(g_agendaConfig.GetReservationNumber(&record), 1);
    EXPECT_EQ(g_agendaConfig.PutReservation(0, &record), 1);
    EXPECT_EQ(JsonField(WaitLog(5).at(4), "keyword"), "PUTRESERVATION");
}

TEST_F(ReservationFlow, DepositIsFoundByNumberOrTelephoneAndMarkedUsed) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // By number: the 1174 confirmation answered YES.
    PlatLoadScript("key ENTER\n");
    int32_t number = 0;
    EXPECT_DOUBLE_EQ(g_agendaConfig.MarkReservationDeposit(0, "101", 0, &number), 20.0);
    EXPECT_EQ(number, 101);
    std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETRESERVATIONBYNUMBER");
    EXPECT_EQ(JsonField(log[0], "a"), "1");
    EXPECT_EQ(Note(log[0]), "key 0 101 id 0");
    EXPECT_EQ(JsonField(log[1], "keyword"), "MARKRESERVATIONDEPOSIT");
    EXPECT_EQ(Note(log[1]), "id 0");

    // By telephone, now used: the re-use question answered NO.
    PlatLoadScript("key ESC\n");
    number = 0;
    EXPECT_DOUBLE_EQ(g_agendaConfig.MarkReservationDeposit(0, "5555550101", 1, &number), 0.0);
    EXPECT_EQ(number, 0);
    // Quiet: no question at all for a used deposit.
    EXPECT_DOUBLE_EQ(g_agendaConfig.MarkReservationDeposit(1, "5555550101", 1, nullptr), 0.0);
    log = WaitLog(4);
    EXPECT_EQ(Note(log[2]), "key 1 5555550101 id 0");
    EXPECT_EQ(JsonField(log[3], "keyword"), "GETRESERVATIONBYNUMBER");
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ReservationFlow, DepositLookupRefusalsAreToldUnlessQuiet) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    struct Case {
        const char* key;
        int32_t kind;
        double expected;
        const char* message;
    };
    const Case cases[] = {
        {"999", 0, -1.0,
         "R\xE9servation non trouv\xE9"
         "e"},
        {"5555550102", 1, 0.0, "Aucun d\xE9p\xF4t\rsur cette r\xE9servation"},
    };
    for (const Case& c : cases) {
        for (int32_t quiet = 0; quiet <= 1; ++quiet) {
            g_messages.clear();
            PlatLoadScript("key ENTER\n");
            EXPECT_DOUBLE_EQ(g_agendaConfig.MarkReservationDeposit(quiet, c.key, c.kind, nullptr),
                             c.expected)
                << c.key;
            ASSERT_EQ(g_messages.size(), quiet ? 0u : 1u) << c.key;
            if (quiet == 0) {
                EXPECT_EQ(g_messages[0], c.message);
            }
        }
    }
}

TEST_F(ReservationFlow, LookupKeyGoesOutAsTwentyBytesWithItsKindByte) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    g_agendaConfig.MarkReservationDeposit(1, "12345678901234567890", 1, nullptr);
    std::vector<std::string> log = WaitLog(1);
    ASSERT_EQ(log.size(), 1u);
    // Kind byte 1, then 18 characters, then the NUL that ends the block.
    EXPECT_EQ(Note(log[0]), "key 1 123456789012345678 id -1");
}

TEST_F(ReservationFlow, DepositDateOutsideTheDayIsRefused) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    g_agendaConfig.GetData()[149] = 1;
    ReservationRecord later;
    later.SetStartTime(GetNowSeconds() + 86400 + 60);
    later.SetDeposit(15.0f);
    ASSERT_EQ(g_agendaConfig.PutReservation(-1, &later), 1);
    const std::string number = std::to_string(later.GetNumber());
    EXPECT_DOUBLE_EQ(g_agendaConfig.MarkReservationDeposit(1, number.c_str(), 0, nullptr), -1.0);
    EXPECT_TRUE(g_messages.empty());
    PlatLoadScript("key ENTER\n");
    EXPECT_DOUBLE_EQ(g_agendaConfig.MarkReservationDeposit(0, number.c_str(), 0, nullptr), -1.0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Mauvaise date");
}

TEST_F(ReservationFlow, QuietChecksCountTheStoredBookingsOfTheDay) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Dinner at 19:00 holds DUPONT's 4 persons; lunch at 12:00 MARTIN's 2.
    int32_t io = kSampleDinnerPeriod;
    EXPECT_EQ(g_agendaConfig.ShowTablePeriods(1, kSampleReservationDay, &io), 1);
    EXPECT_EQ(io, kSampleCapacity - 4);
    io = kSampleLunchPeriod;
    EXPECT_EQ(g_agendaConfig.ShowTablePeriods(1, kSampleReservationDay + 3600, &io), 1);
    EXPECT_EQ(io, kSampleCapacity - 2);
    // The next day has nothing booked.
    io = kSampleDinnerPeriod;
    EXPECT_EQ(g_agendaConfig.ShowTablePeriods(1, kSampleReservationDay + 86400, &io), 1);
    EXPECT_EQ(io, kSampleCapacity);
    // Golf: LEBLANC's 3 players on start 1 of course 0 (4 places); the
    // places run on up to the unlimited start.
    io = 1;
    int32_t from = 0;
    EXPECT_EQ(g_agendaConfig.ShowGolfStarts(1, kSampleReservationDay, &io, &from, 0), 1);
    EXPECT_EQ(io, 1);
    EXPECT_EQ(from, 1 + 4 * (kSampleUnlimitedStart - 2));
    io = 1;
    EXPECT_EQ(g_agendaConfig.ShowGolfStarts(1, kSampleReservationDay, &io, nullptr, 1), 1);
    EXPECT_EQ(io, 4);
    std::vector<std::string> log = WaitLog(5);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETTABLEPERIODS");
    EXPECT_EQ(JsonField(log[3], "keyword"), "GETGOLFSTARTS");
    EXPECT_EQ(Note(log[4]), "day " + std::to_string(kSampleReservationDay) + " course 1");
}

TEST_F(ReservationFlow, ChecksGiveUpAfterAMinuteWithoutTheServer) {
    ASSERT_TRUE(StartServer());
    CServerLink* link = StartLink(5);
    // While another request is open no request can be opened.
    ASSERT_EQ(link->OpenRequest("TESTECHO", 0, 0), 1);
    PlatLoadScript("key ENTER\nkey ENTER\n");
    const uint32_t before = PlatGetTickCount();
    int32_t io = kSampleDinnerPeriod;
    EXPECT_EQ(g_agendaConfig.ShowTablePeriods(1, kSampleReservationDay, &io), 0);
    EXPECT_GE(PlatGetTickCount() - before, 60000u);
    io = 1;
    EXPECT_EQ(g_agendaConfig.ShowGolfStarts(1, kSampleReservationDay, &io, nullptr, 0), 0);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[0], "Erreur de communication");
    int32_t size = 0;
    link->SendBlock(&size, sizeof size);
    link->CloseRequest();
}

TEST_F(ReservationFlow, GridsShowTheBookingsAndGiveTheChosenCode) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    g_iconLibrary.LoadBuiltInImages();
    BuildFonts();
    const std::string shots = m_share.Join("shots");
    std::system(("mkdir -p '" + shots + "'").c_str());
    PlatSetShotsFolder(shots);
    // The third shown period is dinner at 19:00, left column, second row.
    PlatLoadScript("shot table_periods\ntap 60 74\n");
    int32_t io = -1;
    EXPECT_EQ(g_agendaConfig.ShowTablePeriods(0, kSampleReservationDay, &io), kSampleDinnerPeriod);
    EXPECT_EQ(io, kSampleCapacity - 4);
    ExpectShot(shots, "table_periods");
    // Starts: the course button moves to course 1; start 1 there is in the
    // middle column of the first row.
    PlatLoadScript("shot golf_starts\ntap 60 12\ntap 120 42\n");
    int32_t sum = 0;
    io = -1;
    EXPECT_EQ(g_agendaConfig.ShowGolfStarts(0, kSampleReservationDay, &io, &sum, 0), 1001);
    EXPECT_EQ(io, 4);
    ExpectShot(shots, "golf_starts");
    // Exit gives the course's exit code; a time-out only refreshes.
    PlatLoadScript("wait 6000\ntap 200 300\n");
    EXPECT_EQ(g_agendaConfig.ShowGolfStarts(0, kSampleReservationDay, nullptr, nullptr, 1), -1001);
    std::vector<std::string> log = WaitLog(5);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(Note(log[3]), "day " + std::to_string(kSampleReservationDay) + " course 1");
    EXPECT_EQ(JsonField(log[4], "keyword"), "GETGOLFSTARTS");
    FreeFonts();
}

TEST_F(ReservationFlow, DayListMergesTheWebAndPicksAnEntry) {
    ASSERT_TRUE(StartWith("web-pending 2\nweb-reservation " +
                          std::to_string(kSampleReservationDay + 18 * 3600) + " 3 WEBGUEST\n"));
    StartLink(5);
    BuildFonts();
    const std::string shots = m_share.Join("shots");
    std::system(("mkdir -p '" + shots + "'").c_str());
    PlatSetShotsFolder(shots);
    // The list from 00:00 as the server gives it (DUPONT at 19:00, MARTIN at
    // 12:00) with the web guest of 18:00 before the first later entry; the
    // web line is picked.
    PlatLoadScript("shot reservations_list\ntap 120 25\n");
    const uint32_t before = PlatGetTickCount();
    uint8_t* slot = g_agendaConfig.PickReservation(0, 1, kSampleReservationDay, 9999, 0, "");
    ExpectShot(shots, "reservations_list");
    // Two answers not ready (the post's and the first poll's), a second
    // between the polls.
    EXPECT_GE(PlatGetTickCount() - before, 1000u);
    std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETTABLEPERIODDETAIL");
    EXPECT_EQ(JsonField(log[1], "keyword"), "POSTAGENDAWEB");
    EXPECT_EQ(JsonField(log[2], "keyword"), "GETAGENDAWEBRESULT");
    EXPECT_EQ(JsonField(log[2], "a"), "7");
    EXPECT_EQ(Note(log[2]), "ready 0 ticket 7");
    EXPECT_EQ(Note(log[3]), "ready 1 ticket 7");
    FreeFonts();
    ASSERT_NE(slot, nullptr);
    TablePeriodEntry picked;
    std::memcpy(picked.Bytes(), slot, TablePeriodEntry::kSize);
    EXPECT_EQ(std::string(picked.GetName()), "WEBGUEST");
    EXPECT_EQ(picked.GetId(), TablePeriodEntry::kWebId);
}

TEST_F(ReservationFlow, ListsRefuseAsTheServerAnswers) {
    ASSERT_TRUE(StartWith("period-holder 3\nweb-never-ready 1\n"));
    StartLink(5);
    // A period held by station 3 without reservations: its message, null.
    PlatLoadScript("key ENTER\n");
    EXPECT_EQ(g_agendaConfig.PickReservation(0, 1, kSampleReservationDay + 86400, 10, 0, ""),
              nullptr);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "P\xE9riode en acc\xE8s\rcaisse#3");
    // The web never answers: after a minute the user is told and the day's
    // list is shown without it (Exit).
    g_messages.clear();
    PlatLoadScript("key ENTER\ntap 200 300\n");
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(g_agendaConfig.PickReservation(0, 1, kSampleReservationDay, 9999, 0, ""), nullptr);
    EXPECT_GE(PlatGetTickCount() - before, 60000u);
    ASSERT_GE(g_messages.size(), 1u);
    EXPECT_EQ(g_messages.back(), "Erreur de communication");
}

} // namespace
