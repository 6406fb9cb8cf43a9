/*
 * Drives CDateTimePicker with scripted touches on the headless screen and checks the times it
 * holds afterwards. Helpers turn a date or a choice number into a tap line; a test sets up the
 * picker, loads the script and then calls Run, which takes its input from that script. Run gives
 * 13 for Accept, -1 for Exit and the choice's own value for an extra choice. A new picker starts
 * from the fixture's clock, so the expected default times depend on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogScreen.h"
#include "base/Numbers.h"
#include "display/Colours.h"
#include "widgets/CalendarFields.h"
#include "widgets/DateTimePicker.h"

namespace {

int32_t At(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return static_cast<int32_t>(MakeLocalTime(y, m, d, h, min, s));
}

struct Cell {
    int x1, y1, x2, y2;
};

// The day button of a date in its month's calendar.
Cell DayCell(int year, int month, int day) {
    PlatCalendar first{};
    GetLocalFields(MakeLocalTime(year, month, 1, 12, 0, 0), &first);
    PlatCalendar f{};
    GetLocalFields(MakeLocalTime(year, month, day, 12, 0, 0), &f);
    // The weekday of the 1st shifts the whole month. When it is 2, day 18 falls in row (17 + 2) /
    // 7 = 2, which starts at y = 88 + 2 * 28.5 = 145 and ends at 173. The edges are computed as
    // floats and cut to whole pixels last, so the fractions of the column width do not add up
    // across the row.
    const int row = (day - 1 + first.weekday) / 7;
    const float cw = 233 / 7.0f;
    const float rh = 171 / 6.0f;
    const float rowY = 88.0f + static_cast<float>(row) * rh;
    return {3 + static_cast<int>(static_cast<float>(f.weekday) * cw), static_cast<int>(rowY),
            3 + static_cast<int>(static_cast<float>(f.weekday + 1) * cw),
            static_cast<int>(rowY + rh)};
}

std::string TapDay(int year, int month, int day) {
    const Cell c = DayCell(year, month, day);
    return "tap " + std::to_string((c.x1 + c.x2) / 2) + " " + std::to_string((c.y1 + c.y2) / 2) +
           "\n";
}

const std::string kTapPreviousMonth = "tap 32 17\n";
const std::string kTapNextMonth = "tap 206 17\n";
const std::string kTapAccept = "tap 148 302\n";
const std::string kTapExit = "tap 206 302\n";
const std::string kTapStartTime = "tap 90 273\n";
// The choices share the bottom row with the fixed buttons, 58 pixels apart: 0 is at x = 32 and 1
// at x = 90, while places 2 and 3 would be the Accept (148) and Exit (206) positions.
std::string TapChoice(int i) {
    return "tap " + std::to_string(32 + 58 * i) + " 302\n";
}

using DatePicker = DialogScreen;

TEST_F(DatePicker, NewPickerProposesTheBusinessDay) {
    CDateTimePicker picker("DAY");
    EXPECT_EQ(picker.GetStartTime(), At(2026, 12, 15));
    EXPECT_EQ(picker.GetEndTime(), At(2026, 12, 15, 10, 20));
    EXPECT_EQ(picker.GetStartDay(), At(2026, 12, 15));
}

TEST_F(DatePicker, DateOnlyModeSetsStartAndEndToTheDay) {
    CDateTimePicker picker("DAY");
    picker.SetMode(CDateTimePicker::kDates);
    // The touch on the 18th replaces both times with its midnight, so the end loses the 10:20 it
    // had from the clock.
    Script(TapDay(2026, 12, 18) + kTapAccept);
    EXPECT_EQ(RunCall([&] { return picker.Run(0, 0); }), 13);
    EXPECT_EQ(picker.GetStartTime(), At(2026, 12, 18));
    EXPECT_EQ(picker.GetEndTime(), picker.GetStartTime());
}

TEST_F(DatePicker, PeriodTakesStartThenEnd) {
    struct Case {
        int first, second;
        int startDay, endDay;
    };
    // Start 1 March 04:00, end 1 March 15:00.
    const Case cases[] = {{3, 10, 3, 10}, {10, 3, 3, 3}};
    for (const Case& c : cases) {
        CDateTimePicker picker("PERIOD");
        picker.SetTimes(At(2027, 3, 1, 4), 0, At(2027, 3, 1, 15));
        const std::string shot = c.first == 3 ? "shot date_picker_period\n" : "";
        Script(TapDay(2027, 3, c.first) + TapDay(2027, 3, c.second) + shot + kTapAccept);
        EXPECT_EQ(RunCall([&] { return picker.Run(At(2027, 3, 1, 4), 0); }), 13);
        EXPECT_EQ(picker.GetStartTime(), At(2027, 3, c.startDay, 4));
        EXPECT_EQ(picker.GetEndTime(), At(2027, 3, c.endDay, 4));
    }
    ExpectShot("date_picker_period");
}

TEST_F(DatePicker, ChoosesAcrossMonthAndYearBoundaries) {
    CDateTimePicker day("DAY");
    day.SetMode(CDateTimePicker::kDates);
    // December 2026 -> January 2027; and back over the boundary to November 2026.
    Script(kTapNextMonth + "shot date_picker_january\n" + TapDay(2027, 1, 5) + kTapAccept);
    EXPECT_EQ(RunCall([&] { return day.Run(0, 0); }), 13);
    EXPECT_EQ(day.GetStartTime(), At(2027, 1, 5));
    ExpectShot("date_picker_january");

    // The same picker runs again from January 2027: two steps back pass December and reach
    // November 2026.
    Script(kTapPreviousMonth + kTapPreviousMonth + TapDay(2026, 11, 30) + kTapAccept);
    EXPECT_EQ(RunCall([&] { return day.Run(At(2027, 1, 5), 0); }), 13);
    EXPECT_EQ(day.GetStartTime(), At(2026, 11, 30));

    CDateTimePicker period("PERIOD");
    // The first touch stays the start while the month changes, so a period can span two calendars.
    // Its end is midnight of 3 January, like the start, and not 10:20.
    Script(TapDay(2026, 12, 28) + kTapNextMonth + TapDay(2027, 1, 3) + kTapAccept);
    EXPECT_EQ(RunCall([&] { return period.Run(0, 0); }), 13);
    EXPECT_EQ(period.GetStartTime(), At(2026, 12, 28));
    EXPECT_EQ(period.GetEndTime(), At(2027, 1, 3));
}

TEST_F(DatePicker, MonthArrowsStopAt1994And2047) {
    CDateTimePicker early("DAY");
    early.SetMode(CDateTimePicker::kDates);
    // From January 1995 the arrow leads to December 1994, where it is gone.
    Script(kTapPreviousMonth + kTapPreviousMonth + TapDay(1994, 12, 10) + kTapAccept);
    EXPECT_EQ(RunCall([&] { return early.Run(At(1995, 1, 20), 0); }), 13);
    EXPECT_EQ(early.GetStartTime(), At(1994, 12, 10));

    CDateTimePicker late("DAY");
    late.SetMode(CDateTimePicker::kDates);
    const int32_t before = late.GetStartTime();
    // December 2037 + 109 months = January 2047, where the arrow is gone; a
    // day past the 32-bit time range cannot be held and changes nothing.
    std::string script;
    // Two touches more than the 109 needed, so the last ones land where the arrow used to be and
    // must not move the month on.
    for (int i = 0; i < 111; ++i)
        script += kTapNextMonth;
    // The point (120, 200) lies in row 3, column 3. Whatever weekday the month starts on, that
    // cell holds a day from 19 to 25, so the touch hits a real date and not an empty cell.
    Script(script + "shot date_picker_2047\n" + "tap 120 200\n" + kTapExit);
    EXPECT_EQ(RunCall([&] { return late.Run(At(2037, 12, 1), 0); }), -1);
    EXPECT_EQ(late.GetStartTime(), before);
    ExpectShot("date_picker_2047");
}

TEST_F(DatePicker, SetTimesRoundsAsAsked) {
    CDateTimePicker up("X");
    // With 1 as second argument the start goes up to the next full hour, 10:25:40 to 11:00, and an
    // end of 0 takes the rounded start. With 0, as below, both times only lose their seconds.
    up.SetTimes(At(2026, 12, 15, 10, 25, 40), 1, 0);
    EXPECT_EQ(up.GetStartTime(), At(2026, 12, 15, 11));
    EXPECT_EQ(up.GetEndTime(), At(2026, 12, 15, 11));
    CDateTimePicker kept("X");
    kept.SetTimes(At(2026, 12, 15, 10, 25, 40), 0, At(2026, 12, 15, 12, 30, 15));
    EXPECT_EQ(kept.GetStartTime(), At(2026, 12, 15, 10, 25));
    EXPECT_EQ(kept.GetEndTime(), At(2026, 12, 15, 12, 30));
}

TEST_F(DatePicker, ExtraChoicesReturnSignedBytes) {
    CDateTimePicker picker("REPORT");
    EXPECT_EQ(picker.AddChoice(110, 200), 1);
    EXPECT_EQ(picker.AddChoice(110, 5), 1);
    EXPECT_EQ(picker.AddChoice(110, 6), 0);
    picker.HideAcceptButton();
    // With the Accept button hidden the first touch lands on nothing and the box stays open for
    // the choice. The value 200 comes back as a signed byte, 200 - 256 = -56. The third AddChoice
    // above was refused, as two choices are the limit.
    Script(kTapAccept + TapChoice(0));
    EXPECT_EQ(RunCall([&] { return picker.Run(0, 0); }), -56);
    Script(TapChoice(1));
    EXPECT_EQ(RunCall([&] { return picker.Run(0, 0); }), 5);
}

TEST_F(DatePicker, InitialTimeWithoutSetBothOnlyShowsItsMonth) {
    CDateTimePicker picker("DAY");
    const int32_t start = picker.GetStartTime();
    const int32_t end = picker.GetEndTime();
    Script(kTapExit);
    EXPECT_EQ(RunCall([&] { return picker.Run(At(2027, 6, 9, 8), 0); }), -1);
    EXPECT_EQ(picker.GetStartTime(), start);
    EXPECT_EQ(picker.GetEndTime(), end);
    // The month shown is June 2027: its 9th lies where this touch lands.
    Script(TapDay(2027, 6, 9) + kTapExit);
    picker.SetMode(CDateTimePicker::kDates);
    EXPECT_EQ(RunCall([&] { return picker.Run(At(2027, 6, 9, 8), 0); }), -1);
    // A touched day is stored at once and Exit does not take it back: Run returns -1, yet the
    // start is now midnight of the 9th.
    EXPECT_EQ(picker.GetStartTime(), At(2027, 6, 9));
    // With setBoth both times take the initial time.
    Script(kTapAccept);
    EXPECT_EQ(RunCall([&] { return picker.Run(At(2027, 6, 9, 8), 1); }), 13);
    EXPECT_EQ(picker.GetStartTime(), At(2027, 6, 9, 8));
}

TEST_F(DatePicker, StartTimeFromTheKeypad) {
    CDateTimePicker picker("FROM");
    // 14:30 on the start's date; the end (10:20) follows the start.
    Script(kTapStartTime + "type 1430\nkey ENTER\n" + kTapAccept);
    EXPECT_EQ(RunCall([&] { return picker.Run(0, 0); }), 13);
    EXPECT_EQ(picker.GetStartTime(), At(2026, 12, 15, 14, 30));
    EXPECT_EQ(picker.GetEndTime(), At(2026, 12, 15, 14, 30));
    // A cancelled keypad leaves the time.
    Script(kTapStartTime + "type 0815\nkey ESC\n" + kTapAccept);
    EXPECT_EQ(RunCall([&] { return picker.Run(0, 0); }), 13);
    EXPECT_EQ(picker.GetStartTime(), At(2026, 12, 15, 14, 30));
}

TEST_F(DatePicker, OnlyDaysOverlappingThePeriodAreSelected) {
    // The lower right of a day button shows its plain fill colour.
    struct Case {
        int32_t start, end;
        int selectedDay; // 0: none
    };
    const Case cases[] = {
        {At(2026, 12, 16), At(2026, 12, 16), 0},
        {At(2026, 12, 16), At(2026, 12, 16, 0, 1), 16},
        // An end at midnight does not reach into that day.
        {At(2026, 12, 17, 8), At(2026, 12, 18), 17},
    };
    for (const Case& c : cases) {
        CDateTimePicker picker("X");
        picker.SetTimes(c.start, 0, c.end);
        Script("shot date_picker_probe\n" + kTapExit);
        EXPECT_EQ(RunCall([&] { return picker.Run(0, 0); }), -1);
        std::vector<uint16_t> pixels;
        int32_t w = 0;
        int32_t h = 0;
        // Each case overwrites the same picture, so it is read before the next run. An ASSERT is
        // needed here, since the pixels below are indexed without a check.
        ASSERT_EQ(PlatReadPng565(shots_ + "/date_picker_probe.png", &pixels, &w, &h), 1);
        for (int day = 15; day <= 18; ++day) {
            const Cell cell = DayCell(2026, 12, day);
            const uint16_t fill = pixels[(cell.y2 - 4) * w + cell.x2 - 4];
            // The neighbouring days are checked too, so a selection that spreads to one of them
            // fails as well as a missing one.
            EXPECT_EQ(fill == GetUiColor(177), day == c.selectedDay) << "day " << day;
        }
    }
}

} // namespace
