// The gates an employee passes before he works on this station, and the two
// server questions that guard the end of his work.
#include "staff/EmployeeTable.h"

#include "base/Text.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/TimeClockConfig.h"

#include <cstdio>
#include <cstring>

void CEmployeeTable::ShowRefusal(int32_t resId, int32_t employee) {
    char text[400];
    std::snprintf(text, sizeof text, "%s\r%s", GetResText(static_cast<uint32_t>(resId)),
                  GetNameAt(employee));
    ShowMessage(text, -1);
}

bool CEmployeeTable::IsDepositDue(int32_t employee) const {
    return g_settings.UsesDrawerManagement() && ChecksDepositAtLogin(kCurrent) &&
           UsesCashDrawers(kCurrent) && m_depositDue[Resolve(employee)] != 0;
}

bool CEmployeeTable::MustOpenDrawer(int32_t employee) const {
    return g_settings.UsesDrawerManagement() && RequiresOpenDrawer(employee) &&
           UsesCashDrawers(kCurrent) && m_drawerOpen[Resolve(employee)] == 0;
}

int32_t CEmployeeTable::CheckStationAccess(int32_t employee, int32_t skipClockIn) {
    const int32_t n = MapIndex(employee, 0, 0);
    // A failed refresh leaves the last block in force; with none received
    // yet the zeroed states would pass the deposit and drawer tests, so the
    // employee is refused instead.
    if (RefreshAccess(0) == 0 && m_lastAccessRefresh == 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    int32_t refusal = 0;
    if (IsUnassigned(n))
        refusal = kResNotAssigned;
    else if (MustOpenDrawer(n))
        refusal = kResOpenDrawer;
    else if (IsDepositDue(n))
        refusal = kResMakeDeposit;
    else if (skipClockIn == 0 && g_timeClockConfig.CheckClockIn(0, n) == 0)
        refusal = kResNotClockedIn;
    else if (HasNoAccess(n))
        refusal = kResAccessDenied;
    if (refusal == 0)
        return 1;
    ShowRefusal(refusal, n);
    return 0;
}

int32_t CEmployeeTable::CheckTerminal(int32_t employee) {
    const int32_t n = MapIndex(employee, 0, 0);
    // A request that cannot be opened is a local fault: the station is not
    // known to be this employee's, so he is refused.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CHECKTERMINAL", 0, static_cast<int16_t>(n)) == 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    uint8_t stationBytes[2] = {};
    uint8_t block[kAccessBlockSize] = {};
    g_serverLink->ReceiveBlock(stationBytes, sizeof stationBytes);
    g_serverLink->ReceiveBlock(block, kAccessBlockSize);
    g_serverLink->CloseRequest();
    SetAccessStates(block);
    int16_t station = 0;
    std::memcpy(&station, stationBytes, sizeof station);
    if (station != 0 && station != g_idStore.GetStationNumber()) {
        char text[300];
        std::snprintf(text, sizeof text, GetResText(kResAssignedElsewhere),
                      static_cast<long>(station));
        ShowMessage(text, -1);
        return 0;
    }
    m_terminalChecked = 1;
    return 1;
}

int32_t CEmployeeTable::CheckQueueLane(int32_t employee) {
    const int32_t n = MapIndex(employee, 0, 0);
    if (!IsQueueLaneMode2(n))
        return 0;
    // A request that cannot be opened is an objection: the lane is not known
    // to be empty.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CHECKQUEUELANE", 0, static_cast<int16_t>(n)) == 0)
        return 1;
    uint8_t answer = 0;
    g_serverLink->ReceiveBlock(&answer, 1);
    g_serverLink->CloseRequest();
    return answer == 1 ? 1 : 0;
}

int32_t CEmployeeTable::GetDriverStatus(int32_t employee) {
    const int32_t n = MapIndex(employee, 0, 0);
    if (!IsDriver(n) || g_deliverySettings.IsDispatchMode() == 0)
        return 1;
    // A request that cannot be opened is an objection: the driver is not
    // known to be back.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETDRIVERSTATUS", 0, static_cast<int16_t>(n)) == 0)
        return 0;
    uint8_t answer = 0;
    g_serverLink->ReceiveBlock(&answer, 1);
    g_serverLink->CloseRequest();
    return answer == 0 ? 0 : 1;
}
