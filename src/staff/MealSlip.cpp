// The staff slips: an employee meal, a cash advance and a charged tip
// transfer, each signed on paper. The transfer is a dialogue of its own that
// sends "CHARGEDTIPTRANSFER" before printing. Names go into the markup made
// inert, so that a name cannot open a tag.
#include "staff/EmployeeTable.h"

#include <cstdio>

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/Settings.h"
#include "display/DialogResult.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"

namespace {

// The result Run gives when the pad is ended with the extra button; TransferChargedTips takes it
// as an accepted amount with the sign turned.
constexpr int32_t kNegativeButton = 1;

const char* NameOf(int32_t employee) {
    return PrintSafeText(g_employeeTable.GetNameAt(employee), EmployeeRecord::kNameSize);
}

// The body both slips share; billNumber 0 prints no number line.
int32_t PrintSlip(uint32_t kindText, int32_t byEmployee, int32_t forEmployee, int32_t subject,
                  double amount, int32_t billNumber) {
    // Nothing has been opened when this fails, so there is no EndJob on this way out; the 0 goes
    // on to the caller of PrintMealSlip or PrintCashAdvanceSlip.
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    g_printJob.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResBy),
                            NameOf(byEmployee));
    g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResFor),
                            NameOf(forEmployee));
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendText("[CR][LF]");
    // The caller's text id is all that tells a meal from an advance here; the line below names the
    // employee who gets it, who may differ from the two named above.
    g_printJob.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kindText));
    g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", NameOf(subject));
    // The cast to long matches %ld, since int32_t need not be a long on every platform.
    if (billNumber != 0)
        g_printJob.AppendFormat("[ST]#%ld[/ST][CR][LF]", static_cast<long>(billNumber));
    g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", FormatMoney(amount, 0, -1));
    g_printJob.AppendText("[CR][LF][CR][LF][CR][LF]");
    g_printJob.AppendText("[ST]X:___________________________________________[/ST][CR][LF]");
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendFormat("[CENTER][LARGE][ST]%s[/ST][/LARGE][/CENTER][CR][LF]",
                            GetStationResText(kResToKeep));
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    // Rendering comes after the last append, so that the markup it works on already holds the
    // separator and the cut.
    g_printJob.Render(0);
    g_printJob.EndJob();
    return 1;
}

// An employee the station accepts, asked again after a refusal; -1 to end.
int32_t AskTipEmployee(uint32_t titleResId) {
    // Two ways lead out: the prompt was left without a choice, or the station accepts the
    // employee. A refusal by CheckStationAccess simply brings the prompt up again.
    for (;;) {
        const int32_t chosen = g_employeeTable.PromptEmployee(CEmployeeTable::kCurrent, 1,
                                                              static_cast<int32_t>(titleResId));
        // Tested before the access check, so that kNone is never passed on as an employee.
        if (chosen == CEmployeeTable::kNone)
            return CEmployeeTable::kNone;
        if (g_employeeTable.CheckStationAccess(chosen, 0) != 0)
            return chosen;
    }
}

// Returns nothing because the request has already been sent when this runs: if the job cannot be
// opened only the paper is missing, and TransferChargedTips still returns 1.
void PrintTipTransferSlip(int32_t e, int32_t giver, int32_t receiver, int32_t line, double amount) {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    g_printJob.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
                            GetStationResText(kResTipTransfer));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResBy), NameOf(e));
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResFrom), NameOf(giver));
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResTo), NameOf(receiver));
    g_printJob.AppendText("[LF]");
    // The tip name comes from the settings and may hold markup characters too, so it is made inert
    // like the employee names, with 10 as its size.
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]",
                            PrintSafeText(g_settings.GetTipName(line), 10),
                            FormatMoney(amount, 0, -1));
    g_printJob.AppendText("[LF][LF][LF][LF]");
    g_printJob.AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[CENTER][MAXSIZE][ST]%s[/ST][/MAXSIZE][/CENTER][CR][LF]",
                            GetStationResText(kResToKeep));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

} // namespace

int32_t CEmployeeTable::PrintMealSlip(int32_t byEmployee, int32_t forEmployee, int32_t mealEmployee,
                                      double amount, int32_t billNumber) {
    return PrintSlip(kResMealFor, byEmployee, forEmployee, mealEmployee, amount, billNumber);
}

int32_t CEmployeeTable::PrintCashAdvanceSlip(int32_t byEmployee, int32_t forEmployee,
                                             int32_t advancedEmployee, double amount) {
    // An advance belongs to no bill; the 0 leaves out the number line.
    return PrintSlip(kResAdvanceTo, byEmployee, forEmployee, advancedEmployee, amount, 0);
}

// Asks for giver, receiver, tip line and amount, then for a confirmation, and only then talks to
// the server. Leaving any of these steps returns 0 with nothing sent and nothing printed; 1 means
// that the request was opened, its data sent and the slip routine called.
int32_t CEmployeeTable::TransferChargedTips(int32_t employee) {
    const int32_t e = MapIndex(employee, 0, 0);
    // Without the right to move others' tips an employee gives his own; the
    // receiver is always asked.
    const int32_t giver = MayTransferTipsOfOthers(e) ? AskTipEmployee(kResFromEmployee) : e;
    if (giver == kNone)
        return 0;
    const int32_t receiver = AskTipEmployee(kResToEmployee);
    if (receiver == kNone)
        return 0;

    CPickList lines(static_cast<int32_t>(kResTipSelection), 2, 10);
    for (int32_t line = 0; line < 5; ++line) {
        if (g_settings.GetTipRate(line, 0) > 0 && !g_settings.IsTipShared(line))
            lines.AddEntry(g_settings.GetTipName(line), line, 0, nullptr);
    }
    const int32_t line = lines.Run(0);
    if (line < 0)
        return 0;

    char title[120];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResAmount));
    CKeypadBox pad(title, "");
    pad.SetMoneyMode(7);
    // Gives the pad a second way to finish, so that a negative amount can be entered without
    // typing a sign.
    pad.AddButtonRes(static_cast<int32_t>(kResNegative), kNegativeButton, 0, 0);
    const int32_t answer = pad.Run();
    if (answer != kDialogAccepted && answer != kNegativeButton)
        return 0;
    // Rounding comes before the sign and the zero test, so an entry that rounds to nothing is
    // dropped below. An entry of 12.50 ended with the negative button becomes -12.50.
    double amount = RoundMoney(ParseAmount(NarrowToWide(pad.GetText())));
    if (answer == kNegativeButton)
        amount = -amount;
    if (amount == 0)
        return 0;

    char question[600];
    std::snprintf(question, sizeof question, "%s\r%s->%s\r%s=%s", GetResText(kResTipTransfer),
                  GetNameAt(giver), GetNameAt(receiver), g_settings.GetTipName(line),
                  FormatMoney(amount, 0, -1));
    // The last point at which the user can back out; any answer other than 1 leaves the tips as
    // they are.
    CMessageBox box(0, question);
    if (box.Run() != 1)
        return 0;

    // The null test must come first, as the call after it uses the link. Giver and receiver travel
    // with the opening of the request, so the blocks below carry only the remaining values.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CHARGEDTIPTRANSFER", static_cast<int16_t>(giver),
                                  static_cast<int16_t>(receiver)) == 0)
        return 0;
    // The copies fix the widths sent: two bytes for the acting employee, two for the tip line and
    // four for the amount, in that order. Only the server gets the amount as a float; the slip is
    // printed from the double.
    const auto by = static_cast<int16_t>(e);
    const auto tipLine = static_cast<int16_t>(line);
    const auto sent = static_cast<float>(amount);
    g_serverLink->SendBlock(&by, sizeof by);
    g_serverLink->SendBlock(&tipLine, sizeof tipLine);
    g_serverLink->SendBlock(&sent, sizeof sent);
    g_serverLink->CloseRequest();

    // Printed only after the request is closed, so that no slip is signed for a transfer whose
    // request could not be opened.
    PrintTipTransferSlip(e, giver, receiver, line, amount);
    return 1;
}
