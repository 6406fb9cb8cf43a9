#pragma once
// The sample restaurant's configuration records and the version stamps the
// server reports for them: the settings, the commerce setup (business name,
// scanner, delivery option), the station options, the card-payment
// configuration and the receipt header. The download handlers of the test
// server and the sample share generator both build from these.
#include <cstdint>

class CSettings;
class CCommerceSetup;
class CEftContext;
class CReceiptHeader;

constexpr const char* kSampleBusinessName = "Le Petit Quorin";
constexpr int32_t kSampleStation = 1;
constexpr int32_t kSampleScannerType = 6;
constexpr int32_t kSampleEftKind = 1;
constexpr int32_t kSampleEftDevice = 4;
// The version stamp the sample server holds for every table and chunk.
constexpr int16_t kSampleStamp = 1;

// The cash denominations of the sample settings, in order from 0.
struct SampleDenomination {
    const char* name;
    int16_t cents; // 0 = counted as an amount
};
constexpr SampleDenomination kSampleDenominations[] = {
    {"0.05", 5},   {"0.10", 10},    {"0.25", 25},    {"1.00", 100},  {"2.00", 200},
    {"5.00", 500}, {"10.00", 1000}, {"20.00", 2000}, {"Rouleau", 0}, {"Cheque", 0}};
constexpr int32_t kSampleDenominationCount = 10;

// Two menus, French.
void BuildSampleSettings(CSettings& settings);
// Title lines, label scanner of type 6, the delivery option, table
// reservations allowed, printers on their default numbers.
void BuildSampleCommerceSetup(CCommerceSetup& setup);
// The 78-byte station options record of the "GETNEWIDS" reply.
void BuildSampleStationOptions(uint8_t* record);
// Interface kind 1 on payment terminal 4.
void BuildSampleEftConfig(CEftContext& context);
// The business name and two header lines.
void BuildSampleReceiptHeader(CReceiptHeader& header);
