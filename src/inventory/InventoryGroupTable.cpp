/*
 * Fills the group records from a given reply block or, in Load, from the server.
 */
#include "inventory/InventoryGroupTable.h"

#include <cstring>

CInventoryGroupTable::CInventoryGroupTable(const uint8_t* reply) {
    if (reply != nullptr)
        std::memcpy(GetData(), reply, kDataSize);
}

void CInventoryGroupTable::Load() {
    FetchByRequest("GETINVENTORYGROUPS", GetData(), kDataSize);
}
