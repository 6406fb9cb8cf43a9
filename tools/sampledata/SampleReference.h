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
