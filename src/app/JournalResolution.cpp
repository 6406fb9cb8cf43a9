#include "app/JournalResolution.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "data/StationJournal.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "resources/StringIds.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using J = CStationJournal;

bool IsOrderSave(const J::Entry& e) {
    return std::strncmp(e.keyword, "PUTTABLE", 8) == 0;
}

void Say(const char* text) {
    ShowMessage(text, -1);
}

// An order's save goes again only while the server holds the table for this
// station, or holds it for nobody: the table opened again here is the proof.
// A table another station holds now was let go by the save that did reach
// the server, and may have changed since: nothing is sent, and the cashier
// is told.
void SendOrderSaveAgain(const J::Entry& e) {
    const int32_t opened =
        g_orderDoc.OpenTable(e.order, ClampInt(0, e.b, 199), 0, 1, nullptr, 0, 1);
    if (opened == 1) {
        g_stationJournal.SendSaveAgain(e.id);
    } else {
        g_stationJournal.Finish(e.id);
        char text[300];
        std::snprintf(text, sizeof text, GetResText(kResJournalSaveNotSent),
                      static_cast<long>(e.order - 100));
        Say(text);
    }
    g_orderDoc.Clear();
}

// A payment that belongs to no bill, or a gift card's load, is said with what
// was asked: its bill cannot take it, so the cashier checks it by hand.
void SayPayment(const J::Entry& e) {
    char money[40];
    std::snprintf(money, sizeof money, "%s", FormatMoney(e.amount, 0, -1));
    char text[400];
    if (e.kind == J::Kind::GiftLoad && e.state == J::State::Approved)
        std::snprintf(text, sizeof text, GetResText(kResJournalLoadWithoutPaidIn), e.tag, money);
    else
        std::snprintf(text, sizeof text, GetResText(kResJournalCheckTerminal),
                      g_paymentModes.GetName(e.mode), money, e.tag);
    Say(text);
}

} // namespace

void ResolveStationJournal() {
    // The saves that went whole with no reply are checked against the
    // tables' locks; those the list could not check wait for the next start.
    g_stationJournal.CheckSentSaves();
    // The other saves, in the order they were made: a paid-in sent again
    // finishes the gift-card loads it records.
    std::vector<J::Entry> saves;
    for (const J::Entry& e : g_stationJournal.Entries())
        if (e.kind == J::Kind::Save && e.state != J::State::Sent)
            saves.push_back(e);
    for (const J::Entry& e : saves) {
        if (IsOrderSave(e))
            SendOrderSaveAgain(e);
        else
            g_stationJournal.SendSaveAgain(e.id);
    }
    // A payment of an order waits for its bill to be opened; the others are
    // said now.
    std::vector<J::Entry> said;
    for (const J::Entry& e : g_stationJournal.Entries())
        if (e.kind != J::Kind::Save && (e.order == 0 || e.kind == J::Kind::GiftLoad))
            said.push_back(e);
    for (const J::Entry& e : said) {
        // The held rental's record keeps its card request for the rental's
        // own look-up.
        if (e.bill != J::kRentalBill || e.requestId == 0)
            SayPayment(e);
        g_stationJournal.Finish(e.id);
    }
}
