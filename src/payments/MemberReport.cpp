// The member's account report: the server chooses the transactions by the
// kind asked (summary, detailed, items, invoice) and the period; the station
// prints them with their running totals, the bill totals, the balance block
// of an invoice and the summary of the items bought.
#include "payments/ClubMember.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "payments/MemberPrintouts.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"
#include "widgets/DateTimePicker.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
using E = MemberReportEntry;

constexpr int32_t kNoPeriod = 0x08;
// Compared with the whole flags value, unlike kNoPeriod, which is tested as a bit; 2 combined with
// 0x08 is therefore not an items-only report.
constexpr int32_t kItemsOnly = 2;

std::string DateAndTime(int32_t t) {
    const std::string date = FormatDate(t, 0, 1, 1, 0);
    return date + " " + FormatTime(t, 0);
}

// Gives an empty string for an item that does not load; the callers then leave its line out.
std::string ItemName(int32_t item) {
    CSaleItem sale;
    g_itemTable.GetItem(item, sale);
    return sale.IsLoaded() ? sale.GetName() : "";
}

void TotalLine(const char* label, double amount) {
    g_printJob.AppendFormat("[ST]%s=[/ST]%s[CR][LF]", label, FormatMoney(amount, 0, -1));
}

void EntryLine(int32_t time, const char* label, double amount) {
    g_printJob.AppendFormat("[CPRESS][ST]%-15s%s[/ST] %s[/CPRESS][CR][LF]",
                            DateAndTime(time).c_str(), label, FormatMoney(amount, 0, -1));
}

struct ItemCount {
    int32_t item;
    double quantity;
};
} // namespace

// Returns 1 when the entries reached the maximum, so the caller can warn of a cut report, and 0
// otherwise, including when the print job could not begin. The entries are walked once: lines are
// printed on the way while totals and item counts are gathered for the blocks below.
int32_t CClubMember::AppendPeriodReport(const MemberRecord& record, int32_t flags, int32_t start,
                                        int32_t end, const PeriodReport& report) {
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    AppendMemberPrintoutHead();
    AppendMemberLines(record);
    g_printJob.AppendText("[LF]");
    // Without a period the start and end times are zero, so the invoice title is printed in place
    // of the dates.
    if ((flags & kNoPeriod) != 0)
        g_printJob.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResInvoice443));
    else
        g_printJob.AppendFormat("[ST]%s ~ %s[/ST][CR][LF]", DateAndTime(start).c_str(),
                                DateAndTime(end).c_str());
    if (flags != kItemsOnly) {
        g_printJob.AppendText("[LF]");
        g_printJob.AppendFormat("[CPRESS][ST]%-15s%s[/ST] %s[/CPRESS][CR][LF]",
                                GetStationResText(kResDateTime), GetStationResText(kResInvoice443),
                                GetStationResText(kResCharge));
    }

    // Keeps the loop within the 1000 entries whatever count the answer carries; a negative count
    // becomes 0.
    const int32_t n = ClampInt(0, report.count, E::kMaxEntries);
    double charges = 0;
    double payments = 0;
    double prepaidTotal = 0;
    double adjustment = 0;
    bool adjusted = false;
    std::vector<ItemCount> items;
    for (int32_t i = 0; i < n; ++i) {
        E entry;
        std::memcpy(entry.Bytes(), report.entries + i * E::kSize, E::kSize);
        const int32_t code = entry.GetInt32(E::kCode);
        const double amount = entry.GetFloat(E::kAmount);
        const int32_t kind = entry.GetUInt16(E::kKind);
        const int32_t time = entry.GetInt32(E::kTime);
        char label[128];
        // Tested before the item branch, because 65535 is also nonzero and would be read there as
        // item 65534. These lines are printed in an items-only report too, and they touch neither
        // charges nor payments.
        if (kind == E::kPrepaidLine) {
            if (code == 1)
                std::snprintf(label, sizeof label, "**%.90s**",
                              GetStationResText(kResPrepaidPayment));
            else
                std::snprintf(label, sizeof label, "%ld %s", static_cast<long>(code),
                              GetStationResText(kResPrepaid));
            prepaidTotal += amount;
            EntryLine(time, label, amount);
            continue;
        }
        if (kind != 0) {
            // The kind holds the item number plus one, leaving 0 for account lines: kind 13 is
            // item 12.
            const int32_t item = kind - 1;
            const double quantity = entry.GetFloat(E::kQuantity);
            bool counted = false;
            // Quantities of the same item are joined here for the summary, which keeps the order
            // in which the items first appear.
            for (ItemCount& c : items) {
                if (c.item == item) {
                    c.quantity += quantity;
                    counted = true;
                    break;
                }
            }
            if (!counted && items.size() < static_cast<size_t>(E::kMaxEntries))
                items.push_back({item, quantity});
            const std::string name = ItemName(item);
            // An items-only report prints no line per sale, only the summary at the end. The
            // amount is not added to the charges in either case.
            if (flags != kItemsOnly && !name.empty())
                g_printJob.AppendFormat("[CPRESS][ST][%6.02f %-20.20s %7s][/ST][/CPRESS][CR][LF]",
                                        quantity, PrintSafeText(name.c_str(), 99),
                                        FormatMoney(amount, 0, -1));
            continue;
        }
        // Account lines are left out of an items-only report, and so are their totals.
        if (flags == kItemsOnly)
            continue;
        switch (code) {
        case 1:
            std::snprintf(label, sizeof label, "**%.90s**", GetStationResText(kResPayment446));
            // Payments arrive as negative amounts, so subtracting one of -30 raises the payments
            // total by 30.
            payments -= amount;
            break;
        case 994:
            std::snprintf(label, sizeof label, "%s", GetStationResText(kResAdjustment1253));
            adjusted = true;
            adjustment = amount;
            // An adjustment sets a new starting point, so what was summed before it is dropped.
            // The result depends on the order of the entries: charge 40, adjustment 100, charge
            // 25, payment -10 ends with charges 25 and payments 10.
            charges = 0;
            payments = 0;
            break;
        case 995:
            std::snprintf(label, sizeof label, "%s", GetStationResText(kResDeferred));
            break;
        case 996:
            std::snprintf(label, sizeof label, "%s", GetStationResText(kResInterest));
            charges += amount;
            break;
        case 997:
            std::snprintf(label, sizeof label, "%s", GetStationResText(kResCleanUp));
            break;
        case 998:
            std::snprintf(label, sizeof label, "%s", GetStationResText(kResPhone));
            charges += amount;
            break;
        default:
            // Invoices count as charges; other codes are printed with their
            // number and count in no total.
            std::snprintf(label, sizeof label, "%ld", static_cast<long>(code));
            if (code >= 1000)
                charges += amount;
            break;
        }
        EntryLine(time, label, amount);
    }
    // Exactly 1000 entries also count as full, since the station cannot tell whether more were
    // left out.
    const bool full = n >= E::kMaxEntries;
    if (full)
        g_printJob.AppendText(". . .");

    if (flags != kItemsOnly) {
        g_printJob.AppendText("[LF]");
        TotalLine(GetStationResText(kResPurchaseTotal), report.purchases);
        TotalLine(GetStationResText(kResDiscount452), report.discount);
        // Starts from the purchases less the discount and grows by each tax printed: 100 less 10
        // with a tax of 5 gives 95.
        double paid = report.purchases - report.discount;
        for (int32_t t = 0; t < 5; ++t) {
            // A defined tax is shown even at zero, and an amount under an undefined tax is still
            // shown, so the printed lines add up to the total paid.
            if (report.taxes[t] == 0 && !g_taxTable.IsDefined(t))
                continue;
            TotalLine(PrintSafeText(g_taxTable.GetNameAt(t), 99), report.taxes[t]);
            paid += report.taxes[t];
        }
        TotalLine(GetStationResText(kResTotalPaid), paid);
    }
    if ((flags & kNoPeriod) != 0) {
        g_printJob.AppendText("[LF]");
        double opening = report.startBalance;
        TotalLine(GetStationResText(kResStartBalance), opening);
        if (adjusted) {
            g_printJob.AppendFormat("[ST]**%s**=[/ST]%s[CR][LF]",
                                    GetStationResText(kResAdjustment1253),
                                    FormatMoney(adjustment, 0, -1));
            // The adjustment replaces the start balance in the sum, though both are printed. In
            // the example above the account balance is 100 + 25 - 10 = 115, whatever the start
            // balance was.
            opening = adjustment;
        }
        TotalLine(GetStationResText(kResTotalCharged), charges);
        TotalLine(GetStationResText(kResTotalPayment), payments);
        TotalLine(GetStationResText(kResAccountBalance), opening + charges - payments);
        // The prepaid balance comes from the member record passed in, not from the report's
        // entries.
        if (HasChargePayMode() != 0)
            TotalLine(GetStationResText(kResPrepaidBalance),
                      record.GetFloat(MemberRecord::kPrepaidBalance));
    }
    // The block is left out when there were no prepaid lines, and also when their amounts cancel
    // out to zero.
    if (prepaidTotal != 0) {
        g_printJob.AppendText("[LF]");
        TotalLine(GetStationResText(kResPrepaidTotal), prepaidTotal);
    }
    // Printed for every kind of report that held item lines, not just the items-only one.
    if (!items.empty()) {
        g_printJob.AppendText("[LF]");
        g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", GetStationResText(kResItemSummary));
        for (const ItemCount& c : items) {
            const std::string name = ItemName(c.item);
            if (!name.empty())
                g_printJob.AppendFormat("[CPRESS][ST]%7.02f %s[/ST][/CPRESS][CR][LF]", c.quantity,
                                        PrintSafeText(name.c_str(), 99));
        }
    }
    g_printJob.AppendText("[LF]");
    // The separator and the cut have to be appended before Render, and the job is closed last.
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
    return full ? 1 : 0;
}

// Asks for the period unless the flags say there is none, requests the report from the server and
// prints it. Cancelling the picker or a failed request ends here with no message from this method.
void CClubMember::PrintPeriodReport(const MemberRecord& record, int32_t flags) {
    int32_t start = 0;
    int32_t end = 0;
    if ((flags & kNoPeriod) == 0) {
        CDateTimePicker picker(0);
        if (picker.Run(GetNowSeconds(), 0) != kDialogAccepted)
            return;
        start = picker.GetStartTime();
        end = picker.GetEndTime();
    }
    auto report = std::make_unique<PeriodReport>();
    char code[MemberRecord::kCodeSize];
    record.CopyText(MemberRecord::kCode, MemberRecord::kCodeSize, code, sizeof code);
    if (RequestPeriodReport(code, start, end, flags, report.get()) != 1)
        return;
    // A count of 0, -1 or -2 is an answer without entries and has its own message; any other count
    // goes on to the printing, which limits it.
    const uint32_t refusal = report->count == 0    ? kResEmptyReport
                             : report->count == -1 ? kResIllegalData
                             : report->count == -2 ? kResMemberNotFound
                                                   : 0;
    if (refusal != 0) {
        ShowMessageRes(refusal, 0);
        return;
    }
    // The warning comes after the printing, so the user still gets the entries that fitted.
    if (AppendPeriodReport(record, flags, start, end, *report) != 0)
        ShowMessageRes(kResTooMany, 0);
}
