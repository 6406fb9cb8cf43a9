// The station messages: the two wire records, the line rows, the login's
// check, the folders, reading and erasing, composing line after line, and
// the requests that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StaffScreensTestSupport.h"
#include "staff/StationMessages.h"

namespace {

// Each of these is a piece of script text, so a test builds its run by joining them in the order
// the user would act.
const std::string kExit = Tap(197, 302);
const std::string kAction = Tap(119, 302); // Send or Erase
const std::string kSubject = Tap(119, 45);
// k counts from zero, so TapChooser(1) picks the second name listed. The divisions are in floating
// point, about 77.67 and 34.13; whole-number division would drop the fractions and let the taps
// drift on later cells.
std::string TapChooser(int k) {
    return TapCell(k, 3, 15, 233.0f / 3, 273.0f / 8);
}

// Drives the messages screen and the login check by script against a test server, then judges them
// by what the server logged. The script has to be set before the call, since the call returns only
// when the screen has closed.
class StationMessages : public StaffScreensTest {
protected:
    void ShowMessages(int32_t employee, const std::string& script) {
        Script(script);
        RunCall([&] {
            ShowStationMessages(employee);
            return 0;
        });
    }
    int32_t Check(int32_t employee, const std::string& script) {
        Script(script);
        return RunCall([&] { return g_timeClockConfig.CheckNewMessages(employee); });
    }
    // Writes both bytes whole, so the other flags in them become zero. The login check needs bit
    // 0x08 of byte 42 and bit 0x01 of byte 59 together.
    static void MessagesAtLogin(bool shown, bool atLogin) {
        uint8_t* r = g_timeClockConfig.GetData();
        r[42] = shown ? 0x08 : 0;
        r[59] = atLogin ? 0x01 : 0;
    }
};

} // namespace

TEST(StationMessageRecords, ListEntryIsReadWithinItsFields) {
    // The line shows local time: Paris is one hour ahead of UTC in December, so 09:10 UTC has to
    // appear as 10:10.
    ParisZone paris;
    // employee 1, 09:10 UTC on 15 December 2026, identifier, a subject that
    // fills all 40 bytes, read.
    std::vector<uint8_t> bytes = {0x01, 0x00, 0xe8, 0x03, 0x21, 0x6b, 0x11, 0x22, 0x33, 0x44};
    // At 40 bytes there is no room for a closing zero. A reader that looked for one would run on
    // into the read flag that follows.
    const std::string subject = "Planning de la semaine prochaine, salle!";
    ASSERT_EQ(subject.size(), 40u);
    bytes.insert(bytes.end(), subject.begin(), subject.end());
    bytes.push_back(1);
    // The fields add up to 2 + 4 + 4 + 40 + 1 = 51 bytes. This stops the test before the copy
    // below could write past the entry.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(MessageListEntry::kSize));
    MessageListEntry entry;
    std::memcpy(entry.Bytes(), bytes.data(), bytes.size());
    EnglishStation english;
    ResetEmployees();
    BuildSampleStaff(g_employeeTable);
    EXPECT_EQ(FormatMessageListLine(entry), "Read 15/12 @ 10:10 " + subject + "\r     Paul Girard");
    ResetEmployees();
}

TEST(StationMessageRecords, LineRows) {
    // The rows are 11.4 apart from 60, cut to whole numbers: row 2 is 60 + 22.8 = 82 and row 3 is
    // 60 + 34.2 = 94. Adding a rounded step row by row would drift away from these.
    const std::vector<int32_t> tops = {60,  71,  82,  94,  105, 117, 128, 139, 151, 162, 174,
                                       185, 196, 208, 219, 231, 242, 253, 265, 276, 288};
    // The lines are numbered 0 to 19; top 20 is the lower edge of the last one.
    for (int32_t k = 0; k <= 20; ++k)
        EXPECT_EQ(MessageLineTop(k), tops[static_cast<size_t>(k)]) << k;
    // Employee numbers run from 0 to 199, so the 200 used in the login check is the first one
    // outside.
    EXPECT_EQ(GetEmployeeCapacity(), 200);
}

TEST_F(StationMessages, LoginCheck) {
    struct Case {
        const char* what;
        bool shown;
        bool atLogin;
        std::string control;
        std::string script;
        int32_t employee;
        int32_t result;
        std::vector<std::string> keywords;
    };
    // The keywords show how far each check got. Without both flags, or with employee 200, nothing
    // is sent; with a count of 0 or a No answer just CHECKEMAIL goes out. The result is 1 only in
    // the row where the user says yes and the folder is opened.
    const std::vector<Case> cases = {
        {"not at login", true, false, "email-count 2\n", "", kSampleWaiter, 0, {}},
        {"no messages screen", false, true, "email-count 2\n", "", kSampleWaiter, 0, {}},
        {"nothing new", true, true, "email-count 0\n", "", kSampleWaiter, 0, {"CHECKEMAIL"}},
        {"declined", true, true, "email-count 2\n", kNo, kSampleWaiter, 0, {"CHECKEMAIL"}},
        {"read",
         true,
         true,
         "email-count 2\n",
         kYes + kExit,
         kSampleWaiter,
         1,
         {"CHECKEMAIL", "GETEMAILLISTFOLDER"}},
        {"no such employee", true, true, "email-count 2\n", "", 200, 0, {}},
    };
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    for (const Case& c : cases) {
        // The control text carries the server time again with each case's own count.
        WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 12, 0)) + "\n" +
                     c.control);
        MessagesAtLogin(c.shown, c.atLogin);
        Marker(); // everything before belongs to the previous case
        // The number of log lines up to the first marker is where this case's own lines begin.
        const size_t before = WaitUntilMarker().size();
        EXPECT_EQ(Check(c.employee, c.script), c.result) << c.what;
        // Waiting for a second marker makes sure the server has logged the whole case before the
        // lines are compared.
        Marker();
        const std::vector<std::string> lines = WaitUntilMarker();
        std::vector<std::string> keywords;
        for (size_t i = before; i < lines.size(); ++i) {
            const std::string keyword = JsonField(lines[i], "keyword");
            // The markers leave TESTECHO lines in the log, which are no part of the login check.
            if (keyword != "TESTECHO")
                keywords.push_back(keyword);
        }
        EXPECT_EQ(keywords, c.keywords) << c.what;
    }
}

TEST_F(StationMessages, LoginCountsTheUnreadInbox) {
    MessagesAtLogin(true, true);
    // A message line gives the recipient first, then the sender. Both are for employee 0, the
    // waiter, so the count comes from stored messages and not from a set number.
    StartServer("message 0 9 Reunion\nmessage 0 1 Caisse\n", LocalTime(2026, 12, 15, 12, 0));
    EXPECT_EQ(Check(kSampleWaiter, kNo), 0);
    EXPECT_EQ(NotesOf("CHECKEMAIL"), (std::vector<std::string>{"messages 2"}));
}

TEST_F(StationMessages, ComposeSendsTheRecord) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    std::string script = TapListEntry(0) + TapChooser(1);
    // The entry box types capitals. Line 0, then line 1 opens at once.
    script += "type h\ntype ello\nkey ENTER\n";
    script += "type World\nkey ENTER\nkey ESC\n";
    for (int k = 0; k < 17; ++k)
        script += "key DOWN\n";      // line 2 + 17 = 19
    script += "type z\nkey ENTER\n"; // the last line: no further entry
    script += kSubject + "type Urgent\nkey ENTER\n";
    script += "shot message_compose\n" + kAction + kExit;
    ShowMessages(kSampleWaiter, script);
    ExpectShotIn("staff", "message_compose");

    // The full record is compared below, so the lines that were never typed have to arrive as
    // zeros, not as leftover bytes.
    StationMessageRecord expected;
    expected.SetInt16(StationMessageRecord::kRecipient, kSampleWaiterWithPassword); // the second listed
    expected.SetInt16(StationMessageRecord::kSender, kSampleWaiter);
    expected.SetText(StationMessageRecord::kSubject, 40, "URGENT");
    expected.SetText(StationMessageRecord::kLines, 40, "HELLO");
    expected.SetText(StationMessageRecord::kLines + 40, 40, "WORLD");
    expected.SetText(StationMessageRecord::kLines + 19 * 40, 40, "Z");
    const std::vector<std::string> fields = FieldsIn("NEWEMAIL");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0], Hex(expected.Bytes(), StationMessageRecord::kSize));
    EXPECT_EQ(NotesOf("NEWEMAIL"),
              (std::vector<std::string>{"to 1 from 0 subject URGENT lines 20 first HELLO"}));
}

TEST_F(StationMessages, CancelledRecipientSendsNothing) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The first exit leaves the recipient chooser, the second the list. The folder is asked for
    // again on the way back, hence two requests and no NEWEMAIL.
    ShowMessages(kSampleWaiter, TapListEntry(0) + kExit + kExit);
    EXPECT_EQ(KeywordsSent(),
              (std::vector<std::string>{"GETEMAILLISTFOLDER", "GETEMAILLISTFOLDER"}));
}

TEST_F(StationMessages, ReadAndEraseFromEitherFolder) {
    const std::string manager = std::to_string(kSampleManager);
    StartServer("message 0 " + manager + " Reunion\nmessage " + manager + " 0 Conge\n",
                LocalTime(2026, 12, 15, 12, 0));
    // Inbox: the manager's message shows its sender; a typed key changes nothing.
    std::string script = TapListEntry(3) + "type q\nshot message_view\n" + kAction;
    // Sent folder: the list marks it, the message shows its recipient.
    script += TapListEntry(2) + "shot messages_list\n" + TapListEntry(3) + kAction + kExit;
    // List entries 0 to 2 are commands, so entry 3 is the first message. Erasing returns to the
    // list, which is why the script can go straight on to the other folder.
    ShowMessages(kSampleWaiter, script);
    ExpectShotIn("staff", "message_view");
    ExpectShotIn("staff", "messages_list");
    const std::vector<std::string> read = FieldsIn("GETEMAIL");
    const std::vector<std::string> erased = FieldsIn("DELETEEMAIL");
    ASSERT_EQ(read.size(), 2u);
    // Each erase must name the very message that was read just before it.
    EXPECT_EQ(erased, read);
    EXPECT_EQ(NotesOf("DELETEEMAIL"), (std::vector<std::string>{"deleted 1", "deleted 1"}));
    // The folder is asked for on opening, after each erase and on the switch to folder 1. The
    // counts drop from 1 to 0 in both.
    EXPECT_EQ(
        NotesOf("GETEMAILLISTFOLDER"),
        (std::vector<std::string>{"folder 0 employee 0 count 1", "folder 0 employee 0 count 0",
                                  "folder 1 employee 0 count 1", "folder 1 employee 0 count 0"}));
}

TEST_F(StationMessages, LongFolderKeepsOneHundredEntries) {
    StartServer("email-announce 150\n", LocalTime(2026, 12, 15, 12, 0));
    // The 100th message (list entry 102) is on the 11th page of 10.
    std::string script;
    // This spot is where kAction taps, but in the list it turns the page. Entry 102 is 3 commands
    // plus message index 99, and 102 / 10 = 10 pages to turn.
    for (int page = 0; page < 10; ++page)
        script += Tap(119, 302);
    script += TapListEntry(102) + kExit + kExit;
    ShowMessages(kSampleWaiter, script);
    // The server only announces these entries and holds no message for them, so the reading itself
    // fails; what counts is that the request for entry 102 was sent.
    EXPECT_EQ(NotesOf("GETEMAIL"), (std::vector<std::string>{"message missing"}));
    // The link is in step: the next request is answered.
    EXPECT_EQ(NotesOf("GETEMAILLISTFOLDER").size(), 2u);
}

TEST_F(StationMessages, FolderThatCannotBeOpenedLeaves) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Holding one request open keeps the screen from opening its own. The script is empty, so the
    // screen has to return without an exit tap.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    ShowMessages(kSampleWaiter, "");
    g_serverLink->CloseRequest();
    EXPECT_EQ(KeywordsSent(), (std::vector<std::string>{}));
}
