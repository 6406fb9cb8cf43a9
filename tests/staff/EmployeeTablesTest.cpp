// The open tables views: the by-column reply (exact bytes, the 1,200-entry
// reply), the sorts, which entries the grid shows to whom, the free numbers,
// the section arrows, the list views' values, selections and labels, and
// their screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StaffScreensTestSupport.h"
#include "delivery/DeliverySettings.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTablesScreen.h"

namespace {

// The list pages hold 15 entries in 3 columns and 5 rows, so a cell is 212 / 3 = 70.67 wide and
// 273 / 5 = 54.6 high.
constexpr float kListW = (215.0f - 3.0f) / 3.0f;
constexpr float kListH = (288.0f - 15.0f) / 5.0f;

// The centre of table button k of the grid's shown list and of its free list.
std::string TapGridTable(int k) {
    // Row-major, three to a row: k = 4 is column 1, row 1, so the tap goes to (109, 60).
    return Tap((k % 3) * 70 + 39, (k / 3) * 30 + 30);
}
std::string TapFreeNumber(int k) {
    // Same column steps as the shown list, with the first row at y 158. A page holds 12 numbers,
    // so k runs from 0 at (39, 158) to 11 at (179, 248).
    return Tap((k % 3) * 70 + 39, (k / 3) * 30 + 158);
}
std::string TapListEntry15(int k) {
    return TapCell(k, 3, 15, kListW, kListH);
}
// The grid and the list views have their bottom row of buttons one pixel apart. Both exits make
// Run return -1.
const std::string kGridExit = Tap(206, 303);
const std::string kListExit = Tap(206, 302);
const std::string kListDown = Tap(225, 200);
const std::string kPrevious = Tap(32, 277);
const std::string kAll = Tap(90, 277);
const std::string kNext = Tap(148, 277);

class EmployeeTables : public StaffScreensTest {
protected:
    // The delivery settings are a global shared by all tests. They are copied and then zeroed, so
    // each test starts from zero bytes and sets just those it needs.
    void SetUp() override {
        StaffScreensTest::SetUp();
        m_delivery.assign(g_deliverySettings.GetData(),
                          g_deliverySettings.GetData() + DeliverySettingsRecord::kSize);
        std::memset(g_deliverySettings.GetData(), 0, DeliverySettingsRecord::kSize);
    }
    // The saved bytes go back before the base class tears down, so a test that sets byte 16 does
    // not change the ones after it.
    void TearDown() override {
        std::memcpy(g_deliverySettings.GetData(), m_delivery.data(), m_delivery.size());
        StaffScreensTest::TearDown();
    }

    // The script has to be set before Run, which consumes it. The result is the chosen number or a
    // button's code, -1 for Exit and -2 for the grid's button at (206, 277). m_autoExit is passed
    // by address and keeps its value from one run to the next within a test.
    int32_t RunView(CEmployeeTablesScreen& screen, int32_t view, const std::string& script,
                    int32_t takeOut = 0, char* nameOut = nullptr) {
        Script(script);
        return RunCall([&] { return screen.Run(&m_autoExit, takeOut, view, nameOut); });
    }

    // Leaves the reply bytes the server sends for who.
    void PutReply(int32_t who, const SampleTableRows& rows, bool withNames) {
        // The file name carries the number the terminal sends as "who": 998 from the grid, the
        // viewer's own number from the list views. A reply stored under another number is not the
        // one the view gets. The tests write it before they start the server.
        const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, withNames);
        m_share.WriteFile("testserver/GETEMPLOYETABLES-" + std::to_string(who) + ".bin",
                          std::string(bytes.begin(), bytes.end()));
    }

    std::vector<uint8_t> m_delivery;
    int32_t m_autoExit = 0;
};

// The key holds more than the number: 112 is table 12, 612 is take-out order 512, 10042 is a
// running bill and -17 is a billed delivery 17. A take-out order's employee is stored as -1 minus
// the employee's number, so -2 stands for employee 1.
SampleTableRows::Row Row(int16_t employee, int16_t key, uint8_t status = 1, uint8_t station = 0) {
    SampleTableRows::Row row;
    row.employee = employee;
    row.key = key;
    row.status = status;
    row.station = station;
    return row;
}

} // namespace

TEST(EmployeeTableEntries, ThreeEntriesAreReadByColumn) {
    // count 3; employees 1, 0, -2; keys 112, 10042, 612; status 2, 0x14, 1;
    // minutes 25, 255, 3; stations 0, 9, 0; three unread columns; 3 names.
    const std::vector<uint8_t> reply = {
        0x03, 0x00,                                           // count
        0x01, 0x00, 0x00, 0x00, 0xfe, 0xff,                   // employees
        0x70, 0x00, 0x3a, 0x27, 0x64, 0x02,                   // keys
        0x02, 0x14, 0x01,                                     // status
        0x19, 0xff, 0x03,                                     // minutes
        0x00, 0x09, 0x00,                                     // stations
        0xa1, 0xa2, 0xa3,                                     // unread uint8
        0x01, 0x80, 0x02, 0x80, 0x03, 0x80,                   // unread int16
        0xb1, 0xb2, 0xb3,                                     // unread uint8
        0x03, 0x00,                                           // name count
        'F',  'a',  'm',  'i',  'l',  'l',  'e', 0,   0,   0, // names
        'B',  'a',  'r',  0,    0,    0,    0,   0,   0,   0,
        'T',  'e',  'r',  'r',  'a',  's',  's', 'e', '1', '2'};
    auto list = std::make_unique<TableEntryList>();
    // Parse returns the bytes it consumed. Here that is 2 for the count, 3 entries of 11 bytes =
    // 33, 2 for the name count and 3 names of 10 bytes, 67 in all.
    EXPECT_EQ(list->Parse(reply.data(), reply.size(), 1), reply.size());
    ASSERT_EQ(list->count, 3);
    EXPECT_EQ((std::vector<int>{list->employee[0], list->employee[1], list->employee[2]}),
              (std::vector<int>{1, 0, -2}));
    EXPECT_EQ((std::vector<int>{list->key[0], list->key[1], list->key[2]}),
              (std::vector<int>{112, 10042, 612}));
    EXPECT_EQ(list->status[1], 0x14);
    EXPECT_EQ(list->minutes[1], 255);
    EXPECT_EQ(list->station[1], 9);
    EXPECT_EQ(list->extra1[2], 0xa3);
    EXPECT_EQ(list->extra2[1], static_cast<int16_t>(0x8002));
    EXPECT_EQ(list->extra3[0], 0xb1);
    // One byte more than a name on the wire, because GetName adds the terminator when all ten
    // bytes are used.
    char name[11];
    list->GetName(2, name);
    EXPECT_STREQ(name, "Terrasse12"); // all ten bytes, no terminator on the wire
    list->GetName(1, name);
    EXPECT_STREQ(name, "Bar");

    // Without names the name count is not read.
    EXPECT_EQ(list->Parse(reply.data(), reply.size(), 0), 2u + 33u);
    // The same list held "Famille" here after the first Parse. A reply read without names must
    // blank it, or an old name would show beside a new entry.
    list->GetName(0, name);
    EXPECT_STREQ(name, "");
}

TEST(EmployeeTableEntries, CountsOutsideTheCapacity) {
    auto list = std::make_unique<TableEntryList>();
    const std::vector<uint8_t> negative = {0xff, 0xff, 0x05, 0x00};
    // The count 0xffff reads as -1 and is taken as no entries. Parsing stops after those two bytes
    // and leaves the next two unread.
    EXPECT_EQ(list->Parse(negative.data(), negative.size(), 0), 2u);
    EXPECT_EQ(list->count, 0);

    // Every column is read from the announced count and the first 1,001 of
    // each are kept; all 1,100 names are read and 1,001 kept.
    const std::vector<uint8_t> many = EncodeEmployeeTables(BuildManyEmployeeTables(), true);
    // The whole size must be consumed even though 199 entries are dropped. Stopping a column at
    // 1,001 values would make the next column start inside the rest of this one.
    EXPECT_EQ(list->Parse(many.data(), many.size(), 1), many.size());
    ASSERT_EQ(list->count, 1001);
    // Steps of 250 check positions 0, 250, 500, 750 and 1000, the last being the final slot that
    // is kept. There the key is 1299 - 1000 = 299 and the minutes are 1000 % 256 = 232.
    for (int32_t i = 0; i < 1001; i += 250) {
        EXPECT_EQ(list->employee[i], i % 8) << i;
        EXPECT_EQ(list->key[i], 1299 - i) << i;
        EXPECT_EQ(list->status[i], i % 5) << i;
        EXPECT_EQ(list->minutes[i], i % 256) << i;
        EXPECT_EQ(list->extra2[i], -i) << i;
        EXPECT_EQ(list->extra3[i], 255 - i % 256) << i;
        char name[11];
        list->GetName(i, name);
        EXPECT_EQ(std::string(name), "T" + std::to_string(1299 - i)) << i;
    }
}

TEST(EmployeeTableEntries, SortsKeepEveryColumnWithItsEntry) {
    SampleTableRows rows;
    rows.rows = {Row(0, 10042), Row(1, 112), Row(2, 107), Row(3, 10007), Row(4, -17)};
    rows.rows[0].name = "Bar";
    rows.rows[3].name = "Anniv";
    const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, true);
    auto list = std::make_unique<TableEntryList>();
    // Folds key and employee into one number, so a key that moved without its employee shows up.
    // Key -17 with employee 4 gives -170 + 4 = -166, and key 10042 with employee 0 gives 100420.
    const auto order = [&list] {
        std::vector<int> keys;
        for (int32_t i = 0; i < list->count; ++i)
            keys.push_back(list->key[i] * 10 + list->employee[i] % 10);
        return keys;
    };
    list->Parse(bytes.data(), bytes.size(), 1);
    list->SortBySignedKey();
    EXPECT_EQ(order(), (std::vector<int>{-166, 1072, 1121, 100073, 100420}));
    // Sorting works in place, so the reply is parsed again to put the entries back in the order
    // sent before the next sort is tried.
    list->Parse(bytes.data(), bytes.size(), 1);
    list->SortByAbsoluteKey();
    EXPECT_EQ(order(), (std::vector<int>{-166, 1072, 1121, 100073, 100420}));
    // Tables by "      0107" before running bills by name: Anniv, Bar.
    list->Parse(bytes.data(), bytes.size(), 1);
    list->SortByTextKey();
    EXPECT_EQ(order(), (std::vector<int>{-166, 1072, 1121, 100073, 100420}));
    char name[11];
    // "Bar" was sent at position 0 and must have travelled with key 10042 to position 4.
    list->GetName(4, name);
    EXPECT_STREQ(name, "Bar");

    // A delivery 17 and a billed 17 keep the exchange sort's order.
    rows.rows = {Row(5, 17), Row(6, 9), Row(7, -17)};
    const std::vector<uint8_t> ties = EncodeEmployeeTables(rows, false);
    // Sent as 17, 9, -17. The first pass exchanges 17 and 9, and then 17 and -17 are equal by size
    // and stay put, so employees 6, 5, 7 come out as 96, 175 and -163.
    list->Parse(ties.data(), ties.size(), 0);
    list->SortByAbsoluteKey();
    EXPECT_EQ(order(), (std::vector<int>{96, 175, -163}));
}

TEST_F(EmployeeTables, GridShowsEntriesByViewerAndSection) {
    // Sections: 0 "Salle" 0..49, 1 "Bar" 50..59, 2 "Terrasse" 60..99,
    // position 29 take-out numbers 500..599.
    struct Case {
        const char* what;
        int32_t viewer;
        int32_t section;
        int32_t takeOut;
        uint8_t byte151;
        uint8_t byte720;
        std::vector<int> shown; // keys
    };
    // The section limits a manager's tables, while a waiter keeps his own from every section: key
    // 112 is table 12, outside 60..99, and is still listed. Byte 151 adds other employees' tables
    // of the section, so 165 appears but 130 (table 30) does not. In take-out the section has no
    // effect, and bit 0x04 of byte 720 hides other employees' orders from a waiter but not from a
    // manager.
    const std::vector<Case> cases = {
        {"manager in section 3", kSampleManager, 2, 0, 0, 0, {165, 170}},
        {"manager, all sections", kSampleManager, -1, 0, 0, 0, {112, 130, 165, 170}},
        {"waiter sees his own everywhere", kSampleWaiter, 2, 0, 0, 0, {112, 170}},
        {"waiter with byte 151", kSampleWaiter, 2, 0, 1, 0, {112, 165, 170}},
        {"take-out, everyone's", kSampleWaiter, 2, 1, 0, 0, {605, 612}},
        {"take-out, own only", kSampleWaiter, 2, 1, 0, 0x04, {612}},
        {"take-out, manager sees all", kSampleManager, 2, 1, 0, 0x04, {605, 612}},
    };
    SampleTableRows rows;
    // The last row has a take-out employee but key 30, below the take-out keys 600..699. No case
    // expects it in either grid.
    rows.rows = {Row(kSampleWaiter, 112),       Row(kSampleManager, 130),
                 Row(kSampleCashier, 165),      Row(kSampleWaiter, 170),
                 Row(-1 - kSampleManager, 605), Row(-1 - kSampleWaiter, 612),
                 Row(-1 - kSampleWaiter, 30)};
    const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, false);
    for (const Case& c : cases) {
        g_settings.GetData()[151] = c.byte151;
        g_settings.GetData()[720] = c.byte720;
        CEmployeeTablesScreen screen("", c.viewer);
        screen.SetSection(c.section);
        // The order of these calls matters. The shown list holds positions into the entries, so
        // parsing or sorting after BuildGridLists would leave them pointing at other entries.
        screen.GetEntries().Parse(bytes.data(), bytes.size(), 0);
        screen.GetEntries().SortBySignedKey();
        screen.BuildGridLists(c.takeOut);
        std::vector<int> shown;
        for (int32_t k = 0; k < screen.GetShownCount(); ++k)
            shown.push_back(screen.GetEntries().key[screen.GetShownIndex(k)]);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST_F(EmployeeTables, FreeNumbersOfTheSection) {
    CEmployeeTablesScreen all("", kSampleWaiter);
    all.SetSection(-1);
    all.BuildGridLists(0);
    // With no entries and no section chosen every number from 0 to 899 is free, so position and
    // number are the same.
    ASSERT_EQ(all.GetFreeCount(), 900);
    EXPECT_EQ(all.GetFreeNumber(899), 899);
    // Rounds up to whole pages: (900 + 11) / 12 is 75 in integer division.
    EXPECT_EQ((all.GetFreeCount() + 11) / 12, 75); // pages of 12

    SampleTableRows rows;
    // Keys 112 and 100 take numbers 12 and 0 out of the section. The running bill 10042 takes
    // none.
    rows.rows = {Row(kSampleManager, 112), Row(kSampleWaiter, 100), Row(kSampleWaiter, 10042)};
    const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, false);
    CEmployeeTablesScreen salle("", kSampleWaiter);
    salle.SetSection(0);
    salle.GetEntries().Parse(bytes.data(), bytes.size(), 0);
    salle.BuildGridLists(0);
    ASSERT_EQ(salle.GetFreeCount(), 48); // 0..49 less 0 and 12, whoever holds them
    EXPECT_EQ(salle.GetFreeNumber(0), 1);
    // The list closes up over taken numbers. With 0 gone, position 10 is number 11, and position
    // 11 skips 12 and is 13.
    EXPECT_EQ(salle.GetFreeNumber(10), 11);
    EXPECT_EQ(salle.GetFreeNumber(11), 13);
}

TEST_F(EmployeeTables, SectionArrows) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    struct Case {
        int32_t start;
        std::string taps;
        int32_t section;
    };
    // The section runs from -1 (all) to 29 and does not wrap: Previous stays at 0 and at -1, and
    // Next stays at 29. From "all", Next goes to the first section.
    const std::vector<Case> cases = {
        {0, kPrevious, 0},   {29, kNext, 29}, {-1, kNext, 0},
        {-1, kPrevious, -1}, {3, kAll, -1},   {3, kNext + kNext, 5},
    };
    for (const Case& c : cases) {
        CEmployeeTablesScreen screen("", kSampleManager);
        screen.SetSection(c.start);
        EXPECT_EQ(RunView(screen, 0, c.taps + kGridExit), -1);
        EXPECT_EQ(screen.GetSection(), c.section) << c.start << " " << c.taps;
    }
}

TEST_F(EmployeeTables, GridChoosesTablesAndFreeNumbers) {
    g_settings.GetData()[151] = 1;
    g_settings.GetData()[193] = 1;
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_employeeTable.SetCurrent(kSampleWaiter);
    // The waiter's grid of all sections: 107, 112, 115 (on station 9), 130
    // (the manager's), 165 (the cashier's).
    CEmployeeTablesScreen screen(GetResText(147), kSampleWaiter);
    screen.SetSection(-1);
    // Entry 2 is table 15, in use on station 9, so the first tap must be ignored. Were it
    // accepted, the view would return 15 and not the 12 of the second tap.
    EXPECT_EQ(RunView(screen, 0, "shot tables_grid\n" + TapGridTable(2) + TapGridTable(1)), 12);
    ExpectShotIn("staff", "tables_grid");
    // GetResult tells the two lists apart: 0 for a table that is already open, 1 for a number from
    // the free list. The returned number alone does not say which.
    EXPECT_EQ(screen.GetResult(), 0);
    EXPECT_EQ(RunView(screen, 0, TapGridTable(3)), 30); // another employee's table
    EXPECT_EQ(RunView(screen, 0, TapFreeNumber(0)), 0);
    EXPECT_EQ(screen.GetResult(), 1);
    // Auto exit toggled twice leaves the flag and the view.
    m_autoExit = 0;
    // The flag is read through the pointer after two toggles, so it must be back at 0. The last
    // tap closes the view with -2, which callers can tell from the -1 of Exit.
    EXPECT_EQ(RunView(screen, 0, Tap(148, 303) + Tap(148, 303) + Tap(206, 277)), -2);
    EXPECT_EQ(m_autoExit, 0);
    const std::vector<std::string> notes = NotesOf("GETEMPLOYETABLES");
    // One request for each of the four runs; toggling auto exit does not ask again.
    ASSERT_EQ(notes.size(), 4u);
    // The server sends all nine entries, though five are listed on this grid. Who sees what is
    // decided on the terminal.
    EXPECT_EQ(notes[0], "kind 0 who 998 entries 9");
}

// A title too wide for the room right of the section text (the table
// transfer's "Table de départ") is drawn smaller, whole.
TEST_F(EmployeeTables, WideTitleIsDrawnWhole) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_employeeTable.SetCurrent(kSampleManager);
    CEmployeeTablesScreen screen(GetResTextPart(kResStartTable, 0), kSampleManager);
    screen.SetSection(-1);
    // The script runs in order, so the shot has to come before the tap that closes the view.
    EXPECT_EQ(RunView(screen, 0, "shot tables_start_title\n" + kGridExit), -1);
    ExpectShotIn("staff", "tables_start_title");
}

TEST_F(EmployeeTables, TakeOutGridAsksANewOrderNumber) {
    g_settings.GetData()[720] = 0x01;
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen(GetResText(126), kSampleWaiter);
    screen.SetSection(29);
    // The tap falls in the last cell of the free numbers, two pixels from its centre at (179,
    // 248). In this mode that cell asks the server for a number and does not choose a free one.
    const int32_t number = RunView(screen, 0, "shot tables_takeout_new_order\n" + Tap(177, 246), 1);
    ExpectShotIn("staff", "tables_takeout_new_order");
    EXPECT_EQ(screen.GetResult(), 1);
    // The number comes from the server, so the test asks for a valid one and not for a given
    // value. The request keyword below shows where it came from.
    EXPECT_GE(number, 0);
    const std::vector<std::string> keywords = KeywordsSent();
    EXPECT_NE(std::find(keywords.begin(), keywords.end(), "GETAUTOTABLENUMBER"), keywords.end());
    EXPECT_EQ(NotesOf("GETEMPLOYETABLES").front(), "kind 1 who 998 entries 9 names 9");
}

TEST_F(EmployeeTables, GridWithoutTheRequestOffersFreeNumbers) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1); // the link is busy
    CEmployeeTablesScreen screen("", kSampleWaiter);
    screen.SetSection(0);
    // The view cannot fetch the open tables while another request holds the link. It still opens
    // with an empty list, so nothing is taken and position 4 is number 4.
    EXPECT_EQ(RunView(screen, 0, TapFreeNumber(4)), 4);
    EXPECT_EQ(screen.GetEntries().count, 0);
    g_serverLink->CloseRequest();
}

TEST_F(EmployeeTables, ListViewsReturnTheEntryValue) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // View 6 by absolute key: 107, 112, 115 (station 9), 130, 165, 605, 612,
    // 10007, 10042.
    struct Case {
        int32_t k;
        int32_t value;
        const char* name;
    };
    // The value is the key less 100 for tables and take-out orders, so 112 gives 12 and 612 gives
    // 512, while a running bill keeps its whole key 10042.
    const std::vector<Case> cases = {
        {1, 12, ""}, {6, 512, ""}, {8, 10042, "Bar"}, {4, 65, "Terrasse12"}};
    for (const Case& c : cases) {
        CEmployeeTablesScreen screen(GetResText(147), kSampleWaiter);
        // Filled beforehand so that an entry without a name is seen to clear the caller's buffer
        // and not leave it as it was.
        char name[99] = "unchanged";
        EXPECT_EQ(RunView(screen, 6, TapListEntry15(c.k), 0, name), c.value) << c.k;
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(screen.GetResult(), 0);
    }
    // The entry open on station 9 cannot be chosen.
    CEmployeeTablesScreen screen("", kSampleWaiter);
    // The tap on table 15 does nothing and the view stays open, so the script needs Exit to end
    // it.
    EXPECT_EQ(RunView(screen, 6, TapListEntry15(2) + kListExit), -1);
    // View 7 drops the take-out orders.
    EXPECT_EQ(RunView(screen, 7, TapListEntry15(5)), 10007);
    EXPECT_EQ(NotesOf("GETEMPLOYETABLES").back(),
              "kind 4 who " + std::to_string(kSampleWaiter) + " entries 9 names 9");
}

TEST_F(EmployeeTables, ViewOneShowsNamesAndPrintsTheList) {
    g_settings.GetData()[163] = 1;
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen(GetResText(609), kSampleWaiter);
    // Printing leaves the view open, so the exit tap follows and decides the result.
    EXPECT_EQ(RunView(screen, 1, "shot list_view1_names\n" + Tap(148, 302) + kListExit), -1);
    ExpectShotIn("staff", "list_view1_names");
    EXPECT_EQ(SpooledRecords(), 1);
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), "view1_list"));
}

TEST_F(EmployeeTables, EmptyViewOnePrintsTheHeaderOnly) {
    SampleTableRows none;
    PutReply(kSampleWaiter, none, true);
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen("", kSampleWaiter);
    EXPECT_EQ(RunView(screen, 1, Tap(148, 302) + kListExit), -1);
    const std::string markup = PrintedMarkup();
    EXPECT_NE(markup.find("Opened tables list by"), std::string::npos);
    // An empty list must print no table row, yet the header and the paper cut are still sent.
    EXPECT_EQ(markup.find("[CPRESS][ST]12"), std::string::npos);
    EXPECT_NE(markup.find("[CUTTER]"), std::string::npos);
}

TEST_F(EmployeeTables, DeliveryLabels) {
    SampleTableRows rows;
    rows.rows = {Row(kSampleDriver, -17), Row(kSampleDriver, 23)};
    const std::vector<uint8_t> bytes = EncodeEmployeeTables(rows, false);
    CEmployeeTablesScreen screen("", kSampleWaiter);
    screen.GetEntries().Parse(bytes.data(), bytes.size(), 0);
    char label[200];
    // The key is -17, a billed delivery. Views 2, 4 and 5 turn the sign into the word "Billed",
    // view 3 shows the key as it is, and view 8 takes 100 off it as for a table: -17 - 100 = -117.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {2, "17 Billed"}, {3, "-17"}, {4, "17 Billed"}, {5, "17 Billed"}, {8, "-117"}};
    for (const auto& [view, expected] : cases) {
        screen.FormatListLabel(view, 0, label, sizeof label, 0);
        EXPECT_EQ(std::string(label), expected) << view;
    }
    screen.FormatListLabel(3, 1, label, sizeof label, 0);
    EXPECT_STREQ(label, "23");
}

TEST_F(EmployeeTables, DeliverySelectionRules) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_employeeTable.SetCurrent(kSampleManager); // may void
    // Deliveries 9, 17 (billed), 23 by absolute key.
    CEmployeeTablesScreen screen(GetResText(517), kSampleWaiter);
    // With byte 16 at 0 a second touch replaces the first, so 9 gives way to 23 and one delivery
    // is left.
    EXPECT_EQ(RunView(screen, 3, TapListEntry15(0) + TapListEntry15(2) + Tap(90, 302)), 1);
    EXPECT_EQ(screen.GetCount(), 1);
    EXPECT_EQ(screen.GetEntry(0), 23);
    // A position past the end is allowed: with one delivery selected, position 5 gives that
    // delivery. With none selected the answer is 0, as checked further down.
    EXPECT_EQ(screen.GetEntry(5), 23);

    // In the driver assignment mode a touch toggles.
    g_deliverySettings.GetData()[16] = 1;
    // Touching 9, then 17, then 9 again selects both and drops the first, which leaves 17. It is
    // given as 17 although its key is -17.
    EXPECT_EQ(RunView(screen, 3,
                      TapListEntry15(0) + TapListEntry15(1) + TapListEntry15(0) + Tap(148, 302)),
              2);
    EXPECT_EQ(screen.GetCount(), 1);
    EXPECT_EQ(screen.GetEntry(0), 17);

    // View 4 confirms each delivery with the server and the user.
    EXPECT_EQ(RunView(screen, 4, TapListEntry15(1) + kYes + Tap(90, 302)), 5);
    EXPECT_EQ(screen.GetEntry(0), 17);
    EXPECT_EQ(RunView(screen, 4, TapListEntry15(1) + kNo + kListExit), -1);
    // Answering No selects nothing, and the 17 chosen in the run before is gone too, so a run does
    // not inherit the last selection.
    EXPECT_EQ(screen.GetCount(), 0);
    EXPECT_EQ(screen.GetEntry(3), 0);

    // View 5 (deliveries confirmed one by one): Review, Reprint and Void.
    g_deliverySettings.GetData()[16] = 2;
    // Button codes belong to the view and not to the place on the screen: the button at x 90
    // returns 1 in view 3, 5 in view 4 and 4 here.
    EXPECT_EQ(RunView(screen, 5, TapListEntry15(2) + kYes + Tap(32, 302)), 3);
    EXPECT_EQ(RunView(screen, 5, TapListEntry15(2) + kYes + Tap(90, 302)), 4);
    EXPECT_EQ(RunView(screen, 5, TapListEntry15(2) + kYes + Tap(148, 302)), 5);
    // View 3 asks nothing. In view 4 the server is asked about 17 both times, also when the user
    // then says No, so its check comes before the question.
    EXPECT_EQ(
        NotesOf("GETINFOLIVRAISON"),
        (std::vector<std::string>{"delivery 17 found", "delivery 17 found", "delivery 23 found",
                                  "delivery 23 found", "delivery 23 found"}));
}

TEST_F(EmployeeTables, DeliveryThatTheServerDoesNotFindIsNotSelected) {
    StartServer("delivery-missing 23\n", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen("", kSampleWaiter);
    // The script has no Yes or No, because a delivery the server does not find never gets as far
    // as the question.
    EXPECT_EQ(RunView(screen, 4, TapListEntry15(2) + kListExit), -1);
    EXPECT_EQ(screen.GetCount(), 0);
    // A request that cannot be opened selects nothing either.
    g_serverLink->OpenRequest("TESTECHO", 0, 0);
    EXPECT_EQ(screen.ConfirmDelivery(17, 1), 0);
    g_serverLink->CloseRequest();
}

TEST_F(EmployeeTables, BatchOrderLocksTwentyTablesAtMost) {
    SampleTableRows rows;
    // Keys 101 to 121 are tables 1 to 21: one more than may be locked, and enough to fill a page
    // of 15 and start a second.
    for (int16_t t = 0; t < 21; ++t)
        rows.rows.push_back(Row(kSampleWaiter, static_cast<int16_t>(101 + t)));
    PutReply(kSampleWaiter, rows, false);
    // The listed tables hold orders on the server, so each can be locked.
    std::string held;
    for (const SampleTableRows::Row& row : rows.rows)
        held += "lock-state " + std::to_string(row.key) + " 0\n";
    StartServer(held, LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen(GetResText(352), kSampleWaiter);
    std::string script;
    for (int k = 0; k < 15; ++k)
        script += TapListEntry15(k);
    // The list moves on by a whole page, so on the second page position 0 is table 16 and position
    // 5 is table 21.
    script += "shot list_view8_selection\n" + kListDown;
    for (int k = 0; k < 6; ++k)
        script += TapListEntry15(k); // the 21st is refused
    script += TapListEntry15(0);     // table 16 unlocked and removed
    script += Tap(148, 302);
    EXPECT_EQ(RunView(screen, 8, script), 8);
    ExpectShotIn("staff", "list_view8_selection");
    // Twenty were locked and table 16 was then let go. The selection closes the gap: position 14
    // is still table 15 and position 15 is now table 17.
    EXPECT_EQ(screen.GetCount(), 19);
    EXPECT_EQ(screen.GetEntry(14), 15);
    EXPECT_EQ(screen.GetEntry(15), 17);
    const std::vector<std::string> keywords = KeywordsSent();
    // Twenty and not 21 requests: the limit is checked on the terminal before the server is asked.
    // A lock sent for the refused table would be held with no entry in the selection to release
    // it.
    EXPECT_EQ(std::count(keywords.begin(), keywords.end(), "TRANSFERTABLELOCK"), 20);
    EXPECT_EQ(std::count(keywords.begin(), keywords.end(), "TRANSFERTABLEUNLOCK"), 1);
}

TEST_F(EmployeeTables, RunningBillsViewOffersANewOne) {
    // The server lists the employee's running bills alone: Paul's "Bar",
    // none of the tables open in the house, none of the manager's bills.
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen("", kSampleWaiterWithPassword);
    // The new bill's number comes back with result 1, as a free table number does from the grid.
    // Choosing a listed bill in view 9 gives result 0.
    const int32_t number = RunView(screen, 10, Tap(148, 302));
    EXPECT_EQ(screen.GetResult(), 1);
    EXPECT_GE(number, 0);
    EXPECT_EQ(RunView(screen, 9, TapListEntry15(0)), 10042);
    EXPECT_EQ(screen.GetResult(), 0);
    EXPECT_EQ(NotesOf("GETEMPLOYETABLES").back(),
              "kind 3 who " + std::to_string(kSampleWaiterWithPassword) + " entries 1 names 1");
    CEmployeeTablesScreen marie("", kSampleWaiter);
    // With no entries the first cell is empty, so the tap is ignored and Exit ends the view.
    EXPECT_EQ(RunView(marie, 9, TapListEntry15(0) + kListExit), -1);
    EXPECT_EQ(NotesOf("GETEMPLOYETABLES").back(),
              "kind 3 who " + std::to_string(kSampleWaiter) + " entries 0 names 0");
}

TEST_F(EmployeeTables, LongReplyThroughTheLinkKeepsEveryColumnInStep) {
    StartServer("employee-tables-many 1\n", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen("", kSampleWaiter);
    screen.SetSection(29);
    EXPECT_EQ(RunView(screen, 0, kGridExit, 1), -1);
    const TableEntryList& e = screen.GetEntries();
    ASSERT_EQ(e.count, 1001);
    // Sorted: keys 299..1299, each with its own employee, minutes and name.
    for (int32_t i = 0; i < e.count; ++i) {
        // Keys were sent falling from 1299, so the key tells where an entry stood in the reply.
        // Key 299 was sent at position 1000 and must still have employee 0 and minutes 232.
        const int32_t sent = 1299 - e.key[i]; // the position the server sent it at
        // Stops at the first wrong key, since the values expected below are all worked out from
        // it.
        ASSERT_EQ(e.key[i], 299 + i);
        EXPECT_EQ(e.employee[i], sent % 8) << i;
        EXPECT_EQ(e.minutes[i], sent % 256) << i;
        EXPECT_EQ(e.extra2[i], -sent) << i;
        char name[11];
        e.GetName(i, name);
        EXPECT_EQ(std::string(name), "T" + std::to_string(e.key[i])) << i;
    }
    EXPECT_EQ(NotesOf("GETEMPLOYETABLES"),
              (std::vector<std::string>{"kind 1 who 998 entries 1200 names 1100"}));
}

TEST_F(EmployeeTables, ThreeEntryReplyThroughTheLink) {
    SampleTableRows rows;
    rows.rows = {Row(kSampleWaiter, 112, 2), Row(kSampleManager, 10042, 0x14, 9),
                 Row(-1 - kSampleWaiter, 612)};
    rows.rows[1].name = "Terrasse12";
    rows.rows[1].minutes = 255;
    // Stored under 998, the number the grid sends, and not under the viewer's.
    PutReply(998, rows, true);
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CEmployeeTablesScreen screen("", kSampleWaiter);
    EXPECT_EQ(RunView(screen, 0, kGridExit, 1), -1);
    const TableEntryList& e = screen.GetEntries();
    ASSERT_EQ(e.count, 3);
    // The running bill was sent second and sorts last, so its status, minutes, station and name
    // are looked for at position 2.
    EXPECT_EQ((std::vector<int>{e.key[0], e.key[1], e.key[2]}),
              (std::vector<int>{112, 612, 10042}));
    EXPECT_EQ(e.status[2], 0x14);
    EXPECT_EQ(e.minutes[2], 255);
    EXPECT_EQ(e.station[2], 9);
    EXPECT_EQ(e.employee[1], -1 - kSampleWaiter);
    char name[11];
    e.GetName(2, name);
    EXPECT_STREQ(name, "Terrasse12");
    // What the terminal sent: the header words only.
    const std::vector<std::string> lines = LinesOf("GETEMPLOYETABLES", 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(JsonField(lines[0], "a"), "1");
    EXPECT_EQ(JsonField(lines[0], "b"), "998");
    EXPECT_EQ(lines[0].find("\"dir\":\"in\""), std::string::npos);
}

TEST(EmployeeTableEntries, SortsMatchTheExchangeSortForDistinctAndRepeatedKeys) {
    // Distinct keys take the sorted order; repeated ones (and opposite
    // signs, equal by size) the exchange sort's own order of equal keys.
    for (const int32_t distinctKeys : {1001, 13, 2}) {
        SCOPED_TRACE(distinctKeys);
        auto list = std::make_unique<TableEntryList>();
        auto reference = std::make_unique<TableEntryList>();
        uint32_t seed = 12345;
        // A fixed seed gives the same shuffle on every run, so a failure can be repeated. The
        // result lies in 0..32767 and is never negative, which the modulo below relies on.
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int32_t>((seed >> 16) & 0x7fff);
        };
        // 1,001 keys in a scrambled order, each entry's columns derived from
        // its position.
        for (int32_t i = 0; i < 1001; ++i)
            list->key[i] =
                static_cast<int16_t>(((i % distinctKeys) * 7 - 3000) * (i % 2 == 0 ? 1 : -1));
        // Shuffles from the end, exchanging each key with one at or before it, so keys are moved
        // but none is lost or doubled.
        for (int32_t i = 1000; i > 0; --i)
            std::swap(list->key[i], list->key[next() % (i + 1)]);
        list->count = 1001;
        // Filled after the shuffle, so these columns record where each entry stood before sorting.
        // That is what tells equal keys apart in the comparison.
        for (int32_t i = 0; i < 1001; ++i) {
            list->employee[i] = static_cast<int16_t>(i);
            list->minutes[i] = static_cast<uint8_t>(i);
            list->extra2[i] = static_cast<int16_t>(-i);
            std::snprintf(list->name[i], 10, "N%d", i);
        }
        *reference = *list;
        // The plain exchange sort sets the expected order. It is not stable: for 17a, 17b, 9 the
        // first pass exchanges 17a with 9 and leaves 9, 17b, 17a. A stable sort would therefore
        // fail here on repeated keys.
        for (int32_t i = 0; i < reference->count; ++i)
            for (int32_t j = i; j < reference->count; ++j)
                if (std::abs(reference->key[i]) > std::abs(reference->key[j]))
                    reference->Swap(i, j);
        list->SortByAbsoluteKey();
        // Compares the whole object byte for byte, so one column left behind by a move is enough
        // to fail.
        EXPECT_EQ(std::memcmp(list.get(), reference.get(), sizeof(TableEntryList)), 0);
    }
}
