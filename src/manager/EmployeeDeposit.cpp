// The employee deposit: an employee hands in cash during the shift; the
// amount moves on the server from the cash mode to the deposit mode, the
// drawer opens and the employee keeps a signed receipt.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentTransfer.h"
#include "manager/DrawerRequests.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include "billing/PaymentModeTable.h"
#include "display/DialogResult.h"

#include <cstdio>
#include <string>

namespace {

// Takes a cash deposit from an employee, from the keypad to the printed receipt.
// RunEmployeeDeposit fetches the employee's totals, asks for the amount and a confirmation, books
// the transfer, then opens the drawer and prints. Until the transfer nothing has been booked, so
// each earlier exit leaves the totals alone. The depositor is the employee passed in and the taker
// is the current one; they may be the same person. The return value is 0 on every path, whether or
// not a deposit was made.
constexpr int32_t kCashButton = 1;
constexpr int32_t kNegativeButton = 2;

// The amount typed, the cash held (its button) or negated; false unless
// accepted.
bool AskDepositAmount(float cash, float& amount) {
    CKeypadBox keypad(static_cast<int32_t>(kResAmountTitle), "");
    keypad.SetMoneyMode(8);
    keypad.SetSinglePrecision(1);
    const std::string cashText = FormatMoney(cash, 0, -1);
    keypad.AddButton(cashText.c_str(), kCashButton, 0, -1);
    keypad.AddButtonRes(static_cast<int32_t>(kResNegative), kNegativeButton, 0, -1);
    int32_t result = keypad.Run();
    if (result == kCashButton) {
        // The button's amount is put into the keypad text and the result turned into an
        // acceptance, so all three ways out share the parsing at the end.
        keypad.SetText(FormatMoney(cash, 1, -1));
        result = kDialogAccepted;
    } else if (result == kNegativeButton) {
        // Typing 20 and pressing this button gives -20, which takes a deposit back.
        const double negated = -ParseAmount(NarrowToWide(keypad.GetText()));
        keypad.SetText(FormatMoney(negated, 1, -1));
        result = kDialogAccepted;
    }
    if (result != kDialogAccepted)
        return false;
    amount = static_cast<float>(ParseAmount(NarrowToWide(keypad.GetText())));
    return true;
}

void PrintReceipt(const std::string& taker, const std::string& depositor, bool trainee,
                  float amount, float cumulative) {
    CPrintJob& job = g_printJob;
    // Without a print job the receipt is skipped; the transfer came earlier and stays booked.
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    job.AppendText("[RESET]");
    if (trainee)
        job.AppendResText(kResTrainingThisIsNotAn, 1);
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(-1, 1, 0);
    job.AppendText("[CR][LF]");
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
                     GetStationResText(kResEmployeeDeposit));
    job.AppendText("[CR][LF]");
    job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResBy),
                     PrintSafeText(taker.c_str(), 499));
    job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResFor),
                     PrintSafeText(depositor.c_str(), 499));
    job.AppendText("[CR][LF]");
    // The label is padded to 15 characters so that this amount and the cumulative one below line
    // up.
    job.AppendFormat("[ST]%-15s %s[/ST][CR][LF]", GetStationResText(kResDeposit),
                     FormatMoney(amount, 0, -1));
    job.AppendFormat("[ST]%-15s %s[/ST][CR][LF]", GetStationResText(kResCumulative),
                     FormatMoney(cumulative, 0, -1));
    job.AppendText("[LF][LF][LF][LF]");
    job.AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
    job.AppendText("[LF]");
    job.AppendFormat("[MAXSIZE][CENTER][ST]%s[/ST][/CENTER][/MAXSIZE][CR][LF]",
                     GetStationResText(kResToKeep));
    job.AppendResText(kResSeparator, 1);
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
}

} // namespace

int32_t CEmployeeTable::RunEmployeeDeposit(int32_t employee) {
    const int32_t depositor = MapIndex(employee, 0, 0);
    const int32_t taker = GetCurrent();
    // Access is checked for the depositor, not the taker, and before the server is asked for
    // anything.
    if (CheckStationAccess(depositor, 0) == 0)
        return 0;
    float totals[40];
    if (RequestEmployeeTotals(depositor, totals) == 0)
        return 0;
    const float cash = static_cast<float>(RoundMoney(totals[CPaymentModeTable::kCash]));
    // Read before the transfer, so this is the old deposit total; the receipt adds the new amount
    // to it without a second request.
    const float deposited =
        static_cast<float>(RoundMoney(totals[CPaymentModeTable::kEmployeeDepositMode]));

    float amount = 0;
    {
        // The inner block destroys this window before the confirmation question appears.
        CScreenWindow window(0, 1, 0, 0);
        if (!AskDepositAmount(cash, amount))
            return 0;
    }
    // Only zero ends here. A negative amount goes on: with 100 deposited, -20 makes the receipt
    // show a cumulative 80.
    if (amount == 0)
        return 0;
    const std::string depositorName = GetNameAt(depositor);
    {
        // The question is asked in French whatever the user's language.
        char question[600];
        // The resource text serves as the format and must take two strings, the amount first and
        // then the name.
        std::snprintf(question, sizeof question, GetResTextPart(kResQuestion, 0),
                      FormatMoney(amount, 0, -1), depositorName.c_str());
        CMessageBox box(0, question);
        if (box.Run() != kDialogYes)
            return 0;
    }
    // The depositor's trainee flag decides, not the taker's. A trainee's deposit skips both
    // transfers but still opens the drawer and prints a receipt, marked as training.
    const bool trainee = IsTrainee(depositor);
    // A trainee's deposit is not booked, yet it counts as made.
    bool done = trainee;
    if (!trainee)
        done = TransferPayment(CPaymentModeTable::kCash, CPaymentModeTable::kEmployeeDepositMode,
                               amount, 0, depositor, taker, 0) != 0;
    if (!done)
        return 0;
    // A taker whose profile says so keeps the cash in his own takings.
    if (taker != depositor && HasRight148Bit64(taker) && !trainee)
        TransferPayment(CPaymentModeTable::kEmployeeDepositMode, CPaymentModeTable::kCash, amount,
                        0, taker, taker, 0);
    OpenCashDrawer(taker, -1);
    PrintReceipt(GetNameAt(taker), depositorName, trainee, amount, deposited + amount);
    return 0;
}
