// The readings and the end of day. "READING" notes its kind, second
// argument and six fields, then answers the status of the switch
// "reading-status" (default 0; -3 comes with two incomplete
// pre-authorisations, -99 with nothing after it) and the sample reading
// ("reading-large 1": every list full; "reading-start", "reading-end" and
// "reading-eod" replace its period and its end of day; "reading-fixture
// NAME" answers the named fixture of SampleReading.h). A close of shift (kind 0) closes the
// employee's shift in the server's state, kept in the share's "testserver"
// folder. The end of day: "CLOSEWHICHDAY" answers "closewhichday" (default
// the sample's last end of day plus a day); after "CLOSETHEDAY",
// "GETCLOSETHEDAYRESULT" answers -1 twice, then 2 while a fixture shift is
// open, then 0, or "closeday-status" when given. The fixture shifts are
// Marie's, or those of the switches "open-shift N" ("open-shift -1": none).
// "GETLASTEODTIME" answers "lasteod-start" and "lasteod-end".
#include "Session.h"
#include "sampledata/SampleReading.h"
#include "sampledata/SampleStaff.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShifts = 200;
constexpr int32_t kStillRunningPolls = 2;

std::string StatePath(const CSession& session, const char* name) {
    return session.ShareFolder() + "/testserver/" + name;
}

void EnsureStateFolder(const CSession& session) {
    mkdir((session.ShareFolder() + "/testserver").c_str(), 0755);
}

std::set<int32_t> ClosedShifts(const CSession& session) {
    std::set<int32_t> closed;
    std::ifstream in(StatePath(session, "closedshifts"));
    int32_t id = 0;
    while (in >> id)
        closed.insert(id);
    return closed;
}

void CloseShift(const CSession& session, int32_t employee) {
    if (session.ShareFolder().empty())
        return;
    EnsureStateFolder(session);
    std::ofstream(StatePath(session, "closedshifts"), std::ios::app) << employee << "\n";
}

int32_t ReadCounter(const CSession& session) {
    std::ifstream in(StatePath(session, "closeday-polls"));
    int32_t n = 0;
    in >> n;
    return n;
}

void WriteCounter(const CSession& session, int32_t n) {
    if (session.ShareFolder().empty())
        return;
    EnsureStateFolder(session);
    std::ofstream(StatePath(session, "closeday-polls"), std::ios::trunc) << n << "\n";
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
    const int16_t status = static_cast<int16_t>(session.Switch("reading-status", 0));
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
    reading->SetInt32(
        ReadingRecord::kPeriodStart,
        static_cast<int32_t>(session.Switch("reading-start", kSampleReadingPeriodStart)));
    reading->SetInt32(ReadingRecord::kPeriodEnd,
                      static_cast<int32_t>(session.Switch("reading-end", kSampleReadingPeriodEnd)));
    reading->SetInt32(ReadingRecord::kEndOfDayTime,
                      static_cast<int32_t>(session.Switch("reading-eod", kSampleReadingEndOfDay)));
    if (status == -3) {
        AddPreAuth(*reading, 0, static_cast<uint8_t>(employee), "A1234", 80.0f, 5012, "T12");
        AddPreAuth(*reading, 1, static_cast<uint8_t>(employee), "B777", 45.5f, 5019, "T3");
    }
    if (session.A() == 0 && status != -1 && status != -3)
        CloseShift(session, employee);
    return session.SendField(reading->Bytes(), ReadingRecord::kSize) &&
           session.SendField(totals.Bytes(), ReadingTotalsRecord::kSize);
}

bool HandleCloseWhichDay(CSession& session) {
    const int32_t day =
        static_cast<int32_t>(session.Switch("closewhichday", kSampleReadingEndOfDay + 86400));
    session.Note("day " + std::to_string(day));
    return session.SendField(&day, sizeof day);
}

bool HandleCloseTheDay(CSession& session) {
    WriteCounter(session, 0);
    session.Note("close asked");
    return true;
}

bool HandleCloseTheDayResult(CSession& session) {
    const int32_t polls = ReadCounter(session) + 1;
    WriteCounter(session, polls);
    uint8_t open[kShifts] = {};
    const std::set<int32_t> closed = ClosedShifts(session);
    bool anyOpen = false;
    std::vector<int32_t> shifts = {kSampleWaiter};
    const std::vector<std::string> lines = session.SwitchLines("open-shift");
    if (!lines.empty())
        shifts.clear();
    for (const std::string& line : lines)
        shifts.push_back(static_cast<int32_t>(std::strtol(line.c_str(), nullptr, 10)));
    for (const int32_t id : shifts) {
        if (id >= 0 && id < kShifts && closed.count(id) == 0) {
            open[id] = 1;
            anyOpen = true;
        }
    }
    int16_t status = polls <= kStillRunningPolls ? -1 : anyOpen ? 2 : 0;
    status = static_cast<int16_t>(session.Switch("closeday-status", status));
    session.Note("poll " + std::to_string(polls) + " status " + std::to_string(status));
    return session.SendField(&status, sizeof status) && session.SendField(open, sizeof open);
}

bool HandleLastEndOfDayTime(CSession& session) {
    const int32_t start =
        static_cast<int32_t>(session.Switch("lasteod-start", kSampleReadingPeriodStart));
    const int32_t end =
        static_cast<int32_t>(session.Switch("lasteod-end", kSampleReadingPeriodEnd));
    session.Note("start " + std::to_string(start) + " end " + std::to_string(end));
    return session.SendField(&start, sizeof start) && session.SendField(&end, sizeof end);
}
