/*
 * Puts the common opening, head, employee line and ending around a printout's own lines, all in
 * the shared print job. BeginInventoryTicket must succeed first, the append functions then add
 * markup to the open job, and EndInventoryTicket renders and closes it. No function here checks
 * that a job is open.
 */
#include "inventory/InventoryTicket.h"

#include "base/Text.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

bool BeginInventoryTicket() {
    return g_printJob.BeginJob(nullptr, -1, 0, 0, 0) != 0;
}

void AppendInventoryTicketHead(int32_t now) {
    g_printJob.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendDateTimeLine(now, 1, 0);
    g_printJob.AppendText("[CR][LF]");
}

void AppendInventoryTicketBy(int32_t employee) {
    g_printJob.AppendFormat(
        "[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResBy),
        PrintSafeText(g_employeeTable.GetNameAt(employee), EmployeeRecord::kNameSize));
    g_printJob.AppendText("[CR][LF]");
}

void EndInventoryTicket() {
    g_printJob.AppendText("[CR][LF][LF][LF]");
    g_printJob.AppendText("[CR][LF]");
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}
