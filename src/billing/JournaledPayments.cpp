#include "billing/JournaledPayments.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "data/StationJournal.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "order/OrderRecords.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using J = CStationJournal;
using R = OrderBillRecord;

bool SameMoney(double a, double b) {
    return std::fabs(RoundMoney(a) - RoundMoney(b)) < 0.005;
}

// The bill's slot still holds the request in flight as the order was saved
// with it: the bill's own look-up takes it.
bool HoldsMarker(const OrderDataRecord& d, int32_t b, const J::Entry& e) {
    for (int32_t p = 0; p < R::kPayments; ++p)
        if (d.GetBillPaymentMode(b, p) == e.mode && d.GetBillPaymentAmount(b, p) == 0.0f &&
            d.GetBillPaymentRef(b, p) == e.requestId)
            return true;
    return false;
}

void WriteSlot(OrderDataRecord& d, int32_t b, int32_t p, int32_t mode, double amount,
               int32_t reference, int16_t transaction) {
    const size_t at = static_cast<size_t>(p);
    d.SetBillByte(b, R::kPaymentModes + at, static_cast<uint8_t>(mode));
    d.SetBillFloat(b, R::kPaymentAmounts + 4 * at, static_cast<float>(amount));
    d.SetBillInt32(b, R::kPaymentRefs + 4 * at, reference);
    d.SetBillInt16(b, R::kPaymentWords + 2 * at, transaction);
}

// Writes the payment (a void takes its charge off again); false when the
// bill holds it as it is already, or a void finds no such charge, or no slot
// is free.
bool ApplyPayment(OrderDataRecord& d, int32_t b, const J::Entry& e, double amount,
                  int16_t transaction) {
    if (amount < 0) {
        for (int32_t p = 0; p < R::kPayments; ++p)
            if (d.GetBillPaymentMode(b, p) == e.mode &&
                SameMoney(d.GetBillPaymentAmount(b, p), -amount)) {
                WriteSlot(d, b, p, 0, 0, 0, 0);
                return true;
            }
        return false;
    }
    for (int32_t p = 0; p < R::kPayments; ++p)
        if (d.GetBillPaymentMode(b, p) == e.mode &&
            SameMoney(d.GetBillPaymentAmount(b, p), amount) &&
            (e.requestId == 0 || d.GetBillPaymentRef(b, p) == e.requestId ||
             d.GetBillInt16(b, R::kPaymentWords + 2 * static_cast<size_t>(p)) == transaction))
            return false;
    const auto isFree = [&](int32_t p) {
        return p >= 0 && p < R::kPayments && d.GetBillPaymentMode(b, p) == 0 &&
               d.GetBillPaymentAmount(b, p) == 0.0f;
    };
    int32_t slot = isFree(e.slot) ? e.slot : -1;
    for (int32_t p = 0; p < R::kPayments && slot < 0; ++p)
        if (isFree(p))
            slot = p;
    if (slot < 0)
        return false;
    WriteSlot(d, b, slot, e.mode, amount, e.requestId, transaction);
    return true;
}

// The question of a payment left without its answer; true for OUI.
bool AskCashier(const J::Entry& e) {
    const uint32_t question = e.kind == J::Kind::RoomCharge     ? kResJournalAskFrontDesk
                              : e.kind == J::Kind::MemberCharge ? kResJournalAskClub
                                                                : kResJournalAskTerminal;
    char money[40];
    std::snprintf(money, sizeof money, "%s", FormatMoney(e.amount, 0, -1));
    char text[400];
    std::snprintf(text, sizeof text, GetResText(question), g_paymentModes.GetName(e.mode), money,
                  e.tag);
    CMessageBox box(0, text);
    return box.Run() == 1;
}

} // namespace

double OwedOnBill(COrderDocument& order, int32_t b) {
    const CBill* bill = order.BuildBill(0, b);
    return bill != nullptr ? bill->GetBalanceDue(SettlementMode::OpenBill, -1) : 0;
}

void KeepCardTip(COrderDocument& order, int32_t b, int32_t mode, double owed, double charged) {
    const double tip = RoundMoney(charged - owed);
    if (!g_paymentModes.IsEftMode(mode) || owed <= 0 || tip < 0.005)
        return;
    OrderDataRecord& d = order.LiveData();
    d.SetBillFloat(b, R::kAdjustment,
                   static_cast<float>(RoundMoney(d.GetBillFloat(b, R::kAdjustment) + tip)));
}

bool ResolveJournaledPayments(COrderDocument& order, int32_t b) {
    OrderDataRecord& d = order.LiveData();
    const int32_t number = d.GetOrderNumber();
    std::vector<J::Entry> left;
    for (const J::Entry& e : g_stationJournal.Entries())
        // A bill made again since may no longer be there: its payments come
        // to the first bill opened.
        if (e.earlier && e.kind != J::Kind::Save && e.kind != J::Kind::GiftLoad &&
            e.order == number && number != 0 &&
            (e.bill == b || e.bill < 0 || e.bill >= COrderDocument::kBills ||
             !order.IsBillUsed(e.bill, 1)))
            left.push_back(e);
    bool changed = false;
    std::vector<int32_t> outcomes;
    for (const J::Entry& e : left) {
        if (e.state == J::State::Asked && e.requestId != 0 && HoldsMarker(d, b, e)) {
            g_stationJournal.Finish(e.id);
            continue;
        }
        double amount = e.amount;
        int16_t transaction = e.transaction;
        bool paid = e.state != J::State::Asked;
        if (!paid && e.requestId != 0 && e.amount > 0 &&
            (e.kind == J::Kind::Card || e.kind == J::Kind::SmartCard)) {
            const int32_t outcome =
                g_eftContext.LookUpPendingRequest(e.mode, e.requestId, &amount, &transaction);
            outcomes.push_back(outcome);
            paid = outcome == CEftContext::kPendingApproved;
        } else if (!paid) {
            paid = AskCashier(e);
        }
        const double owed = paid && amount > 0 ? OwedOnBill(order, b) : 0;
        if (paid && ApplyPayment(d, b, e, amount, transaction)) {
            KeepCardTip(order, b, e.mode, owed, amount);
            g_stationJournal.SetConfirmed(e.id);
            changed = true;
        } else {
            g_stationJournal.Finish(e.id);
        }
    }
    // A save that fails leaves the confirmed entries in the journal: the next
    // save of the order, or the next start, carries them. The cashier is told
    // what the look-ups found once it is saved.
    if (changed)
        static_cast<void>(order.PutTableNoCommand(0, 0));
    for (const int32_t outcome : outcomes)
        CEftContext::TellPendingOutcome(outcome);
    return changed;
}
