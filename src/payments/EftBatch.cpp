// The batch reports of the payment terminal (its transactions and its
// balance) and the batch close, printed from the attachments of the replies.
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "data/CommerceSetup.h"
#include "display/MessageBox.h"
#include "payments/EftContext.h"
#include "resources/StringIds.h"

#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"
#include <cstdint>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The server's counts are added in 64 bits and held to the int range, so that
// counts near the limit print as the limit instead of overflowing.
int32_t CountSum(int64_t a, int64_t b) {
    const int64_t sum = a + b;
    return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
}
constexpr int32_t kOpBalance = 41;
constexpr int32_t kOpList = 42;
constexpr int32_t kOpClose = 49;

std::string Money(double amount) {
    return FormatMoney(amount, 0, -1);
}

// Starts the page from reset formatting, so it belongs directly after BeginJob and before other
// text.
void Header(CPrintJob& job) {
    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(-1, 1, 0);
}

void TitleLines(CPrintJob& job, uint32_t terminal, uint32_t title) {
    char line[99];
    // The resource text is itself the format, so each translation of it must keep a single
    // conversion for an unsigned number.
    std::snprintf(line, sizeof line, GetResText(kResTerminal), static_cast<unsigned>(terminal));
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", line);
    job.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]", GetStationResText(title));
}

// The separator and the cut, then the job rendered and ended.
void EndWithCut(CPrintJob& job) {
    // Ends the shared job, so nothing may be appended after this until a new BeginJob.
    job.AppendText(GetStationResText(kResSeparator));
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
}

void Finish(CPrintJob& job) {
    job.AppendText("[LF]");
    EndWithCut(job);
}

void AmountLine(CPrintJob& job, uint32_t label, int32_t count, double amount) {
    // The widths line the columns up at 15, 5 and 10 characters. They are minimums: a longer label
    // or amount widens its line and is not cut.
    job.AppendFormat("[ST]%15s%5ld%10s[/ST][CR][LF]", GetStationResText(label),
                     static_cast<long>(count), Money(amount).c_str());
}

// One request of the batch: operation, employee and the commerce setup's
// device number; 1 with the accepted reply.
int32_t SendBatchRequest(CEftContext& context, int32_t operation, int32_t employee,
                         EftReplyRecord* reply) {
    EftRequestRecord request;
    request.SetInt32(EftRequestRecord::kOperation, operation);
    request.SetInt32(EftRequestRecord::kEmployee, employee);
    request.SetUInt16(EftRequestRecord::kDeviceNumber, g_commerceSetup.GetEftDeviceNumber());
    // Both the exchange and the server's acceptance must succeed. The attachment of the reply
    // stays in the context, and the caller has to drop it when done.
    return context.SendEftRequest(&request, reply) != 0 && reply->IsAccepted() != 0 ? 1 : 0;
}

int32_t ReportEmployee(int32_t employee) {
    // The value for all employees passes unchanged, since clamping could turn it into a real
    // employee number. Others are held to 0 to 199, so 250 becomes 199.
    return employee == CEftContext::kAllEmployees ? employee : ClampInt(0, employee, 199);
}

// The records of a record-list attachment, and their number; none for an
// attachment of any other type, whose size counts bytes.
const uint8_t* Records(const EftAttachment& a, int32_t* count) {
    *count = 0;
    if (a.data == nullptr)
        return nullptr;
    if (a.type == EftReplyRecord::kTypeList) {
        *count = a.size;
        return a.data;
    }
    if (a.type == EftReplyRecord::kTypeBalanceAndList) {
        *count = a.size;
        // The records lie behind the balance summary. The pointer leads into the attachment
        // itself, so it must not be used once the attachment has been dropped.
        return a.data + EftBalanceSummary::kSize;
    }
    return nullptr;
}
} // namespace

const char* EmployeeNameOrEmpty(int32_t employee) {
    // Employee numbers also come from the terminal's records, so one outside the table prints as
    // an empty name instead of reading past it.
    if (employee < 0 || employee >= CEmployeeTable::kCount)
        return "";
    return PrintSafeText(g_employeeTable.GetNameAt(employee), 40);
}

// Looks at the counts alone: an amount with a count of 0 does not make the summary worth printing.
bool EftBalanceSummary::IsAllZero() const {
    for (size_t entry : {kIncomplete, kCreditPurchases, kCreditReturns, kDebitPurchases,
                         kDebitReturns, kTotal, kHostTotal})
        if (Count(entry) != 0)
            return false;
    return true;
}

int32_t EftReplyRecord::GetListedMode() const {
    const int32_t terminal = GetInt8(kTerminalMode);
    // The mode given by the terminal wins when it is 1 or more, otherwise the payment mode of the
    // record counts. The result is held to 0 to 39, so a terminal mode of 0 with a payment mode of
    // 45 is listed under 39.
    return ClampInt(0, terminal >= 1 ? terminal : GetInt32(kPaymentMode), 39);
}

double EftReplyRecord::GetCountedAmount() const {
    const int32_t type = GetType();
    // Type 5, and type 1 with a POS pad, count the completed amount. Other records count the plain
    // amount.
    if (type == 5 || (type == 1 && HasPosPad() != 0))
        return GetDouble(kCompletedAmount);
    return GetDouble(kAmount);
}

// Prints the records grouped by payment mode, with a total for each group. With jobStarted set it
// continues the job that PrintBalanceSummary left open, otherwise it begins one. It returns 1 for
// an empty list too, after a message, and 0 only when the job cannot begin.
int32_t CEftContext::PrintTransactionList(uint32_t terminal, int32_t employee, int32_t count,
                                          const uint8_t* records, int32_t jobStarted,
                                          const char* closingText) {
    if (count < 1 || records == nullptr) {
        ShowMessageRes(kResEmptyReport, 0);
        return 1;
    }
    ResetForOperation(0);
    CPrintJob& job = g_printJob;
    if (jobStarted == 0) {
        if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
            return 0;
        Header(job);
    }
    job.AppendText("[CR][LF]");
    TitleLines(job, terminal, kResBatchList);
    job.AppendText("[CR][LF]");
    if (employee >= 0) {
        job.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResFrom),
                         EmployeeNameOrEmpty(employee));
        job.AppendText("[CR][LF]");
    }
    bool first = true;
    EftReplyRecord r;
    // Goes through all the records once for each mode. This groups them without sorting and keeps
    // the order of the reply inside a group.
    for (int32_t mode = 0; mode < CPaymentModeTable::kModes; ++mode) {
        double total = 0;
        int32_t listed = 0;
        for (int32_t i = 0; i < count; ++i) {
            // The records are packed bytes without alignment, so each is copied into a proper
            // record before its fields are read.
            std::memcpy(r.Bytes(), records + static_cast<size_t>(i) * EftReplyRecord::kSize,
                        EftReplyRecord::kSize);
            if (r.GetListedMode() != mode)
                continue;
            // The heading waits for the first matching record, so a mode without records prints
            // neither heading nor total.
            if (listed == 0) {
                if (!first)
                    job.AppendText("[LF]");
                job.AppendFormat("[LF][CENTER][LARGE][ST]%s[/ST][/LARGE][/CENTER][CR][LF]",
                                 PrintSafeText(g_paymentModes.GetNameAt(mode), 25));
            }
            first = false;
            ++listed;
            const double amount = r.GetCountedAmount();
            char field[EftReplyRecord::kClosingTextSize + 1];
            job.AppendFormat("[ST]%s:%-9ld %s[/ST] %s#%ld[CR][LF]", GetStationResText(kResInv),
                             static_cast<long>(r.GetInt32(EftReplyRecord::kBillNumber)),
                             EmployeeNameOrEmpty(r.GetInt32(EftReplyRecord::kEmployee)),
                             GetStationResText(kResWs),
                             static_cast<long>(r.GetInt32(EftReplyRecord::kWorkstation)));
            r.CopyAuthNumber(field, sizeof field);
            job.AppendFormat("[ST] %s:%s[/ST] %s[CR][LF]", GetStationResText(kResAuth),
                             PrintSafeText(field, EftReplyRecord::kAuthNumberSize),
                             Money(amount).c_str());
            const int32_t type = r.GetType();
            // Types 4 and 6 are marked as not completed and get their reference printed, so that
            // the transaction can be traced.
            if (type == 4 || type == 6) {
                r.CopyReference(field, sizeof field);
                job.AppendFormat("[ST] %s:%s[/ST]", GetStationResText(kResRef808),
                                 PrintSafeText(field, EftReplyRecord::kReferenceSize));
                job.AppendText(GetResText(kResNotCompleted));
                job.AppendText("[CR][LF]");
            }
            // Each amount is rounded before it is added, so that hidden fractions do not build up
            // in the total.
            total += RoundMoney(amount);
        }
        if (listed > 0) {
            job.AppendText("[ST] [/ST]========[CR][LF]");
            job.AppendFormat("[ST] [/ST] %s[CR][LF]", Money(total).c_str());
        }
    }
    // Only the batch close passes a closing text; the plain list passes null.
    if (closingText != nullptr)
        job.AppendFormat("[LF][LF][ST]%s[/ST][CR][LF]",
                         PrintSafeText(closingText, EftReplyRecord::kClosingTextSize));
    Finish(job);
    return 1;
}

// Returns 1 when the summary was put into a job, and 0 when there was nothing to print or no job
// could begin. With keepOpen set, a result of 1 leaves the job open and the caller must finish it.
int32_t CEftContext::PrintBalanceSummary(uint32_t terminal, const EftBalanceSummary* block,
                                         int32_t keepOpen) {
    if (block == nullptr)
        return 0;
    const EftBalanceSummary& b = *block;
    // With keepOpen set the empty case stays silent, because the caller may still have a list to
    // print and gives its own message.
    if (b.IsAllZero()) {
        if (keepOpen == 0)
            ShowMessageRes(kResEmptyReport, 0);
        return 0;
    }
    ResetForOperation(0);
    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    Header(job);
    job.AppendText("[CR][LF]");
    TitleLines(job, terminal, kResBatchBalance);
    job.AppendText("[CR][LF]");
    using S = EftBalanceSummary;
    if (b.Count(S::kCreditPurchases) != 0 || b.Count(S::kCreditReturns) != 0) {
        job.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResCreditCard));
        AmountLine(job, kResPurchases1201, b.Count(S::kCreditPurchases),
                   b.Amount(S::kCreditPurchases));
        AmountLine(job, kResReturns1202, b.Count(S::kCreditReturns), b.Amount(S::kCreditReturns));
        // The counts are added but the amounts subtracted: 10 purchases of 500.00 in all and 2
        // returns of 40.00 in all give 12 and 460.00.
        AmountLine(job, kResBalance1200,
                   CountSum(b.Count(S::kCreditPurchases), b.Count(S::kCreditReturns)),
                   b.Amount(S::kCreditPurchases) - b.Amount(S::kCreditReturns));
        job.AppendText("[CR][LF]");
    }
    const int32_t host = b.Count(S::kHostTotal);
    // A host total alone is enough to print this section, so that a difference shows even when no
    // debit transaction was counted.
    if (b.Count(S::kDebitPurchases) != 0 || b.Count(S::kDebitReturns) != 0 || host != 0) {
        job.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResDebit));
        AmountLine(job, kResPurchases1201, b.Count(S::kDebitPurchases),
                   b.Amount(S::kDebitPurchases));
        AmountLine(job, kResReturns1202, b.Count(S::kDebitReturns), b.Amount(S::kDebitReturns));
        const int32_t count = CountSum(b.Count(S::kDebitPurchases), b.Count(S::kDebitReturns));
        const double amount = b.Amount(S::kDebitPurchases) - b.Amount(S::kDebitReturns);
        if (host == 0) {
            AmountLine(job, kResBalance1200, count, amount);
        } else {
            AmountLine(job, kResTotal, count, amount);
            AmountLine(job, kResHostTotal, host, b.Amount(S::kHostTotal));
            // The balance is what remains after the host's figures: 8 for 300.00 against a host
            // total of 7 for 280.00 leaves 1 and 20.00. The count is widened before it is negated,
            // as the lowest int32_t has no positive counterpart.
            AmountLine(job, kResBalance1200, CountSum(count, -static_cast<int64_t>(host)),
                       amount - b.Amount(S::kHostTotal));
        }
        job.AppendText("[CR][LF]");
    }
    if (b.Count(S::kTotal) != 0) {
        job.AppendFormat("[LARGE][ST]%s:[/ST][/LARGE][CR][LF]", GetStationResText(kResTotal));
        AmountLine(job, kResBalance1200, b.Count(S::kTotal), b.Amount(S::kTotal));
        job.AppendText("[CR][LF]");
    }
    if (b.Count(S::kIncomplete) != 0) {
        job.AppendFormat("[LF][LF][ST]%s:[/ST][/LARGE][CR][LF]", GetStationResText(kResIncomplete));
        AmountLine(job, kResBalance1200, b.Count(S::kIncomplete), b.Amount(S::kIncomplete));
        job.AppendText("[CR][LF]");
    }
    job.AppendText("[LF]");
    // An open job gets no cut, so that the transaction list continues on the same paper.
    if (keepOpen == 0)
        EndWithCut(job);
    return 1;
}

int32_t CEftContext::PrintBatchTransactions(int32_t employee) {
    const int32_t who = ReportEmployee(employee);
    ResetForOperation(0);
    EftReplyRecord reply;
    int32_t result = 0;
    const uint32_t terminal = g_commerceSetup.GetEftDeviceNumber();
    if (SendBatchRequest(*this, kOpList, who, &reply) != 0) {
        int32_t count = 0;
        const uint8_t* records = Records(m_replyAttachment, &count);
        // PrintTransactionList also returns 1 for an empty list, so the count is tested as well
        // before the result becomes 1.
        if (records != nullptr)
            result =
                PrintTransactionList(terminal, who, count, records, 0, nullptr) != 0 && count > 0
                    ? 1
                    : 0;
        else
            ShowMessageRes(kResEmptyReport, 0);
    }
    // Dropped only after printing, because the records are read straight out of the attachment. It
    // is reached whether or not the request succeeded.
    DropReplyAttachment();
    return result;
}

int32_t CEftContext::PrintBatchBalance(int32_t employee) {
    const int32_t who = ReportEmployee(employee);
    ResetForOperation(0);
    EftReplyRecord reply;
    int32_t result = 0;
    const uint32_t terminal = g_commerceSetup.GetEftDeviceNumber();
    if (SendBatchRequest(*this, kOpBalance, who, &reply) != 0 &&
        m_replyAttachment.data != nullptr) {
        EftBalanceSummary block;
        // The copy takes the smaller of the two sizes: a short attachment is not read past its
        // end, and a longer one does not overrun the block.
        const int32_t n = m_replyAttachment.bytes < EftBalanceSummary::kSize
                              ? m_replyAttachment.bytes
                              : EftBalanceSummary::kSize;
        std::memcpy(block.Bytes(), m_replyAttachment.data, static_cast<size_t>(n));
        result = PrintBalanceSummary(terminal, &block, 0);
    }
    DropReplyAttachment();
    return result;
}

int32_t CEftContext::CloseBatch(int32_t employee) {
    // The value for all employees gets no exception here, unlike in the two reports.
    const int32_t who = ClampInt(0, employee, 199);
    {
        // The question comes before the request, so declining it leaves the batch untouched. The
        // inner block destroys the dialog before the request starts.
        CMessageBox box(0, GetResText(kResCloseBatch));
        if (box.Run() == 0)
            return 0;
    }
    ResetForOperation(0);
    EftReplyRecord reply;
    int32_t result = 0;
    const uint32_t terminal = g_commerceSetup.GetEftDeviceNumber();
    // A reference and not a copy, so it shows the attachment that the request below brings in.
    const EftAttachment& a = m_replyAttachment;
    // A reply that is itself a close question carries no report, so nothing is printed for it.
    if (SendBatchRequest(*this, kOpClose, who, &reply) != 0 && a.data != nullptr &&
        reply.GetType() != EftReplyRecord::kTypeCloseQuestion) {
        EftBalanceSummary block;
        const int32_t n = a.bytes < EftBalanceSummary::kSize ? a.bytes : EftBalanceSummary::kSize;
        std::memcpy(block.Bytes(), a.data, static_cast<size_t>(n));
        // The job is kept open so that balance and list come out as one print. When this gives 0,
        // the list begins its own job with its own header.
        const int32_t started = PrintBalanceSummary(terminal, &block, 1);
        int32_t count = 0;
        const uint8_t* records = Records(a, &count);
        char closing[EftReplyRecord::kClosingTextSize + 1];
        reply.CopyClosingText(closing, sizeof closing);
        if (records != nullptr && count > 0) {
            // The closing list is not limited to the employee who closes, so no employee line is
            // printed for that person.
            result = PrintTransactionList(terminal, CEftContext::kAllEmployees, count, records,
                                          started, closing);
        } else {
            ShowMessageRes(kResEmptyReport, 0);
            // With no list to follow, the job opened for the balance must be ended here, or it
            // would stay open without its cut.
            if (started != 0)
                EndWithCut(g_printJob);
        }
    }
    DropReplyAttachment();
    return result;
}
