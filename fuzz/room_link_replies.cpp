// Fuzzes the front desk's answers to the room link against a server in this
// process whose replies the input writes: the room check (guests counted or
// chosen from the list) and the room charge or its void. Each
// "CHECKCHAMBRE", "CHARGECHAMBRE" and "GETCHAMBRERESULT" answer has a status
// and a done flag picked from the edges that matter (and any value), then
// guest names and a message of any bytes, without their zeros. The
// configuration (interface kind, waiting, the chooser) comes from the input
// too; the chooser, messages and the keep-waiting question are answered
// from it. Guest names stay within their fields and the result is a guest
// the chooser offered.
#include "FuzzScreenServer.h"
#include "billing/Bill.h"
#include "payments/RoomLink.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Replies after which the front desk is done, so that a run ends within a
// few exchanges.
constexpr int32_t kMaxReplies = 3;
constexpr int32_t kNamesSize = CRoomLink::kGuestNames * CRoomLink::kGuestNameSize;

int32_t Pick(FuzzInput& in, const std::vector<int32_t>& edges) {
    const uint8_t choice = in.Byte();
    if (choice < edges.size())
        return edges[choice];
    return choice < 128 ? edges[choice % edges.size()] : in.Int32();
}

struct FrontDesk {
    FuzzInput& in;
    int32_t replies = 0;

    int16_t Status() {
        return static_cast<int16_t>(
            Pick(in, {20, 29999, -3, 0, 5, 30, 35, 95, 80, 10, -1, -2, 32767, -32768, 9, 100}));
    }
    uint8_t Done() {
        uint8_t done = static_cast<uint8_t>(Pick(in, {1, 0, 2, 255}));
        if (++replies >= kMaxReplies)
            done = 1;
        return done;
    }
    // Names and message: any bytes, often without a zero.
    struct Texts {
        uint8_t names[kNamesSize];
        uint8_t message[40];
    };
    Texts MakeTexts(bool withNames) {
        Texts t{};
        if (withNames) {
            in.Bytes(t.names, 64);
            std::memset(t.names + 64, in.Byte(), kNamesSize - 64);
        }
        in.Bytes(t.message, sizeof t.message);
        return t;
    }
    static bool SendTexts(FuzzConnection& c, const Texts& t, bool withNames) {
        return (!withNames || c.Send(t.names, kNamesSize)) && c.Send(t.message, sizeof t.message);
    }

    // Each reply is decided whole before its first byte goes out: while the
    // terminal reads it, the two threads' comparisons never interleave.
    void Answer(FuzzConnection& c, const std::string& keyword) {
        if (keyword == "CHECKCHAMBRE" || keyword == "CHARGECHAMBRE") {
            const bool check = keyword == "CHECKCHAMBRE";
            // Each field travels in its own block.
            static const std::vector<int32_t> kCheckFields = {17, 4, 1};
            static const std::vector<int32_t> kChargeFields = {17, 2, 2, 4, 4, 20, 2,
                                                               4,  4, 4, 2, 4, 16, 1};
            uint8_t field[20];
            for (int32_t bytes : check ? kCheckFields : kChargeFields)
                if (!c.Receive(field, bytes))
                    return;
            const int16_t status = Status();
            const Texts texts = MakeTexts(check);
            const int32_t id = in.Int32();
            const uint8_t done = Done();
            if (c.Send(&status, 2) && SendTexts(c, texts, check) && c.Send(&id, 4))
                c.Send(&done, 1);
        } else if (keyword == "GETCHAMBRERESULT") {
            int32_t id = 0;
            if (!c.Receive(&id, 4))
                return;
            const uint8_t done = Done();
            const int16_t status = Status();
            const Texts texts = MakeTexts(true);
            if (c.Send(&done, 1) && c.Send(&status, 2))
                SendTexts(c, texts, true);
        }
    }
};

// Answers to the chooser (a guest number typed, or Escape), the messages
// and the keep-waiting question (Enter YES, Escape NO), more than a run can
// ask. A message box takes no key within a second or two of another.
std::string Answers(FuzzInput& in) {
    std::string script;
    for (int i = 0; i < 12; ++i) {
        const uint8_t b = in.Byte();
        script += "wait 2500\n";
        if ((b & 3) == 0)
            script += "key ESC\n";
        else if ((b & 3) == 1)
            script += "type " + std::to_string(b >> 4) + "\nkey ENTER\n";
        else
            script += "key ENTER\n";
    }
    for (int i = 0; i < 20; ++i)
        script += "wait 2500\nkey ENTER\nwait 2500\nkey ESC\n";
    return script;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const PlatSocket listener = OpenFuzzScreenServer(u"FuzzRoomReplies");
    FuzzInput in(data + 3, size - 3);
    static CRoomLink* link = new CRoomLink;
    uint8_t* config = link->GetData();
    std::memset(config, 0, RoomLinkConfigRecord::kSize);
    config[RoomLinkConfigRecord::kInterfaceKind] = static_cast<uint8_t>(data[1] % 6);
    config[RoomLinkConfigRecord::kNoWaiting] = (data[1] >> 3) & 1;
    config[RoomLinkConfigRecord::kGuestFromList] = (data[1] >> 4) & 1;
    config[RoomLinkConfigRecord::kEntryAndForm] = data[2];

    FrontDesk desk{in};
    PlatLoadScript(Answers(in).c_str());
    int32_t ran = 0;
    WithFuzzServer(
        listener,
        [&](FuzzConnection& c, const std::string& keyword, int16_t) { desk.Answer(c, keyword); },
        [&] {
            if (data[0] % 3 != 2) {
                ran = link->CheckRoom(136, "214", 12.5, data[0] % 3);
                return;
            }
            auto bill = std::make_unique<CBill>();
            BillDataBlock& d = bill->Data();
            d.SetBillNumber(5100);
            d.SetLineItemId(0, 1);
            d.SetLineQuantity(0, 1);
            d.SetLineAmount(0, 40.0f);
            bill->ClearSubtotalCache();
            ran = link->ChargeRoom(data[0] & 8, 40.0, "214", 1, 77, "Martin Gagnon", *bill, 1001, 0,
                                   -1, (data[0] >> 4) & 1);
        });
    // A chosen guest is one of the eight the chooser offers; else 1 or 0.
    if (data[0] % 3 == 0)
        FuzzCheck(ran >= 0 && ran <= CRoomLink::kGuestNames);
    else
        FuzzCheck(ran == 0 || ran == 1);
    for (int32_t i = -1; i <= CRoomLink::kGuestNames + 1; ++i)
        FuzzCheck(std::strlen(link->GetGuestName(i)) < CRoomLink::kGuestNameSize);
    return 0;
}
