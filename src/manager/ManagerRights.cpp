// The job-profile rights of the manager functions, and the getters of the
// employee record they read with them. Each reads the profile in force for
// the employee at the moment of the call.
#include "data/CommerceSetup.h"
#include "staff/EmployeeTable.h"

namespace {
// A stored bar section of -1 stands for the section that the set-up gives, whoever asks.
constexpr int32_t kStationSection = -1;
// A stored -2 is replaced by that same section only when the caller of GetBarSection passes a
// nonzero useDefault.
constexpr int32_t kDefaultSectionOnRequest = -2;
} // namespace

bool CEmployeeTable::MayManageForcedPriceBatches(int32_t e) const {
    return Bit(e, 2320, 0x08);
}
bool CEmployeeTable::MayViewTablesStatus(int32_t e) const {
    return Is(e, 135, 1);
}
// Asks for the value 0 where the other Is tests here ask for 1, so a profile holding 1 at this
// place does not give the right.
bool CEmployeeTable::MayEditCountdowns(int32_t e) const {
    return Is(e, 78, 0);
}
bool CEmployeeTable::MayTakeEmployeeDeposit(int32_t e) const {
    return Is(e, 115, 1);
}
bool CEmployeeTable::MayMakeFinalDeposit(int32_t e) const {
    return Bit(e, 2318, 0x20);
}
bool CEmployeeTable::MayChooseDepositDepartment(int32_t e) const {
    return Bit(e, 2318, 0x40);
}

// An employee without a department is refused before the profile bit is looked at, so setting the
// bit alone is not enough.
bool CEmployeeTable::MayAssignStationDepartment(int32_t e) const {
    return !HasNoDepartment(e) && Bit(e, 27, 0x01);
}

bool CEmployeeTable::HasRight27Bit2(int32_t e) const {
    return Bit(e, 27, 0x02);
}
bool CEmployeeTable::HasRight27Bit4(int32_t e) const {
    return Bit(e, 27, 0x04);
}
bool CEmployeeTable::HasRight27Bit8(int32_t e) const {
    return Bit(e, 27, 0x08);
}
bool CEmployeeTable::HasRight27Bit32(int32_t e) const {
    return Bit(e, 27, 0x20);
}

bool CEmployeeTable::IsBarSectionFixed(int32_t e) const {
    return Bit(e, 131, 0x40);
}
bool CEmployeeTable::MayPrintBarReport(int32_t e) const {
    return Bit(e, 131, 0x01);
}
bool CEmployeeTable::MayCloseBarShift(int32_t e) const {
    return Bit(e, 131, 0x02);
}

// Tests the section as stored, not through GetBarSection, which would already have replaced -1.
// With the bit set, a stored -1 refuses while -2 still passes.
bool CEmployeeTable::MayAssignBarKey(int32_t e) const {
    return Bit(e, 131, 0x04) && GetEmployee(e).GetInt16(EmployeeRecord::kBarSection) != -1;
}

bool CEmployeeTable::MayChooseBarSection(int32_t e) const {
    return Bit(e, 131, 0x10);
}
bool CEmployeeTable::SortsBarMemoryByEmployee(int32_t e) const {
    return Bit(e, 152, 0x40);
}

bool CEmployeeTable::MayEditInventoryItems(int32_t e) const {
    return Bit(e, 117, 0x01);
}
bool CEmployeeTable::MayBalanceInventory(int32_t e) const {
    return Bit(e, 117, 0x02);
}
bool CEmployeeTable::MaySeeAllLocations(int32_t e) const {
    return Bit(e, 117, 0x04);
}
bool CEmployeeTable::MayPrintInventoryReceipt(int32_t e) const {
    return Bit(e, 117, 0x10);
}
bool CEmployeeTable::MayTransferBetweenLocations(int32_t e) const {
    return Bit(e, 117, 0x20);
}
bool CEmployeeTable::MayReceivePurchases(int32_t e) const {
    return Bit(e, 117, 0x80);
}

bool CEmployeeTable::MayGenerateTickets(int32_t e) const {
    return Bit(e, 153, 0x04);
}
// A level rather than a bit: 1 and every higher value give the right.
bool CEmployeeTable::MayViewStatusScreen(int32_t e) const {
    return Byte(e, 2317) >= 1;
}

// The clamp keeps the result usable as an index of 0 to 39; a stored 200 gives 39.
int32_t CEmployeeTable::GetRequisitionTemplate(int32_t e) const {
    return Clamp(Byte(e, 134), 0, 39);
}

int32_t CEmployeeTable::GetDefaultRedirection(int32_t e) const {
    return Clamp(GetEmployee(e).GetInt8(EmployeeRecord::kRedirection), 0, 31);
}

// The record counts locations from 1 and the result counts from 0: a stored 1 gives 0 and 50 gives
// 49. A stored 0 means no location of the employee's own, so option 510 decides. Negative values
// clamp to 0 and take the same path.
int32_t CEmployeeTable::GetInventoryLocation(int32_t e) const {
    const int32_t v = Clamp(GetEmployee(e).GetInt8(EmployeeRecord::kInventoryLocation), 0, 50);
    return v == 0 ? g_commerceSetup.GetOption510() : v - 1;
}

// With useDefault 0 a stored -2 comes back as -2, so such a caller must be ready for a negative
// section. Other values pass through without a range check.
int32_t CEmployeeTable::GetBarSection(int32_t e, int32_t useDefault) const {
    const int32_t v = GetEmployee(e).GetInt16(EmployeeRecord::kBarSection);
    if (v == kStationSection || (v == kDefaultSectionOnRequest && useDefault != 0))
        return g_commerceSetup.GetBarSectionForMode(0, -1);
    return v;
}

int32_t CEmployeeTable::GetBarKey(int32_t e) const {
    return GetEmployee(e).GetInt16(EmployeeRecord::kBarKey);
}
