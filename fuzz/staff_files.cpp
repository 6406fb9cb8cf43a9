// Fuzzes the staff tables with outside bytes: "employes.dat" and
// "emplcfg.dat" of any size through Load, an access block, a punch-reason
// reply and a break-type block, then every predicate and accessor for
// employees in and out of range, so that no read leaves the records.
#include "FuzzDataFolder.h"
#include "base/DataFiles.h"
#include "staff/BreakTypeTable.h"
#include "staff/EmployeeTable.h"
#include "staff/PunchReasonTable.h"
#include "staff/TimeClockConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace {

// Set once by LLVMFuzzerInitialize before the first input, then only read: both files of every run
// are written into this one folder.
std::string g_folder;
// Being volatile, it forces the compiler to carry out each addition, so the calls that feed it
// cannot be dropped as unused. It is not reset between inputs, and its running value also serves
// as a punch time further down.
volatile int64_t g_sink;

// strlen reads up to the terminating zero, so a text accessor that returned an unterminated field
// would be read past its end here rather than pass unnoticed. The pointer must not be null.
// Overload resolution prefers this plain function to the template for a const char* argument.
void Sink(const char* text) {
    g_sink = g_sink + static_cast<int64_t>(std::strlen(text));
}
// Takes numbers and flags, a bool adding 0 or 1. The assertion turns a pointer of some other type,
// even a plain char*, into a compile error, where its text would otherwise never be walked.
template <typename T> void Sink(T value) {
    static_assert(std::is_arithmetic_v<T>);
    g_sink = g_sink + static_cast<int64_t>(value);
}

// Every one-employee predicate and accessor of the table.
void AskEverything(const CEmployeeTable& t, int32_t e) {
    // The employee number goes in exactly as received, negative or huge, so every accessor called
    // here has to do its own range check. The list is kept by hand in name order; a new accessor
    // is exercised only once it is added.
    Sink(t.AsksCashAdvanceAmount(e));
    Sink(t.AsksMealAmount(e));
    Sink(t.AsksPayingEmployeeForAdvance(e));
    Sink(t.AsksPayingEmployeeForMeal(e));
    Sink(t.CannotSettle(e));
    Sink(t.ChecksDepositAtLogin(e));
    Sink(t.ChoosesJobAtPunchIn(e));
    Sink(t.GetAutoTableGroup(e));
    Sink(t.GetDepartment(e));
    Sink(t.GetDrawer(e));
    Sink(t.GetFloorPlan(e));
    Sink(t.GetLanguage(e));
    Sink(t.GetPassword(e));
    Sink(t.GetPin(e));
    Sink(t.GetPriceLevel(e));
    Sink(t.GetPriceMode(e));
    Sink(t.GetProfileGroup143(e));
    Sink(t.GetPublicName(e));
    Sink(t.GetRecordValue159(e));
    Sink(t.GetRecordValue170(e));
    Sink(t.GetRoleCode(e));
    Sink(t.GetSection(e));
    Sink(t.GetShiftSlot(e));
    Sink(t.GetStartPage(e));
    Sink(t.HasAltCode(e));
    Sink(t.HasFullPin(e));
    Sink(t.HasNoAccess(e));
    Sink(t.HasNoDepartment(e));
    Sink(t.HasNoPin(e));
    Sink(t.HasPassword(e));
    Sink(t.HasRecordText86(e));
    Sink(t.HasRight100(e));
    Sink(t.HasRight113(e));
    Sink(t.HasRight116Bit8(e));
    Sink(t.HasRight118Bit16(e));
    Sink(t.HasRight118Bit64(e));
    Sink(t.HasRight119(e));
    Sink(t.HasRight124Bit16(e));
    Sink(t.HasRight124Bit2(e));
    Sink(t.HasRight124Bit4(e));
    Sink(t.HasRight126(e));
    Sink(t.HasRight136Bit1(e));
    Sink(t.HasRight136Bit16(e));
    Sink(t.HasRight136Bit4(e));
    Sink(t.HasRight140Bit128(e));
    Sink(t.HasRight140Bit4(e));
    Sink(t.HasRight141Bit128(e));
    Sink(t.HasRight148Bit1(e));
    Sink(t.HasRight148Bit16(e));
    Sink(t.HasRight148Bit32(e));
    Sink(t.HasRight148Bit64(e));
    Sink(t.HasRight148Bit8(e));
    Sink(t.HasRight149Bit128(e));
    Sink(t.HasRight149Bit32(e));
    Sink(t.HasRight152Bit16(e));
    Sink(t.HasRight153Bit16(e));
    Sink(t.HasRight153Bit8(e));
    Sink(t.HasRight2318Bit1(e));
    Sink(t.HasRight2318Bit2(e));
    Sink(t.HasRight2318Bit4(e));
    Sink(t.HasRight2318Bit8(e));
    Sink(t.HasRight2321Bit1(e));
    Sink(t.HasRight2321Bit2(e));
    Sink(t.HasRight2322Bit2(e));
    Sink(t.HasRight2323Bit1(e));
    Sink(t.HasRight53(e));
    Sink(t.HasRight58(e));
    Sink(t.HasRight89(e));
    Sink(t.HasRight98(e));
    Sink(t.HasRight99(e));
    Sink(t.HasStaffRole(e));
    Sink(t.HasTipFlag95(e));
    Sink(t.IsAllowedOnThisStation(e));
    Sink(t.IsAssigned(e));
    Sink(t.IsBartender(e));
    Sink(t.IsClockedIn(e));
    Sink(t.IsDepositDue(e));
    Sink(t.IsDepositReported(e));
    Sink(t.IsDrawerOpen(e));
    Sink(t.IsDriver(e));
    Sink(t.IsPaidInMode2(e));
    Sink(t.IsPaidOutMode2(e));
    Sink(t.IsPaymentEmployeeReplaceable(e));
    Sink(t.IsProfile128NotMinus1(e));
    Sink(t.IsProfile85Not1(e));
    Sink(t.IsProfile85Value2(e));
    Sink(t.IsProfile87Value2(e));
    Sink(t.IsProfile88Value2(e));
    Sink(t.IsQueueLaneMode1(e));
    Sink(t.IsQueueLaneMode2(e));
    Sink(t.IsRole1(e));
    Sink(t.IsRole3(e));
    Sink(t.IsRole3Or5Or9(e));
    Sink(t.IsRole4Or9(e));
    Sink(t.IsRole5Or9(e));
    Sink(t.IsRole5Or9Flag(e));
    Sink(t.IsRole8(e));
    Sink(t.IsTimeClockManager(e));
    Sink(t.IsTipDeclarer(e));
    Sink(t.IsTrainee(e));
    Sink(t.IsUnassigned(e));
    Sink(t.MayActivateSmartCard(e));
    Sink(t.MayAddBottle(e));
    Sink(t.MayAdjustBarInventory(e));
    Sink(t.MayBatchOrder(e));
    Sink(t.MayCalibrateBar(e));
    Sink(t.MayCancelTransaction(e));
    Sink(t.MayCashInDeposit(e));
    Sink(t.MayChangeDispatch(e));
    Sink(t.MayChangePrice(e));
    Sink(t.MayChargeMeal(e));
    Sink(t.MayChoosePriceMode(e));
    Sink(t.MayCloseBatchReading(e));
    Sink(t.MayCloseDay(e));
    Sink(t.MayCloseEftBatch(e));
    Sink(t.MayCloseSalesShift(e));
    Sink(t.MayCloseSalesShiftAlt(e));
    Sink(t.MayDeclareTips(e));
    Sink(t.MayEditClient(e));
    Sink(t.MayEditItems(e));
    Sink(t.MayEditTablePlan(e));
    Sink(t.MayEnterWeather(e));
    Sink(t.MayGiveBillDiscount(e));
    Sink(t.MayGiveCashAdvance(e));
    Sink(t.MayGiveDiscount(e));
    Sink(t.MayInquireSmartCardBalance(e));
    Sink(t.MayLinkTable(e));
    Sink(t.MayMakeDeposit(e));
    Sink(t.MayOnlyOpenOwnTables(e));
    Sink(t.MayOpenDrawer(e));
    Sink(t.MayPaidIn(e));
    Sink(t.MayPaidInAlt(e));
    Sink(t.MayPaidOut(e));
    Sink(t.MayPrintBarInventory(e));
    Sink(t.MayPrintBatchReading(e));
    Sink(t.MayPrintGlobalReading(e));
    Sink(t.MayReadBack(e));
    Sink(t.MayReportByTimeGap(e));
    Sink(t.MayReportMonthly(e));
    Sink(t.MayReportPerDay(e));
    Sink(t.MayReportPeriodic(e));
    Sink(t.MayReportWeekly(e));
    Sink(t.MayReportYearly(e));
    Sink(t.MaySetUpTeam(e));
    Sink(t.MaySyncBarInventory(e));
    Sink(t.MayTransferChargedTips(e));
    Sink(t.MayTransferEmployee(e));
    Sink(t.MayTransferPayment(e));
    Sink(t.MayTransferTable(e));
    Sink(t.MayTransferTipsOfOthers(e));
    Sink(t.MayUseDelivery(e));
    Sink(t.MayUseDeliveryFunctions(e));
    Sink(t.MayUseItemMaintenance(e));
    Sink(t.MayUseKeyActions(e));
    Sink(t.MayUseMiscItems(e));
    Sink(t.MayUseNegativeMiscItems(e));
    Sink(t.MayUsePromoCard(e));
    Sink(t.MayUseQuickService(e));
    Sink(t.MayUseRoomAgenda(e));
    Sink(t.MayUseRunningBill(e));
    Sink(t.MayUseSalesRecorder(e));
    Sink(t.MayUseSmartCard(e));
    Sink(t.MayUseStartAgenda(e));
    Sink(t.MayUseSystemFunctions(e));
    Sink(t.MayUseTableAgenda(e));
    Sink(t.MayUseTables(e));
    Sink(t.MayUseTakeOut(e));
    Sink(t.MayVerifySalesShift(e));
    Sink(t.MayVerifySalesShiftOnScreen(e));
    Sink(t.MayViewAbsentEmployees(e));
    Sink(t.MayViewBalanceInfo(e));
    Sink(t.MayViewCumulativeReading(e));
    Sink(t.MayViewDailyAbsents(e));
    Sink(t.MayViewDailySchedule(e));
    Sink(t.MayViewDailyTimeCards(e));
    Sink(t.MayViewEftReport(e));
    Sink(t.MayViewOnBreakEmployees(e));
    Sink(t.MayViewPeriodicSummary(e));
    Sink(t.MayViewPresentEmployees(e));
    Sink(t.MayViewReadingOnScreen(e));
    Sink(t.MayViewScheduledEmployees(e));
    Sink(t.MayVoid(e));
    Sink(t.MayVoidPayment(e));
    Sink(t.MayVoidPreAuth(e));
    Sink(t.MayVoidSmartCardCharge(e));
    Sink(t.MustBeAssigned(e));
    Sink(t.MustCheckTerminal(e));
    Sink(t.MustClockIn(e));
    Sink(t.MustCloseTablesAtPunchOut(e));
    Sink(t.MustOpenDrawer(e));
    Sink(t.MustWaitForDrawer(e));
    Sink(t.ProfileAllows118Bit1(e));
    Sink(t.ProfileAllows118Bit2(e));
    Sink(t.ProfileAllows118Bit32(e));
    Sink(t.ProfileAllows118Bit4(e));
    Sink(t.ProfileAllows118Bit8(e));
    Sink(t.ProfileAllows125Bit32(e));
    Sink(t.ProfileAllows140Bit16(e));
    Sink(t.ProfileAllows140Bit2(e));
    Sink(t.ProfileAllows140Bit32(e));
    Sink(t.ProfileAllows140Bit64(e));
    Sink(t.ProfileAllows140Bit8(e));
    Sink(t.ProfileAllows148Bit128(e));
    Sink(t.ProfileAllows149Bit8(e));
    Sink(t.ProfileAllows153Bit32(e));
    Sink(t.ProfileAllows35(e));
    Sink(t.ProfileAllows36(e));
    Sink(t.ProfileAllows54(e));
    Sink(t.ProfileAllows56(e));
    Sink(t.ProfileAllows59(e));
    Sink(t.ProfileAllows60(e));
    Sink(t.ProfileAllows64(e));
    Sink(t.ProfileAllows71(e));
    Sink(t.ProfileAllows72(e));
    Sink(t.ProfileAllows75(e));
    Sink(t.ProfileAllows79(e));
    Sink(t.ProfileAllows86(e));
    Sink(t.ProfileAllows93(e));
    Sink(t.ReadingShowsCancellations(e));
    Sink(t.ReadingShowsCustomerAverage(e));
    Sink(t.ReadingShowsCustomerCount(e));
    Sink(t.ReadingShowsDeposits(e));
    Sink(t.ReadingShowsDrawerKicks(e));
    Sink(t.ReadingShowsDuplicates(e));
    Sink(t.ReadingShowsInvoices(e));
    Sink(t.ReadingShowsMealAverage(e));
    Sink(t.ReadingShowsMealCount(e));
    Sink(t.ReadingShowsMealValue(e));
    Sink(t.ReadingShowsMemberCategories(e));
    Sink(t.ReadingShowsOpenedTables(e));
    Sink(t.ReadingShowsOrderTimes(e));
    Sink(t.ReadingShowsPayments(e));
    Sink(t.ReadingShowsPromoItems(e));
    Sink(t.ReadingShowsSalesUnits(e));
    Sink(t.ReadingShowsShiftCount(e));
    Sink(t.ReadingShowsSurplus(e));
    Sink(t.ReadingShowsVoids(e));
    Sink(t.ReadingShowsYourAmount(e));
    Sink(t.RequiresOpenDrawer(e));
    Sink(t.RequiresTipDeclaration(e));
    Sink(t.SeesAllSections(e));
    Sink(t.StartsInDelivery(e));
    Sink(t.StartsInQuickService(e));
    Sink(t.StartsInTables(e));
    Sink(t.StartsInTakeOut(e));
    Sink(t.UsesCashDrawers(e));
    Sink(t.UsesDefaultPriceLevel(e));
    Sink(t.UsesStationStartPage(e));
    // The second index runs from -2 to 11, so each of these five accessors gets 14 values per
    // employee, two of them negative. Employee and index can both be out of range in the same
    // call.
    for (int32_t k = -2; k < 12; ++k) {
        Sink(t.GetRecordText108(e, k));
        Sink(t.GetClockJob(e, k));
        Sink(t.GetStartPageN(e, k));
        Sink(t.GetPriceLevelN(e, k));
        Sink(t.HasRightAt101(e, k));
    }
    // The result is dereferenced without a test, so GetProfile has to return a readable record for
    // every number tried, -32768 included. Reading byte 0 makes sure the pointer is really used.
    Sink(t.GetProfile(e)->GetUInt8(0));
}

// Input bytes from offset on, repeated to fill length bytes (zeros when empty):
// one turn of the input, then the part filled copied after itself, so that a
// table of half a megabyte costs a few copies rather than a loop per byte.
std::vector<uint8_t> Stretch(const uint8_t* data, size_t size, size_t offset, size_t length) {
    // The zeros are the whole answer for an empty input, so callers get length bytes whatever the
    // input size.
    std::vector<uint8_t> out(length, 0);
    // This must come before the modulo below, which would divide by zero on an empty input.
    if (size == 0 || length == 0)
        return out;
    // The offset may exceed the input: with 5 bytes and offset 13, copying starts at byte 3.
    const size_t start = offset % size;
    // The first piece runs from start to the end of the input, or less if out is shorter. For
    // input "abcde", offset 3 and length 12, it is "de" and filled is 2.
    size_t filled = std::min(length, size - start);
    std::memcpy(out.data(), data + start, filled);
    if (filled < length) {
        // The bytes before start complete the turn. In the same example min(10, 3) gives "abc", so
        // out holds "deabc" and filled is 5. When start is 0 nothing is left to wrap and the copy
        // is empty.
        const size_t wrap = std::min(length - filled, start);
        std::memcpy(out.data() + filled, data, wrap);
        filled += wrap;
    }
    // filled is now a whole turn (or all of out), so copies of it stay in step.
    while (filled < length) {
        // The filled part doubles each time until the remainder is smaller: 5, then 10, then 2
        // more bytes to reach 12, giving "deabcdeabcde". As n never exceeds filled, source and
        // destination do not overlap, which memcpy requires.
        const size_t n = std::min(filled, length - filled);
        std::memcpy(out.data() + filled, out.data(), n);
        filled += n;
    }
    return out;
}

} // namespace

// libFuzzer calls this once before any input, so the folder exists by the time the first run
// writes its files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_folder = MakeFuzzDataFolder();
    return 0;
}

// The order matters: files are loaded first, then memory is overwritten directly, then the current
// employee is set, and only then are the questions asked. The tables are globals, so whatever a
// run does not overwrite stays for the next one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The files as given (short ones load partly), the profile file from the
    // second half so that the two differ.
    WriteFuzzFile(g_folder, CEmployeeTable::kFileName, data, size);
    // For 9 bytes the profile file gets the last 5, from offset 4. A single byte goes whole into
    // both files, and an empty input makes both empty.
    WriteFuzzFile(g_folder, CJobProfileTable::kFileName, data + size / 2, size - size / 2);
    // Loading has to follow both writes to see this run's files, and to precede the direct fills
    // below, which it could otherwise replace.
    g_employeeTable.Load();
    // A file that fills every byte: texts without terminators, every value.
    if (size > 0 && data[0] % 4 == 0) {
        // Byte 0 decides whether this block runs, so starting at offset 1 moves it to the end of
        // each turn instead of the front of the first record.
        const std::vector<uint8_t> employees = Stretch(data, size, 1, CEmployeeTable::kDataSize);
        std::memcpy(g_employeeTable.GetData(), employees.data(), employees.size());
        // Offset 7 against 1 shifts the profiles six bytes from the employees, so the two tables
        // hold different bytes at the same position unless the input size divides 6 or its bytes
        // repeat.
        const std::vector<uint8_t> profiles = Stretch(data, size, 7, CJobProfileTable::kDataSize);
        std::memcpy(g_employeeTable.GetProfileTable().GetData(), profiles.data(), profiles.size());
    }
    const std::vector<uint8_t> block = Stretch(data, size, 3, CEmployeeTable::kAccessBlockSize);
    // Only a pointer is passed, without a length, so the block must always have its full size;
    // Stretch ensures that even for an empty input.
    g_employeeTable.SetAccessStates(block.data());
    const std::vector<uint8_t> clock = Stretch(data, size, 5, CTimeClockConfig::kSize);
    std::memcpy(g_timeClockConfig.GetData(), clock.data(), clock.size());
    // Prepared here but used only after all the questions, by StoreDownloadItem, which also
    // receives no length.
    const std::vector<uint8_t> item = Stretch(data, size, 11, CEmployeeTable::kDownloadItemSize);

    // The signed byte gives -128 to 127. Both 0xFF and an input shorter than two bytes give -1,
    // which stands for no current employee below, while 0xFE gives -2 and does reach SetCurrent.
    const int32_t current = size > 1 ? static_cast<int8_t>(data[1]) : -1;
    if (current == -1)
        g_employeeTable.ClearCurrent();
    else
        g_employeeTable.SetCurrent(current);
    // The fixed numbers are asked for every input, and current adds one the input chooses. It may
    // repeat a number of the list, which merely asks the same questions twice.
    for (int32_t e : {-99, -1, 0, 1, 42, 199, 200, 32767, current, -32768}) {
        AskEverything(g_employeeTable, e);
        Sink(g_employeeTable.GetName(e));
        Sink(g_employeeTable.IsUsed(e));
        Sink(g_employeeTable.MapIndex(e, 0, 0));
        Sink(g_employeeTable.GetProfileTable().GetName(e));
        // Searching with the employee's own PIN, and below with the password and name, gives the
        // lookups values that come from the records. The employee found is not compared with e,
        // since random records may share a code.
        Sink(g_employeeTable.IdentifyEmployee(g_employeeTable.GetPin(e), 0, nullptr));
        Sink(g_employeeTable.IdentifyEmployee(g_employeeTable.GetPassword(e), 1, nullptr));
        Sink(g_employeeTable.FindByCode(g_employeeTable.GetName(e)));
        Sink(g_timeClockConfig.CheckClockIn(0, e));
        // Both ends are deliberate: -1 and the count itself are tried along with everything
        // between them.
        for (int32_t op = -1; op <= CEmployeeTable::kPermissionCount; ++op)
            Sink(g_employeeTable.HoldsPermission(op, e));
    }
    // The cast keeps the low 32 bits of the sum, so the time may be any value, negative ones
    // included.
    Sink(g_timeClockConfig.RoundPunchTime(static_cast<int32_t>(g_sink), 1));
    // The remainder lies between -86399 and 86399, so the time stays within a day of the base and
    // is at most 1800086399, under the 32-bit limit of 2147483647.
    Sink(g_timeClockConfig.RoundPunchTime(1800000000 + static_cast<int32_t>(g_sink % 86400), 0));
    // Comes after the questions, so anything it stores cannot affect this run's answers about
    // employees. The number is passed as it is, even when it is -1.
    Sink(g_employeeTable.StoreDownloadItem(current, item.data()));

    const std::vector<uint8_t> reasons = Stretch(data, size, 13, CPunchReasonTable::kDataSize);
    std::memcpy(g_punchReasons.GetData(), reasons.data(), reasons.size());
    const std::vector<uint8_t> breaks = Stretch(data, size, 17, CBreakTypeTable::kBlockSize);
    // The block is declared first and therefore outlives the table, whether the table copies the
    // bytes or keeps the pointer.
    CBreakTypeTable breakTypes(breaks.data());
    // Both tables are asked about the same eight positions, one of them negative, so each must
    // check positions against its own size.
    for (int32_t p : {-5, 0, 1, 29, 30, 39, 40, 1000}) {
        Sink(g_punchReasons.GetNameAt(p));
        Sink(g_punchReasons.IsUsed(p));
        Sink(breakTypes.GetNameAt(p));
        Sink(breakTypes.IsUsed(p));
        Sink(breakTypes.GetMinutes(p));
        Sink(breakTypes.HasPlannedEnd(p));
    }
    // No answer is checked against an expected value: a run fails only by crashing, hanging or
    // being stopped by a sanitizer.
    return 0;
}
