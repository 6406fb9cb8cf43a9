// The transfer locks of one or two tables, which the table opening, the
// table operations and the payment screens take and release around their
// work. Running bills (10,000 and up) are locked and released like tables.
#include "order/OrderDocument.h"

#include "data/StationJournal.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"

namespace {

constexpr int16_t kStateGone = 255;
constexpr int16_t kStateInUse = 254;

// A table 100..999, a running bill 10,000 and up, or a delivery.
bool IsLockable(int32_t table) {
    return (table >= 100 && table <= 999) || table < 0 || table >= 10000;
}

} // namespace

int32_t COrderDocument::SendTableUnlock(int32_t first, int32_t second) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("TRANSFERTABLEUNLOCK", static_cast<int16_t>(first),
                                  static_cast<int16_t>(second)) == 0)
        return 0;
    g_serverLink->CloseRequest();
    return 1;
}

int32_t COrderDocument::LockTransferTables(int32_t from, int32_t to) {
    if (!IsLockable(from) || (to != 0 && !IsLockable(to))) {
        ShowMessageRes(kResIllegalData, -1);
        return 0;
    }
    g_stationJournal.CheckBeforeTransfer(from, to);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("TRANSFERTABLELOCK", static_cast<int16_t>(from),
                                  static_cast<int16_t>(to)) == 0)
        return 0;
    int16_t words[4] = {};
    g_serverLink->ReceiveBlock(&words[0], sizeof words[0]);
    g_serverLink->ReceiveBlock(&words[1], sizeof words[1]);
    if (to != 0) {
        g_serverLink->ReceiveBlock(&words[2], sizeof words[2]);
        g_serverLink->ReceiveBlock(&words[3], sizeof words[3]);
    }
    g_serverLink->CloseRequest();
    const auto refused = [&](int16_t state) {
        return words[0] == state || (to != 0 && words[2] == state);
    };
    if (refused(kStateGone)) {
        UnlockTransferTables(from, to);
        ShowMessageRes(kResNoLongerExists, -1);
        return 0;
    }
    if (refused(kStateInUse)) {
        UnlockTransferTables(from, to);
        ShowMessageRes(kResBeingAccessed, -1);
        return 0;
    }
    return 1;
}

int32_t COrderDocument::UnlockTransferTables(int32_t from, int32_t to) {
    if (!IsLockable(from) || (to != 0 && !IsLockable(to)))
        return 0;
    return SendTableUnlock(from, to);
}
