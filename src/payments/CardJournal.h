#pragma once
// A card or smart-card request's entry in the station's journal: written
// before the query goes, given the request id as soon as the query's reply
// brings it, and settled by the final reply. Only requests that move money
// have one; the card's text is handed over for its last four digits alone.
#include "base/Wipe.h"
#include "data/StationJournal.h"

#include <cstdint>

namespace cardjournal {

// The entry's kind for the operation, and whether it gives money back;
// false when the operation moves no money.
bool KindOfEft(int32_t operation, CStationJournal::Kind* kind, bool* refund);
bool KindOfSmartCard(int32_t operation, CStationJournal::Kind* kind, bool* refund);

template <typename Request>
uint32_t Begin(const Request& request, CStationJournal::Kind kind, bool refund) {
    char card[Request::kCardTextSize + 1] = {};
    request.CopyText(Request::kCardText, Request::kCardTextSize, card, sizeof card);
    const double amount = request.GetDouble(Request::kAmount);
    const uint32_t id = g_stationJournal.BeginTenderPayment(kind, request.GetOperation(),
                                                            request.GetInt32(Request::kPaymentMode),
                                                            refund ? -amount : amount, card);
    WipeBytes(card, sizeof card);
    return id;
}

// After the exchange: result 0 with a request id is a request the operator
// stopped waiting for, which may still charge the card: its entry stays.
// A question is no outcome; the request asked again has its own entry.
void End(uint32_t entry, int32_t result, int32_t requestId, bool question, bool approved,
         double amount, bool refund);

} // namespace cardjournal
