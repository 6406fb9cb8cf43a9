/*
 * Sorts card and smart-card operations into journal kinds with a refund flag, and closes a journal
 * entry once its exchange is over. The kind functions decide whether an operation is journalled at
 * all; the refund flag they set later gives the settled amount its sign in End.
 */
#include "payments/CardJournal.h"

#include "payments/EftContext.h"
#include "payments/SmartCardRecords.h"

namespace cardjournal {

bool KindOfEft(int32_t operation, CStationJournal::Kind* kind, bool* refund) {
    switch (operation) {
    case CEftContext::kOpPurchase:
    case CEftContext::kOpPurchaseWithAuth:
    case CEftContext::kOpPreAuth:
    case CEftContext::kOpCompletion:
    case CEftContext::kOpPreAuthWithAuth:
        *refund = false;
        break;
    case CEftContext::kOpRefund:
    case CEftContext::kOpVoid:
        *refund = true;
        break;
    default:
        return false;
    }
    *kind = CStationJournal::Kind::Card;
    return true;
}

bool KindOfSmartCard(int32_t operation, CStationJournal::Kind* kind, bool* refund) {
    // The gift card's own operations: its activation and load, its unload.
    constexpr int32_t kActivate = 2;
    constexpr int32_t kRefund = 4;
    constexpr int32_t kAdd = 5;
    constexpr int32_t kRemove = 6;
    using S = SmartCardRequestRecord;
    // Operations from kOpFidelity up are brought back to their base number, so pay and refund
    // match in both ranges.
    const int32_t own = operation >= S::kOpFidelity ? operation - S::kOpFidelity : operation;
    if (own == S::kOpPay || own == kRefund) {
        *kind = CStationJournal::Kind::SmartCard;
        *refund = own == kRefund;
        return true;
    }
    // Compares the operation as passed, not the reduced own.
    if (operation == kActivate || operation == kAdd || operation == kRemove) {
        *kind = CStationJournal::Kind::GiftLoad;
        *refund = operation == kRemove;
        return true;
    }
    return false;
}

void End(uint32_t entry, int32_t result, int32_t requestId, bool question, bool approved,
         double amount, bool refund) {
    if (entry == 0)
        return;
    // Without a result, an entry is finished only if no request id was received; otherwise it
    // stays open.
    if (result == 0) {
        if (requestId == 0)
            g_stationJournal.Finish(entry);
        return;
    }
    if (question) {
        g_stationJournal.Finish(entry);
        return;
    }
    // A refund of 12.50 is settled as -12.50.
    g_stationJournal.SetOutcome(entry, approved, refund ? -amount : amount,
                                static_cast<int16_t>(requestId));
}

} // namespace cardjournal
