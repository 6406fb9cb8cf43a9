// The open receipt and its invoice-amount request.
#include "printing/OpenReceipt.h"

#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "link/ServerLink.h"
#include "widgets/KeypadBox.h"

#include <cstdlib>
#include <memory>

namespace {
// Amounts below this mean the invoice does not exist.
constexpr float kNoInvoice = -1000000.0f;
} // namespace

// Sends the number and receives the amount as raw four-byte blocks. The amount lands in a local
// first, so the caller's variable changes only after both transfers succeeded.
int32_t FetchInvoiceAmount(int32_t invoice, float* amount) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETFACTUREAMOUNT", 0, 0) == 0)
        return 0;
    float received = 0;
    // The && skips the receive when the send failed. The request is closed in both cases before
    // the result is looked at.
    bool ok =
        g_serverLink->SendBlock(&invoice, 4) != 0 && g_serverLink->ReceiveBlock(&received, 4) != 0;
    g_serverLink->CloseRequest();
    if (!ok)
        return 0;
    *amount = received;
    return 1;
}

// The question and the server lookup come before BeginJob, so leaving early at that stage does not
// touch the shared print job.
void COpenReceipt::Run(int32_t fromOrderScreen) {
    const bool option1 = g_settings.IsOption563();
    const bool option2 = g_settings.IsOption563Equal2();
    int32_t invoice = -1;
    float amount = 0;
    // The amount is printed only when the server gave it.
    bool amountKnown = false;
    if (option1 || option2) {
        auto box = std::make_unique<CKeypadBox>(198, "");
        if (fromOrderScreen == 0)
            box->SetNoRestore(1);
        box->SetNumericMode(9);
        box->AddButtonRes(197, 1, 0, -1);
        int32_t result = box->Run();
        // Result 13 takes the typed number. Result 1 goes on without one, leaving invoice at -1 so
        // that the number and amount are not printed. Any other result ends without a receipt.
        if (result == 13) {
            invoice = static_cast<int32_t>(std::strtol(box->GetText(), nullptr, 10));
            amountKnown = true;
            // Only numbers from 1000 up are looked up on the server.
            if (invoice >= 1000) {
                // Without an answer the amount line stays blank to fill in by
                // hand rather than printing 0 as the server's amount.
                amountKnown = FetchInvoiceAmount(invoice, &amount) != 0;
                // A reply below -1000000 stops here, before a job is begun.
                if (amountKnown && amount < kNoInvoice)
                    return;
            }
        } else if (result != 1) {
            return;
        }
    }
    CPrintJob& job = g_printJob;
    if (job.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    job.AppendText("[RESET]");
    job.AppendLogo(0);
    g_receiptHeader.AppendToJob(&job);
    job.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    // Names are padded or cut to 5 characters and numbers to 24, which keeps the numbers in one
    // column. Taxes without a number text take no line.
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        if (g_taxTable.HasNumberText(t))
            job.AppendFormat("%-5.5s #%-24.24s[CR][LF]", PrintSafeText(g_taxTable.GetNameAt(t), 25),
                             PrintSafeText(g_taxTable.GetNumberText(t), 40));
    job.AppendText("[CR][LF]");
    // Only option1 prints the invoice number itself, while either option lets the amount be
    // printed below.
    if (option1 && invoice >= 0)
        job.AppendFormat("[CENTER][ST]#%ld[/ST][/CENTER]", static_cast<long>(invoice));
    job.AppendText("[CR][LF][CR][LF]");
    if (invoice >= 0 && (option1 || option2) && amountKnown)
        job.AppendFormat("[ST]%s => %s[/ST][CR][LF]", GetStationResText(201),
                         FormatMoney(amount, 0, -1));
    else
        job.AppendFormat("[ST]%s =>__________________________[/ST][CR][LF]",
                         GetStationResText(201));
    job.AppendText("[CR][LF][CR][LF][CR][LF]");
    job.AppendFormat("[ST]%s =>___________________________[/ST][CR][LF]", GetStationResText(202));
    job.AppendText(GetStationResText(203));
    job.AppendText("[CUTTER]");
    job.Render(0);
    job.EndJob();
}
