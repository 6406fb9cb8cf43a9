#pragma once
// The printed bill and its two short printouts. PrintBill lays out one bill
// or invoice on g_printJob with its sales-recording block, prints the copies
// the settings ask for and writes the print counters and recorded references
// back into the bill, the open order or the rental. UI thread only.
#include <cstdint>

class CBill;

// Where the printed bill comes from.
enum BillPrintSource : int32_t {
    kBillSourceOrder = 0,         // a bill of the open order in g_orderDoc
    kBillSourceRental = 1,        // the open rental in g_rentals
    kBillSourceOrderDelivery = 5, // like 0, with the delivery flag on the job
    kBillSourceClosed = 6,        // a closed bill fetched from the server
    kBillSourceClosedTrusted = 8, // like 6, its recorded references kept as they are
    kBillSourceCancellation = 15, // the cancellation of an invoice
};

// Which print. 0..5 are the base kinds the sections test; 92..99 are the
// sales-recording variants, each turned into a base kind on entry.
enum BillPrintKind : int32_t {
    kBillPrintOrdinary = 0,
    kBillPrintWithPayments = 1,
    kBillPrintCustomerCopy = 2,
    kBillPrintMerchantCopy = 3,
    kBillPrintPlain = 4,
    kBillPrintInternal = 5,
    kBillPrintReversal = 92,
    kBillPrintDispatchFirst = 93,
    kBillPrintRecordedFirst = 94,
    kBillPrintRecordedCustomer = 95,
    kBillPrintRecordedMerchant = 96,
    kBillPrintRecordedCopy = 97,
    kBillPrintRecordedReprint = 98,
    kBillPrintClosedReprint = 99,
};

// Label and amount line of the bill's totals and payments.
inline constexpr const char* BillLabelLine = "%18.18s[ST] [/ST]%8s   [CR][LF]";
// The same with the payment receipt's shorter label.
inline constexpr const char* ReceiptLabelLine = "%15.15s[ST] [/ST]%8s   [CR][LF]";

// Prints the bill. billIndex is the order slot 0..99 (a negative n stands for
// slot -n-1, 1000 for slot 0). The reference tables (referenceCount entries,
// clamped to 0..100) are given only when the print refers to earlier recorded
// bills; otherwise 0 and nulls. 0 when kind 99 finds nothing to reprint, else 1.
int32_t PrintBill(CBill& bill, int32_t billIndex, int32_t source, int32_t kind, int32_t quiet,
                  int32_t referenceCount, const int32_t* referenceBills,
                  const int32_t* referenceTimes, const float* referenceAmounts);

// The receipt of the bill's payments; copy 2 marks it as the customer's copy,
// 3 as the merchant's. 1 when printed, 0 when the job did not begin.
int32_t PrintPaymentReceipt(const CBill& bill, int32_t copy);

// The large order number of a quick-service bill. 1 when printed, 0 when the
// job did not begin.
int32_t PrintNumberTicket(const CBill& bill);
