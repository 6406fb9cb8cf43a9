// The client of a telephone number: "CHECKCLIENT" finds it, "FINDCLIENTMULTI"
// lists the clients who share the number, and the client form opens on the
// found client or on a blank one that keeps the number.
#include "delivery/Client.h"

#include "delivery/DeliveryReplies.h"
#include "delivery/DeliverySettings.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// The entry buffer in LookUpByPhone is sized with this, and ReadClientMatches fills that many
// entries whatever the count says, so it must stay equal to kClientMatchCount.
constexpr int32_t kMatchCount = kClientMatchCount;

// The clients who share phone, as the server lists them: their count
// bounded to the 50 entries received, or -1 when the request cannot be
// opened.
int32_t FindClientMulti(const char* phone, ClientMatchEntry* entries) {
    // A missing link gives -1 as a refused request does, which keeps both apart from a list of 0
    // clients.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("FINDCLIENTMULTI", 0, 0) == 0)
        return -1;
    uint8_t field[ClientRecord::kPhoneSize];
    MakeClientPhoneField(phone, field);
    g_serverLink->SendBlock(field, sizeof field);
    // The count comes first and then all 50 entries, so entries must have room for 50 even when
    // only two clients share the number.
    const int32_t n = ReadClientMatches(
        [](void* buffer, int32_t count) { return g_serverLink->ReceiveBlock(buffer, count); },
        entries);
    g_serverLink->CloseRequest();
    return n;
}

// The chosen client's number, -1 when the chooser is left.
int32_t ChooseClient(ClientMatchEntry* entries, int32_t n) {
    CPickList list(kResSelectCustomer, 1, 10);
    for (int32_t i = 0; i < n; ++i)
        list.AddEntry(GetMatchText(entries[i]).c_str(),
                      entries[i].GetInt32(ClientMatchEntry::kClientNumber), 0, nullptr);
    return list.Run(0);
}
} // namespace

// Returns 1 once the request has gone through, even when no client has the number; 0 means that
// the server was not asked. With intoCurrent the reply becomes this object's client, otherwise it
// is read and dropped and only count is of use.
int32_t CClient::CheckClient(const char* phone, int32_t intoCurrent, int32_t* count) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("CHECKCLIENT", 0, 0) == 0)
        return 0;
    uint8_t field[ClientRecord::kPhoneSize];
    MakeClientPhoneField(phone, field);
    g_serverLink->SendBlock(field, sizeof field);
    // Preset to "no client", so that a receive that writes nothing is not taken for a found one.
    int32_t number = -1;
    int16_t n = 0;
    g_serverLink->ReceiveBlock(&number, sizeof number);
    g_serverLink->ReceiveBlock(&n, sizeof n);
    if (intoCurrent != 0) {
        // Set even when it is -1, because LookUpByPhone reads m_clientId to learn whether the
        // number is known.
        m_clientId = number;
        if (number != -1)
            ReceiveClientReply();
    } else if (number != -1) {
        // The rest of the reply is still taken off the link before the request is closed: the
        // record, then fields of 4, 2 and 2 bytes. Each block overwrites the start of the same
        // buffer, since nothing here is kept.
        auto scratch = std::make_unique<uint8_t[]>(ClientRecord::kSize + 8);
        g_serverLink->ReceiveBlock(scratch.get(), ClientRecord::kSize);
        g_serverLink->ReceiveBlock(scratch.get(), 4);
        g_serverLink->ReceiveBlock(scratch.get(), 2);
        g_serverLink->ReceiveBlock(scratch.get(), 2);
    }
    g_serverLink->CloseRequest();
    if (count != nullptr)
        *count = n;
    return 1;
}

// Returns -1 when the server cannot be asked or the chooser is left. With reportOnly no client
// form opens, and the result is 3 for a found client or 4 for a blank one prepared with the
// number; otherwise it is the form's own result.
int32_t CClient::LookUpByPhone(const char* phone, const char* name, int32_t showLastOrder,
                               int32_t showNewOrder, int32_t reportOnly, int32_t showOrder) {
    const char* given = name != nullptr ? name : "";
    int32_t count = 0;
    if (CheckClient(phone, 1, &count) == 0)
        return -1;
    if (m_clientId == -1) {
        // The previous client's fields must go before the number and name are set, or they would
        // show up on the new client.
        m_record.Clear();
        uint8_t field[ClientRecord::kPhoneSize];
        MakeClientPhoneField(phone, field);
        std::memcpy(m_record.Bytes() + ClientRecord::kPhone, field, sizeof field);
        char cut[ClientRecord::kNameSize];
        std::snprintf(cut, sizeof cut, "%.24s", given);
        m_record.SetText(ClientRecord::kName, ClientRecord::kNameSize, cut);
        if (reportOnly != 0)
            return 4;
        return RunClientForm(given, g_deliverySettings.IsByte74One(), showLastOrder, showNewOrder,
                             0, showOrder);
    }
    int32_t allowNew = g_deliverySettings.IsByte74One();
    if (allowNew != 0 && count > 1) {
        auto entries = std::make_unique<ClientMatchEntry[]>(kMatchCount);
        const int32_t n = FindClientMulti(phone, entries.get());
        // With n at 1, 0 or -1 there is nothing to choose, and the client that CheckClient loaded
        // stays.
        if (n > 1) {
            const int32_t chosen = ChooseClient(entries.get(), n);
            if (chosen == -1)
                m_clientId = -1;
            else
                Fetch(chosen);
        }
        // The count is bounded to 50, so this holds when the list is full; the form is then opened
        // with allowNew at 0.
        if (n >= kMatchCount)
            allowNew = 0;
    }
    if (m_clientId == -1)
        return -1;
    if (reportOnly != 0)
        return 3;
    return RunClientForm(given, allowNew, showLastOrder, showNewOrder, 0, showOrder);
}
