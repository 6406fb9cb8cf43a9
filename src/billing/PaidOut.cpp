// The paid-out: who and what it is for, the amount with its taxes and a
// reference, then the transfer, the expense record, the drawer and the slip.
#include "billing/PaidOut.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/BillingText.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "inventory/SupplierTable.h"
#include "link/ServerLink.h"
#include "printing/BillPrinter.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstring>

namespace {

// Run hands this number back when the button is pressed. It must differ from kDialogAccepted,
// which RunPaidOut tests first, or negative amounts would come out positive.
constexpr int32_t kNegativeButton = 1;

// "PUTPAIDOUT"; false when the request did not open.
bool SendPaidOut(const PaidOutRecord& record) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("PUTPAIDOUT", 0, 0) == 0)
        return false;
    g_serverLink->SendBlock(record.Bytes(), PaidOutRecord::kSize);
    g_serverLink->CloseRequest();
    // True means only that the block was handed over; no answer from the server is read here.
    return true;
}

// Appends to g_printJob, so it belongs between BeginJob and EndJob. It passes its text on as it
// is, which is why names go through PrintSafeText first.
void SlipLine(const char* label, const char* value) {
    g_printJob.AppendFormat(ReceiptLabelLine, label, value);
}

} // namespace

// The rates apply to a net that is not known yet, so the taxes are worked out on a trial net of
// 1000 and their shares scaled to amount. With 5% and then 10% on top of it, the trial gives 50
// and 105, sum 1155; 115.50 splits into 5.00, 10.50 and a net of 100.00.
double SplitIncludedTaxes(double amount, const bool applied[5], double taxes[5]) {
    double t[5] = {};
    double sum = 1000;
    for (int32_t i = 0; i < 5; ++i) {
        taxes[i] = 0;
        if (!applied[i] || !g_taxTable.IsDefined(i))
            continue;
        // sum holds the 1000 plus the taxes applied so far, so the index order of the taxes
        // affects the result.
        const double base = g_taxTable.IsFlag01Clear(i) ? sum : 1000;
        t[i] = g_taxTable.ComputeTax(i, base, 1, 0);
        sum += t[i];
    }
    double net = amount;
    for (int32_t i = 0; i < 5; ++i) {
        // The net is what the rounded taxes leave over, not a rounded share of its own, so the
        // parts still add up to amount.
        taxes[i] = RoundMoney(t[i] / sum * amount);
        net -= taxes[i];
    }
    return net;
}

// Asks and confirms everything first and books only afterwards, so backing out at a prompt leaves
// nothing booked. current is the employee working the station, e the one the money is for; they
// may differ.
int32_t RunPaidOut(CBill*, int32_t mode, const PaidOutPreset* preset, int32_t employee,
                   int32_t supplier) {
    // One missing value drops all three, so a preset amount is never combined with an employee or
    // supplier the user still has to pick.
    if (preset == nullptr || employee == -99 || supplier == -1) {
        preset = nullptr;
        employee = -99;
        supplier = -1;
    }
    const int32_t current = g_employeeTable.GetCurrent();
    int32_t e = 0;
    if (employee != -99) {
        e = ClampInt(0, employee, 199);
    } else if (g_employeeTable.IsPaidOutMode2(current)) {
        e = g_employeeTable.PromptEmployee(-99, 1, static_cast<int32_t>(kResEmployeeNumber));
        if (e == -1)
            return 0;
        g_employeeTable.RefreshAccess(0);
        if (g_employeeTable.CheckStationAccess(e, 0) == 0)
            return 0;
    } else {
        e = current;
    }

    CSupplierTable suppliers;
    const bool usesSuppliers = g_settings.IsOption30();
    // Stays 0 when suppliers are not in use, and is passed on as 0 to the transfer and the expense
    // record.
    int32_t s = 0;
    if (usesSuppliers) {
        s = supplier != -1 ? ClampInt(0, supplier, 254) : suppliers.PickSupplier();
        if (s == -1)
            return 0;
    }

    float amount = 0;
    if (preset != nullptr) {
        // Each part is rounded before it is added: net 100 with taxes 5 and 10 gives 115. The zero
        // test below sees this gross; the tax step may then reduce amount to the net.
        double sum = RoundMoney(preset->net);
        for (float tax : preset->taxes)
            sum += RoundMoney(tax);
        amount = static_cast<float>(sum);
    } else {
        CKeypadBox pad(static_cast<int32_t>(kResAmountPaid), "");
        pad.AddButtonRes(static_cast<int32_t>(kResNegative), kNegativeButton, 0, 0);
        pad.SetMoneyMode(8);
        const int32_t answer = pad.Run();
        const double keyed = RoundMoney(ParseDecimalText(pad.GetText()));
        // Any other answer counts as 0, so leaving the keypad and keying zero both end at the test
        // below.
        amount = static_cast<float>(answer == kDialogAccepted   ? keyed
                                    : answer == kNegativeButton ? -keyed
                                                                : 0);
    }
    if (amount == 0)
        return 0;

    float taxes[5] = {};
    // Without both options the taxes stay 0 and amount remains the whole sum.
    if (usesSuppliers && g_settings.IsOption444()) {
        if (preset != nullptr) {
            amount = static_cast<float>(RoundMoney(preset->net));
            for (int32_t i = 0; i < 5; ++i)
                if (suppliers.IsTaxApplied(s, i))
                    taxes[i] = static_cast<float>(RoundMoney(preset->taxes[i]));
        } else if (suppliers.HasFlag1(s)) {
            // Flag 2 decides what the keyed amount means. Set, it includes the taxes and is split,
            // so a keyed 115 stays the total; clear, it is the net, and the taxes keyed next come
            // on top.
            if (suppliers.HasFlag2(s)) {
                bool applied[5];
                double split[5];
                for (int32_t i = 0; i < 5; ++i)
                    applied[i] = suppliers.IsTaxApplied(s, i);
                amount = static_cast<float>(SplitIncludedTaxes(amount, applied, split));
                for (int32_t i = 0; i < 5; ++i)
                    taxes[i] = static_cast<float>(split[i]);
            } else {
                for (int32_t i = 0; i < 5; ++i) {
                    if (!g_taxTable.IsDefined(i) || !suppliers.IsTaxApplied(s, i))
                        continue;
                    char title[99];
                    std::snprintf(title, sizeof title, "%s =>", g_taxTable.GetNameAt(i));
                    CKeypadBox pad(title, "");
                    pad.SetMoneyMode(8);
                    // Cancelling one tax leaves it at 0 and moves on to the next; it does not
                    // cancel the paid-out.
                    if (pad.Run() != kDialogAccepted)
                        continue;
                    const double keyed = RoundMoney(ParseDecimalText(pad.GetText()));
                    // This keypad has no negative button, so the tax takes the sign of amount: 5
                    // keyed on a negative paid-out is kept as -5.
                    taxes[i] = static_cast<float>(amount < 0 ? -keyed : keyed);
                }
            }
        }
    }

    // One byte longer than the record's field, so 14 characters still end in a zero. The zero fill
    // matters too: the record copies all 14 bytes, including those after a short text.
    char reference[PaidOutRecord::kReferenceSize + 1] = {};
    if (g_settings.IsOption444Positive() && preset == nullptr) {
        CTextEntryBox entry(static_cast<int32_t>(kResReferencePrompt));
        entry.SetMaxLength(14);
        if (entry.Run() != kDialogAccepted)
            return 0;
        const char* text = entry.GetText();
        while (*text == ' ')
            ++text;
        std::snprintf(reference, sizeof reference, "%.14s", text);
    }

    double taxSum = 0;
    for (float tax : taxes)
        taxSum += tax;
    const double total = amount + taxSum;
    // The typed reference and server names reach the slip only as text.
    const char* supplierName = suppliers.GetName(s);

    if (preset == nullptr) {
        char text[999];
        int32_t used = std::snprintf(text, sizeof text, "%s", g_paymentModes.GetNameAt(mode));
        if (usesSuppliers)
            used += std::snprintf(text + used, sizeof text - used, " %s", supplierName);
        if (g_settings.IsOption444())
            used += std::snprintf(text + used, sizeof text - used, "\r%s+%s",
                                  FormatMoney(amount, 0, -1), FormatMoney(taxSum, 0, -1));
        else
            used +=
                std::snprintf(text + used, sizeof text - used, "\r%s", FormatMoney(total, 0, -1));
        used +=
            std::snprintf(text + used, sizeof text - used, "\r%s", g_employeeTable.GetNameAt(e));
        if (reference[0] != 0)
            std::snprintf(text + used, sizeof text - used, "\r%s", reference);
        CMessageBox box(0, text);
        if (box.Run() != 1)
            return 0;
    }

    // The trainee state is that of e, not of the employee at the station. A trainee's run skips
    // the transfer and the expense but still opens the drawer and prints a slip, marked as
    // training.
    const bool trainee = g_employeeTable.IsTrainee(e);
    if (!trainee) {
        // Must come before the expense and the drawer: when the transfer is refused, neither may
        // follow.
        if (CPaymentModeTable::TransferPayment(g_paymentModes, 0, mode, s, current, e, 0, total, 0,
                                               0) == 0)
            return 0;
        if (g_settings.IsOption444Positive()) {
            PaidOutRecord record;
            record.SetInt16(PaidOutRecord::kOperator, static_cast<int16_t>(current));
            record.SetInt16(PaidOutRecord::kEmployee, static_cast<int16_t>(e));
            record.SetFloat(PaidOutRecord::kNetAmount, amount);
            for (int32_t i = 0; i < 5; ++i)
                record.SetFloat(PaidOutRecord::kTaxes + 4 * static_cast<size_t>(i), taxes[i]);
            record.SetInt32(PaidOutRecord::kTime, GetNowSeconds());
            std::memcpy(record.Bytes() + PaidOutRecord::kReference, reference,
                        PaidOutRecord::kReferenceSize);
            record.SetInt16(PaidOutRecord::kSupplier, static_cast<int16_t>(s));
            int32_t department = g_employeeTable.GetDepartment(current);
            if (department <= 0)
                department = g_commerceSetup.GetDefaultDepartment();
            record.SetInt8(PaidOutRecord::kDepartment, static_cast<int8_t>(department));
            // An expense that did not reach the server must not pass
            // silently: the user is told nothing was recorded.
            if (!SendPaidOut(record))
                ShowMessageRes(kResInternalError, 0);
        }
    }

    g_employeeTable.OpenCashDrawer(current, -1);

    // If the job does not begin, only the slip is skipped; the result is still 1.
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) != 0) {
        g_printJob.AppendText("[RESET]");
        g_printJob.AppendLogo(0);
        if (trainee)
            g_printJob.AppendText(GetStationResText(kResTrainingThisIsNotAn));
        g_receiptHeader.AppendToJob(&g_printJob);
        g_printJob.AppendText("[LF]");
        g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
        g_printJob.AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]",
                                GetStationResText(kResPaidOut));
        g_printJob.AppendText("[LF]");
        // With taxes this line is the net and the next ones lead to the total, as in 100, 5, 10,
        // 115. Without taxes it is the whole amount and stands alone.
        SlipLine(PrintSafeText(g_paymentModes.GetNameAt(mode), 25), FormatMoney(amount, 0, -1));
        if (taxSum != 0) {
            for (int32_t i = 0; i < 5; ++i)
                if (taxes[i] != 0)
                    SlipLine(PrintSafeText(g_taxTable.GetNameAt(i), 15),
                             FormatMoney(taxes[i], 0, -1));
            SlipLine("", "=========");
            SlipLine(GetResText(kResTotal), FormatMoney(total, 0, -1));
        }
        g_printJob.AppendText("[LF]");
        if (usesSuppliers)
            g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", PrintSafeText(supplierName, 99));
        if (reference[0] != 0)
            g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetResText(kResRef407),
                                    PrintSafeText(reference, PaidOutRecord::kReferenceSize));
        g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetResText(kResBy),
                                PrintSafeText(g_employeeTable.GetNameAt(current), 99));
        g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetResText(kResFor),
                                PrintSafeText(g_employeeTable.GetNameAt(e), 99));
        g_printJob.AppendText("[LF][LF][LF]");
        g_printJob.AppendResText(kResSeparator, 1);
        g_printJob.AppendText("[CUTTER]");
        g_printJob.Render(0);
        g_printJob.EndJob();
    }

    // Drawers count from 0 here but from 1 in the message, so drawer 0 is announced as 1. A
    // negative number means there is no drawer to open or wait for.
    if (g_employeeTable.MustWaitForDrawer(current)) {
        const int32_t drawer = g_employeeTable.GetDrawer(current);
        if (drawer >= 0) {
            g_commerceSetup.OpenDrawerAndLog(drawer, -1);
            ShowMessageRes(kResWaitingForDrawer, drawer + 1);
        }
    }
    return 1;
}
