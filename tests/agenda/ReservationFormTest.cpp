// The table and golf reservation forms and the agenda hub against the test
// server's store: the order of the requests, the refusals at open, the
// persons bound by the places left, void, the saves that cannot be sent,
// the tickets, the spread of a golf group and the hub's ways in.
#include "flows/LinkFixture.h"

#include "agenda/AgendaShots.h"
#include "agenda/RecordedMessages.h"

#include "agenda/AgendaConfig.h"
#include "agenda/ReservationLists.h"
#include "agenda/ReservationRecord.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "base/Numbers.h"
#include "data/CommerceSetup.h"
#include "display/Font.h"
#include "platform/Clock.h"
#include "printing/PrintJob.h"
#include "printing/SpoolRecord.h"
#include "sampledata/SampleAgenda.h"
#include "sampledata/SampleStaff.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "staff/JobProfileTable.h"
#include "support/ParisZone.h"
#include "widgets/CalendarFields.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the table, golf and room reservation forms, the agenda hub and the room grid with
// scripted taps and keys against a test server. Each test starts the server and link, loads its
// script before the call that runs the screen, then checks the result, the messages, the server's
// request log, the stored record or the printed tickets. The fixtures fill global tables and clear
// them again, so tests don't inherit state. The log grows through a whole test, and expected
// counts include earlier requests. RoomForms adds room types to the fixture of the table and golf
// forms.
std::vector<std::string>& g_messages = RecordedMessages();

// Taps on the rows and buttons of the forms.
std::string TableRow(int32_t k) {
    // Rows are 21 pixels high from y 31, and row 0 is the third band. Row 1 gives 31 + 63 + 10 =
    // 104, the middle of its band. Row 1 takes the name and row 2 the persons.
    return "tap 120 " + std::to_string(31 + 21 * (k + 2) + 10) + "\n";
}
std::string GolfRow(int32_t k) {
    // The golf form has lower rows, 15 pixels each, so row 2 is tapped at 31 + 60 + 7 = 98. Name
    // and persons are rows 1 and 2 here as well.
    return "tap 120 " + std::to_string(31 + 15 * (k + 2) + 7) + "\n";
}
const std::string kSave = "tap 120 300\n";
const std::string kExit = "tap 200 300\n";
const std::string kVoid = "tap 40 300\n";
const std::string kTournament = "tap 40 17\n";
// Yes to a question and OK on a message are the same key. They have two names so that a script
// shows which kind of box it answers; the order of the keys must follow the order of the boxes.
const std::string kYes = "key ENTER\n";
const std::string kNo = "key ESC\n";
const std::string kOk = "key ENTER\n";
// The start of every ticket (the empty receipt header of the sample) and its
// end, signed by Marie.
const std::string kHeader = "[RESET]"
                            "[CENTER][MAXSIZE][ST][/ST][/MAXSIZE][/CENTER][CR][LF]"
                            "[CENTER][MAXSIZE][ST][/ST][/MAXSIZE][/CENTER][CR][LF]"
                            "[CENTER][MAXSIZE][ST][/ST][/MAXSIZE][/CENTER][CR][LF]";
// The name printed here is that of the employee made current in SetUp, so changing that employee
// changes the end of every expected ticket.
const std::string kTail = "[ST]PAR:Marie Blanc[/ST][CR][LF][LF][LF][LF]"
                          "[ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST]"
                          "[CR][LF][CUTTER]";

// Prepares everything a form touches: time zone, message recording, agenda setup, staff, printer
// spool, fonts, icons and the folder for screen shots.
class ReservationForms : public LinkFlow {
protected:
    void SetUp() override {
        LinkFlow::SetUp();
        // The zone must be in place before m_day is worked out below, because MakeLocalTime
        // depends on it.
        m_zone = std::make_unique<ParisZone>();
        RecordMessages();
        BuildSampleAgendaConfig(g_agendaConfig);
        BuildSampleStaff(g_employeeTable);
        g_employeeTable.SetCurrent(kSampleWaiter);
        // Starts the spool file empty, so that Tickets returns only what this test prints.
        m_share.WriteFile("file93.dat", "");
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
        BuildFonts();
        g_iconLibrary.LoadBuiltInImages();
        m_shots = m_share.Join("shots");
        std::system(("mkdir -p '" + m_shots + "'").c_str());
        PlatSetShotsFolder(m_shots);
        // Midnight in Paris on the day daylight time begins. A form that added plain hours to
        // midnight would be an hour off in the evening: 19:00 is 18 hours after this, not 19.
        m_day = static_cast<int32_t>(MakeLocalTime(2026, 3, 29, 0, 0, 0));
    }
    // Undoes the global state set above and by the tests, including the message maker that some
    // tests replace and the results a golf booking hands back.
    void TearDown() override {
        FreeFonts();
        g_printJob.SetEnabled(0);
        g_printJob.ResetText(nullptr);
        SetMessagePanelMaker(nullptr);
        g_employeeTable.ClearCurrent();
        std::memset(g_agendaConfig.GetData(), 0, CAgendaConfig::kSize);
        g_agendaConfig.SetPickedResults(0.0f, 0);
        LinkFlow::TearDown();
        // The zone goes last, so local time stays that of Paris until the link fixture has been
        // taken down.
        m_zone.reset();
    }
    bool StartWith(const std::string& switches) {
        // The stream is a temporary, closed at the end of this statement, so the switches are on
        // disk before the server starts.
        std::ofstream(m_share.Join("control.txt")) << switches;
        return StartServer({"--control", m_share.Join("control.txt")});
    }
    // The note is the server's own summary of what a request carried, which lets a test check the
    // bytes sent without decoding them.
    std::string Note(const std::string& line) const { return JsonField(line, "note"); }
    // 11:00 on the sample reservations' day in Paris, on the server and the
    // terminal.
    static constexpr int32_t kArrivalsMorning = kSampleReservationDay + 10 * 3600;
    // Puts both clocks at the same instant, in seconds for the server and in milliseconds for the
    // terminal. Returns false if the server does not start, so callers wrap it in ASSERT_TRUE.
    bool StartAtArrivals() {
        if (!StartWith("server-time " + std::to_string(kArrivalsMorning) + "\n"))
            return false;
        StartLink(5);
        PlatSetUtcMillis(static_cast<int64_t>(kArrivalsMorning) * 1000);
        return true;
    }
    // The plain screen behind a box, whatever an earlier test left there.
    static void ClearScreen() { CScreenWindow window(0, 1, 0, 0); }
    // The keywords of the log from line from on.
    std::vector<std::string> Keywords(size_t count, size_t from = 0) const {
        std::vector<std::string> out;
        // The count is that of the whole log since the server started, not of the entries after
        // from. To get the last six of eight, a test passes 8 and 2.
        std::vector<std::string> log = WaitLog(count);
        // Runs to the end of the log rather than to count, so a request too many that is already
        // logged shows up in the comparison.
        for (size_t i = from; i < log.size(); ++i)
            out.push_back(JsonField(log[i], "keyword"));
        return out;
    }
    // The stored reservation id as the server gives it to a form.
    ReservationRecord Stored(int32_t id) const {
        // Looks the record up by id alone: telephone, day and period go out as zeros. The blocks
        // must be sent and received in this order. The lookup is itself logged as a
        // FINDRESERVATIONTABLE, so tests check their log before calling this.
        ReservationRecord record;
        char phone[11] = {};
        int32_t day = 0;
        int16_t period = 0;
        int32_t found = 0;
        int16_t words[2] = {};
        EXPECT_EQ(g_serverLink->OpenRequest("FINDRESERVATIONTABLE", 0, 0), 1);
        g_serverLink->SendBlock(phone, sizeof phone);
        g_serverLink->SendBlock(&day, sizeof day);
        g_serverLink->SendBlock(&period, sizeof period);
        g_serverLink->SendBlock(&id, sizeof id);
        g_serverLink->ReceiveBlock(record.Bytes(), ReservationRecord::kSize);
        g_serverLink->ReceiveBlock(&found, sizeof found);
        g_serverLink->ReceiveBlock(words, sizeof words);
        g_serverLink->CloseRequest();
        return record;
    }
    // The job texts spooled so far, after their sales-recording block.
    std::vector<std::string> Tickets() const {
        // 1697 characters come before the ticket in a job text and are cut off below. A text no
        // longer than that is returned whole instead of failing in substr.
        constexpr size_t kFiscalBlock = 9 + 1688;
        std::vector<std::string> out;
        const std::string file = m_share.ReadFile("file93.dat");
        // Steps by whole records; a last piece shorter than a record is not read.
        for (size_t at = 0; at + SpoolRecord::kSize <= file.size(); at += SpoolRecord::kSize) {
            SpoolRecord record;
            std::memcpy(record.Bytes(), file.data() + at, SpoolRecord::kSize);
            std::string text(file.data() + at + SpoolRecord::kText,
                             static_cast<size_t>(record.GetTextLength()));
            out.push_back(text.size() > kFiscalBlock ? text.substr(kFiscalBlock) : text);
        }
        return out;
    }
    void ExpectShot(const std::string& name) const { ExpectAgendaShot(m_shots, name); }

    // Held by pointer so that SetUp and TearDown decide when the zone begins and ends.
    std::unique_ptr<ParisZone> m_zone;
    std::string m_shots;
    int32_t m_day = 0;
};

TEST_F(ReservationForms, NewTableReservationIsHeldNumberedSavedPrintedAndReleased) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    PlatLoadScript(TableRow(1) + "type Durand [CUTTER]\nkey ENTER\nshot table_form\n" + kSave +
                   kNo);
    // Id -1 asks for a new reservation; the result 1 means that it was saved.
    EXPECT_EQ(
        g_agendaConfig.EditTableReservation(m_day, -1, kSampleDinnerPeriod, 4, 0, "5551234567", 0),
        1);
    ExpectShot("table_form");
    EXPECT_TRUE(g_messages.empty());
    const std::vector<std::string> keywords = Keywords(5);
    // The find request takes hold of the period and the unlock gives it back, so the unlock has to
    // come after the save. The number is fetched before the save because the record carries it.
    EXPECT_EQ(keywords, (std::vector<std::string>{"FINDRESERVATIONTABLE", "GETTABLEPERIODS",
                                                  "GETRESERVATIONNUMBER", "PUTRESERVATION",
                                                  "UNLOCKTABLEPERIODS"}));
    std::vector<std::string> log = WaitLog(5);
    EXPECT_EQ(Note(log[0]), "phone 5551234567 day " + std::to_string(m_day) +
                                " period 10 id -1 holder 0 count 0");
    // 19:00 local on the day daylight time begins: 17:00 UTC.
    const int32_t nineteen = static_cast<int32_t>(MakeLocalTime(2026, 3, 29, 19, 0, 0));
    EXPECT_EQ(nineteen, 1774803600);
    // The new record went out with id -1 and was stored as 3, after the sample's own reservations.
    // Later tests count on that id.
    EXPECT_NE(Note(log[3]).find("id 3 number 1001 kind 1 status 0 persons 4 place 0 course 0 "
                                "start 1774803600"),
              std::string::npos)
        << Note(log[3]);
    const ReservationRecord stored = Stored(3);
    // The name typed as "Durand" is stored in capitals, with the bracketed word still as typed;
    // only the ticket alters the bracket.
    EXPECT_EQ(std::string(stored.GetName()), "DURAND [CUTTER]");
    EXPECT_EQ(std::string(stored.GetPhone()), "5551234567");
    EXPECT_EQ(stored.GetCreatedBy(), kSampleWaiter);
    EXPECT_EQ(stored.GetLanguage(), 1);
    // The ticket, whole: the typed name cannot cut the paper.
    const std::vector<std::string> tickets = Tickets();
    ASSERT_EQ(tickets.size(), 1u);
    // The printed number is month, day and a five-digit reservation number: 3, 29 and 01001 give
    // 32901001. In the name the opening bracket becomes a parenthesis, so the word no longer reads
    // as a printer command.
    EXPECT_EQ(tickets[0], kHeader +
                              "[LARGE][CENTER][ST]R\xC9SERVATION[/ST][/CENTER][/LARGE][CR][LF]"
                              "[LARGE][CENTER][ST]#32901001[/ST][/LARGE][/CENTER][CR][LF][LF]"
                              "[ST]D\xE9p\xF4t:$0.00[/ST][CR][LF]"
                              "[ST]Nom:DURAND (CUTTER][/ST][CR][LF]"
                              "[ST]Nb pers.: 4[/ST][CR][LF]"
                              "[ST]Date:Dim., 29 Mars 2026[/ST][CR][LF]"
                              "[ST]Heure:19:00[/ST][CR][LF][LF]" +
                              kTail);
}

TEST_F(ReservationForms, ExistingReservationKeepsItsOtherBytesAndItsPersonsStayWithinThePlaces) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    ReservationRecord record;
    record.SetKind(ReservationRecord::kTablePeriod);
    record.SetName("ROUX");
    record.SetPhone("5557654321");
    record.SetStartTime(g_agendaConfig.GetPeriodStartTime(m_day, kSampleDinnerPeriod));
    record.SetPersons(3);
    // The form must send back the record it received, not one rebuilt from the fields on screen.
    // These two marks would be lost in a rebuild.
    record.SetUInt8(300, 0x5A); // a byte the terminal does not read
    record.SetUInt8(552, 0xA5);
    // Stored as id 3, which the form is opened with below.
    ASSERT_EQ(g_agendaConfig.PutReservation(-1, &record), 1);
    // 20 places, 3 of them this reservation's: 21 is refused, 20 taken.
    PlatLoadScript(TableRow(2) + "type 21\nkey ENTER\n" + kOk + TableRow(2) +
                   "type 20\nkey ENTER\n" + kSave + kNo);
    EXPECT_EQ(
        g_agendaConfig.EditTableReservation(m_day, 3, kSampleDinnerPeriod, 1, 0, "5557654321", 0),
        1);
    ASSERT_EQ(g_messages.size(), 1u);
    // The upper bound is the free places plus the reservation's own: 17 + 3 = 20. Without its own
    // share, the form would refuse a size that fits.
    EXPECT_EQ(g_messages[0], "Minimum = 1\rMaximum=20");
    // Skips the two requests of the setup above. Two typed counts and one save make three
    // GETTABLEPERIODS; a save with no count typed, as in the test before, makes one.
    EXPECT_EQ(Keywords(8, 2), (std::vector<std::string>{"FINDRESERVATIONTABLE", "GETTABLEPERIODS",
                                                        "GETTABLEPERIODS", "GETTABLEPERIODS",
                                                        "PUTRESERVATION", "UNLOCKTABLEPERIODS"}));
    // An existing reservation is asked no existence question, though the
    // server knows one for the date.
    EXPECT_NE(Note(WaitLog(8)[2]).find("id 3 holder 0 count 1"), std::string::npos);
    const ReservationRecord stored = Stored(3);
    EXPECT_EQ(stored.GetUInt8(300), 0x5A);
    EXPECT_EQ(stored.GetUInt8(552), 0xA5);
    EXPECT_EQ(stored.GetPersons(), 20);
    EXPECT_EQ(stored.GetKind(), ReservationRecord::kTablePeriod);
    EXPECT_EQ(std::string(stored.GetName()), "ROUX");
    // Saving a change to an existing reservation prints no ticket, unlike a new one.
    EXPECT_TRUE(Tickets().empty());
}

TEST_F(ReservationForms, PeriodHeldByAnotherStationIsToldAndNotReleased) {
    // Makes the server answer the find request with station 3 as holder of the period.
    ASSERT_TRUE(StartWith("find-holder 3\n"));
    StartLink(5);
    PlatLoadScript(kOk);
    EXPECT_EQ(
        g_agendaConfig.EditTableReservation(m_day, -1, kSampleDinnerPeriod, 2, 0, "5551112222", 0),
        0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "P\xE9riode en acc\xE8s\rcaisse#3");
    // The next request logged is the one made after the form.
    int32_t io = kSampleDinnerPeriod;
    // A quiet check sent only as a marker. Had the form released the period, UNLOCKTABLEPERIODS
    // would stand between the two requests; the hold belongs to station 3 and must be left alone.
    g_agendaConfig.ShowTablePeriods(1, m_day, &io);
    EXPECT_EQ(Keywords(2), (std::vector<std::string>{"FINDRESERVATIONTABLE", "GETTABLEPERIODS"}));
}

TEST_F(ReservationForms, NoToTheExistenceQuestionReleasesThePeriod) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // DUPONT's telephone already holds a reservation that day.
    PlatLoadScript(kNo);
    EXPECT_EQ(g_agendaConfig.EditTableReservation(kSampleReservationDay, -1, kSampleDinnerPeriod, 2,
                                                  0, "5555550101", 0),
              0);
    // The question comes after the find request, which already holds the period. Answering No must
    // therefore still release it, though nothing is saved.
    EXPECT_EQ(Keywords(2),
              (std::vector<std::string>{"FINDRESERVATIONTABLE", "UNLOCKTABLEPERIODS"}));
    EXPECT_NE(Note(WaitLog(2)[0]).find("count 1"), std::string::npos);
}

TEST_F(ReservationForms, VoidAsksForTheDepositFirstThenSavesTheVoid) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // DUPONT holds a deposit of 20.00: NO to voiding it, YES to the void.
    PlatLoadScript(kVoid + kNo + kYes);
    // A void gives result 0, the same as leaving without saving; only the log shows the
    // difference. The 1 person passed here doesn't matter for a stored reservation, whose 4
    // persons are sent.
    EXPECT_EQ(g_agendaConfig.EditTableReservation(kSampleReservationDay, 0, kSampleDinnerPeriod, 1,
                                                  0, "5555550101", 0),
              0);
    EXPECT_EQ(Keywords(3), (std::vector<std::string>{"FINDRESERVATIONTABLE", "PUTRESERVATION",
                                                     "UNLOCKTABLEPERIODS"}));
    const std::string put = Note(WaitLog(3)[1]);
    // Status 99 marks the reservation as void. The record is saved under its id with that status,
    // not deleted.
    EXPECT_NE(put.find("id 0 number 101 kind 1 status 99 persons 4 place 12"), std::string::npos)
        << put;
    // No to the deposit question leaves the 20.00 in the voided record.
    EXPECT_NE(put.find("deposit 20.00"), std::string::npos) << put;
}

// A request held open between two messages of the form, so that the save in
// between cannot be opened; the messages are recorded as RecordingPanel does.
class HoldingPanel : public CMessagePanel {
public:
    explicit HoldingPanel(const char* text);
    void DrawPanel() override {}
    // Reports no click, so the scripts close this box with a key.
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

// Each message flips the link: the first opens a request that blocks the others, the next ends it.
HoldingPanel::HoldingPanel(const char* text) {
    RecordedMessages().emplace_back(text);
    // Static, so it outlives the panel and the test. A test using this panel must show an even
    // number of messages, or the next one would begin with the roles swapped.
    static bool held = false;
    if (!held) {
        // Counts as held only if the request really opened; otherwise the next message tries
        // again.
        held = g_serverLink->OpenRequest("TESTECHO", 0, 0) == 1;
    } else {
        // A size of zero goes out as the whole content of the echo request before it is closed.
        int32_t size = 0;
        g_serverLink->SendBlock(&size, sizeof size);
        g_serverLink->CloseRequest();
        held = false;
    }
}

TEST_F(ReservationForms, VoidThatCannotBeSentIsToldAndTheFormStays) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Replaces the recording maker set in SetUp, which is why HoldingPanel records its text
    // itself.
    SetMessagePanelMaker([](const char* text) -> CMessagePanel* { return new HoldingPanel(text); });
    // MARTIN, no deposit: 99 persons is refused (the link is then held), the
    // void cannot be sent (the link is released), Exit. Her sample time is
    // 13:00 in Paris, outside the lunch period: 20 free plus her 2.
    PlatLoadScript(TableRow(2) + "type 99\nkey ENTER\n" + kOk + kVoid + kYes + kOk + kExit);
    // The failed void does not end the form: it takes the Exit at the end of the script to leave,
    // with result 0.
    EXPECT_EQ(g_agendaConfig.EditTableReservation(kSampleReservationDay, 1, kSampleLunchPeriod, 1,
                                                  0, "5555550102", 0),
              0);
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Minimum = 1\rMaximum=22", "Erreur interne"}));
    // TESTECHO stands where the void's PUTRESERVATION would have been. The unlock gets through
    // because the second message had already freed the link.
    EXPECT_EQ(Keywords(4), (std::vector<std::string>{"FINDRESERVATIONTABLE", "GETTABLEPERIODS",
                                                     "TESTECHO", "UNLOCKTABLEPERIODS"}));
}

TEST_F(ReservationForms, GolfGroupIsSpreadOverTheNextStartWithOneNumberAndItsGreenFees) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Six players at 08:00 (4 places) on a day without bookings: 4 there, 2
    // at 08:10; a tournament.
    PlatLoadScript(GolfRow(2) + "type 6\nkey ENTER\n" + GolfRow(1) +
                   "type Leduc\nkey ENTER\nshot golf_form\n" + kTournament + kSave + kNo);
    // The call names start 0 of course 0 and no group size; the script types the 6 players on the
    // form.
    EXPECT_EQ(g_agendaConfig.EditGolfReservation(m_day, -1, 0, 0, "5559876543", 0, 0), 1);
    ExpectShot("golf_form");
    EXPECT_TRUE(g_messages.empty());
    // One number is fetched for the whole group. The starts are asked again between the two saves,
    // before the remaining players are placed on the next one.
    EXPECT_EQ(Keywords(9),
              (std::vector<std::string>{"FINDRESERVATIONGOLF", "GETGOLFSTARTS", "GETGOLFSTARTS",
                                        "GETGOLFSTARTS", "GETRESERVATIONNUMBER", "PUTRESERVATION",
                                        "GETGOLFSTARTS", "PUTRESERVATION", "UNLOCKGOLFSTARTS"}));
    std::vector<std::string> log = WaitLog(9);
    EXPECT_EQ(Note(log[0]), "phone 5559876543 day " + std::to_string(m_day) +
                                " start 0 course 0 id -1 holder 0 count 0");
    // A golf record keeps midnight of the day as its start time; the hour comes from its place,
    // the number of the start. Place 0 is 08:00 and place 1 is 08:10.
    EXPECT_NE(Note(log[5]).find("id 3 number 1001 kind 0 status 0 persons 4 place 0 course 0 "
                                "start " +
                                std::to_string(m_day)),
              std::string::npos)
        << Note(log[5]);
    // The rest of the group, 6 - 4 = 2, gets a record of its own with the same number 1001.
    EXPECT_NE(Note(log[7]).find("id 4 number 1001 kind 0 status 0 persons 2 place 1"),
              std::string::npos)
        << Note(log[7]);
    // The quantity handed back covers the whole group, not only the players of the first record.
    EXPECT_EQ(g_agendaConfig.GetPickedValue(), 6.0f);
    EXPECT_EQ(g_agendaConfig.GetPickedStart(), kSampleGreenFeeItem);
    const std::vector<std::string> tickets = Tickets();
    // One ticket for each start, with the same number; they differ in the persons, the letter and
    // the hour.
    ASSERT_EQ(tickets.size(), 2u);
    const std::string head = kHeader +
                             "[LARGE][CENTER][ST]R\xC9SERVATION[/ST][/CENTER][/LARGE][CR][LF]"
                             "[LARGE][CENTER][ST]#32901001[/ST][/LARGE][/CENTER][CR][LF][LF]"
                             "[ST]D\xE9p\xF4t:$0.00[/ST][CR][LF]"
                             "[ST]Nom:LEDUC[/ST][CR][LF]";
    EXPECT_EQ(tickets[0], head +
                              "[ST]Nb pers.: 4[/ST][CR][LF]"
                              "[ST]Date:Dim., 29 Mars 2026[/ST][CR][LF]"
                              "[ST]Parcours Nord - A 8H00[/ST][CR][LF]"
                              "[ST]***Tournoi***[/ST][LF]" +
                              kTail);
    EXPECT_EQ(tickets[1], head +
                              "[ST]Nb pers.: 2[/ST][CR][LF]"
                              "[ST]Date:Dim., 29 Mars 2026[/ST][CR][LF]"
                              "[ST]Parcours Nord - B 8H10[/ST][CR][LF]"
                              "[ST]***Tournoi***[/ST][LF]" +
                              kTail);
}

TEST_F(ReservationForms, HubAsksTheKindOnlyWhenTwoAreOpen) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Tables and golf: the question, Table, then Exit in the date picker.
    ClearScreen();
    // Bit 0 of this byte opens the table agenda and bit 1 the golf one. With both set the hub has
    // to ask which is meant.
    g_agendaConfig.GetData()[150] = 0x03;
    PlatLoadScript("shot agenda_kind\ntap 60 185\ntap 206 300\n");
    g_agendaConfig.ShowAgenda(-1, -1, 0);
    ExpectShot("agenda_kind");
    // Tables only: straight to the date picker.
    g_agendaConfig.GetData()[150] = 0x01;
    // The script holds only the Exit tap of the date picker, so a question shown first would take
    // the tap meant for it.
    PlatLoadScript("tap 206 300\n");
    g_agendaConfig.ShowAgenda(-1, -1, 0);
    // Nothing open to this employee: the hub returns at once.
    g_agendaConfig.GetData()[150] = 0x00;
    // Runs without a new script: the hub has to come back without waiting for any input.
    g_agendaConfig.ShowAgenda(-1, -1, 0);
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ReservationForms, HubBooksAPeriodDirectlyAfterThePartySizeAndTheTelephone) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // A closed period asked directly is not available.
    PlatLoadScript(kOk);
    // Arguments are the kind (0 tables, 1 golf), the period or start, and a time. Period 0 is
    // closed in the sample.
    g_agendaConfig.ShowAgenda(0, 0, m_day + 3600);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Non disponible");
    g_messages.clear();
    // Dinner: 25 persons is more than the 20 places, 4 are taken; the
    // telephone keypad starts with the area code.
    ClearScreen();
    PlatLoadScript("shot party_size\ntype 25\nkey ENTER\n" + kOk +
                   "type 4\nkey ENTER\ntype 1234567\nkey ENTER\n" + kSave + kNo);
    g_agendaConfig.ShowAgenda(0, kSampleDinnerPeriod, m_day + 3600);
    ExpectShot("party_size");
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Minimum = 1\rMaximum=20"}));
    // The log covers both calls to the hub, the refused period included. The last GETTABLEPERIODS
    // follows the find request, so the places are checked again once the period is held.
    EXPECT_EQ(Keywords(9), (std::vector<std::string>{
                               "GETTABLEPERIODS", "GETTABLEPERIODS", "GETTABLEPERIODS",
                               "GETTABLEPERIODS", "FINDRESERVATIONTABLE", "GETTABLEPERIODS",
                               "GETRESERVATIONNUMBER", "PUTRESERVATION", "UNLOCKTABLEPERIODS"}));
    // The time given to the hub was 01:00, yet the booking starts at 19:00: the time only picks
    // the day, and the period sets the hour.
    EXPECT_NE(Note(WaitLog(9)[7]).find("persons 4 place 0 course 0 start 1774803600"),
              std::string::npos);
    // Only seven digits were typed; the keypad already held 555, which gives the ten digits
    // stored.
    EXPECT_EQ(std::string(Stored(3).GetPhone()), "5551234567");
}

TEST_F(ReservationForms, HubListAskedJustAfterMidnightLooksBackToTheDayBefore) {
    const int64_t now = MakeLocalTime(2026, 3, 30, 0, 10, 25);
    // The server keeps the station's clock where the test puts it.
    ASSERT_TRUE(StartWith("server-time " + std::to_string(now) + "\n"));
    StartLink(5);
    // The look-back in minutes: the list starts this long before now.
    g_agendaConfig.GetData()[108] = 30;
    PlatSetUtcMillis(now * 1000);
    // The grid, its list (empty: told), the grid again, Exit.
    PlatLoadScript("tap 148 300\n" + kOk + "tap 206 300\n");
    g_agendaConfig.ShowAgenda(0, -1, static_cast<int32_t>(now));
    EXPECT_EQ(Keywords(4), (std::vector<std::string>{"GETTABLEPERIODS", "GETTABLEPERIODDETAIL",
                                                     "POSTAGENDAWEB", "GETTABLEPERIODS"}));
    // 00:10 less 30 minutes is 23:40 of 29 March, local.
    EXPECT_EQ(MakeLocalTime(2026, 3, 29, 23, 40, 0), 1774820400);
    // rfind with position 0 tests that the note begins with this text; what follows is left open.
    EXPECT_EQ(Note(WaitLog(4)[1]).rfind("start 1774820400 word 9999", 0), 0u)
        << Note(WaitLog(4)[1]);
}

TEST_F(ReservationForms, GolfKeyOfTheOrderScreenBooksItsStartAndHandsBackTheGreenFees) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Leftovers of an earlier booking. The checks below fail if the hub leaves them in place.
    g_agendaConfig.SetPickedResults(9.0f, 99);
    PlatLoadScript("type 1112223\nkey ENTER\n" + GolfRow(2) + "type 2\nkey ENTER\n" + kSave + kNo);
    g_agendaConfig.ShowAgenda(1, 0, m_day + 60);
    EXPECT_EQ(g_agendaConfig.GetPickedValue(), 2.0f);
    EXPECT_EQ(g_agendaConfig.GetPickedStart(), kSampleGreenFeeItem);
    // The start checked, checked again before the form, then the form's own
    // exchanges.
    EXPECT_EQ(Keywords(9), (std::vector<std::string>{
                               "GETGOLFSTARTS", "GETGOLFSTARTS", "FINDRESERVATIONGOLF",
                               "GETGOLFSTARTS", "GETGOLFSTARTS", "GETGOLFSTARTS",
                               "GETRESERVATIONNUMBER", "PUTRESERVATION", "UNLOCKGOLFSTARTS"}));
    // A full start is told and nothing is handed back.
    g_messages.clear();
    // Two bookings of 2 players fill the 4 places of start 1, the one asked for next.
    for (int32_t i = 0; i < 2; ++i) {
        ReservationRecord full;
        full.SetKind(ReservationRecord::kGolfStart);
        full.SetStartTime(m_day);
        full.SetPlace(1);
        full.SetPersons(2);
        ASSERT_EQ(g_agendaConfig.PutReservation(-1, &full), 1);
    }
    PlatLoadScript(kOk);
    g_agendaConfig.ShowAgenda(1, 1, m_day + 60);
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Complet"}));
    // The booking before left the green fee item here. The refusal has to reset it, or the caller
    // would sell green fees for a booking that was not made.
    EXPECT_EQ(g_agendaConfig.GetPickedStart(), 0);
}

TEST_F(ReservationForms, ArrivalIsConfirmedByTheReservedNumberOrATypedOne) {
    // No look-back: the arrivals from midnight, DUPONT (4 persons, id 0)
    // first.
    const int32_t now = kArrivalsMorning;
    ASSERT_TRUE(StartAtArrivals());
    const std::string kFirst = "tap 120 25\n";
    const std::string kCancel = "tap 103 292\n";
    // The reserved number's button; a typed 0 refused, then 3; Cancel.
    ClearScreen();
    // The second tap falls on the button that carries the reserved number of persons, so nothing
    // is typed.
    PlatLoadScript(kFirst + "shot confirm_persons\ntap 186 107\n");
    EXPECT_EQ(g_agendaConfig.ConfirmReservation(0), 1);
    ExpectShot("confirm_persons");
    PlatLoadScript(kFirst + "type 0\nkey ENTER\n" + kOk + "type 3\nkey ENTER\n");
    EXPECT_EQ(g_agendaConfig.ConfirmReservation(0), 1);
    PlatLoadScript(kFirst + kCancel);
    EXPECT_EQ(g_agendaConfig.ConfirmReservation(0), 0);
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Minimum = 1\rMaximum=999"}));
    // Five requests for three rounds: list and count, list and count, then the list alone.
    std::vector<std::string> log = WaitLog(5);
    ASSERT_EQ(log.size(), 5u);
    const std::string midnight = std::to_string(TruncateToMidnight(now));
    // The arrivals list sends the word 10000, where the hub's own list sends 9999.
    EXPECT_EQ(Note(log[0]).rfind("start " + midnight + " word 10000", 0), 0u) << Note(log[0]);
    EXPECT_EQ(JsonField(log[1], "keyword"), "NBPERSONNERESERVATION");
    EXPECT_EQ(Note(log[1]), "persons 4 id 0");
    EXPECT_EQ(Note(log[3]), "persons 3 id 0");
    // Cancel sends nothing: the last request is the third list.
    EXPECT_EQ(JsonField(log[4], "keyword"), "GETTABLEPERIODDETAIL");

    // An arrival that cannot be sent is told, not taken as recorded.
    g_messages.clear();
    // The refusal of 0 persons is the first message and blocks the link; the error about the
    // failed send is the second and frees it.
    SetMessagePanelMaker([](const char* text) -> CMessagePanel* { return new HoldingPanel(text); });
    PlatLoadScript(kFirst + "type 0\nkey ENTER\n" + kOk + "type 3\nkey ENTER\n" + kOk);
    EXPECT_EQ(g_agendaConfig.ConfirmReservation(0), 0);
    EXPECT_EQ(g_messages, (std::vector<std::string>{"Minimum = 1\rMaximum=999", "Erreur interne"}));
    // Two more than the five before: the list and the echo. No NBPERSONNERESERVATION went out, in
    // line with the result 0.
    log = WaitLog(7);
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(JsonField(log[6], "keyword"), "TESTECHO");
}

TEST_F(ReservationForms, TablesViewConfirmRecordsAnArrivalWhenOfferedToTheHost) {
    // The tables view's Confirm opens the arrivals from midnight; DUPONT's
    // reserved 4 are sent. Without the confirmation option, or for a host
    // who may not use the table agenda, Confirm is not there.
    ASSERT_TRUE(StartAtArrivals());
    const std::string kConfirm = "tap 32 303\n";
    const std::string kViewExit = "tap 206 303\n";
    struct Case {
        uint8_t option;
        // Bit 0 of the profile's byte 151 denies the table agenda when it is set, so 0x00 is the
        // host who may use it.
        uint8_t agendaRights;
        bool offered;
    };
    const Case cases[] = {{1, 0x00, true}, {0, 0x00, false}, {1, 0x01, false}};
    // The table hands out profiles as const. The test changes the live one and puts the old byte
    // back at the end.
    JobProfileRecord& profile = const_cast<JobProfileRecord&>(
        *g_employeeTable.GetProfile(g_employeeTable.GetCurrent()));
    const uint8_t rights = profile.GetUInt8(151);
    size_t logged = 0;
    for (const Case& c : cases) {
        g_agendaConfig.GetData()[109] = c.option;
        // Changes bit 0 alone and keeps the host's other rights as the sample has them.
        profile.SetUInt8(151, static_cast<uint8_t>((rights & ~0x01) | c.agendaRights));
        // Confirm is tapped in every case. Where it is not offered the tap must do nothing, and
        // the Exit tap after it closes the view.
        PlatLoadScript(kConfirm + (c.offered ? "tap 120 25\ntap 186 107\n" : "") + kViewExit);
        int32_t autoExit = 0;
        CEmployeeTablesScreen view("Tables", g_employeeTable.GetCurrent());
        EXPECT_EQ(view.Run(&autoExit, 0, 0, nullptr), -1);
        // The log is cumulative, so the expected total grows from 3 to 4 to 5 and each case looks
        // only at its own part.
        const std::vector<std::string> keywords = Keywords(logged + (c.offered ? 3 : 1), logged);
        logged += keywords.size();
        std::vector<std::string> expected = {"GETEMPLOYETABLES"};
        if (c.offered)
            expected = {"GETEMPLOYETABLES", "GETTABLEPERIODDETAIL", "NBPERSONNERESERVATION"};
        EXPECT_EQ(keywords, expected) << int(c.option) << " " << int(c.agendaRights);
    }
    profile.SetUInt8(151, rights);
    const std::vector<std::string> log = WaitLog(logged);
    EXPECT_EQ(Note(log[2]), "persons 4 id 0");
    EXPECT_TRUE(g_messages.empty());
}

} // namespace

namespace {

// Taps of the stay editor, the room grid and the room form.
const std::string kStayAccept = "tap 177 278\n";
const std::string kStayExit = "tap 62 278\n";
const std::string kStayPersons = "tap 120 148\n";
// Rows are 24 pixels high from y 45, so row 1 is tapped at 45 + 24 + 12 = 81. The tap is at the
// left edge, in front of the columns.
std::string GridRow(int32_t r) {
    return "tap 30 " + std::to_string(45 + 24 * r + 12) + "\n";
}
// The first row's bar in column c.
std::string GridBar(int32_t c) {
    // Columns are 43 pixels wide from x 63: column 1 gives 63 + 43 + 21 = 127. The y of 57 is the
    // middle of row 0.
    return "tap " + std::to_string(63 + 43 * c + 21) + " 57\n";
}
const std::string kChangeRoom = "tap 39 300\n";
const std::string kColumnsForward = "tap 114 300\n";
const std::string kGridExit = "tap 207 300\n";

// Dates are local noons and the parts count from 0 within the day. A reservation id of -1 stands
// for a stay not yet stored.
RoomStayEntry Stay(int32_t type, int32_t arrival, int32_t arrivalPart, int32_t departure,
                   int32_t departurePart, int32_t id, int32_t persons) {
    RoomStayEntry stay;
    stay.SetRoomType(type);
    stay.SetArrival(arrival, arrivalPart);
    stay.SetDeparture(departure, departurePart);
    stay.SetReservationId(id);
    stay.SetPersons(persons);
    return stay;
}

// The room forms on the sample's two room types and its stays (GAGNON in a
// Standard the night of 28-29 March 2026), two day parts "Matin", "Soir".
class RoomForms : public ReservationForms {
protected:
    void SetUp() override {
        ReservationForms::SetUp();
        BuildSampleRoomTypes(g_roomTypes);
        // Noon of 28 March, the day before daylight time begins, so that a stay of one night
        // crosses the change. It needs the zone set by the base SetUp.
        m_noon = static_cast<int32_t>(MakeLocalTime(2026, 3, 28, 12, 0, 0));
    }
    void TearDown() override {
        std::memset(g_roomTypes.GetData(), 0, CRoomTypeTable::kDataSize);
        ReservationForms::TearDown();
    }
    // Rewrites the switches while the server runs. The limit cases depend on the server taking up
    // the new ones without a restart.
    void Control(const std::string& switches) const {
        std::ofstream(m_share.Join("control.txt")) << switches;
    }
    int32_t m_noon = 0;
};

} // namespace

TEST_F(RoomForms, StayEditorOpensWithTheNextDayAndRefusesADepartureBeyondTheLimit) {
    // The switch gives room type, days after arrival and day part. Here the limit is the arrival
    // day itself, part 0, so every later departure is refused.
    ASSERT_TRUE(StartWith("room-limit 0 0 0\n"));
    StartLink(5);
    // No departure yet: the next day 12:00, across the change to daylight
    // time; 0 persons become 1. The limit is the arrival's morning: "*".
    RoomStayEntry stay = Stay(0, m_noon, 1, 0, 0, -1, 0);
    ClearScreen();
    // Accept is refused and confirmed, 0 persons is refused and confirmed, 3 is taken, then Exit.
    // Each refused step needs its own OK.
    PlatLoadScript("shot room_stay\n" + kStayAccept + kOk + kStayPersons + "type 0\nkey ENTER\n" +
                   kOk + kStayPersons + "type 3\nkey ENTER\n" + kStayExit);
    // Exit returns 0, yet the stay passed in has been changed: the editor writes into the caller's
    // record, as the checks below show.
    EXPECT_EQ(g_roomTypes.EditRoomStay(&stay), 0);
    ExpectShot("room_stay");
    // Only 82800 seconds after the arrival, 23 hours, because the clocks go forward that night.
    // Adding 86400 would give 13:00.
    EXPECT_EQ(stay.GetDeparture(), 1774778400);
    // The departure takes over the arrival's part, 1, although the stay came in with 0.
    EXPECT_EQ(stay.GetDeparturePart(), 1);
    EXPECT_EQ(stay.GetPersons(), 3);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[0].rfind("Date fin max.\r", 0), 0u) << g_messages[0];
    // Part 0 is printed by its name, "Matin", at the end of the message.
    EXPECT_EQ(g_messages[0].substr(g_messages[0].size() - 6), " Matin") << g_messages[0];
    const std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETMAXRESERVATIONDATECHAMBRE");
    EXPECT_EQ(JsonField(log[0], "a"), "0");
    EXPECT_EQ(JsonField(log[0], "b"), "1");
    EXPECT_EQ(Note(log[0]), "type 0 arrival " + std::to_string(m_noon) + " part 1 id -1 limit " +
                                std::to_string(m_noon) + " part 0");
    // A null stay is refused with 0 and opens no editor.
    EXPECT_TRUE(g_roomTypes.EditRoomStay(nullptr) == 0);
}

TEST_F(RoomForms, StayFitsUpToTheLimitTheServerGives) {
    ASSERT_TRUE(StartServer({"--control", m_share.Join("control.txt")}));
    StartLink(5);
    struct Case {
        const char* limit;
        int32_t days;
        int32_t part;
        int32_t accepted;
    };
    // The limit is day 3, part 1. Leaving in part 1 of that day fits and part 2 does not, but on
    // day 2 even part 3 fits, because the day is compared before the part. With no limit date at
    // all, even one night is refused.
    const Case cases[] = {
        {"room-limit 0 3 1\n", 3, 1, 1},
        {"room-limit 0 3 1\n", 3, 2, 0},
        {"room-limit 0 3 1\n", 2, 3, 1},
        {"room-limit 0 none\n", 1, 0, 0},
    };
    for (const Case& c : cases) {
        Control(c.limit);
        g_messages.clear();
        RoomStayEntry stay = Stay(0, m_noon, 1, LocalNoon(m_noon, c.days), c.part, -1, 2);
        // A refusal keeps the editor open behind its message, so those cases need an OK and an
        // Exit more.
        PlatLoadScript(kStayAccept + (c.accepted != 0 ? "" : kOk + kStayExit));
        EXPECT_EQ(g_roomTypes.EditRoomStay(&stay), c.accepted) << c.limit << c.days << c.part;
        EXPECT_EQ(g_messages.size(), c.accepted != 0 ? 0u : 1u) << c.limit << c.days << c.part;
    }
}

TEST_F(RoomForms, GridShowsTheStaysAndGivesTheAcceptedStay) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Superieure is the second row (codes STD, SUP); the stay editor
    // accepts its next-day stay.
    PlatLoadScript("shot room_grid\n" + GridRow(1) + kStayAccept);
    // The grid is asked for midnight; the stay and the request both carry noon of that day.
    const uint8_t* slot =
        g_agendaConfig.ShowRoomGrid(static_cast<int32_t>(MakeLocalTime(2026, 3, 28, 0, 0, 0)));
    ExpectShot("room_grid");
    ASSERT_NE(slot, nullptr);
    RoomStayEntry picked;
    // The slot is raw bytes, so it is copied into a typed record before its fields are read.
    std::memcpy(picked.Bytes(), slot, RoomStayEntry::kSize);
    EXPECT_EQ(picked.GetRoomType(), 1);
    EXPECT_EQ(picked.GetArrival(), m_noon);
    EXPECT_EQ(picked.GetArrivalPart(), 0);
    EXPECT_EQ(picked.GetDeparture(), 1774778400);
    EXPECT_EQ(picked.GetReservationId(), -1);
    const std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(JsonField(log[0], "keyword"), "GETRESERVATIONSCHAMBRE");
    EXPECT_EQ(Note(log[0]), "day " + std::to_string(m_noon) + " part 0 count 2");
    // The limit is asked only for the stay being edited, after the grid has been filled.
    EXPECT_EQ(JsonField(log[1], "keyword"), "GETMAXRESERVATIONDATECHAMBRE");
}

TEST_F(RoomForms, GridOfOneDayPartAsksForNoonOfEachLocalDay) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    g_agendaConfig.GetData()[142] = 0x01; // only "Matin"
    PlatLoadScript(kColumnsForward + kGridExit);
    // Twelve hours before noon is midnight here, as the clocks change only in the following night.
    EXPECT_EQ(g_agendaConfig.ShowRoomGrid(m_noon - 12 * 3600), nullptr);
    const std::vector<std::string> log = WaitLog(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Note(log[0]), "day " + std::to_string(m_noon) + " part 0 count 2");
    // Four days on, 1 April 12:00 daylight time, not 4 x 86,400 s later.
    const int32_t april1 = static_cast<int32_t>(MakeLocalTime(2026, 4, 1, 12, 0, 0));
    // The change lies between the two dates, so the real distance is 342000 seconds, one hour
    // short of four full days.
    EXPECT_EQ(april1, m_noon + 4 * 86400 - 3600);
    EXPECT_EQ(Note(log[1]), "day " + std::to_string(april1) + " part 0 count 1");
}

TEST_F(RoomForms, ChangeRoomMovesTheChosenStay) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Change room, GAGNON's bar (column 1 of the first row), then the
    // Superieure row; Exit.
    PlatLoadScript(kChangeRoom + GridBar(1) + "shot room_grid_change\n" + GridRow(1) + kGridExit);
    // The result is null although a stay was moved: the move is saved inside the grid, and Exit
    // picks nothing.
    EXPECT_EQ(g_agendaConfig.ShowRoomGrid(m_noon), nullptr);
    ExpectShot("room_grid_change");
    // The limit of the new room type is checked before the stored record is read and saved. The
    // grid is fetched again after the save, so the bar appears in its new row.
    EXPECT_EQ(Keywords(7), (std::vector<std::string>{
                               "GETRESERVATIONSCHAMBRE", "GETRESERVATIONSCHAMBRE",
                               "GETRESERVATIONSCHAMBRE", "GETMAXRESERVATIONDATECHAMBRE",
                               "GETRESERVATIONCHAMBRE", "PUTRESERVATION",
                               "GETRESERVATIONSCHAMBRE"}));
    const std::string saved = Note(WaitLog(7)[5]);
    EXPECT_NE(saved.find("id 100 number 201 kind 2"), std::string::npos) << saved;
    // The course field of a room reservation holds the room type, now 1. The arrival stays as it
    // was.
    EXPECT_NE(saved.find("course 1 start " + std::to_string(m_noon)), std::string::npos) << saved;
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(RoomForms, ChangeRoomThatTheLimitRefusesIsNotAvailable) {
    // No date is free in room type 1, the target of the move.
    ASSERT_TRUE(StartWith("room-limit 1 none\n"));
    StartLink(5);
    PlatLoadScript(kChangeRoom + GridBar(1) + GridRow(1) + kOk + kGridExit);
    EXPECT_EQ(g_agendaConfig.ShowRoomGrid(m_noon), nullptr);
    const std::vector<std::string> keywords = Keywords(5);
    EXPECT_EQ(keywords.at(3), "GETMAXRESERVATIONDATECHAMBRE");
    // The grid is fetched again straight after the refusal: the stored record was neither read nor
    // saved.
    EXPECT_EQ(keywords.at(4), "GETRESERVATIONSCHAMBRE");
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Non disponible");
}

TEST_F(RoomForms, NewRoomReservationIsSavedAsKindTwoAndPrintsItsStay) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    RoomStayEntry stay = Stay(1, m_noon, 0, LocalNoon(m_noon, 2), 1, -1, 2);
    stay.SetPhone("5145550000");
    // Row 1 is the name; Save, and no deposit.
    PlatLoadScript("tap 120 " + std::to_string(31 + 19 * 4 + 9) +
                   "\ntype Tremblay\nkey ENTER\nshot room_form\n" + kSave + kNo);
    EXPECT_EQ(g_agendaConfig.EditRoomReservation(stay), 1);
    ExpectShot("room_form");
    // Unlike the table and golf forms, the room form sends no unlock request at the end.
    EXPECT_EQ(Keywords(3), (std::vector<std::string>{"GETRESERVATIONCHAMBRE",
                                                     "GETRESERVATIONNUMBER", "PUTRESERVATION"}));
    const std::string saved = Note(WaitLog(3)[2]);
    EXPECT_NE(saved.find("number 1001 kind 2 status 0 persons 2 place 0 course 1 start " +
                         std::to_string(m_noon)),
              std::string::npos)
        << saved;
    // The slots are the day parts of arrival and departure, 0 and 1, printed on the ticket as
    // "Matin" and "Soir".
    EXPECT_NE(saved.find("end " + std::to_string(LocalNoon(m_noon, 2)) + " slots 0 1"),
              std::string::npos)
        << saved;
    const std::vector<std::string> tickets = Tickets();
    ASSERT_EQ(tickets.size(), 1u);
    // The ticket number is built from the arrival date, 28 March, which gives 32801001 for number
    // 1001.
    EXPECT_EQ(tickets[0], kHeader +
                              "[LARGE][CENTER][ST]R\xC9SERVATION[/ST][/CENTER][/LARGE][CR][LF]"
                              "[LARGE][CENTER][ST]#32801001[/ST][/LARGE][/CENTER][CR][LF][LF]"
                              "[ST]D\xE9p\xF4t:$0.00[/ST][CR][LF]"
                              "[ST]Nom:TREMBLAY[/ST][CR][LF]"
                              "[ST]Nb pers.: 2[/ST][CR][LF]"
                              "[ST]De:Sam., 28 Mars 2026 Matin[/ST][CR][LF]"
                              "[ST]A:Lun., 30 Mars 2026 Soir[/ST][CR][LF]"
                              "[ST]Chambre:Sup\xE9rieure[/ST][CR][LF][LF]" +
                              kTail);
}

TEST_F(RoomForms, StoredStayTakesTheRequestsDatesAndKeepsItsTelephone) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // GAGNON's stay (id 100) asked with other dates, another telephone and
    // too many persons: the stored telephone stays, the rest follows.
    RoomStayEntry stay = Stay(0, LocalNoon(m_noon, 1), 0, LocalNoon(m_noon, 3), 1, 100, 12000);
    stay.SetPhone("9999999999");
    PlatLoadScript(kSave + kNo);
    EXPECT_EQ(g_agendaConfig.EditRoomReservation(stay), 1);
    // The stored reservation already has its number, 201, so no new one is asked for.
    EXPECT_EQ(Keywords(2), (std::vector<std::string>{"GETRESERVATIONCHAMBRE", "PUTRESERVATION"}));
    const std::string saved = Note(WaitLog(2)[1]);
    // The 12000 persons of the request are held to 9999. Id and number stay those of the stored
    // reservation, while the start follows the request.
    EXPECT_NE(saved.find("id 100 number 201 kind 2 status 0 persons 9999 place 0 course 0 start " +
                         std::to_string(LocalNoon(m_noon, 1))),
              std::string::npos)
        << saved;
    int32_t id = 0;
    ReservationRecord stored;
    // Reads the reservation back from the server, so that the stored telephone is checked and not
    // the copy held by the form.
    ASSERT_TRUE(FetchRoomReservation(stay, &id, &stored));
    EXPECT_EQ(id, 100);
    EXPECT_EQ(std::string(stored.GetPhone()), "5555550201");
    EXPECT_EQ(stored.GetEndTime(), LocalNoon(m_noon, 3));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(RoomForms, RoomTypeOfTheRequestIsHeldToTheTableAndExitSendsNothing) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    RoomStayEntry stay = Stay(250, m_noon, 0, LocalNoon(m_noon, 1), 0, -1, 1);
    stay.SetPhone("5145550000");
    PlatLoadScript(kSave + kNo);
    EXPECT_EQ(g_agendaConfig.EditRoomReservation(stay), 1);
    const std::string saved = Note(WaitLog(3).at(2));
    // Room type 250 is outside the table and is held to its last index, 99.
    EXPECT_NE(saved.find("course 99 start"), std::string::npos) << saved;
    // Exit leaves at once: only the opening exchange was made.
    PlatLoadScript(kExit);
    EXPECT_EQ(g_agendaConfig.EditRoomReservation(stay), 0);
    // Three requests belong to the save above and one to this visit, the exchange that opens the
    // form.
    const std::vector<std::string> keywords = Keywords(4);
    EXPECT_EQ(keywords.size(), 4u);
    EXPECT_EQ(keywords.back(), "GETRESERVATIONCHAMBRE");
}

TEST_F(RoomForms, GridLeavesAfterAMinuteWithoutTheServer) {
    ASSERT_TRUE(StartServer());
    CServerLink* link = StartLink(5);
    // While another request is open no request can be opened.
    ASSERT_EQ(link->OpenRequest("TESTECHO", 0, 0), 1);
    PlatLoadScript(kOk);
    const uint32_t before = PlatGetTickCount();
    EXPECT_EQ(g_agendaConfig.ShowRoomGrid(m_noon), nullptr);
    // The grid keeps trying for a minute before it tells the user and leaves, with null as its
    // result.
    EXPECT_GE(PlatGetTickCount() - before, 60000u);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Erreur de communication");
    int32_t size = 0;
    // Ends the echo request opened above, so the link is free again when the fixture is taken
    // down.
    link->SendBlock(&size, sizeof size);
    link->CloseRequest();
}

TEST_F(RoomForms, ElevenRoomTypesMakeTwoRowPages) {
    ASSERT_TRUE(StartServer());
    StartLink(5);
    // Clears the sample's two room types, which would otherwise be sorted in among the eleven and
    // shift the rows.
    std::memset(g_roomTypes.GetData(), 0, CRoomTypeTable::kDataSize);
    // Defined in reverse code order: the rows are sorted by code, so the
    // eleventh row (alone on page 2) is type 0, "R10".
    for (int32_t t = 0; t < 11; ++t) {
        char code[8];
        // Type 0 becomes "R10" and type 10 becomes "R00". Row and type number thus run in opposite
        // directions, and a grid that ignored the codes would give other types below.
        std::snprintf(code, sizeof code, "R%02d", static_cast<int>(10 - t));
        g_roomTypes.GetType(t).SetTexts(code, "");
    }
    const std::string kRowsUp = "tap 140 300\n";
    const std::string kRowsDown = "tap 166 300\n";
    // Up is not there on page 1: the first row stays type 10 ("R00"). Down
    // shows page 2, whose only row is type 0; down is then not there.
    PlatLoadScript(kRowsUp + GridRow(0) + kStayExit + kRowsDown + GridRow(0) + kStayExit +
                   kRowsDown + GridRow(0) + kStayExit + kGridExit);
    EXPECT_EQ(g_agendaConfig.ShowRoomGrid(m_noon), nullptr);
    std::vector<std::string> types;
    // Seven grid cycles and three stay editors.
    for (const std::string& line : WaitLog(10))
        if (JsonField(line, "keyword") == "GETMAXRESERVATIONDATECHAMBRE")
            types.push_back(JsonField(line, "a"));
    // A page holds ten rows. The first tap opens type 10, so Up did nothing; after Down, row 0 is
    // type 0; the second Down changes nothing, so type 0 comes again.
    EXPECT_EQ(types, (std::vector<std::string>{"10", "0", "0"}));
}
