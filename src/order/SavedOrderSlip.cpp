// The slip of a saved order: the expected date, every saved line (weights
// with their unit) with its amount when the employee may see amounts, the
// item count and total, the reference and sequence number, the club member
// and a barcode of the number. Typed and stored texts print as text.
#include "order/SavedOrder.h"

#include <cstdio>

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/Draw.h"
#include "payments/ClubMember.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

// Writes one saved order as markup text into the shared print job: header and date, the lines, the
// totals, then reference, member, employee and barcode. Each line slot is read from the record and
// joined with its catalogue item. The same loop gathers the count and the total, so both can only
// be printed after it. Rights of the given employee decide whether date, amounts and barcode
// appear. The text collects between BeginJob and Render, and EndJob closes the job last.
void PrintSavedOrderSlip(SavedOrderRecord& record, int32_t employee) {
    // A zero here means no job was opened, so nothing is appended and EndJob is not called.
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    // Read once, so the line amounts and the total are shown or left out together.
    const bool amounts = g_employeeTable.HasRight148Bit32(employee);
    g_printJob.AppendText("[RESET]");
    g_printJob.AppendText("[LF]");
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendDateTimeLine(-1, 1, 0);
    const int32_t date = record.GetExpectedDate();
    if (g_employeeTable.HasRight153Bit16(employee) && date > 0)
        g_printJob.AppendFormat("[ST]%s %s[/ST][CR][LF]", GetStationResText(kResExpectedDate),
                                FormatDate(date, 1, 1, 0, 0));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[LARGE][CENTER][ST]%s[/ST][/CENTER][/LARGE][CR][LF]",
                            GetStationResText(kResSavedOrder));
    g_printJob.AppendText("[LF]");
    double count = 0;
    double total = 0;
    // All slots are walked, since an empty one is skipped and does not end the list.
    for (int32_t k = 0; k < SavedOrderRecord::kLines; ++k) {
        const float q =
            record.GetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineQuantity));
        const int32_t id =
            record.GetUInt16(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineItem));
        // The number is unsigned, so only its upper bound needs a test, and that before the table
        // is asked for the item.
        if (q == 0.0f || id >= CItemTable::kItemCount)
            continue;
        CSaleItem item;
        g_itemTable.GetItem(id, item);
        // A line skipped here reaches neither the count nor the total, which keeps both in step
        // with what is printed.
        if (!item.IsLoaded() || !item.HasName())
            continue;
        char name[100];
        // For a message the line holds the index of a text in the record, and that text takes the
        // place of the item's name.
        if (item.IsMessage() || item.IsMiscMessage())
            std::snprintf(name, sizeof name, "%.98s",
                          record.GetText(record.GetUInt8(
                              SavedOrderRecord::LineAt(k, SavedOrderRecord::kLineText))));
        else
            std::snprintf(name, sizeof name, "%.98s", item.GetName());
        char text[160];
        const bool weighed = item.IsScaleItem() || (item.IsTare() && item.AsksQuantity());
        if (weighed) {
            static const char* const kWeightForms[] = {"%5.01f%s %-25.25s", "%5.02f%s %-25.25s",
                                                       "%5.03f%s %-25.25s"};
            // The clamp keeps the index within the three forms: a setting of 0 gives one decimal,
            // 5 gives three.
            const int32_t decimals = ClampInt(1, g_settings.GetWeightDecimals(), 3);
            std::snprintf(text, sizeof text, kWeightForms[decimals - 1], static_cast<double>(q),
                          g_settings.GetWeightUnit(), name);
        } else {
            // A quantity of 2 prints without decimals, 2.5 as 2.50.
            std::snprintf(text, sizeof text,
                          IsWholeNumber(q) ? "%2.00f %-25.25s" : "%5.02f %-25.25s",
                          static_cast<double>(q), name);
        }
        // Rounded before it is summed, so the total is the sum of the printed amounts.
        const double amount = RoundMoney(
            q * record.GetFloat(SavedOrderRecord::LineAt(k, SavedOrderRecord::kLinePrice)));
        if (amounts)
            g_printJob.AppendFormat("[ST]%s[/ST]%s[CR][LF]", PrintSafeText(text, sizeof text),
                                    FormatMoney(amount, 0, -1));
        else
            g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", PrintSafeText(text, sizeof text));
        // A weighed line counts as one piece whatever its weight, and an unweighed tare not at
        // all. A line of 1.25 by weight plus three pieces gives 4.
        if (weighed)
            count += 1;
        else if (!item.IsTare())
            count += q;
        total += amount;
    }
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s=%ld[/ST][CR][LF]", GetStationResText(kResItemNumber),
                            static_cast<long>(count));
    if (amounts)
        g_printJob.AppendFormat("[ST]%s=%s[/ST][CR][LF]", GetStationResText(kResTotal),
                                FormatMoney(total, 0, -1));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResRef413),
                            PrintSafeText(record.GetReference(), SavedOrderRecord::kReferenceSize));
    g_printJob.AppendFormat("[ST]%s: %ld[/ST][CR][LF]", GetStationResText(kResSequence),
                            static_cast<long>(record.GetNumber()));
    // The record's code only decides whether the member is printed. Code and name come from
    // g_clubMember, which must hold this order's member by then.
    if (record.GetMemberCode()[0] != '\0') {
        g_printJob.AppendFormat(
            "[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResCode),
            PrintSafeText(g_clubMember.GetCode(), SavedOrderRecord::kMemberCodeSize));
        g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResName),
                                PrintSafeText(g_clubMember.GetName(), 99));
    }
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat(
        "[ST]%s: %s[/ST][CR][LF]", GetStationResText(kResBy),
        PrintSafeText(g_employeeTable.GetNameAt(employee), EmployeeRecord::kNameSize));
    g_printJob.AppendText("[LF]");
    if (g_employeeTable.ProfileAllows153Bit32(employee))
        g_printJob.AppendFormat("[BARCODE][ST]%ld[/ST][/BARCODE][CR][LF]",
                                static_cast<long>(record.GetNumber()));
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}
