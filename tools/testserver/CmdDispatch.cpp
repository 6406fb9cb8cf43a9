// The dispatch memory of the test server: whether an order is on it
// ("ISDISPATCH"), the forced print of one that is ("FORCEDPRINT"), and the
// dispatch board's hold, tags, zones and times, the dispatch configuration
// and the manager's driver-start cancellation and dispatch rebuild; the
// departures and arrivals of drivers are recorded (DispatchTrips.h).
// Switches of the control file:
//   isdispatch N      the answer of ISDISPATCH (default 99, not on the dispatch;
//                     0 in the memory, -1 delivered)
//   dispatcher N      the station GETDISPATCH names (default the caller)
//   settime-answer N  the answer of SETTIME (default 0; -1 cannot access)
//   cancel-answer N   the answer of CANCELCHAUFFEUR (default 0; -2 not started)
//   depart-answer N   the answer of DEPARTCHAUFFEUR (by default 1, the orders
//                     started, or -2 when one is on the road already)
//   arrive-count N    the invoice count of ARRIVEECHAUFFEUR (by default 0,
//                     or -2 when the driver has no order on the road left)
//   arrive-invoice N  an invoice number ARRIVEECHAUFFEUR names, in order
#include "Commands.h"
#include "DispatchTrips.h"
#include "Session.h"
#include "delivery/DeliverySettings.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleStaffScreens.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// "ISDISPATCH" (order, 0): int16 answer.
bool HandleIsDispatch(CSession& session) {
    const int16_t answer = static_cast<int16_t>(session.Switch("isdispatch", 99));
    session.Note("order " + std::to_string(session.A()) + " answer " + std::to_string(answer));
    return session.SendField(&answer, 2);
}

// "FORCEDPRINT" (order, 0): nothing either way.
bool HandleForcedPrint(CSession& session) {
    session.Note("order " + std::to_string(session.A()));
    return true;
}

// "GETDISPATCH" (0, 0): the station that holds the dispatch (the caller's
// own unless the control file names another: dispatcher N).
bool HandleGetDispatch(CSession& session) {
    const uint8_t station = static_cast<uint8_t>(session.Switch("dispatcher", session.Station()));
    session.Note("dispatcher " + std::to_string(station));
    return session.SendField(&station, 1);
}

// "RELEASEDISPATCH" (0, 0): nothing either way.
bool HandleReleaseDispatch(CSession&) {
    return true;
}

// "TAGUNTAG" (0, 0): int32 order number, negated to tag a batch-1 delivery.
bool HandleTagUntag(CSession& session) {
    int32_t order = 0;
    if (!session.ReceiveField(&order, 4))
        return false;
    session.Note("order " + std::to_string(order));
    return true;
}

// "SETZONE" (delivery, zone): nothing either way.
bool HandleSetZone(CSession& session) {
    session.Note("delivery " + std::to_string(session.A()) + " zone " +
                 std::to_string(session.B()));
    return true;
}

// "SETTIME" (delivery, 0): int32 time; int16 answer (settime-answer N, 0).
bool HandleSetTime(CSession& session) {
    int32_t time = 0;
    if (!session.ReceiveField(&time, 4))
        return false;
    const int16_t answer = static_cast<int16_t>(session.Switch("settime-answer", 0));
    session.Note("delivery " + std::to_string(session.A()) + " time " + std::to_string(time));
    return session.SendField(&answer, 2);
}

// "SEARCHDELIVERYLIST" (0, 0): 10-byte text; int16 count and 120 entries of a
// 200-byte text and an int32 order value. The sample lists three deliveries
// (searchdelivery-count N announces another count; the texts fill their 200
// bytes without a terminator when searchdelivery-full is 1).
bool HandleSearchDeliveryList(CSession& session) {
    char text[11] = {};
    if (!session.ReceiveField(text, 10))
        return false;
    std::vector<uint8_t> entries(120 * 204, 0);
    const int32_t values[3] = {301, 302, -303};
    for (int32_t i = 0; i < 3; ++i) {
        char line[201] = {};
        std::snprintf(line, sizeof line, "Del#%ld %s",
                      static_cast<long>(values[i] < 0 ? -values[i] : values[i]), text);
        if (session.Switch("searchdelivery-full", 0) == 1)
            std::memset(line + std::strlen(line), '.', 200 - std::strlen(line));
        std::memcpy(entries.data() + 204 * i, line,
                    std::strlen(line) < 200 ? std::strlen(line) : 200);
        std::memcpy(entries.data() + 204 * i + 200, &values[i], 4);
    }
    const int16_t count = static_cast<int16_t>(session.Switch("searchdelivery-count", 3));
    session.Note(std::string("text ") + text + " count " + std::to_string(count));
    return session.SendField(&count, 2) && session.SendField(entries.data(), 120 * 204);
}

// "SEARCHDISPATCHNUMERO" (number, 0): the 640-byte delivery with that
// delivery number (an empty record with searchdispatch-missing 1).
bool HandleSearchDispatchNumber(CSession& session) {
    std::vector<uint8_t> record =
        MakeSampleDelivery(session.A(), 5000 - session.A(), 41.5f, "5550187", "125 Rue des Erables",
                           SampleDeliveryTime(session));
    if (session.Switch("searchdispatch-missing", 0) == 1)
        std::fill(record.begin(), record.end(), 0);
    session.Note("delivery " + std::to_string(session.A()));
    return session.SendField(record.data(), 640);
}

namespace {
// The dispatch values the server keeps: the sample's, with each
// PUTDISPATCH applied.
CDeliverySettings& StoredSettings() {
    static CDeliverySettings* settings = [] {
        auto* s = new CDeliverySettings;
        BuildSampleDeliverySettings(*s);
        return s;
    }();
    return *settings;
}
constexpr size_t kDispatchOffsets[12] = {33, 34, 36, 48, 38, 39, 61, 62, 63, 40, 67, 69};
} // namespace

// "GETZONAGE" (0, 0): the 2,500 bytes of zone names.
bool HandleGetZones(CSession& session) {
    uint8_t names[2500];
    BuildSampleZones(names);
    return session.SendField(names, sizeof names);
}

// "PUTDISPATCH" (0, 0): the 12 dispatch bytes; the whole 341-byte settings
// record with them applied.
bool HandlePutDispatch(CSession& session) {
    uint8_t block[12];
    if (!session.ReceiveField(block, sizeof block))
        return false;
    CDeliverySettings& s = StoredSettings();
    for (size_t i = 0; i < 12; ++i)
        s.GetData()[kDispatchOffsets[i]] = block[i];
    return session.SendField(s.GetData(), s.GetDataSize());
}

// "CANCELCHAUFFEUR" (0, driver): int16 answer (cancel-answer N, default 0;
// -2 the driver has not started).
bool HandleCancelDriver(CSession& session) {
    const int16_t answer = static_cast<int16_t>(session.Switch("cancel-answer", 0));
    session.Note("driver " + std::to_string(session.B()) + " answer " + std::to_string(answer));
    return session.SendField(&answer, 2);
}

// "REBUILDDELIVERY" (0, employee): nothing either way.
bool HandleRebuildDelivery(CSession& session) {
    session.Note("employee " + std::to_string(session.B()));
    return true;
}

// "DEPARTCHAUFFEUR" (0, driver): 20 int32 order numbers; int16 answer
// (1 started; -3 deposit, -2 started already, -1 assigned).
bool HandleDepartDriver(CSession& session) {
    int32_t orders[20] = {};
    if (!session.ReceiveField(orders, sizeof orders))
        return false;
    std::string note = "driver " + std::to_string(session.B()) + " orders";
    for (int32_t order : orders)
        if (order != 0)
            note += " " + std::to_string(order);
    constexpr int64_t kUnset = INT64_MIN;
    int64_t answer = session.Switch("depart-answer", kUnset);
    if (answer == kUnset)
        answer = DepartDriver(session, session.B(), std::vector<int32_t>(orders, orders + 20));
    else if (answer == 1)
        DepartDriver(session, session.B(), std::vector<int32_t>(orders, orders + 20));
    session.Note(note);
    const auto sent = static_cast<int16_t>(answer);
    return session.SendField(&sent, 2);
}

// "ARRIVEECHAUFFEUR" (0, driver): int16 count and that many invoice
// numbers: those of the "arrive-invoice N" lines in order, else from 1001
// up; the count is theirs, or arrive-count N, else 0 (-2 when the driver
// has nothing on the road). The driver's orders on the road arrive, unless
// the count is a refusal.
bool HandleArriveDriver(CSession& session) {
    std::vector<int32_t> named;
    for (const std::string& line : session.SwitchLines("arrive-invoice"))
        named.push_back(static_cast<int32_t>(std::atol(line.c_str())));
    constexpr int64_t kUnset = INT64_MIN;
    const int64_t asked = session.Switch("arrive-count", kUnset);
    int16_t count = 0;
    if (asked == kUnset) {
        const int16_t arrived = ArriveDriver(session, session.B());
        count = named.empty() ? arrived : static_cast<int16_t>(named.size());
    } else {
        if (asked >= 0)
            ArriveDriver(session, session.B());
        count = static_cast<int16_t>(asked);
    }
    session.Note("driver " + std::to_string(session.B()) + " count " + std::to_string(count));
    if (!session.SendField(&count, 2))
        return false;
    if (count < 1 || count > 1000)
        return true;
    std::vector<int32_t> invoices(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        invoices[static_cast<size_t>(i)] =
            static_cast<size_t>(i) < named.size() ? named[static_cast<size_t>(i)] : 1001 + i;
    return session.SendField(invoices.data(), count * 4);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kDispatchSwitches[] = {
    {"dispatcher", "N",
     "the dispatch board's station and answers (without `depart-answer` a start is recorded, or "
     "refused with -2 when an order is on the road already)"},
    {"isdispatch", "N", nullptr},
    {"depart-answer", "N", nullptr},
    {"cancel-answer", "N", nullptr},
    {"settime-answer", "N", nullptr},
    {"arrive-count", "N",
     "ARRIVEECHAUFFEUR's invoices (without them: none, or -2 when the driver has nothing on the "
     "road)"},
    {"arrive-invoice", "N", nullptr},
    {"searchdelivery-count", "N", "the delivery searches' counts, full texts, a missing dispatch"},
    {"searchdelivery-full", "1", nullptr},
    {"searchdispatch-missing", "1", nullptr},
};
const CSwitchRegistration kDispatchSwitchesRegistration("CmdDispatch", kDispatchSwitches);
