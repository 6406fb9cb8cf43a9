#pragma once
// The item maintenance screen: a manager creates, changes, unplaces or
// deletes one catalogue item on four tabs, and the result goes to the server
// only on "Save" or "Delete".
#include <cstdint>

class CSaleItem;
class ItemRecord;

// Edits item in place: the item id (0..63999) of an existing item, any other
// id for a new one; the button position (0..63999) or -1; the menu (0..15)
// of a new item without a position, or -1; the P.L.U. code of a new item, or
// null. 1 after "Save", "Delete" or "Exit"; 0 when no item could be set up
// or the manager may not edit the item.
int32_t EditItemScreen(CSaleItem& item, int32_t id, int32_t position, int32_t menu,
                       const char* code);

// The price rule of the grid: a price typed for mode 0 of a level whose other
// three modes are 0 goes to those modes too, and then to the regular price
// when that is 0; any other entry changes its cell only.
void EnterItemPrice(ItemRecord& record, int32_t level, int32_t mode, float price);
// "Nb items that equals to": the typed count clamped to 1..255, stored less 1.
void StoreItemTaxQuantity(ItemRecord& record, int32_t typed);
