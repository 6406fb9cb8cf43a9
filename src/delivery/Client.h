#pragma once
// The current take-out or delivery client: the 4,704-byte client record as
// the server sends and receives it, the fee, zone and region quoted with it,
// the client number (-1 when none) and the five formatted lines of the bill
// and the order screen. One object, g_client, for the whole run.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class ClientRecord : public CByteRecord<4704> {
public:
    static constexpr size_t kName = 0; // 25 bytes, byte 24 forced to 0
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kPhone = 25; // 10 digits, unterminated when full
    static constexpr size_t kPhoneSize = 10;
    static constexpr size_t kStreetNumber = 35; // int32
    static constexpr size_t kStreetCode = 39;   // int32, list number + 1
    static constexpr size_t kStreet = 43;
    static constexpr size_t kStreetSize = 25;
    static constexpr size_t kApartment = 68;
    static constexpr size_t kApartmentSize = 5;
    static constexpr size_t kNear = 73;
    static constexpr size_t kNearSize = 25;
    static constexpr size_t kPostalCode = 98;
    static constexpr size_t kPostalCodeSize = 7;
    static constexpr size_t kInfoLines = 105; // 3 x 25
    static constexpr size_t kLineSize = 25;
    static constexpr size_t kLastOrderTime = 188;   // int32 seconds since 1970
    static constexpr size_t kLastOrderAmount = 192; // float32
    static constexpr size_t kOrderCount = 196;      // int32
    static constexpr size_t kOrdersTotal = 200;     // float32
    // The last order: six parallel columns of 200 lines.
    static constexpr int32_t kHistoryLines = 200;
    static constexpr size_t kHistoryItem = 204;     // uint16
    static constexpr size_t kHistoryQuantity = 604; // float32
    static constexpr size_t kHistoryBlock = 1404;   // int8
    static constexpr size_t kHistoryPrice = 1604;   // float32
    static constexpr size_t kHistoryPopup = 2404;   // uint8
    static constexpr size_t kHistoryFlags = 2604;   // uint8
    static constexpr size_t kSpecialLines = 4605;   // 2 x 25
    static constexpr size_t kCity = 4659;
    static constexpr size_t kCitySize = 25;
    static constexpr size_t kDiscount = 4684;       // float32
    static constexpr size_t kCredits = 4688;        // float32
    static constexpr size_t kFee = 4692;            // float32, -0.01 = variable
    static constexpr size_t kForcedZone = 4696;     // int16
    static constexpr size_t kCouponCounter = 4698;  // uint16, wraps
    static constexpr size_t kForcedRegion = 4700;   // uint8
    static constexpr size_t kSegment = 4701;        // uint8, 1..100
};
static_assert(sizeof(ClientRecord) == 4704, "ClientRecord is 4,704 bytes");

// One line of the list of clients who share a telephone number.
class ClientMatchEntry : public CByteRecord<204> {
public:
    static constexpr size_t kText = 0;
    static constexpr size_t kTextSize = 200;
    static constexpr size_t kClientNumber = 200; // int32
};
static_assert(sizeof(ClientMatchEntry) == 204);

// One street of the server's street list, as the street search answers.
class StreetMatchEntry : public CByteRecord<30> {
public:
    static constexpr size_t kNumber = 0; // int32
    static constexpr size_t kName = 4;
    static constexpr size_t kNameSize = 26;
};
static_assert(sizeof(StreetMatchEntry) == 30);

class CClient {
public:
    static constexpr int32_t kLineSize = 199;
    // The fee result that cancels the order being started.
    static constexpr double kFeeCancelled = -1000000.0;

    CClient() = default;

    // The record, sent whole with the client requests and the central
    // relay's order commands.
    uint8_t* GetRecord() { return m_record.Bytes(); }
    int32_t GetRecordSize() const { return ClientRecord::kSize; }
    ClientRecord& Record() { return m_record; }
    const ClientRecord& Record() const { return m_record; }
    // -1 while no client is loaded.
    int32_t GetClientId() const { return m_clientId; }
    void SetClientId(int32_t id) { m_clientId = id; }
    // The fee, zone and region the server quoted with the record.
    void SetQuote(float fee, int16_t zone, int16_t region) {
        m_quotedFee = fee;
        m_zone = zone;
        m_region = region;
    }
    // "GETCLIENT": the record, quoted fee, zone and region of a client, who
    // becomes current; 0 (nothing changed) when the request cannot be opened.
    int32_t Fetch(int32_t clientId);
    // Receives the record, quoted fee, zone and region of an open reply
    // (GETCLIENT, CHECKCLIENT, NEWCLIENT).
    void ReceiveClientReply();
    // "CHECKCLIENT" with a telephone: the number of clients with it in
    // *count; with intoCurrent the found client (or the number -1) becomes
    // current, else the reply is read and dropped. 0 when the request cannot
    // be opened (ClientLookup.cpp).
    int32_t CheckClient(const char* phone, int32_t intoCurrent, int32_t* count);

    const char* GetName();
    const char* GetPhone();
    const char* GetPostalCode();
    const char* GetInfoLine(int32_t i);
    // The five formatted lines, each in its own buffer.
    const char* FormatStreetLine();
    const char* FormatApartmentLine();
    const char* FormatPhoneLine();
    const char* FormatNearLine();
    const char* FormatCityLine();

    // The coupon cycle: orders left to the end of the delivery settings'
    // cycle (-1 without a cycle), and one more order counted
    // (ClientCoupon.cpp).
    int32_t GetOrdersToCycleEnd() const;
    void IncrementOrderCount();

    // Finds the client of a telephone number (ClientLookup.cpp): -1 server
    // unreachable or choice cancelled; with reportOnly 3 found, 4 none (a
    // blank client with this number); else the client form's result.
    int32_t LookUpByPhone(const char* phone, const char* name, int32_t showLastOrder,
                          int32_t showNewOrder, int32_t reportOnly, int32_t showOrder);
    // The order screen's client file: the form with "Other customer", a new
    // number looked up; 1 when the client at the end differs from the one at
    // entry (ClientPrompt.cpp).
    int32_t PromptPhoneAndLookUp();
    // The full-screen client form (ClientForm.cpp): -1 Exit, 1 New order,
    // 2 last order, 3 Other customer, 5 Order.
    int32_t RunClientForm(const char* name, int32_t allowNew, int32_t showLastOrder,
                          int32_t showNewOrder, int32_t showOtherCustomer, int32_t showOrder);

    // What an order takes from the client (ClientOrderFields.cpp).
    int32_t GetReplyWord1() const { return m_zone; }
    int32_t GetReplyWord2() const { return m_region; }
    double GetQuotedFee() const { return m_quotedFee; }
    // The fee of a new delivery order; kFeeCancelled when its question was
    // left.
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
    // The client discount (to cents), the order count and whether the
    // segment byte names a segment 1..100, and that segment's position.
    double GetRecordFloat4684() const;
    int32_t GetRecordInt196() const;
    int32_t HasByte4701() const;
    int32_t GetSegmentIndex() const;

private:
    char* Line(int32_t i) { return m_lines[i]; }

    char m_lines[5][kLineSize] = {};
    ClientRecord m_record;
    float m_quotedFee = 0.0f;
    int16_t m_zone = 0;
    int16_t m_region = 0;
    int32_t m_clientId = -1;
    char m_phone[ClientRecord::kPhoneSize + 1] = {};
    char m_text[ClientRecord::kPostalCodeSize + 1] = {};
};

extern CClient g_client;

// The telephone of a client request: the number cut to 10 characters in a
// zero-filled 10-byte field.
void MakeClientPhoneField(const char* phone, uint8_t out[ClientRecord::kPhoneSize]);

class CPrintJob;
// Appends the client's sheet (name, address, telephone, notes) to a bill's
// print job; 1 (ClientSheet.cpp).
int32_t PrintClientSheet(CClient& client, CPrintJob& job, const char* employeeName);
