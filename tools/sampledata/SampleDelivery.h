#pragma once
// The sample restaurant's delivery data: the delivery settings and the
// caller-ID lines that the server keeps for the phone keypad of take-out and
// delivery orders.
#include <cstdint>

class CDeliverySettings;

constexpr int32_t kSampleCallerIdLinesSize = 672;

// Fills the 672 bytes of caller-ID lines: two lines with a caller, the rest
// zero. Their layout is the server's; the terminal keeps them unread.
void BuildSampleCallerIdLines(uint8_t* lines);

// The 341-byte delivery settings: deliveries go out by driver lists, so a
// driver who logs in sees his own deliveries; every other option is off.
void BuildSampleDeliverySettings(CDeliverySettings& settings);

class ClientRecord;
class StreetMatchEntry;

// The sample's client file: 7-digit telephone numbers (no area code).
// Client 0 alone has kSampleClientPhone and a last order of 31 lines (one a
// modifier, one the delivery fee); clients 1 and 2 share kSampleSharedPhone,
// and client 2 has a variable fee; clients 3..52 all have kSampleCrowdPhone.
constexpr int32_t kSampleClientCount = 53;
inline constexpr char kSampleClientPhone[] = "5550187";
inline constexpr char kSampleSharedPhone[] = "5550142";
inline constexpr char kSampleCrowdPhone[] = "5550150";
// The delivery-fee item of the settings, and the fixed fees.
constexpr int32_t kSampleFeeItem = 59;
constexpr float kSampleDefaultFee = 2.50f;
constexpr float kSampleClientFee = 3.75f;

struct SampleClientQuote {
    float fee = 0;
    int16_t zone = 0;
    int16_t region = 0;
};
// Fills client number's record and quote; false (record zeroed) for a
// number the sample has not.
bool BuildSampleClient(int32_t number, ClientRecord& record, SampleClientQuote& quote);

// The street list: the streets whose name holds code (letters compared
// without case), at most capacity of them, with their list numbers.
int32_t FindSampleStreets(const char* code, StreetMatchEntry* out, int32_t capacity);

// The 100 delivery zone names of 25 bytes: four named zones, the rest
// empty.
constexpr int32_t kSampleZoneCount = 4;
void BuildSampleZones(uint8_t* names);

// The dispatch board's reply ("GETDELIVERYINFO", 51,200 + 400 bytes) for
// the header words of the Delivered, Not delivered, Drivers status and Pre
// orders views; false for the words of the Orders view and of a driver's
// own screen, which the driver list of the staff sample answers. Blocks
// after the first are empty. The drivers' view carries the per-driver extra
// times in the space of slots 78 and 79, driver 51's under slot 78's
// delivery number.
constexpr int32_t kSampleFarDriver = 51;
bool BuildSampleDispatchView(int16_t a, int16_t b, int32_t baseTime, uint8_t* reply);
// The view those header words ask: 0 delivered, 1 not delivered, 2 drivers
// status, 3 pre-orders, 4 the Orders view or a driver's own screen.
int32_t SampleDispatchViewOf(int16_t a, int16_t b);
