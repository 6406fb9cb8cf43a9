// The pre-authorisations not completed yet: the list a manager completes one
// from, and its printout.
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/EftContext.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/PickList.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {
// Fetches the open pre-authorisations from the server as one fixed block of raw records and turns
// them into a pick list or a printed report. Both ways go through FetchIncompletePreAuths for the
// block and ReadEntry for a single record. The picking side works in a loop: fetch, choose,
// complete by reference, fetch again. The block belongs to the method that fetched it and is freed
// when that method returns.
constexpr int32_t kMaxRecords = 1000;
constexpr int32_t kRecordSize = EftPreAuthRecord::kListRecordSize;
constexpr int32_t kBlockSize = kMaxRecords * kRecordSize;
constexpr int32_t kOthersMark = 14;

// One 60-byte record of the list, read within its fields.
struct ListEntry {
    int32_t employee;
    int32_t workstation;
    // One byte longer than the field, which leaves room for the closing zero after a text of full
    // width.
    char auth[EftPreAuthRecord::kAuthNumberSize + 1];
    double amount;
    int32_t billNumber;
    char reference[EftPreAuthRecord::kReferenceSize + 1];
};

// The index is not checked here, so callers must keep it from 0 to below the count. Records lie
// end to end: entry 2 starts at byte 120 of the block.
ListEntry ReadEntry(const uint8_t* records, int32_t i) {
    EftPreAuthRecord r;
    std::memcpy(r.Bytes(), records + static_cast<size_t>(i) * kRecordSize, kRecordSize);
    ListEntry e{};
    e.employee = r.GetUInt8(EftPreAuthRecord::kEmployee);
    e.workstation = r.GetUInt8(EftPreAuthRecord::kWorkstation);
    r.CopyText(EftPreAuthRecord::kAuthNumber, EftPreAuthRecord::kAuthNumberSize, e.auth,
               sizeof e.auth);
    // The amount is stored as a float, so 12.30 widens to about 12.3000002; it is meant for
    // display through Money.
    e.amount = r.GetFloat(EftPreAuthRecord::kAmount);
    e.billNumber = r.GetInt32(EftPreAuthRecord::kBillNumber);
    r.CopyText(EftPreAuthRecord::kReference, EftPreAuthRecord::kReferenceSize, e.reference,
               sizeof e.reference);
    return e;
}

std::string Money(double amount) {
    return FormatMoney(amount, 0, -1);
}
} // namespace

// Returns the number of usable records, or -1 when the request could not be opened. The block must
// have room for kBlockSize bytes, because the full size is read even for a short list. A count of
// 1200 is cut to 1000 and a negative one becomes 0.
int32_t FetchIncompletePreAuths(int32_t filter, uint8_t* block) {
    if (g_serverLink->OpenRequest("GETEFTINCOMPLETETRX", static_cast<int16_t>(filter), 0) == 0)
        return -1;
    int32_t count = 0;
    g_serverLink->ReceiveBlock(&count, 4);
    g_serverLink->ReceiveBlock(block, kBlockSize);
    g_serverLink->CloseRequest();
    if (count < 0)
        return 0;
    return count > kMaxRecords ? kMaxRecords : count;
}

void CEftContext::CompletePreAuthFromList() {
    const int32_t current = g_employeeTable.GetCurrent();
    const bool all = g_employeeTable.IsRole3(current) || g_employeeTable.IsRole5Or9(current) ||
                     g_employeeTable.IsRole4Or9(current);
    // Those with one of the roles above see everybody's entries, others only their own. The
    // employee number is held within 0 to 199.
    const int32_t filter = all ? CEftContext::kAllEmployees : ClampInt(0, current, 199);
    ResetForOperation(0);
    auto block = std::make_unique<uint8_t[]>(kBlockSize);
    // The list is built anew after each completion, successful or not, from what the server then
    // reports. Leaving the list or a failed fetch ends the loop.
    for (;;) {
        const int32_t count = FetchIncompletePreAuths(filter, block.get());
        if (count < 0)
            return;
        CPickList list(kResNonCompletedPreAut, 2, 10);
        for (int32_t i = 0; i < count; ++i) {
            const ListEntry e = ReadEntry(block.get(), i);
            char line[299];
            if (filter == CEftContext::kAllEmployees) {
                // Money returns a temporary string, which lives until the end of this statement
                // and so outlasts the call that reads it.
                std::snprintf(line, sizeof line, "%s %.24s\r#%ld-%s", Money(e.amount).c_str(),
                              EmployeeNameOrEmpty(e.employee), static_cast<long>(e.billNumber),
                              e.reference);
                // The mark has to be set before AddEntry, as it applies to the next entry.
                if (e.employee != current)
                    list.SetNextMark(kOthersMark);
            } else {
                std::snprintf(line, sizeof line, "%s\r#%ld-%s", Money(e.amount).c_str(),
                              static_cast<long>(e.billNumber), e.reference);
            }
            list.AddEntry(line, i, 0, nullptr);
        }
        const int32_t chosen = list.Run(1);
        if (chosen < 0 || chosen >= count)
            return;
        const ListEntry e = ReadEntry(block.get(), chosen);
        CompletePreAuthByReference(current, e.reference);
    }
}

// Returns 0 without a message when the fetch fails, and 0 with one when the list is empty.
// kAllEmployees passes unclamped, since ClampInt could turn it into a single employee's number.
int32_t CEftContext::PrintIncompletePreAuths(int32_t employee) {
    const int32_t filter =
        employee == CEftContext::kAllEmployees ? employee : ClampInt(0, employee, 199);
    ResetForOperation(0);
    auto block = std::make_unique<uint8_t[]>(kBlockSize);
    const int32_t count = FetchIncompletePreAuths(filter, block.get());
    if (count < 0)
        return 0;
    if (count == 0) {
        ShowMessageRes(kResEmptyReport, 0);
        return 0;
    }
    return PrintIncompleteList(filter, count, block.get());
}

// Returns 1 without opening a job when there is nothing to print, and 0 only when the job cannot
// begin.
int32_t CEftContext::PrintIncompleteList(int32_t employeeFilter, int32_t count,
                                         const uint8_t* records) {
    ResetForOperation(0);
    if (count < 1 || records == nullptr)
        return 1;
    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(-1, 1, 0);
    job.AppendText("[CR][LF]");
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
                     GetStationResText(kResNonCompletedPreAut));
    job.AppendText("[CR][LF]");
    // The name line is printed only for a filter of 0 or above.
    if (employeeFilter >= 0) {
        job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResFrom),
                         EmployeeNameOrEmpty(employeeFilter));
        job.AppendText("[CR][LF]");
    }
    const int32_t n = count > kMaxRecords ? kMaxRecords : count;
    for (int32_t i = 0; i < n; ++i) {
        const ListEntry e = ReadEntry(records, i);
        // The bill number is padded on the right to 9 places, so 123 is followed by 6 spaces
        // before the name.
        job.AppendFormat("[ST]%s:%-9ld%s[/ST] %s#%ld[CR][LF]", GetStationResText(kResInv),
                         static_cast<long>(e.billNumber), EmployeeNameOrEmpty(e.employee),
                         GetStationResText(kResWs), static_cast<long>(e.workstation));
        job.AppendFormat("[ST]%s:%s[/ST] %s[CR][LF]", GetStationResText(kResAuth),
                         PrintSafeText(e.auth, EftPreAuthRecord::kAuthNumberSize),
                         Money(e.amount).c_str());
        job.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResRef808),
                         PrintSafeText(e.reference, EftPreAuthRecord::kReferenceSize));
    }
    job.AppendText("[LF]");
    job.AppendText(GetStationResText(kResSeparator));
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
    return 1;
}
