// The shared count screen and the frame of the count printouts.
#include "manager/CashCount.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// AskAmount compares the keypad's result with this code to tell the extra Negative button from a
// plain accept, so it has to differ from kDialogAccepted.
constexpr int32_t kNegative = 1;
constexpr int32_t kTextSize = 5;
constexpr int32_t kNameSize = 10;
// AskReference repeats this length as a literal in its "%.24s" format, so the two have to change
// together.
constexpr int32_t kReferenceSize = 24;

// The fourth part of the header band above the summary box.
constexpr double kHeaderStep = (60 - 3) / 4.0;
// Fifteen rows fill the band from the summary box to the bottom row.
constexpr double kRowHeight = 214.0 / 15;

const char* Money(double amount) {
    return FormatMoney(amount, 0, -1);
}

std::unique_ptr<CButton> MakeButton(CPanel& window, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t fill, int32_t ink, const char* label) {
    return std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fill), label, GetUiColor(ink),
                                     &window, 0);
}

// Asks a denomination's count (or amount for one without a value); false
// when cancelled.
bool AskAmount(int32_t denomination, bool negativeCounts, double& amount) {
    // A denomination's value decides how the entry is read. With a value the cashier types a
    // number of pieces and the title reads "name x =>"; with value 0 the money amount itself is
    // typed.
    const char* name = g_settings.GetDenominationName(denomination);
    const double value = g_settings.GetDenominationValue(denomination);
    char title[99];
    if (value != 0)
        std::snprintf(title, sizeof title, "%s x =>", name);
    else
        std::snprintf(title, sizeof title, "%s=>", GetResText(kResAmount));
    CKeypadBox keypad(title, "");
    if (value == 0)
        keypad.SetMoneyMode(8);
    // Negative is a second way to finish the entry, offered on request. It takes the same typed
    // text as accept and turns its sign.
    if (negativeCounts)
        keypad.AddButtonRes(static_cast<int32_t>(kResNegative), kNegative, 0, -1);
    const int32_t result = keypad.Run();
    // The early return leaves amount untouched, so the caller's present figure survives a
    // cancelled keypad.
    if (result != kDialogAccepted && !(negativeCounts && result == kNegative))
        return false;
    const bool negated = result == kNegative;
    if (value != 0) {
        // The count is read as a whole number, and text without digits gives 0, which empties the
        // row. Typing 12 for a denomination of 0.25 yields 3.00, or -3.00 when finished with
        // Negative.
        const double count = static_cast<double>(std::strtol(keypad.GetText(), nullptr, 10));
        amount = value * (negated ? -count : count);
    } else {
        const double typed = ParseAmount(NarrowToWide(keypad.GetText()));
        amount = negated ? RoundMoney(-typed) : typed;
    }
    return true;
}

// Cancelling the entry returns before SetReference, so the earlier reference stays. An accepted
// text replaces it whole.
void AskReference(DepositRecord& record, const std::string& title) {
    CTextEntryBox entry(title.c_str());
    entry.SetMaxLength(kReferenceSize);
    if (entry.Run() != kDialogAccepted)
        return;
    // The buffer holds 24 characters and the terminating zero; the precision in the format cuts a
    // longer text to fit.
    char cut[kReferenceSize + 1];
    std::snprintf(cut, sizeof cut, "%.24s", entry.GetText());
    record.SetReference(cut);
}

} // namespace

namespace cashcount {

int32_t HeaderY(int32_t line) {
    return static_cast<int32_t>(3 + kHeaderStep * (line + 1));
}

// The position is worked out from the row number and not by adding up cut heights, so the fraction
// lost does not pile up: row 1 starts at 88 and row 14 at 273. The screen uses RowTop(k + 1) as
// the bottom of row k, which leaves no gap between neighbours.
int32_t RowTop(int32_t row) {
    return static_cast<int32_t>(74 + row * kRowHeight);
}

std::string CountText(double value, double amount) {
    if (value == 0)
        return "";
    char text[32];
    // The cast cuts off the fraction, so the 0.001 makes up for binary division: 0.30 / 0.10 comes
    // out just under 3 and would otherwise show as (2).
    std::snprintf(text, sizeof text, "(%ld)",
                  static_cast<long>(RoundMoney(amount) / value + 0.001));
    return text;
}

std::string RowLabel(const char* name, double value, double amount) {
    char label[99];
    // The name is padded to 11 characters but not cut, so a longer one pushes the other columns
    // right. The count text is cut to 5 characters and the money text to 10.
    std::snprintf(label, sizeof label, "%-11s%5.5s%10.10s", name, CountText(value, amount).c_str(),
                  Money(amount));
    return label;
}

} // namespace cashcount

// One turn of the loop builds the whole screen from the record, waits for one input and handles
// the first button found touched, in the order reference, rows, Exit, Void, Save. Entries go
// straight into the record, so the next turn shows them without further bookkeeping. The loop ends
// through Exit or through a Done or Leave answer from save.
int32_t RunCashCount(DepositRecord& record, const CashCountOptions& options,
                     const std::function<void(double counted, CashCountPass& pass)>& describe,
                     const std::function<CashCountSave(double counted)>& save) {
    for (;;) {
        CashCountPass pass;
        describe(record.GetCountedTotal(), pass);
        // The total is read again because describe may have changed the record. This second figure
        // is the one handed to save below.
        const double counted = record.GetCountedTotal();

        // The window is declared before the buttons that point to it, so C++ destroys it after
        // them at the end of the turn.
        CScreenWindow window(0, 1, 0, 0);
        window.SetUseInnerCoords(0);
        CButton background(3, 3, 236, 288, GetUiColor(kUiCashCountBackground), "", 0, &window, 0);
        background.Draw();
        background.SetVisible(0);
        for (size_t k = 0; k < pass.headers.size(); ++k)
            window.DrawText(5, cashcount::HeaderY(static_cast<int32_t>(k)), kTextSize,
                            GetUiColor(pass.headers[k].colourElement), pass.headers[k].text.c_str(),
                            -1, 0, 0);
        auto summary = MakeButton(window, 3, 60, 236, 74, kUiCashCountSummaryFill,
                                  kUiCashCountSummaryInk, pass.summary.c_str());
        summary->SetVisible(0);
        summary->Draw();

        // A row's place on the screen can differ from its denomination number, because
        // denominations that are not set up are skipped. If number 1 is missing, number 2 stands
        // in row 1, so the number is kept beside the button for the touch handling.
        std::vector<std::pair<int32_t, std::unique_ptr<CButton>>> rows;
        for (int32_t i = 0; i < DepositRecord::kDenominations; ++i) {
            if (!g_settings.HasDenomination(i))
                continue;
            const int32_t k = static_cast<int32_t>(rows.size());
            const std::string label =
                cashcount::RowLabel(g_settings.GetDenominationName(i),
                                    g_settings.GetDenominationValue(i), record.GetAmount(i));
            auto row = MakeButton(window, 3, cashcount::RowTop(k), 236, cashcount::RowTop(k + 1),
                                  kUiCashCountRowFill, kUiCashCountRowInk, label.c_str());
            row->SetTextAlign(1);
            row->Draw();
            rows.emplace_back(i, std::move(row));
        }

        // The reference, Save and Void buttons stay null when the pass hides them, which is why
        // their pointers are tested before IsClicked below.
        std::unique_ptr<CButton> reference;
        if (pass.showReference) {
            char label[99];
            std::snprintf(label, sizeof label, "%s:\r%s", GetResText(options.referenceLabel),
                          record.GetReference().c_str());
            reference = MakeButton(window, 3, 288, 119, 316, kUiCashCountReferenceFill,
                                   kUiCashCountReferenceInk, label);
            reference->SetTextAlign(1);
            reference->Draw();
        }
        std::unique_ptr<CButton> saveButton;
        if (pass.showSave) {
            saveButton = MakeButton(window, 119, 288, 177, 316, kUiCashCountSaveFill,
                                    kUiCashCountSaveInk, GetResText(pass.saveLabel));
            saveButton->Draw();
        }
        auto exitButton =
            MakeButton(window, 177, 288, 236, 316, kUiExitFill, kUiExitInk, GetResText(kResExit));
        exitButton->Draw();
        std::unique_ptr<CButton> voidButton;
        if (pass.showVoid) {
            voidButton = MakeButton(window, 3, 31, 61, 60, kUiCashCountVoidFill,
                                    kUiCashCountVoidInk, GetResText(kResVoid521));
            voidButton->Draw();
        }

        WaitForInput(1, 0);
        if (reference && reference->IsClicked()) {
            AskReference(record, options.referenceTitle);
            continue;
        }
        // The flag carries the touch out of the inner loop, where continue and break act on the
        // rows alone. It is set after a cancelled keypad too, so the screen is rebuilt in both
        // cases.
        bool rowTouched = false;
        for (auto& [denomination, row] : rows) {
            if (!row->IsClicked())
                continue;
            double amount = record.GetAmount(denomination);
            if (AskAmount(denomination, options.negativeCounts, amount))
                record.SetAmount(denomination, amount);
            rowTouched = true;
            break;
        }
        if (rowTouched)
            continue;
        if (exitButton->IsClicked())
            return 0;
        // Void works through Save: it sets the status and then presses the Save button, so the
        // same save callback asks and sends. On a pass without a Save button it has no effect.
        if (voidButton && voidButton->IsClicked() && saveButton) {
            record.SetStatus(DepositRecord::kStatusVoid);
            saveButton->PressByKey(1);
        }
        if (saveButton && saveButton->IsClicked()) {
            // A Stay answer matches neither test and falls through to the next turn, where the
            // count is still in the record and can be corrected or saved again.
            const CashCountSave answer = save(counted);
            if (answer == CashCountSave::Done)
                return 1;
            if (answer == CashCountSave::Leave)
                return 0;
        }
    }
}

// Expects a job already begun by BeginJob and leaves it open, so the caller can append its own
// lines before AppendSignatureAndEnd.
void AppendCountJobHead(CPrintJob& job) {
    job.AppendText("[RESET]");
    job.AppendLogo(0);
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(-1, 1, 0);
    job.AppendText("[CR][LF]");
}

// Finishes the job as well as the paper: after the cut it renders and ends the job, so a caller's
// own lines have to be appended before this call.
void AppendSignatureAndEnd(CPrintJob& job) {
    job.AppendText("[LF][LF][LF][LF]");
    job.AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
    job.AppendText("[LF]");
    job.AppendText("[LF]");
    job.AppendFormat("[ST]%s:________________________________________________[/ST][CR][LF]",
                     GetStationResText(kResWitness));
    job.AppendText("[LF]");
    job.AppendResText(kResSeparator, 1);
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
}

// Prints first and asks afterwards, so print runs at least once. It may run many times and
// therefore has to begin a job of its own on each call.
void PrintWithCopies(const std::function<void()>& print) {
    for (;;) {
        print();
        CMessageBox box(0, static_cast<int32_t>(kResAnotherCopy));
        if (box.Run() != kDialogYes)
            return;
    }
}

void AppendAmountLine(CPrintJob& job, const char* label, double amount) {
    job.AppendFormat("[ST]%s[/ST]%s[CR][LF]", label, Money(amount));
}

void AppendCommentLine(CPrintJob& job, const std::string& text) {
    // An empty text leaves out the whole line with its line feeds, so no blank gap appears on the
    // slip.
    if (!text.empty())
        job.AppendFormat("[ST]>>%s<<[/ST][CR][LF][LF]", PrintSafeText(text.c_str(), 25));
}

void AppendReferenceLine(CPrintJob& job, const std::string& text) {
    if (!text.empty())
        job.AppendFormat("[ST]%s:%s[/ST][CR][LF][LF]", GetStationResText(kResRef808),
                         PrintSafeText(text.c_str(), 25));
}

// The text goes into the markup as it is, without PrintSafeText, so callers pass resource words
// and numbers here and not text typed by staff.
void AppendBigLine(CPrintJob& job, const std::string& text) {
    job.AppendFormat("[MAXSIZE][CENTER][ST]%s[/ST][/CENTER][/MAXSIZE][CR][LF]", text.c_str());
}

void PrintCashCount(const DepositRecord& record, const CashCountPrintout& printout) {
    PrintWithCopies([&record, &printout] {
        CPrintJob& job = g_printJob;
        if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
            return;
        AppendCountJobHead(job);
        // Calling an empty std::function throws, so headline and middle are tested first and a
        // printout may leave out either.
        if (printout.headline)
            printout.headline(job);
        job.AppendText("[ST]");
        // The resource text itself is the format string and has to take one long, the station
        // number.
        job.AppendFormat(GetStationResText(kResStation),
                         static_cast<long>(g_idStore.GetStationNumber()));
        job.AppendText("[/ST][CR][LF]");
        job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(printout.employeeLabel),
                         PrintSafeText(printout.employeeName.c_str(), 499));
        job.AppendText("[LF]");
        if (printout.middle)
            printout.middle(job);
        if (printout.denominations) {
            for (int32_t i = 0; i < DepositRecord::kDenominations; ++i) {
                const double amount = record.GetAmount(i);
                // Denominations that were not counted, or were set back to zero, take no line.
                if (amount == 0)
                    continue;
                const double value = g_settings.GetDenominationValue(i);
                const std::string name =
                    PrintSafeText(g_settings.GetDenominationName(i), kNameSize);
                // Both formats start with six characters, five digits and an "x" or six blanks, so
                // the names line up whether or not a denomination has a value. Three pieces of 10
                // print as "    3x" before the name.
                if (value != 0)
                    job.AppendFormat("[ST]%5ldx%s[/ST]%s[CR][LF]",
                                     static_cast<long>(RoundMoney(amount) / value + 0.001),
                                     name.c_str(), Money(amount));
                else
                    job.AppendFormat("[ST]%6s%s[/ST]%s[CR][LF]", "", name.c_str(), Money(amount));
            }
        }
        AppendSignatureAndEnd(job);
    });
}
