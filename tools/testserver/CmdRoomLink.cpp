// The hotel front desk as the test server plays it: "CHECKCHAMBRE" checks a
// room, "CHARGECHAMBRE" posts (or voids) a charge, "GETCHAMBRERESULT" polls
// either. Rooms: 214 two guests (status 20), 215 not available (0), 216
// refused with "Guest checked out" (-3), 217 three guests with the second
// name empty (30), 218 nine guests (95); any other room is not available.
// Control lines: room_polls N (answers done after N polls; -1 never; 0,
// the default, done at once). The answers still polled, the next request id
// and the charges posted live in the durable store (Store.h), so a poll
// after a restart goes on where it was.
#include "RoomCharges.h"
#include "Commands.h"
#include "Session.h"
#include "Store.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int32_t kRoomSize = 17;
constexpr int32_t kNamesSize = 240;
constexpr int32_t kNameSize = 30;
constexpr int32_t kMessageSize = 40;

struct RoomAnswer {
    int16_t status = 0;
    char names[kNamesSize] = {};
    char message[kMessageSize] = {};
    int64_t pollsLeft = 0;
};

struct FrontDesk {
    int32_t nextId = 500;
    std::map<int32_t, RoomAnswer> pending;
};

FrontDesk& Desk() {
    static FrontDesk desk = [] {
        FrontDesk loaded;
        loaded.nextId = static_cast<int32_t>(serverstore::Number("room-next-id", loaded.nextId));
        serverstore::Rows rows;
        if (!serverstore::Load("room-pending", &rows)) {
            serverstore::Seed("room-pending", {});
            return loaded;
        }
        for (const auto& [id, bytes] : rows)
            if (bytes.size() == sizeof(RoomAnswer))
                std::memcpy(&loaded.pending[static_cast<int32_t>(id)], bytes.data(),
                            sizeof(RoomAnswer));
        return loaded;
    }();
    return desk;
}

void KeepPending(int32_t id, const RoomAnswer& a) {
    serverstore::Put("room-pending", id, serverstore::BytesOf(a));
}

void SetName(RoomAnswer& a, int32_t i, const char* name) {
    std::snprintf(a.names + i * kNameSize, kNameSize, "%s", name);
}

RoomAnswer AnswerFor(const std::string& room) {
    RoomAnswer a;
    if (room == "214") {
        a.status = 20;
        SetName(a, 0, "Martin Gagnon");
        SetName(a, 1, "Sophie Gagnon");
    } else if (room == "216") {
        a.status = -3;
        std::snprintf(a.message, sizeof a.message, "Guest checked out");
    } else if (room == "217") {
        a.status = 30;
        SetName(a, 0, "Paul Roy");
        SetName(a, 2, "Anne Roy");
    } else if (room == "219") {
        a.status = 5; // available, no names
    } else if (room == "220") {
        a.status = 35;
        SetName(a, 0, "Louis Roy");
        SetName(a, 1, "Lise Roy");
        SetName(a, 2, "Leo Roy");
    } else if (room == "218") {
        a.status = 95;
        static const char* const kNames[] = {"Alain", "Berthe", "Claude", "Denise",
                                             "Emile", "France", "Gilles", "Helene"};
        for (int32_t i = 0; i < 8; ++i)
            SetName(a, i, kNames[i]);
    }
    return a;
}

// The answer goes out now (done 1) or is kept for the polls.
int32_t Register(CSession& session, RoomAnswer& a, uint8_t waitFlag, uint8_t* done) {
    FrontDesk& desk = Desk();
    const int32_t id = desk.nextId++;
    serverstore::SetNumber("room-next-id", desk.nextId);
    a.pollsLeft = waitFlag == 1 ? session.Switch("room_polls", 0) : 0;
    *done = a.pollsLeft == 0 ? 1 : 0;
    if (*done == 0) {
        desk.pending[id] = a;
        KeepPending(id, a);
    }
    return id;
}

std::string RoomOf(const char* field) {
    return std::string(field, strnlen(field, kRoomSize));
}

} // namespace

// In: room (17), amount (float), wait flag (1). Out: status (int16), names
// (240), message (40), request id, done.
bool HandleCheckRoom(CSession& session) {
    char room[kRoomSize] = {};
    float amount = 0;
    uint8_t waitFlag = 0;
    if (!session.ReceiveField(room, kRoomSize) || !session.ReceiveField(&amount, 4) ||
        !session.ReceiveField(&waitFlag, 1))
        return false;
    RoomAnswer a = AnswerFor(RoomOf(room));
    uint8_t done = 0;
    int32_t id = Register(session, a, waitFlag, &done);
    if (done == 0) {
        // Until it is done the front desk has answered nothing.
        RoomAnswer empty;
        empty.status = 0;
        a = empty;
    }
    char note[160];
    std::snprintf(note, sizeof note, "room %s amount %.2f wait %d id %d done %d status %d",
                  RoomOf(room).c_str(), amount, waitFlag, id, done, a.status);
    session.Note(note);
    return session.SendField(&a.status, 2) && session.SendField(a.names, kNamesSize) &&
           session.SendField(a.message, kMessageSize) && session.SendField(&id, 4) &&
           session.SendField(&done, 1);
}

// In: request id. Out: done, status (int16), names (240), message (40).
bool HandleRoomResult(CSession& session) {
    int32_t id = 0;
    if (!session.ReceiveField(&id, 4))
        return false;
    FrontDesk& desk = Desk();
    RoomAnswer a;
    uint8_t done = 1;
    auto it = desk.pending.find(id);
    if (it != desk.pending.end()) {
        RoomAnswer& kept = it->second;
        if (kept.pollsLeft > 0)
            --kept.pollsLeft;
        done = kept.pollsLeft == 0 ? 1 : 0;
        if (done == 1) {
            a = kept;
            desk.pending.erase(it);
            serverstore::Erase("room-pending", id);
        } else {
            KeepPending(id, kept);
        }
    } else {
        a.status = 0; // an unknown request: not available
    }
    char note[96];
    std::snprintf(note, sizeof note, "poll %d done %d status %d", id, done, a.status);
    session.Note(note);
    return session.SendField(&done, 1) && session.SendField(&a.status, 2) &&
           session.SendField(a.names, kNamesSize) && session.SendField(a.message, kMessageSize);
}

// Header b = the bill's employee. In: the 14 fields of a charge. Out:
// status (int16), message (40), request id, done.
bool HandleChargeRoom(CSession& session) {
    char room[kRoomSize] = {};
    int16_t guest = 0;
    int16_t folio = 0;
    float amount = 0;
    int32_t bill = 0;
    float taxes[5] = {};
    int16_t employee = 0;
    float subtotal = 0;
    float discount = 0;
    float paid = 0;
    int16_t customers = 0;
    float tip = 0;
    char name[17] = {};
    uint8_t waitFlag = 0;
    if (!session.ReceiveField(room, kRoomSize) || !session.ReceiveField(&guest, 2) ||
        !session.ReceiveField(&folio, 2) || !session.ReceiveField(&amount, 4) ||
        !session.ReceiveField(&bill, 4) || !session.ReceiveField(taxes, 20) ||
        !session.ReceiveField(&employee, 2) || !session.ReceiveField(&subtotal, 4) ||
        !session.ReceiveField(&discount, 4) || !session.ReceiveField(&paid, 4) ||
        !session.ReceiveField(&customers, 2) || !session.ReceiveField(&tip, 4) ||
        !session.ReceiveField(name, 16) || !session.ReceiveField(&waitFlag, 1))
        return false;
    RoomAnswer a = AnswerFor(RoomOf(room));
    std::memset(a.names, 0, sizeof a.names);
    if (a.status > 0)
        a.status = 1;
    uint8_t done = 0;
    int32_t id = Register(session, a, waitFlag, &done);
    const int16_t status = done == 1 ? a.status : 0;
    if (a.status == 1) {
        PostedCharge posted;
        std::memcpy(posted.room, room, kRoomSize);
        posted.guest = guest;
        posted.folio = folio;
        posted.amount = amount;
        posted.bill = bill;
        posted.employee = employee;
        posted.tip = tip;
        posted.id = id;
        serverstore::Append("room-charges", &posted, sizeof posted);
    }
    char note[400];
    std::snprintf(note, sizeof note,
                  "room %s guest %d folio %d amount %.2f bill %d taxes %.2f %.2f %.2f %.2f %.2f "
                  "employee %d subtotal %.2f discount %.2f paid %.2f customers %d tip %.2f name "
                  "%s wait %d id %d done %d status %d",
                  RoomOf(room).c_str(), guest, folio, amount, bill, taxes[0], taxes[1], taxes[2],
                  taxes[3], taxes[4], employee, subtotal, discount, paid, customers, tip, name,
                  waitFlag, id, done, status);
    session.Note(note);
    char message[kMessageSize] = {};
    std::memcpy(message, a.message, kMessageSize);
    return session.SendField(&status, 2) && session.SendField(message, kMessageSize) &&
           session.SendField(&id, 4) && session.SendField(&done, 1);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kRoomLinkSwitches[] = {
    {"room_polls", "N", "the room link's polls"},
};
const CSwitchRegistration kRoomLinkSwitchesRegistration("CmdRoomLink", kRoomLinkSwitches);
