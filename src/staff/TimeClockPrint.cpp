// The time clock's printouts on the main print job: the punch receipt after
// a recorded punch, the break receipt when a break begins and the time card
// on request. Fixed texts follow the station's language; names from the
// server are made inert as markup before they are printed.
#include "staff/TimeClockSession.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"

#include <cstdio>

namespace {

// Printouts use the station's language, whereas the questions on the screen use the user's.
const char* Station(uint32_t resId) {
    return GetStationResText(resId);
}

// A time that does not fit 32 bits prints as none.
int32_t AsTime(int64_t t) {
    return t >= INT32_MIN && t <= INT32_MAX ? static_cast<int32_t>(t) : 0;
}

const char* ShortDate(int32_t t, int32_t withYear) {
    return FormatDate(t, 0, withYear, 0, 0);
}

const char* Money(double amount) {
    return FormatMoney(amount, 0, -1);
}

// The name comes from the server, so it passes through PrintSafeText before it is placed between
// markup tags.
const char* EmployeeName(int32_t employee) {
    return PrintSafeText(g_employeeTable.GetNameAt(employee), EmployeeRecord::kNameSize);
}

// "[RESET]", the business header, now, the time clock title and the name.
void AppendHead(CPrintJob& job, int32_t employee, int32_t now) {
    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(now, 1, 0);
    job.AppendText("[CR][LF]");
    job.AppendFormat("[ST]%s[/ST][CR][LF]", Station(kResTimeClock));
    job.AppendFormat("[ST]%s[/ST][CR][LF]", EmployeeName(employee));
    job.AppendText("[CR][LF]");
}

// Ends one printed piece with a separator and a cut. It runs once for each copy, so two copies
// come out as separate slips.
void AppendEnd(CPrintJob& job) {
    job.AppendResText(kResSeparator, 1);
    job.AppendText("[CUTTER]");
}

// "LABEL:   date  time" of a punch, and the reason line when it has one.
void AppendPunchLine(CPrintJob& job, uint32_t labelResId, int32_t t, int32_t reasonCode) {
    // The widths 8 and 6 right-align date and time into columns; they are minimums, so a longer
    // text is printed whole and shifts the line.
    job.AppendFormat("[ST]%s:[/ST]%8s%6s[CR][LF]", Station(labelResId), ShortDate(t, 1),
                     FormatTime(t, 0));
    // Codes are stored as index plus 1: code 3 names entry 2, and 0 means that no reason line is
    // printed.
    if (reasonCode > 0) {
        const char* reason = g_punchReasons.GetNameAt(reasonCode - 1);
        job.AppendFormat("[ST]%s:%s[/ST][CR][LF]", Station(kResReason),
                         PrintSafeText(reason, CPunchReasonTable::kReasonSize));
    }
}

// Takes whole minutes, not seconds, and prints hours and two-digit minutes: 125 becomes 2:05.
void AppendTotal(CPrintJob& job, int64_t minutes) {
    job.AppendFormat("[ST]%s:[/ST]%ld:%02ld[CR][LF]", Station(kResTotal),
                     static_cast<long>(minutes / 60), static_cast<long>(minutes % 60));
}

void AppendAmount(CPrintJob& job, uint32_t labelResId, double amount) {
    job.AppendFormat("[ST]%s:[/ST]%14s[CR][LF]", Station(labelResId), Money(amount));
}

// Begins the job on the station's printer; false when it may not print.
bool BeginPrintout() {
    return g_printJob.BeginJob(nullptr, -1, 0, 0, 0) != 0;
}

// Belongs after a successful BeginPrintout: the appended content is rendered first, then the job
// is closed.
void FinishPrintout() {
    g_printJob.Render(0);
    g_printJob.EndJob();
}

} // namespace

// Appends the receipt for the current shift, once or twice depending on the configuration. It only
// reads the card, so the punch must already be recorded there.
void CTimeClockSession::AppendPunchReceipt(CPrintJob& job, int32_t now) const {
    const CTimeClockConfig& config = g_timeClockConfig;
    const TimeCardRecord& r = card->Record(currentRecord);

    // The cumulative section is the same on both copies.
    double advances = 0.0;
    double meals = 0.0;
    // Seconds are summed over the shifts and divided by 60 only when printed, so the remainders
    // are not lost: two shifts of 90 seconds give 3 minutes, not 2.
    int64_t workedSeconds = 0;
    for (int32_t i = 0; i < CTimeCard::kRecordCount; ++i) {
        const TimeCardRecord& shift = card->Record(i);
        // Records without a punch-in hold no shift and add nothing to the totals.
        if (!shift.HasPunchIn())
            continue;
        advances += shift.GetCashAdvance();
        meals += shift.GetMealCharge();
        workedSeconds += shift.GetWorkedSeconds();
    }

    const int32_t copies = config.PrintsTwoCopies() != 0 ? 2 : 1;
    for (int32_t copy = 0; copy < copies; ++copy) {
        AppendHead(job, employee, now);
        AppendPunchLine(job, kResPunchIn, r.GetPunchIn(), r.GetPunchInReason());
        AppendPunchLine(job, kResPunchOut, r.GetPunchOut(), r.GetPunchOutReason());
        job.AppendText("[CR][LF]");
        // Part minutes are dropped: 3599 seconds print as 0:59.
        AppendTotal(job, r.GetWorkedSeconds() / 60);
        job.AppendText("[CR][LF]");
        if (config.PrintsCashAdvance() != 0)
            AppendAmount(job, kResCashAdvance, r.GetCashAdvance());
        if (config.PrintsMealCharge() != 0)
            AppendAmount(job, kResMealCharge, r.GetMealCharge());
        if (config.PrintsBreaks() != 0) {
            // The heading is printed just before the first used slot, so a shift without breaks
            // gets no heading.
            bool first = true;
            for (int32_t slot = 0; slot < TimeCardRecord::kBreakCount; ++slot) {
                const TimeCardBreak b = r.GetBreak(slot);
                if (!b.IsUsed())
                    continue;
                if (first)
                    job.AppendFormat("[ST]%s:[/ST][CR][LF]", Station(kResBreaks));
                first = false;
                // Without the break types the name line is printed empty, but the times of the
                // break still appear.
                const char* name = breakTypes ? breakTypes->GetNameAt(b.GetTypeIndex()) : "";
                job.AppendFormat("[ST]%s[/ST][CR][LF]",
                                 PrintSafeText(name, CBreakTypeTable::kNameLength + 1));
                job.AppendFormat("[ST]%8s%6s -%6s[/ST][CR][LF]", ShortDate(b.GetStart(), 1),
                                 FormatTime(b.GetStart(), 0), FormatTime(AsTime(b.GetEnd()), 0));
            }
        }
        // This section depends on the value 2 of the punch receipt setting; its amounts follow the
        // same switches as those of the single shift above.
        if (config.PrintsCumulative() != 0) {
            job.AppendText("[CR][LF]");
            job.AppendFormat("[CENTER][ST]==%s==[/ST][/CENTER][CR][LF]", Station(kResCumulative));
            AppendTotal(job, workedSeconds / 60);
            if (config.PrintsCashAdvance() != 0)
                AppendAmount(job, kResCashAdvance, advances);
            if (config.PrintsMealCharge() != 0)
                AppendAmount(job, kResMealCharge, meals);
            // The other amount is kept in record 0 for the whole card, whichever shift is current,
            // and is printed if either kind of amount is.
            if (config.PrintsCashAdvance() != 0 || config.PrintsMealCharge() != 0)
                job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", Station(kResOtherAmount),
                                 Money(card->Record(0).GetOtherAmount()));
        }
        job.AppendText("[CR][LF]");
        job.AppendFormat("[CENTER][MAXSIZE][ST]%s[/ST][/MAXSIZE][/CENTER][CR][LF]",
                         Station(kResToKeep));
        job.AppendText("[CR][LF]");
        // Only a double printout needs to tell the copies apart: the first is the employee's, the
        // second the administration's. Both get a line for a signature.
        if (copies == 2) {
            job.AppendFormat("[CENTER][ST]**%s**[/ST][/CENTER][CR][LF]",
                             Station(copy == 0 ? kResEmployeeCopy : kResAdministrationCopy));
            job.AppendText("[CR][LF]");
            job.AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
            job.AppendText("[CR][LF]");
        }
        AppendEnd(job);
    }
}

// Takes the break from the given slot of the current shift, so the slot must be filled before the
// call.
void CTimeClockSession::AppendBreakReceipt(CPrintJob& job, int32_t slot, int32_t now) const {
    const TimeCardBreak b = card->Record(currentRecord).GetBreak(slot);
    const int32_t type = b.GetTypeIndex();
    const char* name = breakTypes ? breakTypes->GetNameAt(type) : "";
    AppendHead(job, employee, now);
    job.AppendFormat("[ST]%s:%s[/ST][CR][LF]", Station(kResBreak599),
                     PrintSafeText(name, CBreakTypeTable::kNameLength + 1));
    char line[600];
    // The resource text is a format with one string argument. The finished line is then passed on
    // as an argument, so a percent sign in it is not read as a format again.
    std::snprintf(line, sizeof line, Station(kResBreakStarting), FormatTime(b.GetStart(), 0));
    job.AppendFormat("[ST]%s[/ST][CR][LF]", line);
    const bool plannedEnd = breakTypes ? breakTypes->HasPlannedEnd(type) : false;
    // A type without a planned end still prints this line, with nothing in place of the time.
    std::snprintf(line, sizeof line, Station(kResEndingAt),
                  plannedEnd ? FormatTime(AsTime(b.GetEnd()), 0) : "");
    job.AppendFormat("[ST]%s[/ST][CR][LF]", line);
    AppendEnd(job);
}

// Appends one line for each shift of the card, followed by the totals. Unlike the punch receipt it
// makes a single copy and counts the open shift up to the present.
void CTimeClockSession::AppendTimeCard(CPrintJob& job, int32_t now) const {
    const CTimeClockConfig& config = g_timeClockConfig;
    const int32_t minute = TimeToMinute(now);
    AppendHead(job, employee, now);
    double advances = 0.0;
    double meals = 0.0;
    int64_t workedSeconds = 0;
    for (int32_t i = 0; i < CTimeCard::kRecordCount; ++i) {
        const TimeCardRecord& shift = card->Record(i);
        if (!shift.HasPunchIn())
            continue;
        // The open shift counts up to now.
        int32_t out = shift.GetPunchOut();
        // The present time replaces the punch-out only in this local variable; the card itself
        // stays unchanged.
        if (!punchIn && i == currentRecord)
            out = minute;
        char text[200];
        // snprintf returns the length the text would need, which can exceed the buffer. The end of
        // the shift is therefore appended at that position only if it lies inside the buffer.
        int n = std::snprintf(text, sizeof text, "%5s %5s <->", ShortDate(shift.GetPunchIn(), 0),
                              FormatTime(shift.GetPunchIn(), 0));
        // A shift without a valid end shows its start and the arrow only and adds no time, but its
        // advance and meal charge still count below.
        if (IsValidTime(out) != 0) {
            if (n > 0 && n < static_cast<int>(sizeof text))
                std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%5s %5s",
                              ShortDate(out, 0), FormatTime(out, 0));
            workedSeconds += static_cast<int64_t>(out) - shift.GetPunchIn();
        }
        job.AppendFormat("[ST]%s[/ST][CR][LF]", text);
        advances += shift.GetCashAdvance();
        meals += shift.GetMealCharge();
    }
    job.AppendText("[CR][LF]");
    job.AppendFormat("[CENTER][ST]==%s==[/ST][/CENTER][CR][LF]", Station(kResCumulative));
    // The total is in seconds here: 9045 gives 2 hours and 1845 seconds over, printed as 2:30.
    job.AppendFormat("[ST]%s:[/ST]%ld:%02ld[CR][LF]", Station(kResTotal),
                     static_cast<long>(workedSeconds / 3600),
                     static_cast<long>((workedSeconds % 3600) / 60));
    // The amounts depend on whether advances and meal charges are allowed at all, not on the print
    // switches that the punch receipt uses.
    if (config.AllowsCashAdvances() != 0)
        job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", Station(kResCashAdvance), Money(advances));
    if (config.AllowsMealCharges() != 0)
        job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", Station(kResMealCharge), Money(meals));
    if (config.AllowsCashAdvances() != 0 || config.AllowsMealCharges() != 0)
        job.AppendFormat("[ST]%s:[/ST]%s[CR][LF]", Station(kResOtherAmount),
                         Money(card->Record(0).GetOtherAmount()));
    job.AppendText("[CR][LF]");
    AppendEnd(job);
}

// If the job cannot begin, nothing is printed and the caller is not told; the recorded punch does
// not depend on the printout.
void CTimeClockSession::PrintPunchReceipt() const {
    if (!BeginPrintout())
        return;
    AppendPunchReceipt(g_printJob, GetNowSeconds());
    FinishPrintout();
}

// StartBreak calls this right after storing the break. A job that cannot begin leaves the break on
// the card without a receipt.
void CTimeClockSession::PrintBreakReceipt(int32_t slot) const {
    if (!BeginPrintout())
        return;
    AppendBreakReceipt(g_printJob, slot, GetNowSeconds());
    FinishPrintout();
}

// The time is read once and handed down, so the head of the printout and the open shift's end come
// from the same moment.
void CTimeClockSession::PrintTimeCard() const {
    if (!BeginPrintout())
        return;
    AppendTimeCard(g_printJob, GetNowSeconds());
    FinishPrintout();
}
