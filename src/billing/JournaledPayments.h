#pragma once
// The outside payments an earlier run of the station left in flight on a
// bill, as its journal holds them, finished when the bill is opened again.
#include <cstdint>

class COrderDocument;

// Before bill record b of the order is settled: an approval the station read
// but whose save broke goes into the bill; a card request with its id is
// looked up (left to the bill's own look-up when the saved order holds it);
// any other is put to the cashier with its mode, amount and card digits or
// room, and her OUI records it as paid in its mode. The order is saved when a
// slot changed. True when a slot changed.
bool ResolveJournaledPayments(COrderDocument& order, int32_t b);

// What bill record b of the order still owes, as built from the order.
double OwedOnBill(COrderDocument& order, int32_t b);
// A card approved for more than the bill owed before it was charged its tip
// on top, as the tender asks it: the bill keeps the excess as its payment
// adjustment (the tip), as the tender does, so that it is neither lost nor
// taken for change.
void KeepCardTip(COrderDocument& order, int32_t b, int32_t mode, double owed, double charged);
