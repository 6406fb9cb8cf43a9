// The print and settle loop: each bill of the order built, given its segment
// and preset payment, settled on the settlement screen (or in cash when All
// cash was asked), marked settled and its receipts printed.
#include "billing/PrintAndSettle.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillSummary.h"
#include "billing/JournaledPayments.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementPayments.h"
#include "billing/SettlementScreen.h"
#include "billing/TipSelection.h"
#include "catalogue/DiscountTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "order/OrderRecords.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "printing/BillPrintContext.h"
#include "printing/BillPrinter.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace {

// Kinds handed to PrintBill; PrintAllBills passes 0 for its ordinary copies.
constexpr int32_t kPrintKindReceipt = 98;
constexpr int32_t kPrintKindRecorder = 99;
constexpr int32_t kPrintKindVoidCopy = 5;

using R = OrderBillRecord;

bool IsPlainQuick(const COrderDocument& order) {
    return order.IsQuickService();
}

// Wider than IsPlainQuick: it adds modes 5 and 6. The settle loop saves the order after each
// settled bill for these kinds only.
bool IsQuickKind(const COrderDocument& order) {
    return order.IsQuickService() || order.IsQuickServiceMode5() || order.IsQuickServiceMode6();
}

// The employee whose drawer and training count for the bill: the current
// one with role 4 or 9, else the given one.
int32_t DrawerEmployee(int32_t other) {
    const int32_t current = g_employeeTable.GetCurrent();
    return g_employeeTable.IsRole4Or9(current) ? current : other;
}

// The void order's "For who?": an employee confirmed becomes the owner. An
// empty list keeps the owner, since nobody could ever be confirmed.
void AskVoidOwner(COrderDocument& order) {
    // Leaving the list or declining the question brings the list back; only a confirmed employee
    // or an empty list ends the loop. The inner block destroys the chooser before the question box
    // opens.
    for (;;) {
        int32_t chosen = -1;
        int32_t listed = 0;
        {
            CEmployeeListScreen chooser(GetResText(kResForWho));
            chooser.SetFetchWorking();
            chooser.FetchStatus();
            int32_t candidates[CEmployeeTable::kCount];
            listed = chooser.BuildCandidates(candidates);
            if (listed > 0)
                chosen = chooser.Run(0);
        }
        if (chosen >= 0) {
            char text[200];
            std::snprintf(text, sizeof text, GetResText(kResVoidFor),
                          g_employeeTable.GetNameAt(chosen));
            CMessageBox box(0, text);
            if (box.Run() == 1) {
                order.SetOwnerEmployee(chosen);
                return;
            }
        } else if (listed == 0) {
            return;
        }
    }
}

// A payment slot of the bill record holds an amount that an outside party
// approved: settled again, the bill keeps its payments, since that party
// charged them already.
bool HoldsChargedPayment(const OrderDataRecord& d, int32_t b) {
    // One such slot is enough, because the settle loop keeps or clears the slots of a bill
    // together. The test is for nonzero, so a negative amount given back counts as well.
    for (int32_t p = 0; p < R::kPayments; ++p)
        if (d.GetBillPaymentAmount(b, p) != 0.0f &&
            g_paymentModes.IsChargedOutside(d.GetBillPaymentMode(b, p)))
            return true;
    return false;
}

// The refund of a closed invoice: its first bill takes the payments given
// back in their own modes when it holds none yet (the bills may have been
// made again since). True when it took them.
bool TakeHeldRefunds(const COrderDocument& order, OrderDataRecord& d) {
    if (order.GetHeldRefundCount() == 0)
        return false;
    // A single amount already on the first bill means that the refunds were taken earlier or that
    // other payments stand there, so nothing is overwritten.
    for (int32_t p = 0; p < R::kPayments; ++p)
        if (d.GetBillPaymentAmount(0, p) != 0.0f)
            return false;
    for (int32_t k = 0; k < order.GetHeldRefundCount() && k < R::kPayments; ++k) {
        const ReversedPayment& r = order.GetHeldRefund(k);
        // The four fields lie in separate arrays of different widths. For k = 2 the mode is 2
        // bytes into its array, the amount and the reference 8 bytes into theirs, and the
        // transaction word 4.
        const size_t at = static_cast<size_t>(k);
        d.SetBillByte(0, R::kPaymentModes + at, static_cast<uint8_t>(r.mode));
        d.SetBillFloat(0, R::kPaymentAmounts + 4 * at, r.amount);
        d.SetBillInt32(0, R::kPaymentRefs + 4 * at, r.reference);
        d.SetBillInt16(0, R::kPaymentWords + 2 * at, r.trxId);
    }
    return true;
}

// A card or smart-card request that the bill record holds in flight (its
// mode with its request id and no amount) is looked up before the bill is settled again:
// approved, the slot takes the amount; otherwise it is cleared. The order is
// saved with the outcome. True when a slot changed.
bool ResolvePendingCards(COrderDocument& order, int32_t b) {
    OrderDataRecord& d = order.LiveData();
    std::vector<int32_t> outcomes;
    for (int32_t p = 0; p < R::kPayments; ++p) {
        const size_t at = static_cast<size_t>(p);
        // The lookup works on this local copy and changes it in place; the record is written back
        // below only when the call reports a change.
        CEftContext::PaymentSlot slot{d.GetBillPaymentMode(b, p), d.GetBillPaymentAmount(b, p),
                                      d.GetBillPaymentRef(b, p),
                                      d.GetBillInt16(b, R::kPaymentWords + 2 * at)};
        if (!g_eftContext.ResolvePendingSlot(slot))
            continue;
        // The debt is read while the record still lacks the approved amount, and KeepCardTip
        // compares the two afterwards. Moved below the writes, it would already reflect the
        // payment. A cleared slot has no amount, so 0 is passed.
        const double owed = slot.amount > 0.0f ? OwedOnBill(order, b) : 0;
        d.SetBillByte(b, R::kPaymentModes + at, static_cast<uint8_t>(slot.mode));
        d.SetBillFloat(b, R::kPaymentAmounts + 4 * at, slot.amount);
        d.SetBillInt32(b, R::kPaymentRefs + 4 * at, slot.reference);
        d.SetBillInt16(b, R::kPaymentWords + 2 * at, slot.transaction);
        KeepCardTip(order, b, slot.mode, owed, slot.amount);
        outcomes.push_back(slot.outcome);
    }
    // Unsaved, the resolved slots stay in the order and go with its next
    // save; the bill is built again from them either way. The cashier is
    // told the outcomes once they are saved.
    if (!outcomes.empty())
        static_cast<void>(order.PutTableNoCommand(0, 0));
    for (const int32_t outcome : outcomes)
        CEftContext::TellPendingOutcome(outcome);
    return !outcomes.empty();
}

} // namespace

// The first matching test decides, so the order of the branches matters. The text sits in a
// scratch buffer that later calls may reuse, so it should be used at once or copied. An order of
// no listed kind gives an empty title.
const char* FormatOrderTitle(COrderDocument& order) {
    char* out = NextScratchBuffer();
    // Tables are numbered from 100 in the order, so table 112 shows as 12. Deliveries use negative
    // numbers instead, and -7 shows as 7.
    const long shown = order.GetTableNumber() - 100;
    if (order.IsExistingTableOrder())
        std::snprintf(out, kScratchBufferSize, "%s#%ld", GetResText(kResTable), shown);
    else if (order.IsExistingRunningBill())
        std::snprintf(out, kScratchBufferSize, "%s", GetResText(kResRunningBill));
    else if (order.IsNewTableOrder())
        std::snprintf(out, kScratchBufferSize, "%s#%ld", g_settings.GetTakeOutLabel(0), shown);
    else if (order.IsQuickServiceMode5())
        std::snprintf(out, kScratchBufferSize, "%s", g_settings.GetQueueLaneLabel());
    else if (order.IsQuickServiceMode6())
        std::snprintf(out, kScratchBufferSize, "%s", GetResText(kResVoidNote));
    else if (order.IsQuickService())
        std::snprintf(out, kScratchBufferSize, "%s", GetResText(kResQuickService));
    else if (order.IsDelivery())
        std::snprintf(out, kScratchBufferSize, "%s#%ld", GetResText(kResDelivery),
                      static_cast<long>(-order.GetTableNumber()));
    else
        out[0] = 0;
    return out;
}

// Returns the index of the chosen bill, -1 on exit or when no bill is used, and -2 for all cash.
// With a single used bill the answer is given without a screen.
int32_t RunBillChooser(COrderDocument& order) {
    std::vector<int32_t> bills;
    for (int32_t b = 0; b < COrderDocument::kBills; ++b)
        if (order.IsBillUsed(b, 1))
            bills.push_back(b);
    const int32_t n = static_cast<int32_t>(bills.size());
    if (n == 0)
        return -1;
    if (n == 1)
        return bills[0];
    int32_t page = 0;
    const int32_t current = g_employeeTable.GetCurrent();
    // All cash needs the profile's permission and is withheld from an employee who has right 119
    // while the cash mode is active.
    const bool allCashShown = g_employeeTable.ProfileAllows140Bit8(current) &&
                              !(g_employeeTable.HasRight119(current) &&
                                g_paymentModes.IsActive(CPaymentModeTable::kCash));
    for (;;) {
        // -99 means that nothing has been decided yet, and is chosen apart from the bill indexes
        // and from -1 and -2. As long as it stays, the outer loop draws the screen again.
        int32_t result = -99;
        {
            CScreenWindow window(0, 1, 0, 0);
            window.SetUseInnerCoords(0);
            CButton previous(3, 3, 49, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
            if (page >= 1)
                previous.Draw();
            else
                previous.SetVisible(0);
            CButton next(190, 3, 236, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
            // Pages hold four bills. With 4 bills (4 - 1) / 4 is 0 and there is no next page; with
            // 5 it is 1, so page 0 offers the arrow.
            if (page < (n - 1) / 4)
                next.Draw();
            else
                next.SetVisible(0);
            window.DrawTextCentred(120, 10, 5, GetUiColor(kUiPrintBillTitleText),
                                   FormatOrderTitle(order), -1, 0);
            std::unique_ptr<CButton> panels[4];
            int32_t panelBill[4] = {-1, -1, -1, -1};
            for (int32_t c = 0; c < 2; ++c) {
                for (int32_t r = 0; r < 2; ++r) {
                    // Panels fill downwards first, then to the right: on page 1 the right column's
                    // upper panel has c = 1 and r = 0, so it shows list entry 6 in slot 2.
                    const int32_t k = page * 4 + 2 * c + r;
                    if (k >= n)
                        continue;
                    const int32_t slot = 2 * c + r;
                    // Each panel measures 116 by 120. The lower right one, with c = 1 and r = 1,
                    // runs from 119,143 to 235,263.
                    panels[slot] = std::make_unique<CButton>(
                        3 + 116 * c, 23 + 120 * r, 3 + 116 * (c + 1), 23 + 120 * (r + 1),
                        GetUiColor(kUiPrintBillFill), "", 0, &window, 0);
                    panels[slot]->Draw();
                    CBill* built = order.BuildBill(0, bills[static_cast<size_t>(k)]);
                    if (built != nullptr)
                        ShowBillSummary(*built, SettlementMode::OpenBill, *panels[slot], 0, nullptr,
                                        0, 0);
                    panelBill[slot] = bills[static_cast<size_t>(k)];
                }
            }
            CButton allCash(80, 288, 159, 316, GetUiColor(kUiAllCashFill), kResAllCash,
                            GetUiColor(kUiAllCashInk), &window, 0);
            if (allCashShown)
                allCash.Draw();
            else
                allCash.SetVisible(0);
            CButton exit(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                         GetUiColor(kUiExitInk), &window, 0);
            exit.Draw();
            WaitForInput(1, 0);
            // The panels are asked first, and the buttons below count only while the result is
            // still undecided, so a chosen bill is never overridden. Slots without a bill have a
            // null panel and are passed over.
            for (int32_t slot = 0; slot < 4; ++slot)
                if (panels[slot] != nullptr && panels[slot]->IsClicked() != 0)
                    result = panelBill[slot];
            if (result == -99 && allCash.IsClicked() != 0) {
                // An employee who can't settle gets the message and then the same screen again,
                // because the result is left at -99.
                if (g_employeeTable.CannotSettle(current))
                    ShowMessageRes(kResNotAvailable, -1);
                else
                    result = -2;
            }
            if (result == -99 && previous.IsClicked() != 0)
                --page;
            if (result == -99 && next.IsClicked() != 0)
                ++page;
            if (result == -99 && exit.IsClicked() != 0)
                result = -1;
        }
        if (result != -99)
            return result;
    }
}

// Runs rounds over the chosen bills until one finds every bill settled, then returns 1. Leaving
// the chooser or the settlement screen, or a bill that can't be built, returns 0; a screen result
// from 100 to 199 is handed to the caller unchanged. Bills settled before such a return keep their
// settled state.
int32_t RunPrintAndSettleLoop(COrderDocument& order, int32_t invoice, int32_t firstNew,
                              int32_t useChooser, const int32_t* changedFlags) {
    OrderDataRecord& d = order.LiveData();
    OrderScreenArea& screen = order.ScreenArea();
    std::vector<int32_t> list;
    bool paymentsKept[COrderDocument::kBills] = {};
    if (invoice != -1) {
        // With an invoice given, only the first used bill that carries its number is taken.
        for (int32_t b = 0; b < COrderDocument::kBills; ++b) {
            if (order.IsBillUsed(b, 1) && d.GetBillInt32(b, R::kInvoiceNumber) == invoice) {
                list.push_back(b);
                break;
            }
        }
    } else {
        for (int32_t b = 0; b < COrderDocument::kBills; ++b) {
            // Bills from firstNew on are new; earlier ones come along only when flagged as
            // changed, and those keep their payments. With firstNew 2 and only bill 1 flagged, the
            // list is 1, 2, 3 and so on, as far as they are used, and bill 1 keeps what was paid.
            const bool flagged = changedFlags != nullptr && changedFlags[b] != 0;
            if ((b < firstNew && !flagged) || !order.IsBillUsed(b, 1))
                continue;
            list.push_back(b);
            if (b < firstNew)
                paymentsKept[b] = true;
        }
    }
    const int32_t count = static_cast<int32_t>(list.size());
    std::vector<bool> done(list.size(), false);
    bool cashRun = false;
    if (order.IsQuickServiceMode5() && screen.presetPaymentMode == 0) {
        // Presets are stored as mode + 1, so that 0 can mean none although cash is mode 0. The
        // queue lane mode 28 is stored as 29.
        screen.presetPaymentMode = CPaymentModeTable::kQueueLaneMode + 1;
        screen.presetAmount = 0;
    }
    bool allCash = false;
    bool segmentChosen = false;
    int32_t segment = 0;
    const int32_t current = g_employeeTable.GetCurrent();
    const bool quickKindOrder = order.IsDelivery() || IsPlainQuick(order) ||
                                order.IsNewTableOrder() || order.IsQuickServiceMode5();

    for (;;) {
        bool processed = false;
        int32_t i = 0;
        bool retry = false;
        while (i < count) {
            // The chooser comes up again before each bill, but not for a retry, which must stay on
            // the same bill, nor once all cash has been asked. Deliveries go through their bills
            // in order.
            if (count > 1 && !allCash && !retry && useChooser != 0 && !order.IsDelivery()) {
                const int32_t r = RunBillChooser(order);
                if (r == -2) {
                    allCash = true;
                } else if (r < 0) {
                    return 0;
                } else {
                    // The chooser answers with a bill index, while this loop counts positions in
                    // the list, so the index is looked up.
                    for (int32_t k = 0; k < count; ++k)
                        if (list[static_cast<size_t>(k)] == r)
                            i = k;
                }
            }
            const int32_t b = list[static_cast<size_t>(i)];
            retry = false;
            // The built bill is a picture of the order's record. After each change to the record
            // below it has to be built again, or the screen and the receipts would work from old
            // figures.
            CBill* bill = order.BuildBill(0, b);
            if (bill == nullptr)
                return 0;
            // The segment.
            if (g_deliverySettings.TestByte35Bit1() != 0 &&
                (order.IsDelivery() ||
                 ((IsPlainQuick(order) || order.IsNewTableOrder()) && order.HasClient())) &&
                g_client.HasByte4701() != 0) {
                // The client's own segment goes before the question: when the delivery settings
                // ask for it, the selection screen isn't shown.
                d.SetBillByte(b, R::kByte200, static_cast<uint8_t>(g_client.GetSegmentIndex()));
                bill = order.BuildBill(0, b);
                segmentChosen = true;
            } else if (g_settings.IsOption201Equal2()) {
                // Quick, take-out, queue lane and delivery orders are asked once and reuse the
                // answer for their other bills; the rest are asked for each bill. Leaving the
                // selection writes nothing and doesn't count as an answer.
                if (!segmentChosen || !quickKindOrder) {
                    const int32_t chosen =
                        RunSegmentSelection(*bill, SettlementMode::OpenBill, b, 1);
                    if (chosen != -1) {
                        d.SetBillByte(b, R::kByte200, static_cast<uint8_t>(chosen));
                        bill = order.BuildBill(0, b);
                        segmentChosen = true;
                        segment = chosen;
                    }
                } else {
                    d.SetBillByte(b, R::kByte200, static_cast<uint8_t>(segment));
                    bill = order.BuildBill(0, b);
                }
            }
            // The preset payment.
            if (screen.presetPaymentMode == 0 &&
                ((!g_commerceSetup.IsOption450Bit16() && !order.IsDelivery()) ||
                 (g_deliverySettings.IsByte7Clear() == 0 && order.IsDelivery()) ||
                 (!g_settings.IsOption13() && IsPlainQuick(order)) ||
                 g_employeeTable.IsBartender(current))) {
                // Cash is preset only where nothing was preset before, and is stored as 1 because
                // its mode is 0. A quick service order with option 20 gets the no-amount marker in
                // place of a zero amount.
                screen.presetPaymentMode = CPaymentModeTable::kCash + 1;
                screen.presetAmount =
                    IsPlainQuick(order) && g_settings.IsOption20() ? kNoPresetAmount : 0;
            }
            // Settled bills are passed over without setting processed. A round that meets only
            // such bills therefore ends the outer loop.
            if (done[static_cast<size_t>(i)]) {
                ++i;
                continue;
            }
            processed = true;
            bool training = false;
            bool openDrawer = false;
            // What an earlier run left in flight on this bill first, then the
            // card requests the saved order holds.
            const bool journaled = ResolveJournaledPayments(order, b);
            // The card lookup stands first in the condition so that it runs in every case; with
            // journaled on the left, a true value would skip it.
            if (ResolvePendingCards(order, b) || journaled)
                bill = order.BuildBill(0, b);
            // Held refunds go to the first bill only, after the lookups, so that an amount they
            // have just brought in is seen and keeps the refunds out.
            if (b == 0 && TakeHeldRefunds(order, d))
                bill = order.BuildBill(0, b);
            // Tested after the three steps above, so that amounts they put in the slots are
            // protected from the clearing below.
            if (HoldsChargedPayment(d, b))
                paymentsKept[b] = true;
            if (!paymentsKept[b]) {
                // Payments left from an earlier settlement are wiped, all four fields of each slot
                // with the adjustment, so that the bill starts out fully owed.
                for (int32_t p = 0; p < R::kPayments; ++p) {
                    d.SetBillInt16(b, R::kPaymentWords + 2 * static_cast<size_t>(p), 0);
                    d.SetBillFloat(b, R::kPaymentAmounts + 4 * static_cast<size_t>(p), 0.0f);
                    d.SetBillByte(b, R::kPaymentModes + static_cast<size_t>(p), 0);
                    d.SetBillInt32(b, R::kPaymentRefs + 4 * static_cast<size_t>(p), 0);
                }
                d.SetBillFloat(b, R::kAdjustment, 0.0f);
                bill = order.BuildBill(0, b);
            }
            // Set only after the last rebuild above, so that it goes on the bill that is actually
            // settled.
            bill->SetMemberChargeReference(d.Bytes() + OrderDataRecord::BillAt(b) + R::kBillText);
            // This start value stands whenever the screen is skipped: once a cash run is under way
            // or all cash was asked, the bill goes straight to the cash branch.
            int32_t result = kSettleAllCash;
            if (!cashRun && !allCash) {
                std::unique_ptr<CBill> copy(new (std::nothrow) CBill);
                if (copy == nullptr) {
                    ShowMessageRes(kResInternalError, -1);
                    result = -1;
                } else {
                    // The screen works on a copy of its own, and the outcome is copied back
                    // afterwards. The pending message is saved before that and restored after the
                    // copy is gone, since it has to outlive both.
                    copy->CopyFrom(*bill);
                    result = RunSettlementScreen(*copy, SettlementMode::OpenBill, b,
                                                 screen.presetPaymentMode, screen.presetAmount);
                    copy->SavePendingMessage();
                    bill->CopyFrom(*copy);
                    copy.reset();
                    bill->RestorePendingMessage();
                }
            }
            // A preset serves one bill only. Cleared here, it is worked out afresh for the next
            // one.
            screen.presetPaymentMode = 0;
            if (result >= 100 && result <= 199)
                return result;
            if (result == kSettleExit)
                return 0;
            if (result == kSettleAllCash) {
                // A bill that requires a member can't be closed in cash until one is on it.
                if (!bill->NeedsMember() || bill->GetMemberNumber() != 0) {
                    const int32_t who = DrawerEmployee(bill->GetEmployeeIndex());
                    // The drawer and the training notice belong to the first bill of a cash run.
                    // Later bills of the run load their member and record the bill's totals
                    // instead.
                    if (!cashRun) {
                        // A bill with a zero subtotal doesn't open the drawer, nor does a delivery
                        // unless its settings allow it.
                        if (bill->GetSubtotal(0, 0) != 0.0 &&
                            (!order.IsDelivery() || g_deliverySettings.IsByte14Clear() != 0)) {
                            openDrawer = true;
                            if (g_employeeTable.MustWaitForDrawer(who)) {
                                // Adding 1 turns a drawer number of -1 into 0, which is then
                                // skipped; the state query takes the number without the 1. Any
                                // state but 3 makes the cashier see the waiting message.
                                const int32_t drawer = g_employeeTable.GetDrawer(who) + 1;
                                if (drawer != 0 &&
                                    g_commerceSetup.GetDrawerState(drawer - 1, 0) != 3)
                                    bill->SetPendingMessage(GetResText(kResWaitingForDrawer));
                            }
                        }
                        training =
                            g_employeeTable.IsTrainee(DrawerEmployee(order.GetOwnerEmployee()));
                    } else if (bill->GetMemberNumber() != 0) {
                        g_clubMember.LoadById(bill->GetMemberNumber() - 1, 0, 0);
                        g_clubMember.SnapshotBillTotals(*bill, 1);
                    }
                    cashRun = true;
                    for (int32_t p = 0; p < R::kPayments; ++p) {
                        // The first empty slot takes the whole balance and the loop ends there, so
                        // earlier payments stay. On a bill of 50 with 20 already paid in slot 0,
                        // slot 1 gets 30 in cash.
                        if (d.GetBillPaymentAmount(b, p) != 0.0f)
                            continue;
                        d.SetBillFloat(
                            b, R::kPaymentAmounts + 4 * static_cast<size_t>(p),
                            static_cast<float>(bill->GetBalanceDue(SettlementMode::OpenBill, -1)));
                        d.SetBillByte(b, R::kPaymentModes + static_cast<size_t>(p),
                                      CPaymentModeTable::kCash);
                        break;
                    }
                    // Follows the cash entry, and the tip due is stored as the bill's adjustment
                    // before the bill is marked done.
                    g_clubMember.SyncBillCharge(*bill);
                    d.SetBillFloat(b, R::kAdjustment,
                                   static_cast<float>(bill->GetTipDue(SettlementMode::OpenBill)));
                    done[static_cast<size_t>(i)] = true;
                } else {
                    ShowMessageRes(kResMandatoryMember, -1);
                    cashRun = false;
                    // The position isn't advanced on a retry and the chooser is skipped, so this
                    // same bill is taken up again before any other.
                    retry = true;
                }
            } else if (result == kSettleDone) {
                done[static_cast<size_t>(i)] = true;
                training = g_employeeTable.IsTrainee(DrawerEmployee(order.GetOwnerEmployee()));
            }
            if (done[static_cast<size_t>(i)]) {
                order.SendMemberAssignment(current, d.GetBillInt32(b, R::kInvoiceNumber));
                if (!order.IsDelivery()) {
                    for (int32_t e = 0; e < R::kEntries; ++e) {
                        // Entries from 1 to 100 point to block entry - 1, so entry 1 means block
                        // 0. Adding the settled mark moves the reference out of its plain form;
                        // entries outside that range are left as they are.
                        const int32_t ref = d.GetBillEntry(b, e);
                        if (ref < 1 || ref > 100)
                            continue;
                        d.SetBillEntry(b, e,
                                       static_cast<int16_t>(ref + OrderDataRecord::kSettledMark));
                        // Several bills may point to the same block. The test keeps the mark from
                        // being added to it a second time.
                        const int32_t status = d.GetBlockUsed(ref - 1);
                        if (status < OrderDataRecord::kSettledMark)
                            d.SetBlockUsed(ref - 1, static_cast<int16_t>(
                                                        status + OrderDataRecord::kSettledMark));
                    }
                }
                // The bill is rebuilt to take in the payments and marks just written, and its
                // pending message is carried across the rebuild.
                bill->SavePendingMessage();
                bill = order.BuildBill(0, b);
                bill->RestorePendingMessage();
                // Queue lane orders open no drawer and print nothing at this point; they are still
                // saved below.
                if (!order.IsQuickServiceMode5()) {
                    if (order.IsQuickServiceMode6() &&
                        (g_employeeTable.IsRole5Or9(current) || g_employeeTable.IsRole3(current)))
                        AskVoidOwner(order);
                    int32_t receipts = 0;
                    // Quick service and mode 6 orders open the drawer however they were paid;
                    // others only when the cash branch asked for it.
                    if (openDrawer || order.IsQuickServiceMode6() || IsPlainQuick(order))
                        g_employeeTable.OpenCashDrawer(DrawerEmployee(bill->GetEmployeeIndex()),
                                                       -1);
                    if (order.IsQuickServiceMode6() || IsPlainQuick(order)) {
                        if (bill->GetDiscountNumber() != 0)
                            g_discountTable.PrintAuthorizationForm(
                                bill->GetServiceType(), bill->GetTableNumber(),
                                bill->GetDiscountAmount(),
                                static_cast<int16_t>(bill->GetEmployeeNumber()),
                                bill->GetDiscountNumber(), bill->GetBillNumber(), 0.0, bill,
                                nullptr);
                        bool memberCharge = false;
                        for (int32_t p = 0; p < R::kPayments; ++p)
                            if (bill->GetPaymentAmount(p) != 0.0f &&
                                bill->GetPaymentMode(p) == CPaymentModeTable::kMemberChargeMode)
                                memberCharge = true;
                        int32_t deferred = 0;
                        // The number returned is passed on to the second call below, which runs
                        // for every kind of order that gets here. The deferred flag is asked for
                        // only in this first call.
                        receipts = ReprintPaymentReceipts(*bill, SettlementMode::OpenBill, b,
                                                          &deferred, 0);
                        // Nothing is printed here while a receipt is deferred. Otherwise the bill
                        // prints when option 258 is clear and the recorder isn't skipped, or when
                        // a member charge is on it and the club's option asks for it.
                        if (deferred == 0 &&
                            ((g_settings.IsOption258Clear() && screen.recorderSkip == 0) ||
                             (memberCharge && g_clubMember.TestOptionByte52Bit1() != 0)))
                            PrintBill(*bill, b, 0, kPrintKindReceipt, 0, 0, nullptr, nullptr,
                                      nullptr);
                        if (IsPlainQuick(order) && g_settings.IsOption31OneOrTwo())
                            PrintNumberTicket(*bill);
                    }
                    ReprintPaymentReceipts(*bill, SettlementMode::OpenBill, b, nullptr, receipts);
                }
                // The bill is settled, saved or not.
                if (IsQuickKind(order))
                    static_cast<void>(order.PutTable(1, 0));
                // The message waits until the receipts are out and the order has gone to be saved,
                // so that a box left open doesn't hold them up.
                bill->ShowPendingMessage();
                if (training)
                    ShowMessageRes(kResThisIsTraining, -1);
            }
            if (!retry)
                ++i;
        }
        // Nothing was left to settle in this round, so all listed bills are done.
        if (!processed)
            return 1;
    }
}

// Prints void copies of one bill, or of all with 9999, for deliveries only. An index out of range
// makes the loop empty: -1 gives a range from 0 to -1, and the result is still 1.
int32_t PrintVoidBills(COrderDocument& order, int32_t bill, int32_t option) {
    if (!order.IsDelivery())
        return 0;
    OrderDataRecord& d = order.LiveData();
    const int32_t first = bill == 9999 ? 0 : bill;
    const int32_t last = bill == 9999 ? COrderDocument::kBills - 1 : bill;
    for (int32_t b = std::max(0, first); b <= std::min(last, COrderDocument::kBills - 1); ++b) {
        if (!order.IsBillUsed(b, 0))
            continue;
        // The quantities are negated in the live order because the bill is built from it, so 3 of
        // an item print as -3. They must be put back on every path; an exit added between here and
        // the restoring loop would leave the order negative.
        float saved[COrderDocument::kLines];
        for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
            saved[l] = d.GetLineQuantity(b, l);
            d.SetLineQuantity(b, l, -saved[l]);
        }
        CBill* built = order.BuildBill(0, b);
        if (built != nullptr && built->HasBillableLine()) {
            // The void mark goes on the order's separate print bill, so the built bill stays
            // unmarked.
            CBill& print = order.GetPrintBill();
            print.CopyFrom(*built);
            print.MarkVoidCopy();
            PrintBill(print, b, 0, kPrintKindVoidCopy, option, 0, nullptr, nullptr, nullptr);
        }
        for (int32_t l = 0; l < COrderDocument::kLines; ++l)
            d.SetLineQuantity(b, l, saved[l]);
    }
    return 1;
}

// Prints each used bill of a delivery that has a billable line, through the order's print bill.
int32_t PrintAllBills(COrderDocument& order) {
    if (!order.IsDelivery())
        return 0;
    for (int32_t b = 0; b < COrderDocument::kBills; ++b) {
        if (!order.IsBillUsed(b, 0))
            continue;
        CBill* built = order.BuildBill(0, b);
        if (built == nullptr || !built->HasBillableLine())
            continue;
        CBill& print = order.GetPrintBill();
        print.CopyFrom(*built);
        PrintBill(print, b, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    }
    // The order's mode is set once after the loop, even when no bill had anything to print.
    order.LiveData().SetOrderMode(4);
    return 1;
}

int32_t PrintBillThroughRecorder(COrderDocument& order, int32_t bill) {
    // A bill whose recorded print count isn't zero has been through the recorder already and is
    // refused, as is any bill while the recorder is missing or inactive.
    if (bill < 0 || bill >= COrderDocument::kBills ||
        order.LiveData().GetBillByte(bill, OrderBillPrintFields::kRecordedPrintCount) != 0 ||
        !g_settings.HasSalesRecorder() || !g_settings.IsSalesRecorderActive())
        return 0;
    // The earlier invoices the bill replaces are gathered (and cleared from
    // the order) and printed with it, so that they can be matched.
    int32_t invoices[100] = {};
    int32_t times[100] = {};
    double amounts[100] = {};
    // The three arrays run in parallel, with room for 100 invoices, and count says how many
    // entries are filled.
    const int32_t count = order.CollectEarlierInvoices(bill, 0, invoices, times, amounts, 1);
    // PrintBill takes the amounts as floats, so they are narrowed into a second array; the entries
    // past count stay 0.
    float amountsF[100] = {};
    for (int32_t k = 0; k < count; ++k)
        amountsF[k] = static_cast<float>(amounts[k]);
    // Built only after the gathering, which changes the order, so that the bill reflects the order
    // as it now stands.
    CBill* built = order.BuildBill(0, bill);
    if (built == nullptr)
        return 0;
    PrintBill(*built, bill, 0, kPrintKindRecorder, 0, count, invoices, times, amountsF);
    return 1;
}
