// Fuzzes loading each configuration record from a data file of any size and
// reading every accessor that walks its bytes: the settings from
// "setup.dat", the identifier store from its three files, and the commerce
// setup, station options and small tables from received bytes, and the
// card-payment, room, club and delivery records, the agenda, room-type,
// rental, inventory and bar records and the floor-plan header.
#include "FuzzDataFolder.h"
#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "agenda/RoomTypeTable.h"
#include "base/DataFiles.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "data/StationOptions.h"
#include "delivery/DeliverySettings.h"
#include "display/Draw.h"
#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarSizeTable.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryPosItem.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "printing/PrintJob.h"
#include "tables/FloorPlanTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// LLVMFuzzerInitialize sets this once, before the first input. The data files written for an input
// go into this folder and replace those of the input before it, so it has to be set before any
// Load.
std::string g_folder;

// Copies from the start of the input and stops at the shorter of the two lengths. With a 40-byte
// record, a 10-byte input changes bytes 0 to 9 and leaves the rest as they were, while a 100-byte
// input is cut after 40. The record must offer GetDataSize and GetData over one contiguous block.
template <typename T> void CopyInto(T& record, const uint8_t* data, size_t size) {
    size_t n = size < static_cast<size_t>(record.GetDataSize()) ? size : record.GetDataSize();
    std::memcpy(record.GetData(), data, n);
}

// The card-payment configuration and last replies, the room link and club
// options, and the delivery settings with their header lines and labels,
// each filled from the input.
int32_t ReadPaymentAndDeliveryRecords(const uint8_t* data, size_t size) {
    // The object is static and outlives the input, so its configuration bytes are zeroed before
    // the copy. Otherwise a short input would be read together with configuration bytes from an
    // earlier one.
    static CEftContext eft;
    std::memset(eft.GetData(), 0, CEftContext::kConfigSize);
    CopyInto(eft, data, size);
    // The replies are separate buffers, filled from the first input byte again. The limits 563 and
    // 441 keep a longer input from being copied past what is meant for each reply.
    std::memcpy(eft.GetLastEftReply(), data, size < 563 ? size : 563);
    std::memcpy(eft.GetLastSmartCardReply(), data, size < 441 ? size : 441);
    int32_t sink = eft.IsEftConfigured() + eft.GetEftInterfaceKind() + eft.GetSmartCardInterface() +
                   eft.GetFidelityInterface() + eft.IsKind6To8() + eft.IsKind1Or2Or5() +
                   eft.IsKindNot6() + eft.IsKind8() + eft.IsKind5WithOption1() +
                   eft.IsKind5Option4() + eft.IsKind5Option8() + eft.TestConfigFlag4() +
                   eft.TestConfigFlag8() + eft.IsConfigFlag10Clear() + eft.TestConfigFlag20() +
                   eft.TestConfigFlag40() + eft.GetAuthNumberMaxLength() + eft.GetDeviceNumber() +
                   eft.GetLastTransactionId() + eft.GetLastSmartCardTrxId();
    // Starting at -1 gives the accessor a negative kind as well as the small positive ones.
    for (int32_t kind = -1; kind <= 4; ++kind)
        sink += eft.AcceptsCardType(kind);

    // A new object for each input, so nothing carries over from the previous one and no clearing
    // is needed before CopyInto. The club and delivery records below work the same way.
    CRoomLink room;
    CopyInto(room, data, size);
    sink += room.IsEnabled() + room.WaitsForAnswer() + room.AsksFolioNumber() +
            room.AsksGuestNumber() + room.PicksGuestFromList() + room.PrintsRoomChargeForm() +
            room.TestByte31Bit4() + static_cast<int32_t>(std::strlen(room.GetGuestName(3)));
    for (int32_t kind = -1; kind <= 4; ++kind)
        sink += room.TestByte31Bit(kind);

    CClubMember club;
    CopyInto(club, data, size);
    sink += club.IsOptionByte18Clear() + club.IsOptionByte51Set() + club.TestOptionByte52Bit1() +
            club.TestOptionByte79Bit4() + club.TestOptionByte79Bit32() +
            club.TestOptionByte273Bit1() + club.TestOptionByte273Bit2() + club.HasChargePayMode() +
            club.GetChargePayModeIndex();

    CDeliverySettings d;
    CopyInto(d, data, size);
    // The results are added up so that each call has a use. The two fees are reduced to 1 or 0 by
    // a comparison, because input bytes can form a NaN or a huge value, and converting such a
    // value to an integer is undefined. The threshold amount comes from the input length: 100
    // bytes give 50.0.
    sink += d.IsByte3Clear() + d.GetByte4Index() + d.IsByte7Clear() + d.GetDiscountNumber() +
            d.GetByte13() + d.IsByte14Clear() + d.IsDriverAssignMode() + d.IsByte16Two() +
            d.IsByte17One() + d.IsClientLookupOn() + d.AsksClientForQuickService() +
            d.AsksClientForTables() + d.IsDriverListMode() + d.IsDispatchMode() + d.GetByte25() +
            d.IsByte26ZeroOrTwo() + d.IsByte26OneOrTwo() + d.HasWord28() + d.IsByte31NotOne() +
            d.IsByte32Set() + d.IsByte32Two() + d.TestByte35Bit1() + d.GetRefreshDelay() +
            d.GetBeeperDelay() + d.TestByte42Bit1() + d.TestByte42Bit2() + d.IsByte47One() +
            d.GetByte50Code() + d.IsByte50Above49() + d.GetByte52() + d.IsByte54One() +
            d.IsByte57NotOne() + d.IsByte57One() + d.IsByte58One() + d.IsByte59Clear() +
            d.IsByte60NotOne() + d.GetStartDelay() + d.GetReturnDelay() + d.IsByte64One() +
            d.IsByte65One() + d.GetByte66Unless52() + d.GetAutoStartDelay() + d.IsByte68One() +
            d.GetByte71() + d.UsesDriverStatusFilter() + d.IsByte74One() + d.HasOrderCycle() +
            d.GetOrderCycle() + d.IsByte206One() + d.TestByte207Bit1() + d.TestByte207Bit2() +
            d.IsByte207Bit4Clear() + d.TestDispatchOrderFlags() + d.HasDispatchByte41() +
            d.HasNoAreaCode() + d.GetPhoneDigits() + d.CountCallerIdLines() + d.PrintsPostalCode() +
            d.GetFeeItemIndex() + d.GetByte260() + d.HasByte260() + (d.GetFloat9() > 0 ? 1 : 0) +
            (d.GetDefaultFee() > 0 ? 1 : 0) + d.ReachesAmountThreshold(size * 0.5);
    // strlen reads each label up to its terminator, so a label that is not terminated inside its
    // storage shows up as an overread under a memory checker. Index -1 tries the position before
    // the first.
    for (int32_t i = -1; i <= 3; ++i)
        sink += static_cast<int32_t>(std::strlen(d.GetInfoLineLabel(i))) + d.TestInfoLineFlag(i) +
                d.TestInfoLineFlag2(i) + d.TestInfoLineFlag4(i) + d.TestInfoLineFlag8(i);
    // The input's own bytes as a phone number, cut at a NUL or its end.
    std::string phone(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
    // c_str() is terminated even when the 40 bytes hold no NUL, so strlen stays within the string.
    // The bytes '5', '5', 0, '1' leave "55".
    phone.resize(std::strlen(phone.c_str()));
    // The low bit of form is the second argument and the next bit the third, so the four rounds
    // pass (0,0), (1,0), (0,1) and (1,1).
    for (int32_t form = 0; form < 4; ++form)
        sink +=
            static_cast<int32_t>(std::strlen(d.FormatPhone(phone.c_str(), form & 1, form >> 1)));
    // The call receives a bare pointer with no length, so this check is what guarantees 672
    // readable bytes behind it. Shorter inputs skip the call.
    if (size >= 672)
        sink += d.LoadCallerIdLines(data);
    // The job is kept between inputs, so it is reset before the header lines are printed into it.
    static CPrintJob job;
    job.ResetText(nullptr);
    sink += d.PrintHeaderLines(&job) + job.GetTextLength();
    return sink;
}

// For records that stay alive between inputs: clearing first makes the block depend on the current
// input alone. With a 40-byte record and a 10-byte input, bytes 10 to 39 are zero rather than left
// over from an earlier run.
template <typename T> void FillFrom(T& record, const uint8_t* data, size_t size) {
    std::memset(record.GetData(), 0, static_cast<size_t>(record.GetDataSize()));
    CopyInto(record, data, size);
}

// Each value wrapped into 32 bits before it is added, so that adding many
// values read from the input cannot overflow.
template <typename... T> uint32_t Sum(T... values) {
    // Unsigned addition wraps where signed addition would be undefined: -1 becomes 4294967295, and
    // adding 1 gives 0. The trailing 0u also makes an empty argument list valid. Floating-point
    // values should go through Positive first, since casting a negative or huge one to uint32_t is
    // undefined.
    return (static_cast<uint32_t>(values) + ... + 0u);
}

// Turns a computed price or rate into something Sum can take. NaN compares false and gives 0,
// infinity gives 1, and no out-of-range conversion takes place.
uint32_t Positive(double value) {
    return value > 0 ? 1u : 0u;
}

// The agenda configuration, room types and stays, rental items and records,
// the inventory and bar records and the floor-plan header, each filled from
// the input; every accessor over the positions the input can reach and past
// them.
uint32_t ReadAgendaInventoryAndPlanRecords(const uint8_t* data, size_t size) {
    static CAgendaConfig agenda;
    FillFrom(agenda, data, size);
    uint32_t sink =
        Sum(agenda.IsTableReservationOn(), agenda.IsGolfReservationOn(),
            agenda.IsRoomReservationOn(), agenda.IsConfirmationOn(), agenda.IsDepositLookupOn(),
            agenda.IsKeyTypedAsText(), agenda.IsMemberWriteBackOn(), agenda.GetCourseCount(),
            agenda.GetLevelCount(), agenda.GetDayPartCount(), agenda.GetDefaultPriceLevel(),
            std::strlen(agenda.GetAreaCode()), agenda.GetOverlapMinutes());
    // A fixed fallback for inputs under four bytes. Longer inputs replace it with their first four
    // bytes, so it can take any 32-bit value, negative ones included. memcpy is used because the
    // input need not be aligned for an int32_t.
    int32_t day = 1797336000;
    if (size >= 4)
        std::memcpy(&day, data, sizeof day);
    // In C++ the remainder keeps the sign of i, so -2 % 8 is -2 and the names with short lists
    // also get negative positions, then cycle through the valid-looking small ones. The factor 3
    // takes the mark limit argument from -6 up to 303.
    for (int32_t i = -2; i < 102; ++i)
        sink +=
            Sum(agenda.GetPeriodLength(i), agenda.GetPeriodCapacity(i),
                agenda.GetPeriodStartTime(day, i), agenda.IsStartDefined(i),
                agenda.GetStartCapacity(i), agenda.GetGreenFeeItem(i), agenda.GetStartColour(i),
                std::strlen(agenda.FormatStartTime(i)), std::strlen(agenda.GetStartLetter(i)),
                std::strlen(agenda.GetCourseName(i % 8)), std::strlen(agenda.GetLevelName(i % 6)),
                std::strlen(agenda.GetDayPartName(i % 6)),
                std::strlen(agenda.GetPriceLevelName(i % 12)), agenda.IsPriceLevelUsable(i % 12),
                agenda.IsBeyondMarkLimit(i * 3), agenda.HasReservationsListButton(i % 4),
                agenda.GetLookBackMinutes(i % 3));

    static CRoomTypeTable rooms;
    FillFrom(rooms, data, size);
    // The stay is filled separately from the room types, from the same leading bytes and with at
    // most 72 of them. ComputeStayPrice then combines both, so the types have to be loaded first.
    RoomStayEntry stay;
    std::memcpy(stay.Bytes(), data, size < 72 ? size : 72);
    sink += Sum(Positive(rooms.ComputeStayPrice(stay)), std::strlen(stay.GetPhone()),
                std::strlen(stay.GetGuestName()));
    for (int32_t i = -1; i < 3; ++i)
        sink += Sum(rooms.IsDefined(i), rooms.GetColour(i), rooms.GetIncludedPersons(i),
                    std::strlen(rooms.GetCode(i)), std::strlen(rooms.GetNameAt(i)),
                    std::strlen(rooms.GetText(i, i)));

    static CRentalTable rentals;
    FillFrom(rentals, data, size);
    // The times and the current rental are filled after FillFrom, each starting again at the first
    // input byte, with at most 1000 and 622 bytes. Keep this order, since FillFrom clears the
    // table's data block.
    std::memcpy(rentals.GetTimes(0).Bytes(), data, size < 1000 ? size : 1000);
    std::memcpy(rentals.GetCurrent().Bytes(), data, size < 622 ? size : 622);
    const RentalRecord& current = rentals.GetCurrent();
    for (int32_t i = -1; i < 12; ++i) {
        const RentalItemRecord& item = rentals.GetItem(i);
        // The rate and price are added as floating-point values before Positive reduces them, so a
        // NaN in either yields 0. The tax-on-tax call gets two different positions, the second one
        // lower: -1 and -2 in the first round, 11 and 10 in the last.
        sink +=
            Sum(rentals.IsHeld(i), rentals.HasStarted(i), rentals.HasEnded(i),
                rentals.GetElapsedSeconds(i), item.GetTaxExemptions(),
                std::strlen(rentals.GetNameAt(i)), std::strlen(item.GetSlotName(i)),
                Positive(item.GetHourlyRate(i) + item.GetSlotPrice(i)), current.GetPaymentMode(i),
                current.GetPaymentReference(i), current.GetPaymentSlotValue(i),
                Positive(current.GetTaxOnTax(i, i - 1) + current.GetTaxBase(i) +
                         current.GetTaxAmount(i)));
    }
    sink += Sum(std::strlen(current.GetDiscountReference()), std::strlen(current.GetRoomNumber()),
                std::strlen(current.GetGuestNumber()), std::strlen(current.GetFolioNumber()),
                std::strlen(current.GetGuestName()));

    CInventoryConfig inventory;
    CopyInto(inventory, data, size);
    CInventoryPosItem posItem;
    CopyInto(posItem, data, size);
    sink += Sum(inventory.IsEnabled(), posItem.GetItemId());

    // The bar configuration is built anew for each input, so a plain copy is enough. The two
    // tables below are static and go through FillFrom to be cleared first.
    CBarConfig bar;
    CopyInto(bar, data, size);
    static CBarPluTable plus;
    FillFrom(plus, data, size);
    static CBarSizeTable sizes;
    FillFrom(sizes, data, size);
    sink +=
        Sum(bar.IsKindFamily1(), bar.IsKindFamily2(), bar.UsesBarSections(), bar.HasFlag1(),
            bar.IsByte41Positive(), bar.HasFamily2Option8(), bar.GetMode(), bar.GetLevelCount());
    for (int32_t i = -1; i < 5; ++i) {
        sink += Sum(bar.GetKindCode(i), bar.HasKindOption4(i), bar.HasKindOption2(i),
                    std::strlen(bar.GetLevel(i).GetName()));
        // Stepping by 3 visits -1, 2, 5 and so on up to 20: eight positions for each of the six
        // values of i, or 48 pairs. That keeps the nested loop cheap while still covering a
        // negative position and the higher ones.
        for (int32_t p = -1; p < 22; p += 3)
            sink += Sum(plus.GetPluNumber(p), plus.GetSizeItem(p, i), plus.IsActive(p),
                        plus.IsWeighed(p), plus.GetTare(p), plus.IsSizeFlagged(p, i),
                        Positive(plus.GetPrice(p, i, i) + plus.GetSizeFactor(p, i) +
                                 plus.GetRatio(p) + plus.GetBottleSize(p)),
                        std::strlen(plus.GetSizeName(p, i)), std::strlen(plus.GetCode(p)),
                        std::strlen(plus.GetNameAt(p)), sizes.GetSizeItem(p, i),
                        Positive(sizes.GetPrice(p, i)), std::strlen(sizes.GetSizeName(p, i)),
                        std::strlen(sizes.GetNameAt(p)));
    }

    static CFloorPlanTable plans;
    // The header is filled in place through the reference GetHeader returns, so the colour and
    // label calls below work on the input's bytes.
    CopyInto(plans.GetHeader(), data, size);
    const FloorPlanHeaderRecord& header = plans.GetHeader();
    // The values run from -1 to 259 in steps of 13, so both ends lie outside what an unsigned byte
    // can hold. The two masks vary the other arguments: 12 gives 0 and 0, 25 gives 1 and 0, 38
    // gives 0 and 2, 51 gives 1 and 2.
    for (int32_t v = -1; v < 260; v += 13)
        sink +=
            Sum(plans.GetTableColour(v, v & 1, v & 2), std::strlen(plans.FormatStateLabel(v, v)));
    sink += Sum(plans.GetOverrideColour(), plans.IsStateRecordActive(), plans.ShowsSecondLine(),
                header.GetRefreshInterval(), header.GetTwinOffset());
    return sink;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = MakeFuzzDataFolder();
    return 0;
}

// Runs once per input in the same process, so static objects persist while locals start afresh.
// Results are not checked against expected values; a finding is a crash or a sanitizer report
// raised while the records are read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile(g_folder, "setup.dat", data, size);
    CSettings settings;
    settings.Load();
    // Being volatile, the sum has to be stored, which keeps the compiler from dropping accessor
    // calls whose results are otherwise unused. Being unsigned, it wraps instead of overflowing.
    volatile uint32_t sink = settings.GetMenuCount() + settings.GetPriceLevelCount() +
                             settings.GetWeightDecimals() + settings.GetColourOption(3);
    // The index is also cast to uint8_t for the layout calls, where -1 becomes 255. One loop thus
    // tries a negative index on the names and the highest code on the layout fields.
    for (int32_t i = -1; i < 16; ++i) {
        sink = sink + static_cast<int32_t>(std::strlen(settings.GetTipName(i))) +
               static_cast<int32_t>(std::strlen(settings.GetDenominationName(i))) +
               static_cast<int32_t>(std::strlen(settings.GetPriceLevelName(i, 1))) +
               settings.FindLayoutField(static_cast<uint8_t>(i)) +
               (settings.GetQuickTenderAmount(i) > 0 ? 1 : 0);
        Rect rect{};
        settings.GetLayoutFieldRect(&rect, static_cast<uint8_t>(i));
    }
    sink = sink + static_cast<int32_t>(std::strlen(settings.GetTakeOutLabel(1)) +
                                       std::strlen(settings.GetQueueLaneLabel()) +
                                       std::strlen(settings.GetSuggestedTipLabel()) +
                                       std::strlen(settings.GetWeightUnit()));
    // The remainder is at most 20, so the product is at most 2,000,000,000 and fits a signed
    // 32-bit integer; an unreduced byte of 255 would overflow it. A byte of 45 gives 3 and so
    // 300,000,000.
    sink = sink + settings.GetBusinessDayStart((settings.GetData()[0] % 21) * 100000000, 1);

    // All three files must be in place before the single Load below, which would otherwise read
    // what the previous input left in the folder.
    WriteFuzzFile(g_folder, "file1.dat", data, size);
    WriteFuzzFile(g_folder, "ids.dat", data, size);
    WriteFuzzFile(g_folder, "trxpaym.dat", data, size);
    CIdStore ids;
    ids.Load();
    sink = sink + ids.GetStationNumber() + ids.GetPendingPaymentValue() +
           (ids.GetPendingPaymentAmount() > 0 ? 1 : 0) + ids.GetStamps().menu;

    CCommerceSetup setup;
    CopyInto(setup, data, size);
    // The index is reshaped for the mapped section: i % 3 stays between -1 and 2, while i * 2 runs
    // from -2 to 22.
    for (int32_t i = -1; i < 12; ++i) {
        sink = sink +
               static_cast<int32_t>(std::strlen(setup.GetTitleLine(i)) +
                                    std::strlen(setup.GetFooterLine(i))) +
               setup.GetModeDevice(i, i & 1) + setup.GetBarSection(i, i) +
               setup.GetMappedBarSection(i % 3, i * 2, 0) + setup.GetDrawerState(i & 1, 0);
    }
    sink = sink + setup.GetStartPage(0) + setup.GetTimedPage() + setup.GetColourScheme() +
           setup.GetEftDeviceNumber() + setup.IsWithinTimeWindow();

    CStationOptions options;
    std::memcpy(options.GetData(), data, size < 78 ? size : 78);
    sink = sink + options.GetRegionCount() + options.GetKitchenScreenCount();

    CTimeSlotTable slots;
    // At most 1001 bytes are copied, starting at the slot block rather than at the start of a
    // whole record, which is why CopyInto is not used.
    std::memcpy(slots.GetSlotBlock(), data, size < 1001 ? size : 1001);
    // An empty input has no first byte, so 0 is passed instead. The mask allows 0 to 31, which
    // goes beyond the 23 of a normal day.
    sink = sink + slots.CountGroups() + slots.GetLastSlotHour(size > 0 ? data[0] & 31 : 0);
    CNumberRangeTable ranges;
    CopyInto(ranges, data, size);
    CNamedCodeTable codes;
    CopyInto(codes, data, size);
    // Steps of 7 from -2 to 257 cover negative positions and some above 255 without asking for
    // every one.
    for (int32_t p = -2; p < 260; p += 7)
        sink = sink + ranges.Contains(p, p) + static_cast<int32_t>(std::strlen(codes.GetNameAt(p)));
    sink = sink + ReadPaymentAndDeliveryRecords(data, size);
    sink = sink + ReadAgendaInventoryAndPlanRecords(data, size);
    (void)sink;
    // libFuzzer may keep an input in its corpus when 0 is returned, so inputs of any size or
    // content remain eligible.
    return 0;
}
