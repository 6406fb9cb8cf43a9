// The receipts a settled bill's payments call for: meal vouchers, then the
// payment receipts or the bill reprinted as the receipt, in one or two
// copies, and the first print of an open bill through the sales recorder.
#include "agenda/RentalTable.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementPayments.h"
#include "data/Settings.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "printing/BillPrintContext.h"
#include "printing/BillPrinter.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"

namespace {

// The print counter PrintBill raises for the bill of this settlement.
int32_t GetPrintCounter(const CBill& bill, SettlementMode settlementMode, int32_t billIndex) {
    // The order's print fields are read for bill indexes 0 to 99. An open bill with another index
    // matches none of the tests below and gives 0, as do the modes that have no counter.
    if (settlementMode == SettlementMode::OpenBill && billIndex >= 0 && billIndex < 100)
        return OrderBillPrintFields(g_orderDoc, billIndex).GetPrintCount();
    if (settlementMode == SettlementMode::Rental)
        return g_rentals.GetCurrent().GetPrintCount();
    if (settlementMode == SettlementMode::ClosedBill)
        return bill.GetCopyCount();
    return 0;
}

// Picks the counter's owner by the same tests as GetPrintCounter, so a count read there goes back
// to the same place. For a closed bill the count is cut to one byte: 256 would be stored as 0.
void SetPrintCounter(CBill& bill, SettlementMode settlementMode, int32_t billIndex, int32_t count) {
    if (settlementMode == SettlementMode::OpenBill && billIndex >= 0 && billIndex < 100)
        OrderBillPrintFields(g_orderDoc, billIndex).SetPrintCount(count);
    else if (settlementMode == SettlementMode::Rental)
        g_rentals.GetCurrent().SetPrintCount(count);
    else if (settlementMode == SettlementMode::ClosedBill)
        bill.Data().SetCopyCount(static_cast<uint8_t>(count));
}

void SendCopyCount(const CBill& bill) {
    // Without a link, or when the request does not open, nothing is counted and the caller goes on
    // to print.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("INCREASECOPIECLOSEDFACTURE", 0, 0) == 0)
        return;
    int32_t number = bill.GetBillNumber();
    g_serverLink->SendBlock(&number, sizeof number);
    g_serverLink->CloseRequest();
}

} // namespace

// Gives 1 when a receipt was called for and not declined, even if the reprint was merely flagged
// in deferBill. Gives 0 when no payment calls for one, the question was declined, or a delivery
// bill meets a sales recorder.
int32_t ReprintPaymentReceipts(CBill& bill, SettlementMode settlementMode, int32_t billIndex,
                               int32_t* deferBill, int32_t noQuestion) {
    if (bill.IsDeliveryBill() && g_settings.HasSalesRecorder())
        return 0;
    const bool recorderActive = g_settings.HasSalesRecorder() && g_settings.IsSalesRecorderActive();
    // The question needs the consent of each receipt payment: one mode that does not ask clears it
    // for the whole bill. With a mode that asks and one that does not, the receipts print without
    // a question.
    int32_t ask = noQuestion == 1 ? 0 : 1;
    bool anyReceipt = false;
    bool billAsReceipt = false;
    bool twoCopies = false;
    for (int32_t s = 0; s < BillDataBlock::kSlots; ++s) {
        const int32_t mode = bill.GetPaymentMode(s);
        // An amount of 0 marks an empty slot whatever mode it holds; a negative amount still
        // counts as a payment.
        if (bill.GetPaymentAmount(s) == 0 || !g_paymentModes.PrintsReceipt(mode))
            continue;
        // The meal slip prints inside the loop, before the question, so declining the receipt or
        // deferring the bill does not hold it back. The stored reference counts from one: 5 is
        // passed as 4.
        if (mode == CPaymentModeTable::kEmployeeMealMode)
            g_employeeTable.PrintMealSlip(g_employeeTable.GetCurrent(), bill.GetEmployeeIndex(),
                                          bill.GetPaymentReference(s) - 1, bill.GetPaymentAmount(s),
                                          bill.GetBillNumber());
        anyReceipt = true;
        if (!g_paymentModes.AsksReceipt(mode))
            ask = 0;
        if (g_paymentModes.ReprintsBillAsReceipt(mode))
            billAsReceipt = true;
        if (g_paymentModes.PrintsTwoCopies(mode))
            twoCopies = true;
    }

    int32_t result = 0;
    bool billPrinted = false;
    if (anyReceipt) {
        bool wanted = true;
        if (ask != 0) {
            CMessageBox box(0, static_cast<int32_t>(kResPrintReceipt));
            wanted = box.Run() == 1;
        }
        if (wanted) {
            if (billAsReceipt) {
                // With deferBill the reprint is left to the caller. Neither the copy count nor the
                // print counter is touched here.
                if (deferBill != nullptr) {
                    *deferBill = 1;
                } else {
                    if (settlementMode == SettlementMode::ClosedBill)
                        SendCopyCount(bill);
                    if (twoCopies) {
                        // The two copies count as one print. The counter is read before the
                        // customer copy and put back before the merchant copy: if a print raises
                        // it by one, 3 becomes 4, returns to 3 and ends at 4.
                        const int32_t counter = GetPrintCounter(bill, settlementMode, billIndex);
                        PrintBill(bill, billIndex, BillPrintSource(settlementMode),
                                  recorderActive ? kBillPrintRecordedCustomer
                                                 : kBillPrintCustomerCopy,
                                  0, 0, nullptr, nullptr, nullptr);
                        SetPrintCounter(bill, settlementMode, billIndex, counter);
                        PrintBill(bill, billIndex, BillPrintSource(settlementMode),
                                  recorderActive ? kBillPrintRecordedMerchant
                                                 : kBillPrintMerchantCopy,
                                  0, 0, nullptr, nullptr, nullptr);
                    } else {
                        PrintBill(bill, billIndex, BillPrintSource(settlementMode),
                                  recorderActive ? kBillPrintRecordedReprint
                                                 : kBillPrintWithPayments,
                                  0, 0, nullptr, nullptr, nullptr);
                    }
                    // Keeps the recorder print at the end from printing the same bill a second
                    // time.
                    billPrinted = true;
                }
            } else if (deferBill == nullptr) {
                if (twoCopies) {
                    PrintPaymentReceipt(bill, 2);
                    PrintPaymentReceipt(bill, 3);
                } else {
                    PrintPaymentReceipt(bill, 0);
                }
            }
            result = 1;
        }
    }
    // An open bill without a recorded print gets one here, even when no payment called for a
    // receipt or the question was declined. The index is tested before the order's fields are
    // read, and the result stays unchanged.
    if (deferBill == nullptr && !billPrinted && settlementMode == SettlementMode::OpenBill &&
        billIndex >= 0 && billIndex < 100 &&
        OrderBillPrintFields(g_orderDoc, billIndex).GetRecordedPrintCount() == 0 && recorderActive)
        PrintBill(bill, billIndex, BillPrintSource(settlementMode), kBillPrintClosedReprint, 0, 0,
                  nullptr, nullptr, nullptr);
    return result;
}
