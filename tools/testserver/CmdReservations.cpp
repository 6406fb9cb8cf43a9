// The reservations, kept by the test server for as long as it runs,
// starting from the sample's records (ids 0..2):
//   "GETRESERVATIONNUMBER": the next number, counting up from 1001.
//   "PUTRESERVATION": an int32 id (-1 creates one) and the 553-byte record,
//     stored by id. The note gives id, number, kind, status, persons, place,
//     course, start and the deposit fields.
//   "GETRESERVATIONBYNUMBER" (1, 0): a 20-byte key, byte 0 = 0 a number,
//     1 a telephone; the record (number -1 when unknown) and its id.
//   "MARKRESERVATIONDEPOSIT": the id whose deposit is now used.
//   "GETTABLEPERIODS": an int32 day; the persons booked in each of the 40
//     periods on that local day (not voided), and 40 unused bytes.
//   "GETGOLFSTARTS": an int32 day and a course byte; the players booked on
//     each of the 100 starts, then the 100 start flags (the sample's flagged
//     start has bit 0).
//   "FINDRESERVATIONTABLE" / "FINDRESERVATIONGOLF": the telephone, day,
//     period or start (golf: and the course byte) and the id asked; the
//     stored record (or a blank one) and its id (-1 new), the holding
//     station (switch "find-holder N", default 0) and the reservations of
//     that telephone on the day (switch "find-count N" overrides).
//   "UNLOCKTABLEPERIODS" / "UNLOCKGOLFSTARTS": logged "unlocked".
//   "NBPERSONNERESERVATION" (persons, 0): the int32 id of the reservation
//     whose persons arrived; logged.
// Room stays are the stored room reservations (kind 2), the sample's from
// id 100 on; a save that changes a stay's room type (Course) moves it.
//   "GETRESERVATIONSCHAMBRE" (part, 0): the grid's column 0 day and 11 zero
//     bytes; the stays not ended before that day, logged with day and part.
//     (0, index): the list's day and telephone; the stays of the telephone.
//     Then the count and 100 stays of 72 bytes.
//   "GETRESERVATIONCHAMBRE": the 72-byte stay; the id and the record of its
//     reservation id, or -1 and a blank record.
//   "GETMAXRESERVATIONDATECHAMBRE" (room type, arrival part): the arrival and
//     the id; the limit day (12:00) and part: switch "room-limit TYPE DAYS
//     PART" (days after the arrival's day) or "room-limit TYPE none" (day 0),
//     else the next stay of the type arriving from then on, else 60 days on.
#include "Commands.h"
#include "Session.h"
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationLists.h"
#include "agenda/ReservationRecord.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "base/Numbers.h"
#include "sampledata/SampleAgenda.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ReservationStore {
    std::map<int32_t, ReservationRecord> records;
    int32_t nextId = kSampleReservationCount;
    int32_t nextNumber = 1001;
    CAgendaConfig config;
    ReservationStore() {
        ReservationRecord sample[kSampleReservationCount];
        BuildSampleReservations(sample);
        for (int32_t i = 0; i < kSampleReservationCount; ++i)
            records[i] = sample[i];
        BuildSampleAgendaConfig(config);
        ReservationRecord stays[kSampleRoomStayCount];
        BuildSampleRoomStays(stays);
        for (int32_t i = 0; i < kSampleRoomStayCount; ++i)
            records[kSampleRoomStayFirstId + i] = stays[i];
    }
};

ReservationStore& Store() {
    static ReservationStore store;
    return store;
}

bool IsLive(const ReservationRecord& r) {
    return r.GetStatus() != ReservationRecord::kVoided;
}

std::string Describe(int32_t id, const ReservationRecord& r) {
    char text[300];
    std::snprintf(text, sizeof text,
                  "id %d number %d kind %d status %d persons %d place %d course %d start %d "
                  "deposit %.2f mode %d bill %d closed %d end %d slots %d %d",
                  id, r.GetNumber(), r.GetKind(), static_cast<int>(r.GetStatus()), r.GetPersons(),
                  r.GetPlace(), r.GetCourse(), r.GetStartTime(),
                  static_cast<double>(r.GetDeposit()), r.GetDepositMode(), r.GetDepositBill(),
                  r.GetDepositClosed(), r.GetEndTime(), r.GetStartSlot(), r.GetEndSlot());
    return text;
}

} // namespace

bool HandleReservationNumber(CSession& session) {
    const int32_t number = Store().nextNumber++;
    session.Note("number " + std::to_string(number));
    return session.SendField(&number, sizeof number);
}

bool HandlePutReservation(CSession& session) {
    int32_t id = 0;
    ReservationRecord record;
    if (!session.ReceiveField(&id, sizeof id) ||
        !session.ReceiveField(record.Bytes(), ReservationRecord::kSize))
        return false;
    if (id == -1)
        id = Store().nextId++;
    Store().records[id] = record;
    session.Note(Describe(id, record));
    return true;
}

bool HandleReservationByNumber(CSession& session) {
    char key[20] = {};
    if (!session.ReceiveField(key, sizeof key))
        return false;
    std::string text(key + 1, strnlen(key + 1, sizeof key - 1));
    int32_t found = -1;
    for (const auto& [id, r] : Store().records) {
        const bool match = key[0] == 0 ? r.GetNumber() == std::atoi(text.c_str())
                                       : text == r.GetPhone();
        if (match && !text.empty()) {
            found = id;
            break;
        }
    }
    ReservationRecord record;
    if (found >= 0)
        record = Store().records[found];
    else
        record.SetNumber(-1);
    session.Note("key " + std::to_string(key[0]) + " " + text + " id " + std::to_string(found));
    return session.SendField(record.Bytes(), ReservationRecord::kSize) &&
           session.SendField(&found, sizeof found);
}

bool HandleMarkReservationDeposit(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, sizeof id))
        return false;
    auto it = Store().records.find(id);
    if (it != Store().records.end())
        it->second.SetDepositClosed(1);
    session.Note("id " + std::to_string(id));
    return true;
}

bool HandleTablePeriods(CSession& session) {
    int32_t day = 0;
    if (!session.ReceiveField(&day, sizeof day))
        return false;
    int16_t booked[CAgendaConfig::kPeriodCount] = {};
    const int32_t midnight = TruncateToMidnight(day);
    const CAgendaConfig& config = Store().config;
    for (const auto& [id, r] : Store().records) {
        if (!IsLive(r) || r.GetKind() != ReservationRecord::kTablePeriod ||
            TruncateToMidnight(r.GetStartTime()) != midnight)
            continue;
        for (int32_t p = 0; p < CAgendaConfig::kPeriodCount; ++p)
            if (config.GetPeriodLength(p) != 0 &&
                config.GetPeriodStartTime(midnight, p) == r.GetStartTime()) {
                booked[p] = static_cast<int16_t>(booked[p] + r.GetPersons());
                break;
            }
    }
    uint8_t unused[40] = {};
    session.Note("day " + std::to_string(midnight));
    return session.SendField(booked, sizeof booked) && session.SendField(unused, sizeof unused);
}

bool HandleGolfStarts(CSession& session) {
    int32_t day = 0;
    uint8_t course = 0;
    if (!session.ReceiveField(&day, sizeof day) || !session.ReceiveField(&course, sizeof course))
        return false;
    int16_t booked[CAgendaConfig::kStartCount] = {};
    uint8_t flags[CAgendaConfig::kStartCount] = {};
    flags[kSampleFlaggedStart] = 1;
    const int32_t midnight = TruncateToMidnight(day);
    for (const auto& [id, r] : Store().records) {
        if (!IsLive(r) || r.GetKind() != ReservationRecord::kGolfStart ||
            r.GetCourse() != course || TruncateToMidnight(r.GetStartTime()) != midnight)
            continue;
        const int32_t start = ClampInt(0, r.GetPlace(), CAgendaConfig::kStartCount - 1);
        booked[start] = static_cast<int16_t>(booked[start] + r.GetPersons());
    }
    session.Note("day " + std::to_string(midnight) + " course " + std::to_string(course));
    return session.SendField(booked, sizeof booked) && session.SendField(flags, sizeof flags);
}

// The stored table reservations that a "GETTABLEPERIODDETAIL" list shows:
// index 0..39 those of that period on the local day of time; 9998 those of
// the telephone; other codes those of the day of time from time on. Added
// after count, up to 240; the new count.
int32_t AppendStoredTableEntries(int32_t time, int32_t index, const char* phone,
                                 TablePeriodEntry* entries, int32_t count) {
    const int32_t midnight = TruncateToMidnight(time);
    const CAgendaConfig& config = Store().config;
    const std::string wanted = phone == nullptr ? "" : phone;
    for (const auto& [id, r] : Store().records) {
        if (count >= TablePeriodEntry::kListCount)
            break;
        if (!IsLive(r) || r.GetKind() != ReservationRecord::kTablePeriod)
            continue;
        const int32_t day = TruncateToMidnight(r.GetStartTime());
        bool listed = false;
        if (index >= 0 && index < CAgendaConfig::kPeriodCount)
            listed = day == midnight && config.GetPeriodStartTime(midnight, index) == r.GetStartTime();
        else if (index == 9998)
            listed = !wanted.empty() && wanted == r.GetPhone();
        else
            listed = day == midnight && r.GetStartTime() >= time;
        if (!listed)
            continue;
        TablePeriodEntry& e = entries[count++];
        e.Clear();
        e.SetPersons(r.GetPersons());
        e.SetPhone(r.GetPhone());
        e.SetName(r.GetName());
        e.SetId(id);
        e.SetTime(r.GetStartTime());
        e.SetTable(r.GetPlace());
        for (int32_t p = 0; p < CAgendaConfig::kPeriodCount; ++p)
            if (config.GetPeriodLength(p) != 0 &&
                config.GetPeriodStartTime(day, p) == r.GetStartTime())
                e.SetPeriod(p);
    }
    return count;
}

// "GETGOLFSTARTSDETAIL": int32 time, int16 index, int16 course, the 63-byte
// template; the golf reservations of that start and course on the local day
// (index 0..99), of the telephone (9998) or of the day from time on; then
// the count and the holding station (switch "start-holder N", default 0).
bool HandleGolfStartsDetail(CSession& session) {
    int32_t time = 0;
    int16_t index = 0;
    int16_t course = 0;
    GolfStartEntry search;
    if (!session.ReceiveField(&time, sizeof time) || !session.ReceiveField(&index, sizeof index) ||
        !session.ReceiveField(&course, sizeof course) ||
        !session.ReceiveField(search.Bytes(), GolfStartEntry::kSize))
        return false;
    std::vector<GolfStartEntry> entries(GolfStartEntry::kListCount);
    int16_t count = 0;
    const int32_t midnight = TruncateToMidnight(time);
    const std::string wanted = search.GetPhone();
    for (const auto& [id, r] : Store().records) {
        if (count >= GolfStartEntry::kListCount)
            break;
        if (!IsLive(r) || r.GetKind() != ReservationRecord::kGolfStart)
            continue;
        const bool sameDay = TruncateToMidnight(r.GetStartTime()) == midnight;
        bool listed = false;
        if (index >= 0 && index < CAgendaConfig::kStartCount)
            listed = sameDay && r.GetPlace() == index && r.GetCourse() == course;
        else if (index == 9998)
            listed = !wanted.empty() && wanted == r.GetPhone();
        else
            listed = sameDay && r.GetStartTime() >= time;
        if (!listed)
            continue;
        GolfStartEntry& e = entries[static_cast<size_t>(count++)];
        e.SetPersons(r.GetPersons());
        e.SetPhone(r.GetPhone());
        e.SetName(r.GetName());
        e.SetId(id);
        e.SetTime(r.GetStartTime());
        e.SetStart(r.GetPlace());
        e.SetCourse(r.GetCourse());
    }
    const int16_t holder = static_cast<int16_t>(session.Switch("start-holder", 0));
    session.Note("index " + std::to_string(index) + " course " + std::to_string(course) +
                 " count " + std::to_string(count));
    return session.SendField(entries.data(), GolfStartEntry::kListCount * GolfStartEntry::kSize) &&
           session.SendField(&count, sizeof count) && session.SendField(&holder, sizeof holder);
}

namespace {

// The web agenda's answer: after "web-pending N" not-ready answers (default
// 0; "web-never-ready 1" never ends), the result "web-result R" (default 0)
// with the message "web-message TEXT" and the reservations
// "web-reservation SECONDS PERSONS NAME".
int32_t g_webPolls = 0;

bool SendWebAnswer(CSession& session, WebAgendaBlock& block) {
    const bool ready = session.Switch("web-never-ready", 0) == 0 &&
                       g_webPolls >= session.Switch("web-pending", 0);
    ++g_webPolls;
    uint8_t status = ready ? 1 : 0;
    block.SetTicket(7);
    if (ready) {
        block.SetResult(static_cast<int32_t>(session.Switch("web-result", 0)));
        const std::vector<std::string> messages = session.SwitchLines("web-message");
        if (!messages.empty())
            block.SetMessage(messages.back().c_str());
        int32_t n = 0;
        for (const std::string& line : session.SwitchLines("web-reservation")) {
            std::istringstream in(line);
            long seconds = 0, persons = 0;
            std::string name;
            if (!(in >> seconds >> persons >> name) || n >= WebAgendaBlock::kMaxReservations)
                continue;
            TablePeriodEntry e;
            e.SetTime(static_cast<int32_t>(seconds));
            e.SetPersons(static_cast<int32_t>(persons));
            e.SetName(name.c_str());
            block.SetReservation(n++, e);
        }
        block.SetReservationCount(n);
        g_webPolls = 0;
    }
    session.Note("ready " + std::to_string(status) + " ticket " + std::to_string(block.GetTicket()));
    return session.SendField(&status, sizeof status) &&
           session.SendField(block.Bytes(), WebAgendaBlock::kSize);
}

} // namespace

bool HandlePostWebAgenda(CSession& session) {
    auto block = std::make_unique<WebAgendaBlock>();
    if (!session.ReceiveField(block->Bytes(), WebAgendaBlock::kSize))
        return false;
    g_webPolls = 0;
    return SendWebAnswer(session, *block);
}

bool HandleWebAgendaResult(CSession& session) {
    auto block = std::make_unique<WebAgendaBlock>();
    return SendWebAnswer(session, *block);
}

namespace {

// The answer of both FIND keywords: the stored record of id when it is
// known, else a blank one with id -1.
bool SendFoundReservation(CSession& session, const char* phone, int32_t day, int32_t kind,
                          int32_t id, const std::string& what) {
    ReservationRecord record;
    auto it = Store().records.find(id);
    if (id < 0 || it == Store().records.end())
        id = -1;
    else
        record = it->second;
    const int32_t midnight = TruncateToMidnight(day);
    int32_t existing = 0;
    for (const auto& [key, r] : Store().records)
        if (IsLive(r) && r.GetKind() == kind && phone[0] != 0 &&
            std::strncmp(r.GetPhone(), phone, 10) == 0 &&
            TruncateToMidnight(r.GetStartTime()) == midnight)
            ++existing;
    const int16_t holder = static_cast<int16_t>(session.Switch("find-holder", 0));
    const int16_t count = static_cast<int16_t>(session.Switch("find-count", existing));
    session.Note(what + " id " + std::to_string(id) + " holder " + std::to_string(holder) +
                 " count " + std::to_string(count));
    return session.SendField(record.Bytes(), ReservationRecord::kSize) &&
           session.SendField(&id, sizeof id) && session.SendField(&holder, sizeof holder) &&
           session.SendField(&count, sizeof count);
}

} // namespace

bool HandleFindReservationTable(CSession& session) {
    char phone[11] = {};
    int32_t day = 0;
    int16_t period = 0;
    int32_t id = 0;
    if (!session.ReceiveField(phone, sizeof phone) || !session.ReceiveField(&day, sizeof day) ||
        !session.ReceiveField(&period, sizeof period) || !session.ReceiveField(&id, sizeof id))
        return false;
    phone[10] = 0;
    return SendFoundReservation(session, phone, day, ReservationRecord::kTablePeriod, id,
                                "phone " + std::string(phone) + " day " + std::to_string(day) +
                                    " period " + std::to_string(period));
}

bool HandleFindReservationGolf(CSession& session) {
    char phone[11] = {};
    int32_t day = 0;
    int16_t start = 0;
    uint8_t course = 0;
    int32_t id = 0;
    if (!session.ReceiveField(phone, sizeof phone) || !session.ReceiveField(&day, sizeof day) ||
        !session.ReceiveField(&start, sizeof start) ||
        !session.ReceiveField(&course, sizeof course) || !session.ReceiveField(&id, sizeof id))
        return false;
    phone[10] = 0;
    return SendFoundReservation(session, phone, day, ReservationRecord::kGolfStart, id,
                                "phone " + std::string(phone) + " day " + std::to_string(day) +
                                    " start " + std::to_string(start) + " course " +
                                    std::to_string(course));
}

bool HandleUnlockReservation(CSession& session) {
    session.Note("unlocked");
    return true;
}

bool HandleArrivedPersons(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, sizeof id))
        return false;
    session.Note("persons " + std::to_string(session.A()) + " id " + std::to_string(id));
    return true;
}

namespace {

RoomStayEntry StayOf(int32_t id, const ReservationRecord& r) {
    RoomStayEntry stay;
    stay.SetPhone(r.GetPhone());
    stay.SetGuestName(r.GetName());
    stay.SetRoomType(r.GetCourse());
    stay.SetPriceLevel(r.GetPlace());
    stay.SetArrival(r.GetStartTime(), r.GetStartSlot());
    stay.SetDeparture(r.GetEndTime(), r.GetEndSlot());
    stay.SetReservationId(id);
    stay.SetPersons(r.GetPersons());
    return stay;
}

bool IsRoomStay(const ReservationRecord& r) {
    return IsLive(r) && r.GetKind() == ReservationRecord::kRoom;
}

} // namespace

bool HandleRoomStays(CSession& session) {
    int32_t day = 0;
    char phone[11] = {};
    if (!session.ReceiveField(&day, sizeof day) || !session.ReceiveField(phone, sizeof phone))
        return false;
    phone[10] = 0;
    const bool grid = session.B() == 0 && phone[0] == 0;
    std::vector<RoomStayEntry> stays(kRoomStayCount);
    int32_t count = 0;
    for (const auto& [id, r] : Store().records) {
        if (count >= kRoomStayCount || !IsRoomStay(r))
            continue;
        const bool listed = grid ? r.GetEndTime() >= day
                                 : std::strncmp(r.GetPhone(), phone, 10) == 0;
        if (listed)
            stays[static_cast<size_t>(count++)] = StayOf(id, r);
    }
    if (grid)
        session.Note("day " + std::to_string(day) + " part " + std::to_string(session.A()) +
                     " count " + std::to_string(count));
    else
        session.Note("index " + std::to_string(session.B()) + " phone " + phone + " count " +
                     std::to_string(count));
    return session.SendField(&count, sizeof count) &&
           session.SendField(stays.data(), kRoomStayCount * RoomStayEntry::kSize);
}

bool HandleRoomReservation(CSession& session) {
    RoomStayEntry stay;
    if (!session.ReceiveField(stay.Bytes(), RoomStayEntry::kSize))
        return false;
    int32_t id = stay.GetReservationId();
    ReservationRecord record;
    auto it = Store().records.find(id);
    if (id < 0 || it == Store().records.end() || it->second.GetKind() != ReservationRecord::kRoom)
        id = -1;
    else
        record = it->second;
    session.Note("stay " + std::to_string(stay.GetReservationId()) + " id " + std::to_string(id) +
                 " type " + std::to_string(stay.GetRoomType()) + " arrival " +
                 std::to_string(stay.GetArrival()) + " departure " +
                 std::to_string(stay.GetDeparture()));
    return session.SendField(&id, sizeof id) &&
           session.SendField(record.Bytes(), ReservationRecord::kSize);
}

bool HandleRoomLimit(CSession& session) {
    int32_t arrival = 0;
    int32_t id = 0;
    if (!session.ReceiveField(&arrival, sizeof arrival) || !session.ReceiveField(&id, sizeof id))
        return false;
    const int32_t type = ClampInt(0, session.A(), 99);
    const int32_t part = session.B();
    int32_t limit = LocalNoon(arrival, 60);
    int16_t limitPart = 3;
    bool switched = false;
    for (const std::string& line : session.SwitchLines("room-limit")) {
        std::istringstream in(line);
        long wanted = -1;
        std::string days;
        long switchedPart = 0;
        if (!(in >> wanted >> days) || wanted != type)
            continue;
        switched = true;
        if (days == "none") {
            limit = 0;
            limitPart = 0;
        } else if (in >> switchedPart) {
            limit = LocalNoon(arrival, std::atoi(days.c_str()));
            limitPart = static_cast<int16_t>(switchedPart);
        }
    }
    if (!switched)
        for (const auto& [key, r] : Store().records) {
            if (key == id || !IsRoomStay(r) || r.GetCourse() != type)
                continue;
            const bool later = r.GetStartTime() > arrival ||
                               (r.GetStartTime() == arrival && r.GetStartSlot() >= part);
            const bool sooner = r.GetStartTime() < limit ||
                                (r.GetStartTime() == limit && r.GetStartSlot() < limitPart);
            if (later && sooner) {
                limit = r.GetStartTime();
                limitPart = static_cast<int16_t>(r.GetStartSlot());
            }
        }
    session.Note("type " + std::to_string(type) + " arrival " + std::to_string(arrival) +
                 " part " + std::to_string(part) + " id " + std::to_string(id) + " limit " +
                 std::to_string(limit) + " part " + std::to_string(limitPart));
    return session.SendField(&limit, sizeof limit) &&
           session.SendField(&limitPart, sizeof limitPart);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kReservationsSwitches[] = {
    {"room-limit", "TYPE DAYS|none ...", "a room type's booking limit"},
    {"find-count", "N", "the reservation searches' counts and holding stations"},
    {"find-holder", "N", nullptr},
    {"start-holder", "N", nullptr},
    {"web-pending", "N", "the web agenda's answer"},
    {"web-never-ready", "1", nullptr},
    {"web-result", "R", nullptr},
    {"web-message", "TEXT ...", nullptr},
    {"web-reservation", "SECONDS PERSONS NAME ...", nullptr},
};
const CSwitchRegistration kReservationsSwitchesRegistration("CmdReservations",
                                                            kReservationsSwitches);
