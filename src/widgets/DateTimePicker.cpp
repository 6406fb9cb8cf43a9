/*
 * Runs a month calendar as a loop: each pass builds a new window with its buttons from m_start,
 * m_end and the month shown, waits for one input, applies the touch and starts over, so that the
 * next pass shows the change. The month shown and the choice between start and end belong to Run,
 * while the two times live in the object. Mode, times, title and extra buttons must be set before
 * Run. A touch changes the times at once and leaving with -1 does not put them back, so the caller
 * decides by Run's result whether they count.
 */
#include "widgets/DateTimePicker.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/CalendarFields.h"
#include "widgets/DialogHooks.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

namespace {

// Both limits are tested before the month moves, so the arrows lead back as far as December 1994
// and forward as far as January 2047.
constexpr int32_t kFirstYear = 1995; // the previous-month arrow shows from this year on
constexpr int32_t kEndYear = 2047;   // the next-month arrow shows before this year
// The width is about 33.29 pixels and stays a fraction until each edge is computed: whole columns
// of 33 would leave 2 of the 233 pixels over. The edges fall at 3, 36, 69, 102, 136 and so on.
constexpr float kColumnWidth = (236 - 3) / 7.0f;
// Six rows of 28.5 pixels, because a month of 31 days that begins on a Saturday touches six weeks.
constexpr float kRowHeight = (259 - 88) / 6.0f;

// t with its local minutes (when asked) and seconds set to 0.
int64_t Truncated(int64_t t, bool toHour) {
    // Goes through the local calendar fields instead of cutting t by division, so the result is a
    // full local hour even where the zone differs from UTC by a part of an hour.
    PlatCalendar f{};
    GetLocalFields(t, &f);
    return MakeLocalTime(f.year, f.month, f.day, f.hour, toHour ? 0 : f.minute, 0);
}

// The date of day with the hour and minute of clock, seconds 0.
int64_t DateWithClockOf(int64_t day, int64_t clock) {
    // The result stays 64 bits wide, so that the callers can detect a date in or after 2038 that
    // int32_t cannot hold.
    PlatCalendar f{};
    GetLocalFields(clock, &f);
    return TimeOnDateOf(day, f.hour, f.minute, 0);
}

// Asks a time of day on the keypad; on a valid answer *time keeps its date
// and takes the hour and minute typed, seconds 0. True when it changed.
bool AskClockTime(int32_t* time) {
    CKeypadBox keypad(static_cast<int32_t>(kResTimeEntry), "");
    keypad.SetTimeMode();
    if (keypad.Run() != 13)
        return false;
    // The keypad's text is read as a complete time value in seconds, not as digits such as 1430;
    // only its hour and minute are used below.
    const long typed = std::strtol(keypad.GetText(), nullptr, 10);
    if (typed < kFirstValidTime || typed > kLastValidTime)
        return false;
    // The cast alone could turn a value that is too large into a plausible time, so the second
    // comparison checks that the cast lost nothing. *time is written only after both tests.
    const int64_t changed = DateWithClockOf(*time, typed);
    if (!IsValidTime(static_cast<int32_t>(changed)) || changed != static_cast<int32_t>(changed))
        return false;
    *time = static_cast<int32_t>(changed);
    return true;
}

// Pairs a day's button with a time near noon of that day; only the date of this time is used when
// the button is touched.
struct DayButton {
    std::unique_ptr<CButton> button;
    int64_t time;
};

// Colours are passed as ids and looked up here. A button that is not shown is still created, so
// Run can ask it for a click without a null test.
std::unique_ptr<CButton> MakeButton(CPanel* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fillId, const char* label, int32_t inkId, bool shown) {
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                            GetUiColor(inkId), window, 0);
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

} // namespace

CDateTimePicker::CDateTimePicker(int32_t titleResId) {
    Init(titleResId != 0 ? GetResText(static_cast<uint32_t>(titleResId)) : "");
}

CDateTimePicker::CDateTimePicker(const char* title) {
    Init(title);
}

void CDateTimePicker::Init(const char* title) {
    // Keeps at most 98 characters, which with the end mark fill m_title; a null title becomes an
    // empty one.
    std::snprintf(m_title, sizeof m_title, "%.98s", title != nullptr ? title : "");
    // The clock is read once, so the start is the beginning of the business day that holds exactly
    // the proposed end.
    const int32_t now = GetNowSeconds();
    m_end = now;
    m_start = HookGetBusinessDayStart(now, 1);
}

void CDateTimePicker::SetTimes(int32_t start, int32_t roundUpToHour, int32_t end) {
    // The hour is added before the minutes are cut: 14:20 becomes 15:00, and an exact 14:00 also
    // becomes 15:00. The sum is made in 64 bits so that it cannot overflow. An invalid end leaves
    // the end equal to the start.
    if (roundUpToHour != 0) {
        // The beginning of the hour that follows start's hour.
        m_start = static_cast<int32_t>(Truncated(static_cast<int64_t>(start) + 3600, true));
        m_end = m_start;
        if (IsValidTime(end))
            m_end = static_cast<int32_t>(Truncated(static_cast<int64_t>(end) + 3600, true));
    } else {
        m_start = static_cast<int32_t>(Truncated(start, false));
        m_end = m_start;
        if (IsValidTime(end))
            m_end = static_cast<int32_t>(Truncated(end, false));
    }
}

int CDateTimePicker::AddChoice(int32_t labelResId, int32_t value) {
    // The limit also follows from the layout: the two extra buttons take x 3 to 61 and 61 to 119,
    // and the accept button begins at 119.
    if (m_choiceCount >= kMaxChoices)
        return 0;
    std::snprintf(m_choiceLabels[m_choiceCount], sizeof m_choiceLabels[0], "%.98s",
                  GetResText(static_cast<uint32_t>(labelResId)));
    // The value is stored in 8 bits, so it must lie in -128 to 127. It should also differ from 13
    // and -1, which Run returns for accept and exit.
    m_choiceValues[m_choiceCount] = static_cast<int8_t>(value);
    ++m_choiceCount;
    return 1;
}

int32_t CDateTimePicker::GetStartDay() const {
    return TruncateToMidnight(m_start);
}

int CDateTimePicker::Run(int32_t initialTime, int32_t setBoth) {
    PlatCalendar shown{};
    // The calendar opens on the current month unless initialTime is valid. A valid initialTime by
    // itself selects only the month; the times take it over when setBoth is set.
    GetLocalFields(GetNowSeconds(), &shown);
    if (IsValidTime(initialTime)) {
        GetLocalFields(initialTime, &shown);
        if (setBoth != 0)
            m_start = m_end = initialTime;
    }
    int32_t year = shown.year;
    int32_t month = shown.month;
    // Tells which of the two times the next touched day sets; the start comes first.
    bool editingEnd = false;
    const int32_t language = GetUserLanguage();

    for (;;) {
        // Declared before the buttons that refer to it, so that at the end of the pass they are
        // destroyed first.
        CScreenWindow window(0, 1, 0, 0);
        // A title wider than the room between the two arrows (x 62 to 176)
        // is drawn smaller, so that the arrows do not hide its ends.
        window.DrawTextCentred(119, 10, FitTextSize(m_title, 5, 114, 1),
                               GetUiColor(kUiDatePickerTitleText), m_title, -1, 0);

        std::vector<std::unique_ptr<CButton>> choices;
        for (int32_t i = 0; i < m_choiceCount; ++i) {
            choices.push_back(MakeButton(&window, 3 + static_cast<int32_t>(i * 58.0), 288,
                                         3 + static_cast<int32_t>((i + 1) * 58.0), 316,
                                         kUiDatePickerChoiceFill, m_choiceLabels[i],
                                         kUiDatePickerChoiceInk, true));
        }
        auto accept =
            MakeButton(&window, 119, 288, 177, 316, kUiDatePickerAcceptFill, GetResText(kResAccept),
                       kUiDatePickerAcceptInk, m_acceptOffered != 0);
        auto exit = MakeButton(&window, 177, 288, 236, 316, kUiExitFill, GetResText(kResExit),
                               kUiExitInk, true);

        auto previous = MakeButton(&window, 3, 3, 61, 31, kUiArrowFill, "", 0, year >= kFirstYear);
        if (year >= kFirstYear)
            previous->DrawImage(nullptr, g_iconLibrary.GetBuiltIn(kImgArrowLeft), 0);
        auto next = MakeButton(&window, 177, 3, 236, 31, kUiArrowFill, "", 0, year < kEndYear);
        if (year < kEndYear)
            next->DrawImage(nullptr, g_iconLibrary.GetBuiltIn(kImgArrowRight), 0);

        char text[200];
        // The text parts hold twelve month names per language in a row: March in language 1 is
        // part 3 - 1 + 12 = 14. The weekday names below follow the same scheme in groups of seven,
        // from Sunday.
        std::snprintf(text, sizeof text, "%s %ld",
                      GetResTextPart(kResMonths, month - 1 + 12 * language),
                      static_cast<long>(year));
        auto header = MakeButton(&window, 3, 31, 236, 60, kUiDatePickerMonthFill, text,
                                 kUiDatePickerMonthInk, true);
        // The button serves only as painted ground: it is drawn once, made invisible and never
        // asked for a click. The same holds for weekdays and dayArea; dayArea is drawn later and
        // covers the weekday ground from y 88 down.
        header->SetVisible(0);
        auto weekdays =
            MakeButton(&window, 3, 60, 236, 117, kUiDatePickerWeekdaysFill, "", 0, true);
        weekdays->SetVisible(0);
        // The weekday names sit over the day columns, in screen coordinates.
        window.SetUseInnerCoords(0);
        for (int32_t d = 0; d < 7; ++d) {
            std::snprintf(text, sizeof text, "%.3s",
                          GetResTextPart(kResWeekdays, d + 7 * language));
            window.DrawTextCentred(
                3 + static_cast<int32_t>(static_cast<float>(d) * kColumnWidth + kColumnWidth / 2),
                74, 5, GetUiColor(kUiDatePickerWeekdayText), text, -1, 0);
        }
        window.SetUseInnerCoords(1);
        auto dayArea = MakeButton(&window, 3, 88, 236, 259, kUiDatePickerDaysFill, "", 0, true);
        dayArea->SetVisible(0);

        std::vector<DayButton> days;
        // Noon is the base because steps of 86400 seconds drift by an hour when the clocks change:
        // 11:00 or 13:00 is still the right date, while steps from midnight could land on the day
        // before.
        const int64_t base = MakeLocalTime(year, month, 1, 12, 0, 0);
        float rowY = 88.0f;
        for (int32_t k = 0; k <= 30; ++k) {
            const int64_t t = base + static_cast<int64_t>(k) * 86400;
            PlatCalendar f{};
            GetLocalFields(t, &f);
            // Drops the steps that run into the next month, such as the last three in a February
            // of 28 days.
            if (f.month != month)
                continue;
            const int64_t dayStart = MakeLocalTime(f.year, f.month, f.day, 0, 0, 0);
            const int64_t dayEnd = MakeLocalTime(f.year, f.month, f.day, 23, 59, 59);
            int32_t fill = kUiDatePickerDayFill;
            int32_t ink = kUiDatePickerDayInk;
            // A day is coloured when it overlaps the period, and this goes before the weekend
            // colour. From 10 May 06:00 to 12 May 00:00 the 10th and 11th are coloured, but not
            // the 12th, whose first second is the end itself.
            if (dayEnd > m_start && dayStart < m_end && m_start <= m_end) {
                fill = kUiDatePickerChosenDayFill;
                ink = kUiDatePickerChosenDayInk;
            } else if (f.weekday == 0 || f.weekday == 6) {
                fill = kUiDatePickerWeekendFill;
                ink = kUiDatePickerWeekendInk;
            }
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(f.day));
            const float col = static_cast<float>(f.weekday);
            // The right edge uses the formula of the next column's left edge, so neighbours meet
            // without a gap. A Wednesday (weekday 3) begins at 3 + 99 = 102.
            days.push_back(
                {MakeButton(&window, 3 + static_cast<int32_t>(col * kColumnWidth),
                            static_cast<int32_t>(rowY),
                            3 + static_cast<int32_t>((col + 1.0f) * kColumnWidth),
                            static_cast<int32_t>(rowY + kRowHeight), fill, text, ink, true),
                 t});
            // Saturday is the last column, so the next day starts a new row.
            if (f.weekday == 6)
                rowY += kRowHeight;
        }

        const bool dates = (m_mode & kDates) != 0;
        const bool times = (m_mode & kTimes) != 0;
        const bool period = (m_mode & kPeriod) != 0;
        char label[100];
        std::snprintf(label, sizeof label, "%s", FormatDate(m_start, 0, 1, 0, 1));
        auto startDate = MakeButton(&window, 3, 259, 61, 288, kUiDatePickerBoundFill, label,
                                    kUiDatePickerBoundInk, false);
        startDate->SetFontSize(3);
        std::snprintf(label, sizeof label, "%s", FormatTime(m_start, 0));
        auto startTime = MakeButton(&window, 61, 259, 119, 288, kUiDatePickerBoundFill, label,
                                    kUiDatePickerBoundInk, false);
        std::snprintf(label, sizeof label, "%s", FormatDate(m_end, 0, 1, 0, 1));
        auto endDate = MakeButton(&window, 119, 259, 177, 288, kUiDatePickerBoundFill, label,
                                  kUiDatePickerBoundInk, false);
        endDate->SetFontSize(3);
        std::snprintf(label, sizeof label, "%s", FormatTime(m_end, 0));
        auto endTime = MakeButton(&window, 177, 259, 236, 288, kUiDatePickerBoundFill, label,
                                  kUiDatePickerBoundInk, false);
        // The flags and the buttons below are matched by position, so both lists must keep the
        // same order. Mode 3 shows only the start's date and time, mode 5 the two dates.
        const bool shownFlags[] = {dates, times, dates && period, times && period};
        CButton* selection[] = {startDate.get(), startTime.get(), endDate.get(), endTime.get()};
        for (int i = 0; i < 4; ++i) {
            if (shownFlags[i]) {
                selection[i]->SetActive();
                selection[i]->Draw();
            }
        }

        // The click tests below belong to this one wait; when none of them holds, the loop simply
        // builds the same screen again.
        WaitForInput(1, 0);

        for (DayButton& day : days) {
            if (!day.button->IsClicked())
                continue;
            // The touched day replaces only the date; the time of day of the edited end of the
            // period is kept.
            const int64_t picked = DateWithClockOf(day.time, editingEnd ? m_end : m_start);
            // The calendar reaches past the last 32-bit time value: such a day
            // cannot be held and the touch changes nothing.
            if (!IsValidTime(static_cast<int32_t>(picked)) ||
                picked != static_cast<int32_t>(picked))
                break;
            if (editingEnd) {
                m_end = static_cast<int32_t>(picked);
                if (m_start > m_end)
                    m_start = m_end;
            } else {
                // The other time follows when the order would be broken. With 10 May 06:00 to 12
                // May 14:00, touching 15 May as the start makes both times 15 May 06:00.
                m_start = static_cast<int32_t>(picked);
                if (m_start > m_end)
                    m_end = m_start;
            }
            // In a period the touches alternate, so two touches in a row choose start and end.
            if (period)
                editingEnd = !editingEnd;
            else
                m_end = m_start;
            break;
        }
        days.clear();

        for (int32_t i = 0; i < static_cast<int32_t>(choices.size()); ++i) {
            if (choices[i]->IsClicked())
                return m_choiceValues[i];
        }
        choices.clear();

        // Touching a date button changes no time; it only directs the next touched day to that end
        // of the period.
        if (startDate->IsClicked())
            editingEnd = false;
        if (startTime->IsClicked()) {
            // The order is checked only after a new time was accepted; the end then moves up to
            // the start.
            if (AskClockTime(&m_start) && m_start > m_end)
                m_end = m_start;
            editingEnd = false;
        }
        if (endDate->IsClicked())
            editingEnd = true;
        if (endTime->IsClicked()) {
            if (AskClockTime(&m_end) && m_start > m_end)
                m_start = m_end;
            editingEnd = true;
        }
        // Stands before the exit and accept tests, so that without a period both times are equal
        // when either of them returns.
        if (!period)
            m_end = m_start;
        if (exit->IsClicked())
            return -1;
        if (accept->IsClicked())
            return kDialogAccepted;
        // Only the month shown moves, the chosen times stay. Going back from January gives month
        // 0, which becomes December of the year before.
        if (previous->IsClicked()) {
            if (--month < 1) {
                month = 12;
                --year;
            }
        } else if (next->IsClicked()) {
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}
