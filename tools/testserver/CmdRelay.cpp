// The central relay of the test server, which plays the other region: each
// "DELIVERYCENTRALREQUEST" gets the next number (from 1) and is carried out
// at once on the other region: its locks are those of an order store of its
// own (CmdOrders.cpp), and it keeps the orders it was sent;
// "DELIVERYCENTRALQUERY" answers with the result.
// The log note names the target, the inner keyword, its arguments, the
// packed length and its hash.
// Switches of the control file:
//   relay-not-ready N      the first N queries of each request answer -1
//   relay-never-ready 1    every query answers -1
//   relay-status 1         the status byte says the other region failed
//   relay-length N         the data length sent (-2, -3, 600000 ...), no data
//   relay-short 1          the answer data is one byte short
//   relay-number N         the request number answered (-1: left at the preset)
//   relay-lock-status N    the status LOCKORDER answers (default: the other
//                          region's store: 0 locked, 254 held, 255 no order)
#include "Commands.h"
#include "OrderStore.h"
#include "Session.h"
#include "delivery/DeliverySettings.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct RelayRequest {
    std::string inner;
    int16_t a = 0;
    int16_t b = 0;
    int32_t result = 0;
    std::vector<uint8_t> answer;
    int32_t queries = 0;
};

struct OtherRegion {
    int32_t next = 1;
    std::map<int32_t, RelayRequest> requests;
    std::map<int32_t, uint32_t> orders; // number -> hash of the order sent
    int32_t nextOrder = 9001;
};

OtherRegion& Region() {
    static OtherRegion region;
    return region;
}

uint32_t Hash(const std::vector<uint8_t>& bytes) {
    uint32_t h = 2166136261u;
    for (uint8_t byte : bytes)
        h = (h ^ byte) * 16777619u;
    return h;
}

// Carries the inner command out on the other region's store.
void Carry(CSession& session, RelayRequest& r, const std::vector<uint8_t>& data) {
    OtherRegion& region = Region();
    if (r.inner == "LOCKORDER") {
        const auto status = static_cast<int16_t>(
            session.SwitchLines("relay-lock-status").empty()
                ? LockAtOtherRegion(session, r.a)
                : session.Switch("relay-lock-status", 0));
        r.answer.resize(2);
        std::memcpy(r.answer.data(), &status, 2);
    } else if (r.inner == "UNLOCKORDER") {
        UnlockAtOtherRegion(r.a);
    } else if (r.inner == "NEWORDER") {
        // The result is where the delivery was posted: the target + 1, to
        // which its later saves are relayed.
        r.result = session.A() + 1;
        region.orders[region.nextOrder++] = Hash(data);
    } else if (r.inner == "EXISTINGORDER" || r.inner == "VOIDORDER") {
        r.result = 1;
    }
}

} // namespace

// "DELIVERYCENTRALREQUEST" (target, 0): the 84-byte header, the packed data;
// int32 request number.
bool HandleCentralRequest(CSession& session) {
    uint8_t header[CDeliverySettings::kRelayHeaderSize];
    if (!session.ReceiveField(header, sizeof header))
        return false;
    char inner[51] = {};
    std::memcpy(inner, header, 50);
    int16_t a = 0, b = 0;
    int32_t length = 0;
    std::memcpy(&a, header + 50, 2);
    std::memcpy(&b, header + 52, 2);
    std::memcpy(&length, header + 54, 4);
    std::vector<uint8_t> data;
    if (length > 0 && length < CDeliverySettings::kRelayBufferSize) {
        data.resize(static_cast<size_t>(length));
        if (!session.ReceiveField(data.data(), length))
            return false;
    }
    OtherRegion& region = Region();
    const int32_t number = region.next++;
    RelayRequest& r = region.requests[number];
    r.inner = inner;
    r.a = a;
    r.b = b;
    Carry(session, r, data);
    char note[200];
    std::snprintf(note, sizeof note, "request %ld target %d inner %s a %d b %d length %ld hash %08x",
                  static_cast<long>(number), session.A(), inner, a, b, static_cast<long>(length),
                  Hash(data));
    session.Note(note);
    const int32_t answered = static_cast<int32_t>(session.Switch("relay-number", number));
    return session.SendField(&answered, 4);
}

// "DELIVERYCENTRALQUERY" (0, 0): int32 request number; status byte, int32
// result, int32 data length and the data.
bool HandleCentralQuery(CSession& session) {
    int32_t number = 0;
    if (!session.ReceiveField(&number, 4))
        return false;
    OtherRegion& region = Region();
    const auto found = region.requests.find(number);
    uint8_t status = static_cast<uint8_t>(session.Switch("relay-status", 0));
    int32_t result = 0;
    int32_t length = -2;
    std::vector<uint8_t> data;
    if (found != region.requests.end()) {
        RelayRequest& r = found->second;
        ++r.queries;
        result = r.result;
        data = r.answer;
        if (session.Switch("relay-short", 0) == 1 && !data.empty())
            data.pop_back();
        length = static_cast<int32_t>(data.size());
        if (session.Switch("relay-never-ready", 0) == 1 ||
            r.queries <= session.Switch("relay-not-ready", 0))
            length = -1;
    }
    length = static_cast<int32_t>(session.Switch("relay-length", length));
    session.Note("request " + std::to_string(number) + " length " + std::to_string(length));
    if (!session.SendField(&status, 1) || !session.SendField(&result, 4) ||
        !session.SendField(&length, 4))
        return false;
    if (length >= 1 && length <= CDeliverySettings::kRelayBufferSize)
        return data.size() >= static_cast<size_t>(length)
                   ? session.SendField(data.data(), length)
                   : session.SendField(std::vector<uint8_t>(static_cast<size_t>(length)).data(),
                                       length);
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kRelaySwitches[] = {
    {"relay-status", "1",
     "the central relay fails / sends length N / one byte short / not ready N times or ever / its "
     "request number / LOCKORDER's status"},
    {"relay-length", "N", nullptr},
    {"relay-short", "1", nullptr},
    {"relay-not-ready", "N", nullptr},
    {"relay-never-ready", "1", nullptr},
    {"relay-number", "N", nullptr},
    {"relay-lock-status", "N", nullptr},
};
const CSwitchRegistration kRelaySwitchesRegistration("CmdRelay", kRelaySwitches);
