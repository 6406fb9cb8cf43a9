#pragma once
// The employee table: the 200 employees, their job profiles, the employee
// logged in on the station (the current employee), the employee who holds
// the station's payments, and the per-employee states the server reports in
// its access block. Every screen asks it who works and what he may do.
//
// Employee arguments are a number 0..199 or -99 for the current employee;
// other numbers are clamped, never refused. With nobody logged in, -99 reads
// as employee 0: callers that must know ask HasCurrent.
//
// Rights are asked, never cached: every predicate reads the profile in force
// at the moment of the call (a shift slot of the access block may replace the
// employee's default profile), and none touches a file or the server.
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/Text.h"
#include "data/RecordTable.h"
#include "link/ByteRecord.h"
#include "staff/JobProfileTable.h"

// One employee as "employes.dat" and the download hold it. Texts are Latin-1
// and may fill their field without a terminator; they are read within it.
class EmployeeRecord : public CByteRecord<432> {
public:
    static constexpr int32_t kName = 0;
    static constexpr int32_t kNameSize = 75;
    static constexpr int32_t kClockJobs = 75; // five int8
    static constexpr int32_t kClockJobCount = 5;
    static constexpr int32_t kShiftProfiles = 80; // five uint8, profile + 1
    static constexpr int32_t kShiftProfileCount = 5;
    static constexpr int32_t kProfileNumber = 85;
    static constexpr int32_t kTeamText = 86;
    static constexpr int32_t kTeamTextSize = 12;
    static constexpr int32_t kPin = 98;
    static constexpr int32_t kPinSize = 5;
    static constexpr int32_t kPassword = 103;
    static constexpr int32_t kPasswordSize = 5;
    static constexpr int32_t kInfoLine1 = 108;
    static constexpr int32_t kInfoLine2 = 133;
    static constexpr int32_t kInfoLineSize = 25;
    static constexpr int32_t kLanguage = 158;
    static constexpr int32_t kAutoEntry = 159;
    static constexpr int32_t kBarKey = 160;     // int16
    static constexpr int32_t kBarSection = 162; // int16
    static constexpr int32_t kSection = 168;
    static constexpr int32_t kDepartment = 169;
    static constexpr int32_t kLinkedEmployee = 170;
    static constexpr int32_t kRightHanded = 171;
    static constexpr int32_t kFloorPlan = 172;
    static constexpr int32_t kDrawerCode = 173;
    static constexpr int32_t kInventoryLocation = 179;
    static constexpr int32_t kRedirection = 180;
    static constexpr int32_t kStation = 201;
    static constexpr int32_t kPublicName = 202;
    static constexpr int32_t kPublicNameSize = 25;
    static constexpr int32_t kUserName = 227;
    static constexpr int32_t kUserNameSize = 40;
    static constexpr int32_t kUserPassword = 267;
    static constexpr int32_t kUserPasswordSize = 40;

    // The code that marks an employee who cannot be identified on the terminal.
    static constexpr const char* kNoPinCode = "8315";

    // Bytes 80..87 as one little-endian word: the five shift replacements,
    // then the default profile.
    uint64_t GetProfileWord() const {
        uint64_t word = 0;
        std::memcpy(&word, Bytes() + kShiftProfiles, sizeof word);
        return word;
    }
};
static_assert(sizeof(EmployeeRecord) == 432);

class CEmployeeTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 200;
    static constexpr int32_t kDataSize = kCount * EmployeeRecord::kSize; // 86,400
    static constexpr int32_t kCurrent = kCurrentEmployee;
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kAccessBlockSize = 200;
    // One item of the employee download: the employee, then his profile.
    static constexpr int32_t kDownloadItemSize = EmployeeRecord::kSize + JobProfileRecord::kSize;
    static constexpr int32_t kAccessRefreshSeconds = 5;
    static constexpr const char* kFileName = "employes.dat";
    static constexpr int32_t kPermissionCount = 19;
    static constexpr int32_t kPermissionVoid = 0;
    static constexpr int32_t kPermissionCancel = 15;

    CEmployeeTable();
    ~CEmployeeTable() override;

    // Record-table slots.
    uint8_t* GetRecord(int32_t employee) override;
    int32_t GetRecordSize() const override { return EmployeeRecord::kSize; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // Shows "EMPLOYES", writes "employes.dat" and then the profile file, each
    // whole to a new file renamed over the old one.
    void Save() override;
    // Reads "employes.dat" and then the profile file; missing bytes are zeros.
    void Load() override;
    // The employee's name, read within its field.
    const char* GetName(int32_t employee) override;
    // -99 becomes the current employee, then the base clamp.
    int32_t MapIndex(int32_t employee, int32_t lo, int32_t hi) override;

    // The typed records.
    const EmployeeRecord& GetEmployee(int32_t employee) const {
        return m_records[Resolve(employee)];
    }
    EmployeeRecord& GetEmployee(int32_t employee) { return m_records[Resolve(employee)]; }
    CJobProfileTable& GetProfileTable() { return m_profiles; }
    const CJobProfileTable& GetProfileTable() const { return m_profiles; }
    // Copies one item of the employee download (kDownloadItemSize bytes:
    // employee record then profile record) into employee and profile number n.
    // 0 when the item is missing or n is outside 0..199.
    int32_t StoreDownloadItem(int32_t number, const uint8_t* item);

    // Current and payment employee.
    int32_t SetCurrent(int32_t employee);
    int32_t ClearCurrent();
    bool HasCurrent() const { return m_currentEmployee != -1; }
    int32_t GetCurrent() const { return Clamp(m_currentEmployee, 0, kCount - 1); }
    int32_t SetPaymentEmployee(int32_t employee);
    int32_t GetPaymentEmployee() const { return Resolve(m_paymentEmployee); }

    // Employee record.
    int32_t GetLanguage(int32_t employee) const;
    bool HasNoPin(int32_t employee) const;
    bool HasFullPin(int32_t employee) const;
    const char* GetPin(int32_t employee) const;
    bool HasPassword(int32_t employee) const;
    bool HasAltCode(int32_t employee) const { return HasPassword(employee); }
    const char* GetPassword(int32_t employee) const;
    int32_t GetSection(int32_t employee) const;
    int32_t GetFloorPlan(int32_t employee) const;
    int32_t GetDepartment(int32_t employee) const;
    bool HasNoDepartment(int32_t employee) const;
    int32_t GetDrawer(int32_t employee) const;
    bool IsAllowedOnThisStation(int32_t employee) const;
    const char* GetPublicName(int32_t employee) const;
    int32_t GetRecordValue159(int32_t employee) const;
    const char* GetRecordText108(int32_t employee, int32_t k) const;
    int32_t GetRecordValue170(int32_t employee) const;
    bool HasRecordText86(int32_t employee) const;
    int32_t GetClockJob(int32_t employee, int32_t k) const;

    // Access block.
    int32_t SetAccessStates(const uint8_t* block);
    int32_t RefreshAccess(int32_t force);
    bool IsClockedIn(int32_t employee) const { return m_clockedIn[Resolve(employee)] != 0; }
    bool IsDepositReported(int32_t employee) const { return m_depositDue[Resolve(employee)] != 0; }
    bool IsDrawerOpen(int32_t employee) const { return m_drawerOpen[Resolve(employee)] != 0; }
    bool IsAssigned(int32_t employee) const { return m_assigned[Resolve(employee)] != 0; }
    int32_t GetShiftSlot(int32_t employee) const { return m_shiftSlot[Resolve(employee)]; }
    int32_t GetLastAccessRefresh() const { return m_lastAccessRefresh; }
    int32_t IsTerminalChecked() const { return m_terminalChecked; }
    int32_t ClearTerminalChecked() {
        m_terminalChecked = 0;
        return 1;
    }

    // Station access.
    int32_t CheckStationAccess(int32_t employee, int32_t skipClockIn);
    int32_t CheckTerminal(int32_t employee);
    bool IsDepositDue(int32_t employee) const;
    bool MustOpenDrawer(int32_t employee) const;
    bool MustBeAssigned(int32_t employee) const { return Bit(employee, 27, 0x10); }
    bool IsUnassigned(int32_t employee) const {
        return MustBeAssigned(employee) && m_assigned[Resolve(employee)] == 0;
    }

    // Permission check with manager override, and identification.
    int32_t CheckPermission(int32_t operation, int32_t employee, int32_t* authoriser);
    int32_t GetPermittedEmployee() const { return m_permittedEmployee; }
    int32_t PromptEmployee(int32_t employee, int32_t askPassword, int32_t titleResId);
    // The employee slips (MealSlip.cpp): 1 when handed to the print job, 0
    // when the job refused to begin. Bill number 0 prints no number line.
    int32_t PrintMealSlip(int32_t byEmployee, int32_t forEmployee, int32_t mealEmployee,
                          double amount, int32_t billNumber);
    int32_t PrintCashAdvanceSlip(int32_t byEmployee, int32_t forEmployee, int32_t advancedEmployee,
                                 double amount);
    // Moves charged tips between two employees ("CHARGEDTIPTRANSFER") and
    // prints the slip; 1 when the request was sent.
    int32_t TransferChargedTips(int32_t employee);

    // The employee editor (EmployeeEditor.cpp) for employee 0..199: 0 at once
    // for any other number, else 1 when it ends by Save or Exit.
    int32_t EditEmployee(int32_t employee);
    // Sends the employee's record with "PUTEMPLOYE": 1 when sent, 0 when the
    // request could not be opened.
    int32_t PutEmployee(int32_t employee);
    // Set the section (clamped to -1..29) and the floor plan (clamped to
    // 0..100) and send the record, its plan byte complemented on the wire.
    int32_t SetSection(int32_t employee, int32_t section);
    int32_t SetSectionAndPlan(int32_t employee, int32_t plan, int32_t section);
    // The sales-recorder user name and password, asked for when the record
    // holds no user name; null when the entry was cancelled.
    const char* GetUserName(int32_t employee);
    const char* GetUserPassword(int32_t employee);
    const char* GetRecordText227(int32_t employee) { return GetUserName(employee); }
    const char* GetRecordText267(int32_t employee) { return GetUserPassword(employee); }
    // Sets the employee's login code from two reads of his card (PinChange.cpp):
    // 1 when the new code was stored and sent, else 0.
    int32_t ChangePin(int32_t employee);
    // The first employee, in number order, with a 4-character code (not the
    // no-PIN value) equal to the first 4 characters of code; -1 when none.
    int32_t FindPinHolder(const char* code) const;
    // The delivery driver's screen of his deliveries (DeliveryInfo.cpp): 1
    // after a confirmed return from the road, 0 after Exit or when the list
    // could not be fetched.
    int32_t ShowDeliveryInfo(int32_t employee);
    int32_t CheckPassword(int32_t keepScreen, int32_t employee);
    // Opens the employee's cash drawer, logging eventCode (manager/CashDrawer.cpp):
    // the negative drawer code when he works without one (nothing opened or
    // logged), else 0, or 1 after the waiting notice was confirmed.
    int32_t OpenCashDrawer(int32_t employee, int32_t eventCode);
    // The identification rules of every employee keypad, the login's too:
    // 1 to 3 digits of value n = 1..200 name employee n - 1; otherwise exactly
    // 4 characters are a code. A card read (fromCard 1) is first padded or cut
    // to 4 characters. Free numbers and no-PIN employees are never found.
    // byNumber (optional) tells whether the employee was named by number,
    // after which his password is due. -1 when nobody is identified.
    int32_t IdentifyEmployee(const char* text, int32_t fromCard, bool* byNumber) const;
    // The first employee, in number order, who can be identified and whose
    // 4-character code equals the first 4 bytes of code; -1 when none.
    int32_t FindByCode(const char* code) const;
    // Whether the employee may hold the right of permission operation 0..18.
    bool HoldsPermission(int32_t operation, int32_t employee) const;

    // Queue lane and driver checks at the end of the work.
    int32_t CheckQueueLane(int32_t employee);
    int32_t GetDriverStatus(int32_t employee);

    // The job profile in force for the employee: his default profile, or the
    // replacement of his shift slot 1..5 when it names one. Never null.
    const JobProfileRecord* GetProfile(int32_t employee) const {
        const int32_t n = Resolve(employee);
        const uint64_t profiles = m_records[n].GetProfileWord();
        const int32_t slot = m_shiftSlot[n];
        // The profile found last time holds while bytes 80..87 and the slot
        // are those it was found from; the check is off the path of the
        // reads that follow, which can start from the noted record at once.
        const ProfileMemo& memo = m_profileMemo[n];
        if (memo.profiles == profiles && memo.slot == slot)
            return memo.profile;
        return FindProfile(profiles, slot);
    }

    // Role codes.
    bool IsTrainee(int32_t e) const { return Role(e) == 0; }
    bool IsRole1(int32_t e) const { return Role(e) == 1; }
    bool IsBartender(int32_t e) const { return Role(e) == 2; }
    bool IsRole3(int32_t e) const { return Role(e) == 3; }
    bool IsRole4Or9(int32_t e) const { return Role(e) == 4 || Role(e) == 9; }
    bool IsRole5Or9(int32_t e) const { return Role(e) == 5 || Role(e) == 9; }
    bool IsRole3Or5Or9(int32_t e) const { return IsRole3(e) || IsRole5Or9(e); }
    bool SeesAllSections(int32_t e) const { return IsRole3Or5Or9(e) || GetSection(e) == -1; }
    int32_t IsRole5Or9Flag(int32_t e) const { return IsRole5Or9(e) ? 1 : 0; }
    bool IsDriver(int32_t e) const { return Role(e) == 6; }
    bool HasNoAccess(int32_t e) const { return Role(e) == 7; }
    bool IsRole8(int32_t e) const { return Role(e) == 8; }
    bool HasStaffRole(int32_t e) const { return InRole(e) && Role(e) != 7; }
    int32_t GetRoleCode(int32_t e) const { return Clamp(Role(e), 0, 99); }

    // Rights, in the order of the profile byte they read.
    bool MayVoid(int32_t e) const { return Is(e, 28, 0); }
    bool MayUseQuickService(int32_t e) const { return Is(e, 29, 0) && !IsRole8(e); }
    bool CannotSettle(int32_t e) const { return !IsRole4Or9(e) && Is(e, 30, 0); }
    bool MayCloseSalesShift(int32_t e) const { return Is(e, 31, 0); }
    bool MayCloseSalesShiftAlt(int32_t e) const { return Is(e, 31, 0) || Is(e, 31, 2); }
    bool MayVerifySalesShift(int32_t e) const { return Is(e, 32, 0); }
    bool MayVerifySalesShiftOnScreen(int32_t e) const { return Is(e, 32, 0) || Is(e, 32, 2); }
    bool MayChoosePriceMode(int32_t e) const { return Is(e, 33, 0); }
    bool MayViewReadingOnScreen(int32_t e) const { return Is(e, 34, 0); }
    bool ProfileAllows35(int32_t e) const { return Is(e, 35, 0); }
    bool ProfileAllows36(int32_t e) const { return Is(e, 36, 0); }
    int32_t GetStartPage(int32_t e) const { return GetStartPageN(e, 0); }
    int32_t GetStartPageN(int32_t e, int32_t k) const;
    int32_t GetPriceLevel(int32_t e) const { return GetStartPage(e); }
    int32_t GetPriceLevelN(int32_t e, int32_t k) const { return GetStartPageN(e, k); }
    bool MayUseTables(int32_t e) const { return Is(e, 51, 0) && !Is(e, 111, 1); }
    bool IsTipDeclarer(int32_t e) const { return Bit(e, 52, 0x01); }
    bool MayDeclareTips(int32_t e) const { return Bit(e, 52, 0x01); }
    bool RequiresTipDeclaration(int32_t e) const { return Bit(e, 52, 0x01) && Bit(e, 52, 0x02); }
    bool MayTransferChargedTips(int32_t e) const { return Bit(e, 52, 0x04); }
    bool MayTransferTipsOfOthers(int32_t e) const { return Bit(e, 52, 0x08); }
    bool HasRight53(int32_t e) const { return Is(e, 53, 1); }
    bool ProfileAllows54(int32_t e) const { return Is(e, 54, 0); }
    bool ProfileAllows56(int32_t e) const { return Is(e, 56, 0); }
    bool IsTimeClockManager(int32_t e) const { return Is(e, 57, 1); }
    bool HasRight58(int32_t e) const { return Is(e, 58, 1); }
    bool ProfileAllows59(int32_t e) const { return Is(e, 59, 0); }
    bool ProfileAllows60(int32_t e) const { return Is(e, 60, 0); }
    bool ReadingShowsInvoices(int32_t e) const { return Is(e, 61, 1); }
    bool MayUseSystemFunctions(int32_t e) const { return Is(e, 62, 1); }
    bool ProfileAllows64(int32_t e) const { return Is(e, 64, 0); }
    bool MayUseMiscItems(int32_t e) const { return !Bit(e, 65, 0x01); }
    bool MayUseNegativeMiscItems(int32_t e) const { return Bit(e, 65, 0x02); }
    bool ReadingShowsPayments(int32_t e) const { return Is(e, 68, 1); }
    bool MayUseKeyActions(int32_t e) const { return Is(e, 69, 0); }
    bool ReadingShowsYourAmount(int32_t e) const { return Bit(e, 70, 0x01); }
    bool ReadingShowsSurplus(int32_t e) const { return Bit(e, 70, 0x02); }
    bool ProfileAllows71(int32_t e) const { return Is(e, 71, 0); }
    bool ProfileAllows72(int32_t e) const { return Is(e, 72, 0); }
    bool MayEditItems(int32_t e) const { return Is(e, 74, 0); }
    bool ProfileAllows75(int32_t e) const { return Is(e, 75, 0); }
    bool ChecksDepositAtLogin(int32_t e) const { return Is(e, 76, 1); }
    bool MayUseItemMaintenance(int32_t e) const { return Is(e, 77, 0); }
    bool ProfileAllows79(int32_t e) const { return Is(e, 79, 0); }
    bool MustClockIn(int32_t e) const { return Is(e, 80, 0); }
    bool MayCloseDay(int32_t e) const { return Is(e, 81, 0); }
    bool MayTransferPayment(int32_t e) const { return Is(e, 83, 0); }
    bool MayTransferTable(int32_t e) const { return Is(e, 84, 0); }
    bool IsProfile85Not1(int32_t e) const { return !Is(e, 85, 1); }
    bool IsProfile85Value2(int32_t e) const { return Is(e, 85, 2); }
    bool ProfileAllows86(int32_t e) const { return Is(e, 86, 0); }
    bool MayTransferEmployee(int32_t e) const { return !Is(e, 87, 1); }
    bool IsProfile87Value2(int32_t e) const { return Is(e, 87, 2); }
    bool MayLinkTable(int32_t e) const { return !Is(e, 88, 1); }
    bool IsProfile88Value2(int32_t e) const { return Is(e, 88, 2); }
    bool HasRight89(int32_t e) const { return Is(e, 89, 1); }
    bool MayUseDelivery(int32_t e) const { return Is(e, 90, 0) && !IsRole8(e); }
    bool MayViewCumulativeReading(int32_t e) const { return Is(e, 91, 0); }
    bool MayGiveDiscount(int32_t e) const { return Is(e, 92, 0); }
    bool MayGiveBillDiscount(int32_t e) const { return Is(e, 92, 0) && !Bit(e, 140, 0x01); }
    bool ProfileAllows93(int32_t e) const { return Is(e, 93, 0); }
    bool MayPaidOut(int32_t e) const { return Is(e, 94, 0) || Is(e, 94, 2); }
    bool IsPaidOutMode2(int32_t e) const { return Is(e, 94, 2); }
    bool HasTipFlag95(int32_t e) const { return !Is(e, 95, 0); }
    double ComputeBusboyShare(int32_t e, double amount) const;
    bool UsesStationStartPage(int32_t e) const { return Is(e, 97, 0); }
    bool UsesDefaultPriceLevel(int32_t e) const { return UsesStationStartPage(e); }
    bool HasRight98(int32_t e) const { return Is(e, 98, 1); }
    bool HasRight99(int32_t e) const { return Is(e, 99, 1); }
    int32_t HasRight100(int32_t e) const { return Is(e, 100, 1) ? 1 : 0; }
    bool HasRightAt101(int32_t e, int32_t k) const { return Is(e, 101 + Clamp(k, 0, 9), 1); }
    bool StartsInDelivery(int32_t e) const { return Is(e, 111, 1); }
    bool StartsInTakeOut(int32_t e) const { return Is(e, 111, 2); }
    bool StartsInTables(int32_t e) const { return Is(e, 111, 3); }
    bool StartsInQuickService(int32_t e) const { return Is(e, 111, 4); }
    int32_t GetPriceMode(int32_t e) const { return Clamp(Byte(e, 112), 0, 4) - 1; }
    bool HasRight113(int32_t e) const { return Is(e, 113, 1); }
    bool MayEditTablePlan(int32_t e) const { return Is(e, 114, 1); }
    bool MayPrintGlobalReading(int32_t e) const { return Bit(e, 116, 0x01); }
    bool MayPrintBatchReading(int32_t e) const { return Bit(e, 116, 0x02); }
    bool MayCloseBatchReading(int32_t e) const { return Bit(e, 116, 0x04); }
    bool HasRight116Bit8(int32_t e) const { return Bit(e, 116, 0x08); }
    bool ProfileAllows118Bit1(int32_t e) const { return !Bit(e, 118, 0x01); }
    bool ProfileAllows118Bit2(int32_t e) const {
        return ProfileAllows118Bit1(e) && !Bit(e, 118, 0x02);
    }
    bool ProfileAllows118Bit4(int32_t e) const {
        return ProfileAllows118Bit1(e) && !Bit(e, 118, 0x04);
    }
    bool ProfileAllows118Bit8(int32_t e) const {
        return ProfileAllows118Bit1(e) && !Bit(e, 118, 0x08);
    }
    bool HasRight118Bit16(int32_t e) const { return ProfileAllows118Bit1(e) && Bit(e, 118, 0x10); }
    bool ProfileAllows118Bit32(int32_t e) const {
        return ProfileAllows118Bit4(e) && !Bit(e, 118, 0x20);
    }
    bool HasRight118Bit64(int32_t e) const { return ProfileAllows118Bit1(e) && Bit(e, 118, 0x40); }
    bool HasRight119(int32_t e) const { return Is(e, 119, 1); }
    bool ReadingShowsSalesUnits(int32_t e) const { return Is(e, 120, 1); }
    bool MayUseDeliveryFunctions(int32_t e) const { return Is(e, 123, 1); }
    bool MayReadBack(int32_t e) const { return Bit(e, 124, 0x01); }
    bool HasRight124Bit2(int32_t e) const { return Bit(e, 124, 0x02); }
    bool HasRight124Bit4(int32_t e) const { return Bit(e, 124, 0x04); }
    bool MayEditClient(int32_t e) const { return !Bit(e, 124, 0x08); }
    bool HasRight124Bit16(int32_t e) const { return Bit(e, 124, 0x10); }
    bool UsesCashDrawers(int32_t e) const { return Bit(e, 125, 0x01); }
    bool RequiresOpenDrawer(int32_t e) const { return Bit(e, 125, 0x02); }
    bool MayCashInDeposit(int32_t e) const { return Bit(e, 125, 0x04); }
    bool MayMakeDeposit(int32_t e) const { return Bit(e, 125, 0x08); }
    bool ProfileAllows125Bit32(int32_t e) const { return !Bit(e, 125, 0x20); }
    bool ReadingShowsDeposits(int32_t e) const;
    bool MustCheckTerminal(int32_t e) const { return Bit(e, 125, 0x80); }
    bool HasRight126(int32_t e) const { return Is(e, 126, 1); }
    bool MayChangeDispatch(int32_t e) const { return Is(e, 127, 1); }
    bool IsProfile128NotMinus1(int32_t e) const;
    bool MayPaidIn(int32_t e) const { return Is(e, 129, 0) || Is(e, 129, 2); }
    bool IsPaidInMode2(int32_t e) const { return Is(e, 129, 2); }
    bool IsPaymentEmployeeReplaceable(int32_t e) const { return !Is(e, 130, 1); }
    bool MayAdjustBarInventory(int32_t e) const { return Bit(e, 131, 0x80); }
    // Requisition rights: entering requisitions (1 or 2), transferring them (2).
    bool MayRequisition(int32_t e) const { return Is(e, 132, 1) || Is(e, 132, 2); }
    bool MayTransferRequisition(int32_t e) const { return Is(e, 132, 2); }
    bool HasRight136Bit1(int32_t e) const { return Bit(e, 136, 0x01); }
    bool HasRight136Bit4(int32_t e) const { return Bit(e, 136, 0x04); }
    bool HasRight136Bit16(int32_t e) const { return Bit(e, 136, 0x10); }
    // The employee gives his number again before a table is opened.
    bool MustIdentifyAtTable(int32_t e) const { return Bit(e, 136, 0x08); }
    bool ReadingShowsMemberCategories(int32_t e) const { return Is(e, 137, 1); }
    bool MaySetUpTeam(int32_t e) const { return Is(e, 138, 1); }
    bool IsQueueLaneMode1(int32_t e) const { return Is(e, 139, 1); }
    bool IsQueueLaneMode2(int32_t e) const { return Is(e, 139, 2); }
    bool ProfileAllows140Bit2(int32_t e) const { return !Bit(e, 140, 0x02); }
    bool HasRight140Bit4(int32_t e) const { return Bit(e, 140, 0x04); }
    bool ProfileAllows140Bit8(int32_t e) const { return !Bit(e, 140, 0x08); }
    bool ProfileAllows140Bit16(int32_t e) const { return !Bit(e, 140, 0x10); }
    bool ProfileAllows140Bit32(int32_t e) const { return !Bit(e, 140, 0x20); }
    bool ProfileAllows140Bit64(int32_t e) const { return !Bit(e, 140, 0x40); }
    bool HasRight140Bit128(int32_t e) const { return Bit(e, 140, 0x80); }
    bool MayReportPerDay(int32_t e) const { return Bit(e, 141, 0x01); }
    bool MayReportWeekly(int32_t e) const { return Bit(e, 141, 0x02); }
    bool MayReportMonthly(int32_t e) const { return Bit(e, 141, 0x04); }
    bool MayReportYearly(int32_t e) const { return Bit(e, 141, 0x08); }
    bool MayReportPeriodic(int32_t e) const { return Bit(e, 141, 0x10); }
    bool MayReportByTimeGap(int32_t e) const { return Bit(e, 141, 0x20); }
    bool HasRight141Bit128(int32_t e) const { return Bit(e, 141, 0x80); }
    int32_t GetProfileGroup143(int32_t e) const { return Clamp(Byte(e, 143), 0, 39); }
    int32_t GetAutoTableGroup(int32_t e) const { return Clamp(Byte(e, 144), 0, 30); }
    bool MayUseTakeOut(int32_t e) const { return Is(e, 145, 0) && !IsRole8(e); }
    bool MustCloseTablesAtPunchOut(int32_t e) const { return Bit(e, 146, 0x01); }
    bool MayChargeMeal(int32_t e) const;
    bool MayGiveCashAdvance(int32_t e) const;
    bool AsksMealAmount(int32_t e) const;
    bool AsksCashAdvanceAmount(int32_t e) const;
    bool AsksPayingEmployeeForMeal(int32_t e) const;
    bool AsksPayingEmployeeForAdvance(int32_t e) const;
    bool MayViewAbsentEmployees(int32_t e) const { return Bit(e, 146, 0x80); }
    bool ReadingShowsShiftCount(int32_t e) const { return Bit(e, 147, 0x01); }
    bool ReadingShowsOrderTimes(int32_t e) const { return !Bit(e, 147, 0x02); }
    bool ReadingShowsDrawerKicks(int32_t e) const { return !Bit(e, 147, 0x04); }
    bool ReadingShowsVoids(int32_t e) const { return !Bit(e, 147, 0x08); }
    bool ReadingShowsPromoItems(int32_t e) const { return !Bit(e, 147, 0x10); }
    bool ReadingShowsMealCount(int32_t e) const { return !Bit(e, 147, 0x20); }
    bool ReadingShowsCustomerCount(int32_t e) const { return !Bit(e, 147, 0x40); }
    bool ReadingShowsCustomerAverage(int32_t e) const { return !Bit(e, 147, 0x80); }
    bool HasRight148Bit1(int32_t e) const { return Bit(e, 148, 0x01); }
    bool MayChangePrice(int32_t e) const { return Bit(e, 148, 0x02); }
    bool MayBatchOrder(int32_t e) const { return Bit(e, 148, 0x04); }
    bool HasRight148Bit8(int32_t e) const { return Bit(e, 148, 0x08); }
    bool HasRight148Bit16(int32_t e) const { return Bit(e, 148, 0x10); }
    bool HasRight148Bit32(int32_t e) const { return Bit(e, 148, 0x20); }
    bool HasRight148Bit64(int32_t e) const { return Bit(e, 148, 0x40); }
    bool ProfileAllows148Bit128(int32_t e) const { return !Bit(e, 148, 0x80); }
    bool ReadingShowsMealAverage(int32_t e) const { return !Bit(e, 149, 0x01); }
    bool ReadingShowsOpenedTables(int32_t e) const { return !Bit(e, 149, 0x02); }
    bool ReadingShowsMealValue(int32_t e) const { return !Bit(e, 149, 0x04); }
    bool ProfileAllows149Bit8(int32_t e) const { return !Bit(e, 149, 0x08); }
    bool ReadingShowsCancellations(int32_t e) const { return !Bit(e, 149, 0x10); }
    bool HasRight149Bit32(int32_t e) const;
    bool ReadingShowsDuplicates(int32_t e) const { return Bit(e, 149, 0x40); }
    bool HasRight149Bit128(int32_t e) const { return Bit(e, 149, 0x80); }
    bool MayViewPresentEmployees(int32_t e) const { return Bit(e, 150, 0x01); }
    bool MayViewScheduledEmployees(int32_t e) const { return Bit(e, 150, 0x02); }
    bool MayViewOnBreakEmployees(int32_t e) const;
    bool MayViewDailyTimeCards(int32_t e) const { return Bit(e, 150, 0x08); }
    bool MayViewDailySchedule(int32_t e) const { return Bit(e, 150, 0x10); }
    bool MayViewDailyAbsents(int32_t e) const { return Bit(e, 150, 0x20); }
    bool ChoosesJobAtPunchIn(int32_t e) const { return Bit(e, 150, 0x40); }
    bool MayUseTableAgenda(int32_t e) const { return !Bit(e, 151, 0x01); }
    bool MayUseStartAgenda(int32_t e) const { return !Bit(e, 151, 0x02); }
    bool MayUseRoomAgenda(int32_t e) const { return !Bit(e, 151, 0x04); }
    bool MayAddBottle(int32_t e) const { return Bit(e, 152, 0x01); }
    bool MaySyncBarInventory(int32_t e) const { return Bit(e, 152, 0x02); }
    bool MayCalibrateBar(int32_t e) const { return Bit(e, 152, 0x08); }
    bool HasRight152Bit16(int32_t e) const { return Bit(e, 152, 0x10); }
    bool HasRight152Bit32(int32_t e) const { return Bit(e, 152, 0x20); }
    bool MayPrintBarInventory(int32_t e) const { return Bit(e, 152, 0x80); }
    bool MayOpenDrawer(int32_t e) const { return GetDrawer(kCurrent) >= 0 && !Bit(e, 153, 0x01); }
    bool MustWaitForDrawer(int32_t e) const { return Bit(e, 153, 0x02); }
    bool HasRight153Bit8(int32_t e) const { return Bit(e, 153, 0x08); }
    bool HasRight153Bit16(int32_t e) const { return Bit(e, 153, 0x10); }
    bool ProfileAllows153Bit32(int32_t e) const { return !Bit(e, 153, 0x20); }
    bool MayVoidPayment(int32_t e) const { return !Bit(e, 153, 0x40); }
    bool MayCancelTransaction(int32_t e) const { return !Bit(e, 153, 0x80); }
    bool MayVoidPreAuth(int32_t e) const { return !Bit(e, 154, 0x01); }
    bool MayViewEftReport(int32_t e) const { return !Bit(e, 154, 0x02); }
    bool MayCloseEftBatch(int32_t e) const { return !Bit(e, 154, 0x04); }
    bool MayUseSmartCard(int32_t e) const { return Bit(e, 155, 0x01); }
    bool MayVoidSmartCardCharge(int32_t e) const { return Bit(e, 155, 0x02); }
    bool MayActivateSmartCard(int32_t e) const { return Bit(e, 155, 0x04); }
    bool MayInquireSmartCardBalance(int32_t e) const { return Bit(e, 155, 0x08); }
    bool MayUseRunningBill(int32_t e) const { return Bit(e, 156, 0x01); }
    bool HasRight2318Bit1(int32_t e) const { return Bit(e, 2318, 0x01); }
    bool HasRight2318Bit2(int32_t e) const { return Bit(e, 2318, 0x02); }
    bool HasRight2318Bit4(int32_t e) const { return Bit(e, 2318, 0x04); }
    bool HasRight2318Bit8(int32_t e) const { return HasRight153Bit8(e) && Bit(e, 2318, 0x08); }
    bool MayEnterWeather(int32_t e) const { return Bit(e, 2318, 0x10); }
    bool HasRight2318Bit128(int32_t e) const { return Bit(e, 2318, 0x80); }
    bool MayUseSalesRecorder(int32_t e) const { return Bit(e, 2319, 0x01); }
    bool MayViewPeriodicSummary(int32_t e) const { return Bit(e, 2319, 0x02); }
    bool MayViewBalanceInfo(int32_t e) const;
    bool MayPaidInAlt(int32_t e) const { return MayViewBalanceInfo(e); }
    bool MayOnlyOpenOwnTables(int32_t e) const { return Bit(e, 2320, 0x10); }
    bool MayUsePromoCard(int32_t e) const { return Bit(e, 2320, 0x20); }
    bool HasRight2321Bit1(int32_t e) const { return Bit(e, 2321, 0x01); }
    bool HasRight2321Bit2(int32_t e) const { return Bit(e, 2321, 0x02); }
    bool HasRight2322Bit2(int32_t e) const { return Bit(e, 2322, 0x02); }
    bool HasRight2323Bit1(int32_t e) const { return Bit(e, 2323, 0x01); }
    bool IsAlwaysAllowed(int32_t) const { return true; }

    // The rights and getters of the manager functions (manager/ManagerRights.cpp).
    bool MayManageForcedPriceBatches(int32_t e) const;
    bool MayViewTablesStatus(int32_t e) const;
    bool MayEditCountdowns(int32_t e) const;
    bool MayTakeEmployeeDeposit(int32_t e) const;
    bool MayMakeFinalDeposit(int32_t e) const;
    bool MayChooseDepositDepartment(int32_t e) const;
    bool MayAssignStationDepartment(int32_t e) const;
    bool HasRight27Bit2(int32_t e) const;
    bool HasRight27Bit4(int32_t e) const;
    bool HasRight27Bit8(int32_t e) const;
    bool HasRight27Bit32(int32_t e) const;
    bool IsBarSectionFixed(int32_t e) const;
    bool MayPrintBarReport(int32_t e) const;
    bool MayCloseBarShift(int32_t e) const;
    bool MayAssignBarKey(int32_t e) const;
    bool MayChooseBarSection(int32_t e) const;
    bool SortsBarMemoryByEmployee(int32_t e) const;
    bool MayEditInventoryItems(int32_t e) const;
    bool MayBalanceInventory(int32_t e) const;
    bool MaySeeAllLocations(int32_t e) const;
    bool MayPrintInventoryReceipt(int32_t e) const;
    bool MayTransferBetweenLocations(int32_t e) const;
    bool MayReceivePurchases(int32_t e) const;
    bool MayGenerateTickets(int32_t e) const;
    // Profile byte 2317 read signed is 1 or more; it is also the number of
    // the status screen's layout.
    bool MayViewStatusScreen(int32_t e) const;
    // The entry 0..39 of the requisition index table.
    int32_t GetRequisitionTemplate(int32_t e) const;
    // The redirection 0..31 a team operator's work team starts with.
    int32_t GetDefaultRedirection(int32_t e) const;
    // The inventory location 0..49; record value 0 (or below) means the
    // station's default location.
    int32_t GetInventoryLocation(int32_t e) const;
    // The bar section: -1 is the station's section, -2 that section only
    // when useDefault is not 0; other values as stored.
    int32_t GetBarSection(int32_t e, int32_t useDefault) const;
    int32_t GetBarKey(int32_t e) const;

    // The manager functions menu (manager/ManagerMenu.cpp): the employee is
    // current while it runs; 0, or the number (1000 or more) of a recalled
    // invoice the caller is to open.
    int32_t RunManagerMenu(int32_t employee);
    // The functions of the manager menu's entries that belong to other
    // screens of the employees (manager/).
    int32_t RunEmployeeDeposit(int32_t employee);
    int32_t MakeDeposit(int32_t employee, int32_t mode);
    int32_t StartCashDrawer(int32_t employee);
    int32_t CloseCashDrawer(int32_t employee);
    int32_t CashInDeposit(int32_t employee);
    int32_t PrintDepositsReport(int32_t employee);
    void RunTeamAssignment(int32_t employee);
    int32_t ChooseBarSection(int32_t employee);
    int32_t RunStatusScreen(int32_t employee);
    // The status screen line i (clamped to 0..119) of the employee's profile:
    // its kind, the decimal numbers at the start of its text and after its
    // first blank (0 when there is none), the text itself, the colour (UI
    // colour 513, or palette colour n - 1) and the large-font bit.
    int32_t GetStatusEntryKind(int32_t i, int32_t e) const;
    int32_t GetStatusEntryNumber(int32_t i, int32_t e) const;
    int32_t GetStatusEntrySecondNumber(int32_t i, int32_t e) const;
    const char* GetStatusEntryText(int32_t i, int32_t e) const;
    int32_t GetStatusEntryColour(int32_t i, int32_t e) const;
    bool IsStatusEntryLarge(int32_t i, int32_t e) const;

private:
    static int32_t Clamp(int32_t v, int32_t lo, int32_t hi) {
        return v < lo ? lo : (v > hi ? hi : v);
    }
    int32_t Resolve(int32_t employee) const {
        return Clamp(employee == kCurrent ? m_currentEmployee : employee, 0, kCount - 1);
    }
    // The profile of bytes 80..87 of a record and a shift slot.
    const JobProfileRecord* FindProfile(uint64_t profiles, int32_t slot) const {
        // The five replacements and the default profile lie side by side
        // (bytes 80..85): one read of the eight bytes from 80 gives them all.
        static_assert(EmployeeRecord::kProfileNumber ==
                      EmployeeRecord::kShiftProfiles + EmployeeRecord::kShiftProfileCount);
        int32_t profile = static_cast<int32_t>((profiles >> 40) & 0xFF);
        const uint32_t index = static_cast<uint32_t>(slot) - 1;
        if (index < EmployeeRecord::kShiftProfileCount) {
            const int32_t replacement = static_cast<int32_t>((profiles >> (8 * index)) & 0xFF);
            if (replacement != 0)
                profile = replacement - 1;
        }
        return &m_profiles.At(profile);
    }
    // Notes the profile in force of employee n, or of every employee (-1).
    void NoteProfiles(int32_t n);
    // The shared readers of the profile in force: the byte read signed, and
    // a bit test.
    int32_t Byte(int32_t e, int32_t offset) const { return GetProfile(e)->GetInt8(offset); }
    bool Is(int32_t e, int32_t offset, int32_t value) const { return Byte(e, offset) == value; }
    bool Bit(int32_t e, int32_t offset, uint8_t mask) const {
        return GetProfile(e)->HasBits(offset, mask);
    }
    int32_t Role(int32_t e) const { return Byte(e, JobProfileRecord::kRoleCode); }
    bool InRole(int32_t e) const { return Role(e) >= 1 && Role(e) <= 9; }
    // "%s\r%s" of the user-language resource text and the employee's name,
    // shown until the user answers.
    void ShowRefusal(int32_t resId, int32_t employee);

    CJobProfileTable m_profiles;
    std::unique_ptr<EmployeeRecord[]> m_records;
    int32_t m_currentEmployee = -1;
    int32_t m_paymentEmployee = 0;
    int32_t m_permittedEmployee = 0;
    int32_t m_lastAccessRefresh = 0;
    int32_t m_terminalChecked = 1;
    int32_t m_clockedIn[kCount] = {};
    int32_t m_depositDue[kCount] = {};
    int32_t m_drawerOpen[kCount] = {};
    int32_t m_assigned[kCount] = {};
    int32_t m_shiftSlot[kCount] = {};
    // Per employee, the profile in force as last worked out and what it was
    // worked out from. Noted whenever the table itself changes the records
    // or the slots; bytes written through GetRecord only make GetProfile
    // work it out again.
    struct ProfileMemo {
        uint64_t profiles = 0;
        int32_t slot = 0;
        const JobProfileRecord* profile = nullptr;
    };
    ProfileMemo m_profileMemo[kCount];
};

extern CEmployeeTable g_employeeTable;
