// The recall loops: each turn fetches the invoice at the cursor again, so a
// change the settlement screen sent is seen on the next turn.
#include "billing/InvoiceRecall.h"

#include "base/Numbers.h"
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "billing/SettlementScreen.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"

#include <memory>

namespace {

// Cursor for the first request of a closed-invoice recall. The record received brings its own
// cursor, and stepping goes on from that one.
constexpr int32_t kLatestInvoice = 999999999;

// NotFound is an answer of the server and lets a caller try another entry; NotOpened means that no
// request was possible, and the callers end on it.
enum class Fetch { Found, NotFound, NotOpened };

// "GETINVOICE": the invoice at the bill's cursor, unpacked into the bill.
Fetch FetchInvoice(CBill& bill, int32_t first) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETINVOICE", static_cast<int16_t>(first),
                                  static_cast<int16_t>(bill.GetRequestEmployee())) == 0)
        return Fetch::NotOpened;
    int32_t cursor = bill.GetInvoiceCursor();
    // Starts at 0, so a status that never arrives counts as not found. The order is fixed by the
    // exchange: the cursor goes out, the status comes in, and the record is read only after status
    // 1.
    int16_t status = 0;
    g_serverLink->SendBlock(&cursor, sizeof cursor);
    g_serverLink->ReceiveBlock(&status, sizeof status);
    if (status != 1) {
        g_serverLink->CloseRequest();
        return Fetch::NotFound;
    }
    auto record = std::make_unique<BillWireRecord>();
    g_serverLink->ReceiveBlock(record->Bytes(), BillWireRecord::kSize);
    g_serverLink->CloseRequest();
    // Unpacking takes the cursor and the last-in-list flag of the record.
    CBill::ConvertWireRecord(bill, *record, 1);
    return Fetch::Found;
}

// "GETORDERCHRONO": the position of the invoice, -1 for none.
int32_t FetchChronoPosition(int32_t invoiceNumber) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETORDERCHRONO", 0, 0) == 0)
        return -1;
    // The same -1 stands for a request that did not open, so the caller cannot tell the two cases
    // apart.
    int32_t position = -1;
    g_serverLink->SendBlock(&invoiceNumber, sizeof invoiceNumber);
    g_serverLink->ReceiveBlock(&position, sizeof position);
    g_serverLink->CloseRequest();
    return position;
}

struct ChronoEntry {
    int32_t reference = 0;
    bool found = false;
    int32_t employee = 0;
};

// "GETFACTURECHRONO": the entry at position, which the server's position
// replaces; false when the request did not open.
bool FetchChronoEntry(int32_t* position, ChronoEntry* entry) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETFACTURECHRONO", 0, 0) == 0)
        return false;
    CByteRecord<21> bytes;
    // position is both input and output, so the value asked for is sent from a copy before the
    // reply overwrites it.
    int32_t sent = *position;
    g_serverLink->SendBlock(&sent, sizeof sent);
    g_serverLink->ReceiveBlock(bytes.Bytes(), 21);
    g_serverLink->ReceiveBlock(position, sizeof *position);
    g_serverLink->CloseRequest();
    entry->reference = bytes.GetInt32(0);
    // The byte at offset 8 is 0 when the entry exists.
    entry->found = bytes.GetUInt8(8) == 0;
    entry->employee = bytes.GetInt16(9);
    return true;
}

// Returns 1 when the user ended the recall on the settlement screen, and 0 when a fetch failed,
// even if invoices were shown before. *resultFlag becomes 1 only on a void; a null pointer is
// allowed, but then the bill is not marked as recalled either.
int32_t RecallLoop(CBill& bill, int32_t employee, int32_t* resultFlag, RecallOrigin origin) {
    const bool queueLane = origin == RecallOrigin::QueueLane;
    if (resultFlag != nullptr)
        *resultFlag = 0;
    bill.SetRequestEmployee(ClampInt(0, employee, 199));
    bill.SetInvoiceCursor(queueLane ? 0 : kLatestInvoice);
    // Only the first request of a queue lane recall carries 1; it is reset after the fetch, so
    // later turns go by the cursor alone.
    int32_t first = queueLane ? 1 : 0;
    for (;;) {
        const Fetch fetched = FetchInvoice(bill, first);
        first = 0;
        // The link has already retried the connection: a request that does
        // not open ends the recall instead of being tried without end.
        if (fetched == Fetch::NotOpened)
            return 0;
        if (fetched == Fetch::NotFound) {
            ShowMessageRes(queueLane ? kResNoQueueLane : kResNoClosedInvoice, 0);
            return 0;
        }
        if (resultFlag != nullptr)
            bill.MarkRecalled();
        const int32_t result =
            RunSettlementScreen(bill, RecalledMode(origin), 0, 0, kNoPresetAmount);
        // Done ends only a queue lane recall. For closed invoices it falls through, and the same
        // cursor is fetched again.
        if (result == kSettleExit || (queueLane && result == kSettleDone))
            return 1;
        if (result == kSettleVoid) {
            if (resultFlag != nullptr)
                *resultFlag = 1;
            return 1;
        }
        // In a recall these two results move through the list: Skip one down, AllCash one up. At
        // cursor 0 or on the last invoice the cursor stays, and the same invoice is shown again.
        if (result == kSettleSkip && bill.GetInvoiceCursor() > 0)
            bill.SetInvoiceCursor(bill.GetInvoiceCursor() - 1);
        else if (result == kSettleAllCash && !bill.IsLastInList())
            bill.SetInvoiceCursor(bill.GetInvoiceCursor() + 1);
    }
}

} // namespace

int32_t RecallQueueLaneBill(CBill& bill, int32_t employee, int32_t* resultFlag) {
    return RecallLoop(bill, employee, resultFlag, RecallOrigin::QueueLane);
}

int32_t RecallClosedBill(CBill& bill, int32_t employee, int32_t* resultFlag) {
    return RecallLoop(bill, employee, resultFlag, RecallOrigin::LatestInvoices);
}

// Walks the server's chronological list by position, from the given invoice or, with invoiceNumber
// 0 or less, from position -1, which the server's reply replaces. Returns 0 when nothing could be
// shown.
int32_t BrowseClosedBills(CBill& bill, int32_t employee, int32_t invoiceNumber) {
    bill.SetRequestEmployee(ClampInt(0, employee, 199));
    bill.SetInvoiceCursor(-1);
    int32_t position = -1;
    // Direction of the last step; an entry whose invoice cannot be fetched is passed over in the
    // same direction.
    bool backwards = true;
    if (invoiceNumber > 0) {
        position = FetchChronoPosition(invoiceNumber);
        if (position == -1) {
            ShowMessageRes(kResNotAvailable, 0);
            return 0;
        }
    }
    // Position of the last invoice shown, to return to when a step leads nowhere; -1 means there
    // is none.
    int32_t previous = -1;
    int32_t lastTable = 0;
    bool shown = false;
    for (;;) {
        ChronoEntry entry;
        // The link has already retried the connection: a request that does
        // not open ends the browse instead of being asked again forever.
        if (!FetchChronoEntry(&position, &entry))
            return shown ? 1 : 0;
        if (!entry.found) {
            if (previous == -1) {
                ShowMessageRes(kResNoClosedInvoice, 0);
                return 0;
            }
            ShowMessageRes(kResNotAvailable, 0);
            position = previous;
            // Without this reset, a miss at the old position as well would repeat the message
            // forever; now the second miss ends the browse.
            previous = -1;
            continue;
        }
        // -reference - 1, which ~ gives for every int32 without overflowing.
        bill.SetInvoiceCursor(~entry.reference);
        bill.SetRequestEmployee(ClampInt(0, entry.employee, 199));
        // Fetched into a separate bill, so that the contents of the last invoice shown survive
        // when this one is missing or rejected below.
        auto probe = std::make_unique<CBill>();
        probe->SetInvoiceCursor(bill.GetInvoiceCursor());
        probe->SetRequestEmployee(bill.GetRequestEmployee());
        const Fetch fetched = FetchInvoice(*probe, 0);
        if (fetched == Fetch::NotOpened)
            return shown ? 1 : 0;
        if (fetched == Fetch::NotFound) {
            if (backwards) {
                // Going back, 0 is the lowest position: after the message the last shown position
                // is taken again. Going forward has no such limit here; the server's missing entry
                // ends it.
                if (position > 0) {
                    --position;
                } else {
                    ShowMessageRes(kResNotAvailable, 0);
                    position = previous;
                }
            } else {
                ++position;
            }
            continue;
        }
        // When started from an invoice number, the browse stays with one table: an entry is
        // accepted if it has the table last shown or is the requested invoice itself. Any other
        // leads back to the last one shown, or ends the browse if there was none.
        if (invoiceNumber > 0 && probe->GetTableNumber() != lastTable &&
            probe->GetBillNumber() != invoiceNumber) {
            if (!shown)
                return 0;
            position = previous;
            continue;
        }
        bill.CopyFrom(*probe);
        previous = position;
        lastTable = bill.GetTableNumber();
        shown = true;
        const int32_t result = RunSettlementScreen(bill, RecalledMode(RecallOrigin::InvoiceHistory),
                                                   0, 0, kNoPresetAmount);
        if (result == kSettleExit)
            return 1;
        // Skip goes one position back, AllCash one forward. Any other result leaves the position,
        // so the same entry is fetched and shown again.
        if (result == kSettleSkip) {
            if (position > 0)
                --position;
            backwards = true;
        } else if (result == kSettleAllCash) {
            ++position;
            backwards = false;
        }
    }
}
