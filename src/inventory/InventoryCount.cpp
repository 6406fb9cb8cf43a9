// Counting an inventory item at a location: the location choice the editor
// and the count balancing share, the weighed readings, the location's
// inventory sheet and the count balancing with its out-of-balance ticket.
#include "inventory/InventoryConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "inventory/InventoryLocationTable.h"
#include "inventory/InventoryTicket.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

const char* Station(uint32_t resId) {
    return GetStationResText(resId);
}

} // namespace

// Returns location 0 without asking when IsEnabled is 0, and the employee's own location when that
// employee may not see all locations. Everyone else picks from a list, and the callers take a
// negative result as no choice.
int32_t CInventoryConfig::ChooseLocation(CInventoryLocationTable& locations, bool withStock) {
    if (IsEnabled() == 0)
        return 0;
    const int32_t me = g_employeeTable.GetCurrent();
    if (!g_employeeTable.MaySeeAllLocations(me))
        return g_employeeTable.GetInventoryLocation(me);
    CPickList list(kResInventory, 2, 10);
    for (int32_t l = 0; l < kInventoryLocations; ++l) {
        // An unused location stays in the list while its stock is not 0, so what is left there can
        // still be counted or moved away. Passing l with the entry matters because skipped
        // locations make list rows and location numbers differ.
        if (!locations.IsUsed(l) && m_item.GetStock(l) == 0)
            continue;
        char text[CPickList::kTextSlot];
        std::snprintf(text, sizeof text, "%s\r%s", locations.GetNameAt(l),
                      withStock ? FormatQuantity(m_item.GetStock(l)) : m_item.GetPosition(l));
        list.AddEntry(text, l, 0, nullptr);
    }
    return list.Run(0);
}

// Adds up one or more scale readings as item units, so 1.5 kg at 250 grams per unit gives 1.5 *
// 1000 / 250 = 6. Returns -1 when the factor is not positive, which also prevents a division by
// zero; the callers reject that together with tiny totals through their 0.009 limit.
double CInventoryConfig::ReadWeighedCount() {
    const int32_t grams = m_item.GetGramsPerUnit();
    if (grams <= 0) {
        ShowMessageRes(kResInvalidFactor, -1);
        return -1;
    }
    double total = 0;
    for (;;) {
        const double kg =
            g_commerceSetup.ReadScaleWeight(m_item.GetTare(), m_item.GetDescription(), 0, 0, 0, 0);
        // A reading of zero or less ends the weighing but keeps the units already added; on the
        // first pass the result is 0.
        if (kg <= 0)
            break;
        total += kg * 1000 / grams;
        CMessageBox another(0, static_cast<int32_t>(kResAnotherItem));
        if (another.Run() != 1)
            break;
    }
    return total;
}

void CInventoryConfig::PrintLocationInventory(int32_t employee) {
    const int32_t e = ClampInt(0, employee, 199);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETSPECIALINVENTORY", 0,
                                  static_cast<int16_t>(g_employeeTable.GetInventoryLocation(e))) ==
            0)
        return;
    std::unique_ptr<SpecialInventoryReply> reply(new (std::nothrow) SpecialInventoryReply);
    if (!reply) {
        // The request is already open here, so it must be closed before leaving.
        g_serverLink->CloseRequest();
        return;
    }
    g_serverLink->ReceiveBlock(reply->Bytes(), SpecialInventoryReply::kSize);
    g_serverLink->CloseRequest();
    if (!BeginInventoryTicket())
        return;
    AppendInventoryTicketHead(GetNowSeconds());
    g_printJob.AppendFormat("[ST]%s#%ld[/ST][CR][LF]", Station(kResLocation),
                            static_cast<long>(reply->GetLocation()));
    AppendInventoryTicketBy(e);
    for (int32_t i = 0; i < SpecialInventoryReply::kLines; ++i) {
        const char* line = reply->GetLine(i);
        // Empty reply lines print nothing, so the ticket is only as long as its filled lines.
        if (line[0] != 0)
            g_printJob.AppendFormat("[ST]%.29s[/ST][CR][LF]", PrintSafeText(line, 29));
    }
    g_printJob.AppendText("[CR][LF][LF][LF]");
    g_printJob.AppendText("[ST]X:________________________________________________[/ST][CR][LF]");
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

// Books a count for the current item and returns 1 when the stock was adjusted. Cancelling, a
// failed adjustment and a weighed count out of balance all return 0.
int32_t CInventoryConfig::RunCountBalance() {
    if (m_itemNumber == kNone)
        return 0;
    CInventoryLocationTable locations;
    const int32_t location = ChooseLocation(locations, true);
    if (location < 0)
        return 0;
    double count = 0;
    if (!m_item.IsWeighed()) {
        char title[99];
        std::snprintf(title, sizeof title, "%s=>",
                      IsEnabled() != 0 ? locations.GetNameAt(location)
                                       : GetResText(static_cast<uint32_t>(kResInventory)));
        CKeypadBox box(title, "");
        box.SetAmountMode(8, 3);
        if (box.Run() != kDialogAccepted)
            return 0;
        count = static_cast<float>(std::atof(box.GetText()));
    } else {
        count = ReadWeighedCount();
        if (count <= 0.009)
            return 0;
    }
    // Typed counts skip the balance test and are booked directly; a weighed count is booked only
    // if IsCountBalanced accepts it, otherwise the stock is left alone and a ticket shows the gap.
    if (!m_item.IsWeighed() || IsCountBalanced(m_item, location, count) != 0) {
        if (AdjustStock(m_itemNumber, location, static_cast<float>(count)) == 0)
            return 0;
        FetchItem(m_itemNumber);
        ShowMessageRes(kResItemBalanced, -1);
        return 1;
    }
    if (BeginInventoryTicket()) {
        AppendInventoryTicketHead(GetNowSeconds());
        g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]", Station(kResOutOfBalanceItem));
        AppendInventoryTicketBy(g_employeeTable.GetCurrent());
        g_printJob.AppendFormat("[ST]%s[/ST][CR][LF]",
                                PrintSafeText(locations.FormatListLine(location, 0, 0, 0), 99));
        // The gap is turned from inventory units into recipe units: a count of 8 against a stock
        // of 10 with factor 4 gives -8, a negative figure meaning less was counted than booked.
        const double difference =
            (count - m_item.GetStock(location)) * static_cast<double>(m_item.GetRecipeFactor());
        g_printJob.AppendFormat("[ST]%s %.9s %s[/ST][CR][LF]", FormatQuantity(difference),
                                PrintSafeText(m_item.GetRecipeUnit(), 10),
                                PrintSafeText(m_item.GetDescription(), 40));
        EndInventoryTicket();
    }
    ShowMessageRes(kResOutOfBalanceItem, -1);
    return 0;
}
