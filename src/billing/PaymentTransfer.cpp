// The "TRANSFERPAYMENT" request, its forwarder and the transfer screen.
#include "billing/PaymentTransfer.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "data/Settings.h"
#include "display/DialogResult.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"

#include <cstdio>

namespace {

// A money keypad titled "<label>=>"; false unless accepted with Enter.
bool AskMoney(uint32_t labelResId, double* amount) {
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", GetResText(labelResId));
    CKeypadBox pad(title, "");
    pad.SetMoneyMode(7);
    if (pad.Run() != kDialogAccepted)
        return false;
    // The buffer is zeroed and the loop stops one place short of its end, so the copied text
    // always ends in a null. The cast through unsigned char keeps a byte above 127 from being
    // sign-extended: 0xE9 becomes 0x00E9, not 0xFFE9.
    char16_t wide[300] = {};
    const char* text = pad.GetText();
    for (size_t i = 0; text[i] != 0 && i + 1 < 300; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    *amount = ParseAmount(wide);
    return true;
}

// The transferable modes, less skip; -1 when left or empty.
int32_t PickMode(CPaymentModeTable& table, uint32_t titleResId, int32_t skip) {
    // Each entry carries its mode number as its value, so the list's result can be used directly
    // as a mode. A skip of -1 excludes nothing, since modes count from 0.
    CPickList list(static_cast<int32_t>(titleResId), 2, 10);
    for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
        if (m != skip && table.IsUsed(m) && table.IsTransferable(m))
            list.AddEntry(table.GetNameAt(m), m, 0, nullptr);
    return list.Run(0);
}

} // namespace

// The table argument is unnamed because the request goes through g_serverLink and needs only the
// static Map. A result of 1 says that the request opened and its blocks were handed over; no
// answer is read here.
int32_t CPaymentModeTable::TransferPayment(CPaymentModeTable&, int32_t fromMode, int32_t toMode,
                                           int32_t tag, int32_t operatorEmployee, int32_t employee,
                                           double tip, double amount, int32_t negate,
                                           int32_t extra) {
    // The tag travels as a signed byte widened to 16 bits: 5 stays 5, 200 becomes -56 and the
    // upper limit 254 becomes -2. Because 255 is excluded, a tag never turns into -1.
    const int16_t a = static_cast<int8_t>(static_cast<uint8_t>(ClampInt(0, tag, 254)));
    const int32_t e = ClampInt(0, employee, 199);
    // The sign carries the negate flag. The extra -1 keeps employee 0 distinct: 0 becomes -1 and
    // 199 becomes -200, while without negate they stay 0 and 199.
    const int16_t b = static_cast<int16_t>(negate != 0 ? -e - 1 : e);
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("TRANSFERPAYMENT", a, b) == 0)
        return 0;
    const uint8_t from = static_cast<uint8_t>(Map(fromMode));
    const uint8_t to = static_cast<uint8_t>(Map(toMode));
    const float moved = static_cast<float>(amount);
    const float tipPart = static_cast<float>(tip);
    const uint8_t byEmployee = static_cast<uint8_t>(ClampInt(0, operatorEmployee, 199));
    const int32_t extraValue = ClampInt(0, extra, 40);
    // The blocks carry no field names, so their order and widths are the format: 1, 1, 4, 4, 1 and
    // 4 bytes, 15 in all. The amount goes before the tip, although the parameters list the tip
    // first.
    g_serverLink->SendBlock(&from, sizeof from);
    g_serverLink->SendBlock(&to, sizeof to);
    g_serverLink->SendBlock(&moved, sizeof moved);
    g_serverLink->SendBlock(&tipPart, sizeof tipPart);
    g_serverLink->SendBlock(&byEmployee, sizeof byEmployee);
    g_serverLink->SendBlock(&extraValue, sizeof extraValue);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t TransferPayment(int32_t fromMode, int32_t toMode, double amount, double tip,
                        int32_t employee, int32_t operatorEmployee, int32_t extra) {
    // Amount and tip, and the two employees, stand in the opposite order in the two signatures.
    // Each pair shares a type, so the compiler would accept a swap without a word.
    return CPaymentModeTable::TransferPayment(g_paymentModes, fromMode, toMode, 0, operatorEmployee,
                                              employee, tip, amount, 0, extra);
}

int32_t RunPaymentTransferScreen(CPaymentModeTable& table, int32_t employee) {
    employee = ClampInt(0, employee, 199);
    if (g_employeeTable.CheckStationAccess(employee, 0) == 0)
        return 0;
    double amount = 0;
    // An amount of zero ends the screen just as leaving the keypad does, before anything is sent.
    if (!AskMoney(kResAmount, &amount) || amount == 0)
        return 0;
    double tip = 0;
    if (g_settings.IsOption457() && !AskMoney(kResTip, &tip))
        return 0;
    const int32_t from = PickMode(table, kResTransferFrom, -1);
    if (from < 0)
        return 0;
    // The source mode is passed as skip, so the two modes always differ.
    const int32_t to = PickMode(table, kResTransferTo, from);
    if (to < 0)
        return 0;
    // The tip is a part of the amount, not an addition to it: 50 with a tip of 5 reads as 45+5=50.
    // The same text serves the question and the slip.
    char amountText[kScratchBufferSize];
    if (tip == 0)
        std::snprintf(amountText, sizeof amountText, "%s", FormatMoney(amount, 0, -1));
    else
        std::snprintf(amountText, sizeof amountText, "%s+%s=%s", FormatMoney(amount - tip, 0, -1),
                      FormatMoney(tip, 0, -1), FormatMoney(amount, 0, -1));
    char question[999];
    std::snprintf(question, sizeof question, "%s -> %s\r%s\r%s", table.GetNameAt(from),
                  table.GetNameAt(to), amountText, g_employeeTable.GetNameAt(employee));
    CMessageBox box(0, question);
    if (box.Run() != 1)
        return 0;
    const bool trainee = g_employeeTable.IsTrainee(employee);
    // For a trainee the request is skipped by the short circuit, yet the slip is still printed,
    // headed by the training text.
    if (!trainee &&
        CPaymentModeTable::TransferPayment(table, from, to, 0, g_employeeTable.GetCurrent(),
                                           employee, tip, amount, 0, 0) == 0)
        return 0;
    // By now a real transfer has already been sent, so a 0 from here speaks of the slip alone.
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    g_printJob.AppendText("[RESET]");
    if (trainee)
        g_printJob.AppendText(GetStationResText(kResTrainingThisIsNotAn));
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
                            GetStationResText(kResPaymentTransfer));
    g_printJob.AppendText("[LF]");
    // Names come from the server: they reach the markup as text only.
    g_printJob.AppendFormat(
        "[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResBy),
        PrintSafeText(g_employeeTable.GetNameAt(g_employeeTable.GetCurrent()), 99));
    g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResFor),
                            PrintSafeText(g_employeeTable.GetNameAt(employee), 99));
    g_printJob.AppendText("[LF]");
    char fromName[32];
    char toName[32];
    // The names are cut to 15 and 14 bytes, so with the arrow between them the line takes at most
    // 31.
    std::snprintf(fromName, sizeof fromName, "%.15s", table.GetNameAt(from));
    std::snprintf(toName, sizeof toName, "%.14s", table.GetNameAt(to));
    // This call opens the ST span and the next one closes it, so the two must stay together and in
    // this order.
    g_printJob.AppendFormat("[ST]%s->", PrintSafeText(fromName, 16));
    g_printJob.AppendFormat("%s[/ST][CR][LF]", PrintSafeText(toName, 15));
    g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", amountText);
    g_printJob.AppendText("[LF][LF][LF]");
    g_printJob.AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
    return 1;
}
