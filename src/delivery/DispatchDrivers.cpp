// The drivers' departure with a batch of deliveries and its printed ticket,
// and their return, which closes the invoices they brought back.
#include "delivery/Dispatch.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/InvoiceRequests.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "printing/BillPrinter.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int32_t kPrintKindClosed = 6;
// Caps the distinct items on a ticket. Once 400 are held, a further item is left out, while
// quantities of items already held keep adding up.
constexpr int32_t kMaxTally = 400;
// Bounds the list that RecordDriverArrival accepts, so a count sent by the server cannot size the
// vector beyond 1000 entries.
constexpr int32_t kMaxInvoices = 1000;

const char* Name(int32_t employee) {
    return PrintSafeText(g_employeeTable.GetNameAt(employee), EmployeeRecord::kNameSize);
}

// Records lie back to back in pass.slots, so slot 3 starts at 3 * kSize. The slot is not range
// checked here; callers pass entries of pass.batch.
CDelivery SlotOf(const DispatchBatch& pass, int32_t slot) {
    CDelivery d;
    d.SetRecord(pass.slots + static_cast<size_t>(slot) * DeliveryRecord::kSize);
    return d;
}

// The driver a typed employee stands for: himself, or one chosen from the
// drivers the status marks (listed) or does not (not listed); -1 when the
// action ends. chosen tells that the chooser gave him.
int32_t ResolveDriver(int32_t employee, bool listed, bool* chosen) {
    CEmployeeTable& t = g_employeeTable;
    *chosen = false;
    // This test comes before the right to delivery functions, so a driver who also holds that
    // right gets himself and never sees the chooser.
    if (t.IsDriver(employee))
        return employee;
    if (t.MayUseDeliveryFunctions(employee)) {
        CEmployeeListScreen chooser(GetResText(kResSelectDriver562));
        if (listed)
            chooser.SetDriverFilterListed();
        else if (g_deliverySettings.IsByte47One() == 0)
            chooser.SetDriverFilterUnlisted();
        const int32_t driver = chooser.Run(1);
        *chosen = driver >= 0;
        return driver;
    }
    // Someone who is neither a driver nor entitled is refused only while the status filter is in
    // use. Otherwise the typed employee stands as the driver.
    if (g_deliverySettings.UsesDriverStatusFilter() != 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return -1;
    }
    return employee;
}

// The resource text must hold exactly one %s, for the name. Only a box result of 1 counts as
// agreement.
bool Confirm(uint32_t format, int32_t driver, bool chosen) {
    char text[300];
    std::snprintf(text, sizeof text, GetResText(format), g_employeeTable.GetNameAt(driver));
    CMessageBox box(chosen ? 0 : 1, text);
    return box.Run() == 1;
}
} // namespace

// One loop prints the address blocks and gathers the item tally, which follows once every delivery
// has been read. Returns 0 with nothing printed when the job cannot begin.
int32_t PrintDepartureTicket(const DispatchBatch& pass, int32_t driver) {
    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return 0;
    job.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    job.AppendText("[CR][LF]");
    job.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResOrders));
    std::vector<std::pair<int32_t, int32_t>> tally;
    for (int32_t b = 0; b < pass.batchCount; ++b) {
        CDelivery d = SlotOf(pass, pass.batch[b]);
        const int32_t parts = d.GetPartCount();
        // A split delivery gets one block per part. The printed fraction counts from 1 and
        // GetPartAmount from 0, so the second of three parts shows (2/3) with the amount at index
        // 1.
        for (int32_t i = 1; i <= parts; ++i) {
            job.AppendText("[ST]*******************************[/ST][CR][LF]");
            job.AppendFormat("[ST]%s[/ST][CR][LF]",
                             PrintSafeText(d.GetAddress(), DeliveryRecord::kAddressSize + 1));
            if (d.IsPreOrder() != 0 && d.IsByte230Bit1Clear() != 0)
                job.AppendFormat("[ST]***%s %s***[/ST][CR][LF]", GetStationResText(kResFor),
                                 FormatTime(d.GetPreOrderTime(), 0));
            job.AppendFormat("[ST]%s:%s[/ST][CR][LF]", GetStationResText(kResTel), d.FormatPhone());
            // The delivery number is printed with its sign turned, so -12 reads #12. An unsplit
            // delivery shows its total instead of a part amount.
            if (parts == 1)
                job.AppendFormat("[ST]#%ld  %s[/ST][CR][LF]",
                                 -static_cast<long>(d.GetDeliveryNumber()),
                                 FormatMoney(d.GetTotal(), 0, -1));
            else
                job.AppendFormat("[ST]#%ld-(%ld/%ld)  %s[/ST][CR][LF]",
                                 -static_cast<long>(d.GetDeliveryNumber()), static_cast<long>(i),
                                 static_cast<long>(parts),
                                 FormatMoney(d.GetPartAmount(i - 1), 0, -1));
            if (d.HasNote() != 0)
                job.AppendFormat("[ST]=>%s[/ST][CR][LF]",
                                 PrintSafeText(d.GetNote(), DeliveryRecord::kNoteSize));
        }
        // Kept outside the part loop so that a split delivery counts its items once. Two of an
        // item here and three in a later delivery print as one line of 5.
        for (int32_t k = 0; k < d.GetItemCount(); ++k) {
            const int32_t item = d.GetItemNumber(k);
            bool added = false;
            for (auto& entry : tally)
                if (entry.first == item) {
                    entry.second += d.GetItemQuantity(k);
                    added = true;
                    break;
                }
            if (!added && static_cast<int32_t>(tally.size()) < kMaxTally)
                tally.emplace_back(item, d.GetItemQuantity(k));
        }
    }
    if (!tally.empty()) {
        job.AppendText("[ST]*******************************[/ST][CR][LF]");
        for (const auto& [item, quantity] : tally) {
            // Items the table no longer marks as used are dropped from the printed tally, since
            // their name is looked up there.
            if (!g_itemTable.IsUsed(item))
                continue;
            CSaleItem sale;
            g_itemTable.GetItem(item, sale);
            job.AppendFormat("[ST]%5ldx%s[/ST][CR][LF]", static_cast<long>(quantity),
                             PrintSafeText(sale.GetName(), 25));
        }
    }
    job.AppendText("[CR][LF]");
    job.AppendFormat("[ST]%s %s[/ST][CR][LF]", GetStationResText(kResFor), Name(driver));
    job.AppendResText(kResSeparator, 1);
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
    return 1;
}

// Every local check and the confirmation come before the request, and the ticket is printed only
// after the server has raised no refusal. Each early way out returns 0.
int32_t StartDriver(const DispatchBatch& pass, int32_t automatic) {
    if (pass.batchCount <= 0) {
        ShowMessageRes(kResNoOrder, -1);
        return 0;
    }
    int32_t driver = -1;
    bool chosen = false;
    // Automatic mode takes the first waiting driver without a prompt. chosen stays false, as it
    // does for a driver who typed himself.
    if (automatic != 0) {
        if (pass.driverCount <= 0)
            return 0;
        driver = pass.drivers[0];
    } else {
        const int32_t typed =
            g_employeeTable.PromptEmployee(CEmployeeTable::kCurrent, 1, kResEmployeeNumber);
        if (typed < 0)
            return 0;
        driver = ResolveDriver(typed, false, &chosen);
        if (driver < 0)
            return 0;
    }
    // With this setting only the driver at the head of the pass may leave. An automatic start
    // meets it by construction, having taken drivers[0].
    if (g_deliverySettings.IsByte47One() != 0 &&
        (pass.driverCount <= 0 || pass.drivers[0] != driver)) {
        ShowMessageRes(kResNotFirst, -1);
        return 0;
    }
    if (!Confirm(kResStartOf, driver, chosen))
        return 0;
    // The block sent always has 20 entries, with zeros after the last order: a batch of three
    // sends three numbers and 17 zeros. The second loop test keeps a longer batch from writing
    // past the array.
    int32_t orders[20] = {};
    for (int32_t b = 0; b < pass.batchCount && b < 20; ++b)
        orders[b] = SlotOf(pass, pass.batch[b]).GetOrderNumber();
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("DEPARTCHAUFFEUR", 0, static_cast<int16_t>(driver)) == 0)
        return 0;
    g_serverLink->SendBlock(orders, sizeof orders);
    int16_t answer = 0;
    g_serverLink->ReceiveBlock(&answer, sizeof answer);
    // Closed before the answer is examined, so the request is not held open while a message waits
    // on the screen.
    g_serverLink->CloseRequest();
    if (answer == -3) {
        ShowMessageRes(kResMakeDeposit, -1);
        return 0;
    }
    if (answer == -2) {
        ShowMessageRes(kResAlreadyStarted, -1);
        return 0;
    }
    if (answer == -1) {
        ShowMessageRes(kResAssigned, -1);
        return 0;
    }
    // The result is ignored because the departure is already with the server; a ticket that cannot
    // be printed does not turn the start into a failure.
    PrintDepartureTicket(pass, driver);
    return 1;
}

int32_t RecordDriverArrival() {
    const int32_t typed =
        g_employeeTable.PromptEmployee(CEmployeeTable::kCurrent, 1, kResEmployeeNumber);
    if (typed < 0)
        return 0;
    bool chosen = false;
    const int32_t driver = ResolveDriver(typed, true, &chosen);
    if (driver < 0)
        return 0;
    if (!Confirm(kResArrivalOf, driver, chosen))
        return 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("ARRIVEECHAUFFEUR", 0, static_cast<int16_t>(driver)) == 0)
        return 0;
    // One number serves as count and status: a positive value announces that many 4-byte invoice
    // numbers, so 3 means 12 more bytes, while -2 and -3 are refusals with no list.
    int16_t count = 0;
    g_serverLink->ReceiveBlock(&count, sizeof count);
    std::vector<int32_t> invoices;
    if (count >= 1 && count <= kMaxInvoices) {
        invoices.resize(static_cast<size_t>(count));
        g_serverLink->ReceiveBlock(invoices.data(), count * 4);
    }
    // The whole list is read before closing, so the bills below are fetched outside this request.
    g_serverLink->CloseRequest();
    if (count == -2) {
        ShowMessageRes(kResAlreadyArrived, -1);
        return 0;
    }
    if (count == -3) {
        ShowMessageRes(kResInAccess, -1);
        return 0;
    }
    // Without an active sales recorder the invoices are neither printed nor sent, yet the arrival
    // still counts as done.
    if (!invoices.empty() && g_settings.HasSalesRecorder() && g_settings.IsSalesRecorderActive()) {
        auto bill = std::make_unique<CBill>();
        int32_t previousClient = 0;
        for (int32_t invoice : invoices) {
            // An unusable number or a bill that cannot be fetched is passed over, and the
            // remaining invoices are still handled.
            if (invoice <= 0 || FetchBillByInvoice(*bill, invoice, -1) != 1)
                continue;
            const int32_t client = bill->GetClientNumber();
            // Client numbers count from 1 and Fetch from 0. Bills for clients 12, 12 and 15 cause
            // Fetch(11) once, then Fetch(14).
            if (client > 0 && client != previousClient)
                g_client.Fetch(client - 1);
            previousClient = client;
            PrintBill(*bill, 0, 0, kPrintKindClosed, 0, 0, nullptr, nullptr, nullptr);
            SendBill(*bill, SettlementMode::ClosedBill);
        }
    }
    return 1;
}
