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
#include "Session.h"
#include "agenda/AgendaConfig.h"
#include "agenda/ReservationRecord.h"
#include "base/Numbers.h"
#include "sampledata/SampleAgenda.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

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
                  "deposit %.2f mode %d bill %d closed %d",
                  id, r.GetNumber(), r.GetKind(), static_cast<int>(r.GetStatus()), r.GetPersons(),
                  r.GetPlace(), r.GetCourse(), r.GetStartTime(),
                  static_cast<double>(r.GetDeposit()), r.GetDepositMode(), r.GetDepositBill(),
                  r.GetDepositClosed());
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
