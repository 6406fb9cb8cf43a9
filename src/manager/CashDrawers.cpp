// The cash drawer management of the manager functions: a drawer started
// with a counted float, closed against the amount it should hold, a
// waiter's deposit taken in to the cent, deposits made, edited, voided and
// counted at the end, and the deposits list of the batch. Every count and
// deposit lives on the server; the station prints each for signature.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaidOut.h"
#include "billing/PaymentModeTable.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "delivery/DeliverySettings.h"
#include "display/ColourIds.h"
#include "display/MessageBox.h"
#include "manager/CashCount.h"
#include "manager/DrawerRequests.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The upper bound for a typed drawer number, used both for the test and for the range message in
// StartCashDrawer.
constexpr int32_t kHighestDrawer = 255;

// Returns a string and not a pointer, so the count summaries can join two amounts with + in one
// expression.
std::string Money(double amount) {
    return FormatMoney(amount, 0, -1);
}

std::string Res(uint32_t id) {
    return GetResText(id);
}

std::string StationRes(uint32_t id) {
    return GetStationResText(id);
}

// Whatever ends the box other than Yes counts as a refusal.
bool Ask(const std::string& text) {
    CMessageBox box(0, text.c_str());
    return box.Run() == kDialogYes;
}

bool AskRes(uint32_t id) {
    CMessageBox box(0, static_cast<int32_t>(id));
    return box.Run() == kDialogYes;
}

// The format has to hold two string places and nothing else; a result of 600 characters or more is
// cut.
std::string Format(const char* format, const std::string& a, const std::string& b) {
    char text[600];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

// "<label>: <text>" in the header colour.
CashCountPass::Header Labelled(uint32_t labelId, const std::string& text) {
    return {Format("%s: %s", Res(labelId), text), kUiCashCountHeaderText};
}

// "%-20.20s %8s" of a label and an amount.
CashCountPass::Header AmountHeader(uint32_t labelId, double amount) {
    return {Format("%-20.20s %8s", Res(labelId), Money(amount)), kUiCashCountHeaderText};
}

// A header's height on the screen follows from its place in the vector, so this has to run before
// the other headers are added for the notice to stand on top. With nothing added the others move
// up one line.
void AddInactive(CashCountPass& pass, bool inactive) {
    if (inactive)
        pass.headers.push_back({Res(kResInactive), kUiCashCountInactiveText});
}

// The four lines of what the drawer should hold.
void AddExpectedLines(CashCountPass& pass, double start, double income, double deposits) {
    // Deposits have already left the drawer, so they are shown with a minus and the column adds up
    // as read: start 100, income 250 and deposits 80 show as 100, 250, -80 and expected 270.
    pass.headers.push_back(AmountHeader(kResStartAmount, start));
    pass.headers.push_back(AmountHeader(kResIncome, income));
    pass.headers.push_back(AmountHeader(kResDepositsTotal, -deposits));
    pass.headers.push_back(AmountHeader(kResExpected, RoundMoney(start + income - deposits)));
}

std::string DrawerQuestion(int32_t drawer, double counted) {
    char text[600];
    // The resource text is the format here and has to take a long and then a string, in that
    // order.
    std::snprintf(text, sizeof text, GetResText(kResDrawerContains), static_cast<long>(drawer),
                  FormatMoney(counted, 0, -1));
    return text;
}

void AppendStationAmount(CPrintJob& job, uint32_t labelId, double amount) {
    AppendAmountLine(job, GetStationResText(labelId), amount);
}

// The name of a payment mode as print text.
std::string ModeName(int32_t mode) {
    return PrintSafeText(g_paymentModes.GetNameAt(mode), 499);
}

// One line for each mode that counts as drawer income and took something.
void AppendIncomeModes(CPrintJob& job, const DrawerSummaryRecord& summary) {
    for (int32_t mode = 0; mode < DrawerSummaryRecord::kModeCount; ++mode) {
        const double amount = summary.GetModeAmount(mode);
        // HasOption293Bit1 picks the modes listed as income. Zero amounts are passed over, but a
        // negative one is printed.
        if (amount != 0 && g_paymentModes.HasOption293Bit1(mode))
            AppendAmountLine(job, ModeName(mode).c_str(), amount);
    }
}

void AppendInactiveHeadline(CPrintJob& job, bool inactive) {
    if (inactive)
        AppendBigLine(job, StationRes(kResInactive));
}

// With "#" and number 7 the result is the label followed by "#7"; the cash-in slip passes an empty
// separator and relies on its label to end suitably.
std::string NumberedTitle(uint32_t labelId, const char* separator, int32_t number) {
    char text[200];
    std::snprintf(text, sizeof text, "%s%s%ld", GetStationResText(labelId), separator,
                  static_cast<long>(number));
    return text;
}

// The headline of a drawer's start or close: "Drawer#n" and "(Start)" or "(Close)".
void AppendDrawerHeadline(CPrintJob& job, bool inactive, int32_t drawer, uint32_t whatId) {
    AppendInactiveHeadline(job, inactive);
    AppendBigLine(job, NumberedTitle(kResDrawer, "#", drawer));
    AppendBigLine(job, "(" + StationRes(whatId) + ")");
    job.AppendText("[CR][LF]");
}

} // namespace

// Takes the drawer in steps: number typed, drawer requested from the server, float counted, start
// sent, slip printed. The result is 0 on every path, so a caller can't tell a started drawer from
// a cancelled one.
int32_t CEmployeeTable::StartCashDrawer(int32_t employee) {
    const int32_t me = MapIndex(employee, 0, 0);
    int32_t drawer = 0;
    {
        CKeypadBox keypad(static_cast<int32_t>(kResDrawerNumber), "");
        keypad.SetNumericMode(3);
        if (keypad.Run() != kDialogAccepted)
            return 0;
        drawer = static_cast<int16_t>(std::strtol(keypad.GetText(), nullptr, 10));
    }
    // The range is tested before the request, so a number outside 0 to 255 does not reach the
    // server.
    if (drawer < 0 || drawer > kHighestDrawer) {
        ShowRangeMessage(0, kHighestDrawer);
        return 0;
    }
    DrawerRecord record;
    int16_t status = 0;
    if (RequestDrawer(drawer, me, record, status) == 0)
        return 0;
    // One status carries three answers. Zero means the drawer may be started. A positive value is
    // the owner's table index plus one, so 4 names entry 3. A negative one holds the number for
    // the "already opened" text, so -6 shows 5.
    if (status > 0) {
        // A status beyond the table names nobody: refused without a name.
        const std::string owner = status - 1 < kCount ? GetNameAt(status - 1) : "";
        char text[600];
        std::snprintf(text, sizeof text, GetResText(kResOwnedBy), owner.c_str());
        ShowMessage(text, 0);
        return 0;
    }
    if (status < 0) {
        char text[600];
        std::snprintf(text, sizeof text, GetResText(kResAlreadyOpened),
                      static_cast<long>(-status - 1));
        ShowMessage(text, 0);
        return 0;
    }
    // The event code -1 lies outside the 0 to 199 for which OpenCashDrawer shows its waiting
    // notice, so no notice gets in the way of the count. The result is ignored: counting goes on
    // for an employee without a drawer device.
    OpenCashDrawer(me, -1);

    const std::string name = GetNameAt(me);
    const double last = record.GetLastAmount();
    DepositRecord count;
    CashCountOptions options;
    options.referenceLabel = kResComment;
    options.referenceTitle = Res(kResComment) + "=>";
    // The summary puts the difference before the count. With a last amount of 200 and 185 counted
    // it shows -15 and then the drawer at 185.
    const auto describe = [&](double counted, CashCountPass& pass) {
        AddInactive(pass, record.IsInactive());
        pass.headers.push_back(Labelled(kResCashier, name));
        pass.headers.push_back(Labelled(kResLastAmount, Money(last)));
        pass.summary =
            Money(counted - last) + " " + Format("%s: %s", Res(kResDrawer), Money(counted));
    };
    // A No to the question and a failed send both answer Stay, so the cashier returns to the
    // screen with the count intact and can try again.
    const auto save = [&](double counted) {
        if (!Ask(DrawerQuestion(drawer, counted)))
            return CashCountSave::Stay;
        return SendDrawerStart(drawer, me, counted) != 0 ? CashCountSave::Done
                                                         : CashCountSave::Stay;
    };
    if (RunCashCount(count, options, describe, save) == 0)
        return 0;
    // Reached only after the server took the start; an abandoned count has returned above without
    // a refresh.
    RefreshAccess(1);

    const double counted = count.GetCountedTotal();
    CashCountPrintout printout;
    printout.employeeName = name;
    // The lambdas capture locals by reference. That holds because PrintCashCount runs them, for
    // however many copies, before this method returns.
    printout.headline = [&](CPrintJob& job) {
        AppendDrawerHeadline(job, record.IsInactive(), drawer, kResStart798);
    };
    printout.middle = [&](CPrintJob& job) {
        AppendCommentLine(job, count.GetReference());
        AppendStationAmount(job, kResLastAmount, last);
        AppendStationAmount(job, kResInDrawer, counted);
        // The difference is printed under the name of its own payment mode, with a minus when less
        // was counted than last time.
        AppendAmountLine(job, ModeName(CPaymentModeTable::kStartDifferenceMode).c_str(),
                         counted - last);
        job.AppendText("[LF]");
    };
    PrintCashCount(count, printout);
    return 0;
}

// Closing is the drawer's last deposit: the count is completed with its difference and sent
// through SendNewDeposit. Open sales, a No to the question or a drawer that isn't open stop it
// before the count screen appears.
int32_t CEmployeeTable::CloseCashDrawer(int32_t employee) {
    const int32_t me = MapIndex(employee, 0, 0);
    uint8_t working[kWorkingBlockSize];
    if (RequestWorking(working) == 0)
        return 0;
    // The block has one byte per employee index, and a nonzero byte for this employee refuses the
    // close.
    if (working[me] != 0) {
        ShowMessageRes(kResYouMustCloseYourSales, 0);
        return 0;
    }
    if (!AskRes(kResOnStation))
        return 0;
    DrawerSummaryRecord summary;
    // The summary is fetched once, so the expected amount stays the same however long the counting
    // takes.
    if (RequestDrawerSummary(me, summary) == 0)
        return 0;
    if (!summary.IsDrawerOpen()) {
        ShowMessageRes(kResOpenDrawer, 0);
        return 0;
    }
    OpenCashDrawer(me, -1);

    const std::string name = GetNameAt(me);
    const double start = summary.GetStartAmount();
    const double deposits = summary.GetDepositsTotal();
    // These two live outside the lambdas because describe fills them while save and the printout
    // read them. RunCashCount calls describe at the start of each pass, so they are set before
    // save can run.
    double income = 0;
    double expected = 0;
    DepositRecord count;
    CashCountOptions options;
    options.referenceLabel = kResComment;
    options.referenceTitle = Res(kResComment) + "=>";
    const auto describe = [&](double counted, CashCountPass& pass) {
        income = summary.GetIncome();
        expected = RoundMoney(start + income - deposits);
        // With the option bit set the count is blind: the cashier sees the counted sum but neither
        // the expected lines nor the difference. The difference is still worked out and sent by
        // save.
        const bool shown = g_settings.IsOption574Bit2Clear();
        AddInactive(pass, summary.IsInactive());
        pass.headers.push_back(Labelled(kResCashier, name));
        if (shown) {
            AddExpectedLines(pass, start, income, deposits);
            pass.summary =
                Money(counted - expected) + " " + Format("%s: %s", Res(kResDrawer), Money(counted));
        } else {
            pass.summary = Money(counted);
        }
    };
    bool refused = false;
    const auto save = [&](double counted) {
        if (!Ask(DrawerQuestion(summary.GetDrawerNumber(), counted)))
            return CashCountSave::Stay;
        // The record has to be completed before it is sent, since it carries the name, the counted
        // sum and the difference. With 270 expected and 265 counted the difference is -5.
        count.Complete(me, name.c_str(), counted, RoundMoney(counted - expected));
        // The second argument sets the uses of this request apart: -1 here for a close, the
        // employee's own index in MakeDeposit, and the chosen employee's index in CashInDeposit.
        if (SendNewDeposit(me, -1, count) == 0)
            return CashCountSave::Stay;
        // A close the server recorded has its deposit number; without one
        // (another terminal closed the drawer first) nothing was closed
        // here, and no closing slip may say it was.
        if (count.GetNumber() == 0) {
            ShowMessageRes(kResDrawerCloseRefused, 0);
            refused = true;
            return CashCountSave::Leave;
        }
        return CashCountSave::Done;
    };
    if (RunCashCount(count, options, describe, save) == 0) {
        // RunCashCount returns 0 both for Exit and for Leave, so the flag tells them apart. After
        // a refusal the access is refreshed although nothing was closed here.
        if (refused)
            RefreshAccess(1);
        return 0;
    }
    RefreshAccess(1);
    // The drawer was opened for the count and is opened once more now that the close is recorded.
    OpenCashDrawer(me, -1);

    const double counted = count.GetCountedTotal();
    CashCountPrintout printout;
    printout.employeeName = name;
    printout.headline = [&](CPrintJob& job) {
        AppendDrawerHeadline(job, summary.IsInactive(), summary.GetDrawerNumber(), kResClose799);
    };
    // The printout shows the whole reckoning even after a blind count.
    printout.middle = [&](CPrintJob& job) {
        AppendCommentLine(job, count.GetReference());
        job.AppendText("[LF]");
        AppendIncomeModes(job, summary);
        job.AppendText("[LF]");
        AppendStationAmount(job, kResStartAmount, start);
        AppendStationAmount(job, kResIncome, income);
        AppendStationAmount(job, kResDepositsTotal, -deposits);
        job.AppendText("[LF]");
        AppendStationAmount(job, kResInDrawer, counted);
        AppendStationAmount(job, kResExpected, expected);
        AppendAmountLine(job, ModeName(CPaymentModeTable::kCloseDifferenceMode).c_str(),
                         counted - expected);
        job.AppendText("[LF]");
    };
    PrintCashCount(count, printout);
    return 0;
}

// The cashier takes over another employee's income. The count has to match that income to the cent
// before it can be sent, and the sent deposit may be followed by a paid-out for the employee's
// supplier value before the slip is printed.
int32_t CEmployeeTable::CashInDeposit(int32_t cashierId) {
    const int32_t me = MapIndex(cashierId, 0, 0);
    int32_t chosen = -1;
    {
        CEmployeeListScreen list(GetResText(kResCashIn));
        list.SetFetchDeposits();
        chosen = list.Run(1);
        if (chosen < 0)
            return 0;
        // The checks run from refusal to mere doubt: oneself and a profile without the permission
        // are turned away, while an employee outside the list's filter needs a Yes.
        if (chosen == me) {
            ShowMessageRes(kResCashInSelf, 0);
            return 0;
        }
        if (!ProfileAllows125Bit32(chosen)) {
            ShowMessageRes(kResCannotCashIn, 0);
            return 0;
        }
        if (!list.IsInFilter(chosen) && !AskRes(kResWithoutDeposit))
            return 0;
    }
    DrawerSummaryRecord mine;
    DrawerSummaryRecord theirs;
    // Two summaries are needed: the cashier's own shows whether there is an open drawer to receive
    // the money, the other gives the amount due.
    if (RequestDrawerSummary(me, mine) == 0 || RequestDrawerSummary(chosen, theirs) == 0)
        return 0;
    if (!mine.IsDrawerOpen()) {
        ShowMessageRes(kResOpenDrawer, 0);
        return 0;
    }
    OpenCashDrawer(me, -1);

    const std::string name = GetNameAt(me);
    const std::string theirName = GetNameAt(chosen);
    // The amount due is fixed here from the fetched summary, and the screen, the balance check and
    // the slip use this same figure.
    const double deposit = theirs.GetIncome();
    DepositRecord count;
    CashCountOptions options;
    options.referenceLabel = kResRef808;
    options.referenceTitle = Res(kResReferencePrompt);
    options.negativeCounts = true;
    const auto describe = [&](double counted, CashCountPass& pass) {
        AddInactive(pass, mine.IsInactive());
        pass.headers.push_back(Labelled(kResCashier, name));
        pass.headers.push_back(Labelled(kResFor, theirName));
        pass.headers.push_back(AmountHeader(kResDepositAmount, deposit));
        // The summary counts down to what is still missing: with 120 due and 100 counted it shows
        // 20, and Save goes through once it reaches zero.
        pass.summary = Format("%s: %s", Res(kResRemainingTotal), Money(deposit - counted));
    };
    const auto save = [&](double counted) {
        // Rounding comes before the comparison because sums of cents leave tiny binary remainders,
        // as 0.10 + 0.20 against 0.30 does, which would refuse a matching count.
        if (RoundMoney(deposit - counted) != 0) {
            ShowMessageRes(kResDepositIsOutOfBalance, 0);
            return CashCountSave::Stay;
        }
        // The deposit carries the name of the employee who hands in the money, not the cashier's.
        // Both amounts are 0, as there is no difference to record.
        count.Complete(me, theirName.c_str(), 0, 0);
        return SendNewDeposit(me, chosen, count) != 0 ? CashCountSave::Done : CashCountSave::Stay;
    };
    if (RunCashCount(count, options, describe, save) == 0)
        return 0;
    RefreshAccess(1);

    // Zero stands for no supplier and other values are one higher than the index used below, so 3
    // leads to index 2.
    const int32_t supplierValue = GetRecordValue159(chosen);
    if (g_deliverySettings.GetByte66Unless52() != 0 && supplierValue != 0) {
        AutoPaidOutRecord preset;
        // A failed request or a preset with total 0 skips the paid-out, and the slip is printed as
        // usual.
        if (RequestAutoPaidOut(supplierValue - 1, preset) != 0 && preset.GetTotal() != 0) {
            PaidOutPreset amounts;
            // The bytes are copied straight over the struct, so PaidOutPreset has to stay
            // trivially copyable and match the layout of the record's bytes, which must be at
            // least as long.
            std::memcpy(&amounts, preset.Bytes(), sizeof amounts);
            auto bill = std::make_unique<CBill>();
            if (RunPaidOut(bill.get(), CPaymentModeTable::kPaidOutMode, &amounts, me,
                           supplierValue - 1) == 0)
                return 0;
        }
    }
    OpenCashDrawer(me, -1);

    CashCountPrintout printout;
    printout.employeeName = name;
    printout.headline = [&](CPrintJob& job) {
        AppendInactiveHeadline(job, theirs.IsInactive());
        // The number is read from the record after the send, when the printout is built, and not
        // before the count.
        AppendBigLine(job, NumberedTitle(kResCashInNumber, "", count.GetNumber()));
        job.AppendText("[ST]");
    };
    printout.middle = [&](CPrintJob& job) {
        AppendReferenceLine(job, count.GetReference());
        job.AppendText("[LF]");
        AppendIncomeModes(job, theirs);
        job.AppendText("[LF]");
        AppendStationAmount(job, kResDepositAmount, deposit);
        job.AppendText("[LF]");
    };
    PrintCashCount(count, printout);
    return 0;
}

// One method for three tasks: mode 0 makes a new deposit, mode 1 edits or voids one found by its
// number, and mode 2 counts the deposits of a department. Mode 2 needs no open drawer and sends
// nothing after the count; its outcome is the printed slip.
int32_t CEmployeeTable::MakeDeposit(int32_t employee, int32_t mode) {
    const int32_t me = MapIndex(employee, 0, 0);
    int32_t number = 0;
    if (mode == 1) {
        CKeypadBox keypad(static_cast<int32_t>(kResDepositNumber), "");
        keypad.SetNumericMode(9);
        if (keypad.Run() != kDialogAccepted)
            return 0;
        number = static_cast<int32_t>(std::strtol(keypad.GetText(), nullptr, 10));
    }
    DrawerSummaryRecord summary;
    if (mode != 2) {
        if (RequestDrawerSummary(me, summary) == 0)
            return 0;
        if (!summary.IsDrawerOpen()) {
            ShowMessageRes(kResOpenDrawer, 0);
            return 0;
        }
    } else {
        // Department 0 is sent when the employee may not choose. A picked entry is moved up by
        // one, so the first in the list becomes 1 and can't be taken for that 0.
        int32_t department = 0;
        {
            CDepartmentTable departments;
            if (MayChooseDepositDepartment(me)) {
                const int32_t picked =
                    departments.PickFromList(static_cast<int32_t>(kResYourChoice), 0, 0, 0);
                if (picked < 0)
                    return 0;
                department = picked + 1;
            }
        }
        double total = 0;
        if (RequestDepartmentDeposits(me, department, total) == 0)
            return 0;
        // The total is stored in the otherwise unfilled summary, so the shared code below reads it
        // through GetDepositsTotal as in the other modes.
        summary.SetDepositsTotal(RoundMoney(total));
    }
    if (mode != 2)
        OpenCashDrawer(me, -1);

    DepositRecord record;
    if (mode == 1) {
        int16_t status = 0;
        if (RequestDeposit(number, record, status) == 0)
            return 0;
        // Only a deposit reported with status 1 and belonging to this employee may be edited;
        // someone else's number gets the same answer as one that is not available.
        if (status != 1 || record.GetPosition() != me) {
            ShowMessageRes(kResNotAvailable, 0);
            return 0;
        }
    }

    const std::string name = GetNameAt(me);
    const double start = summary.GetStartAmount();
    const double deposits = summary.GetDepositsTotal();
    const double income = summary.GetIncome();
    CashCountOptions options;
    options.referenceLabel = kResRef808;
    options.referenceTitle = Res(kResReferencePrompt);
    options.negativeCounts = true;
    const auto describe = [&](double counted, CashCountPass& pass) {
        // A void that was not confirmed is forgotten.
        if (record.GetStatus() == DepositRecord::kStatusVoid)
            record.SetStatus(0);
        if (mode != 2) {
            AddInactive(pass, summary.IsInactive());
            pass.headers.push_back(Labelled(kResCashier, name));
            // The expected lines appear for a new deposit, and then only while the option bit is
            // clear.
            if (mode == 0 && g_settings.IsOption574Bit1Clear())
                AddExpectedLines(pass, start, income, deposits);
        } else {
            pass.headers.push_back(AmountHeader(kResDepositsTotal, deposits));
        }
        pass.summary = Format("%s: %s", Res(kResAmount), Money(counted));
        pass.showReference = mode != 2;
        pass.showVoid = mode == 1;
        // An empty count can't be saved. Void needs the Save button as well, so while the total is
        // zero a deposit can't be voided either.
        pass.showSave = counted != 0;
        pass.saveLabel = mode == 2 ? kResAccept : kResSave;
    };
    bool refused = false;
    const auto save = [&](double counted) {
        char question[600];
        // The void question is passed through "%s" because it has no places to fill, while the
        // deposit question is itself a format that takes the money text.
        if (record.GetStatus() == DepositRecord::kStatusVoid)
            std::snprintf(question, sizeof question, "%s", GetResText(kResVoidQuestion));
        else
            std::snprintf(question, sizeof question, GetResText(kResDepositContains),
                          FormatMoney(counted, 0, -1));
        if (!Ask(question))
            return CashCountSave::Stay;
        record.Complete(me, name.c_str(), 0, 0);
        if (mode == 0)
            return SendNewDeposit(me, me, record) != 0 ? CashCountSave::Done : CashCountSave::Stay;
        if (mode == 1) {
            int16_t status = 0;
            if (SendEditedDeposit(record, status) == 0)
                return CashCountSave::Stay;
            // The server may turn down an edit although the request went through. Leaving ends the
            // screen first, and the message is shown after RunCashCount has returned.
            if (status != 1) {
                refused = true;
                return CashCountSave::Leave;
            }
        }
        // Reached by an accepted edit and by mode 2, whose count is finished without a request.
        return CashCountSave::Done;
    };
    if (RunCashCount(record, options, describe, save) == 0) {
        if (refused)
            ShowMessageRes(kResNotAvailable, 0);
        return 0;
    }
    RefreshAccess(1);
    OpenCashDrawer(me, -1);

    // The status is read after the screen has closed. It is still void here if the void was
    // confirmed, since describe clears it only when another pass begins.
    const bool voided = record.GetStatus() == DepositRecord::kStatusVoid;
    CashCountPrintout printout;
    printout.employeeName = name;
    printout.employeeLabel = mode == 2 ? kResEmployee912 : kResCashier;
    printout.headline = [&](CPrintJob& job) {
        if (mode == 2)
            return;
        // For mode 0 the number is known only after the send, so it is taken from the record while
        // printing.
        AppendBigLine(job, NumberedTitle(kResDeposit, "#", record.GetNumber()));
        if (mode == 1) {
            AppendBigLine(job, "(" + StationRes(voided ? kResVoidNote : kResAdjustment) + ")");
            job.AppendText("[CR][LF]");
        }
    };
    printout.middle = [&](CPrintJob& job) {
        AppendReferenceLine(job, record.GetReference());
        AppendStationAmount(job, mode == 2 ? kResFinalAmount : kResDepositAmount,
                            record.GetCountedTotal());
        job.AppendText("[LF]");
    };
    PrintCashCount(record, printout);
    return 0;
}

// The list is fetched once and printed from memory, so further copies match the first even if
// deposits are added meanwhile.
int32_t CEmployeeTable::PrintDepositsReport(int32_t employee) {
    const int32_t me = MapIndex(employee, 0, 0);
    if (!AskRes(kResPrintDeposits))
        return 0;
    auto reply = std::make_unique<DepositListReply>();
    if (RequestDepositList(me, *reply) == 0)
        return 0;
    const int32_t transactions = reply->GetTransactions();
    const int32_t deposits = reply->GetDeposits();
    const std::string name = GetNameAt(me);
    PrintWithCopies([&] {
        CPrintJob& job = g_printJob;
        // This return leaves the lambda alone, so after a refused job the copy question and the
        // batch question still follow.
        if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
            return;
        AppendCountJobHead(job);
        AppendBigLine(job, StationRes(kResDepositsList));
        job.AppendText("[LF]");
        job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResBy),
                         PrintSafeText(name.c_str(), 499));
        job.AppendText("[LF]");
        // The sum starts inside the lambda, so a second copy begins at zero again instead of
        // adding to the first.
        double total = 0;
        for (int32_t i = 0; i < deposits; ++i) {
            const DepositListEntry entry = reply->GetEntry(i);
            const std::string date = FormatDate(entry.GetTime(), 0, 1, 1, 0);
            job.AppendFormat("[CPRESS][ST]#%-12ld%s %s[/ST][/CPRESS][CR][LF]",
                             static_cast<long>(entry.GetNumber()), date.c_str(),
                             FormatTime(entry.GetTime(), 0));
            job.AppendFormat("[CPRESS][ST]%s: %s[/ST][/CPRESS][CR][LF]",
                             GetStationResText(kResRef808),
                             PrintSafeText(entry.GetReference().c_str(), 25));
            job.AppendFormat("[CPRESS][ST]%s: %s[/ST][/CPRESS][CR][LF]",
                             GetStationResText(kResCashier),
                             PrintSafeText(entry.GetEmployeeName().c_str(), 25));
            job.AppendFormat("[CPRESS][ST] [/ST]%s%9s[/CPRESS][CR][LF]",
                             GetStationResText(kResAmount), Money(entry.GetAmount()).c_str());
            // Amounts are rounded one by one before adding, so the total agrees with the lines a
            // reader adds up on paper.
            total += RoundMoney(entry.GetAmount());
        }
        job.AppendText("[LF]");
        job.AppendFormat("[ST]%s: %ld[/ST][CR][LF]", GetStationResText(kResTransactions),
                         static_cast<long>(transactions));
        job.AppendFormat("[ST]%s: %ld[/ST][CR][LF]", GetStationResText(kResDepositCount),
                         static_cast<long>(deposits));
        job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResTotal),
                         Money(total).c_str());
        job.AppendText("[LF]");
        AppendSignatureAndEnd(job);
    });
    // Closing the batch is asked after the last copy and is a choice of its own: a No keeps the
    // batch open although the list was printed.
    if (AskRes(kResCloseBatch))
        CloseDepositBatch(me);
    return 0;
}
