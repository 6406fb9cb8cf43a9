// The discount authorization slip: a short signed ticket naming the discount
// applied to a bill (modes 1..29) or the reduced order line (item modes -1
// and -2), with the table, the waiter and lines for the reason. Texts typed
// or received go into the markup made inert, so that none opens a tag.
#include "catalogue/DiscountTable.h"

#include <cstdio>

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/Draw.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

namespace {

// Room for 19 characters and the terminator, which is why the reference is cut with %.19s.
constexpr int32_t kReferenceSize = 20;
constexpr int32_t kLineTextSize = 500;

// The item line of the item modes; nothing when the item is not found.
void AppendItemLine(int32_t id, double quantity) {
    // An id out of range, or 0, leaves out the item line only; the rest of the slip is still
    // printed.
    if (id < 1 || id >= CItemTable::kItemCount)
        return;
    CSaleItem item;
    g_itemTable.GetItem(id, item);
    if (!item.IsLoaded() || !item.HasName())
        return;
    g_printJob.AppendText("[ST][LARGE]");
    // A whole quantity is shown without decimals, 2 as "2", and any other with two, 1.5 as "1.50".
    g_printJob.AppendFormat(IsWholeNumber(quantity) ? "%.00f" : "%.02f", quantity);
    g_printJob.AppendFormat(" %s[/ST][/LARGE][CR][LF]",
                            PrintSafeText(item.GetName(), ItemRecord::kNameSize));
}

void AppendBracketLine(const char* text) {
    // The text goes in as it stands, so callers with typed text must pass it through PrintSafeText
    // first.
    g_printJob.AppendFormat("[LARGE][ST][%s][/ST][/LARGE][CR][LF]", text);
}

} // namespace

int32_t CDiscountTable::PrintAuthorizationForm(int32_t serviceType, int32_t tableNumber,
                                               double amount, int16_t employee, int32_t mode,
                                               int32_t number, double unitPrice, const CBill* bill,
                                               const char* text) {
    // With the option off there is nothing to print and that counts as success. The result is 0
    // only when the job cannot be begun.
    if (!g_settings.IsOption159())
        return 1;
    // Once the job has begun there is no early return, so every path reaches EndJob. Keep it that
    // way when adding a case.
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    g_printJob.AppendLogo(0);
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[CENTER][LARGE][ST]%s[/ST][/LARGE][/CENTER][CR][LF]",
                            GetStationResText(kResDiscount));
    g_printJob.AppendText("[LF]");

    // Here mode is the discount's index plus one, so mode 5 reads entry 4, and amount is money. A
    // mode that fits none of the three branches gets just the common parts of the slip.
    if (mode >= 1 && mode <= kCount) {
        const int32_t i = MapIndex(mode - 1, 0, 0);
        // The reference is printed only for a discount that requires one, and only when a bill is
        // given and its reference is not empty.
        if (bill != nullptr && RequiresReference(i)) {
            const char* reference = bill->GetDiscountReference();
            if (reference != nullptr && reference[0] != 0) {
                char shown[kReferenceSize];
                std::snprintf(shown, sizeof shown, "%.19s",
                              PrintSafeText(reference, kReferenceSize));
                g_printJob.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResRef),
                                        shown);
            }
        }
        g_printJob.AppendFormat("[LARGE][ST]%s[/ST][/LARGE][CR][LF]",
                                PrintSafeText(GetName(i), kLineTextSize));
        g_printJob.AppendFormat("[LARGE][ST]%s %s[/ST][/LARGE][CR][LF]",
                                GetStationResText(kResAmountLabel), FormatMoney(amount, 0, -1));
        g_printJob.AppendFormat("[LF][ST]#%ld[/ST][CR][LF][LF]", static_cast<long>(number));
    } else if (mode == -1) {
        // In the item modes number is the item's id and amount is a quantity, so the money has to
        // be worked out: 2 at a unit price of 3.50 gives 7.00.
        AppendItemLine(number, amount);
        g_printJob.AppendFormat("[LARGE][ST]%s %s[/ST][/LARGE][CR][LF]",
                                GetStationResText(kResAmountLabel),
                                FormatMoney(amount * unitPrice, 0, -1));
        if (text != nullptr)
            AppendBracketLine(PrintSafeText(text, kLineTextSize));
    } else if (mode == -2) {
        // This mode prints no money. Without a text it falls back to the two-for-one wording,
        // whereas mode -1 then leaves the bracketed line out.
        AppendItemLine(number, amount);
        AppendBracketLine(text != nullptr ? PrintSafeText(text, kLineTextSize)
                                          : GetResText(kResTwoForOne));
    }

    // Table number 0 means no table, and the whole line is left out, label included.
    if (tableNumber != 0) {
        const char* label = GetStationResListItem(kResServiceNames, serviceType);
        // The number is turned into the one people know by service type. For types 0 and 2 table
        // 112 prints as #12, for type 3 the number is negated so -7 prints as #7, and other types
        // show the label alone.
        if (serviceType == 0 || serviceType == 2)
            g_printJob.AppendFormat("[LARGE][ST]%s#%ld[/ST][/LARGE][CR][LF]", label,
                                    static_cast<long>(tableNumber) - 100);
        else if (serviceType == 3)
            g_printJob.AppendFormat("[LARGE][ST]%s#%ld[/ST][/LARGE][CR][LF]", label,
                                    -static_cast<long>(tableNumber));
        else
            g_printJob.AppendFormat("[LARGE][ST]%s[/ST][/LARGE][CR][LF]", label);
    }

    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat(
        "[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
        PrintSafeText(g_employeeTable.GetNameAt(employee), EmployeeRecord::kNameSize));
    g_printJob.AppendText("[LF][LF]");
    g_printJob.AppendFormat(
        "[ST]%s:__________________________________________________[/ST][CR][LF]",
        GetStationResText(kResReason));
    // Together with the labelled line above, this leaves four lines for writing the reason.
    for (int32_t k = 0; k < 3; ++k)
        g_printJob.AppendText(
            "[ST]__________________________________________________[/ST][CR][LF]");
    g_printJob.AppendText("[LF][LF]");
    g_printJob.AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
    g_printJob.AppendFormat("[CENTER][ST]%s[/ST][/CENTER][CR][LF]",
                            GetStationResText(kResAuthorization));
    g_printJob.AppendText("[LF][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    // The cut goes in after all the text and before Render, so that it falls below the complete
    // slip.
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
    // The result says that the slip was built and handed over; it carries no word from the
    // printer.
    return 1;
}
