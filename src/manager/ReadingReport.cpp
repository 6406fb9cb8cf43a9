// The reading of sales: the checks a close of shift must pass, the options
// the manager is asked for, the "READING" request and its status, then the
// reading written as print markup and printed, shown page by page, or run
// silently.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/PriceModeTable.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/SupplierTable.h"
#include "manager/Reading.h"
#include "manager/ReadingMarkup.h"
#include "manager/ReadingView.h"
#include "payments/EftContext.h"
#include "payments/MemberCategoryTable.h"
#include "printing/PreviewPage.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "staff/TimeClockConfig.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int32_t kNameField = 100;

// These statuses take the place of a usable reading; RunReading answers each with its own message
// and then returns 0.
constexpr int32_t kStatusOpenedTables = -1;
constexpr int32_t kStatusPreAuths = -3;
// Price modes count from 0 to 3 in the table but from 1 to 4 in the pick list and in the mode
// code, where 0 means all of them.
constexpr int32_t kModes = 4;
constexpr int32_t kTipAmountOfEmployee = 0; // amount table entries 0..199

CEmployeeTable& Staff() {
    return g_employeeTable;
}

const char* StationText(uint32_t resId) {
    return GetStationResText(resId);
}

// Names are typed data placed inside print markup, so they go through PrintSafeText before they
// reach a format call.
const char* SafeName(const char* name) {
    return PrintSafeText(name, kNameField);
}

bool Ask(const char* text) {
    CMessageBox box(0, text);
    return box.Run() == kDialogYes;
}

// A refusal: the resource text, a line break and the employee's name.
void ShowRefusal(uint32_t resId, int32_t employee) {
    // Text and name share one buffer; snprintf cuts a longer pair and still terminates it.
    char text[600];
    std::snprintf(text, sizeof text, "%s\r%s", GetResText(resId), Staff().GetNameAt(employee));
    ShowMessage(text, 0);
}

std::string PromptTitle(uint32_t resId) {
    return std::string(GetResText(resId)) + "=>";
}

// A keypad of digits with one extra button; the typed number when accepted,
// 0 for the button or a cancel.
int32_t AskNumberBack(uint32_t titleResId, int32_t digits, uint32_t buttonResId) {
    // The extra button ends the dialog with 1, which is not the accepted result, so it takes the
    // same path as a cancel and gives 0. Accepting an empty field also gives 0, since strtol finds
    // no digits.
    CKeypadBox keypad(PromptTitle(titleResId).c_str(), "");
    keypad.SetNumericMode(digits);
    keypad.AddButtonRes(static_cast<int32_t>(buttonResId), 1, 0, -1);
    if (keypad.Run() != kDialogAccepted)
        return 0;
    return static_cast<int32_t>(std::strtol(keypad.GetText(), nullptr, 10));
}

} // namespace

// Returns 0 for all departments, the table index plus one for a single department, or -1 when the
// list was left. Index 4 comes back as 5, and AppendReadingBody subtracts the one again to find
// the name. Unused departments are not listed, so positions in the list do not match the results.
int32_t PickDepartment(CDepartmentTable& departments) {
    CPickList list(static_cast<int32_t>(kResDepartment), 2, 10);
    list.AddEntry(GetResText(kResAll970), 0, 0, nullptr);
    for (int32_t p = 0; p < CDepartmentTable::kCount; ++p)
        if (departments.IsUsed(p))
            list.AddEntry(departments.GetNameAt(p), p + 1, 0, nullptr);
    return list.Run(1);
}

namespace {

// The mode code of the selected price modes: their numbers as decimal
// digits in ascending order; 0 when none or all four are selected.
int32_t BuildModeCode(const bool (&selected)[4]) {
    // Each selected mode shifts the code one decimal place and adds its number: modes 0 and 2 give
    // 1, then 1 x 10 + 3 = 13.
    int32_t code = 0;
    int32_t count = 0;
    for (int32_t m = 0; m < kModes; ++m) {
        if (selected[m]) {
            code = code * 10 + m + 1;
            ++count;
        }
    }
    // All four would give 1234, which asks for the same as no restriction, so it is reduced to the
    // 0 that the "all" entry returns.
    return count == kModes ? 0 : code;
}

// The price modes toggle list: the mode code, or -1 when the manager left.
int32_t PickModes() {
    // Kept outside the loop so that the choices survive while the list is built anew after every
    // toggle to show the changed marks.
    bool selected[kModes] = {};
    for (;;) {
        CPickList list(static_cast<int32_t>(kResMode), 2, 10);
        list.AddEntry(GetResText(kResAll970), 0, 0, nullptr);
        for (int32_t m = 0; m < kModes; ++m)
            if (g_priceModeTable.IsUsed(m))
                list.AddEntry(g_priceModeTable.GetName(m), m + 1, selected[m] ? 1 : 0, nullptr);
        list.SetNextMark(GetUiColor(kUiAcceptFill));
        list.AddEntry(GetResText(kResAccept), kDialogAccepted, 0, nullptr);
        const int32_t choice = list.Run(1);
        if (choice == -1)
            return -1;
        if (choice == 0)
            return 0;
        // Tested before the accept entry, so kDialogAccepted has to lie outside 1..4; otherwise
        // Accept would toggle a mode.
        if (choice >= 1 && choice <= kModes) {
            selected[choice - 1] = !selected[choice - 1];
            continue;
        }
        if (choice == kDialogAccepted) {
            // Accept with nothing selected does not leave the loop; the list is simply shown
            // again. Choosing all modes has its own entry.
            bool any = false;
            for (bool s : selected)
                any = any || s;
            if (any)
                return BuildModeCode(selected);
        }
    }
}

// The declared sales amount: keypad 947 with "Negative", then the
// confirmation 948. False when the manager cancelled or answered NO.
bool AskSalesAmount(double& declared) {
    // On a cancel the caller's value is left as it was. After a NO it has already been
    // overwritten, so callers must drop it whenever this returns false.
    CKeypadBox keypad(PromptTitle(kResSalesAmount).c_str(), "");
    keypad.SetMoneyMode(7);
    keypad.AddButtonRes(static_cast<int32_t>(kResNegative), 1, 0, -1);
    const int32_t result = keypad.Run();
    if (result == kDialogCancelled)
        return false;
    declared = 0;
    // 1 is the result given to the "Negative" button above: typing 12.50 and pressing it declares
    // -12.50.
    if (result == 1)
        declared = -ParseAmount(NarrowToWide(keypad.GetText()));
    else if (result == kDialogAccepted)
        declared = ParseAmount(NarrowToWide(keypad.GetText()));
    char question[600];
    // The resource text is the format itself, so in each language it must take exactly one string
    // argument, the formatted amount.
    std::snprintf(question, sizeof question, GetResText(kResSalesAmountQuestion),
                  FormatMoney(declared, 0, -1));
    return Ask(question);
}

} // namespace

// Returns kViewPrint or kViewExit. The page is an in-out value, so the manager comes back to the
// same page after printing from the view.
int32_t RunReadingView(int32_t& page, int32_t printAllowed) {
    const int32_t lines = g_printJob.GetPreviewCount();
    // Index of the last page, rounded so that an exactly full page adds no empty one after it: n
    // lines on a page of n give 0, n + 1 give 1. No lines at all still give one page, 0.
    const int32_t last = lines > 0 ? (lines - 1) / kPreviewPageLines : 0;
    // The preview may have been rebuilt since the page was chosen, so a page beyond its end moves
    // back to the last one.
    page = ClampInt(0, page, last);
    for (;;) {
        // Window and buttons are made anew for every page. The buttons hold a plain pointer to the
        // window, so the window is declared first and, as locals die in reverse order, destroyed
        // last.
        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        window->DrawTextCentred(120, 8, 5, GetUiColor(kUiReadingTitleText),
                                GetResText(kResReadingTitle), -1, 0);
        auto area = std::make_unique<CButton>(3, 31, 236, 288, GetUiColor(kUiReadingPanelFill), "",
                                              0, window.get(), 0);
        area->Draw();
        // The panel only serves as a background: it is hidden once drawn so that it takes no touch
        // meant for a button.
        area->SetVisible(0);
        DrawPreviewPage(g_printJob, page, Rect{3, 31, 236, 288});
        auto exitButton =
            std::make_unique<CButton>(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                                      GetUiColor(kUiExitInk), window.get(), 0);
        exitButton->Draw();
        // A button drawn when offered, else hidden so that it takes no touch.
        const auto offer = [](CButton& button, bool offered) {
            if (offered)
                button.Draw();
            else
                button.SetVisible(0);
        };
        auto print =
            std::make_unique<CButton>(80, 288, 159, 316, GetUiColor(kUiReportPrintFill),
                                      kResPrint395, GetUiColor(kUiReportPrintInk), window.get(), 0);
        offer(*print, printAllowed != 0);
        const auto arrow = [&window](int32_t x1, int32_t x2, int32_t image) {
            auto button = std::make_unique<CButton>(x1, 3, x2, 31, GetUiColor(kUiArrowFill), "", 0,
                                                    window.get(), 0);
            button->SetImage(g_iconLibrary.GetBuiltIn(image), 0);
            return button;
        };
        auto previous = arrow(3, 61, kImgArrowLeft);
        offer(*previous, page > 0);
        auto next = arrow(177, 236, kImgArrowRight);
        offer(*next, page < last);
        WaitForInput(1, 0);
        // Each click is accepted only under the condition its button was offered with, so page
        // stays within 0..last and printing cannot be chosen when not allowed.
        if (page > 0 && previous->IsClicked() != 0)
            --page;
        else if (page < last && next->IsClicked() != 0)
            ++page;
        else if (printAllowed != 0 && print->IsClicked() != 0)
            return kViewPrint;
        else if (exitButton->IsClicked() != 0)
            return kViewExit;
    }
}

// State of one reading from the first check to the last output pass, added to the values the
// section writers need. It outlives each pass, which is why page and transferred are kept here.
struct CReading::Run : ReadingSectionValues {
    int32_t printAllowed = 0;
    bool noConfirmation = false;
    bool showsAmount = false;
    double declared = 0;
    int32_t page = 0;
    // Set once the closing difference has been booked, so that building the text again does not
    // book it twice.
    bool transferred = false;
    bool cut = false;
};

// Returns 0 when the reading was refused, left or failed, otherwise the result of DeclareTips or
// Output. The order matters: the checks and questions of a close come first, then the options, and
// only then the request to the server, so leaving any dialog before that sends no request.
int32_t CReading::RunReading(int32_t employee, int32_t kind, int32_t output, int32_t printAllowed,
                             int32_t value1, int32_t value2) {
    CEmployeeTable& t = Staff();
    Run run;
    // Forced into the table's range first, because the index is used for every staff lookup below
    // and for the amount table.
    run.employee = ClampInt(0, employee, CEmployeeTable::kCount - 1);
    run.kind = kind;
    run.output = output;
    run.printAllowed = printAllowed;
    // Kind 10 is a close of shift without the confirmation and the amount question. It becomes
    // kind 0 here, so the checks, the request and the printed title treat it as a close.
    if (run.kind == 10) {
        run.noConfirmation = true;
        run.kind = 0;
    }
    const int32_t e = run.employee;
    if (run.kind == 0) {
        t.RefreshAccess(1);
        if (t.IsClockedIn(e) && g_timeClockConfig.IsOption17() != 0)
            g_timeClockConfig.RunTimeClock(e);
        // Repeated because the time clock may have run in between, and the test below must see the
        // employee's state after it.
        t.RefreshAccess(1);
        if (t.HasRight58(e) && t.IsClockedIn(e)) {
            ShowRefusal(kResPunchOutMandatory, e);
            return 0;
        }
        if (t.GetDriverStatus(e) == 0) {
            ShowRefusal(kResDriverArrival, e);
            return 0;
        }
        if (t.CheckStationAccess(e, 1) == 0)
            return 0;
        if (t.CheckQueueLane(e) != 0) {
            ShowRefusal(kResThereArePendingInvoicesIn, e);
            return 0;
        }
        if (t.RequiresTipDeclaration(e)) {
            // The declaration is fetched first, since IsTipDeclared takes no employee and is asked
            // only about what was just fetched.
            if (GetDeclaration(e) == 0)
                return 0;
            if (!IsTipDeclared()) {
                ShowRefusal(kResTipDeclarationMandatory, e);
                return 0;
            }
        }
        if (!run.noConfirmation) {
            char question[600];
            std::snprintf(question, sizeof question, GetResText(kResCloseConfirmation),
                          t.GetNameAt(e));
            if (!Ask(question))
                return 0;
        }
        // Read only for a close; for other kinds it stays false and the declared amount is neither
        // asked nor printed.
        run.showsAmount = t.ReadingShowsYourAmount(e);
        if (!run.noConfirmation && run.showsAmount && !AskSalesAmount(run.declared))
            return 0;
    }

    // Destroyed in the order member categories, suppliers, departments on
    // every way out.
    CDepartmentTable departments;
    CSupplierTable suppliers;
    CMemberCategoryTable categories;
    run.departments = &departments;
    run.suppliers = &suppliers;
    run.categories = &categories;

    const int32_t me = CEmployeeTable::kCurrent;
    // A department is asked for in three cases: kind 3 by a setting, kinds 8 and 9 and kinds 100
    // to 200 by rights of the current employee, not of the one being read.
    if ((run.kind == 3 && g_settings.IsOption32()) ||
        ((run.kind == 8 || run.kind == 9) && t.HasRight116Bit8(me)) ||
        (run.kind >= 100 && run.kind <= 200 && t.HasRight141Bit128(me))) {
        run.department = PickDepartment(departments);
        if (run.department == -1)
            return 0;
    }
    if (run.kind == 3 && g_settings.IsOption33()) {
        run.modeCode = PickModes();
        if (run.modeCode == -1)
            return 0;
    }
    // 0 means the cumulative reading for kind 2 and today for kind 3. It comes from the extra
    // button, but also from a cancel, so leaving this keypad does not abandon the reading.
    if (run.kind == 2)
        run.back = AskNumberBack(kResReadingBack, 1, kResCumulative940);
    else if (run.kind == 3 && g_settings.IsOption257())
        run.back = AskNumberBack(kResDaysBack, 2, kResToday);

    // Only the request uses the replaced value; refusals, tips and drawer go on with the table
    // index e.
    int32_t sent = e;
    if (run.kind == 7 && g_settings.IsOption70Equal2())
        sent = t.GetRecordValue170(e);
    const int32_t status =
        RequestReading(run.kind, sent, run.department, run.modeCode, run.back, value1, value2);
    if (status == kStatusOpenedTables) {
        ShowRefusal(kResThereAreOpenedTables, e);
        CEmployeeTablesScreen tables(GetResText(kResTablesStatus), e);
        tables.Run(nullptr, 0, 1, nullptr);
        return 0;
    }
    // Even this refusal comes with a reading record, whose pre-authorisation list is printed
    // before the message is shown.
    if (status == kStatusPreAuths) {
        const ReadingRecord& r = *m_reading;
        g_eftContext.PrintIncompleteList(t.GetCurrent(), r.GetPreAuthCount(), r.GetPreAuths());
        ShowRefusal(kResIncompletePreAuth, e);
        return 0;
    }
    // A refusal by the server is also reported as kFailed, so it has to be told apart before the
    // general internal error.
    if (status == kFailed && WasRefusedByServer()) {
        ShowRefusal(kResRefusedByServer, e);
        return 0;
    }
    if (status == kFailed) {
        ShowMessageRes(kResInternalError, 0);
        return 0;
    }

    // Done ahead of the kind 7 branch because DeclareTips is handed the split totals as well.
    ComputeSplitTotals(run);
    if (run.kind == 7) {
        const ReadingRecord& r = *m_reading;
        // The reading's subtotal is the default and is replaced by a typed amount only when the
        // setting asks for one. Kind 7 ends with the tip declaration and never reaches Output.
        double sales = r.GetSubTotal();
        if (g_settings.IsOption70() && !AskSalesAmount(sales))
            return 0;
        return DeclareTips(e, sales, r.GetSalesWithoutContribution(),
                           static_cast<double>(r.GetAmountTableEntry(kTipAmountOfEmployee + e)),
                           r.GetDiscountWithoutContribution(), run.splitTotals);
    }
    // Placed after the status checks, so a close that was refused or failed does not open the
    // drawer.
    if (run.kind == 0 && run.back == 0)
        t.OpenCashDrawer(e, -1);
    return Output(run, departments);
}

// With output 1 a single pass prints; any other non-zero output builds one pass without showing
// it. With 0 the loop alternates: preview pass, view, and on Print a printer pass followed by a
// fresh preview pass, until Exit.
int32_t CReading::Output(Run& run, CDepartmentTable& departments) {
    bool toPrinter = run.output == 1;
    for (;;) {
        BuildPass(run, departments, toPrinter);
        if (run.cut) {
            ShowMessageRes(kResInternalError, 0);
            // Cleared after the message so that the next pass reports a cut only if it is cut
            // itself.
            run.cut = false;
        }
        if (run.output != 0)
            return 1;
        if (toPrinter) {
            // The preview is rebuilt after a print from the screen.
            toPrinter = false;
            continue;
        }
        if (RunReadingView(run.page, run.printAllowed) == kViewExit)
            return 1;
        toPrinter = true;
    }
}

// Writes the whole text once, into a real job or into the preview. It returns false, with nothing
// appended, when the print job cannot begin.
bool CReading::BuildPass(Run& run, CDepartmentTable& departments, bool toPrinter) {
    CPrintJob& job = g_printJob;
    if (toPrinter) {
        if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
            return false;
    } else {
        job.ResetText(nullptr);
    }
    // Reset for every pass; when a step of this pass sets it, the render and the end of the job
    // below are skipped.
    run.jobEnded = false;
    const bool invoice = SelfWorkerInvoiceApplies(run.kind, run.employee);
    // A self-employed driver's invoice may take the reading's place.
    if (!invoice || g_deliverySettings.IsByte60NotOne() != 0)
        AppendReadingBody(run, departments, toPrinter);
    if (invoice)
        AppendSelfWorkerInvoice(run, toPrinter);
    if (!run.jobEnded) {
        job.Render(toPrinter ? 0 : 1);
        // Only a printer pass called BeginJob, so only that one has a job to end.
        if (toPrinter)
            job.EndJob();
    }
    return true;
}

// Writes head, title, filters, sections and the declared amount in print order. End must come
// last, because it appends the separator and the cutter for which room was kept.
void CReading::AppendReadingBody(Run& run, CDepartmentTable& departments, bool toPrinter) {
    CPrintJob& job = g_printJob;
    CReadingMarkup out(job, StationText(203));
    // The receipt header and date line belong to paper only; the preview starts directly with the
    // title.
    if (toPrinter)
        AppendJobHead(out);
    AppendKindLines(run, out);
    CEmployeeTable& t = Staff();
    out.Format("[ST]%s: %s[/ST][CR][LF]", StationText(kResBy),
               SafeName(t.GetNameAt(t.GetCurrent())));
    out.Append("[LF]");
    if (run.department > 0)
        out.Format("[ST]%s: %s[/ST][CR][LF][LF]", StationText(kResDepartment),
                   SafeName(departments.GetNameAt(run.department - 1)));
    if (run.modeCode > 0) {
        char label[120];
        std::snprintf(label, sizeof label, "%s:", StationText(kResMode));
        bool first = true;
        // Digits are taken from the right, so the modes print in descending order: 13 gives mode 2
        // first, then mode 0. Only the first line carries the label, the others are padded to its
        // minimum width of 6.
        for (int32_t code = run.modeCode; code > 0; code /= 10) {
            const int32_t mode = code % 10 - 1;
            out.Format("[ST]%6s %s[/ST][CR][LF]", first ? label : "",
                       SafeName(g_priceModeTable.GetName(mode)));
            first = false;
        }
        out.Append("[LF]");
    }
    AppendSections(run, out);
    AppendSalesAmount(run, out);
    out.End();
    // Combined with the earlier value so that a cut already noted is not lost; Output reports it
    // and clears it.
    run.cut = run.cut || out.WasCut();
}

void CReading::AppendJobHead(CReadingMarkup& out) {
    out.Append("[RESET]");
    // The header and the date line go straight into the job, not through out. Both write to the
    // same job, so the order of the calls is the order on paper, but these two are not held to the
    // room kept for the end.
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendDateTimeLine(-1, 1, 0);
    out.Append("[CR][LF]");
}

void CReading::AppendKindLines(const Run& run, CReadingMarkup& out) {
    const ReadingRecord& r = *m_reading;
    const char* name = SafeName(Staff().GetNameAt(run.employee));
    const long shift = static_cast<long>(r.GetShiftNumber());
    const bool shiftInTitle = g_settings.IsOption762Bit1Clear();
    switch (run.kind) {
    case 0:
    case 2:
        // Kind 2 without a number back is the cumulative reading; it covers no single shift, so no
        // shift number is printed.
        if (run.kind == 2 && run.back == 0) {
            out.Format("[ST]%s %s[/ST][CR][LF]", StationText(kResCumulOf), name);
            break;
        }
        if (run.back != 0)
            out.Format("[ST]%ld %s[/ST][CR][LF]", static_cast<long>(run.back),
                       StationText(kResReadingBack));
        // The shift number is left out only for an earlier reading, and only when the setting says
        // so; a current close shows it either way.
        if (!shiftInTitle && run.back != 0)
            out.Format("[ST]%s %s[/ST][CR][LF]", StationText(kResReadingOf), name);
        else
            out.Format("[ST]%ld.%s %s[/ST][CR][LF]", shift, StationText(kResReadingOf), name);
        if (run.kind == 0)
            out.Format("[ST]>%s<[/ST][CR][LF]", StationText(kResCloseShift));
        break;
    case 1:
        if (shiftInTitle)
            out.Format("[ST]%ld.%s %s[/ST][CR][LF]", shift, StationText(kResVerifOf), name);
        else
            out.Format("[ST]%s %s[/ST][CR][LF]", StationText(kResVerifOf), name);
        break;
    case 3:
        out.Format("[ST]%s[/ST][CR][LF]", StationText(kResGlobalReading));
        if (run.back != 0)
            out.Format("[ST]%ld %s[/ST][CR][LF]", static_cast<long>(run.back),
                       StationText(kResDaysBack));
        break;
    case 8:
    case 9:
        out.Format("[ST]%s[/ST][CR][LF]", StationText(kResGlobalReading));
        out.Format("[ST]>%s<[/ST][CR][LF]",
                   StationText(run.kind == 8 ? kResByBatch963 : kResByBatchClose));
        break;
    case 100: {
        // The stored time is mapped to the start of its business day, so the date printed is that
        // of the day being closed.
        const int32_t day = g_settings.GetBusinessDayStart(r.GetEndOfDayTime(), 1);
        out.Format("[ST]%s %s[/ST][CR][LF]", StationText(kResPerEndOfDay),
                   FormatDate(day, 0, 1, 1, 0));
        break;
    }
    case 101:
    case 102:
    case 103:
    case 104: {
        out.Format("[ST]%s[/ST][CR][LF]", StationText(kResByTimeGap));
        out.Format("[ST]%s: %s[/ST][CR][LF]", StationText(kResFrom),
                   FormatDate(r.GetPeriodStart(), 1, 1, 1, 0));
        // Only the end goes through the business day; the start is printed as stored.
        const int32_t endDay = g_settings.GetBusinessDayStart(r.GetPeriodEnd(), 1);
        out.Format("[ST]%s: %s[/ST][CR][LF]", StationText(kResTo), FormatDate(endDay, 1, 1, 1, 0));
        break;
    }
    // Unlike kinds 101 to 104, this one prints both limits exactly as stored, each with its time
    // of day.
    case 105: {
        out.Format("[ST]%s[/ST][CR][LF]", StationText(kResByTimeGap));
        const int32_t start = r.GetPeriodStart();
        const int32_t end = r.GetPeriodEnd();
        out.Format("[ST]%s: %s %s[/ST][CR][LF]", StationText(kResFrom),
                   FormatDate(start, 0, 1, 1, 0), FormatTime(start, 0));
        out.Format("[ST]%s: %s %s[/ST][CR][LF]", StationText(kResTo), FormatDate(end, 0, 1, 1, 0),
                   FormatTime(end, 0));
        break;
    }
    // Kinds not named above get no title lines; the employee's name and the sections still follow.
    default:
        break;
    }
}

void CReading::AppendSalesAmount(Run& run, CReadingMarkup& out) {
    if (run.kind != 0 || !run.showsAmount)
        return;
    out.Append("[LF]");
    out.Format("[CENTER][ST]===%s===[/ST][/CENTER][CR][LF]", StationText(kResSalesAmount));
    char amount[40];
    std::snprintf(amount, sizeof amount, "%s", FormatMoney(run.declared, 1, -1));
    out.Format("%20.20s[ST] [/ST]%9s[CR][LF]", StationText(kResYourAmount), amount);
    if (!Staff().ReadingShowsSurplus(run.employee))
        return;
    // Sums the amounts of the payment modes flagged by the option bit, which makes the figure the
    // declared amount is compared with.
    double counted = 0;
    for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
        if (g_paymentModes.HasOption293Bit1(m))
            counted += m_reading->GetModeAmount(m);
    counted = RoundMoney(counted);
    // Both steps are rounded because the sum of doubles may be off by a tiny fraction, which would
    // otherwise count as a difference below. Declared 100.00 against counted 120.00 gives -20.00,
    // a shortage shown on the surplus line.
    const double difference = RoundMoney(run.declared - counted);
    // The minus sign and a width of 8 together fill the 9 columns used by the lines around it, so
    // the amounts stay aligned.
    out.Format("%20.20s[ST] [/ST]-%8s[CR][LF]", StationText(kResSalesAmount),
               FormatMoney(counted, 1, -1));
    out.Format("%20.20s[ST] [/ST]%9s[CR][LF]", "", "========");
    out.Format("%20.20s[ST] [/ST]%9s[CR][LF]", StationText(kResSurplus),
               FormatMoney(difference, 1, -1));
    // A close of shift is built in one pass; the difference is still
    // recorded once only, whatever passes follow.
    if (difference != 0 && !run.transferred) {
        run.transferred = true;
        // The difference is passed with its sign, so a shortage is booked as a negative amount in
        // the closing difference mode.
        CPaymentModeTable::TransferPayment(g_paymentModes, CPaymentModeTable::kCloseDifferenceMode,
                                           0, 0, Staff().GetCurrent(), run.employee, 0, difference,
                                           1, 0);
    }
}
