/*
 * Searches, fills and removes entries in one flat byte buffer. An index from FindFree must be
 * checked for -1 before it goes to Set, and Remove shifts the entries behind e, so indexes held
 * for those no longer match.
 */
#include "tables/ChangeVector.h"

#include <cstring>

int32_t ChangeVectorRecord::FindFree() const {
    for (int32_t e = 0; e < kEntries; ++e)
        if (IsFree(e))
            return e;
    return -1;
}

void ChangeVectorRecord::Set(int32_t e, int32_t sourceBill, int32_t sourceLine, int32_t targetBill,
                             float quantity) {
    SetUInt8(At(e) + kSourceBill, static_cast<uint8_t>(sourceBill + 1));
    SetUInt8(At(e) + kSourceLine, static_cast<uint8_t>(sourceLine + 1));
    SetUInt8(At(e) + kTargetBill, static_cast<uint8_t>(targetBill + 1));
    SetFloat(At(e) + kQuantity, quantity);
}

void ChangeVectorRecord::Remove(int32_t e) {
    uint8_t* bytes = Bytes();
    // The ranges overlap, hence memmove; removing entry 997 moves two entries, 14 bytes.
    std::memmove(bytes + At(e), bytes + At(e + 1), At(kEntries - 1 - e));
    std::memset(bytes + At(kEntries - 1), 0, kEntrySize);
}

bool ChangeVectorRecord::IsEmpty() const {
    for (int32_t e = 0; e < kEntries; ++e)
        if (!IsFree(e))
            return false;
    return true;
}
