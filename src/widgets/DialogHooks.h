#pragma once
// What the standard dialogs read from the configuration records and the staff
// table, which live in later folders. The application binds the real
// accessors at start-up; until then each call answers as a zeroed record
// would.
#include <cstdint>

struct DialogHooks {
    // CCommerceSetup::GetTitleLine: header line 0..4 of the title bar, at most 29 characters.
    const char* (*getTitleLine)(int32_t line) = nullptr;
    // CCommerceSetup::IsOption450Bit64: the keypad puts its digits in calculator order.
    int32_t (*isOption450Bit64)() = nullptr;
    // CIdStore::GetStationNumber: this station's number, 0..255.
    int32_t (*getStationNumber)() = nullptr;
    // CSettings::GetBusinessDayStart of g_settings: start of the business day holding time.
    int32_t (*getBusinessDayStart)(int32_t time, int32_t useDayChangeHour) = nullptr;
    // CEmployeeTable::HasRight100 of g_employeeTable (-99 = the current employee).
    int32_t (*hasRight100)(int32_t employee) = nullptr;
};

// Binds the accessors; a null member restores that accessor's zeroed-record answer.
void SetDialogHooks(const DialogHooks& hooks);

const char* HookGetTitleLine(int32_t line);
int32_t HookIsOption450Bit64();
int32_t HookGetStationNumber();
int32_t HookGetBusinessDayStart(int32_t time, int32_t useDayChangeHour);
int32_t HookHasRight100(int32_t employee);
