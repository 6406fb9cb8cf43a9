// The bar section of an employee and the status screen: the range by the
// bar link, the keypad's two buttons, a record that cannot be sent, the
// numbers of a status line, what each kind shows, the arrays sent and the
// refresh by the profile's period.
#include "ReadingTestSupport.h"
#include "display/Font.h"
#include "inventory/BarConfig.h"
#include "manager/StatusScreen.h"

namespace {

class EmployeeFunctions : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        m_barKind = g_barConfig.GetData()[40];
    }
    void TearDown() override {
        g_barConfig.GetData()[40] = m_barKind;
        ReadingTest::TearDown();
    }
    int32_t ChooseSection(int32_t employee, const std::string& script) {
        Script(script);
        return RunCall([&] { return g_employeeTable.ChooseBarSection(employee); });
    }
    int32_t SectionOf(int32_t e) const {
        return g_employeeTable.GetEmployee(e).GetInt16(EmployeeRecord::kBarSection);
    }
    uint8_t m_barKind = 0;
};

TEST_F(EmployeeFunctions, BarSectionRangeAndButtons) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const struct {
        const char* what;
        uint8_t barKind;
        std::string script;
        int32_t result;
        int32_t section;
    } cases[] = {
        {"9999 without the second family", 0, "type 9999\nkey ENTER\n", 1, 9999},
        {"40 with the second family", 2, "type 40\nkey ENTER\nkey ENTER\n", 0, -1},
        {"39 with the second family", 2, "type 39\nkey ENTER\n", 1, 39},
        {"cancelled", 0, "type 12\nkey ESC\n", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_barConfig.GetData()[40] = c.barKind;
        g_employeeTable.GetEmployee(kSampleWaiter).SetInt16(EmployeeRecord::kBarSection, 7);
        RecordingButton::Texts().clear();
        EXPECT_EQ(ChooseSection(kSampleWaiter, c.script), c.result);
        EXPECT_EQ(SectionOf(kSampleWaiter), c.result == 1 ? c.section : 7);
        if (c.result == 1) {
            const std::vector<std::string> fields = FieldsIn("PUTEMPLOYE");
            ASSERT_FALSE(fields.empty());
            const int16_t sent = static_cast<int16_t>(c.section);
            EXPECT_EQ(fields.back().substr(2 * 162, 4),
                      Hex(reinterpret_cast<const uint8_t*>(&sent), 2));
        }
    }
    ASSERT_EQ(RecordingButton::Texts().size(), 0u) << "the last case shows nothing";
    // The second button puts the employee's own section in; -2 is then
    // refused by the range.
    g_barConfig.GetData()[40] = 0;
    g_employeeTable.GetEmployee(kSampleWaiter).SetInt16(EmployeeRecord::kBarSection, -2);
    EXPECT_EQ(ChooseSection(kSampleWaiter, Tap(185, 134) + "key ENTER\n"), 0);
    EXPECT_EQ(RecordingButton::Texts().size(), 1u) << "the range message";
    g_employeeTable.GetEmployee(kSampleWaiter).SetInt16(EmployeeRecord::kBarSection, 25);
    EXPECT_EQ(ChooseSection(kSampleWaiter, "shot bar_section\n" + Tap(185, 134)), 1);
    ExpectShotIn("manager", "bar_section");
    EXPECT_EQ(SectionOf(kSampleWaiter), 25);
}

TEST_F(EmployeeFunctions, BarSectionThatCannotBeSentIsPutBack) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_barConfig.GetData()[40] = 0;
    g_employeeTable.GetEmployee(kSampleWaiter).SetInt16(EmployeeRecord::kBarSection, 7);
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    RecordingButton::Texts().clear();
    EXPECT_EQ(ChooseSection(kSampleWaiter, "type 12\nkey ENTER\nkey ENTER\n"), 0);
    g_serverLink->CloseRequest();
    EXPECT_EQ(SectionOf(kSampleWaiter), 7);
    EXPECT_EQ(RecordingButton::Texts().size(), 1u);
}

TEST(StatusLines, Numbers) {
    const struct {
        const char* text;
        int32_t first, second;
    } cases[] = {
        {"12 7", 12, 7}, {"  5", 0, 5}, {"x", 0, 0},        {"3", 3, 0},
        {"4 x9", 4, 0},  {"", 0, 0},    {"8   15z", 8, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseStatusFirstNumber(c.text), c.first) << c.text;
        EXPECT_EQ(ParseStatusSecondNumber(c.text), c.second) << c.text;
    }
    // Rows of a half page: 15 lines over 285 pixels.
    EXPECT_EQ(StatusLineY(0), 12);
    EXPECT_EQ(StatusLineY(1), 31);
    EXPECT_EQ(StatusLineY(14), 278);
}

TEST_F(EmployeeFunctions, StatusLinesByKind) {
    CDepartmentTable departments;
    StatusScreenLayout layout;
    StatusScreenFigures figures;
    for (int32_t i = 0; i < 120; ++i) {
        figures.amounts[i] = 12.5;
        figures.counts[i] = 42;
        std::memset(figures.texts[i], 'A', StatusScreenFigures::kTextSize); // no NUL
    }
    const struct {
        int32_t kind;
        int32_t first;
        const char* label;
        std::string text;
        bool right;
    } cases[] = {
        {1, 0, "", "42", true},
        {3, 0, "", "$12.50", true},
        {8, 0, "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMN", false},
        {12, 0, "", "AAAAAAAAA", false},
        {10, 0, "", "[Workstation]", false}, // the table's own entry before position 0
        {10, 41, "", "", false},
        {9, 300, "", "", false},
        {9, INT32_MIN, "", "", false}, // a damaged profile: no name, no overflow
        {10, INT32_MIN, "", "", false},
        {0, 0, "x", "", false},
        {13, 0, "x", "", false},
    };
    for (const auto& c : cases) {
        layout.kinds[5] = c.kind;
        layout.first[5] = c.first;
        const StatusLine line = FormatStatusLine(5, c.label, layout, figures, departments);
        EXPECT_EQ(line.text, c.text) << c.kind << " " << c.first;
        EXPECT_EQ(line.rightAligned, c.right) << c.kind;
    }
}

// A line wider than its half of the status screen at its size is drawn
// smaller, so that it ends inside the half; a line that fits keeps its size.
TEST(StatusLines, SizeKeepsEachTextInsideItsHalf) {
    BuildFonts();
    const struct {
        const char* text;
        bool rightAligned;
        bool right;
        int32_t size;
        int32_t drawn;
    } cases[] = {
        {"Tue., December 15 2026", false, true, 5, 1},
        {"Statut", false, true, 5, 5},
        {"Tables ouverte", false, false, 5, 5},
        {"Tables ouvertes x", false, false, 5, 3},
        {"$707.02", true, false, 5, 5},
        {"$1234567890.00", true, false, 5, 4},
        {"Ventes", false, false, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        StatusLine line;
        line.text = c.text;
        line.rightAligned = c.rightAligned;
        EXPECT_EQ(StatusTextSize(line, c.right, c.size), c.drawn);
    }
}

TEST_F(EmployeeFunctions, StatusScreenSendsTheLayoutAndRefreshes) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // The sample manager's layout: line 31 is an amount of "12 7".
    EXPECT_EQ(g_employeeTable.GetStatusEntryKind(31, kSampleManager), 3);
    EXPECT_EQ(g_employeeTable.GetStatusEntryNumber(31, kSampleManager), 12);
    EXPECT_EQ(g_employeeTable.GetStatusEntrySecondNumber(31, kSampleManager), 7);
    Script("shot status_page1\nwait 59000\nwait 2000\n" + Tap(90, 302) + "wait 100\n" +
           Tap(206, 302));
    RunCall([] { return g_employeeTable.RunStatusScreen(CEmployeeTable::kCurrent); });
    ExpectShotIn("manager", "status_page1");
    const std::vector<std::string> fields = FieldsIn("GETSTATUSSCREEN");
    ASSERT_GE(fields.size(), 3u);
    // Entry 31 in each array: kind 3, 12, 7.
    EXPECT_EQ(fields[0].substr(8 * 31, 8), "03000000");
    EXPECT_EQ(fields[1].substr(8 * 31, 8), "0c000000");
    EXPECT_EQ(fields[2].substr(8 * 31, 8), "07000000");
    // The first fetch, one after 60 virtual seconds without input, one after
    // the next-page touch: the exit's own touch ends it.
    EXPECT_EQ(fields.size(), 9u);
}

} // namespace
