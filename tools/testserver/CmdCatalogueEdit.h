#pragma once
// The server's catalogue as stations changed it with the item, key page and
// division requests ("PUTITEM", "DELETEITEMECRAN", "DELETEITEM",
// "PUTSUBMENU", "PUTDIVISION"). It starts as the sample's at the first change;
// the durable store keeps the changes, so that a restart serves them again
// (a reset goes back to the sample's). Every change moves the menu stamp and the
// stamp of each chunk it touched, so that the next "GETNEWIDS" and "GETMENU"
// bring it back. Switch:
//   putitem-id N     the id "PUTITEM" answers (default: the item's own id, or
//                    the first free id for a new item); the item is stored
//                    only under an answer 0..63999
#include <cstdint>

class CDivisionTable;
class CItemTable;
class CKeyPageSet;
struct ServerStamps;

// The changed tables laid over the sample's tables the download sends;
// nothing happens before the first change.
void OverlayCatalogueEdits(CItemTable& items);
void OverlayCatalogueEdits(CDivisionTable& divisions);
void OverlayCatalogueEdits(CKeyPageSet& set, int32_t menu);
// The items and divisions as the server holds them (the sample's until a
// change): what the sales are priced, taxed and divided by.
CItemTable& ServedItems();
CDivisionTable& ServedDivisions();
// The number of changes so far: the tables above change only when it moves.
int64_t GetCatalogueEditRevision();
// The stamps the changes moved.
void ApplyCatalogueEditStamps(ServerStamps& stamps);
