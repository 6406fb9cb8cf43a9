/*
 * Holds the employee records and answers questions about them by resolving an employee number,
 * reading bytes from his record or from the job profile in force, and clamping the result.
 * Loading, downloads and the server's access block feed this data, and each then calls
 * NoteProfiles so that GetProfile can return a remembered pointer instead of working the profile
 * out again. The access block supplies the shift slots, which can replace an employee's default
 * profile and thereby change his rights. The predicates at the end combine a profile bit or value
 * with a setting that must also allow the function.
 */
#include "staff/EmployeeTable.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/StationOptions.h"
#include "display/StatusBanner.h"
#include "link/ServerLink.h"
#include "staff/TimeClockConfig.h"

#include <cstring>

namespace {

// A text field copied into a scratch buffer, read up to its first NUL but
// never beyond its size.
const char* FieldText(const EmployeeRecord& record, int32_t offset, int32_t size) {
    char* out = NextScratchBuffer();
    // The extra byte leaves room for the terminator when a text fills its field, such as a name of
    // 75 characters.
    record.CopyText(static_cast<size_t>(offset), static_cast<size_t>(size), out,
                    static_cast<size_t>(size) + 1);
    return out;
}

// The length of a text field within its size.
int32_t FieldLength(const EmployeeRecord& record, int32_t offset, int32_t size) {
    int32_t n = 0;
    while (n < size && record.GetUInt8(static_cast<size_t>(offset + n)) != 0)
        ++n;
    return n;
}

} // namespace

CEmployeeTable::CEmployeeTable()
    : CRecordTable(0, kCount, 0), m_records(std::make_unique<EmployeeRecord[]>(kCount)) {
    // Needed before the first GetProfile: a blank memo holds zero bytes, slot 0 and a null
    // profile, so it would match an all-zero record and hand out null.
    NoteProfiles(-1);
}

// A negative n means all employees and is tested before Resolve, so kCurrent (-99) would also note
// everyone. The memo keeps a pointer to the profile, not a copy of its contents.
void CEmployeeTable::NoteProfiles(int32_t n) {
    const int32_t first = n < 0 ? 0 : Resolve(n);
    const int32_t end = n < 0 ? kCount : first + 1;
    for (int32_t k = first; k < end; ++k) {
        ProfileMemo& memo = m_profileMemo[k];
        memo.profiles = m_records[k].GetProfileWord();
        memo.slot = m_shiftSlot[k];
        memo.profile = FindProfile(memo.profiles, memo.slot);
    }
}

CEmployeeTable::~CEmployeeTable() = default;

uint8_t* CEmployeeTable::GetRecord(int32_t employee) {
    return m_records[Resolve(employee)].Bytes();
}

// The records lie side by side in one array, so the address of the first serves as the whole
// 86,400-byte block for loading and saving.
uint8_t* CEmployeeTable::GetData() {
    return m_records[0].Bytes();
}

void CEmployeeTable::Save() {
    if (g_statusBanner != nullptr)
        g_statusBanner->Show("EMPLOYES");
    SaveCacheFileLater(kFileName, GetData(), kDataSize);
    m_profiles.Save();
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
}

void CEmployeeTable::Load() {
    LoadCacheFile(kFileName, GetData(), kDataSize, 0);
    m_profiles.Load();
    // The file may have brought other profile numbers, so the memos are worked out afresh.
    NoteProfiles(-1);
}

const char* CEmployeeTable::GetName(int32_t employee) {
    return FieldText(m_records[Resolve(employee)], EmployeeRecord::kName,
                     EmployeeRecord::kNameSize);
}

int32_t CEmployeeTable::MapIndex(int32_t employee, int32_t lo, int32_t hi) {
    return CRecordTable::MapIndex(employee == kCurrent ? m_currentEmployee : employee, lo, hi);
}

// A number outside the range is refused rather than clamped; clamping 250 would overwrite employee
// 199. The item must hold both records, the profile starting at byte 432.
int32_t CEmployeeTable::StoreDownloadItem(int32_t number, const uint8_t* item) {
    if (item == nullptr || number < 0 || number >= kCount)
        return 0;
    std::memcpy(m_records[number].Bytes(), item, EmployeeRecord::kSize);
    std::memcpy(m_profiles.At(number).Bytes(), item + EmployeeRecord::kSize,
                JobProfileRecord::kSize);
    NoteProfiles(number);
    return 1;
}

int32_t CEmployeeTable::SetCurrent(int32_t employee) {
    // With nobody logged in, passing kCurrent resolves to 0 and makes employee 0 current.
    m_currentEmployee = Resolve(employee);
    NoteProfiles(m_currentEmployee);
    return 1;
}

int32_t CEmployeeTable::ClearCurrent() {
    // The value -1 is what HasCurrent tests; GetCurrent would still answer 0.
    m_currentEmployee = -1;
    return 1;
}

int32_t CEmployeeTable::SetPaymentEmployee(int32_t employee) {
    m_paymentEmployee = Resolve(employee);
    return 1;
}

int32_t CEmployeeTable::GetLanguage(int32_t employee) const {
    return GetEmployee(employee).GetInt8(EmployeeRecord::kLanguage);
}

bool CEmployeeTable::HasNoPin(int32_t employee) const {
    const EmployeeRecord& record = GetEmployee(employee);
    // The length is checked first, so a five-character code that merely begins with the no-PIN
    // value does not count.
    return FieldLength(record, EmployeeRecord::kPin, EmployeeRecord::kPinSize) == 4 &&
           std::memcmp(record.Bytes() + EmployeeRecord::kPin, EmployeeRecord::kNoPinCode, 4) == 0;
}

// The no-PIN value also has four characters and gives true here; use HasNoPin to tell it apart.
bool CEmployeeTable::HasFullPin(int32_t employee) const {
    return FieldLength(GetEmployee(employee), EmployeeRecord::kPin, EmployeeRecord::kPinSize) == 4;
}

const char* CEmployeeTable::GetPin(int32_t employee) const {
    return FieldText(GetEmployee(employee), EmployeeRecord::kPin, EmployeeRecord::kPinSize);
}

bool CEmployeeTable::HasPassword(int32_t employee) const {
    return !GetEmployee(employee).IsTextEmpty(EmployeeRecord::kPassword);
}

const char* CEmployeeTable::GetPassword(int32_t employee) const {
    return FieldText(GetEmployee(employee), EmployeeRecord::kPassword,
                     EmployeeRecord::kPasswordSize);
}

int32_t CEmployeeTable::GetSection(int32_t employee) const {
    return Clamp(GetEmployee(employee).GetInt8(EmployeeRecord::kSection), -1, 29);
}

int32_t CEmployeeTable::GetFloorPlan(int32_t employee) const {
    // The station's plan wins over the employee's. It is stored plus one, with 0 for none: 3 means
    // plan 2.
    const int32_t stationPlan = g_commerceSetup.GetStationFloorPlan();
    if (stationPlan != 0)
        return stationPlan - 1;
    const int32_t plan = Clamp(GetEmployee(employee).GetInt8(EmployeeRecord::kFloorPlan), 0, 100);
    // A stored 100 means no plan and is returned as -1.
    return plan == 100 ? -1 : plan;
}

int32_t CEmployeeTable::GetDepartment(int32_t employee) const {
    // Departments are stored plus one, so 5 gives 4. Both 0 and 1 give department 0;
    // HasNoDepartment tells them apart.
    return Clamp(GetEmployee(employee).GetInt8(EmployeeRecord::kDepartment) - 1, 0, 39);
}

bool CEmployeeTable::HasNoDepartment(int32_t employee) const {
    return GetEmployee(employee).GetInt8(EmployeeRecord::kDepartment) == 0;
}

// Code 1 means no drawer and gives -1, code 0 gives drawer 0, and other codes give drawer 1.
// MayOpenDrawer relies on the negative value.
int32_t CEmployeeTable::GetDrawer(int32_t employee) const {
    const int32_t code = GetEmployee(employee).GetInt8(EmployeeRecord::kDrawerCode);
    if (code == 1)
        return -1;
    return code == 0 ? 0 : 1;
}

bool CEmployeeTable::IsAllowedOnThisStation(int32_t employee) const {
    const int32_t station = GetEmployee(employee).GetUInt8(EmployeeRecord::kStation);
    // Station 0 in the record allows every station.
    return station == 0 || station == g_idStore.GetStationNumber();
}

const char* CEmployeeTable::GetPublicName(int32_t employee) const {
    const EmployeeRecord& record = GetEmployee(employee);
    if (!record.IsTextEmpty(EmployeeRecord::kPublicName))
        return FieldText(record, EmployeeRecord::kPublicName, EmployeeRecord::kPublicNameSize);
    return FieldText(record, EmployeeRecord::kName, EmployeeRecord::kNameSize);
}

int32_t CEmployeeTable::GetRecordValue159(int32_t employee) const {
    return GetEmployee(employee).GetUInt8(EmployeeRecord::kAutoEntry);
}

const char* CEmployeeTable::GetRecordText108(int32_t employee, int32_t k) const {
    const int32_t offset =
        Clamp(k, 0, 1) == 0 ? EmployeeRecord::kInfoLine1 : EmployeeRecord::kInfoLine2;
    return FieldText(GetEmployee(employee), offset, EmployeeRecord::kInfoLineSize);
}

int32_t CEmployeeTable::GetRecordValue170(int32_t employee) const {
    return Clamp(GetEmployee(employee).GetInt8(EmployeeRecord::kLinkedEmployee), 0, kCount - 1);
}

bool CEmployeeTable::HasRecordText86(int32_t employee) const {
    return !GetEmployee(employee).IsTextEmpty(EmployeeRecord::kTeamText);
}

int32_t CEmployeeTable::GetClockJob(int32_t employee, int32_t k) const {
    const int32_t offset =
        EmployeeRecord::kClockJobs + Clamp(k, 0, EmployeeRecord::kClockJobCount - 1);
    return Clamp(GetEmployee(employee).GetInt8(offset), 0, 39);
}

// Each byte packs one employee's states. For example, 0xB9 sets clocked in and assigned, leaves
// deposit and drawer clear, and gives slot (185 % 128) / 16 = 3; the top bit is ignored.
int32_t CEmployeeTable::SetAccessStates(const uint8_t* block) {
    if (block == nullptr)
        return 0;
    for (int32_t k = 0; k < kCount; ++k) {
        const uint32_t b = block[k];
        m_clockedIn[k] = (b & 0x01) != 0 ? 1 : 0;
        m_shiftSlot[k] = static_cast<int32_t>((b % 128) / 16);
        m_assigned[k] = (b & 0x08) != 0 ? 1 : 0;
        m_depositDue[k] = (b & 0x02) != 0 ? 1 : 0;
        m_drawerOpen[k] = (b & 0x04) != 0 ? 1 : 0;
    }
    // The slots take part in choosing the profile, so the memos must follow them. Slots 0, 6 and 7
    // leave the default profile in force.
    NoteProfiles(-1);
    m_lastAccessRefresh = GetNowSeconds();
    return 1;
}

int32_t CEmployeeTable::RefreshAccess(int32_t force) {
    const int64_t now = GetNowSeconds();
    // States up to five seconds old are reused and count as success. The sum is made in 64 bits so
    // that it cannot overflow.
    if (force == 0 && now <= static_cast<int64_t>(m_lastAccessRefresh) + kAccessRefreshSeconds)
        return 1;
    // On failure the old states and their time stay, so the next call tries again.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETACCESSYSTEME", 0, 0) == 0)
        return 0;
    uint8_t block[kAccessBlockSize] = {};
    g_serverLink->ReceiveBlock(block, kAccessBlockSize);
    g_serverLink->CloseRequest();
    SetAccessStates(block);
    return 1;
}

// Profile predicates that also read a configuration record.

int32_t CEmployeeTable::GetStartPageN(int32_t e, int32_t k) const {
    // Start pages are two-byte values, so entry 3 lies 6 bytes after the first; k is clamped to
    // the existing entries.
    const int32_t offset =
        JobProfileRecord::kStartPages + 2 * Clamp(k, 0, JobProfileRecord::kStartPageCount - 1);
    // Each menu accounts for 100 page numbers: with three menus the highest is 299.
    return Clamp(GetProfile(e)->GetInt16(static_cast<size_t>(offset)), 0,
                 g_settings.GetMenuCount() * 100 - 1);
}

// Profile byte 96 is a percentage: 5 on an amount of 80.00 gives 4.00. Zero gives no share.
double CEmployeeTable::ComputeBusboyShare(int32_t e, double amount) const {
    const int32_t percent = Byte(e, 96);
    return percent != 0 ? RoundMoney(amount * percent / 100) : 0.0;
}

bool CEmployeeTable::ReadingShowsDeposits(int32_t e) const {
    return g_settings.UsesDrawerManagement() && Bit(e, 125, 0x40);
}

bool CEmployeeTable::IsProfile128NotMinus1(int32_t e) const {
    return g_settings.IsOption27Set() && !Is(e, 128, -1);
}

bool CEmployeeTable::MayChargeMeal(int32_t e) const {
    return g_timeClockConfig.AllowsMealCharges() != 0 && Bit(e, 146, 0x02);
}

bool CEmployeeTable::MayGiveCashAdvance(int32_t e) const {
    return g_timeClockConfig.AllowsCashAdvances() != 0 && Bit(e, 146, 0x04);
}

// The bit is inverted: when set, the amount is not asked. Numbers of 200 or more are refused
// first, because the profile lookup would clamp them to employee 199; kCurrent is negative and
// passes.
bool CEmployeeTable::AsksMealAmount(int32_t e) const {
    return e < kCount && g_timeClockConfig.AllowsMealCharges() != 0 && !Bit(e, 146, 0x08);
}

bool CEmployeeTable::AsksCashAdvanceAmount(int32_t e) const {
    return e < kCount && g_timeClockConfig.AllowsCashAdvances() != 0 && !Bit(e, 146, 0x10);
}

bool CEmployeeTable::AsksPayingEmployeeForMeal(int32_t e) const {
    return g_timeClockConfig.AllowsMealCharges() != 0 && Bit(e, 146, 0x20);
}

bool CEmployeeTable::AsksPayingEmployeeForAdvance(int32_t e) const {
    return g_timeClockConfig.AllowsCashAdvances() != 0 && Bit(e, 146, 0x40);
}

bool CEmployeeTable::HasRight149Bit32(int32_t e) const {
    // The right counts only when there are at least two price levels.
    return g_settings.GetPriceLevelCount() >= 2 && Bit(e, 149, 0x20);
}

bool CEmployeeTable::MayViewOnBreakEmployees(int32_t e) const {
    return g_timeClockConfig.AllowsBreaks() != 0 && Bit(e, 150, 0x04);
}

bool CEmployeeTable::MayViewBalanceInfo(int32_t e) const {
    return g_stationOptions.IsOption53Set() && Bit(e, 2320, 0x01);
}
