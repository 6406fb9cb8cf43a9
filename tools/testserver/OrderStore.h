#pragma once
// What the order store of the test server tells the other topics: the
// tables open on the server (its sample's open tables and every order saved
// with unsettled lines) and the move of a stored order to another table.
#include "sampledata/SampleStaffScreens.h"

#include <cstdint>
#include <vector>

// The open tables, in ascending order of their keys; the station of each is
// the one that holds its lock, else the one it was opened on.
SampleTableRows OpenTablesOnServer();
// The deliveries of the delivery lists: the sample's, less those voided.
SampleTableRows DeliveriesOnServer();
// The open tables a terminal saved with lines not settled, ascending: what
// keeps the end of day from closing.
std::vector<int32_t> SentTablesOpen();
// True when the table holds an open order on the server.
bool IsTableOpenOnServer(int32_t table);
// Moves the order, its lock and its entry of the open tables from source to
// target; false when the source holds nothing.
bool MoveStoredOrder(int32_t source, int32_t target);

// The holder word of a table as the server-side lock reports it: 255 when
// no open order is there, 254 when another station holds its lock, else the
// employee who owns it.
int16_t TableHolderOnServer(int32_t table, int32_t station);
// Voids the order of a table for employee: it leaves the store, its lines
// are kept in the void log of the store and counted as voids of its owner
// (of employee when it has none). The number of seats voided (at least 1)
// when done, -1 no open order there, -2 another station holds it.
int16_t VoidStoredOrder(int32_t table, int32_t station, int32_t employee);
// Joins the order of source to target's (their seats side by side, the
// source's seats renumbered after the target's); source is then gone.
// False when source holds nothing.
bool CombineStoredOrders(int32_t source, int32_t target);

class ChangeVectorRecord;
// Rewrites the stored order of table by a split's change vector: each
// entry's quantity of its source line is copied to the end of its target
// seat and leaves the source line. False when the table holds no order or
// no entry moved anything.
bool ApplyStoredChangeVector(int32_t table, const ChangeVectorRecord& vector);

class CSession;
// The sample orders the control file asks for join the store the first time
// an order or the open tables are asked: "order-sample 115" holds Marie's
// table 15 with its colas, open on no station, until it is saved. Other runs
// open table 15 empty.
void HoldAskedSampleOrders(const CSession& session);
// The other region of the central relay keeps an order store of its own
// (the sample's open tables, and the tables the control file's "region
// TABLE N" lines post at a region): "LOCKORDER" of table gives 0 when it is
// now locked for the caller's station, 254 when another station holds it,
// 255 when no open order is there; "UNLOCKORDER" releases it.
int16_t LockAtOtherRegion(const CSession& session, int32_t table);
void UnlockAtOtherRegion(int32_t table);
