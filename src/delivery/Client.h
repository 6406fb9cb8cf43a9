#pragma once
// The current take-out or delivery client. Least form until the client file
// is built: a zeroed 4,704-byte client record and no client loaded; nothing
// is fetched and a phone lookup finds no client.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class ClientRecord : public CByteRecord<4704> {
public:
    static constexpr size_t kName = 0; // 25 bytes, byte 24 forced to 0
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kPhone = 25; // 10 digits, unterminated when full
    static constexpr size_t kPhoneSize = 10;
    static constexpr size_t kOrderCount = 196; // int32
};
static_assert(sizeof(ClientRecord) == 4704, "ClientRecord is 4,704 bytes");

class CClient {
public:
    CClient() = default;

    // The record, sent whole with the central relay's order commands.
    uint8_t* GetRecord() { return m_record.Bytes(); }
    int32_t GetRecordSize() const { return ClientRecord::kSize; }
    // -1 while no client is loaded.
    int32_t GetClientId() const { return m_clientId; }
    // Loads the client from the server; 0: no client can be fetched yet.
    int32_t Fetch(int32_t clientId);
    // The name, ended within its field, and the phone digits as a text.
    const char* GetName();
    // The coupon cycle: orders left to the end of the delivery settings'
    // cycle (-1 without a cycle), and one more order counted
    // (ClientCoupon.cpp).
    int32_t GetOrdersToCycleEnd() const;
    void IncrementOrderCount();
    const char* GetPhone();
    // Finds the client by phone; shows "Not available" and gives -1 (no
    // client) until the client file is built.
    // The client's telephone line as the order screen's header shows it.
    const char* FormatPhoneLine();
    // Asks a phone number and looks the client up; 1 when a client is
    // loaded. Least form until the client file is built: shows "Not
    // available" and gives 0 (ClientPrompt.cpp).
    int32_t PromptPhoneAndLookUp();
    int32_t LookUpByPhone(const char* phone, const char* second, int32_t openedEmpty, int32_t zero,
                          int32_t flag);

    // What an order takes from the client (ClientOrderFields.cpp). The
    // reply words and the history are least forms until the client file is
    // built: both words 0 (own region), no fee and no history line.
    int32_t GetReplyWord1() const { return m_replyWord1; }
    int32_t GetReplyWord2() const { return m_replyWord2; }
    double GetDeliveryFee();
    int32_t IsHistoryLineUsed(int32_t line) const;
    int32_t GetHistoryItem(int32_t line) const;
    double GetHistoryFloat604(int32_t line) const;
    double GetHistoryFloat1604(int32_t line) const;
    int32_t GetHistoryByte1404(int32_t line) const;
    int32_t GetHistoryByte2404(int32_t line) const;
    int32_t TestHistoryFlag1(int32_t line) const;
    int32_t TestHistoryFlag2(int32_t line) const;
    int32_t TestHistoryFlag4(int32_t line) const;
    // The credit (float at 4684, to cents), the order count (int32 at 196)
    // and whether the segment byte (4701) names a segment 1..100.
    double GetRecordFloat4684() const;
    int32_t GetRecordInt196() const;
    int32_t HasByte4701() const;
    int32_t GetSegment() const;

private:
    ClientRecord m_record;
    int16_t m_replyWord1 = 0;
    int16_t m_replyWord2 = 0;
    char m_phone[ClientRecord::kPhoneSize + 1] = {};
    int32_t m_clientId = -1;
};

extern CClient g_client;

class CPrintJob;
// Appends the client's sheet to a printed bill; least form until the client
// file is built: appends nothing and returns 0.
int32_t PrintClientSheet(CClient& client, CPrintJob& job, const char* employeeName);
