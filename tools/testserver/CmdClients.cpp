// The client file of the test server: the sample's clients (SampleDelivery.h)
// kept across connections, with the clients created ("NEWCLIENT") and saved
// ("PUTCLIENT") served back, the lookup by telephone ("CHECKCLIENT",
// "FINDCLIENTMULTI") and the street search ("RECHERCHERUE").
// Switches of the control file:
//   findclient-count N         FINDCLIENTMULTI announces N (any value)
//   street-count N             RECHERCHERUE announces N (any value)
#include "Commands.h"
#include "Session.h"
#include "delivery/Client.h"
#include "sampledata/SampleDelivery.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

struct StoredClient {
    ClientRecord record;
    SampleClientQuote quote;
};

std::map<int32_t, StoredClient>& Clients() {
    static std::map<int32_t, StoredClient> clients = [] {
        std::map<int32_t, StoredClient> all;
        for (int32_t n = 0; n < kSampleClientCount; ++n)
            BuildSampleClient(n, all[n].record, all[n].quote);
        return all;
    }();
    return clients;
}

bool SendClient(CSession& session, const StoredClient& c) {
    return session.SendField(c.record.Bytes(), ClientRecord::kSize) &&
           session.SendField(&c.quote.fee, 4) && session.SendField(&c.quote.zone, 2) &&
           session.SendField(&c.quote.region, 2);
}

bool SamePhone(const ClientRecord& r, const uint8_t* phone) {
    return std::memcmp(r.Bytes() + ClientRecord::kPhone, phone, ClientRecord::kPhoneSize) == 0;
}

std::string PhoneText(const uint8_t* phone) {
    return std::string(reinterpret_cast<const char*>(phone),
                       strnlen(reinterpret_cast<const char*>(phone), ClientRecord::kPhoneSize));
}

} // namespace

// "GETCLIENT" (0, 0): int32 client number; the record, fee, zone, region
// (a blank record for a number the file has not).
bool HandleGetClient(CSession& session) {
    int32_t number = -1;
    if (!session.ReceiveField(&number, 4))
        return false;
    session.Note("client " + std::to_string(number));
    const auto found = Clients().find(number);
    return SendClient(session, found != Clients().end() ? found->second : StoredClient{});
}

// "CHECKCLIENT" (0, 0): 10-byte telephone; int32 first client with it (-1
// none), int16 count, and the first client's record, fee, zone, region.
bool HandleCheckClient(CSession& session) {
    uint8_t phone[ClientRecord::kPhoneSize];
    if (!session.ReceiveField(phone, sizeof phone))
        return false;
    int32_t first = -1;
    int16_t count = 0;
    for (const auto& [number, c] : Clients()) {
        if (!SamePhone(c.record, phone))
            continue;
        if (first == -1)
            first = number;
        ++count;
    }
    session.Note("phone " + PhoneText(phone) + " client " + std::to_string(first) + " count " +
                 std::to_string(count));
    if (!session.SendField(&first, 4) || !session.SendField(&count, 2))
        return false;
    return first == -1 || SendClient(session, Clients()[first]);
}

// "FINDCLIENTMULTI" (0, 0): 10-byte telephone; int16 n and 50 entries of a
// 200-byte line and the client number.
bool HandleFindClientMulti(CSession& session) {
    uint8_t phone[ClientRecord::kPhoneSize];
    if (!session.ReceiveField(phone, sizeof phone))
        return false;
    ClientMatchEntry entries[50];
    int16_t n = 0;
    int32_t all = 0;
    for (auto& [number, c] : Clients()) {
        if (!SamePhone(c.record, phone))
            continue;
        ++all;
        if (n >= 50)
            continue;
        char line[ClientMatchEntry::kTextSize];
        std::snprintf(line, sizeof line, "%ld %.24s %ld %.24s", static_cast<long>(number + 1),
                      c.record.TerminatedText(ClientRecord::kName, ClientRecord::kNameSize),
                      static_cast<long>(c.record.GetInt32(ClientRecord::kStreetNumber)),
                      c.record.TerminatedText(ClientRecord::kStreet, ClientRecord::kStreetSize));
        entries[n].SetText(ClientMatchEntry::kText, ClientMatchEntry::kTextSize, line);
        entries[n].SetInt32(ClientMatchEntry::kClientNumber, number);
        ++n;
    }
    n = static_cast<int16_t>(session.Switch("findclient-count", all > 50 ? all : n));
    session.Note("phone " + PhoneText(phone) + " n " + std::to_string(n));
    return session.SendField(&n, 2) && session.SendField(entries, sizeof entries);
}

// "NEWCLIENT" (0, 0): the record; int32 new number, fee, zone, region.
bool HandleNewClient(CSession& session) {
    StoredClient c;
    if (!session.ReceiveField(c.record.Bytes(), ClientRecord::kSize))
        return false;
    const int32_t number = Clients().empty() ? 0 : Clients().rbegin()->first + 1;
    c.quote.fee = c.record.GetFloat(ClientRecord::kFee);
    Clients()[number] = c;
    session.Note("new client " + std::to_string(number));
    return session.SendField(&number, 4) && session.SendField(&c.quote.fee, 4) &&
           session.SendField(&c.quote.zone, 2) && session.SendField(&c.quote.region, 2);
}

// "PUTCLIENT" (0, 0): the record and the int32 client number; no answer.
bool HandlePutClient(CSession& session) {
    ClientRecord record;
    int32_t number = -1;
    if (!session.ReceiveField(record.Bytes(), ClientRecord::kSize) ||
        !session.ReceiveField(&number, 4))
        return false;
    StoredClient& c = Clients()[number];
    c.record = record;
    c.quote.fee = record.GetFloat(ClientRecord::kFee);
    session.Note("saved client " + std::to_string(number));
    return true;
}

// "RECHERCHERUE" (0, 0): the 10-byte street code; 120 entries and int16 count.
bool HandleSearchStreet(CSession& session) {
    char code[11] = {};
    if (!session.ReceiveField(code, 10))
        return false;
    StreetMatchEntry entries[120];
    int16_t count = static_cast<int16_t>(FindSampleStreets(code, entries, 120));
    count = static_cast<int16_t>(session.Switch("street-count", count));
    session.Note(std::string("code ") + code + " count " + std::to_string(count));
    return session.SendField(entries, sizeof entries) && session.SendField(&count, 2);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kClientsSwitches[] = {
    {"findclient-count", "N", "FINDCLIENTMULTI's and RECHERCHERUE's counts"},
    {"street-count", "N", nullptr},
};
const CSwitchRegistration kClientsSwitchesRegistration("CmdClients", kClientsSwitches);
