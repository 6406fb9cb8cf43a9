#pragma once
// The stock of one sale item at this point of sale. Its 102-byte
// configuration record comes with the reference data and is kept as it
// arrives; the terminal reads none of its bytes.
#include "data/FixedRecord.h"
#include "inventory/InventoryRecords.h"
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
    const PosInventoryItemRecord& GetStock() const { return m_stock; }
    // "GETINVENTAIREPOSITEM" for the sale item (sent as int16): 1 with the
    // stock loaded, 0 (id -1) when the request could not be opened.
    int32_t Download(int32_t itemId);
    // The stock screen of the loaded item; position is handed on to the
    // sale item editor (-1 when chosen by code). Returns 0.
    int32_t RunScreen(int32_t position);
    static const char* FormatQuantity(double quantity);

    // The change requests, each followed by Download; 1 when sent.
    int32_t SetMinimum(int32_t minimum);
    int32_t SetMaximum(int32_t maximum);
    int32_t SetCost(float cost);
    int32_t AdjustQuantity(float quantity);
    int32_t RecordPurchase(float quantity, float totalPrice);
    int32_t RecordWaste(float quantity);
    int32_t RecordReturn(float quantity);

private:
    int32_t SendChange(const char* keyword, const void* field, int32_t size, const void* second,
                       int32_t secondSize);

    CByteRecord<kSize> m_record;
    PosInventoryItemRecord m_stock;
    int32_t m_itemId = -1;
};

extern CInventoryPosItem g_posInventoryItem;
