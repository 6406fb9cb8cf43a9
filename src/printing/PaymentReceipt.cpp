// The receipt of a bill's payments and the large number ticket of a
// quick-service bill. Both carry the default sales-recording record.
#include "printing/BillPrinter.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "staff/EmployeeTable.h"

#include <string>

namespace {

// The money text is copied into a string of its own, which outlives the formatting of the line.
void ReceiptLine(const char* label, double amount) {
    std::string money = FormatMoney(amount, 0, -1);
    g_printJob.AppendFormat(ReceiptLabelLine, label, money.c_str());
}

} // namespace

// The balance starts as the subtotal plus the tip due and each payment is taken off it, so a
// negative rest is what was paid too much. With 20.00 due and 25.00 paid it ends at -5.00 and a
// last line shows 5.00. Returns 0 when the job cannot be begun, otherwise 1.
int32_t PrintPaymentReceipt(const CBill& bill, int32_t copy) {
    CPrintJob& job = g_printJob;
    double balance = bill.GetSubtotal(1, 1) + bill.GetTipDue();
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    job.AppendText("[RESET]");
    job.AppendLogo(0);
    g_receiptHeader.AppendToJob(&job);
    job.AppendText("[LF]");
    job.AppendDateTimeLine(-1, 1, 0);
    job.AppendFormat("[CENTER][ST]%s%ld[/ST][/CENTER][CR][LF]", GetStationResText(307),
                     static_cast<long>(bill.GetBillNumber()));
    job.AppendText("[LF]");
    job.AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]", GetStationResText(308));
    job.AppendText("[LF]");
    // The payments are added up in a pass of their own because the total is printed above the
    // single payments.
    double paid = 0;
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot)
        paid += bill.GetPaymentAmount(slot);
    job.AppendFormat("[LARGE][CENTER][ST]%s %s[/ST][/CENTER][/LARGE][CR][LF]",
                     GetStationResText(233), std::string(FormatMoney(paid, 0, -1)).c_str());
    job.AppendText("[LF]");
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
                     PrintSafeText(g_employeeTable.GetPublicName(bill.GetEmployeeNumber()), 40));
    job.AppendText("[LF]");
    int32_t last = 0;
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        double amount = bill.GetPaymentAmount(slot);
        // Empty slots are skipped rather than ending the loop, so payments may stand in any slots.
        // It also keeps last on a slot that holds an amount.
        if (amount == 0)
            continue;
        int32_t mode = bill.GetPaymentMode(slot);
        ReceiptLine(PrintSafeText(g_paymentModes.GetNameAt(mode), 25), amount);
        // The line above shows the amount as recorded; a foreign currency gets a second line with
        // the amount converted and formatted for that mode.
        if (g_paymentModes.IsForeignCurrency(mode))
            job.AppendFormat(
                "[CENTER][ST]>>>%s<<<[/ST][/CENTER][CR][LF]",
                std::string(FormatMoney(g_paymentModes.ConvertAmount(mode, amount, 1), 0, mode))
                    .c_str());
        balance -= amount;
        last = slot;
    }
    // The threshold of one cent keeps tiny rounding rests of the double arithmetic, such as
    // -0.000001, from printing a line.
    if (balance <= -0.01) {
        // The mode of the last payment with an amount decides the label: a mode that gives no
        // change shows the excess under the tip name, any other under text 235.
        if (g_paymentModes.GivesNoChange(bill.GetPaymentMode(last)))
            ReceiptLine(PrintSafeText(g_settings.GetTipName(0), 25), -balance);
        else
            ReceiptLine(GetStationResText(235), -balance);
    }
    job.AppendText("[LF]");
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        if (g_taxTable.HasNumberText(t))
            job.AppendFormat("[CENTER][ST]%-5.5s #%-24.24s[/ST][/CENTER][CR][LF]",
                             PrintSafeText(g_taxTable.GetNameAt(t), 25),
                             PrintSafeText(g_taxTable.GetNumberText(t), 40));
    job.AppendText("[LF]");
    // Copies 2 and 3 carry a marking line; any other value prints none.
    if (copy == 2)
        job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", GetStationResText(248));
    else if (copy == 3)
        job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", GetStationResText(249));
    job.AppendText("[LF]");
    job.AppendText(GetStationResText(203));
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
    return 1;
}

// Prints one large centred number, the time and, depending on a setting, the amount due. Returns 0
// when the job cannot be begun.
int32_t PrintNumberTicket(const CBill& bill) {
    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    job.AppendText("[RESET]");
    job.AppendText("[LF]");
    job.AppendText("[LARGE][CENTER][ST]");
    // The ticket number is used alone under this option. Otherwise the bill number is split before
    // its last two digits, zero-padded: 1205 prints as "12 05".
    if (g_settings.IsOption31TwoOrThree())
        job.AppendFormat("%02ld", static_cast<long>(bill.GetTicketNumber()));
    else
        job.AppendFormat("%ld %02ld", static_cast<long>(bill.GetBillNumber() / 100),
                         static_cast<long>(bill.GetBillNumber() % 100));
    job.AppendText("[/ST][/CENTER][/LARGE][CR][LF]");
    job.AppendText("[LF]");
    job.AppendDateTimeLine(-1, 1, 0);
    if (g_settings.IsOption764Bit1Clear())
        job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
                         FormatMoney(bill.GetSubtotal(1, 1) + bill.GetTipDue(), 0, -1));
    job.AppendText(GetStationResText(203));
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
    return 1;
}
