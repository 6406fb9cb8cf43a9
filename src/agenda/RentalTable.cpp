/*
 * Keeps this station's copy of the rentals in step with the server. FetchRentalTimes refreshes the
 * times that the state and duration methods read. OpenRental brings one rental into m_current,
 * starting or voiding changes it there, and SaveRental sends it back and gives up the hold. There
 * is room for one held rental only, so it must be saved before a different one is opened.
 */
#include "agenda/RentalTable.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

#include <cstdint>
#include <cstdio>

namespace {

int16_t Employee() {
    return static_cast<int16_t>(g_employeeTable.GetCurrent());
}

int32_t Receive(void* buffer, int32_t count) {
    return g_serverLink->ReceiveBlock(buffer, count);
}

// Integer division drops the remainder: 1000 / 300 * 300 gives 900.
int32_t RoundDown(int32_t t) {
    return t / CRentalTable::kRoundSeconds * CRentalTable::kRoundSeconds;
}

} // namespace

CRentalTable::CRentalTable() : CRecordTable(0, kCount, 0) {}

const char* CRentalTable::GetName(int32_t position) {
    return GetItem(position).GetName();
}

int32_t CRentalTable::FetchRentalTimes() {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETALLLOCATION", 0, Employee()) == 0)
        return 0;
    g_serverLink->ReceiveBlock(m_times[0].Bytes(), kTimesSize);
    g_serverLink->CloseRequest();
    return 1;
}

// Expects m_current to be filled already. Start and end are copied into the list so that
// HasStarted and HasEnded agree with the rental before the next fetch; the holding station stays
// as last fetched.
void CRentalTable::TakeReceivedRental(int32_t index) {
    index = MapIndex(index, 0, 0);
    m_times[index].SetStart(m_current.GetStart());
    m_times[index].SetEnd(m_current.GetEnd());
    m_currentIndex = index;
}

int32_t CRentalTable::OpenRental(int32_t position) {
    int32_t index = MapIndex(position, 0, 0);
    // The save comes before the request because the reply overwrites m_current. If it fails, the
    // old rental stays held.
    if (m_currentIndex != kNoneHeld && m_currentIndex != index && SaveRental() == 0)
        return 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETLOCATION", static_cast<int16_t>(index), Employee()) == 0)
        return 0;
    int32_t status = ReceiveRental(index, Receive);
    g_serverLink->CloseRequest();
    if (status > 0) {
        // Another workstation has it open: its number is the status.
        char text[kScratchBufferSize];
        std::snprintf(text, sizeof text, GetResText(kResRentalHeldElsewhere),
                      static_cast<long>(status));
        ShowMessage(text, 0);
        return 0;
    }
    return 1;
}

int32_t CRentalTable::SaveRental() {
    if (m_currentIndex == kNoneHeld)
        return 0;
    m_currentIndex = MapIndex(m_currentIndex, 0, 0);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("PUTLOCATION", static_cast<int16_t>(m_currentIndex),
                                  Employee()) == 0)
        return 0;
    g_serverLink->SendBlock(m_current.Bytes(), RentalRecord::kSize);
    g_serverLink->CloseRequest();
    // Reset only after sending, so when the request cannot be opened the rental is still held and
    // can be saved again.
    m_currentIndex = kNoneHeld;
    return 1;
}

int32_t CRentalTable::StoreHeld() {
    // SaveRental resets m_currentIndex, so the index is kept here to take the rental again.
    const int32_t held = m_currentIndex;
    if (held == kNoneHeld)
        return 1;
    return SaveRental() != 0 ? OpenRental(held) : 0;
}

int32_t CRentalTable::StartRental() {
    if (m_currentIndex == kNoneHeld)
        return 0;
    m_current.SetStart(RoundDown(GetNowSeconds()));
    m_current.SetRentalNumber(m_currentIndex + 1);
    m_current.SetServiceNumber(0);
    SaveRental();
    return 0;
}

int32_t CRentalTable::VoidRental() {
    if (m_currentIndex == kNoneHeld)
        return 0;
    m_current.Clear();
    SaveRental();
    return 0;
}

int32_t CRentalTable::IsHeld(int32_t position) {
    return GetTimes(position).GetHoldingStation() != 0 ? 1 : 0;
}

int32_t CRentalTable::HasStarted(int32_t position) {
    return IsValidTime(GetTimes(position).GetStart());
}

int32_t CRentalTable::HasEnded(int32_t position) {
    return IsValidTime(GetTimes(position).GetEnd());
}

int32_t CRentalTable::RoundStartTime(int32_t position) {
    RentalTimesEntry& times = GetTimes(position);
    times.SetStart(RoundDown(times.GetStart()));
    return times.GetStart();
}

int32_t CRentalTable::RoundEndTime(int32_t position) {
    RentalTimesEntry& times = GetTimes(position);
    times.SetEnd(RoundDown(times.GetEnd()));
    return times.GetEnd();
}

// Rounding also changes the times in the list. A start of 1000 becomes 900; with the rental still
// running and now at 2000, the difference of 1100 gives 900 seconds. The 64-bit values keep the
// subtraction from overflowing.
int32_t CRentalTable::GetElapsedSeconds(int32_t position) {
    if (HasStarted(position) == 0)
        return 0;
    int64_t start = RoundStartTime(position);
    int64_t end = HasEnded(position) != 0 ? RoundEndTime(position) : GetNowSeconds();
    int64_t elapsed = (end - start) / kRoundSeconds * kRoundSeconds;
    // A device clock far outside the valid times cannot wrap the result.
    if (elapsed > INT32_MAX)
        return INT32_MAX / kRoundSeconds * kRoundSeconds;
    if (elapsed < INT32_MIN)
        return INT32_MIN / kRoundSeconds * kRoundSeconds;
    return static_cast<int32_t>(elapsed);
}
