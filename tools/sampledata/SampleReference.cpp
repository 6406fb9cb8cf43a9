#include "sampledata/SampleReference.h"

#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "payments/EftContext.h"
#include "printing/ReceiptHeader.h"
#include "sampledata/SampleItems.h"

#include <cstdio>
#include <cstring>

namespace {

void PutText(uint8_t* record, int32_t offset, int32_t size, const char* text) {
    std::memset(record + offset, 0, static_cast<size_t>(size));
    std::snprintf(reinterpret_cast<char*>(record + offset), static_cast<size_t>(size), "%s", text);
}

// Offsets the sample fills; the records' owners read them.
constexpr int32_t kSettingsMenuCount = 146;   // menus - 1
constexpr int32_t kCommerceTitleLines = 0;    // five lines of 30 bytes
constexpr int32_t kCommerceOptions450 = 450;  // bit 2: delivery, 16: no cash preset, 32: seats
constexpr int32_t kCommerceScannerType = 504; // 0 = no scanner
constexpr int32_t kCommerceDefaultPrinter = 467;
constexpr int32_t kCommerceSecondDefaultPrinter = 468;
constexpr int32_t kStationOptionsHighestStation = 12;
constexpr int32_t kSettingsPagerOptions = 597;
constexpr int32_t kSettingsCmdLookup = 31;
constexpr int32_t kSettingsDenominationNames = 260;  // 15 names of 10 bytes
constexpr int32_t kSettingsDenominationValues = 410; // 15 int16 values in cents
constexpr int32_t kSettingsTakeOutLabel = 542;       // 14 characters

} // namespace

void BuildSampleSettings(CSettings& settings) {
    uint8_t* record = settings.GetData();
    std::memset(record, 0, CSettings::kSize);
    record[kSettingsMenuCount] = static_cast<uint8_t>(kSampleMenuCount - 1);
    record[kSettingsPagerOptions] |= 0x01; // pager numbers are in use
    record[kSettingsCmdLookup] = 2;        // the menu offers the CMD lookup
    // The take-out list's title, "Liste " and this label from x 117, shows
    // 14 characters before the screen's edge: the built-in "Pour emporter"
    // would lose its end there.
    PutText(record, kSettingsTakeOutLabel, 14, "Emporter");
    // The cash counted in drawers: coins and notes, then a roll and cheques
    // counted as amounts.
    for (int32_t i = 0; i < kSampleDenominationCount; ++i) {
        PutText(record, kSettingsDenominationNames + 10 * i, 10, kSampleDenominations[i].name);
        const int16_t cents = kSampleDenominations[i].cents;
        std::memcpy(record + kSettingsDenominationValues + 2 * i, &cents, sizeof cents);
    }
}

void BuildSampleCommerceSetup(CCommerceSetup& setup) {
    uint8_t* record = setup.GetData();
    std::memset(record, 0, CCommerceSetup::kSize);
    // The title takes lines 3 and 4 of the five: the price-mode screen writes
    // the employee's name and service over lines 1 and 2. A line shows 18
    // characters of font 5 in the title box.
    PutText(record, kCommerceTitleLines + 2 * 30, 30, kSampleBusinessName);
    PutText(record, kCommerceTitleLines + 3 * 30, 30, "Bistrot terrasse");
    // Bit 2: the delivery option. Bit 16: a table's bill is settled on the
    // settlement screen, without a preset of the whole balance in cash. Bit
    // 32: printing a table of several seats asks how to split its bills.
    record[kCommerceOptions450] = 0x02 | 0x10 | 0x20;
    record[kCommerceScannerType] = static_cast<uint8_t>(kSampleScannerType);
    record[kCommerceDefaultPrinter] = 1;
    record[kCommerceSecondDefaultPrinter] = 2;
    // Tables are chosen on the floor plan.
    record[CCommerceSetup::kFloorPlanOffset] = 1;
}

void BuildSampleStationOptions(uint8_t* record) {
    std::memset(record, 0, 78);
    record[kStationOptionsHighestStation] = 4;
}

void BuildSampleEftConfig(CEftContext& context) {
    uint8_t* record = context.GetData();
    std::memset(record, 0, EftConfigRecord::kSize);
    record[EftConfigRecord::kInterfaceKind] = static_cast<uint8_t>(kSampleEftKind);
    // The record holds the device number less one.
    const uint16_t device = static_cast<uint16_t>(kSampleEftDevice - 1);
    record[EftConfigRecord::kDeviceNumber] = static_cast<uint8_t>(device & 0xFF);
    record[EftConfigRecord::kDeviceNumber + 1] = static_cast<uint8_t>(device >> 8);
    // Cards are pre-authorised on the bills of kind 1 (running bills at the
    // bar and quick service); table bills are charged at once.
    record[EftConfigRecord::kPreAuthKind1] = 1;
    // Completions may exceed the pre-authorised amount by 10 %.
    const float tolerance = 10.0f;
    std::memcpy(record + EftConfigRecord::kCompletionTolerance, &tolerance, sizeof tolerance);
    // Gift and fidelity cards go through the card interface.
    record[EftConfigRecord::kSmartCardInterface] = 1;
    record[EftConfigRecord::kFidelityInterface] = 1;
}

void BuildSampleReceiptHeader(CReceiptHeader& header) {
    uint8_t* record = header.GetData();
    std::memset(record, 0, CReceiptHeader::kSize);
    PutText(record, CReceiptHeader::kName, CReceiptHeader::kTextSize, kSampleBusinessName);
    PutText(record, CReceiptHeader::kLines, CReceiptHeader::kTextSize, "12, rue des Lilas");
    PutText(record, CReceiptHeader::kLines + CReceiptHeader::kTextSize, CReceiptHeader::kTextSize,
            "Tel. 555-0100");
}
