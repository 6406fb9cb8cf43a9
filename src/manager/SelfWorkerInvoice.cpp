// The invoice of a self-employed delivery driver, printed after the
// driver's reading or in its place: what the driver collected, the fees
// owed for deliveries and items with their taxes, and the balance less what
// the driver already paid in.
#include "billing/PaymentModeTable.h"
#include "catalogue/TaxTable.h"
#include "delivery/DeliverySettings.h"
#include "manager/Reading.h"
#include "manager/ReadingSectionText.h"
#include "printing/PrintJob.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"

#include "display/DialogResult.h"

using namespace reading_text;

namespace {

// Writes the invoice as marked-up lines into the shared g_printJob, as many copies as the delivery
// settings ask for, and can offer further ones. Each copy is built afresh from the reading record:
// sales first, then fees and taxes, then the balance after payments. The caller needs a filled
// reading and an open job, and learns from v.jobEnded whether that job has been closed here.
constexpr int32_t kDeliveryOrderType = 3;
constexpr int32_t kEmployeeText = 25;

void MoneyLine(CReadingMarkup& out, const char* label, double amount) {
    FeeLine(out, label, "", 9, amount);
}

// The plus sign marks an amount added to those above it; MoneyLine serves first amounts and
// results.
void PlusLine(CReadingMarkup& out, const char* label, double amount) {
    FeeLine(out, label, "+", 9, amount);
}

} // namespace

// The last condition is the number of copies, so a setting of 0 turns the invoice off.
bool CReading::SelfWorkerInvoiceApplies(int32_t kind, int32_t employee) {
    const CEmployeeTable& staff = g_employeeTable;
    return (kind == 0 || kind == 2) && !staff.IsProfile128NotMinus1(employee) &&
           staff.MayReadBack(employee) && g_deliverySettings.GetByte50Code() != 0;
}

void CReading::AppendSelfWorkerInvoice(ReadingSectionValues& v, bool toPrinter) {
    // The first copy goes into the job the caller has open. On return, true means that job, or the
    // one begun here after it, was already rendered and ended.
    v.jobEnded = false;
    if (!m_reading)
        return;
    CPrintJob& job = g_printJob;
    const int32_t copies = g_deliverySettings.GetByte50Code();
    const bool offersMore = g_deliverySettings.IsByte50Above49() != 0;
    for (int32_t i = 0; i < copies; ++i) {
        // Only an extra copy gets here with the job ended, and it needs a new one. If that cannot
        // begin, jobEnded stays true for the caller.
        if (v.jobEnded) {
            if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
                return;
            v.jobEnded = false;
        }
        CReadingMarkup out(job, Label(kResSeparator));
        AppendInvoiceCopy(v, toPrinter, out);
        out.End();
        // The question comes only after the last copy and only for printed output. The job is
        // rendered and ended first, so the paper is not held back by the open question.
        if (v.output == 1 && toPrinter && offersMore && i == copies - 1) {
            job.Render(0);
            job.EndJob();
            v.jobEnded = true;
            CMessageBox question(0, GetStationResText(kResAnotherCopy));
            if (question.Run() != kDialogYes)
                return;
            // With 2 copies, the last has i = 1; Yes makes it 0, the loop raises it to 1 again,
            // and the same copy is written and the question asked once more.
            --i; // the last copy once more, in a job of its own
        }
    }
}

// Reads m_reading without a null check, which AppendSelfWorkerInvoice has made before. It changes
// neither the reading nor v, so a repeated copy shows the same figures.
void CReading::AppendInvoiceCopy(const ReadingSectionValues& v, bool toPrinter,
                                 CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    CEmployeeTable& staff = g_employeeTable;
    const int32_t e = v.employee;
    if (toPrinter)
        AppendJobHead(out);
    if (v.back > 0)
        out.Format("[ST]%ld %s[/ST][CR][LF]", static_cast<long>(v.back), Label(kResReadingBack));
    out.Format("[ST]%s:[/ST][CR][LF]", Label(kResSelfWorkerInvoice));
    out.Format("[ST]%s:[/ST][CR][LF]", Label(kResPayTo));
    out.Format("[ST]%s[/ST][CR][LF]", SafeText(staff.GetNameAt(e)));
    out.Format("[ST]%s[/ST][CR][LF]", PrintSafeText(staff.GetRecordText108(e, 0), kEmployeeText));
    out.Format("[ST]%s[/ST][CR][LF]", PrintSafeText(staff.GetRecordText108(e, 1), kEmployeeText));
    out.Append("[LF]");
    out.Format("[ST]%s:[/ST][CR][LF]", Label(kResDeliveries));

    double delivered = 0;
    const int32_t dispatch = r.GetDispatchCount();
    for (int32_t i = 0; i < dispatch; ++i) {
        char time[kMoneyText];
        std::snprintf(time, sizeof time, "%s", FormatTime(r.GetDispatchTime(i), 0));
        const float amount = r.GetDispatchAmount(i);
        out.Format("[ST]%5s #%3ld[/ST]%s     [CR][LF]", time,
                   static_cast<long>(r.GetDispatchNumber(i)), Money(amount));
        out.Format("[ST]%s[/ST][CR][LF]",
                   PrintSafeText(r.GetDispatchText(i), ReadingRecord::kDispatchTextSize));
        delivered += amount;
    }
    double invoiced = 0;
    const int32_t invoices = r.GetInvoiceCount();
    for (int32_t i = 0; i < invoices; ++i) {
        const ReadingInvoiceEntry entry = r.GetInvoice(i);
        // Entries of order type 3 are left out because the dispatch list above carries the
        // deliveries; counting them here too would make the other sales too small.
        if (entry.invoice < 0 || entry.orderType == kDeliveryOrderType)
            continue;
        out.Format("[ST]%10ld[/ST]%s     [CR][LF]", static_cast<long>(entry.invoice),
                   Money(entry.amount));
        invoiced += entry.amount;
    }
    const double total = r.GetTotal();
    // What the two lists do not explain: a total of 150.00 with 90.00 delivered and 50.00 invoiced
    // leaves 10.00. Rounding keeps a tiny floating-point remainder from printing a line of its
    // own.
    const double other = RoundMoney(total - delivered - invoiced);
    if (other != 0)
        out.Format("[ST]%s:[/ST]%s     [CR][LF]", Label(kResOtherSales), Money(other));
    out.Format("[CENTER][MAXSIZE][ST]%s %s[/ST][/MAXSIZE][/CENTER][CR][LF]", Label(kResTotal),
               Money(total));
    out.Append("[LF]");

    const bool listed = AppendItemFeeDetails(r, out);
    const double itemFees = RoundMoney(SumItemFees(r));
    if (listed) {
        Underline(out);
        MoneyLine(out, Label(kResTotal), itemFees);
    }
    // The table entry holds item fees and delivery fees together, so the item fees come off: 12.00
    // less 4.50 leaves 7.50. Without this they would be charged twice in the subtotal.
    const double deliveryFees = RoundMoney(r.GetAmountTableEntry(kDeliveryFeesEntry) - itemFees);
    if (deliveryFees != 0) {
        if (listed)
            PlusLine(out, Label(kResDeliveryFees), deliveryFees);
        else
            MoneyLine(out, Label(kResDeliveryFees), deliveryFees);
    }
    const int32_t deliveries = r.GetDeliveries();
    // 8 deliveries at 2.50 give 20.00. With no deliveries this is 0, so it can join the subtotal
    // below without a test.
    const double byNumber = deliveries * r.GetDeliveryFee();
    if (deliveries != 0) {
        FeeNumberLine(out, Label(kResDeliveryCount), deliveries);
        FeeLine(out, Label(kResFeePerDelivery), "x", 9, r.GetDeliveryFee());
        Underline(out);
        PlusLine(out, "", byNumber);
    }
    Underline(out);
    // With the figures above, 4.50 + 7.50 + 20.00 = 32.00.
    const double fees = itemFees + deliveryFees + byNumber;
    MoneyLine(out, Label(kResSubTotal), fees);
    double taxes = 0;
    for (int32_t t = 0; t < ReadingRecord::kTaxSlots; ++t) {
        const double tax = r.GetSelfWorkerTax(t);
        if (tax == 0)
            continue;
        PlusLine(out, SafeText(g_taxTable.GetName(t)), tax);
        taxes += tax;
    }
    Underline(out);
    const double invoiceTotal = taxes + fees;
    MoneyLine(out, Label(kResTotal), invoiceTotal);

    // Sales less fees and taxes: with taxes of 4.00 the invoice total is 36.00, and 150.00 leaves
    // a balance of 114.00.
    double balance = total - invoiceTotal;
    out.Append("[LF]");
    MoneyLine(out, Label(kResCardBalance), balance);
    bool paid = false;
    // Slot 0 is passed over, so its amount is neither listed nor taken off the balance.
    for (int32_t m = 1; m < ReadingRecord::kModeSlots; ++m) {
        const double amount = r.GetModeAmount(m);
        const int32_t count = r.GetModeCount(m);
        if (amount != 0) {
            balance -= amount;
            paid = true;
        }
        // A mode used with a net amount of 0 still has a count and is listed, but does not set
        // paid.
        if (amount == 0 && count == 0 && !g_paymentModes.IsListedWhenZero(m))
            continue;
        out.Format("%16.16s%4ld[ST] [/ST]%9s[CR][LF]", SafeText(g_paymentModes.GetName(m)),
                   static_cast<long>(count), Money(amount));
        if (g_paymentModes.IsForeignCurrency(m))
            out.Format("[ST]>>>%s<<<[/ST][CR][LF]",
                       FormatMoney(g_paymentModes.ConvertAmount(m, amount, 1), 0, m));
    }
    // Credit fees lower the balance just as a payment does.
    const float creditFees = r.GetAmountTableEntry(kCreditFeesEntry);
    if (creditFees != 0) {
        out.Format("%20.20s[ST] [/ST]%9s[CR][LF]", Label(kResCreditFees), Money(creditFees));
        balance -= creditFees;
        paid = true;
    }
    // The balance is repeated only when something was taken off: 114.00 less 100.00 paid and 2.00
    // credit fees shows 12.00.
    if (paid)
        MoneyLine(out, Label(kResCardBalance), balance);
}
