// The versioned download's requests other than "GETMENU" and "GETEMPLOYES",
// answered from the sample restaurant's builders (tools/sampledata), so that
// a downloaded station holds the bytes of a generated sample share.
//   "GETNEWIDS" (a, b): the 400-byte reply with the stamps of
//     CmdDownloadStamps.h, the access block, the station options; then, when
//     b has bit 0, the 672 bytes of caller-ID lines. Switch:
//       callerid-fill N     send the caller-ID lines as 672 bytes of N
//   "GETTIME": the settings record.
//   "GETLOCATIONS": the rental items (none defined: zeros).
//   "GETRAISONAJUSTEMENT": the punch reasons.
//   "GETPOPUP": the popups, then the remark quantities.
//   "GETPAYMODES": discount lists, discounts, payment modes, price modes,
//     taxes, tax categories.
//   "GETAGENDACFG": the agenda block (zeros), the agenda configuration
//     (table reservations on), the two room types.
//   "GETCOMMERCE": receipt header, floor-plan header, commerce setup, room
//     link; "GETDISTRIBUTOR" (the job names, zeros, the bar configuration;
//     switch "bar-byte OFFSET VALUE" changes one of its bytes),
//     "GETINVENTORYCFG" (byte 84 = 1: stock by location), "GETINVENTORYPOSCFG"
//     (zeros).
//   "GETPRINTER": time slots, time clock, bar PLUs, printer replies, bar
//     sizes, delivery and club records (bar PLUs, bar sizes and the time
//     clock from the sample, the rest zeros), then per print job a marker and,
//     after 99, its printer definition field by field. Switches:
//       printer-main-marker N, printer-second-marker N   (default 99)
//       printer-main-model N, printer-second-model N     (default 0 and 1)
//   "GETEFTCONFIG": the card-payment configuration.
#include "CmdDownloadStamps.h"
#include "CmdDrawers.h"
#include "Commands.h"
#include "SampleTables.h"
#include "Session.h"
#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "agenda/RoomTypeTable.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/ReferenceData.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "delivery/DeliverySettings.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryPosItem.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "printing/PrinterDefinition.h"
#include "printing/ReceiptHeader.h"
#include "sampledata/SampleAgenda.h"
#include "sampledata/SampleBar.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleFloorPlans.h"
#include "sampledata/SampleInventory.h"
#include "sampledata/SampleMembers.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SamplePrinting.h"
#include "sampledata/SampleReference.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleStatistics.h"
#include "sampledata/SampleTaxes.h"
#include "sampledata/SampleTimeClock.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"
#include "tables/FloorPlanTable.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool SendZeros(CSession& session, int32_t size) {
    static std::vector<uint8_t> zeros;
    if (zeros.size() < static_cast<size_t>(size))
        zeros.resize(static_cast<size_t>(size), 0);
    return session.SendField(zeros.data(), size);
}

bool SendRecord(CSession& session, CFixedRecord& record) {
    return session.SendField(record.GetData(), record.GetDataSize());
}

bool SendTable(CSession& session, CRecordTable& table) {
    return session.SendField(table.GetData(), table.GetDataSize());
}

// The printer block of one job: the marker and, after 99, the fields of the
// sample printer of the model.
bool SendPrinterBlock(CSession& session, int16_t marker, int32_t model,
                      const download::PrinterField* fields, int32_t count) {
    uint8_t markerBytes[2] = {static_cast<uint8_t>(marker & 0xFF),
                              static_cast<uint8_t>((marker >> 8) & 0xFF)};
    if (!session.SendField(markerBytes, 2))
        return false;
    if (marker != download::kPrinterDefinitionFollows)
        return true;
    PrinterDefinition printer;
    BuildSamplePrinter(printer, model);
    for (int32_t i = 0; i < count; ++i)
        if (!session.SendField(printer.Bytes() + fields[i].offset, fields[i].size))
            return false;
    return true;
}

// Control lines "NAME OFFSET VALUE" set one byte of a record before it is
// sent, so a flow can turn on an option the sample leaves off.
void PatchBytes(const CSession& session, const char* name, uint8_t* bytes, int32_t size) {
    for (const std::string& line : session.SwitchLines(name)) {
        long offset = -1;
        long value = -1;
        if (std::sscanf(line.c_str(), "%ld %ld", &offset, &value) == 2 && offset >= 0 &&
            offset < size && value >= 0 && value <= 255)
            bytes[offset] = static_cast<uint8_t>(value);
    }
}

} // namespace

bool HandleGetNewIds(CSession& session) {
    const ServerStamps s = ReadServerStamps(session);
    NewIdsReplyRecord reply;
    reply.SetInt16(NewIdsReplyRecord::kEmployees, s.employees);
    reply.SetInt16(NewIdsReplyRecord::kPayModes, s.paymodes);
    reply.SetInt16(NewIdsReplyRecord::kCommerce, s.commerce);
    reply.SetInt16(NewIdsReplyRecord::kSettings, s.settings);
    reply.SetInt16(NewIdsReplyRecord::kMenu, s.menu);
    reply.SetInt16(NewIdsReplyRecord::kPrinters, s.printers);
    reply.SetInt16(NewIdsReplyRecord::kPopups, s.popups);
    reply.SetInt16(NewIdsReplyRecord::kAdjustReasons, s.reasons);
    reply.SetInt16(NewIdsReplyRecord::kLocations, s.locations);
    reply.SetInt16(NewIdsReplyRecord::kEftConfig, s.eft);
    reply.SetInt16(NewIdsReplyRecord::kAgenda, s.agenda);
    // The access states, as "GETACCESSYSTEME" gives them: a started drawer
    // shows as open.
    BuildSampleAccessBlock(reply.Bytes() + NewIdsReplyRecord::kAccessStates);
    MarkOpenDrawers(reply.Bytes() + NewIdsReplyRecord::kAccessStates,
                    static_cast<int32_t>(NewIdsReplyRecord::kAccessStatesSize));
    BuildSampleStationOptions(reply.Bytes() + NewIdsReplyRecord::kStationOptions);
    if (!session.SendField(reply.Bytes(), NewIdsReplyRecord::kSize))
        return false;
    if ((session.B() & 0x01) == 0)
        return true;
    uint8_t lines[kCallerIdLinesSize];
    BuildSampleCallerIdLines(lines);
    const int64_t fill = session.Switch("callerid-fill", -1);
    if (fill >= 0)
        std::memset(lines, static_cast<int>(fill & 0xFF), sizeof lines);
    session.Note("callerid");
    return session.SendField(lines, kCallerIdLinesSize);
}

void BuildServedSettings(const CSession& session, CSettings& settings) {
    BuildSampleSettings(settings);
    PatchBytes(session, "settings-byte", settings.GetData(), settings.GetDataSize());
}

bool HandleGetTime(CSession& session) {
    auto settings = std::make_unique<CSettings>();
    BuildServedSettings(session, *settings);
    return SendRecord(session, *settings);
}

bool HandleGetLocations(CSession& session) {
    return SendTable(session, Kept<CRentalTable, BuildSampleRentalItems>());
}

bool HandleGetAdjustReasons(CSession& session) {
    return SendTable(session, Kept<CPunchReasonTable, BuildSamplePunchReasons>());
}

bool HandleGetPopups(CSession& session) {
    return SendTable(session, Kept<CPopupTable, BuildSamplePopups>()) &&
           SendTable(session, Kept<CRemarkQuantityTable, BuildSampleRemarkQuantities>());
}

bool HandleGetPayModes(CSession& session) {
    CDiscountTable& discounts = Kept<CDiscountTable, BuildSampleDiscounts>();
    return session.SendField(discounts.GetLists(), discounts.GetListsSize()) &&
           SendTable(session, discounts) &&
           SendTable(session, Kept<CPaymentModeTable, BuildSamplePaymentModes>()) &&
           SendTable(session, Kept<CPriceModeTable, BuildSamplePriceModes>()) &&
           SendTable(session, Kept<CTaxTable, BuildSampleTaxes>()) &&
           SendTable(session, Kept<CTaxCategoryTable, BuildSampleTaxCategories>());
}

bool HandleGetAgendaConfig(CSession& session) {
    return SendZeros(session, CAgendaConfigBlock::kSize) &&
           SendRecord(session, Kept<CAgendaConfig, BuildSampleAgendaConfig>()) &&
           SendTable(session, Kept<CRoomTypeTable, BuildSampleRoomTypes>());
}

// The sample's floor plans (3.8 MB, of which the request sends the 105-byte
// header) are built once per server run.
namespace {
CFloorPlanTable& SampleFloorPlans() {
    static const std::unique_ptr<CFloorPlanTable> plans = [] {
        auto table = std::make_unique<CFloorPlanTable>();
        BuildSampleFloorPlans(*table);
        return table;
    }();
    return *plans;
}
} // namespace

// The sample's room link, on unless the control file says "room-link-on 0",
// and its club options, sent when it says "club-on 1"; otherwise zeros, as a
// site without them sends.
static bool SendSampleRoomLink(CSession& session) {
    RoomLinkConfigRecord config;
    if (session.Switch("room-link-on", 1) != 0)
        BuildSampleRoomLink(config);
    return session.SendField(config.Bytes(), RoomLinkConfigRecord::kSize);
}

static bool SendSampleClubOptions(CSession& session) {
    ClubOptionsRecord options;
    if (session.Switch("club-on", 0) != 0)
        BuildSampleClubOptions(options);
    PatchBytes(session, "club-byte", options.Bytes(), ClubOptionsRecord::kSize);
    return session.SendField(options.Bytes(), ClubOptionsRecord::kSize);
}

bool HandleGetCommerce(CSession& session) {
    CReceiptHeader* header = &Kept<CReceiptHeader, BuildSampleReceiptHeader>();
    CFloorPlanTable* plans = &SampleFloorPlans();
    auto setup = std::make_unique<CCommerceSetup>();
    BuildSampleCommerceSetup(*setup);
    PatchBytes(session, "commerce-byte", setup->GetData(), CCommerceSetup::kSize);
    return SendRecord(session, *header) && SendRecord(session, plans->GetHeader()) &&
           SendRecord(session, *setup) && SendSampleRoomLink(session);
}

bool HandleGetDistributor(CSession& session) {
    auto bar = std::make_unique<CBarConfig>();
    BuildSampleBarConfig(*bar);
    PatchBytes(session, "bar-byte", bar->GetData(), CBarConfig::kSize);
    return SendTable(session, Kept<CDistributorTable, BuildSampleJobNames>()) &&
           SendZeros(session, CDistributorRecord::kSize) && SendRecord(session, *bar);
}

bool HandleGetInventoryConfig(CSession& session) {
    // Stock is kept by location (byte 84).
    uint8_t record[CInventoryConfig::kSize] = {};
    record[84] = 1;
    return session.SendField(record, CInventoryConfig::kSize);
}

bool HandleGetInventoryPosConfig(CSession& session) {
    return SendZeros(session, CInventoryPosItem::kSize);
}

namespace {
// The sample delivery settings with the control file's "delivery-byte
// OFFSET VALUE" lines applied.
bool SendDeliverySettings(CSession& session) {
    auto settings = std::make_unique<CDeliverySettings>();
    BuildSampleDeliverySettings(*settings);
    PatchBytes(session, "delivery-byte", settings->GetData(), settings->GetDataSize());
    return SendRecord(session, *settings);
}
// Control lines "timeclock-byte OFFSET VALUE" turn on a time clock option.
bool SendTimeClockConfig(CSession& session) {
    auto config = std::make_unique<CTimeClockConfig>();
    std::memcpy(config->GetData(), Kept<CTimeClockConfig, BuildSampleTimeClockConfig>().GetData(),
                CTimeClockConfig::kSize);
    PatchBytes(session, "timeclock-byte", config->GetData(), config->GetDataSize());
    return SendRecord(session, *config);
}
} // namespace

bool HandleGetPrinter(CSession& session) {
    uint8_t slots[kSampleTimeSlotBlockSize];
    BuildSampleTimeSlots(slots);
    if (!session.SendField(slots, CTimeSlotTable::kBlockSize) || !SendTimeClockConfig(session) ||
        !SendTable(session, Kept<CBarPluTable, BuildSampleBarPlus>()) ||
        !SendZeros(session, CPrinterReplyTable::kDataSize) ||
        !SendTable(session, Kept<CBarSizeTable, BuildSampleBarSizes>()) ||
        !SendDeliverySettings(session) || !SendSampleClubOptions(session))
        return false;
    const int16_t mainMarker = static_cast<int16_t>(
        session.Switch("printer-main-marker", download::kPrinterDefinitionFollows));
    const int16_t secondMarker = static_cast<int16_t>(
        session.Switch("printer-second-marker", download::kPrinterDefinitionFollows));
    const int32_t mainModel = static_cast<int32_t>(session.Switch("printer-main-model", 0));
    const int32_t secondModel = static_cast<int32_t>(session.Switch("printer-second-model", 1));
    session.Note("markers " + std::to_string(mainMarker) + " " + std::to_string(secondMarker));
    return SendPrinterBlock(session, mainMarker, mainModel, download::kMainPrinterFields,
                            download::kMainPrinterFieldCount) &&
           SendPrinterBlock(session, secondMarker, secondModel, download::kSecondPrinterFields,
                            download::kSecondPrinterFieldCount);
}

// Control lines "eft-byte OFFSET VALUE" patch the sample configuration.
bool HandleGetEftConfig(CSession& session) {
    auto context = std::make_unique<CEftContext>();
    BuildSampleEftConfig(*context);
    PatchBytes(session, "eft-byte", context->GetData(), context->GetDataSize());
    return SendRecord(session, *context);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kDownloadSwitches[] = {
    {"settings-byte", "OFFSET VALUE", "patches one byte of that downloaded configuration"},
    {"commerce-byte", "OFFSET VALUE", nullptr},
    {"club-byte", "OFFSET VALUE", nullptr},
    {"bar-byte", "OFFSET VALUE", nullptr},
    {"delivery-byte", "OFFSET VALUE", nullptr},
    {"timeclock-byte", "OFFSET VALUE", nullptr},
    {"eft-byte", "OFFSET VALUE", nullptr},
    {"club-on", "1", "sends the club's options / turns the sample's room link off"},
    {"room-link-on", "0", nullptr},
    {"printer-main-model", "N", "the printers' models and markers of the download"},
    {"printer-second-model", "N", nullptr},
    {"printer-main-marker", "N", nullptr},
    {"printer-second-marker", "N", nullptr},
    {"callerid-fill", "N", "the caller-ID lines filled with N"},
};
const CSwitchRegistration kDownloadSwitchesRegistration("CmdDownload", kDownloadSwitches);
