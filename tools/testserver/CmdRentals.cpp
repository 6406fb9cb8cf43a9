// The rentals, kept by the test server for as long as it runs, starting from
// the sample's records:
//   "GETALLLOCATION" (0, employee): the 100 times entries (start, end and
//     holding station), 1,000 bytes, or the share's fixture file.
//   "GETLOCATION" (index, employee): an int16 status, then, when it is 0, the
//     rental's 622-byte record (or the share's fixture file); the rental is
//     then held by the requesting station. Switch "location-held INDEX
//     STATION" answers STATION (a holding station, or -1) for that index.
//   "PUTLOCATION" (index, employee): receives the 622-byte record, stores it
//     and releases the rental. The note gives index, start, end, holding
//     station, the payments and the closed flag.
#include "Commands.h"
#include "Session.h"
#include "agenda/RentalRecords.h"
#include "base/Numbers.h"
#include "sampledata/SampleAgenda.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

struct RentalState {
    RentalRecord records[kSampleRentalCount];
    int16_t holdingStation[kSampleRentalCount] = {};
    RentalState() { BuildSampleRentalRecords(records); }
};

RentalState& State() {
    static RentalState state;
    return state;
}

int32_t Index(const CSession& session) {
    return ClampInt(0, session.A(), kSampleRentalCount - 1);
}

// The status the switches give for the rental, else 0.
int16_t SwitchedStatus(const CSession& session, int32_t index) {
    int16_t status = 0;
    for (const std::string& line : session.SwitchLines("location-held")) {
        std::istringstream in(line);
        long wanted = -1;
        long station = 0;
        if (in >> wanted >> station && wanted == index)
            status = static_cast<int16_t>(station);
    }
    return status;
}

std::string Describe(int32_t index) {
    const RentalRecord& record = State().records[index];
    std::string text = "index " + std::to_string(index) + " start " +
                       std::to_string(record.GetStart()) + " end " +
                       std::to_string(record.GetEnd()) + " holding " +
                       std::to_string(State().holdingStation[index]);
    // The payments it holds, as {mode:amount}, and whether it was closed.
    bool paid = false;
    for (int32_t slot = 0; slot < RentalRecord::kPaymentSlots; ++slot) {
        if (record.GetPaymentAmount(slot) == 0)
            continue;
        char payment[48];
        std::snprintf(payment, sizeof payment, "%s{%d:%.2f}", paid ? "" : " paid ",
                      static_cast<int>(record.GetPaymentMode(slot)),
                      static_cast<double>(record.GetPaymentAmount(slot)));
        text += payment;
        paid = true;
    }
    return text + " closed " + std::to_string(record.IsClosed());
}

} // namespace

bool HandleAllRentals(CSession& session) {
    RentalTimesEntry times[kSampleRentalCount];
    for (int32_t i = 0; i < kSampleRentalCount; ++i) {
        times[i].SetStart(State().records[i].GetStart());
        times[i].SetEnd(State().records[i].GetEnd());
        times[i].SetHoldingStation(State().holdingStation[i]);
    }
    session.LoadFixture(times, static_cast<int32_t>(sizeof times));
    return session.SendField(times, static_cast<int32_t>(sizeof times));
}

bool HandleGetRental(CSession& session) {
    int32_t index = Index(session);
    int16_t status = SwitchedStatus(session, index);
    if (!session.SendField(&status, sizeof status))
        return false;
    if (status != 0) {
        session.Note("index " + std::to_string(index) + " refused " + std::to_string(status));
        return true;
    }
    RentalRecord record = State().records[index];
    session.LoadFixture(record.Bytes(), RentalRecord::kSize);
    if (!session.SendField(record.Bytes(), RentalRecord::kSize))
        return false;
    State().holdingStation[index] = static_cast<int16_t>(session.Station());
    session.Note(Describe(index));
    return true;
}

bool HandlePutRental(CSession& session) {
    int32_t index = Index(session);
    RentalRecord record;
    if (!session.ReceiveField(record.Bytes(), RentalRecord::kSize))
        return false;
    State().records[index] = record;
    State().holdingStation[index] = 0;
    session.Note(Describe(index));
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kRentalsSwitches[] = {
    {"location-held", "INDEX ...", "a rental held"},
};
const CSwitchRegistration kRentalsSwitchesRegistration("CmdRentals", kRentalsSwitches);
