// The member requests. Each sends its fields, takes a ticket and a done
// flag and, while the server is still working, polls the result command
// with the ticket until the server reports the work done. The status of the
// common result block decides the outcome.
#include "base/Numbers.h"
#include "billing/PaymentModeTable.h"
#include "data/StationJournal.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "payments/AnswerWait.h"
#include "payments/ClubMember.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace {
constexpr uint32_t kFirstWait = 50;
constexpr uint32_t kPollInterval = 500;

// Sends a fixed-width field padded with zeros. At most size - 1 characters are copied, so the last
// byte stays zero, and a null text sends all zeros. The size must lie between 1 and 100, the room
// in the local field.
void SendText(const char* text, int32_t size) {
    char field[100] = {};
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, static_cast<size_t>(size) - 1));
    g_serverLink->SendBlock(field, size);
}
void SendInt32(int32_t v) {
    g_serverLink->SendBlock(&v, 4);
}
// Only the low 16 bits travel, so values must fit the range of int16_t.
void SendInt16(int32_t v) {
    const int16_t w = static_cast<int16_t>(v);
    g_serverLink->SendBlock(&w, 2);
}
// Only the low 8 bits travel: -1 arrives as 255 and 256 as 0.
void SendUInt8(int32_t v) {
    const uint8_t w = static_cast<uint8_t>(v);
    g_serverLink->SendBlock(&w, 1);
}
// Amounts cross the link in single precision, although the callers work in double.
void SendFloat(double v) {
    const float f = static_cast<float>(v);
    g_serverLink->SendBlock(&f, 4);
}

// The charge fields 1 to 12, or 1 to 10 for a void.
struct ChargeFields {
    int32_t memberId;
    int32_t discountNumber;
    double subtotal;
    // Five values, or null for no taxes. The array is not copied, so it must outlive the request.
    const double* taxes;
    double discount;
    double payment;
    double adjustment;
    int32_t billNumber;
    int32_t department;
    int32_t employee;
    // Null is allowed and is sent as an empty field.
    const char* text;
    int32_t askPin;
};

// The order and widths of these sends are the layout of the request; moving or resizing one shifts
// everything the server reads after it.
void SendChargeFields(const ChargeFields& c, bool withTextAndPin) {
    SendInt32(c.memberId);
    SendUInt8(c.discountNumber);
    SendFloat(c.subtotal);
    float taxes[5];
    // Missing taxes still fill their 20 bytes with zeros, so that the fields behind them keep
    // their place.
    for (int32_t t = 0; t < 5; ++t)
        taxes[t] = static_cast<float>(c.taxes != nullptr ? c.taxes[t] : 0.0);
    g_serverLink->SendBlock(taxes, 20);
    SendFloat(c.discount);
    SendFloat(c.payment);
    SendFloat(c.adjustment);
    SendInt32(c.billNumber);
    SendInt16(c.department);
    SendInt16(c.employee);
    if (withTextAndPin) {
        SendText(c.text, CClubMember::kChargeTextSize);
        SendUInt8(c.askPin);
    }
}
} // namespace

// What RunRequest needs to carry out one request and its polling. The callbacks capture the
// caller's locals by reference, so an exchange must not be kept beyond the call that built it.
struct CClubMember::Exchange {
    const char* command;
    int16_t a;
    int16_t b;
    const char* pollCommand;
    int16_t pollA;
    std::function<void()> send;
    // The request's own reply fields; empty when it has none.
    std::function<void()> receive;
    // "GETCLUBMEMBER" takes its own fields from the first answer as well.
    bool ownOnFirstAnswer;
};

// Must run right after the result block has been received, as the status in it selects what
// follows on the link. The request's own fields come only with finished, unrefused work; in the
// other cases a message of fixed size is read.
void CClubMember::ReceiveOwnFields(Exchange& x, int32_t done) {
    const int32_t status = m_result->GetInt32(MemberResultBlock::kStatus);
    if (x.receive && done != 0 && status != MemberResultBlock::kRefused) {
        x.receive();
    } else {
        g_serverLink->ReceiveBlock(m_message, kMessageSize);
        // The terminator goes behind the received bytes, so m_message must have room for
        // kMessageSize + 1.
        m_message[kMessageSize] = 0;
    }
}

// Returns 1 when the server finished the work without refusing it, and 0 when the request could
// not be opened, was refused or was given up. RunMoneyRequest tells these failures apart by
// m_requestOpened and the status left in m_result.
int32_t CClubMember::RunRequest(Exchange& x) {
    // Cleared first, so that the status and message of an earlier request cannot be taken for this
    // one's.
    m_result->Clear();
    m_message[0] = 0;
    ShowNoticeRes(kResNotice);
    // A request that cannot be opened was never sent: it fails, so that no
    // payment is booked and no member is attached on its account.
    m_requestOpened = false;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(x.command, x.a, x.b) == 0) {
        HideNotice();
        ShowMessageRes(kResNotAvailable, 0);
        return 0;
    }
    m_requestOpened = true;
    x.send();
    int32_t ticket = 0;
    uint8_t done = 0;
    // The first answer carries the ticket and the done flag; the result block follows in it only
    // when the work is already finished.
    g_serverLink->ReceiveBlock(&ticket, 4);
    g_serverLink->ReceiveBlock(&done, 1);
    if (done != 0) {
        g_serverLink->ReceiveBlock(m_result->Bytes(), MemberResultBlock::kSize);
        // Working on a copy lets receive be dropped for the first answer without changing the
        // caller's exchange. ReceiveOwnFields then reads the message field instead.
        Exchange first = x;
        if (!x.ownOnFirstAnswer)
            first.receive = nullptr;
        ReceiveOwnFields(first, done);
    }
    // The request is closed before polling starts, because each poll opens a request of its own.
    g_serverLink->CloseRequest();
    if (done == 0) {
        PlatSleep(kFirstWait);
        CAnswerWait wait(kResNoAnswerFromServerKeep, kResNotice);
        for (;;) {
            // A poll that cannot be opened is not a failure: the loop waits and tries again with
            // the same ticket.
            if (g_serverLink->OpenRequest(x.pollCommand, x.pollA, 0) != 0) {
                g_serverLink->SendBlock(&ticket, 4);
                g_serverLink->ReceiveBlock(&done, 1);
                // The result block is read on each opened poll, finished or not, and
                // ReceiveOwnFields consumes what comes after it.
                g_serverLink->ReceiveBlock(m_result->Bytes(), MemberResultBlock::kSize);
                ReceiveOwnFields(x, done);
                g_serverLink->CloseRequest();
                if (done == 1)
                    break;
            }
            // A result of 0 ends the waiting without an answer. The request has already been sent,
            // so this 0 does not mean that the server did nothing.
            if (wait.Wait(kPollInterval) == 0) {
                HideNotice();
                return 0;
            }
        }
    }
    HideNotice();
    // A refusal makes ReceiveOwnFields read the server's message, so m_message holds the reason
    // shown here.
    if (m_result->GetInt32(MemberResultBlock::kStatus) == MemberResultBlock::kRefused) {
        ShowMessage(m_message, 0);
        return 0;
    }
    return 1;
}

// Wraps RunRequest in a journal entry. The entry is begun before anything is sent, so it exists
// while the outcome is still unknown. The amount is signed: voids and reductions pass a negative
// one.
int32_t CClubMember::RunMoneyRequest(Exchange& x, int32_t operation, double amount) {
    const uint32_t entry =
        g_stationJournal.BeginTenderPayment(CStationJournal::Kind::MemberCharge, operation,
                                            CPaymentModeTable::kMemberChargeMode, amount, "");
    const int32_t result = RunRequest(x);
    // One the cashier stopped waiting for may still be posted: it stays.
    const bool refused =
        m_result->GetInt32(MemberResultBlock::kStatus) == MemberResultBlock::kRefused;
    // The outcome is known in three cases: success, refusal, or a request that was never opened. A
    // failure outside these leaves the entry without an outcome.
    if (result != 0 || refused || !m_requestOpened)
        g_stationJournal.SetOutcome(entry, result != 0, amount, 0);
    return result;
}

// Returns the member's id, -1 when the answer carries no member, or -2 when the request itself
// failed. The caller must tell -1 from -2, since only the first is an answer from the server.
int32_t CClubMember::FetchMember(const char* code, MemberRecord* recordOut, int32_t flag) {
    int32_t id = -1;
    Exchange x{"GETCLUBMEMBER",
               static_cast<int16_t>(IsGetMemberFlagSet() != 0 ? 1 : 0),
               static_cast<int16_t>(flag == 0 ? 1 : 0),
               "GETMEMBRECHECKRESULT",
               0,
               [&] { SendText(code, MemberRecord::kCodeSize); },
               [&] {
                   g_serverLink->ReceiveBlock(&id, 4);
                   // The record follows only a real id. Reading it after -1 would take bytes that
                   // the answer does not hold, so the record is cleared instead.
                   if (id != -1)
                       g_serverLink->ReceiveBlock(recordOut->Bytes(), MemberRecord::kSize);
                   else
                       recordOut->Clear();
               },
               true};
    if (RunRequest(x) == 0)
        return -2;
    return id;
}

// Sends the whole record block behind the id, so the caller passes a complete record and not just
// the changed fields.
int32_t CClubMember::SaveMember(int32_t memberId, const MemberRecord& record) {
    Exchange x{"PUTCLUBMEMBER",
               0,
               0,
               "GETMEMBRERESULT",
               0,
               [&] {
                   SendInt32(memberId);
                   g_serverLink->SendBlock(record.Bytes(), MemberRecord::kSize);
               },
               nullptr,
               false};
    return RunRequest(x);
}

// The id selects the member and the code is the new one, cut to kCodeSize - 1 characters by
// SendText.
int32_t CClubMember::ChangeMemberCode(int32_t memberId, const char* code) {
    Exchange x{"CHGMEMBERID",
               0,
               0,
               "GETMEMBRERESULT",
               0,
               [&] {
                   SendInt32(memberId);
                   SendText(code, MemberRecord::kCodeSize);
               },
               nullptr,
               false};
    return RunRequest(x);
}

int32_t CClubMember::PayAccount(int32_t memberId, double amount, int32_t employee) {
    return Pay("PAYCLUBMEMBER", memberId, amount, employee);
}

int32_t CClubMember::PayPrepaid(int32_t memberId, double amount, int32_t employee) {
    return Pay("PAYPREPAIDCLUBMEMBER", memberId, amount, employee);
}

// Shared by PayAccount and PayPrepaid, which differ only in the command. The employee goes with
// the opening of the request and not among the fields. It runs through RunRequest directly, so no
// journal entry is made here.
int32_t CClubMember::Pay(const char* command, int32_t memberId, double amount, int32_t employee) {
    Exchange x{command,
               0,
               static_cast<int16_t>(employee),
               "GETMEMBRERESULT",
               0,
               [&] {
                   SendInt32(memberId);
                   SendFloat(amount);
               },
               nullptr,
               false};
    return RunRequest(x);
}

int32_t CClubMember::TransferPrepaid(int32_t memberId, int32_t otherMemberId, double amount,
                                     int32_t employee) {
    Exchange x{"PAYPREPAIDTRANSFERMEMBER",
               0,
               static_cast<int16_t>(employee),
               "GETMEMBRERESULT",
               0,
               [&] {
                   // The two ids have the same width, so only their order tells the server which
                   // member is which.
                   SendInt32(memberId);
                   SendInt32(otherMemberId);
                   SendFloat(amount);
               },
               nullptr,
               false};
    return RunRequest(x);
}

int32_t CClubMember::RequestPeriodReport(const char* code, int32_t start, int32_t end,
                                         int32_t flags, PeriodReport* report) {
    // Set before the request, so that a refused or unopened one leaves a report with no entries.
    report->count = 0;
    Exchange x{"RAPPORTPERIODEMEMBRE",
               1,
               0,
               "GETMEMBREREPORTRESULT",
               0,
               [&] {
                   SendText(code, MemberRecord::kCodeSize);
                   SendInt32(start);
                   SendInt32(end);
                   SendUInt8(flags);
               },
               [&] {
                   // For this request the status doubles as the number of entries, which is why it
                   // is taken from the result block and not from a field of its own.
                   report->count =
                       static_cast<int16_t>(m_result->GetInt32(MemberResultBlock::kStatus));
                   // The whole array is received whatever the count, as the totals follow at a
                   // fixed place behind it.
                   g_serverLink->ReceiveBlock(report->entries, sizeof report->entries);
                   g_serverLink->ReceiveBlock(&report->discount, 8);
                   g_serverLink->ReceiveBlock(report->taxes, 40);
                   g_serverLink->ReceiveBlock(&report->purchases, 8);
                   g_serverLink->ReceiveBlock(&report->startBalance, 8);
               },
               false};
    const int32_t result = RunRequest(x);
    // The upper bound keeps a reader of the entries inside the array. Negative values down to -2
    // are kept, so -1 stays -1 while -5 becomes -2.
    report->count =
        static_cast<int16_t>(ClampInt(-2, report->count, MemberReportEntry::kMaxEntries));
    return result;
}

// The results buffer must hold kMaxResults entries of kSize bytes even for a few matches, because
// the field is received at its full size. The search text is cut to 24 characters.
int32_t CClubMember::SearchMembers(const char* text, int32_t* countOut, uint8_t* results) {
    int32_t count = 0;
    Exchange x{"RECHERCHEMEMBRE",
               1,
               0,
               "GETMEMBRESEARCHRESULT",
               1,
               [&] { SendText(text, 25); },
               [&] {
                   count = static_cast<int16_t>(m_result->GetInt32(MemberResultBlock::kStatus));
                   g_serverLink->ReceiveBlock(results, MemberSearchResult::kSize *
                                                           MemberSearchResult::kMaxResults);
               },
               false};
    const int32_t result = RunRequest(x);
    // The count comes from the server: never more than the results field holds.
    *countOut = ClampInt(0, count, MemberSearchResult::kMaxResults);
    return result;
}

int32_t CClubMember::ChargeAccount(int32_t memberId, int32_t discountNumber, double subtotal,
                                   const double taxes[5], double discount, double payment,
                                   double adjustment, int32_t billNumber, int32_t department,
                                   int32_t employee, const char* chargeText, int32_t askPin) {
    // The PIN is checked before the exchange is built, so a failed check sends nothing and leaves
    // no journal entry.
    if (askPin != 0 && VerifyMemberPin(0, memberId, billNumber) == 0)
        return 0;
    const ChargeFields c{memberId,   discountNumber, subtotal,   taxes,    discount,   payment,
                         adjustment, billNumber,     department, employee, chargeText, askPin};
    Exchange x{"CHARGECLUBMEMBER",
               0,
               0,
               "GETMEMBRERESULT",
               0,
               [&] { SendChargeFields(c, true); },
               nullptr,
               false};
    // The journal gets the payment and not the subtotal: a charge that only records a bill's
    // amounts is journaled with 0.
    return RunMoneyRequest(x, 1, payment);
}

int32_t CClubMember::ChangeCharge(int32_t memberId, int32_t discountNumber, double subtotal,
                                  const double taxes[5], double discount, double payment,
                                  double adjustment, int32_t billNumber, int32_t department,
                                  int32_t employee, const char* chargeText, int32_t askPin,
                                  double previousSubtotal, const double previousTaxes[5],
                                  double previousDiscount, double previousAdjustment,
                                  double previousPayment) {
    // The PIN is asked only when a payment appears where there was none: 0 to 20.00 asks, 20.00 to
    // 30.00 does not. Here askPin is only passed on to the server and does not decide the check.
    if (RoundMoney(previousPayment) == 0 && RoundMoney(payment) != 0 &&
        VerifyMemberPin(0, memberId, billNumber) == 0)
        return 0;
    const ChargeFields c{memberId,   discountNumber, subtotal,   taxes,    discount,   payment,
                         adjustment, billNumber,     department, employee, chargeText, askPin};
    Exchange x{"CHGCHARGECLUBMEMBER",
               0,
               0,
               "GETMEMBRERESULT",
               0,
               [&] {
                   SendChargeFields(c, true);
                   // The previous values follow the new ones. Their adjustment goes before the
                   // payment, the reverse of the order in SendChargeFields.
                   SendFloat(previousSubtotal);
                   float before[5];
                   for (int32_t t = 0; t < 5; ++t)
                       before[t] =
                           static_cast<float>(previousTaxes != nullptr ? previousTaxes[t] : 0.0);
                   g_serverLink->SendBlock(before, 20);
                   SendFloat(previousDiscount);
                   SendFloat(previousAdjustment);
                   SendFloat(previousPayment);
               },
               nullptr,
               false};
    // Only the difference is journaled: a payment going from 20.00 to 30.00 gives 10.00, and from
    // 30.00 to 20.00 gives -10.00.
    return RunMoneyRequest(x, 2, payment - previousPayment);
}

int32_t CClubMember::VoidCharge(int32_t memberId, int32_t discountNumber, double subtotal,
                                const double taxes[5], double discount, double payment,
                                double adjustment, int32_t billNumber, int32_t department,
                                int32_t employee, int32_t flag) {
    // The null text and the 0 for the PIN are placeholders, as SendChargeFields leaves both out of
    // a void. The flag takes their place at the end.
    const ChargeFields c{memberId,   discountNumber, subtotal,   taxes,    discount, payment,
                         adjustment, billNumber,     department, employee, nullptr,  0};
    Exchange x{"VOIDCHARGECLUBMEMBER",
               0,
               0,
               "GETMEMBRERESULT",
               0,
               [&] {
                   SendChargeFields(c, false);
                   SendUInt8(flag);
               },
               nullptr,
               false};
    return RunMoneyRequest(x, 3, -payment);
}

int32_t CClubMember::AddPrepaid(int32_t memberId, double amount, int32_t billNumber,
                                int32_t employee) {
    // Unlike ChargeAccount, this check has no condition: adding prepaid money needs the PIN each
    // time.
    if (VerifyMemberPin(0, memberId, billNumber) == 0)
        return 0;
    Exchange x{"PREPAIDCLUBMEMBER",
               0,
               0,
               "GETMEMBRERESULT",
               0,
               [&] {
                   SendInt32(memberId);
                   SendFloat(amount);
                   SendInt32(billNumber);
                   SendInt16(employee);
               },
               nullptr,
               false};
    return RunMoneyRequest(x, 4, amount);
}

int32_t CClubMember::VoidPrepaid(int32_t memberId, double amount, int32_t billNumber,
                                 int32_t employee, int32_t flag) {
    Exchange x{"VOIDPREPAIDCLUBMEMBER",
               0,
               0,
               "GETMEMBRERESULT",
               0,
               [&] {
                   // The same fields in the same order as AddPrepaid, with the flag added at the
                   // end. No PIN is asked for the void.
                   SendInt32(memberId);
                   SendFloat(amount);
                   SendInt32(billNumber);
                   SendInt16(employee);
                   SendUInt8(flag);
               },
               nullptr,
               false};
    // Negative, so that voiding a prepaid amount of 50.00 is journaled as -50.00 against the 50.00
    // of AddPrepaid.
    return RunMoneyRequest(x, 5, -amount);
}
