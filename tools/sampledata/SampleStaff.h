#pragma once
// The sample restaurant's staff: employees with their job profiles, the
// punch reasons, the break types and the access states the server reports
// when nothing else is asked.
#include <cstdint>

class CEmployeeTable;
class CPunchReasonTable;

// Employee numbers. The keypad number is the employee number + 1 and each
// login code is 1000 + the keypad number, except the no-PIN one: "1" or
// "1001" is Marie.
constexpr int32_t kSampleWaiter = 0; // "1001", no password; shift slot 2 makes her a head waiter
constexpr int32_t kSampleWaiterWithPassword = 1; // "1002", password "12", section 1
constexpr int32_t kSampleCashier = 2;        // "1003", password "45", owes deposits, needs a drawer
constexpr int32_t kSampleDeliveryWaiter = 3; // "1004", a waiter who starts in delivery
constexpr int32_t kSampleOtherStation = 4;   // "1005", a waiter allowed on station 2 only
constexpr int32_t kSampleManager = 5; // "1006", password "123", may do every guarded operation
constexpr int32_t kSampleManagerBarSection = 1;
constexpr int32_t kSampleManagerBarKey = 2;
constexpr int32_t kSampleBartender = 6;       // "1007", role 2, queue lane mode 2, must be assigned
constexpr int32_t kSampleBartenderBarKey = 1; // he pours at kSampleManagerBarSection
constexpr int32_t kSampleNoPin = 7;           // "8315": never identified on the terminal
constexpr int32_t kSampleNoAccess = 8;        // "1009", role 7: refused at login
constexpr int32_t kSampleTrainee = 9;         // "1010", role 0, English
constexpr int32_t kSampleDriver = 10;         // "1011", role 6
constexpr int32_t kSampleNoRights = 11;       // "1012", a waiter whose profile grants nothing
constexpr int32_t kSampleEmployeeCount = 12;

// The only station the employee kSampleOtherStation may work on.
constexpr int32_t kSampleOtherStationNumber = 2;

// What each one types at the login keypad, and the passwords asked after it.
constexpr const char* kSampleWaiterPin = "1001";
constexpr const char* kSampleWaiterWithPasswordPin = "1002";
constexpr const char* kSampleWaiterPassword = "12";
constexpr const char* kSampleCashierPin = "1003";
constexpr const char* kSampleCashierPassword = "45";
constexpr const char* kSampleDeliveryWaiterPin = "1004";
constexpr const char* kSampleOtherStationPin = "1005";
constexpr const char* kSampleManagerPin = "1006";
constexpr const char* kSampleManagerPassword = "123";
constexpr const char* kSampleBartenderPin = "1007";
constexpr const char* kSampleNoAccessPin = "1009";
constexpr const char* kSampleTraineePin = "1010";
constexpr const char* kSampleDriverPin = "1011";
constexpr const char* kSampleNoRightsPin = "1012";
// The manager's badge: a card read whose first four characters are his code.
constexpr const char* kSampleManagerBadge = ";1006123";

// Job profile numbers.
constexpr int32_t kSampleProfileManager = 0;
constexpr int32_t kSampleProfileWaiter = 1;
constexpr int32_t kSampleProfileCashier = 2;
constexpr int32_t kSampleProfileTrainee = 3;
constexpr int32_t kSampleProfileDriver = 4;
constexpr int32_t kSampleProfileNoAccess = 5;
constexpr int32_t kSampleProfileHeadWaiter = 6; // the waiter's profile in shift slot 2
constexpr int32_t kSampleProfileBartender = 7;
// The waiter's rights, but another employee's table is announced as his.
constexpr int32_t kSampleProfileOwnTablesWaiter = 8;
// The waiter's rights, starting in delivery.
constexpr int32_t kSampleProfileDeliveryWaiter = 9;

// A waiter's profile without any right of the manager functions.
constexpr int32_t kSampleProfileNoRights = 10;

// The manager's department (record byte 169, the department number + 1)
// and his sales-recorder identification.
constexpr int32_t kSampleManagerDepartmentByte = 5;
constexpr const char* kSampleManagerRecorderCode = "GERANT";
constexpr const char* kSampleManagerRecorderPassword = "7788";

// The supplier of kSampleWaiter's automatic paid-out after a deposit.
constexpr int32_t kSampleWaiterSupplier = 2;

// The section of kSampleWaiterWithPassword (every other employee has all).
constexpr int32_t kSampleWaiterWithPasswordSection = 1;

// Fills the employees and their profiles (everything else zero).
void BuildSampleStaff(CEmployeeTable& table);
// Three reasons at positions 0..2.
void BuildSamplePunchReasons(CPunchReasonTable& table);
// The access byte of an employee assigned to the station.
constexpr uint8_t kSampleAccessAssigned = 0x08;
// The 200-byte access block: nobody clocked in or owing anything; only the
// bartender is assigned to the station.
void BuildSampleAccessBlock(uint8_t* block);
// The 1,080-byte block of the 40 break types: positions 0, 1 and 3 in use.
void BuildSampleBreakTypes(uint8_t* block);
