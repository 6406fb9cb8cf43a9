#pragma once
// The stock of one sale item at this point of sale. Its 102-byte
// configuration record comes with the reference data and is kept as it
// arrives; the terminal reads none of its bytes.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

class CInventoryPosItem : public CFixedRecord {
public:
    static constexpr int32_t kSize = 102;

    CInventoryPosItem() = default;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    // The sale item whose stock is loaded; -1 while none is.
    int32_t GetItemId() const { return m_itemId; }
    // Fetches the item's stock (non-zero on success) and shows it for
    // editing (InventoryFunctions.cpp). Least forms until the inventory is
    // built: the fetch shows "Not available" and fails.
    int32_t Download(int32_t itemId);
    int32_t RunScreen(int32_t position);

private:
    CByteRecord<kSize> m_record;
    int32_t m_itemId = -1;
};

extern CInventoryPosItem g_posInventoryItem;
