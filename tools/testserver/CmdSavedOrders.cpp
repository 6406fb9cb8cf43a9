// "GETSAVEORDERNUMERO", "ADDSAVEORDER", "GETSAVEORDER", "DELETESAVEORDER"
// and "GETLASTORDER": saved quick-service orders kept for the server's run
// by number and by reference, and the last round of a seat from a fixture.
#include "Commands.h"
#include "Session.h"
#include "order/SavedOrder.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

struct SavedStore {
    int32_t nextNumber = 1;
    std::map<int32_t, std::unique_ptr<SavedOrderRecord>> byNumber;
};

SavedStore& Store() {
    static SavedStore s_store;
    return s_store;
}

int32_t CountLines(const SavedOrderRecord& r) {
    int32_t n = 0;
    for (int32_t k = 0; k < SavedOrderRecord::kLines; ++k)
        if (r.GetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineQuantity)) != 0.0f)
            ++n;
    return n;
}

std::string ReferenceOf(SavedOrderRecord& r) {
    return r.GetReference();
}

} // namespace

// No field in; out: int32 the next sequence number ("saveorder_first N"
// sets the first).
bool HandleSavedOrderNumber(CSession& session) {
    SavedStore& s = Store();
    if (s.byNumber.empty() && s.nextNumber == 1)
        s.nextNumber = static_cast<int32_t>(session.Switch("saveorder_first", 1));
    const int32_t number = s.nextNumber++;
    session.Note("number " + std::to_string(number));
    return session.SendField(&number, 4);
}

// In: the record; out: int32 1 saved, 0 when the reference is held.
bool HandleAddSavedOrder(CSession& session) {
    auto record = std::make_unique<SavedOrderRecord>();
    if (!session.ReceiveField(record->Bytes(), SavedOrderRecord::kSize))
        return false;
    SavedStore& s = Store();
    const std::string reference = ReferenceOf(*record);
    int32_t result = 1;
    for (auto& [number, held] : s.byNumber)
        if (ReferenceOf(*held) == reference)
            result = 0;
    session.Note("number " + std::to_string(record->GetNumber()) + " reference " + reference +
                 " lines " + std::to_string(CountLines(*record)) + " result " +
                 std::to_string(result));
    if (result == 1)
        s.byNumber[record->GetNumber()] = std::move(record);
    return session.SendField(&result, 4);
}

// Header a = 0 by number (int32 in) or 1 by reference (40 bytes in); out:
// int32 result (-1 not found) and the record (zeros when not found).
bool HandleGetSavedOrder(CSession& session) {
    SavedStore& s = Store();
    SavedOrderRecord* found = nullptr;
    std::string note;
    if (session.A() == 0) {
        int32_t number = 0;
        if (!session.ReceiveField(&number, 4))
            return false;
        note = "by number " + std::to_string(number);
        auto it = s.byNumber.find(number);
        if (it != s.byNumber.end())
            found = it->second.get();
    } else {
        char reference[SavedOrderRecord::kReferenceSize + 1] = {};
        if (!session.ReceiveField(reference, SavedOrderRecord::kReferenceSize))
            return false;
        note = std::string("by reference ") + reference;
        for (auto& [number, held] : s.byNumber)
            if (ReferenceOf(*held) == reference)
                found = held.get();
    }
    const int32_t result = found != nullptr ? 1 : -1;
    auto zero = std::make_unique<SavedOrderRecord>();
    const SavedOrderRecord& sent = found != nullptr ? *found : *zero;
    session.Note(note + " result " + std::to_string(result) +
                 (found != nullptr ? " number " + std::to_string(found->GetNumber()) : ""));
    return session.SendField(&result, 4) &&
           session.SendField(sent.Bytes(), SavedOrderRecord::kSize);
}

// In: int32 number; removes it.
bool HandleDeleteSavedOrder(CSession& session) {
    int32_t number = 0;
    if (!session.ReceiveField(&number, 4))
        return false;
    const size_t removed = Store().byNumber.erase(number);
    session.Note("number " + std::to_string(number) + " removed " + std::to_string(removed));
    return true;
}

// Header a = order, b = seat + 1; in: 1 type byte (1 whole table); out: 30
// int16 item values and 30 floats from the fixture "GETLASTORDER.bin": 180
// bytes for the seat's round, then 180 for the table's.
bool HandleLastRound(CSession& session) {
    uint8_t type = 0;
    if (!session.ReceiveField(&type, 1))
        return false;
    uint8_t fixture[360] = {};
    session.LoadFixture(fixture, sizeof fixture);
    const uint8_t* reply = fixture + (type == 1 ? 180 : 0);
    session.Note("order " + std::to_string(session.A()) + " seat " + std::to_string(session.B()) +
                 " type " + std::to_string(type));
    return session.SendField(reply, 60) && session.SendField(reply + 60, 120);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kSavedOrdersSwitches[] = {
    {"saveorder_first", "N", "the first saved-order number"},
};
const CSwitchRegistration kSavedOrdersSwitchesRegistration("CmdSavedOrders", kSavedOrdersSwitches);
