// The settlement screen: entry, one pass per input (the screen is rebuilt
// each time), the tender step and the completion of the bill.
#include "billing/SettlementScreen.h"

#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "base/Wipe.h"
#include "billing/Bill.h"
#include "billing/BillSummary.h"
#include "billing/InvoiceRequests.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementHelpers.h"
#include "billing/SettlementPayments.h"
#include "billing/SettlementPrompts.h"
#include "billing/SettlementState.h"
#include "billing/SettlementTender.h"
#include "catalogue/DiscountTable.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/StationJournal.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/Font.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"
#include "printing/BillPrinter.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/Panel.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Modes 0 to 26 can stand on the grid, six to a page, so pages start at 0, 6, 12, 18 and 24, and
// the last one shows three modes at most.
constexpr int32_t kLastGridMode = 26;
constexpr int32_t kGridPageSize = 6;

int32_t Colour(int32_t id) {
    return GetUiColor(id);
}

bool IsQuickServiceOrder() {
    return g_orderDoc.IsQuickService() || g_orderDoc.IsQuickServiceMode5() ||
           g_orderDoc.IsQuickServiceMode6();
}

void EmptySlot(CBill& bill, int32_t slot) {
    // The mode has to be cleared along with the amount: EnterScreen counts a slot with an amount
    // of 0 but a mode left in it as an earlier payment.
    BillDataBlock& data = bill.Data();
    data.SetPaymentMode(slot, 0);
    data.SetPaymentAmount(slot, 0);
    data.SetPaymentReference(slot, 0);
    data.SetPaymentTrxId(slot, 0);
}

// The header of the mode; numbered tells that the bill lists its blocks.
void BuildHeader(const SettlementState& s, char* out, size_t size, bool* numbered) {
    const CBill& bill = *s.bill;
    *numbered = false;
    // The title stays empty for a mode without a case below, and for a bill that is none of the
    // kinds tested.
    out[0] = 0;
    switch (s.mode) {
    case SettlementMode::PaidIn:
        std::snprintf(out, size, "%s", GetResText(kResPaidIn));
        return;
    case SettlementMode::Deposit:
        std::snprintf(out, size, "%s", GetResText(kResReservationDeposit));
        return;
    case SettlementMode::MemberAccount:
        std::snprintf(out, size, "%s", GetResText(kResMemberAccount));
        return;
    case SettlementMode::MemberPrepaid:
        std::snprintf(out, size, "%s", GetResText(kResMemberPrepaid));
        return;
    case SettlementMode::SmartCardSale:
    case SettlementMode::GiftCardActivation:
        std::snprintf(out, size, "%s", GetResText(kResGiftCard));
        return;
    case SettlementMode::OpenBill:
    case SettlementMode::ClosedBill:
        break;
    default:
        return;
    }
    // Table and take-out numbers are stored 100 above the number shown, delivery numbers as
    // negatives: 112 is printed as #12 and -7 as #7. The first kind that matches decides the
    // title.
    const long table = static_cast<long>(bill.GetTableNumber());
    if (bill.IsTableBill()) {
        std::snprintf(out, size, "%s#%ld", GetResText(kResTable), table - 100);
        *numbered = true;
    } else if (bill.IsRunningBill()) {
        std::snprintf(out, size, "%s %.10s", GetResText(kResRunningBill),
                      bill.GetRunningBillName());
        *numbered = true;
    } else if (bill.IsTakeOutBill()) {
        std::snprintf(out, size, "%s#%ld", g_settings.GetTakeOutLabel(0), table - 100);
        *numbered = true;
    } else if (bill.IsQueueLaneBill()) {
        std::snprintf(out, size, "%s", g_settings.GetQueueLaneLabel());
    } else if (bill.IsQuickServiceBill()) {
        int32_t used = std::snprintf(out, size, "%s", GetResText(kResQuickService));
        // The ticket number is added behind the label, except while the open bill of a mode 6
        // order is being settled.
        if (bill.GetTicketNumber() != 0 && g_settings.IsOption31TwoOrThree() &&
            (s.mode != SettlementMode::OpenBill || !g_orderDoc.IsQuickServiceMode6()))
            std::snprintf(out + used, size - static_cast<size_t>(used), "#%d",
                          static_cast<int>(bill.GetTicketNumber()));
    } else if (bill.IsDeliveryBill()) {
        std::snprintf(out, size, "%s#%ld", GetResText(kResDelivery), -table);
        *numbered = true;
    }
}

// Entry steps, once per call.
void EnterScreen(SettlementState& s, int32_t presetMode, double presetAmount) {
    // The order of these steps matters. Leftover transfers are removed first, then earlier
    // payments are detected, then a recalled mode becomes ClosedBill, and a transfer is booked
    // last. Booked sooner, it would set hadPayments and change which buttons DecideOffers gives.
    CBill& bill = *s.bill;
    bill.ClearPendingMessage();
    g_clubMember.Detach();
    if (s.mode == SettlementMode::OpenBill) {
        for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
            // A transfer line from an earlier visit is removed and saved at once. The steps below
            // book it afresh, from the bill's transfer amounts or from the pending payment, so it
            // cannot be counted twice.
            if (bill.GetPaymentAmount(slot) != 0 &&
                bill.GetPaymentMode(slot) == CPaymentModeTable::kTransferMode) {
                bill.Data().SetPaymentMode(slot, 0);
                bill.Data().SetPaymentAmount(slot, 0);
                bill.Data().SetPaymentReference(slot, 0);
                SavePaymentLines(bill, s.mode, s.billIndex);
            }
        }
    }
    // A recalled queue-lane bill can carry a placeholder payment in slot 0. Its amount is kept in
    // the state, and CompleteBill later picks the print source by placeholderSetAside.
    if (s.mode == SettlementMode::RecalledQueueLane &&
        bill.GetPaymentMode(0) == CPaymentModeTable::kQueueLaneMode) {
        s.placeholderSetAside = true;
        s.placeholderAmount = bill.GetPaymentAmount(0);
        bool used = false;
        for (int32_t slot = 1; slot < BillDataBlock::kSlots; ++slot)
            if (bill.GetPaymentAmount(slot) != 0 || bill.GetPaymentMode(slot) != 0)
                used = true;
        // With nothing but the placeholder the slots are emptied and hadPayments stays false, so
        // the bill is settled like one not yet paid. If another slot is in use, the payments stay
        // and count as earlier ones.
        if (!used) {
            for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot)
                EmptySlot(bill, slot);
        } else {
            s.hadPayments = true;
            if (bill.GetPaymentAmount(0) == 0) {
                bill.Data().SetPaymentMode(0, 0);
                s.changed = true;
            }
        }
    } else {
        for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot)
            if (bill.GetPaymentAmount(slot) != 0 || bill.GetPaymentMode(slot) != 0)
                s.hadPayments = true;
    }
    // From here on a recalled bill is treated as a closed one. What it was recalled from survives
    // in s.origin and s.recalledFrom, which RunSettlementScreen fills before it calls this
    // function.
    if (IsRecalledMode(s.mode))
        s.mode = SettlementMode::ClosedBill;
    if (s.mode == SettlementMode::ClosedBill) {
        if (bill.IsDeliveryBill())
            g_client.Fetch(bill.GetClientNumber() - 1);
        // The last used slot ends up selected, counted from 1: with slots 0 and 2 in use
        // selectedSlot becomes 3, and 0 means that no payment is selected.
        for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot)
            if (bill.GetPaymentAmount(slot) != 0)
                s.selectedSlot = slot + 1;
    }
    s.gridPage = 0;
    bool transfers = false;
    if (s.mode == SettlementMode::OpenBill) {
        // The bill's transfers become one payment in index 4, the last slot, with the sign turned:
        // transfers adding up to 12.50 are stored as a payment of -12.50. The sum is rounded first
        // so that a tiny remainder does not create a payment.
        double sum = 0;
        for (int32_t i = 0; i < BillDataBlock::kTransfers; ++i)
            sum += bill.Data().GetTransferAmount(i);
        sum = RoundMoney(sum);
        if (sum != 0) {
            bill.Data().SetPaymentMode(4, CPaymentModeTable::kTransferMode);
            bill.Data().SetPaymentAmount(4, static_cast<float>(-sum));
            bill.Data().SetPaymentReference(4, 0);
            SavePaymentLines(bill, s.mode, s.billIndex);
            s.transferReceived = true;
            transfers = true;
        }
    }
    // The pending payment is used when the bill has no transfers of its own, and not when the
    // caller's preset asks for the whole balance. It goes to the same slot, index 4, which
    // selectedSlot counts as 5.
    if (!transfers && g_idStore.GetPendingPaymentValue() != 0 &&
        g_idStore.GetPendingPaymentAmount() != 0 && !(presetMode != 0 && presetAmount == 0) &&
        s.mode == SettlementMode::OpenBill) {
        bill.Data().SetPaymentMode(4, CPaymentModeTable::kTransferMode);
        bill.Data().SetPaymentAmount(4, static_cast<float>(-g_idStore.GetPendingPaymentAmount()));
        bill.Data().SetPaymentReference(4, g_idStore.GetPendingPaymentValue());
        s.selectedSlot = 5;
        SavePaymentLines(bill, s.mode, s.billIndex);
        s.transferReceived = true;
    }
    // noSkip withholds the exit and skip buttons in DecideOffers and blocks the early way out
    // after a cancelled quick-service preset in TakePayment.
    if (s.mode == SettlementMode::OpenBill &&
        (g_orderDoc.IsDispatchedDelivery() ||
         (g_orderDoc.IsQuickService() && g_settings.IsOption6Bit4())))
        s.noSkip = true;
    // s.mode is already ClosedBill for a recalled bill here, so such a bill gets the same argument
    // as one opened closed.
    g_clubMember.SnapshotBillTotals(bill, s.mode == SettlementMode::ClosedBill ? 0 : 1);
    g_eftContext.ResetForOperation(0);
    if (s.mode == SettlementMode::OpenBill && bill.IsQuickServiceBill() &&
        g_eftContext.IsKind5WithOption1() != 0 && !bill.HasItemWithFlag176Bit16() &&
        g_settings.IsOption258Clear() && g_orderDoc.GetPendingCount() == 0)
        g_eftContext.ResetForOperation(1);
}

// What the buttons of one pass are; built, shown or hidden, and read.
struct PassButtons {
    std::vector<std::unique_ptr<CButton>> grid; // index = mode - page
    // Runs parallel to grid. BuildGrid adds the buttons row by row, so page 0 gives the modes 0,
    // 3, 1, 4, 2, 5; look a button's mode up here rather than working it out from its position.
    std::vector<int32_t> gridModes;
    CButton* lines[BillDataBlock::kSlots] = {};
    // BuildSideButtons creates each of these in every pass, offered or not, so the handlers can
    // call IsActive on one without testing for null. What is not offered is hidden instead.
    std::unique_ptr<CButton> pageBack, pageForward, promo, fidelity, allCash, memberCharge,
        roomCharge, meal, discounts, skip, adjust, cancel, reprint, internalCopy, segment, accept,
        tip, transfer, assignMember, deposit, orderMode, exit, upper, lower, voidBill;
};

std::unique_ptr<CButton> MakeButton(CPanel& window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fill, int32_t ink, uint32_t resId, bool shown) {
    auto button =
        std::make_unique<CButton>(x1, y1, x2, y2, Colour(fill), resId, Colour(ink), &window, 0);
    // The cells are a quarter of the screen wide: a word such as "comptant"
    // or "Annulation" takes a smaller font rather than losing its end.
    button->FitFontSize(2);
    // A hidden button is disarmed and never drawn, so it cannot be touched.
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

std::unique_ptr<CButton> MakeImageButton(CPanel& window, int32_t x1, int32_t y1, int32_t x2,
                                         int32_t y2, int32_t image, bool shown) {
    auto button = std::make_unique<CButton>(x1, y1, x2, y2, Colour(kUiArrowFill), "",
                                            Colour(kUiArrowFill), &window, 0);
    button->SetImage(g_iconLibrary.GetBuiltIn(image), 1);
    // A hidden button is disarmed and never drawn, so it cannot be touched.
    if (shown)
        button->Draw();
    else
        button->SetVisible(0);
    return button;
}

bool Touched(const std::unique_ptr<CButton>& button) {
    // A button that is hidden or was not built counts as untouched, so handlers need not repeat
    // the conditions of DecideOffers.
    return button && button->IsActive() && button->IsClicked();
}

bool RefusedMode(int32_t employee, int32_t mode) {
    return g_employeeTable.HasRight119(employee) && g_paymentModes.IsActive(mode);
}

// Whether the grid hides the mode's button: the club member's prepaid mode
// and the modes kept off the grid.
bool HiddenOnGrid(int32_t mode) {
    return (g_clubMember.HasChargePayMode() != 0 && mode == g_clubMember.GetChargePayModeIndex()) ||
           g_paymentModes.IsOption281Set(mode);
}

// Whether the grid page shows at least one mode: a mode with a name that
// the grid does not hide.
bool GridPageHasMode(int32_t page) {
    // The last page starts at 24 and would run to 29; the second limit stops it at mode 26.
    for (int32_t m = page; m < page + kGridPageSize && m <= kLastGridMode; ++m) {
        if (g_paymentModes.GetNameAt(m)[0] != 0 && !HiddenOnGrid(m))
            return true;
    }
    return false;
}

// The grid page an arrow leads to from page (step -1 back, 1 forward): the
// nearest in that direction that shows a mode, so that no page of empty
// buttons is shown; page itself when there is none (the first page when
// going back).
int32_t NextGridPage(int32_t page, int32_t step) {
    // From page 0 forward the pages 6, 12, 18 and 24 are tried in turn. If 6 has no mode to show
    // and 12 has one, the result is 12.
    for (int32_t next = page + step * kGridPageSize; next >= 0 && next <= kLastGridMode;
         next += step * kGridPageSize) {
        if (GridPageHasMode(next))
            return next;
    }
    return step < 0 ? 0 : page;
}

} // namespace

// Sums up the used slots for the decisions on buttons and on leaving. It is read at the start of a
// pass and again in TakePayment after a tender, because the tender may have changed the slots.
SettlementSlots ReadSettlementSlots(const SettlementState& s) {
    SettlementSlots out;
    const CBill& bill = *s.bill;
    // The member's prepaid mode index is compared only when the member has such a mode.
    const bool prepaidMode = g_clubMember.HasChargePayMode() != 0;
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        if (bill.GetPaymentAmount(slot) == 0)
            continue;
        const int32_t mode = bill.GetPaymentMode(slot);
        // A transfer does not count as a payment, so a bill that holds nothing else can still be
        // skipped or discounted as far as hasPayments goes.
        if (mode != CPaymentModeTable::kTransferMode)
            out.hasPayments = true;
        out.hasDeposit |= mode == CPaymentModeTable::kDepositMode;
        out.hasRoomCharge |= mode == CPaymentModeTable::kRoomChargeMode;
        out.hasMemberCharge |= mode == CPaymentModeTable::kMemberChargeMode;
        out.hasCardPayment |= g_paymentModes.IsEftMode(mode);
        out.hasPrepaid |= prepaidMode && mode == g_clubMember.GetChargePayModeIndex();
    }
    // Covers a prepaid amount added in the running pass; RunPass clears the flag when the pass
    // ends.
    out.hasPrepaid |= s.prepaidAdded;
    return out;
}

// Opens the drawer of the current employee when that employee has role 4 or 9, else the drawer of
// the bill's employee. The result is 0 when there is nothing to wait for, otherwise the drawer
// index plus 1, so drawer 0 is reported as 1.
int32_t OpenSettlementDrawer(const CBill& bill) {
    const int32_t current = g_employeeTable.GetCurrent();
    const int32_t employee =
        g_employeeTable.IsRole4Or9(current) ? current : bill.GetEmployeeIndex();
    g_employeeTable.OpenCashDrawer(employee, -1);
    if (g_employeeTable.MustWaitForDrawer(employee))
        return g_employeeTable.GetDrawer(employee) + 1;
    return 0;
}

namespace {

// The change message, shown now or left as the bill's pending message.
void ShowChange(SettlementState& s) {
    CBill& bill = *s.bill;
    const double change = bill.GetChangeDue();
    if (!(change > 0) || !g_settings.IsOption8Clear())
        return;
    char text[kScratchBufferSize];
    std::snprintf(text, sizeof text, GetResText(kResAmountPaidChange),
                  FormatMoney(bill.GetPaidAmount(), 0, -1), FormatMoney(change, 0, -1));
    // For a quick-service order the text stays with the bill for later instead of being shown
    // here. EnterScreen clears the pending message, so it lasts until the next settlement of that
    // bill at the latest.
    if (s.mode == SettlementMode::OpenBill && IsQuickServiceOrder())
        bill.SetPendingMessage(text);
    else
        ShowMessage(text, 0);
}

// Completion of a bill whose balance reached 0 (modes 0, 1 and 6).
int32_t CompleteBill(SettlementState& s, const SettlementSlots& slots) {
    // Decides on the drawer, marks the bill closed, prints what a closed bill needs, sends that
    // bill and shows the change. For an open bill or a rental nothing is printed or sent in this
    // function. It returns kSettleDone in each case.
    CBill& bill = *s.bill;
    // The drawer stays shut here for a bill with a subtotal of 0, for the quick-service kinds of
    // order, and for deliveries when the delivery setting says so.
    bool openDrawer = true;
    if (bill.GetSubtotal(0, 0) == 0)
        openDrawer = false;
    if (s.mode == SettlementMode::OpenBill) {
        if (g_orderDoc.IsDelivery() && g_deliverySettings.IsByte14Clear() == 0)
            openDrawer = false;
        if (g_orderDoc.IsQuickServiceMode5() || g_orderDoc.IsQuickServiceMode6() ||
            g_orderDoc.IsQuickService())
            openDrawer = false;
    }
    if (openDrawer)
        OpenSettlementDrawer(bill);
    bill.Data().SetClosedMarker(1);
    // A closed bill that came without payments has just been paid for the first time, so it gets
    // the longer treatment; one that already had payments gets its receipts and is sent.
    if (s.mode == SettlementMode::ClosedBill && !s.hadPayments) {
        OpenSettlementDrawer(bill);
        int32_t first = 0;
        if (bill.IsQueueLaneBill()) {
            bill.Data().SetClosedMarker(0);
            if (bill.GetDiscountNumber() > 0)
                g_discountTable.PrintAuthorizationForm(
                    bill.GetServiceType(), bill.GetTableNumber(), bill.GetDiscountAmount(),
                    static_cast<int16_t>(bill.GetEmployeeNumber()), bill.GetDiscountNumber(),
                    bill.GetBillNumber(), 0.0, &bill, nullptr);
            // With skipBill passed, this call prints the vouchers alone and sets skipBill when the
            // bill is to serve as the receipt. The bill is then not printed here, which avoids a
            // second copy.
            int32_t skipBill = 0;
            first = ReprintPaymentReceipts(bill, s.mode, s.billIndex, &skipBill, 0);
            if (skipBill == 0 &&
                (g_settings.IsOption258Clear() ||
                 (slots.hasMemberCharge && g_clubMember.TestOptionByte52Bit1() != 0) ||
                 g_settings.HasSalesRecorder()))
                PrintBill(bill, s.billIndex,
                          s.placeholderSetAside ? kBillSourceClosedTrusted
                                                : BillPrintSource(s.mode),
                          kBillPrintRecordedReprint, 0, 0, nullptr, nullptr, nullptr);
        }
        // The last argument suppresses the question: if the cashier already asked for receipts in
        // the queue-lane step, first is 1 and the question is not put again.
        ReprintPaymentReceipts(bill, s.mode, s.billIndex, nullptr, first);
        SendBill(bill, s.recalledFrom);
    } else if (s.mode == SettlementMode::ClosedBill) {
        ReprintPaymentReceipts(bill, s.mode, s.billIndex, nullptr, 0);
        SendBill(bill, s.recalledFrom);
    }
    ShowChange(s);
    return kSettleDone;
}

// The tender step of a pass. Returns a result to leave with, or -1.
int32_t TakePayment(SettlementState& s, const char* title, int32_t swipedMode,
                    const char* swipedNumber, const char* swipedExpiry) {
    CBill& bill = *s.bill;
    const int32_t current = g_employeeTable.GetCurrent();
    // True when the prepaid amount is the one payment of this pass. There is then nothing to ask,
    // and the code goes straight to the balance check. If a mode was chosen as well, the prepaid
    // line is saved first and the tender follows.
    const bool prepaidAdded = s.prepaidAdded && s.chosenMode < 0;
    // The server took the prepaid amount off the member's account when it
    // was added: the order holds it before a tender can fail or end the
    // program.
    if (s.prepaidAdded) {
        SavePaymentLines(bill, s.mode, s.billIndex);
        SaveChargedPayment(s, g_clubMember.GetChargePayModeIndex());
    }
    if (g_employeeTable.CannotSettle(current)) {
        ShowMessageRes(kResNotAvailable, 0);
        return -1;
    }
    bool accepted = false;
    bool cancelled = false;
    // The slot of the tender. It stays -1 on the prepaid path, so code further down must test
    // accepted before it uses slot.
    int32_t slot = -1;
    if (!prepaidAdded) {
        if (s.chosenMode < 0 || s.chosenMode >= CPaymentModeTable::kModes)
            return -1;
        int32_t mustBalance = 0;
        int16_t trx = 0;
        // An adjusted payment keeps its slot and its transaction id, and has to balance the bill.
        // A new payment goes to the first slot whose amount is 0.
        if (s.adjustedSlot >= 0) {
            slot = s.adjustedSlot;
            mustBalance = 1;
            trx = static_cast<int16_t>(bill.GetPaymentTrxId(slot));
        } else {
            for (int32_t i = 0; i < BillDataBlock::kSlots && slot < 0; ++i)
                if (bill.GetPaymentAmount(i) == 0)
                    slot = i;
            if (slot < 0)
                return -1; // five payments at most
            // The payment must settle the whole balance when no free slot is left after this one.
            // With slots 0 to 3 in use, slot 4 must balance; with a transfer in slot 4 and slots 0
            // to 2 in use, slot 3 already must.
            mustBalance = 1;
            for (int32_t i = slot + 1; i < BillDataBlock::kSlots; ++i)
                if (bill.GetPaymentAmount(i) == 0)
                    mustBalance = 0;
        }
        // The tender's copies of the card go with this block.
        WipedText<20> cardNumber;
        WipedText<10> cardExpiry;
        if (swipedMode != 0) {
            std::snprintf(cardNumber.text, sizeof cardNumber.text, "%.19s", swipedNumber);
            std::snprintf(cardExpiry.text, sizeof cardExpiry.text, "%.4s", swipedExpiry);
        }
        int32_t paymentMode = s.chosenMode;
        double preset = s.presetAmount;
        // The default amount of a payment mode takes precedence over the preset amount of the
        // caller.
        if (g_paymentModes.HasDefaultAmount(paymentMode))
            preset = g_paymentModes.GetDefaultAmount(paymentMode);
        // A bill with a negative total is tendered as a refund. The two member modes are left out,
        // whatever the subtotal says.
        const int32_t refund =
            (s.mode != SettlementMode::MemberAccount && s.mode != SettlementMode::MemberPrepaid &&
             bill.GetSubtotal(1, 1) < 0)
                ? 1
                : 0;
        int32_t reference = 0;
        double amount = 0;
        double tip = 0;
        // A card request of this tender is recorded in its slot of the order.
        const bool records = s.adjustedSlot < 0 && !bill.IsTrainingBill();
        // Training bills and adjusted payments are not recorded, and -1 stands for no bill. The
        // slot is set before the tender entry because card requests are made while that entry
        // runs.
        g_eftContext.SetPendingSlot(
            records && s.mode == SettlementMode::OpenBill ? s.billIndex : -1, slot);
        if (records && s.mode == SettlementMode::Rental &&
            g_rentals.GetCurrentIndex() != CRentalTable::kNoneHeld)
            g_eftContext.SetPendingRentalSlot(slot);
        // The station's journal ties what this tender asks outside to the
        // order's bill, whose next save carries it.
        if (records && s.mode == SettlementMode::OpenBill)
            g_stationJournal.SetTender(
                {g_orderDoc.LiveData().GetOrderNumber(), s.billIndex, slot, paymentMode});
        else if (records && s.mode == SettlementMode::Rental)
            g_stationJournal.SetTender({0, CStationJournal::kRentalBill, slot, paymentMode});
        const int32_t result = RunTenderEntry(
            bill, s.mode, title, &paymentMode, preset, s.minimumAmount, &reference, cardNumber.text,
            cardExpiry.text, &amount, 1, &tip, bill.GetBalanceDue(s.mode, slot), &trx, mustBalance,
            refund, swipedMode, slot, IsBillSettlement(s.mode) ? 1 : 0, s.memberAutoCharge ? 1 : 0);
        // Both links to the slot are dropped as soon as the entry returns, also when it was
        // cancelled, so that a later request is not tied to this slot.
        g_eftContext.SetPendingSlot(-1, 0);
        g_stationJournal.ClearTender();
        if (result == 0) {
            // The bill counts its last payment slot from 1. If the abandoned tender was the one
            // noted there, the note is erased.
            if (bill.GetLastPaymentSlot() == slot + 1)
                bill.SetLastPayment(0, "");
            cancelled = true;
        } else {
            bool reused = false;
            // Two payments clash when both modes need a unique reference, both references are
            // equal and the other slot has an amount. The slot of this tender is left out, so an
            // adjusted payment does not clash with itself.
            if (g_paymentModes.RequiresUniqueReference(paymentMode)) {
                for (int32_t i = 0; i < BillDataBlock::kSlots; ++i)
                    if (i != slot && bill.GetPaymentAmount(i) != 0 &&
                        g_paymentModes.RequiresUniqueReference(bill.GetPaymentMode(i)) &&
                        bill.GetPaymentReference(i) == reference)
                        reused = true;
            }
            if (reused) {
                ShowMessageRes(kResReferenceUsed, 0);
                // A clash is handled as a cancelled tender: the slot has not been written yet, so
                // the bill keeps its earlier payments.
                cancelled = true;
            } else {
                BillDataBlock& data = bill.Data();
                // A deposit is stored with its reservation instead of the reference from the
                // entry.
                data.SetPaymentReference(slot, paymentMode == CPaymentModeTable::kDepositMode
                                                   ? s.depositReservation
                                                   : reference);
                data.SetPaymentAmount(slot, static_cast<float>(amount));
                data.SetPaymentMode(slot, static_cast<uint8_t>(paymentMode));
                data.SetPaymentTrxId(slot, trx);
                data.SetPaymentAdjustment(static_cast<float>(tip));
                // The new payment becomes the selected line. This and the room and member slots
                // count from 1, where 0 means none; DecideOffers tests roomSlot and memberSlot for
                // 0 before it offers the exit.
                s.selectedSlot = slot + 1;
                if (paymentMode == CPaymentModeTable::kRoomChargeMode)
                    s.roomSlot = slot + 1;
                if (paymentMode == CPaymentModeTable::kMemberChargeMode) {
                    s.hasMemberCharge = true;
                    s.memberSlot = slot + 1;
                }
                accepted = true;
            }
        }
    }
    // Remembered before the reset, because an adjusted payment returns to the screen further down
    // instead of completing the bill again.
    const bool wasAdjusting = s.adjustedSlot >= 0;
    s.adjustedSlot = -1;
    s.minimumAmount = 0;
    if (accepted || prepaidAdded) {
        const double balance = bill.GetBalanceDue(s.mode, -1);
        // The lines are saved before the balance is judged, so a partial payment is kept even
        // though the screen continues with another pass.
        SavePaymentLines(bill, s.mode, s.billIndex);
        if (accepted)
            SaveChargedPayment(s, bill.GetPaymentMode(slot));
        s.changed = true;
        // Payments are stored as floats and can leave a tiny remainder, hence the rounding. Any
        // other balance returns -1 and the next pass takes a further payment: 50.00 due and 20.00
        // paid leaves 30.00.
        if (RoundMoney(balance) != 0)
            return -1;
        if (accepted) {
            const int32_t used = [&] {
                int32_t n = 0;
                for (int32_t i = 0; i < BillDataBlock::kSlots; ++i)
                    if (bill.GetPaymentAmount(i) != 0)
                        ++n;
                return n;
            }();
            const bool slotPaid = bill.GetPaymentAmount(slot) != 0;
            // A paid-in ends by itself at the fourth payment, a deposit at the first, and a member
            // account or gift card sale once the tendered slot has an amount. A paid-in with fewer
            // payments stays on the screen, where the accept button ends it.
            if ((s.mode == SettlementMode::PaidIn && used >= 4) ||
                (s.mode == SettlementMode::Deposit && used >= 1) ||
                ((PaysMemberAccount(s.mode) || SellsGiftCard(s.mode)) && slotPaid)) {
                OpenSettlementDrawer(bill);
                return kSettleDone;
            }
        }
        const SettlementSlots slots = ReadSettlementSlots(s);
        // These steps come after the balance has reached 0, so the cards are asked once the
        // payments are complete. The promotion card has precedence, and at most one of the two
        // cards is asked.
        if (s.mode == SettlementMode::OpenBill || s.mode == SettlementMode::Rental) {
            if (!slots.hasMemberCharge)
                g_clubMember.SyncBillCharge(bill);
            int32_t assigned = 0;
            if (g_clubMember.TestOptionByte273Bit1() != 0)
                assigned = AssignPromoCard(bill);
            else if (g_eftContext.TestConfigFlag4() != 0)
                assigned = AssignFidelityCard(bill);
            // The lines were saved above without the card, so an assigned card needs a second
            // save.
            if (assigned != 0) {
                SavePaymentLines(bill, s.mode, s.billIndex);
                s.changed = true;
            }
        }
        if (IsBillSettlement(s.mode)) {
            // The pending payment is overwritten with zeros once the bill is paid. EnterScreen
            // books a pending payment when its value and amount are not 0, so leaving it would let
            // it be used for another bill.
            if (s.transferReceived)
                g_idStore.SavePendingPayment(0, 0);
            if (!wasAdjusting)
                return CompleteBill(s, slots);
        }
        return -1;
    }
    // Cancelling a tender that the caller preset for a quick-service order also leaves the screen,
    // unless the bill holds a room, member, card, prepaid or deposit payment or noSkip is set.
    if (cancelled && s.quickServicePreset) {
        const SettlementSlots slots = ReadSettlementSlots(s);
        if (s.roomSlot == 0 && s.memberSlot == 0 && !slots.hasCardPayment && !slots.hasPrepaid &&
            !slots.hasDeposit && !s.noSkip)
            return kSettleExit;
    }
    return -1;
}

// What a pass knows of the bill before it draws anything.
struct PassFacts {
    int32_t current = 0; // the employee at the terminal
    double balance = 0;
    bool payable = false;  // a payment may be taken
    bool editable = false; // the bill and its payments may be changed
    // The grid and most payment buttons hang on this one flag, which needs both payable and
    // editable.
    bool gridOffered = false;
    bool balanceZero = false;
    // Set from the origin, not from the mode, which is ClosedBill by now for a recalled bill too.
    bool recalled = false;
    SettlementSlots slots;
};

// Whether the bill takes payments and may be changed. A closed bill takes
// none once its balance is paid in the direction of its total, and is not
// changed when browsed from the history, held by the server for an
// employee without the right, without a valid number or paid by a deposit.
struct BillAccess {
    bool payable = false;
    bool editable = false;
};
BillAccess DecideBillAccess(SettlementMode mode, RecallOrigin origin, bool open, double balance,
                            double subtotal, bool heldFromEmployee, bool hasValidNumber,
                            bool paidByDeposit) {
    // Both answers start from whether the bill is open to change at all, and a closed bill can
    // only lose access below. For other modes the remaining arguments have no effect.
    BillAccess access{open, open};
    if (mode == SettlementMode::ClosedBill) {
        // With a total of 40.00 and a balance of 0 nothing more is taken; a refund of -15.00 with
        // a balance of 0 is finished likewise, while at -5.00 it still takes a payment. A total of
        // 0 meets neither test.
        if ((balance <= 0 && subtotal > 0) || (balance >= 0 && subtotal < 0))
            access.payable = false;
        access.editable = access.editable && origin != RecallOrigin::InvoiceHistory &&
                          !heldFromEmployee && hasValidNumber && !paidByDeposit;
    }
    return access;
}

// The facts of a pass; the bill's tip is computed again first where the
// mode computes it, and the bill's member loaded.
PassFacts ReadPassFacts(SettlementState& s) {
    CBill& bill = *s.bill;
    PassFacts f;
    f.current = g_employeeTable.GetCurrent();
    // The tip is renewed before the balance is read. The cached tip shares are cleared after the
    // new amount is stored, since they belong to the old one.
    if (ComputesTip(s.mode)) {
        bill.Data().SetTipAmount(
            static_cast<float>(bill.ComputeTipAmount(bill.GetEmployeeIndex(), 1, nullptr)));
        bill.ClearTipShareCache();
    }
    // Member numbers start at 1 and 0 means none; the member table is addressed from 0.
    if (bill.GetMemberNumber() > 0)
        g_clubMember.LoadById(bill.GetMemberNumber() - 1, 0, 0);
    f.balance = bill.GetBalanceDue(s.mode, -1);
    const double subtotal = bill.GetSubtotal(1, 1);
    const bool heldFromEmployee =
        bill.GetServerFlag() != 0 && !g_employeeTable.HasRight148Bit1(f.current);
    // A bill that was redistributed or cancelled is passed as not open and so loses both payment
    // and editing, whatever its mode.
    const BillAccess access =
        DecideBillAccess(s.mode, s.origin, !bill.IsRedistributed() && !bill.IsCancelled(),
                         f.balance, subtotal, heldFromEmployee, bill.HasValidBillNumber(),
                         bill.GetPaymentMode(0) == CPaymentModeTable::kDepositMode);
    f.payable = access.payable;
    f.editable = access.editable;
    f.gridOffered = f.payable && f.editable;
    f.slots = ReadSettlementSlots(s);
    f.recalled = s.origin != RecallOrigin::None;
    // Rounded like the test in TakePayment, so that the buttons and the completion agree on what
    // counts as paid.
    f.balanceZero = RoundMoney(f.balance) == 0;
    return f;
}

// The employee's name at the left of the title line, the header at its
// right, then the time and the bill's number.
void DrawTitle(CPanel& window, const SettlementState& s, const char* header) {
    const CBill& bill = *s.bill;
    char text[kScratchBufferSize];
    std::snprintf(text, sizeof text, "%.15s", g_employeeTable.GetNameAt(bill.GetEmployeeIndex()));
    // The title ends at x 231 and the name starts at x 3; when the two
    // would run into each other the title is drawn smaller, and only
    // when even the smallest size leaves no room is the name cut.
    constexpr int32_t kGap = 4;
    int32_t headerSize = 5;
    const auto titleStart = [header](int32_t size) { return 231 - GetTextWidth(header, size); };
    // The name needs 3 units at the left and a gap of 4. If it is 120 wide, the title must start
    // at 127 or later, so it may be at most 104 wide; its size drops one step at a time until it
    // fits.
    while (headerSize > CButton::kSmallestDrawnSize &&
           3 + GetTextWidth(text, 5) + kGap > titleStart(headerSize))
        --headerSize;
    // The name loses one character per round until it clears the title, or until nothing of it is
    // left. The title itself is not cut.
    for (size_t n = std::strlen(text);
         n > 0 && 3 + GetTextWidth(text, 5) + kGap > titleStart(headerSize); --n)
        text[n - 1] = '\0';
    window.DrawText(3, 5, 5, Colour(kUiBillText), text, -1, 0, 0);
    window.DrawTextRight(231, 5, headerSize, Colour(kUiBillText), header, -1, 0, 0);
    // A closed bill shows its own time, other modes show the present time.
    window.DrawTextCentred(
        197, 13, 5, Colour(kUiBillText),
        FormatTime(s.mode == SettlementMode::ClosedBill ? bill.GetTime() : GetNowSeconds(), 0), -1,
        0);
    if (bill.GetBillNumber() > 0) {
        std::snprintf(text, sizeof text, "#%ld", static_cast<long>(bill.GetBillNumber()));
        window.DrawTextCentred(197, 22, 5, Colour(kUiBillText), text, -1, 0);
    }
}

// The block references of the order's bill, in rows across the panel.
void DrawBlockRefs(CPanel& right, int32_t billIndex) {
    char text[kScratchBufferSize];
    int32_t x = 10;
    int32_t y = 5;
    for (int32_t entry = 0; entry < 100; ++entry) {
        // Entries of 0 are skipped rather than ending the loop, so gaps in the list are allowed.
        const int32_t ref = g_orderDoc.GetBillBlockRef(billIndex, entry);
        if (ref == 0)
            continue;
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(ref));
        right.DrawText(x, y, 5, Colour(kUiBillText), text, -1, 0, 0);
        x += 25;
        // The test looks ahead to the next reference. In a width of 77 the references stand at x
        // 10, 35 and 60; the next would be at 85, so it starts a new row 8 lower.
        if (x + 10 > right.GetWidth(1)) {
            x = 10;
            y += 8;
        }
    }
}

// The six payment modes of the grid page, in two columns of three.
void BuildGrid(CPanel& window, PassButtons& b, int32_t gridPage, bool gridOffered) {
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 2; ++c) {
            // Modes run down the columns: page 6 has 6, 7, 8 at the left and 9, 10, 11 at the
            // right. On page 24 the right column would start at 27 and is left out.
            const int32_t m = gridPage + 3 * c + r;
            if (m > kLastGridMode)
                continue;
            // Both edges are computed from the same formula and cut to whole units, so neighbours
            // share an edge: the columns run from 3 to 119 and from 119 to 236.
            const int32_t x1 = static_cast<int32_t>(3 + c * 116.5f);
            const int32_t x2 = static_cast<int32_t>(3 + (c + 1) * 116.5f);
            const int32_t y1 = static_cast<int32_t>(117 + r * 28.33f);
            const int32_t y2 = static_cast<int32_t>(117 + (r + 1) * 28.33f);
            auto button = std::make_unique<CButton>(x1, y1, x2, y2, Colour(kUiPaymentModeFill),
                                                    g_paymentModes.GetNameAt(m),
                                                    Colour(kUiPaymentModeInk), &window, 0);
            if (g_paymentModes.HasIcon(m))
                button->SetImage(g_paymentModes.GetIcon(m), 1);
            const bool hidden = HiddenOnGrid(m);
            // Hidden buttons are still added to the list, which keeps grid and gridModes in step
            // for HandleChoices.
            if (gridOffered && !hidden)
                button->Draw();
            else
                button->SetVisible(0);
            b.grid.push_back(std::move(button));
            b.gridModes.push_back(m);
        }
    }
}

// Which side buttons a pass shows.
struct PassOffers {
    bool pages = false, promo = false, fidelity = false, allCash = false, memberCharge = false,
         roomCharge = false, meal = false, discounts = false, skip = false, adjust = false,
         cancel = false, reprint = false, internalCopy = false, segment = false, accept = false,
         transfer = false, assignMember = false, deposit = false, orderMode = false, tip = false,
         exit = false, upper = false, lower = false, voidBill = false;
};

// The side buttons the mode, the bill, the slots and the employee's rights
// offer in this pass.
PassOffers DecideOffers(const SettlementState& s, const PassFacts& f) {
    // Several buttons share a cell of the screen, so many conditions below also serve to keep such
    // buttons apart. When changing one, check which others BuildSideButtons places in the same
    // cell.
    const CBill& bill = *s.bill;
    const SettlementSlots& slots = f.slots;
    const int32_t current = f.current;
    const bool closed = s.mode == SettlementMode::ClosedBill;
    const bool open = s.mode == SettlementMode::OpenBill;
    PassOffers o;
    o.pages = f.gridOffered;
    // Either bit of 0x28 in the status flags rules out both card buttons.
    const bool flagsClear = (bill.Data().GetStatusFlags() & 0x28) == 0;
    const bool promoBase = !f.gridOffered && closed && flagsClear && bill.HasValidBillNumber() &&
                           !bill.IsCancelled() && !bill.IsRedistributed();
    // Collecting the lines comes last in the condition, so it runs only when the cheaper tests
    // have passed. The argument 0 is the counterpart of the 1 that AssignPromoCard uses before it
    // books points.
    o.promo = promoBase && g_clubMember.TestOptionByte273Bit2() != 0 &&
              CollectPromoCardLines(bill, 0) != 0;
    // Promotion and fidelity share a cell and promotion wins. Both need the grid to be off, while
    // the all-cash button in that same cell needs it on.
    o.fidelity = promoBase && !o.promo && g_eftContext.IsConfigFlag10Clear() != 0 &&
                 GetFidelityEligibleAmount(bill, 0) != 0 &&
                 g_eftContext.GetFidelityInterface() != 0;
    const bool chargeModes = open || s.mode == SettlementMode::Rental ||
                             s.mode == SettlementMode::PaidIn ||
                             s.mode == SettlementMode::Deposit || closed || SellsGiftCard(s.mode);
    const bool training = bill.IsTrainingBill();
    // An untouched bill can be left. With 20.00 of 50.00 paid in this visit, hasPayments is set
    // without hadPayments and the exit goes. A bill that came with payments can be left when its
    // balance is 0. Outside charges hold back the exit too, except on a closed bill.
    o.exit = (closed || (s.roomSlot == 0 && s.memberSlot == 0 && !slots.hasCardPayment &&
                         !slots.hasPrepaid && !slots.hasDeposit)) &&
             !s.noSkip && (f.balanceZero || !s.hadPayments) &&
             (!slots.hasPayments || s.hadPayments);
    o.cancel = s.selectedSlot > 0 && !g_employeeTable.CannotSettle(current) && f.editable;
    // A bill without payments can be reprinted unless it is a queue-lane bill that came without
    // any. Payments made in this visit block the reprint, because hadPayments is then false.
    o.reprint = g_employeeTable.ProfileAllows35(current) && bill.HasValidBillNumber() &&
                bill.HasBillableLine() && !bill.IsRedistributed() &&
                (f.balanceZero || !s.hadPayments) &&
                (slots.hasPayments ? s.hadPayments : (!bill.IsQueueLaneBill() || s.hadPayments)) &&
                ((open && !IsQuickServiceOrder()) || s.mode == SettlementMode::Rental || closed);
    // Gives way to the cancel button, which uses the same cell. TakePassInput presses this button
    // itself for the automatic look-up, and that works only while it is offered.
    o.deposit = open && g_agendaConfig.IsDepositLookupOn() && !slots.hasDeposit && f.gridOffered &&
                !o.cancel;
    o.allCash = open && g_employeeTable.ProfileAllows140Bit8(current) && !s.transferReceived &&
                f.gridOffered && !RefusedMode(current, 0);
    o.memberCharge = chargeModes && !slots.hasMemberCharge && !training && f.gridOffered &&
                     !RefusedMode(current, CPaymentModeTable::kMemberChargeMode);
    o.roomCharge = chargeModes && g_roomLink.IsEnabled() != 0 && !slots.hasRoomCharge &&
                   !training && f.gridOffered &&
                   !RefusedMode(current, CPaymentModeTable::kRoomChargeMode);
    o.meal = (open || closed) && g_employeeTable.MayChargeMeal(current) && !training &&
             f.gridOffered && !RefusedMode(current, CPaymentModeTable::kEmployeeMealMode);
    // Discounts are closed off once a payment exists. With a sales recorder, a closed bill
    // qualifies only if it is a queue-lane bill that came without payments.
    o.discounts = (open || s.mode == SettlementMode::Rental ||
                   (closed && (!g_settings.HasSalesRecorder() ||
                               (bill.IsQueueLaneBill() && !s.hadPayments)))) &&
                  !slots.hasPayments && f.editable;
    // Follows the payment rules of the exit, but is given to open bills alone and is withheld
    // after a card, prepaid or deposit payment. The adjust button in the same cell is for closed
    // bills, so the two do not meet.
    o.skip = open && !slots.hasCardPayment && !slots.hasPrepaid && !slots.hasDeposit && !s.noSkip &&
             (f.balanceZero || !s.hadPayments) && (!slots.hasPayments || s.hadPayments);
    // Meant for a closed bill that takes no further payment but may still be edited; TakePayment
    // then reuses the selected slot.
    o.adjust = closed && !f.payable && f.editable && s.selectedSlot > 0 &&
               !g_employeeTable.CannotSettle(current);
    o.internalCopy =
        o.reprint && g_employeeTable.HasRight2318Bit2(current) &&
        !(closed &&
          (bill.IsClosed() || (bill.GetRecorderTime() == 0 && g_settings.IsSalesRecorderActive())));
    o.segment = (open || closed) && g_settings.IsOption201Positive() && f.gridOffered;
    // Ends a settlement that has no automatic end, such as a paid-in with fewer than four
    // payments. The segment button in this cell needs an open or closed bill, so both cannot
    // appear together.
    o.accept = (s.mode == SettlementMode::PaidIn || SellsGiftCard(s.mode)) && slots.hasPayments;
    // One button for two actions: RunSideActions moves the member's prepaid amount in
    // MemberPrepaid mode and the bill's balance in the others.
    o.transfer =
        (s.mode == SettlementMode::MemberPrepaid && g_clubMember.TestOptionByte79Bit4() != 0) ||
        ((open || s.mode == SettlementMode::Rental) && g_employeeTable.HasRight140Bit4(current) &&
         f.gridOffered);
    o.assignMember = IsBillSettlement(s.mode) && g_clubMember.IsOptionByte51Set() != 0 &&
                     !slots.hasMemberCharge && !slots.hasPrepaid && f.gridOffered;
    // Last in line for its cell among the open-bill buttons, behind cancel and deposit.
    o.orderMode = open &&
                  ((bill.IsTableBill() && g_employeeTable.MayUseTables(current)) ||
                   (bill.IsTakeOutBill() && g_employeeTable.MayUseTakeOut(current))) &&
                  g_employeeTable.HasRight140Bit128(current) && !o.cancel && !o.deposit;
    o.tip = (open || (closed && !g_settings.HasSalesRecorder())) &&
            g_employeeTable.HasTipFlag95(current) && !slots.hasPayments && f.gridOffered;
    // The arrows step through recalled bills and leave the screen to do so, which is why they need
    // the exit to be allowed. A bill from the invoice history has both arrows whatever its place
    // in the list.
    o.upper = f.recalled && o.exit &&
              (bill.GetInvoiceCursor() > 0 || s.origin == RecallOrigin::InvoiceHistory);
    o.lower =
        f.recalled && o.exit && (!bill.IsLastInList() || s.origin == RecallOrigin::InvoiceHistory);
    // Shares its cell with cancel. Where both are offered this one is drawn on top, and
    // HandleLeaving tests it before RunSideActions looks at cancel.
    o.voidBill = closed && o.exit && bill.IsRecalled() && !bill.IsRedistributed() && !f.payable &&
                 bill.GetBillNumber() >= 1000;
    return o;
}

// The side buttons, in their order on the screen (a later one covers an
// earlier one in the same cell).
void BuildSideButtons(CPanel& window, PassButtons& b, const PassOffers& o) {
    // Corners of a grid of four by four cells; a button spans from one entry to the next. The
    // arrows for recalled bills are placed outside it, beside the summary.
    const int32_t X[] = {3, 61, 119, 177, 236};
    const int32_t Y[] = {202, 231, 259, 288, 316};
    b.pageBack = MakeImageButton(window, X[0], Y[0], X[1], Y[1], kImgArrowLeft, o.pages);
    b.pageForward = MakeImageButton(window, X[3], Y[0], X[4], Y[1], kImgArrowRight, o.pages);
    b.promo = MakeButton(window, X[1], Y[0], X[2], Y[1], kUiSettlementChargeFill,
                         kUiSettlementChargeInk, kResPromoCard, o.promo);
    b.fidelity = MakeButton(window, X[1], Y[0], X[2], Y[1], kUiSettlementChargeFill,
                            kUiSettlementChargeInk, kResFidelity, o.fidelity);
    b.allCash = MakeButton(window, X[1], Y[0], X[2], Y[1], kUiSettlementChargeFill,
                           kUiSettlementChargeInk, kResAllCash, o.allCash);
    b.memberCharge = MakeButton(window, X[0], Y[1], X[1], Y[2], kUiSettlementChargeFill,
                                kUiSettlementChargeInk, kResMemberCharge, o.memberCharge);
    b.roomCharge = MakeButton(window, X[0], Y[2], X[1], Y[3], kUiSettlementChargeFill,
                              kUiSettlementChargeInk, kResRoomCharge, o.roomCharge);
    b.meal = MakeButton(window, X[0], Y[3], X[1], Y[4], kUiSettlementChargeFill,
                        kUiSettlementChargeInk, kResEmployeeMeal, o.meal);
    b.discounts = MakeButton(window, X[1], Y[1], X[2], Y[2], kUiSettlementDiscountsFill,
                             kUiSettlementDiscountsInk, kResDiscounts, o.discounts);
    b.skip = MakeButton(window, X[1], Y[3], X[2], Y[4], kUiSettlementActionFill,
                        kUiSettlementActionInk, kResSkip, o.skip);
    b.adjust = MakeButton(window, X[1], Y[3], X[2], Y[4], kUiSettlementActionFill,
                          kUiSettlementActionInk, kResAdjustPayment, o.adjust);
    b.cancel = MakeButton(window, X[3], Y[1], X[4], Y[2], kUiSettlementActionFill,
                          kUiSettlementActionInk, kResCancelPayment, o.cancel);
    b.reprint = MakeButton(window, X[3], Y[2], X[4], Y[3], kUiSettlementReprintFill,
                           kUiSettlementReprintInk, kResReprint, o.reprint);
    b.internalCopy = MakeButton(window, X[2], Y[2], X[3], Y[3], kUiSettlementActionFill,
                                kUiSettlementActionInk, kResInternalCopy, o.internalCopy);
    b.segment = MakeButton(window, X[2], Y[3], X[3], Y[4], kUiSettlementActionFill,
                           kUiSettlementActionInk, kResSegment, o.segment);
    b.accept = MakeButton(window, X[2], Y[3], X[3], Y[4], kUiSettlementActionFill,
                          kUiSettlementActionInk, kResAccept, o.accept);
    b.transfer = MakeButton(window, X[2], Y[1], X[3], Y[2], kUiSettlementActionFill,
                            kUiSettlementActionInk, kResTransfer, o.transfer);
    b.assignMember = MakeButton(window, X[2], Y[0], X[3], Y[1], kUiSettlementActionFill,
                                kUiSettlementActionInk, kResAssignMember, o.assignMember);
    b.deposit = MakeButton(window, X[3], Y[1], X[4], Y[2], kUiSettlementActionFill,
                           kUiSettlementActionInk, kResDeposit, o.deposit);
    b.orderMode = MakeButton(window, X[3], Y[1], X[4], Y[2], kUiSettlementActionFill,
                             kUiSettlementActionInk, kResOrderMode, o.orderMode);
    b.tip = MakeButton(window, X[1], Y[2], X[2], Y[3], kUiSettlementActionFill,
                       kUiSettlementActionInk, kResTip282, o.tip);
    b.exit = MakeButton(window, X[3], Y[3], X[4], Y[4], kUiExitFill, kUiExitInk, kResExit, o.exit);
    b.upper = MakeImageButton(window, 159, 31, 236, 60, kImgArrowUp, o.upper);
    b.lower = MakeImageButton(window, 159, 60, 236, 88, kImgArrowDown, o.lower);
    b.voidBill = MakeButton(window, X[3], Y[1], X[4], Y[2], kUiSettlementActionFill,
                            kUiSettlementActionInk, kResVoidNote, o.voidBill);
}

// The tender the caller's preset asks for: the payment mode, its amount
// (0 asks it, kWholeBalance the whole balance) and whether the amount is
// the whole balance.
struct PresetTender {
    int32_t mode = 0;
    double amount = 0;
    bool wholeBalance = false;
};
PresetTender DecidePresetTender(int32_t presetMode, double presetAmount) {
    PresetTender t;
    // The caller counts modes from 1 and uses 0 for no preset, so 3 means mode 2. The result is
    // held within the valid modes.
    t.mode = ClampInt(0, presetMode - 1, CPaymentModeTable::kModes - 1);
    // The two special amounts are swapped over: the caller's 0 means the whole balance, whereas an
    // amount of 0 in the result means that the cashier is asked. A preset of 20.00 passes
    // unchanged.
    if (presetAmount == kNoPresetAmount) {
        t.amount = 0;
    } else if (presetAmount == 0) {
        t.amount = CPaymentModeTable::kWholeBalance;
        t.wholeBalance = true;
    } else {
        t.amount = presetAmount;
    }
    return t;
}

// The caller's preset tender, still to be taken on the first pass.
struct PendingPreset {
    bool pending = false;
    int32_t mode = 0;
    double amount = 0;
};

// A card swiped on the screen in this pass, wiped when the pass ends.
struct SwipedCard {
    int32_t mode = 0;
    WipedText<20> number;
    WipedText<10> expiry;
};

// Reads a card whose reader's burst started with ch.
void ReadSwipedCard(int ch, SwipedCard& card) {
    CKeypadBox reader(static_cast<int32_t>(kResNone), "");
    char track[CEftContext::kCardTextSize] = {};
    // The start character was already taken as a key, so the reader is told which track it belongs
    // to: 1 for a semicolon, 0 for a percent sign. If the read fails, card.mode stays 0 and the
    // swipe is ignored.
    if (reader.ReadAutomatic(1, track, 0, ch == ';' ? 1 : 0) != 0) {
        card.mode = g_eftContext.ParseCardSwipe(track, -1);
        std::snprintf(card.number.text, sizeof card.number.text, "%.19s",
                      g_eftContext.GetCardNumber());
        std::snprintf(card.expiry.text, sizeof card.expiry.text, "%.4s",
                      g_eftContext.GetCardExpiry());
    }
    // The context keeps the card; this copy goes.
    WipeBytes(track, sizeof track);
}

// The input of a pass: the deposit look-up offered once, else the preset
// tender, else the next touch, key or card. True when the user was waited
// for.
bool TakePassInput(SettlementState& s, const PassButtons& b, const PassFacts& f,
                   PendingPreset& preset, SwipedCard& card) {
    const CBill& bill = *s.bill;
    g_eftContext.ParseCardSwipe("", -1);
    // The look-up goes ahead of the preset, which stays pending for a later pass. Setting
    // depositOffered before anything else makes sure that the look-up is offered once, even if the
    // button is not available.
    if (!f.balanceZero && IsBillSettlement(s.mode) && !s.depositOffered &&
        ((bill.GetMemberNumber() > 0 && g_agendaConfig.IsDepositLookupForMembers()) ||
         g_agendaConfig.IsDepositLookupAutomatic())) {
        s.depositOffered = true;
        s.depositByMember =
            bill.GetMemberNumber() > 0 && g_agendaConfig.IsDepositLookupForMembers();
        // The press is simulated, and RunSideActions then sees the button as touched. That is why
        // it handles the deposit even when no input was awaited.
        if (b.deposit->IsActive())
            b.deposit->PressByKey(1);
        return false;
    }
    if (preset.pending) {
        // Cleared before use, so that a cancelled preset is not tried again and the next pass
        // waits for the cashier.
        preset.pending = false;
        const PresetTender t = DecidePresetTender(preset.mode, preset.amount);
        s.chosenMode = t.mode;
        s.presetAmount = t.amount;
        // The automatic member charge applies to a preset for the whole balance; one with an
        // amount leaves the flag as it was.
        if (t.wholeBalance)
            s.memberAutoCharge = s.chosenMode == CPaymentModeTable::kMemberChargeMode;
        if (s.mode == SettlementMode::OpenBill && g_orderDoc.IsQuickService())
            s.quickServicePreset = true;
        return false;
    }
    EnableCharKeys(1);
    WaitForInput(1, 0);
    // A card swiped on the screen: the reader's burst starts with the start
    // character of track 1 or track 2.
    const int ch = IsKeyPending() ? GetLastKey() & 0xFF : 0;
    if (ch == '%' || ch == ';')
        ReadSwipedCard(ch, card);
    return true;
}

// The touches that choose within the screen: a payment mode of the grid or
// of a swiped card, a payment line, a grid page, a card assigned, and the
// tip, segment and reprint actions.
void HandleChoices(SettlementState& s, const PassButtons& b,
                   const std::unique_ptr<CButton>* ownedLines, int32_t current,
                   int32_t swipedMode) {
    CBill& bill = *s.bill;
    // A touch on a grid button without a name is ignored. A refused mode gives a message and
    // leaves chosenMode unset, so no tender follows.
    for (size_t i = 0; i < b.grid.size(); ++i) {
        const int32_t m = b.gridModes[i];
        if (!Touched(b.grid[i]) || g_paymentModes.GetNameAt(m)[0] == 0)
            continue;
        if (RefusedMode(current, m)) {
            ShowMessageRes(kResNotAvailable, 0);
        } else {
            s.chosenMode = m;
            s.presetAmount = 0;
        }
    }
    // The summary may leave entries without a button, hence the null test before the click is
    // read.
    for (int32_t i = 0; i < BillDataBlock::kSlots; ++i) {
        if (ownedLines[i] && ownedLines[i]->IsClicked()) {
            // The summary numbers its lines by slot.
            s.selectedSlot = i + 1;
        }
    }
    // Comes after the grid, so a swiped card decides the mode if both happened in one pass. The
    // member's prepaid mode is refused here as it is hidden on the grid, because that amount is
    // added by its own path.
    if (swipedMode != 0) {
        if (g_clubMember.HasChargePayMode() != 0 &&
            swipedMode == g_clubMember.GetChargePayModeIndex()) {
            ShowMessageRes(kResNotAvailable, 0);
        } else {
            s.chosenMode = swipedMode;
            s.presetAmount = 0;
        }
    }
    if (Touched(b.pageBack) && s.gridPage > 0)
        s.gridPage = NextGridPage(s.gridPage, -1);
    if (Touched(b.pageForward))
        s.gridPage = NextGridPage(s.gridPage, 1);
    // The assignment changes the bill in memory only; it is saved here, and changed makes
    // HandleLeaving send a paid closed bill again.
    if (Touched(b.fidelity) && AssignFidelityCard(bill) != 0) {
        SavePaymentLines(bill, s.mode, s.billIndex);
        s.changed = true;
    }
    if (Touched(b.promo) && AssignPromoCard(bill) != 0) {
        SavePaymentLines(bill, s.mode, s.billIndex);
        s.changed = true;
    }
    if (Touched(b.tip))
        ChooseSettlementTip(s);
    if (Touched(b.segment))
        ChooseSettlementSegment(s);
    if (Touched(b.reprint)) {
        ReprintFromSettlement(s, false);
        ConsumeTouch(1);
    }
    if (Touched(b.internalCopy)) {
        ReprintFromSettlement(s, true);
        ConsumeTouch(1);
    }
}

// The touches that leave the screen; the result to leave with, or -1.
int32_t HandleLeaving(SettlementState& s, const PassButtons& b, const PassFacts& f) {
    // The first action that yields a result wins, since each later test requires leave to be still
    // negative. A refused action shows its message and leaves -1, so the screen stays.
    CBill& bill = *s.bill;
    int32_t leave = -1;
    // The first block reference is added to the base value, so the one result carries both the
    // action and the block to open.
    if (Touched(b.orderMode))
        leave = kSettleOrderMode + g_orderDoc.GetBillBlockRef(s.billIndex, 0);
    if (leave < 0 && Touched(b.allCash)) {
        if (!g_employeeTable.CannotSettle(f.current))
            leave = kSettleAllCash;
        else
            ShowMessageRes(kResNotAvailable, 0);
    }
    // The arrows leave like the exit but with a different result. They reuse the codes of the
    // all-cash and skip buttons, which are offered on open bills alone.
    int32_t arrowResult = kSettleExit;
    bool exitPressed = false;
    if (leave < 0 && Touched(b.lower)) {
        arrowResult = kSettleAllCash;
        exitPressed = true;
    }
    if (leave < 0 && !exitPressed && Touched(b.upper)) {
        arrowResult = kSettleSkip;
        exitPressed = true;
    }
    if (leave < 0 && (exitPressed || Touched(b.exit)) && b.exit->IsActive()) {
        // A closed bill changed in this visit is sent before leaving by the exit or an arrow,
        // provided it is paid up. CompleteBill does its own sending.
        if (f.balanceZero && s.mode == SettlementMode::ClosedBill && s.changed)
            SendBill(bill, s.recalledFrom);
        leave = arrowResult;
    }
    if (leave < 0 && Touched(b.accept)) {
        OpenSettlementDrawer(bill);
        leave = kSettleDone;
    }
    if (leave < 0 && Touched(b.skip))
        leave = kSettleSkip;
    if (leave < 0 && Touched(b.voidBill)) {
        if (g_employeeTable.CheckPermission(0, -99, nullptr) != 0)
            leave = kSettleVoid;
        else
            ShowMessageRes(kResNotAvailable, 0);
    }
    return leave;
}

// The side actions of a pass that stays; the result an action leaves
// with, or -1.
int32_t RunSideActions(SettlementState& s, const PassButtons& b, const PassFacts& f, bool awaited) {
    // The awaited tests keep touches out of a pass that took a preset or the deposit look-up
    // instead of waiting for input.
    if (awaited && Touched(b.discounts))
        ChooseSettlementDiscount(s);
    if (awaited && Touched(b.cancel))
        CancelSettlementPayment(s);
    if (awaited && Touched(b.adjust))
        AdjustSettlementPayment(s);
    if (awaited && Touched(b.roomCharge))
        ChargeRoomFromSettlement(s);
    if (awaited && Touched(b.assignMember))
        AssignSettlementMember(s);
    // Member charge has its own handler, whether it came from the side button, the grid, a card or
    // the preset. An adjusted payment is the exception and goes on to the tender step.
    if ((awaited && Touched(b.memberCharge)) ||
        (s.chosenMode == CPaymentModeTable::kMemberChargeMode && s.adjustedSlot < 0))
        ChargeMemberFromSettlement(s, f.slots);
    if (Touched(b.deposit))
        TakeSettlementDeposit(s);
    if (awaited && Touched(b.meal))
        ChargeMealFromSettlement(s);
    if (awaited && Touched(b.transfer)) {
        if (s.mode == SettlementMode::MemberPrepaid)
            TransferMemberPrepaid(s);
        else
            TransferSettlementBalance(s);
    }
    // The actions report through the state: a value of 0 or more in leaveWith ends the screen, and
    // a negative one lets the pass go on.
    return s.leaveWith >= 0 ? s.leaveWith : -1;
}

// One pass: the screen built afresh, its input and handlers, then the
// tender step. The result to leave with, or -1 for another pass.
int32_t RunPass(SettlementState& s, const PassFacts& f, PendingPreset& preset) {
    CBill& bill = *s.bill;
    char header[kScratchBufferSize];
    bool numbered = false;
    BuildHeader(s, header, sizeof header, &numbered);

    int32_t leave = -1;
    // Declared outside the block below because the tender step needs the card after the window is
    // gone. Its texts are wiped when the pass returns.
    SwipedCard card;
    {
        // The window lives in this inner block and is destroyed before TakePayment opens its own
        // dialogs. The panels and buttons refer to it, so they are declared after it and are
        // destroyed before it.
        CScreenWindow window(0, 1, 0, 0);
        window.SetUseInnerCoords(0);
        DrawTitle(window, s, header);

        PassButtons b;
        CPanel summary(3, 13, 159, 117, Colour(kUiBillSummaryFill), &window, 0, 0);
        summary.Draw();
        CButton* lineButtons[BillDataBlock::kSlots] = {};
        ShowBillSummary(bill, s.mode, summary, ComputesTip(s.mode) ? 1 : 0, lineButtons,
                        s.selectedSlot, 0);
        // ShowBillSummary hands back plain pointers, one per slot; they are taken over here at
        // once so that they are freed with the block, ahead of the summary panel.
        std::unique_ptr<CButton> ownedLines[BillDataBlock::kSlots];
        for (int32_t i = 0; i < BillDataBlock::kSlots; ++i)
            ownedLines[i].reset(lineButtons[i]);

        // For a recalled bill the panel starts at 88 instead of 31, which leaves the room above it
        // to the two arrows.
        CPanel right(159, f.recalled ? 88 : 31, 236, 117, Colour(kUiBillSideFill), &window, 0, 0);
        right.Draw();
        if (numbered && s.mode == SettlementMode::OpenBill)
            DrawBlockRefs(right, s.billIndex);
        BuildGrid(window, b, s.gridPage, f.gridOffered);
        BuildSideButtons(window, b, DecideOffers(s, f));

        const bool awaited = TakePassInput(s, b, f, preset, card);
        if (awaited) {
            HandleChoices(s, b, ownedLines, f.current, card.mode);
            leave = HandleLeaving(s, b, f);
        }
        // The side actions run only if no touch has decided to leave, and they may themselves set
        // chosenMode or prepaidAdded for the tender step below.
        if (leave < 0)
            leave = RunSideActions(s, b, f, awaited);
    }

    if (leave < 0 && (s.chosenMode >= 0 || s.prepaidAdded))
        leave = TakePayment(s, header, card.mode, card.number.text, card.expiry.text);
    // The choices last for one pass. Without this reset a cancelled tender would start again in
    // the next pass without a touch.
    s.chosenMode = -1;
    s.presetAmount = 0;
    s.prepaidAdded = false;
    return leave;
}

} // namespace

int32_t RunSettlementScreen(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t presetMode,
                            double presetAmount) {
    SettlementState s;
    s.bill = &bill;
    s.mode = mode;
    // Both values are taken from the caller's mode before EnterScreen turns a recalled mode into
    // ClosedBill. SendBill and the button decisions need them later.
    s.recalledFrom = mode;
    s.origin = RecallOriginOf(mode);
    s.billIndex = billIndex;
    EnterScreen(s, presetMode, presetAmount);
    // Kept outside the loop, since the deposit look-up can put the preset off to a later pass.
    PendingPreset preset{presetMode != 0, presetMode, presetAmount};
    bool firstPass = true;

    for (;;) {
        // Read anew in each pass, because the pass before may have changed payments, tip, discount
        // or member.
        const PassFacts f = ReadPassFacts(s);
        // An order's bill or a rental opened again whose payments that an
        // outside party charged pay it whole is settled at once, as when
        // that payment was taken: no payment is left to take.
        if (firstPass && (s.mode == SettlementMode::OpenBill || s.mode == SettlementMode::Rental) &&
            f.balanceZero && HoldsOutsideCharge(bill))
            return CompleteBill(s, f.slots);
        // Cleared before the pass runs, so a balance that reaches 0 later is completed by
        // TakePayment and not by the test above.
        firstPass = false;
        const int32_t leave = RunPass(s, f, preset);
        if (leave >= 0)
            return leave;
    }
}
