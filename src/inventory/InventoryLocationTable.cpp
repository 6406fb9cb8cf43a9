/*
 * Unpacks one fixed-size reply into NUL-terminated slots, fetched by Load or handed in by the
 * caller; both ways run through Take, and GetName reads what it left.
 */
#include "inventory/InventoryLocationTable.h"

#include <cstring>

CInventoryLocationTable::CInventoryLocationTable() : CRecordTable(0, kCount, 0) {
    Load();
}

CInventoryLocationTable::CInventoryLocationTable(const uint8_t* reply)
    : CRecordTable(0, kCount, 0) {
    Take(reply);
}

void CInventoryLocationTable::Take(const uint8_t* reply) {
    // The name copies below add no terminator, so this clearing supplies it; a null reply leaves
    // all names empty.
    std::memset(m_names, 0, sizeof m_names);
    if (reply == nullptr)
        return;
    for (int32_t i = 0; i < kCount; ++i) {
        const uint8_t* field = reply + static_cast<size_t>(i) * kNameSize;
        size_t n = 0;
        while (n < static_cast<size_t>(kNameSize) && field[n] != 0)
            ++n;
        std::memcpy(m_names[i], field, n);
    }
}

void CInventoryLocationTable::Load() {
    uint8_t reply[kReplySize] = {};
    FetchByRequest("GETLOCATIONNAMES", reply, kReplySize);
    Take(reply);
}

const char* CInventoryLocationTable::GetName(int32_t position) {
    return m_names[MapIndex(position, 0, 0)];
}
