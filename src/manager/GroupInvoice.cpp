// Group invoices: the contract is looked up on the server; an existing group
// invoice is re-printed, a new one is asked, printed through the sales
// recorder as a reference transaction and recorded on the server.
#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/TaxTable.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "manager/GroupInvoiceRecord.h"
#include "manager/ManagerFunctions.h"
#include "printing/FiscalRecord.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include "display/DialogResult.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kTaxCount = 5;
// This value and kExitBox must match the codes given to the buttons in AskExisting.
constexpr int32_t kPrintExisting = 1;
constexpr int32_t kExitBox = 3;
// Has to differ from 0 and 1, which AskDatesAndConfirm takes as refusal and confirmation.
constexpr int32_t kAddDate = 10;

const char* ShownDate(int32_t t) {
    return FormatDate(t, 0, 1, 1, 0);
}

// The text of a keypad accepted with Enter, or null.
bool AskNumber(uint32_t titleResId, bool money, std::string& out) {
    const std::string title = std::string(GetResText(titleResId)) + "=>";
    CKeypadBox keypad(title.c_str(), "");
    // A contract may have 9 digits and other plain numbers 4, so the later conversion to int32
    // cannot overflow: 999999999 is below 2147483647.
    if (money)
        keypad.SetAmountMode(7, 2);
    else
        keypad.SetNumericMode(titleResId == kResContract ? 9 : 4);
    if (keypad.Run() != kDialogAccepted)
        return false;
    // The output is written only on acceptance; after a cancelled keypad it keeps its former
    // content.
    out = keypad.GetText();
    return true;
}

// "\r<Expected date>: <date>" for each further date that is set.
void AppendFurtherDates(const GroupInvoiceRecord& record, std::string& text) {
    // Starts at 1 because the callers have already put date 0 into the head of the text.
    for (int32_t k = 1; k < GroupInvoiceRecord::kDateCount; ++k) {
        if (IsValidTime(record.GetDate(k)) == 0)
            continue;
        char line[200];
        std::snprintf(line, sizeof line, "\r%s: %s", GetResText(kResExpectedDate1323),
                      ShownDate(record.GetDate(k)));
        text += line;
    }
}

// 1 when the server holds a group invoice for the contract (record filled).
bool FetchExisting(GroupInvoiceRecord& record) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETFACTUREGROUPE", 0, 0) == 0)
        return false;
    // Sends only the first 4 bytes, the contract number at offset 0, as the search key. The caller
    // must have set it. The reply then overwrites the whole record, contract included, and a
    // contract of -1 in it means that there is no invoice.
    g_serverLink->SendBlock(record.Bytes(), 4);
    g_serverLink->ReceiveBlock(record.Bytes(), GroupInvoiceRecord::kSize);
    g_serverLink->CloseRequest();
    return record.GetContract() != GroupInvoiceRecord::kNoInvoice;
}

int32_t AddToServer(const GroupInvoiceRecord& record) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("ADDFACTUREGROUPE", 0, 0) == 0)
        return 0;
    // Sends all 140 bytes. No reply is read, so a return of 1 means that the request was sent, not
    // that the server confirmed it.
    g_serverLink->SendBlock(record.Bytes(), GroupInvoiceRecord::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

// The existing invoice's box: 1 Print existing, 2 New, 3 Exit.
int32_t AskExisting(const GroupInvoiceRecord& record) {
    char head[600];
    std::string amount = FormatMoney(record.GetAmount(), 0, -1);
    std::string existing = GetResText(kResExisting);
    std::string amountLabel = GetResText(kResExpected);
    std::string guestsLabel = GetResText(kResExpectedGuests);
    std::snprintf(head, sizeof head, "%s\r%s: %s\r%s: %ld\r%s: %s", existing.c_str(),
                  amountLabel.c_str(), amount.c_str(), guestsLabel.c_str(),
                  static_cast<long>(record.GetGuests()), GetResText(kResExpectedDate1323),
                  ShownDate(record.GetDate(0)));
    // The further dates are added to a string, so they are not bound by the size of the head
    // buffer.
    std::string text = head;
    AppendFurtherDates(record, text);
    CMessageBox box(0, text.c_str());
    // The default buttons are removed so that only the three choices below, with their own codes,
    // remain.
    box.ClearButtons();
    box.AddButtonRes(kResPrintExisting, 1);
    box.AddButtonRes(kResNew1331, 2);
    box.AddButtonRes(kResExit, 3);
    return box.Run();
}

// The dates of a new invoice and its confirmation: true after YES.
bool AskDatesAndConfirm(GroupInvoiceRecord& record) {
    // Each round asks for one date and then shows the summary. "Add date" answers 10, which
    // matches neither test at the end, so the loop goes round and asks for the next date.
    // Cancelling any of the pickers gives up the whole invoice, even when earlier dates were
    // already entered.
    for (;;) {
        {
            // The inner block ends the picker's life before the confirmation box is created.
            CDateTimePicker picker(kResExpectedDate1323);
            picker.SetMode(1);
            if (picker.Run(GetNowSeconds(), 0) != kDialogAccepted)
                return false;
            // The day goes into the first slot without a valid time, and the break keeps it out of
            // the later ones. With date 0 set, the second pick lands in slot 1 and the third in
            // slot 2.
            for (int32_t k = 0; k < GroupInvoiceRecord::kDateCount; ++k) {
                if (IsValidTime(record.GetDate(k)) == 0) {
                    record.SetDate(k, picker.GetStartDay());
                    break;
                }
            }
        }
        char head[700];
        std::string contractLabel = GetResText(kResContract);
        std::string amountLabel = GetResText(kResExpected);
        std::string amount = FormatMoney(record.GetAmount(), 0, -1);
        std::string guestsLabel = GetResText(kResExpectedGuests);
        std::snprintf(head, sizeof head, "%s: %ld\r%s: %s\r%s: %ld\r%s: %s", contractLabel.c_str(),
                      static_cast<long>(record.GetContract()), amountLabel.c_str(), amount.c_str(),
                      guestsLabel.c_str(), static_cast<long>(record.GetGuests()),
                      GetResText(kResExpectedDate1323), ShownDate(record.GetDate(0)));
        std::string text = head;
        AppendFurtherDates(record, text);
        CMessageBox box(0, text.c_str());
        // Once the third date is set there is no free slot, so the button is no longer offered.
        if (IsValidTime(record.GetDate(2)) == 0)
            box.AddButtonRes(kResAddDate, kAddDate);
        const int32_t answer = box.Run();
        if (answer == 1) {
            // The time is taken once, at confirmation. The printout and the server record both use
            // this value and therefore agree.
            record.SetTime(GetNowSeconds());
            return true;
        }
        if (answer == 0)
            return false;
    }
}

// "%17.17s:<value>[ST] [/ST]<zero amount>[CR][LF]" with a station-language label.
void AppendLine(uint32_t labelResId, const char* value, const std::string& zero) {
    // The width and precision of 17 line up the values: a label of 6 characters gets 11 blanks in
    // front, and one of 20 loses its last 3.
    g_printJob.AppendFormat("%17.17s:%s[ST] [/ST]%s[CR][LF]", GetStationResText(labelResId), value,
                            zero.c_str());
}

// 1 when the job was printed.
int32_t PrintGroupInvoice(const GroupInvoiceRecord& record, bool reprint) {
    // The fiscal data must be complete before BeginJob, which receives it by pointer. The contract
    // number serves as the transaction number. The time comes from the record, so a re-print
    // carries the time held for the existing invoice and not the present one.
    FiscalRecord fiscal;
    fiscal.SetUInt8(FiscalRecord::kDocumentState, 1);
    fiscal.SetInt32(FiscalRecord::kReprint, reprint ? 1 : 0);
    fiscal.SetUInt8(FiscalRecord::kRequestKind, FiscalRecord::kKindTransactionRfer);
    fiscal.SetUInt8(FiscalRecord::kOtherAccount, 2);
    fiscal.SetInt32(FiscalRecord::kTransactionNumber, record.GetContract());
    fiscal.SetInt32(FiscalRecord::kTransactionTime, record.GetTime());
    // When the job cannot begin, nothing is appended, and the caller does not record a new
    // invoice.
    if (g_printJob.BeginJob(&fiscal, -1, 0, 0, 0) == 0)
        return 0;
    CPrintJob& job = g_printJob;
    // Every line and the total carry this zero amount. The expected amount is printed only as the
    // text value of its line and adds nothing to the total.
    const std::string zero = FormatMoney(0, 0, -1);
    job.AppendText("[RESET]");
    job.AppendLogo(0);
    g_receiptHeader.AppendToJob(&job);
    job.AppendText("[LF]");
    job.AppendDateTimeLine(record.GetTime(), 1, 0);
    char number[24];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(record.GetContract()));
    AppendLine(kResContract, number, zero);
    const std::string amount = FormatMoney(record.GetAmount(), 0, -1);
    AppendLine(kResExpected, amount.c_str(), zero);
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(record.GetGuests()));
    AppendLine(kResExpectedGuests, number, zero);
    for (int32_t k = 0; k < GroupInvoiceRecord::kDateCount; ++k) {
        // The first date always gets a line; the other two only when they hold a valid time.
        if (k == 0 || IsValidTime(record.GetDate(k)) != 0) {
            const std::string date = ShownDate(record.GetDate(k));
            AppendLine(kResExpectedDate1323, date.c_str(), zero);
        }
    }
    job.AppendFormat("[LARGE][CENTER][ST]%s %s[/ST][/CENTER][/LARGE][CR][LF]",
                     GetStationResText(kResTotal), zero.c_str());
    job.AppendText("[LF]");
    for (int32_t tax = 0; tax < kTaxCount; ++tax) {
        // A tax without a number is left out entirely, so its name is not printed either.
        const std::string taxNumber = g_taxTable.GetNumberText(tax);
        if (taxNumber.empty())
            continue;
        // Names and numbers are typed in the back office: made inert as markup.
        const std::string name = PrintSafeText(g_taxTable.GetNameAt(tax), 5);
        job.AppendFormat("[CENTER][ST]%.5s #%s[/ST][/CENTER][CR][LF]", name.c_str(),
                         PrintSafeText(taxNumber.c_str(), 499));
    }
    job.AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]",
                     GetStationResText(kResGroupInvoice));
    job.AppendText("[LF]");
    job.AppendText("[FOOTERMEV]");
    job.AppendText("[NOMEV]");
    job.AppendResText(kResSeparator, 1);
    job.AppendText("[/NOMEV]");
    job.AppendText("[IFMEV][LF][/IFMEV]");
    job.AppendText("[CUTTER]");
    job.AppendText("[/FOOTERMEV]");
    job.Render(0);
    job.EndJob();
    return 1;
}

} // namespace

// Asks for the contract, then either re-prints the invoice found on the server or collects amount,
// guests and dates for a new one. Cancelling at any step ends the function before anything is
// printed or recorded.
void RunGroupInvoice(CEmployeeTable& /*employees*/, int32_t /*employee*/) {
    std::string entry;
    if (!AskNumber(kResContract, false, entry))
        return;
    GroupInvoiceRecord record;
    record.SetContract(static_cast<int32_t>(std::strtol(entry.c_str(), nullptr, 10)));
    // The lookup works on a copy because the reply overwrites the whole record. The original keeps
    // the contract number typed in, which a new invoice needs even when the reply holds -1 in its
    // place.
    GroupInvoiceRecord existing = record;
    if (FetchExisting(existing)) {
        // A re-print sends nothing to be recorded, since the server already has the invoice. An
        // answer other than "Print existing" or "Exit" goes on to a new invoice under the same
        // contract.
        const int32_t answer = AskExisting(existing);
        if (answer == kPrintExisting) {
            PrintGroupInvoice(existing, true);
            return;
        }
        if (answer == kExitBox)
            return;
    }
    if (!AskNumber(kResExpected, true, entry))
        return;
    // Stored as a float because the amount field of the record is a 32-bit float.
    record.SetAmount(static_cast<float>(ParseAmount(NarrowToWide(entry.c_str()))));
    if (!AskNumber(kResExpectedGuests, false, entry))
        return;
    record.SetGuests(static_cast<int32_t>(std::strtol(entry.c_str(), nullptr, 10)));
    if (!AskDatesAndConfirm(record))
        return;
    // Printing comes first: an invoice whose print job could not begin is never sent to the
    // server.
    if (PrintGroupInvoice(record, false) == 0)
        return;
    // The printout stands; its record must not be lost without a word.
    if (AddToServer(record) == 0)
        ShowMessageRes(kResInternalError, -1);
}
