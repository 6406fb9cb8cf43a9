// Job profiles: the profile in force for an employee, and every rights
// predicate against a profile that holds only the byte it reads.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "StaffTestSupport.h"

namespace {

using Predicate = std::function<int32_t(const CEmployeeTable&)>;

// One expected reading of one method. The main loop asks read on a profile of zeros, again with
// value stored at offset, and, where bits is true, a third time with the complement of value. A
// method has several rows where several values must be told apart.
struct Row {
    const char* name;
    Predicate read;
    // It must lie within the JobProfileRecord::kSize bytes that the loop clears, or the next row
    // would inherit the byte.
    int32_t offset;
    // The loop narrows it to int8_t, so bit 0x80 is written as -128. The complement of that is
    // 127, or 0x7F, which is all the other bits of the byte.
    int32_t value;    // the byte written (read back signed)
    int32_t zeroed;   // the result on a zeroed profile
    int32_t set;      // the result with only that byte set
    // Must be false where other bits of the byte change the answer too. For ProfileAllows118Bit2
    // the complement of 0x02 is 0xFD, which contains bit 0x01, and that bit alone already turns
    // the answer from 1 to 0.
    bool bits = true; // the other bits of the byte leave the zeroed result
};

// Fills two fields of a Row: the method's name as text for the failure messages, and a lambda that
// calls it. Only a macro can use one token both as a string and as a method name. The -99 selects
// the current employee, whom SetUp makes number 12.
#define P(name) #name, [](const CEmployeeTable& t) { return static_cast<int32_t>(t.name(-99)); }

// Results 0 then 1 mean that the byte must be set to grant. Results 1 then 0 mean that zero grants
// and the listed value refuses, as 1 in byte 28 does for MayVoid. Further rows fix neighbours and
// limits: IsRole4Or9 takes 4 and 9 but not 5, and GetProfileGroup143 cuts 50 to 39. GetPriceMode
// gives the byte less one, so 0 gives -1 and 3 gives 2, while 9 stops at 3 and -1 stays -1. Some
// methods depend on two bytes: MayUseDelivery is refused by 1 in byte 90 or by 8 in byte 26.
const Row kRows[] = {
    {P(IsTrainee), 26, 3, 1, 0, false},
    {P(IsRole1), 26, 1, 0, 1, false},
    {P(IsBartender), 26, 2, 0, 1, false},
    {P(IsRole3), 26, 3, 0, 1, false},
    {P(IsRole4Or9), 26, 4, 0, 1, false},
    {P(IsRole4Or9), 26, 9, 0, 1, false},
    {P(IsRole4Or9), 26, 5, 0, 0, false},
    {P(IsRole5Or9), 26, 5, 0, 1, false},
    {P(IsRole5Or9), 26, 9, 0, 1, false},
    {P(IsRole5Or9), 26, 4, 0, 0, false},
    {P(IsRole3Or5Or9), 26, 3, 0, 1, false},
    {P(IsRole3Or5Or9), 26, 5, 0, 1, false},
    {P(IsRole3Or5Or9), 26, 9, 0, 1, false},
    {P(IsRole3Or5Or9), 26, 4, 0, 0, false},
    {P(SeesAllSections), 26, 9, 0, 1, false},
    {P(IsRole5Or9Flag), 26, 5, 0, 1, false},
    {P(IsDriver), 26, 6, 0, 1, false},
    {P(HasNoAccess), 26, 7, 0, 1, false},
    {P(IsRole8), 26, 8, 0, 1, false},
    {P(HasStaffRole), 26, 1, 0, 1, false},
    {P(HasStaffRole), 26, 6, 0, 1, false},
    {P(HasStaffRole), 26, 9, 0, 1, false},
    {P(HasStaffRole), 26, 7, 0, 0, false},
    {P(HasStaffRole), 26, 10, 0, 0, false},
    {P(GetRoleCode), 26, 42, 0, 42, false},
    {P(GetRoleCode), 26, -56, 0, 0, false},
    {P(MustBeAssigned), 27, 0x10, 0, 1},
    {P(MayVoid), 28, 1, 1, 0, false},
    {P(MayUseQuickService), 29, 1, 1, 0, false},
    {P(MayUseQuickService), 26, 8, 1, 0, false},
    {P(CannotSettle), 30, 1, 1, 0, false},
    {P(CannotSettle), 26, 4, 1, 0, false},
    {P(CannotSettle), 26, 9, 1, 0, false},
    {P(MayCloseSalesShift), 31, 2, 1, 0, false},
    {P(MayCloseSalesShiftAlt), 31, 2, 1, 1, false},
    {P(MayCloseSalesShiftAlt), 31, 1, 1, 0, false},
    {P(MayVerifySalesShift), 32, 2, 1, 0, false},
    {P(MayVerifySalesShiftOnScreen), 32, 2, 1, 1, false},
    {P(MayVerifySalesShiftOnScreen), 32, 1, 1, 0, false},
    {P(MayChoosePriceMode), 33, 1, 1, 0, false},
    {P(MayViewReadingOnScreen), 34, 1, 1, 0, false},
    {P(ProfileAllows35), 35, 1, 1, 0, false},
    {P(ProfileAllows36), 36, 1, 1, 0, false},
    {P(MayUseTables), 51, 1, 1, 0, false},
    {P(MayUseTables), 111, 1, 1, 0, false},
    {P(MayUseTables), 111, 3, 1, 1, false},
    {P(IsTipDeclarer), 52, 0x01, 0, 1},
    {P(MayDeclareTips), 52, 0x01, 0, 1},
    {P(RequiresTipDeclaration), 52, 0x01, 0, 0, false},
    {P(RequiresTipDeclaration), 52, 0x03, 0, 1},
    {P(MayTransferChargedTips), 52, 0x04, 0, 1},
    {P(MayTransferTipsOfOthers), 52, 0x08, 0, 1},
    {P(HasRight53), 53, 1, 0, 1, false},
    {P(ProfileAllows54), 54, 1, 1, 0, false},
    {P(ProfileAllows56), 56, 1, 1, 0, false},
    {P(IsTimeClockManager), 57, 1, 0, 1, false},
    {P(HasRight58), 58, 1, 0, 1, false},
    {P(ProfileAllows59), 59, 1, 1, 0, false},
    {P(ProfileAllows60), 60, 1, 1, 0, false},
    {P(ReadingShowsInvoices), 61, 1, 0, 1, false},
    {P(MayUseSystemFunctions), 62, 1, 0, 1, false},
    {P(ProfileAllows64), 64, 1, 1, 0, false},
    {P(MayUseMiscItems), 65, 0x01, 1, 0},
    {P(MayUseNegativeMiscItems), 65, 0x02, 0, 1},
    {P(ReadingShowsPayments), 68, 1, 0, 1, false},
    {P(MayUseKeyActions), 69, 1, 1, 0, false},
    {P(ReadingShowsYourAmount), 70, 0x01, 0, 1},
    {P(ReadingShowsSurplus), 70, 0x02, 0, 1},
    {P(ProfileAllows71), 71, 1, 1, 0, false},
    {P(ProfileAllows72), 72, 1, 1, 0, false},
    {P(MayEditItems), 74, 1, 1, 0, false},
    {P(ProfileAllows75), 75, 1, 1, 0, false},
    {P(ChecksDepositAtLogin), 76, 1, 0, 1, false},
    {P(MayUseItemMaintenance), 77, 1, 1, 0, false},
    {P(ProfileAllows79), 79, 1, 1, 0, false},
    {P(MustClockIn), 80, 1, 1, 0, false},
    {P(MayCloseDay), 81, 1, 1, 0, false},
    {P(MayTransferPayment), 83, 1, 1, 0, false},
    {P(MayTransferTable), 84, 1, 1, 0, false},
    {P(IsProfile85Not1), 85, 1, 1, 0, false},
    {P(IsProfile85Not1), 85, 2, 1, 1, false},
    {P(IsProfile85Value2), 85, 2, 0, 1, false},
    {P(ProfileAllows86), 86, 1, 1, 0, false},
    {P(MayTransferEmployee), 87, 1, 1, 0, false},
    {P(MayTransferEmployee), 87, 2, 1, 1, false},
    {P(IsProfile87Value2), 87, 2, 0, 1, false},
    {P(MayLinkTable), 88, 1, 1, 0, false},
    {P(IsProfile88Value2), 88, 2, 0, 1, false},
    {P(HasRight89), 89, 1, 0, 1, false},
    {P(MayUseDelivery), 90, 1, 1, 0, false},
    {P(MayUseDelivery), 26, 8, 1, 0, false},
    {P(MayViewCumulativeReading), 91, 1, 1, 0, false},
    {P(MayGiveDiscount), 92, 1, 1, 0, false},
    {P(MayGiveBillDiscount), 92, 1, 1, 0, false},
    {P(MayGiveBillDiscount), 140, 0x01, 1, 0},
    {P(ProfileAllows93), 93, 1, 1, 0, false},
    {P(MayPaidOut), 94, 1, 1, 0, false},
    {P(MayPaidOut), 94, 2, 1, 1, false},
    {P(IsPaidOutMode2), 94, 2, 0, 1, false},
    {P(IsPaidOutMode2), 94, 1, 0, 0, false},
    {P(HasTipFlag95), 95, -1, 0, 1, false},
    {P(UsesStationStartPage), 97, 1, 1, 0, false},
    {P(UsesDefaultPriceLevel), 97, 1, 1, 0, false},
    {P(HasRight98), 98, 1, 0, 1, false},
    {P(HasRight99), 99, 1, 0, 1, false},
    {P(HasRight100), 100, 1, 0, 1, false},
    {P(HasRight100), 100, 2, 0, 0, false},
    {P(StartsInDelivery), 111, 1, 0, 1, false},
    {P(StartsInTakeOut), 111, 2, 0, 1, false},
    {P(StartsInTables), 111, 3, 0, 1, false},
    {P(StartsInQuickService), 111, 4, 0, 1, false},
    {P(GetPriceMode), 112, 3, -1, 2, false},
    {P(GetPriceMode), 112, 9, -1, 3, false},
    {P(GetPriceMode), 112, -1, -1, -1, false},
    {P(HasRight113), 113, 1, 0, 1, false},
    {P(MayEditTablePlan), 114, 1, 0, 1, false},
    {P(MayPrintGlobalReading), 116, 0x01, 0, 1},
    {P(MayPrintBatchReading), 116, 0x02, 0, 1},
    {P(MayCloseBatchReading), 116, 0x04, 0, 1},
    {P(HasRight116Bit8), 116, 0x08, 0, 1},
    {P(ProfileAllows118Bit1), 118, 0x01, 1, 0},
    {P(ProfileAllows118Bit2), 118, 0x02, 1, 0, false},
    {P(ProfileAllows118Bit2), 118, 0x01, 1, 0, false},
    {P(ProfileAllows118Bit4), 118, 0x04, 1, 0, false},
    {P(ProfileAllows118Bit4), 118, 0x01, 1, 0, false},
    {P(ProfileAllows118Bit8), 118, 0x08, 1, 0, false},
    {P(ProfileAllows118Bit8), 118, 0x01, 1, 0, false},
    {P(HasRight118Bit16), 118, 0x10, 0, 1, false},
    {P(HasRight118Bit16), 118, 0x11, 0, 0, false},
    {P(ProfileAllows118Bit32), 118, 0x20, 1, 0, false},
    {P(ProfileAllows118Bit32), 118, 0x04, 1, 0, false},
    {P(ProfileAllows118Bit32), 118, 0x01, 1, 0, false},
    {P(HasRight118Bit64), 118, 0x40, 0, 1, false},
    {P(HasRight118Bit64), 118, 0x41, 0, 0, false},
    {P(HasRight119), 119, 1, 0, 1, false},
    {P(ReadingShowsSalesUnits), 120, 1, 0, 1, false},
    {P(MayUseDeliveryFunctions), 123, 1, 0, 1, false},
    {P(MayReadBack), 124, 0x01, 0, 1},
    {P(HasRight124Bit2), 124, 0x02, 0, 1},
    {P(HasRight124Bit4), 124, 0x04, 0, 1},
    {P(MayEditClient), 124, 0x08, 1, 0},
    {P(HasRight124Bit16), 124, 0x10, 0, 1},
    {P(UsesCashDrawers), 125, 0x01, 0, 1},
    {P(RequiresOpenDrawer), 125, 0x02, 0, 1},
    {P(MayCashInDeposit), 125, 0x04, 0, 1},
    {P(MayMakeDeposit), 125, 0x08, 0, 1},
    {P(ProfileAllows125Bit32), 125, 0x20, 1, 0},
    {P(MustCheckTerminal), 125, -128, 0, 1},
    {P(HasRight126), 126, 1, 0, 1, false},
    {P(MayChangeDispatch), 127, 1, 0, 1, false},
    {P(MayPaidIn), 129, 1, 1, 0, false},
    {P(MayPaidIn), 129, 2, 1, 1, false},
    {P(IsPaidInMode2), 129, 2, 0, 1, false},
    {P(IsPaymentEmployeeReplaceable), 130, 1, 1, 0, false},
    {P(MayAdjustBarInventory), 131, -128, 0, 1},
    {P(HasRight136Bit1), 136, 0x01, 0, 1},
    {P(HasRight136Bit4), 136, 0x04, 0, 1},
    {P(HasRight136Bit16), 136, 0x10, 0, 1},
    {P(ReadingShowsMemberCategories), 137, 1, 0, 1, false},
    {P(MaySetUpTeam), 138, 1, 0, 1, false},
    {P(IsQueueLaneMode1), 139, 1, 0, 1, false},
    {P(IsQueueLaneMode2), 139, 2, 0, 1, false},
    {P(IsQueueLaneMode2), 139, 1, 0, 0, false},
    {P(ProfileAllows140Bit2), 140, 0x02, 1, 0},
    {P(HasRight140Bit4), 140, 0x04, 0, 1},
    {P(ProfileAllows140Bit8), 140, 0x08, 1, 0},
    {P(ProfileAllows140Bit16), 140, 0x10, 1, 0},
    {P(ProfileAllows140Bit32), 140, 0x20, 1, 0},
    {P(ProfileAllows140Bit64), 140, 0x40, 1, 0},
    {P(HasRight140Bit128), 140, -128, 0, 1},
    {P(MayReportPerDay), 141, 0x01, 0, 1},
    {P(MayReportWeekly), 141, 0x02, 0, 1},
    {P(MayReportMonthly), 141, 0x04, 0, 1},
    {P(MayReportYearly), 141, 0x08, 0, 1},
    {P(MayReportPeriodic), 141, 0x10, 0, 1},
    {P(MayReportByTimeGap), 141, 0x20, 0, 1},
    {P(HasRight141Bit128), 141, -128, 0, 1},
    {P(GetProfileGroup143), 143, 12, 0, 12, false},
    {P(GetProfileGroup143), 143, 50, 0, 39, false},
    {P(GetAutoTableGroup), 144, 31, 0, 30, false},
    {P(GetAutoTableGroup), 144, -4, 0, 0, false},
    {P(MayUseTakeOut), 145, 1, 1, 0, false},
    {P(MayUseTakeOut), 26, 8, 1, 0, false},
    {P(MustCloseTablesAtPunchOut), 146, 0x01, 0, 1},
    {P(MayViewAbsentEmployees), 146, -128, 0, 1},
    {P(ReadingShowsShiftCount), 147, 0x01, 0, 1},
    {P(ReadingShowsOrderTimes), 147, 0x02, 1, 0},
    {P(ReadingShowsDrawerKicks), 147, 0x04, 1, 0},
    {P(ReadingShowsVoids), 147, 0x08, 1, 0},
    {P(ReadingShowsPromoItems), 147, 0x10, 1, 0},
    {P(ReadingShowsMealCount), 147, 0x20, 1, 0},
    {P(ReadingShowsCustomerCount), 147, 0x40, 1, 0},
    {P(ReadingShowsCustomerAverage), 147, -128, 1, 0},
    {P(HasRight148Bit1), 148, 0x01, 0, 1},
    {P(MayChangePrice), 148, 0x02, 0, 1},
    {P(MayBatchOrder), 148, 0x04, 0, 1},
    {P(HasRight148Bit8), 148, 0x08, 0, 1},
    {P(HasRight148Bit16), 148, 0x10, 0, 1},
    {P(HasRight148Bit32), 148, 0x20, 0, 1},
    {P(HasRight148Bit64), 148, 0x40, 0, 1},
    {P(ProfileAllows148Bit128), 148, -128, 1, 0},
    {P(ReadingShowsMealAverage), 149, 0x01, 1, 0},
    {P(ReadingShowsOpenedTables), 149, 0x02, 1, 0},
    {P(ReadingShowsMealValue), 149, 0x04, 1, 0},
    {P(ProfileAllows149Bit8), 149, 0x08, 1, 0},
    {P(ReadingShowsCancellations), 149, 0x10, 1, 0},
    {P(ReadingShowsDuplicates), 149, 0x40, 0, 1},
    {P(HasRight149Bit128), 149, -128, 0, 1},
    {P(MayViewPresentEmployees), 150, 0x01, 0, 1},
    {P(MayViewScheduledEmployees), 150, 0x02, 0, 1},
    {P(MayViewDailyTimeCards), 150, 0x08, 0, 1},
    {P(MayViewDailySchedule), 150, 0x10, 0, 1},
    {P(MayViewDailyAbsents), 150, 0x20, 0, 1},
    {P(ChoosesJobAtPunchIn), 150, 0x40, 0, 1},
    {P(MayUseTableAgenda), 151, 0x01, 1, 0},
    {P(MayUseStartAgenda), 151, 0x02, 1, 0},
    {P(MayUseRoomAgenda), 151, 0x04, 1, 0},
    {P(MayAddBottle), 152, 0x01, 0, 1},
    {P(MaySyncBarInventory), 152, 0x02, 0, 1},
    {P(MayCalibrateBar), 152, 0x08, 0, 1},
    {P(HasRight152Bit16), 152, 0x10, 0, 1},
    {P(MayPrintBarInventory), 152, -128, 0, 1},
    {P(MayOpenDrawer), 153, 0x01, 1, 0},
    {P(MustWaitForDrawer), 153, 0x02, 0, 1},
    {P(HasRight153Bit8), 153, 0x08, 0, 1},
    {P(HasRight153Bit16), 153, 0x10, 0, 1},
    {P(ProfileAllows153Bit32), 153, 0x20, 1, 0},
    {P(MayVoidPayment), 153, 0x40, 1, 0},
    {P(MayCancelTransaction), 153, -128, 1, 0},
    {P(MayVoidPreAuth), 154, 0x01, 1, 0},
    {P(MayViewEftReport), 154, 0x02, 1, 0},
    {P(MayCloseEftBatch), 154, 0x04, 1, 0},
    {P(MayUseSmartCard), 155, 0x01, 0, 1},
    {P(MayVoidSmartCardCharge), 155, 0x02, 0, 1},
    {P(MayActivateSmartCard), 155, 0x04, 0, 1},
    {P(MayInquireSmartCardBalance), 155, 0x08, 0, 1},
    {P(MayUseRunningBill), 156, 0x01, 0, 1},
    {P(HasRight2318Bit1), 2318, 0x01, 0, 1},
    {P(HasRight2318Bit2), 2318, 0x02, 0, 1},
    {P(HasRight2318Bit4), 2318, 0x04, 0, 1},
    {P(HasRight2318Bit8), 2318, 0x08, 0, 0, false}, // also needs byte 153 bit 0x08
    {P(MayEnterWeather), 2318, 0x10, 0, 1},
    {P(MayUseSalesRecorder), 2319, 0x01, 0, 1},
    {P(MayViewPeriodicSummary), 2319, 0x02, 0, 1},
    {P(MayOnlyOpenOwnTables), 2320, 0x10, 0, 1},
    {P(MayUsePromoCard), 2320, 0x20, 0, 1},
    {P(HasRight2321Bit1), 2321, 0x01, 0, 1},
    {P(HasRight2321Bit2), 2321, 0x02, 0, 1},
    {P(HasRight2322Bit2), 2322, 0x02, 0, 1},
    {P(HasRight2323Bit1), 2323, 0x01, 0, 1},
    {P(IsAlwaysAllowed), 0, 'x', 1, 1, false},
};

// Employee 12 is the current employee and has profile 40, so a test changes bytes in profile 40
// and asks with -99. GoogleTest builds a new fixture for each test, so employee and profile bytes
// set in one test do not reach the next.
class JobProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        table = std::make_unique<CEmployeeTable>();
        table->SetCurrent(12);
        table->GetRecord(12)[85] = 40; // the profile of employee 12
    }
    // The number must match the one SetUp writes into byte 85, or tests would change a profile
    // that employee 12 does not use. A test that gives byte 85 another value has to address the
    // profile by its number, as ShiftSlotReplacesTheDefaultProfile does.
    JobProfileRecord& Profile() { return table->GetProfileTable().At(40); }

    // Declared before table, so it is constructed first and destroyed last.
    ConfigRecordsGuard config;
    std::unique_ptr<CEmployeeTable> table;
};

// For MustBeAssigned, byte 27 gives 0 at 0x00, 1 at 0x10 and 0 again at 0xEF, so none of the other
// bits grants. MayUseMiscItems has the reverse sense: byte 65 gives 1 at 0x00, 0 at 0x01 and 1 at
// 0xFE.
TEST_F(JobProfiles, EachPredicateReadsItsByteValueOrBit) {
    for (const Row& row : kRows) {
        // Removes the byte of the row before. An 8 left in byte 26, for example, would still
        // refuse MayUseQuickService while its own byte 29 is being tested.
        std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
        // Read before the byte is written, so that a change in the second reading can be put down
        // to that byte.
        EXPECT_EQ(row.read(*table), row.zeroed) << row.name << " on a zeroed profile";
        Profile().SetInt8(static_cast<size_t>(row.offset), static_cast<int8_t>(row.value));
        // EXPECT lets the remaining rows run after a failure. The message has to name the row,
        // because the source line is the same for all of them.
        EXPECT_EQ(row.read(*table), row.set)
            << row.name << " with byte " << row.offset << " = " << row.value;
        if (row.bits) {
            // Every other bit of the byte set: the predicate's own bit is clear.
            Profile().SetInt8(static_cast<size_t>(row.offset), static_cast<int8_t>(~row.value));
            EXPECT_EQ(row.read(*table), row.zeroed)
                << row.name << " with byte " << row.offset << " = ~" << row.value;
        }
    }
}

// Runs each method through the four combinations of a configuration byte and a profile byte. With
// one of the two held fixed, a method that needs both could not be told from a method that needs
// one.
TEST_F(JobProfiles, PredicatesThatAlsoReadAConfigurationRecord) {
    struct Case {
        const char* name;
        Predicate read;
        // Writes the configuration byte of the case. It is a function because the records are
        // cleared before every combination, so the byte has to be written again each time.
        std::function<void()> configure;
        int32_t offset;
        int32_t value;
        int32_t neither, configOnly, byteOnly, both;
    };
    // The lambdas below copy these pointers and the loop clears the records through them, so both
    // work on the global records themselves.
    uint8_t* settings = g_settings.GetData();
    uint8_t* clock = g_timeClockConfig.GetData();
    uint8_t* options = g_stationOptions.GetData();
    // Two patterns occur. Results 0, 0, 0, 1 need the configuration byte and the profile bit
    // together. Results 0, 1, 0, 0 are switched on by the configuration and off by the profile:
    // AsksMealAmount is true with clock byte 53 at 1 until bit 0x08 of byte 146 is set.
    const Case cases[] = {
        {P(ReadingShowsDeposits), [=] { settings[259] = 1; }, 125, 0x40, 0, 0, 0, 1},
        {P(IsProfile128NotMinus1), [=] { settings[27] = 1; }, 128, -1, 0, 1, 0, 0},
        {P(HasRight149Bit32), [=] { settings[599] = 1; }, 149, 0x20, 0, 0, 0, 1},
        {P(MayViewBalanceInfo), [=] { options[53] = 1; }, 2320, 0x01, 0, 0, 0, 1},
        {P(MayPaidInAlt), [=] { options[53] = 1; }, 2320, 0x01, 0, 0, 0, 1},
        {P(MayViewOnBreakEmployees), [=] { clock[52] = 1; }, 150, 0x04, 0, 0, 0, 1},
        {P(MayChargeMeal), [=] { clock[53] = 1; }, 146, 0x02, 0, 0, 0, 1},
        {P(AsksMealAmount), [=] { clock[53] = 1; }, 146, 0x08, 0, 1, 0, 0},
        {P(AsksPayingEmployeeForMeal), [=] { clock[53] = 1; }, 146, 0x20, 0, 0, 0, 1},
        {P(MayGiveCashAdvance), [=] { clock[54] = 1; }, 146, 0x04, 0, 0, 0, 1},
        {P(AsksCashAdvanceAmount), [=] { clock[54] = 1; }, 146, 0x10, 0, 1, 0, 0},
        {P(AsksPayingEmployeeForAdvance), [=] { clock[54] = 1; }, 146, 0x40, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        for (int config = 0; config < 2; ++config) {
            for (int byte = 0; byte < 2; ++byte) {
                // Cleared for every combination because cases share bytes. Clock byte 53 left at 1
                // by MayChargeMeal would make the first reading of AsksMealAmount 1 instead of 0.
                std::memset(settings, 0, CSettings::kSize);
                std::memset(clock, 0, CTimeClockConfig::kSize);
                std::memset(options, 0, CStationOptions::kSize);
                std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
                // Has to come after the clearing, which would wipe the byte again.
                if (config != 0)
                    c.configure();
                if (byte != 0)
                    Profile().SetInt8(static_cast<size_t>(c.offset), static_cast<int8_t>(c.value));
                const int32_t expected = config != 0 ? (byte != 0 ? c.both : c.configOnly)
                                                     : (byte != 0 ? c.byteOnly : c.neither);
                EXPECT_EQ(c.read(*table), expected)
                    << c.name << " config " << config << " byte " << byte;
            }
        }
    }
    // The amount questions are only for employee numbers below 200.
    clock[53] = clock[54] = 1;
    // The last case leaves clock byte 53 at 0, so both switches had to be set again. With them on,
    // the refusals at 200 and 250 come from the number.
    EXPECT_TRUE(table->AsksMealAmount(199));
    EXPECT_FALSE(table->AsksMealAmount(200));
    EXPECT_FALSE(table->AsksCashAdvanceAmount(250));
}

// The steps share one table, so what one writes stays for the next. The profile is cleared once on
// the way, but the employee's own bytes are not: byte 168 is still 0xFF when the drawer is asked.
TEST_F(JobProfiles, TwoBytesTogether) {
    // Byte 2318 bit 0x08 counts only with byte 153 bit 0x08.
    Profile().SetUInt8(2318, 0x08);
    // A row in kRows sets a single byte, so its entry for this method can show the refusal but not
    // the grant that follows here.
    EXPECT_FALSE(table->HasRight2318Bit8(-99));
    Profile().SetUInt8(153, 0x08);
    EXPECT_TRUE(table->HasRight2318Bit8(-99));
    // Section -1 sees every section whatever the role.
    std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
    EXPECT_FALSE(table->SeesAllSections(-99));
    // 0xFF is -1 as a signed byte. It belongs to the employee's record, not to the profile, and
    // with the role in byte 26 at 0 it is the section that turns the answer.
    table->GetRecord(12)[168] = 0xFF;
    EXPECT_TRUE(table->SeesAllSections(-99));
    // The drawer of the current employee gates the drawer opening.
    table->GetRecord(12)[173] = 1;
    // Byte 153 of the profile is 0, which grants according to kRows, so the refusal comes from
    // byte 173 of the employee.
    EXPECT_FALSE(table->MayOpenDrawer(-99));
    // Split readings: byte 101 + k, k clamped to 0..9.
    Profile().SetUInt8(104, 1);
    // Byte 110 is k = 9, the upper limit, so 15 is cut to 9 and finds it set. For -4 the limit is
    // k = 0, and byte 101 is clear.
    Profile().SetUInt8(110, 1);
    EXPECT_TRUE(table->HasRightAt101(-99, 3));
    EXPECT_FALSE(table->HasRightAt101(-99, 2));
    EXPECT_TRUE(table->HasRightAt101(-99, 15));
    EXPECT_FALSE(table->HasRightAt101(-99, -4));
}

TEST_F(JobProfiles, BusboyShareIsAPercentageRounded) {
    // The percentage is still 0, so the result can be compared exactly. The later results use
    // EXPECT_DOUBLE_EQ because 33.33 and 0.15 have no exact binary form.
    EXPECT_EQ(table->ComputeBusboyShare(-99, 80.0), 0.0);
    Profile().SetUInt8(96, 15);
    EXPECT_DOUBLE_EQ(table->ComputeBusboyShare(-99, 33.33), 5.0);
    EXPECT_DOUBLE_EQ(table->ComputeBusboyShare(-99, 10.0), 1.5);
}

// Pages outside the menus are moved to the nearest end: 512 reads as 299 and -3 as 0, while 104
// and 201 come back unchanged.
TEST_F(JobProfiles, StartPagesAreClampedToTheMenus) {
    g_settings.GetData()[146] = 2; // 3 menus: pages 0..299
    // The pages are 16-bit values side by side from byte 37, so k = 0 is at 37, k = 2 at 41 and k
    // = 4 at 45.
    auto setPage = [this](int k, int16_t page) {
        Profile().SetInt16(static_cast<size_t>(37 + 2 * k), page);
    };
    setPage(0, 512);
    EXPECT_EQ(table->GetStartPage(-99), 299);
    // The price level comes from the same stored value as the start page and has the same limits,
    // here and for index 2 below.
    EXPECT_EQ(table->GetPriceLevel(-99), 299);
    setPage(0, -3);
    EXPECT_EQ(table->GetStartPage(-99), 0);
    setPage(2, 104);
    EXPECT_EQ(table->GetStartPageN(-99, 2), 104);
    EXPECT_EQ(table->GetPriceLevelN(-99, 2), 104);
    setPage(4, 201);
    // Index 9 gives the page stored for k = 4, so the index is limited as well as the page.
    EXPECT_EQ(table->GetStartPageN(-99, 9), 201);
    // The page for k = 0 still holds -3, so an index raised to 0 also reads as page 0.
    EXPECT_EQ(table->GetStartPageN(-99, -1), 0);
}

// Byte 85 holds the default profile, bytes 80 to 84 the replacements for shift slots 1 to 5. A
// replacement is stored as the profile number plus one, so that 0 can mean none. The slot comes
// from the access block, so rights can change while the employee's record stays the same.
TEST_F(JobProfiles, ShiftSlotReplacesTheDefaultProfile) {
    const CJobProfileTable& profiles = table->GetProfileTable();
    table->GetRecord(12)[85] = 3;
    // Element i belongs to slot i + 1. Slot 2 gets 8, which is profile 7, and slot 5 gets 1, which
    // is profile 0 and not an empty entry.
    const uint8_t replacements[5] = {0, 8, 0, 0, 1};
    std::memcpy(table->GetRecord(12) + 80, replacements, 5);
    struct Case {
        int32_t slot;
        int32_t profile;
    };
    // Slot 1 has a 0 as its replacement, and slots 0, 6 and 7 have no replacement byte, so these
    // four fall back on profile 3.
    const Case cases[] = {{0, 3}, {1, 3}, {2, 7}, {5, 0}, {6, 3}, {7, 3}};
    for (const Case& c : cases) {
        // The slot sits in the upper four bits of the state byte, so slot 2 becomes 0x20. The
        // vector is a named local, so its bytes outlive both GetProfile calls.
        const std::vector<uint8_t> block = AccessBlock({{12, static_cast<uint8_t>(c.slot << 4)}});
        table->SetAccessStates(block.data());
        // Compares addresses, because two profiles with equal contents could not be told apart by
        // their bytes.
        EXPECT_EQ(table->GetProfile(-99), &profiles.At(c.profile)) << "slot " << c.slot;
        EXPECT_EQ(table->GetProfile(12), &profiles.At(c.profile)) << "slot " << c.slot;
    }
    // A right follows the access block from the next question on.
    table->GetProfileTable().At(7).SetInt8(28, 1);
    const std::vector<uint8_t> slot2 = AccessBlock({{12, 0x20}});
    table->SetAccessStates(slot2.data());
    // Slot 2 leads to profile 7, whose byte 28 was just set to 1.
    EXPECT_FALSE(table->MayVoid(-99));
    // Without an entry in the block, employee 12 is back on slot 0 and so on profile 3, whose byte
    // 28 was left alone.
    const std::vector<uint8_t> slot0 = AccessBlock({});
    table->SetAccessStates(slot0.data());
    EXPECT_TRUE(table->MayVoid(-99));
    // Numbers of 200 and more select profile 199.
    table->GetRecord(12)[85] = 230;
    // The block without entries is still in force, so byte 85 decides.
    EXPECT_EQ(table->GetProfile(-99), &profiles.At(199));
    // Byte 82 is the replacement for slot 3. 255 less one is 254, which is cut to 199 as well.
    table->GetRecord(12)[82] = 255;
    const std::vector<uint8_t> slot3 = AccessBlock({{12, 0x30}});
    table->SetAccessStates(slot3.data());
    EXPECT_EQ(table->GetProfile(-99), &profiles.At(199));
}

// A blank profile answers both ways. MayVoid and MayPaidOut are refused by a 1 and so granted at
// 0, while MayChangePrice needs bit 0x02 of byte 148. Role 0 is the trainee, which HasStaffRole
// does not count.
TEST_F(JobProfiles, ZeroedProfileGrantsZeroRightsAndRefusesBits) {
    std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
    EXPECT_TRUE(table->IsTrainee(-99));
    EXPECT_TRUE(table->MayVoid(-99));
    EXPECT_TRUE(table->MayPaidOut(-99));
    EXPECT_FALSE(table->MayChangePrice(-99));
    EXPECT_FALSE(table->HasStaffRole(-99));
    EXPECT_FALSE(table->StartsInTables(-99));
    EXPECT_EQ(table->GetPriceMode(-99), -1);
    // True at zero; by kRows it turns false with 1 in byte 30 or with 4 or 9 in byte 26.
    EXPECT_TRUE(table->CannotSettle(-99));
}

TEST(JobProfileTable, NamesAreReadWithinTheirField) {
    auto table = std::make_unique<CJobProfileTable>();
    // Writes 40 letters with no zero among them, so a name read past its field would come out
    // longer than 26.
    std::memset(table->GetRecord(5), 'n', 40);
    EXPECT_EQ(std::strlen(table->GetName(5)), 26u);
    EXPECT_TRUE(table->IsUsed(5));
    EXPECT_FALSE(table->IsUsed(6));
    // Record numbers are limited to 0..199: 400 gives the last record and -4 the first, which
    // starts at GetData().
    EXPECT_EQ(table->GetRecord(400), table->GetRecord(199));
    EXPECT_EQ(table->GetRecord(-4), table->GetData());
}

} // namespace
