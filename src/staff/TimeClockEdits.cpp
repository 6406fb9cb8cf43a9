// The time clock's actions that change the card without a punch: a
// time-clock manager's corrections of the listed shifts (edit a punch,
// remove a punch-out, remove a shift) and the breaks of the open shift.
#include "staff/TimeClockSession.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"
#include "widgets/CalendarFields.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kShowNow = 1;

// Only a result of 1 counts as yes, so closing the box in another way leaves the caller's action
// undone.
bool AskYesNo(const std::string& text) {
    CMessageBox box(0, text.c_str());
    return box.Run() == 1;
}

// A resource text of the user language with one text argument.
std::string FormatRes(uint32_t resId, const char* argument) {
    // The resource text itself is the format string, so it must take exactly one string argument.
    // A result longer than 599 characters is cut to fit.
    char text[600];
    std::snprintf(text, sizeof text, GetResText(resId), argument);
    return text;
}

// The time as an int32 time value, or 0 (none) when it does not fit.
int32_t AsTime(int64_t t) {
    return t >= INT32_MIN && t <= INT32_MAX ? static_cast<int32_t>(t) : 0;
}

} // namespace

// Changes one punch time of the selected shift: a date column opens the date picker, another
// column the keypad. The new time must pass the validity check, CheckEditedTime and, if
// configured, the choice of a reason before the card is touched, so each return of 0 leaves the
// record as it was.
int32_t CTimeClockSession::Edit() {
    if (selectedRecord < 0 || selectedColumn < 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    const int32_t record = selectedRecord;
    const int32_t column = selectedColumn;
    // Columns before kPunchOutDate belong to the punch-in, the rest to the punch-out.
    const bool editsPunchIn = column < kPunchOutDate;
    TimeCardRecord& r = card->Record(record);
    const int32_t old = editsPunchIn ? r.GetPunchIn() : r.GetPunchOut();
    // If the old time has no local fields these stay 0, and a date picked for it then gets the
    // time 00:00.
    PlatCalendar oldFields{};
    GetLocalFields(old, &oldFields);

    int64_t edited = 0;
    if (column == kPunchInDate || column == kPunchOutDate) {
        CDateTimePicker picker(0);
        picker.SetMode(CDateTimePicker::kDates);
        if (picker.Run(old, 1) != kDialogAccepted)
            return 0;
        // Only the day changes: a punch of 08:15 moved to another date stays at 08:15, with the
        // seconds set to 0.
        edited = TimeOnDateOf(picker.GetStartTime(), oldFields.hour, oldFields.minute, 0);
    } else {
        CKeypadBox box(static_cast<int32_t>(kResTimeEntry), "");
        box.SetTimeMode();
        box.AddButton(FormatTime(GetNowSeconds(), 0), kShowNow, 0, -1);
        if (box.Run() != kDialogAccepted)
            return 0;
        // The keypad gives the entered time of day on today's date.
        PlatCalendar entered{};
        if (!GetLocalFields(std::strtoll(box.GetText(), nullptr, 10), &entered))
            return 0;
        // Only the hour and minute are taken from the entry; the day comes from the old punch, so
        // correcting yesterday's shift does not move it to today.
        edited = TimeOnDateOf(old, entered.hour, entered.minute, 0);
    }
    const int32_t t = AsTime(edited);
    if (IsValidTime(t) == 0)
        return 0;

    // The result is 0 for an accepted time, otherwise the id of the text that tells the user why
    // it was refused.
    const int32_t refusal = CheckEditedTime(record, column, t);
    if (refusal != 0) {
        ShowMessageRes(static_cast<uint32_t>(refusal), -1);
        return 0;
    }
    // The code is the list index plus 1, which keeps 0 free for no reason: the first entry, index
    // 0, is stored as 1. The receipt subtracts the 1 again when it looks up the name.
    int32_t code = 0;
    const bool asksReason = g_timeClockConfig.AsksEditReason() != 0;
    if (asksReason) {
        const int32_t reason = g_punchReasons.ChooseReason();
        if (reason < 0)
            return 0;
        code = ClampInt(0, reason, CPunchReasonTable::kCount - 1) + 1;
    }
    if (editsPunchIn) {
        r.SetPunchIn(t);
        if (asksReason)
            r.SetPunchInReason(code);
    } else {
        r.SetPunchOut(t);
        if (asksReason)
            r.SetPunchOutReason(code);
    }
    // With no authoriser the editor already in the record is kept.
    if (authoriser != 0)
        r.SetEditor(authoriser);
    return 1;
}

// Clears the punch-out, its actual time and its reason together, so that no part of the removed
// punch stays behind. The punch-in and the amounts of the shift are kept.
int32_t CTimeClockSession::RemovePunch() {
    if (selectedRecord < 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    TimeCardRecord& r = card->Record(selectedRecord);
    r.SetPunchOut(0);
    r.SetActualPunchOut(0);
    r.SetPunchOutReason(0);
    if (authoriser != 0)
        r.SetEditor(authoriser);
    removalDone = 1;
    ClearSelection();
    return 1;
}

// Removes the whole shift. Each amount that is not zero needs its own yes first, because it
// disappears with the shift; one no keeps everything.
int32_t CTimeClockSession::RemoveShift() {
    if (selectedRecord < 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    const TimeCardRecord& r = card->Record(selectedRecord);
    if (r.GetMealCharge() != 0.0f &&
        !AskYesNo(FormatRes(kResMealAmount, FormatMoney(r.GetMealCharge(), 0, -1))))
        return 0;
    if (r.GetCashAdvance() != 0.0f &&
        !AskYesNo(FormatRes(kResCashAdvanceAmount, FormatMoney(r.GetCashAdvance(), 0, -1))))
        return 0;
    // The removal needs selectedRecord, so the selection is cleared only afterwards.
    RemoveShiftAt(selectedRecord);
    removalDone = 1;
    ClearSelection();
    return 1;
}

// Needs a free break slot in the open shift and the loaded break types. The card changes only
// after the user has agreed to the question.
int32_t CTimeClockSession::StartBreak() {
    if (breaks.freeSlot < 0 || !breakTypes) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    const int32_t type = breakTypes->ChooseBreak();
    if (type < 0)
        return 0;
    const int32_t start = TimeToMinute(GetNowSeconds());
    const int32_t minutes = breakTypes->GetMinutes(type);
    std::string question = FormatRes(kResBreakStarting, FormatTime(start, 0));
    // The end is shown only for types that plan one. It is computed in 64 bits: 15 minutes add 900
    // seconds to the start.
    if (breakTypes->HasPlannedEnd(type)) {
        question += "\r";
        question += FormatRes(kResEndingAt,
                              FormatTime(AsTime(static_cast<int64_t>(start) + 60LL * minutes), 0));
    }
    if (!AskYesNo(question))
        return 0;
    TimeCardBreak taken;
    taken.SetStart(start);
    taken.SetType(type);
    taken.SetMinutes(minutes);
    // The break must be in the card before printing, since the receipt reads it back from this
    // slot.
    card->Record(currentRecord).SetBreak(breaks.freeSlot, taken);
    PrintBreakReceipt(breaks.freeSlot);
    return 1;
}

// Ends the running break now by shortening it; the break stays on the card with the minutes really
// taken.
int32_t CTimeClockSession::CancelBreak() {
    const int32_t slot = breaks.RunningSlot();
    if (slot < 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    const int32_t now = TimeToMinute(GetNowSeconds());
    TimeCardRecord& r = card->Record(currentRecord);
    TimeCardBreak running = r.GetBreak(slot);
    // A break that has already reached its end is left alone; going on would lengthen it up to
    // now.
    if (running.GetEnd() <= now)
        return 0;
    std::string question = FormatRes(kResBreakStarted, FormatTime(running.GetStart(), 0));
    question += "\r";
    question += FormatRes(kResEndingAt, FormatTime(now, 0));
    if (!AskYesNo(question))
        return 0;
    // A break begun at 10:00 and ended at 10:07 lasts 420 seconds and is stored as 7 minutes. The
    // change is made on a local copy, so it has to be written back to the slot.
    running.SetMinutes((now - running.GetStart()) / 60);
    r.SetBreak(slot, running);
    return 1;
}
