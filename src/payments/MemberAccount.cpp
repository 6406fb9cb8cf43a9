// The member's account: his code, name, address and balances, the file
// form, payments on the account and on the prepaid account through the
// settlement screen, the balance ticket and the four reports. Each button
// shows only where the employee's job profile allows it.
#include "payments/ClubMember.h"
#include "payments/MemberPrintouts.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillDataBlock.h"
#include "billing/PaymentModeTable.h"
#include "billing/SettlementScreen.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {
using M = MemberRecord;

const auto kCurrent = CEmployeeTable::kCurrent;

// The label fills exactly 15 columns, cut or padded on the left, and the amount is right-aligned
// in 8, so the amounts of successive lines end in the same column.
void AppendReceiptLine(const char* label, double amount) {
    g_printJob.AppendFormat("%15.15s[ST] [/ST]%8s   [CR][LF]", PrintSafeText(label, 99),
                            FormatMoney(amount, 0, -1));
}
} // namespace

// Appends to the shared g_printJob and neither begins nor ends it: the caller must have begun the
// job already.
void AppendMemberPrintoutHead() {
    g_printJob.AppendText("[RESET]");
    g_printJob.AppendLogo(0);
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendText("[LF]");
}

// Code and name are printed even when empty; the company line is left out when the member has
// none.
void AppendMemberLines(const MemberRecord& r) {
    const std::string code = ReadMemberText(r, M::kCode, M::kCodeSize);
    const std::string name = ReadMemberText(r, M::kName, M::kNameSize);
    const std::string company = ReadMemberText(r, M::kCompany, M::kCompanySize);
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResCode),
                            PrintSafeText(code.c_str(), M::kCodeSize));
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResName),
                            PrintSafeText(name.c_str(), M::kNameSize));
    if (!company.empty())
        g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResCompany),
                                PrintSafeText(company.c_str(), M::kCompanySize));
}

// Prints the balance held in the record as passed and fetches nothing, so the ticket is as recent
// as the caller's last fetch. When the job cannot be begun, it returns without telling the caller.
void CClubMember::PrintBalanceTicket(const MemberRecord& record) {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    AppendMemberPrintoutHead();
    AppendMemberLines(record);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[LARGE][ST]%s: %s[/ST][/LARGE][CR][LF]",
                            GetStationResText(kResBalance),
                            FormatMoney(record.GetFloat(M::kBalance), 0, -1));
    g_printJob.AppendText("[LF][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

// The amount is what went into the account, with the change already taken off. The closing line
// shows the record's balance, so the record has to be fetched again after the payment for the
// receipt to give the new figure.
void CClubMember::PrintPaymentReceipt(const MemberRecord& record, int32_t prepaid, double amount,
                                      double change) {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    const int32_t mode =
        prepaid != 0 ? GetChargePayModeIndex() : CPaymentModeTable::kMemberAccountMode;
    const std::string modeName = g_paymentModes.GetNameAt(mode);
    // All copies go into one job, each with its own head and its own cut, and the job is rendered
    // once after the last.
    for (int32_t copy = 0; copy < GetReceiptCopies(); ++copy) {
        AppendMemberPrintoutHead();
        g_printJob.AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]",
                                GetStationResText(kResReceiptTitle));
        g_printJob.AppendText("[LF]");
        AppendMemberLines(record);
        g_printJob.AppendText("[LF]");
        AppendReceiptLine(modeName.c_str(), amount);
        if (change != 0)
            AppendReceiptLine(GetStationResText(kResRefundOf), change);
        if (prepaid != 0)
            AppendReceiptLine(GetStationResText(kResPrepaidTotal),
                              record.GetFloat(M::kPrepaidBalance));
        else
            AppendReceiptLine(GetStationResText(kResBalance), record.GetFloat(M::kBalance));
        g_printJob.AppendText("[LF]");
        g_printJob.AppendResText(kResSeparator, 1);
        g_printJob.AppendText("[CUTTER]");
    }
    g_printJob.Render(0);
    g_printJob.EndJob();
}

// Splits a tender into the part paid in, which is returned, and the change. With change allowed,
// 50 tendered on 30 owed returns 30 and gives 20 back; 20 tendered on 30 returns 20 with no
// change; 50 tendered by a member 10 in credit, owed being -10, returns the whole 50.
double SplitAccountTender(double owed, double tendered, int32_t givesChange, double* change) {
    *change = 0;
    // Change only for what is owed: a member in credit, or who owes
    // nothing, has the whole tender paid into his account.
    if (givesChange != 0 && owed > 0 && tendered > owed) {
        *change = RoundMoney(tendered - owed);
        return owed;
    }
    return tendered;
}

namespace {

// The account screen as a loop: Build draws the record and the permitted buttons, Run waits for a
// click and acts on it, and FetchAgain renews the record after anything that may have changed it
// on the server.
class CAccountScreen {
public:
    CAccountScreen(CClubMember& club, MemberRecord& record, int32_t& id)
        : m_club(club), m_record(record), m_id(id) {}
    void Run();

private:
    void Build();
    // Fetches the member again by the record's code; false when the server
    // gave no member, and the screen then ends with the id it had.
    bool FetchAgain();
    // An account or prepaid payment; false when the screen must end.
    bool Pay(bool prepaid);

    CClubMember& m_club;
    // The record and the id are the caller's own, held by reference, so what FetchAgain brings in
    // is what the caller has when the screen closes.
    MemberRecord& m_record;
    int32_t& m_id;
    std::unique_ptr<CScreenWindow> m_window;
    // All but m_exit may be null, when the employee's profile or the club's payment modes withhold
    // them; Run tests the pointer before it asks for a click.
    std::unique_ptr<CButton> m_exit, m_file, m_payment, m_balance, m_detailed, m_summary, m_invoice,
        m_items, m_prepaid;
};

void CAccountScreen::Build() {
    m_window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
    const int32_t ink = GetUiColor(kUiFileText);
    m_window->DrawTextCentredRes(120, 8, 4, ink, kResMemberFile, -1, 0);
    int32_t y = 36;
    // Draws one row and moves down 19, with or without a label. Label 0 leaves the label column
    // blank, as for the second and third address lines. Starting at 36, six rows put the optional
    // prepaid row at 150, above the buttons that begin at 202.
    auto line = [&](uint32_t label, const std::string& value) {
        if (label != 0) {
            char text[64];
            std::snprintf(text, sizeof text, "%s:", GetResText(label));
            m_window->DrawText(3, y, 2, ink, text, -1, 0, 0);
        }
        m_window->DrawText(80, y, 2, ink, value.c_str(), -1, 0, 0);
        y += 19;
    };
    line(kResCodeLabel, ReadMemberText(m_record, M::kCode, M::kCodeSize));
    line(kResNameLabel, ReadMemberText(m_record, M::kName, M::kNameSize));
    for (int32_t i = 0; i < 3; ++i)
        line(i == 0 ? kResAddressLabel : 0,
             ReadMemberText(m_record, M::kAddress + static_cast<size_t>(i) * M::kAddressLineSize,
                            M::kAddressLineSize));
    line(kResBalance, FormatMoney(m_record.GetFloat(M::kBalance), 0, -1));
    if (m_club.HasChargePayMode() != 0)
        line(kResPrepaid, FormatMoney(m_record.GetFloat(M::kPrepaidBalance), 0, -1));

    // Edges of the button grid, one more than there are cells in each direction. A button ends one
    // pixel before the next edge, so column 1, row 0 covers x 80 to 158 and y 202 to 230, and
    // neighbours do not overlap.
    constexpr int32_t kColumns[4] = {3, 80, 159, 236};
    constexpr int32_t kRowLines[5] = {202, 231, 259, 288, 316};
    auto button = [&](bool shown, int32_t column, int32_t row, uint32_t label, int32_t fill,
                      int32_t textInk) -> std::unique_ptr<CButton> {
        if (!shown)
            return nullptr;
        auto b = std::make_unique<CButton>(
            kColumns[column], kRowLines[row], kColumns[column + 1] - 1, kRowLines[row + 1] - 1,
            GetUiColor(fill), GetResText(label), GetUiColor(textInk), m_window.get(), 0);
        b->FitFontSize(1);
        b->Draw();
        return b;
    };
    // One right covers taking payments and printing the balance, the other the four reports. The
    // prepaid button also needs a charge payment mode to exist.
    const bool pays = g_employeeTable.ProfileAllows118Bit2(kCurrent);
    const bool reports = g_employeeTable.ProfileAllows118Bit8(kCurrent);
    m_file = button(g_employeeTable.ProfileAllows118Bit4(kCurrent), 0, 0, kResFile,
                    kUiDeliveryOrderFill, kUiDeliveryOrderInk);
    m_payment = button(pays, 1, 0, kResPayment, kUiDeliverySaveFill, kUiDeliverySaveInk);
    m_prepaid = button(pays && m_club.HasChargePayMode() != 0, 2, 0, kResPrepaidButton,
                       kUiDeliverySaveFill, kUiDeliverySaveInk);
    m_balance = button(pays, 0, 1, kResPrintBalance, kUiDeliveryReportFill, kUiDeliveryReportInk);
    m_detailed =
        button(reports, 1, 1, kResDetailedReport, kUiDeliveryReportFill, kUiDeliveryReportInk);
    m_summary = button(reports, 2, 1, kResSummary, kUiDeliveryReportFill, kUiDeliveryReportInk);
    m_invoice = button(reports, 0, 2, kResInvoice425, kUiDeliveryReportFill, kUiDeliveryReportInk);
    m_items = button(reports, 1, 2, kResItemsSummary, kUiDeliveryReportFill, kUiDeliveryReportInk);
    m_exit = button(true, 2, 3, kResExit, kUiExitFill, kUiExitInk);
}

// The answer goes into a separate record first, so a failed fetch leaves both m_record and m_id as
// they were. The id is replaced along with the record, which keeps the two belonging to the same
// member.
bool CAccountScreen::FetchAgain() {
    char code[M::kCodeSize];
    std::snprintf(code, sizeof code, "%.19s",
                  ReadMemberText(m_record, M::kCode, M::kCodeSize).c_str());
    auto fresh = std::make_unique<MemberRecord>();
    const int32_t id = m_club.FetchMember(code, fresh.get(), 1);
    if (id < 0)
        return false;
    m_record = *fresh;
    m_id = id;
    return true;
}

// The balance is put as the subtotal of a temporary bill, so that the ordinary settlement screen
// can take the payment. The amount is then split, credited to the member, transferred between
// payment modes, and printed from a newly fetched record. Leaving the settlement screen or paying
// nothing returns true, and the account screen goes on.
bool CAccountScreen::Pay(bool prepaid) {
    const int32_t current = g_employeeTable.GetCurrent();
    const double owed = RoundMoney(m_record.GetFloat(prepaid ? M::kPrepaidBalance : M::kBalance));
    auto block = std::make_unique<BillDataBlock>();
    block->SetEmployee(static_cast<int16_t>(current));
    block->SetSubtotal(static_cast<float>(owed));
    auto bill = std::make_unique<CBill>();
    bill->LoadData(*block);
    bill->KeepCachedSubtotal();
    // Change is given on the account alone, and just when the club's option is 0. The same flag
    // makes the settlement screen propose the debt, or 0 for a member in credit, and later allows
    // SplitAccountTender to give change.
    const bool givesChange =
        !prepaid && m_club.GetOptions().GetUInt8(ClubOptionsRecord::kPaymentProposesBalance) == 0;
    if (givesChange)
        bill->SetProposedAmount(owed > 0 ? owed : 0);
    if (RunSettlementScreen(*bill,
                            prepaid ? SettlementMode::MemberPrepaid : SettlementMode::MemberAccount,
                            0, 0, 0) != kSettleDone)
        return true;
    double amount = bill->GetPaymentAmount(0);
    const int32_t tendered = bill->GetPaymentMode(0);
    if (amount == 0)
        return true;
    double change = 0;
    // From here amount is the part paid in, without the change: 50 tendered on 30 owed leaves
    // amount 30 and change 20.
    amount = SplitAccountTender(owed, amount, givesChange ? 1 : 0, &change);
    const int32_t accepted = prepaid ? m_club.PayPrepaid(m_id, amount, current)
                                     : m_club.PayAccount(m_id, amount, current);
    // The payment modes are touched only after the member's payment was accepted. The change is a
    // second transfer, between mode 0 and the member account mode, and is made only if the first
    // one succeeded.
    if (accepted != 0) {
        const int32_t mode =
            prepaid ? m_club.GetChargePayModeIndex() : CPaymentModeTable::kMemberAccountMode;
        if (CPaymentModeTable::TransferPayment(g_paymentModes, mode, tendered, 0, current, current,
                                               0, amount, 0, 0) != 0 &&
            change > 0)
            CPaymentModeTable::TransferPayment(g_paymentModes, 0,
                                               CPaymentModeTable::kMemberAccountMode, 0, current,
                                               current, 0, change, 0, 0);
    }
    // Fetched before printing, so that the receipt can show the balance after the payment. The
    // result is returned at the end, so even when the screen must close, the receipt and the
    // change message come first.
    const bool fetched = FetchAgain();
    if (accepted != 0) {
        m_club.PrintPaymentReceipt(m_record, prepaid ? 1 : 0, amount, change);
        if (change > 0) {
            char text[kScratchBufferSize];
            // Adding the change back gives the sum handed over, 30 + 20 = 50 in the example above.
            // It is kept in a string because FormatMoney is called again for the same message.
            const std::string paid = FormatMoney(amount + change, 0, -1);
            std::snprintf(text, sizeof text, GetResText(kResAmountPaidChange), paid.c_str(),
                          FormatMoney(change, 0, -1));
            ShowMessage(text, 0);
        }
    }
    return fetched;
}

// The window is built anew on each pass, which is how a renewed record reaches the display.
void CAccountScreen::Run() {
    for (;;) {
        Build();
        WaitForInput(1, 0);
        if (m_exit->IsClicked() != 0)
            return;
        if (m_file && m_file->IsClicked() != 0) {
            // The file form edits m_record in place, even when the user then leaves without
            // saving. The fetch afterwards puts the server's values back, so unsaved edits do not
            // stay on this screen.
            m_club.RunMemberFileForm(m_record, m_id);
            if (!FetchAgain())
                return;
        } else if (m_payment && m_payment->IsClicked() != 0) {
            if (!Pay(false))
                return;
        } else if (m_prepaid && m_prepaid->IsClicked() != 0) {
            if (!Pay(true))
                return;
        } else if (m_balance && m_balance->IsClicked() != 0) {
            m_club.PrintBalanceTicket(m_record);
        } else if (m_detailed && m_detailed->IsClicked() != 0) {
            m_club.PrintPeriodReport(m_record, 1);
        } else if (m_summary && m_summary->IsClicked() != 0) {
            m_club.PrintPeriodReport(m_record, 0);
        } else if (m_invoice && m_invoice->IsClicked() != 0) {
            m_club.PrintPeriodReport(m_record, 10);
        } else if (m_items && m_items->IsClicked() != 0) {
            m_club.PrintPeriodReport(m_record, 2);
        }
    }
}

} // namespace

void CClubMember::RunAccountScreen(MemberRecord& record, int32_t& memberId) {
    CAccountScreen screen(*this, record, memberId);
    screen.Run();
}
