// The entry of a reading: the checks a close of shift must pass, the
// department, price-mode and number-back options, and the silent close of
// the end of day.
#include "ReadingTestSupport.h"
#include "delivery/DeliverySettings.h"
#include "staff/TimeClockConfig.h"

namespace {

using ReadingOptions = ReadingTest;

// Each row lets one check refuse the close: Read returns 0, the expected message is shown, if
// there is one, and no reading is requested from the server. The rows share one running server and
// one employee table, so their order matters: the queue lane is switched on in one row and off
// again in the next.
TEST_F(ReadingOptions, EachCheckOfACloseOfShiftStopsIt) {
    const int32_t now = LocalTime(2026, 12, 15, 12, 0);
    // This setting and the cashier's profile byte below prepare the first row, where a cashier who
    // is still punched in must be stopped.
    g_timeClockConfig.GetData()[TimeClockConfigRecord::kPunchOutAtReading] = 0;
    g_employeeTable.GetProfileTable().At(kSampleProfileCashier).SetInt8(58, 1);
    // A copy of the whole delivery record, since byte 23 is changed for the driver's row. The loop
    // uses only EXPECT checks, so a failing row does not skip the restore after it.
    std::vector<uint8_t> delivery(g_deliverySettings.GetData(),
                                  g_deliverySettings.GetData() + g_deliverySettings.GetDataSize());
    g_deliverySettings.GetData()[23] = 2; // dispatch mode: drivers report back
    const std::string name = g_employeeTable.GetNameAt(kSampleCashier);
    const struct {
        const char* what;
        int32_t employee;
        std::string switches;
        std::string script;
        std::vector<std::string> messages;
    } cases[] = {
        {"punch-out mandatory",
         kSampleCashier,
         "access " + std::to_string(kSampleCashier) + " 1\n",
         kEnter,
         {"Punch-out is\rmandatory\r" + name}},
        {"driver not back",
         kSampleDriver,
         "driver-status 0\n",
         kEnter,
         {"Driver's arrival\ris mandatory\r" +
          std::string(g_employeeTable.GetNameAt(kSampleDriver))}},
        // The bartender must be assigned to the station, and the server
        // no longer says he is.
        {"station",
         kSampleBartender,
         "access " + std::to_string(kSampleBartender) + " 0\n",
         kEnter,
         {"Not assigned\r" + std::string(g_employeeTable.GetNameAt(kSampleBartender))}},
        {"queue lane",
         kSampleBartender,
         "queue-lane 1\n",
         kEnter,
         {"There are pending\rinvoices in queue lane\r" +
          std::string(g_employeeTable.GetNameAt(kSampleBartender))}},
        // The bartender's profile makes the declaration mandatory and the
        // server holds none made for him.
        {"tips to declare",
         kSampleBartender,
         "queue-lane 0\n",
         kEnter,
         {"Tip declaration\rmandatory\r" +
          std::string(g_employeeTable.GetNameAt(kSampleBartender))}},
        {"confirmation NO", kSampleWaiter, "", kNo, {}},
    };
    StartServer("", now);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The server time is sent again with the switches of each row, so every close is tried at
        // the same moment.
        WriteControl("server-time " + std::to_string(now) + "\n" + c.switches);
        // The recorded messages accumulate, so they are emptied to compare only those of this row.
        RecordingButton::Texts().clear();
        // Assigned from the queue lane on, so that the later checks are met.
        if (std::string(c.what) == "queue lane")
            g_employeeTable.GetProfileTable().At(kSampleProfileBartender).SetUInt8(27, 0);
        EXPECT_EQ(Read(c.employee, 0, 2, 0, c.script), 0);
        EXPECT_EQ(RecordingButton::Texts(), c.messages);
        // A refused close must not reach the server: a message alone would not prove that the
        // shift was left open.
        EXPECT_EQ(ReadingNotes(), std::vector<std::string>{});
    }
    std::memcpy(g_deliverySettings.GetData(), delivery.data(), delivery.size());

    // Confirmed: the close is asked for and the drawer opened.
    EXPECT_EQ(Read(kSampleWaiter, 0, 2, 0, kYes), 1);
    const std::vector<std::string> notes = ReadingNotes();
    // ASSERT and not EXPECT, because notes[0] is read next and must exist.
    ASSERT_EQ(notes.size(), 1u);
    // rfind with position 0 tests for a prefix. The space after the employee number keeps, for
    // example, 1 from matching 12.
    EXPECT_EQ(notes[0].rfind("kind 0 arg " + std::to_string(kSampleWaiter) + " ", 0), 0u)
        << notes[0];
}

// Kind 10 is the silent form of the close. The script is empty, so there is no input to answer a
// question with, and the request that reaches the server is still kind 0, the same as for a close
// confirmed by hand.
TEST_F(ReadingOptions, EndOfDayCloseAsksNothingAndShowsNothing) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    RecordingButton::Texts().clear();
    // The spool count is compared before and after, since the silent close must print nothing
    // either.
    const int32_t before = SpooledRecords();
    EXPECT_EQ(Read(kSampleWaiter, 10, 2, 0, ""), 1);
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{});
    EXPECT_EQ(SpooledRecords(), before);
    const std::vector<std::string> notes = ReadingNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("kind 0 arg " + std::to_string(kSampleWaiter) + " ", 0), 0u)
        << notes[0];
}

// The selected modes form a number with its digits ascending, and the argument is 50 times that
// number. Picking 3 and then 1 gives 13 and so 650, not 1550 for 31; mode 4 alone gives 200.
// Selecting all four is sent as 0, like All.
TEST_F(ReadingOptions, PriceModesAreSentInAscendingDigits) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_settings.GetData()[33] = 1;
    int32_t used = 0;
    for (int32_t m = 0; m < 4; ++m)
        used += g_priceModeTable.IsUsed(m) ? 1 : 0;
    // The tap positions depend on this: All is at 0, the four modes at 1 to 4 and Accept at 5.
    // With fewer modes in use the taps would hit other entries.
    ASSERT_EQ(used, 4);
    const std::string accept = TapPick2(5);
    const struct {
        const char* what;
        std::string script;
        int32_t result;
        std::vector<std::string> args;
    } cases[] = {
        {"3 then 1", TapPick2(3) + TapPick2(1) + "shot modes_toggle\n" + accept, 1, {"arg 650"}},
        {"all four", TapPick2(1) + TapPick2(2) + TapPick2(3) + TapPick2(4) + accept, 1, {"arg 0"}},
        {"one toggled twice", TapPick2(2) + TapPick2(2) + TapPick2(4) + accept, 1, {"arg 200"}},
        // Accept with none selected shows the list again; All reads all.
        {"none, then All", accept + TapPick2(0), 1, {"arg 0"}},
        {"Exit", Tap(198, 302), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(kSampleManager, 3, 2, 0, c.script), c.result);
        std::vector<std::string> args;
        // Cuts the argument out of each note: "kind 3 " is seven characters long, and the text
        // ends before " back". This holds only while the kind has one digit. For Exit the list
        // must stay empty.
        for (const std::string& note : ReadingNotes())
            args.push_back(note.substr(7, note.find(" back") - 7));
        EXPECT_EQ(args, c.args);
    }
    // The picture was taken by the first row's script, with modes 3 and 1 selected and before
    // Accept.
    ExpectShotIn("manager", "modes_toggle");
}

// Kind 2 takes a single digit, so typing 34 keeps the 3, while kind 3 takes 12 whole. ESC does not
// give up the reading: Read still returns 1 and asks for number 0, the same as the extra key.
TEST_F(ReadingOptions, NumberBackKeypads) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_settings.GetData()[257] = 1;
    const struct {
        const char* what;
        int32_t kind;
        std::string script;
        std::string back;
    } cases[] = {
        {"reading 3 back", 2, "type 3\n" + kEnter, "back 3"},
        {"one digit only", 2, "type 34\n" + kEnter, "back 3"},
        {"Cumulative", 2, kKeypadExtra, "back 0"},
        {"cancelled: the current one", 2, "key ESC\n", "back 0"},
        {"12 days back", 3, "type 12\n" + kEnter, "back 12"},
        {"Today", 3, kKeypadExtra, "back 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Read(kSampleWaiter, c.kind, 2, 0, c.script), 1);
        const std::vector<std::string> notes = ReadingNotes();
        ASSERT_EQ(notes.size(), 1u);
        // The spaces on both sides make the number match whole, so "back 3" is not found in "back
        // 34".
        EXPECT_NE(notes[0].find(" " + c.back + " "), std::string::npos) << notes[0];
    }
}

// Exit leaves the picker with result 0 and sends nothing; the first entry gives argument 0. The
// empty list after Exit is what tells leaving apart from choosing that entry.
TEST_F(ReadingOptions, DepartmentPicker) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_settings.GetData()[32] = 1;
    EXPECT_EQ(Read(kSampleManager, 3, 2, 0, Tap(198, 302)), 0);
    EXPECT_EQ(ReadingNotes(), std::vector<std::string>{});
    EXPECT_EQ(Read(kSampleManager, 3, 2, 0, TapPick2(0)), 1);
    const std::vector<std::string> notes = ReadingNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("kind 3 arg 0 ", 0), 0u) << notes[0];
}

} // namespace
