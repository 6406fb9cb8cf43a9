// The readings and the end of day. "READING" notes its kind, second
// argument and six fields, then answers the status of the switch
// "reading-status" (default 0; -3 comes with two incomplete
// pre-authorisations, -99 with nothing after it) and the sample reading
// ("reading-large 1": every list full; "reading-start", "reading-end" and
// "reading-eod" replace its period and its end of day; "reading-fixture
// NAME" answers the named fixture of SampleReading.h), with the sales the
// run recorded added on top (Sales.h): a shift reading (kinds 0, 1, 2, 7)
// those of the employee since the shift's last close, any other the day's
// since the last end of day: by payment mode, the totals, the customers,
// invoices and payments, the items sold, the divisions and the taxes, the
// voids (lines of the void logs and of the voided tables) and the cancelled
// transactions (closed invoices voided, bills cancelled), and the times of
// the first and last order taken (those of the sample when none was), the
// discounts of the bills closed whole and the tips (a table's bill's at its
// tip line's rate). The other figures (a table's bill's discount, price
// levels, departments, deliveries, drawer openings, duplicates, meals) stay
// the sample's: no request the run records carries them as amounts. A close
// of shift (kind 0)
// closes the employee's shift in the durable store; closing it again with
// nothing sold since answers -99. The end of day: "CLOSEWHICHDAY" answers
// the day after the last one closed (the sample's last end of day at first),
// or the day of the earliest sale not closed yet when that is later
// ("closewhichday" moved on a day by every end of day when given); each
// "CLOSETHEDAY" whose result answered 0 closes that day; after
// "CLOSETHEDAY", "GETCLOSETHEDAYRESULT" answers -1 twice, then 2 while a
// fixture shift is open, 3 while a table a terminal sent is open with lines
// not settled, 5 while a drawer is open, then 0, or "closeday-status" when
// given. The fixture shifts are
// Marie's, or those of the switches "open-shift N" ("open-shift -1": none).
// "GETLASTEODTIME" answers the last day closed and its close, and a report
// by end of day (kind 100) reads the sales of the day closed value1 ends of
// day back.
#include "CmdDrawers.h"
#include "Commands.h"
#include "OrderStore.h"
#include "Sales.h"
#include "Session.h"
#include "Store.h"
#include "sampledata/SampleReading.h"
#include "sampledata/SampleStaff.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShifts = 200;
constexpr int32_t kStillRunningPolls = 2;

// The shifts closed, by employee: the sale sequence at the close, so that
// the next shift counts what was sold after it. In the durable store.
serverstore::CTopic& ClosedShifts() {
    static serverstore::CTopic closed("shift-closes", nullptr);
    return closed;
}

// A day an end of day closed: the day, the time of its close and the sale
// sequences it holds (after, until], in the order of the closes.
struct ClosedDay {
    int32_t day = 0;
    int32_t closedAt = 0;
    int32_t after = 0;
    int32_t until = 0;
};

serverstore::CTopic& ClosedDays() {
    static serverstore::CTopic days("closed-days", [] { return serverstore::Rows(); });
    return days;
}

// The day closed `back` ends of day ago (0: the last); false when the
// store holds none that far back.
bool ClosedDayBack(int64_t back, ClosedDay* out) {
    const serverstore::Rows& days = ClosedDays().All();
    if (back < 0 || back >= static_cast<int64_t>(days.size()))
        return false;
    auto at = days.end();
    std::advance(at, -(back + 1));
    return serverstore::ValueOf(at->second, out);
}

// The start of the business day that holds time: the sample's days begin at
// the time of day of its last end of day.
int32_t BusinessDayOf(int64_t time) {
    const int64_t since = time - kSampleReadingEndOfDay;
    const int64_t days = since >= 0 ? since / 86400 : -((-since + 86399) / 86400);
    return static_cast<int32_t>(kSampleReadingEndOfDay + days * 86400);
}

bool IsShiftClosed(int32_t employee) {
    return ClosedShifts().Find(employee) != nullptr;
}

// The employees with a shift in the reading's sense: the fixture's and
// every one who recorded a sale since their last close.
bool HasSalesSince(int32_t employee, int32_t after) {
    for (const SaleRecord& sale : RecordedSales())
        if (sale.employee == employee && sale.sequence > after)
            return true;
    return false;
}

void AddPreAuth(ReadingRecord& r, int32_t i, uint8_t employee, const char* authorisation,
                float amount, int32_t bill, const char* reference) {
    const size_t at =
        static_cast<size_t>(ReadingRecord::kPreAuths + ReadingRecord::kPreAuthSize * i);
    r.SetUInt8(at, employee);
    r.SetUInt8(at + 1, 1);
    r.SetText(at + 2, 25, authorisation);
    r.SetFloat(at + 27, amount);
    r.SetInt32(at + 31, bill);
    r.SetText(at + 35, 25, reference);
    r.SetInt16(ReadingRecord::kPreAuthCount, static_cast<int16_t>(i + 1));
}

} // namespace

int32_t ShiftStart(int32_t employee) {
    const serverstore::Bytes* found = ClosedShifts().Find(employee);
    int32_t sequence = 0;
    if (found != nullptr && found->size() == sizeof sequence)
        std::memcpy(&sequence, found->data(), sizeof sequence);
    return sequence;
}

bool HandleReading(CSession& session) {
    uint8_t back = 0;
    int16_t employee = 0;
    uint8_t current = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    uint8_t shiftCount = 0;
    if (!session.ReceiveField(&back, 1) || !session.ReceiveField(&employee, 2) ||
        !session.ReceiveField(&current, 1) || !session.ReceiveField(&value1, 4) ||
        !session.ReceiveField(&value2, 4) || !session.ReceiveField(&shiftCount, 1))
        return false;
    // Kinds 0, 1, 2 and 7 read one employee's shift; the others the day.
    const int32_t kind = session.A();
    const bool ofShift = kind == 0 || kind == 1 || kind == 2 || kind == 7;
    const int32_t who = ofShift ? session.B() : -1;
    // A shift closed again with nothing sold since is refused: the second
    // terminal that closes it gets no second reading.
    int16_t status = 0;
    if (kind == 0 && IsShiftClosed(who) && !HasSalesSince(who, ShiftStart(who)))
        status = -99;
    status = static_cast<int16_t>(session.Switch("reading-status", status));
    session.Note("kind " + std::to_string(session.A()) + " arg " + std::to_string(session.B()) +
                 " back " + std::to_string(back) + " employee " + std::to_string(employee) +
                 " by " + std::to_string(current) + " values " + std::to_string(value1) + " " +
                 std::to_string(value2) + " shifts " + std::to_string(shiftCount) + " status " +
                 std::to_string(status));
    if (!session.SendField(&status, sizeof status))
        return false;
    if (status == -99)
        return true;
    auto reading = std::make_unique<ReadingRecord>();
    ReadingTotalsRecord totals;
    // "reading-fixture NAME" answers one of the named fixtures instead.
    const std::vector<std::string> fixture = session.SwitchLines("reading-fixture");
    if (fixture.empty() || !BuildReadingFixture(fixture.back().c_str(), *reading, totals))
        BuildSampleReading(*reading, totals, session.Switch("reading-large", 0) != 0);
    // The run's own sales, on top of the sample's figures: a shift's since
    // its last close, the day's since the last end of day; a report by end
    // of day (kind 100) those of the day closed value1 ends of day ago, none
    // before the first the store holds (the sample's figures alone).
    int32_t after =
        ofShift ? ShiftStart(who) : static_cast<int32_t>(serverstore::Number("day-start", 0));
    int32_t until = INT32_MAX;
    int32_t start = kSampleReadingPeriodStart;
    int32_t end = kSampleReadingPeriodEnd;
    int32_t endOfDay = kSampleReadingEndOfDay;
    if (kind == 100) {
        ClosedDay closed;
        if (ClosedDayBack(value1, &closed)) {
            after = closed.after;
            until = closed.until;
            start = closed.day;
            end = closed.closedAt;
            endOfDay = closed.day;
        } else {
            after = INT32_MAX;
        }
    }
    reading->SetInt32(ReadingRecord::kPeriodStart,
                      static_cast<int32_t>(session.Switch("reading-start", start)));
    reading->SetInt32(ReadingRecord::kPeriodEnd,
                      static_cast<int32_t>(session.Switch("reading-end", end)));
    reading->SetInt32(ReadingRecord::kEndOfDayTime,
                      static_cast<int32_t>(session.Switch("reading-eod", endOfDay)));
    AddSalesToReading(*reading, who, after, until);
    AddVoidsToReading(*reading, who, after, until);
    if (status == -3) {
        AddPreAuth(*reading, 0, static_cast<uint8_t>(employee), "A1234", 80.0f, 5012, "T12");
        AddPreAuth(*reading, 1, static_cast<uint8_t>(employee), "B777", 45.5f, 5019, "T3");
    }
    if (kind == 0 && status != -1 && status != -3)
        ClosedShifts().Put(who, serverstore::BytesOf(LastSaleSequence()));
    return session.SendField(reading->Bytes(), ReadingRecord::kSize) &&
           session.SendField(totals.Bytes(), ReadingTotalsRecord::kSize);
}

// The day the next end of day closes: "closewhichday" moved on by a day at
// every end of day when the switch is given; else the day after the last
// one closed (the sample's last end of day at first), or the day of the
// earliest sale not closed yet when that is later.
int32_t DayToClose(const CSession& session) {
    constexpr int64_t kUnset = INT64_MIN;
    const int64_t first = session.Switch("closewhichday", kUnset);
    if (first != kUnset)
        return static_cast<int32_t>(first + 86400 * serverstore::Number("days-closed", 0));
    ClosedDay last;
    int64_t day = ClosedDayBack(0, &last) ? last.day + 86400 : kSampleReadingEndOfDay + 86400;
    const int32_t after = static_cast<int32_t>(serverstore::Number("day-start", 0));
    int64_t earliest = INT64_MAX;
    for (const SaleRecord& sale : RecordedSales())
        if (sale.sequence > after && sale.time > 0 && sale.time < earliest)
            earliest = sale.time;
    if (earliest != INT64_MAX && BusinessDayOf(earliest) > day)
        day = BusinessDayOf(earliest);
    return static_cast<int32_t>(day);
}

bool HandleCloseWhichDay(CSession& session) {
    const int32_t day = DayToClose(session);
    session.Note("day " + std::to_string(day));
    return session.SendField(&day, sizeof day);
}

// "CLOSETHEDAY": the close of the open day is asked; it is done when its
// result answers 0 (a close refused for open shifts is asked again once
// they are closed, for the same day). Then the day's readings start over
// and the next "CLOSEWHICHDAY" offers the next day.
bool HandleCloseTheDay(CSession& session) {
    const int32_t day = DayToClose(session);
    serverstore::SetNumber("closeday-polls", 0);
    serverstore::SetNumber("closeday-asked", 1);
    session.Note("close asked day " + std::to_string(day));
    return true;
}

bool HandleCloseTheDayResult(CSession& session) {
    const int32_t polls = static_cast<int32_t>(serverstore::Number("closeday-polls", 0)) + 1;
    serverstore::SetNumber("closeday-polls", polls);
    uint8_t open[kShifts] = {};
    bool anyOpen = false;
    std::vector<int32_t> shifts = {kSampleWaiter};
    const std::vector<std::string> lines = session.SwitchLines("open-shift");
    if (!lines.empty())
        shifts.clear();
    for (const std::string& line : lines)
        shifts.push_back(static_cast<int32_t>(std::strtol(line.c_str(), nullptr, 10)));
    for (const int32_t id : shifts) {
        if (id >= 0 && id < kShifts && !IsShiftClosed(id)) {
            open[id] = 1;
            anyOpen = true;
        }
    }
    // Open shifts first (the terminal closes them and asks again), then the
    // tables sent and not paid, then the drawers still open.
    uint8_t drawers[kShifts] = {};
    MarkOpenDrawers(drawers, kShifts);
    const bool drawerOpen =
        std::any_of(drawers, drawers + kShifts, [](uint8_t b) { return b != 0; });
    int16_t status = 0;
    if (polls <= kStillRunningPolls)
        status = -1;
    else if (anyOpen)
        status = 2;
    else if (!SentTablesOpen().empty())
        status = 3;
    else if (drawerOpen)
        status = 5;
    status = static_cast<int16_t>(session.Switch("closeday-status", status));
    if (status == 0 && serverstore::Number("closeday-asked", 0) != 0) {
        serverstore::SetNumber("closeday-asked", 0);
        ClosedDay closed;
        closed.day = DayToClose(session);
        closed.closedAt = session.ServerNow();
        closed.after = static_cast<int32_t>(serverstore::Number("day-start", 0));
        closed.until = LastSaleSequence();
        ClosedDays().Put(static_cast<int64_t>(ClosedDays().All().size()) + 1,
                         serverstore::BytesOf(closed));
        serverstore::SetNumber("days-closed", serverstore::Number("days-closed", 0) + 1);
        serverstore::SetNumber("day-start", LastSaleSequence());
    }
    session.Note("poll " + std::to_string(polls) + " status " + std::to_string(status));
    return session.SendField(&status, sizeof status) && session.SendField(open, sizeof open);
}

// "GETLASTEODTIME": the last day closed and the time of its close (the
// sample's period before any), or the switches' times.
bool HandleLastEndOfDayTime(CSession& session) {
    ClosedDay last;
    const bool closed = ClosedDayBack(0, &last);
    const int32_t start = static_cast<int32_t>(
        session.Switch("lasteod-start", closed ? last.day : kSampleReadingPeriodStart));
    const int32_t end = static_cast<int32_t>(
        session.Switch("lasteod-end", closed ? last.closedAt : kSampleReadingPeriodEnd));
    session.Note("start " + std::to_string(start) + " end " + std::to_string(end));
    return session.SendField(&start, sizeof start) && session.SendField(&end, sizeof end);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kReadingsSwitches[] = {
    {"open-shift", "N",
     "the shifts the end of day finds open (`-1`: none; default Marie's until closed)"},
    {"closewhichday", "N",
     "the first day CLOSEWHICHDAY offers instead (each end of day whose result answered 0 moves it "
     "a day on)"},
    {"closeday-status", "N", "what GETCLOSETHEDAYRESULT answers"},
    {"lasteod-start", "N",
     "GETLASTEODTIME's two times (default the last day closed and its close)"},
    {"lasteod-end", "N", nullptr},
    {"reading-status", "N",
     "the READING status (-1 open tables, -3 with two pre-authorisations, -99 nothing)"},
    {"reading-fixture", "NAME", "a named reading fixture / every list of the reading full"},
    {"reading-large", "1", nullptr},
    {"reading-start", "N", "the reading's period and end of day"},
    {"reading-end", "N", nullptr},
    {"reading-eod", "N", nullptr},
};
const CSwitchRegistration kReadingsSwitchesRegistration("CmdReadings", kReadingsSwitches);
