#pragma once
// The inventory object: the inventory configuration that the server sends
// with the reference data, and the working state of the inventory screens
// (the current item number and the current requisition number). Only the
// locations flag of the configuration is read; the record is never stored.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

class CInventoryConfig : public CFixedRecord {
public:
    static constexpr int32_t kSize = 447;
    static constexpr int32_t kNone = -1;

    CInventoryConfig() = default;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    // Stock is kept by location: byte 84 is exactly 1.
    int32_t IsEnabled() const { return m_record.GetUInt8(84) == 1 ? 1 : 0; }

    // -1 while no item / requisition is loaded.
    int32_t GetCurrentItemNumber() const { return m_itemNumber; }
    int32_t GetCurrentRequisitionNumber() const { return m_requisitionNumber; }

    // The inventory receipt of the employee's inventory location, printed
    // after a recorded punch. Its least form: nothing is printed yet.
    void PrintLocationInventory(int32_t /*employee*/) {}

    // The inventory screens of the manager menu (InventoryFunctions.cpp).
    // Least forms until the inventory is built: each shows "Not available";
    // the lookup finds nothing (0).
    int32_t RunItemLookup();
    int32_t RunItemEditor();
    int32_t RunCountBalance();
    int32_t RunInventoryQuery(int32_t mode);
    int32_t RunPurchaseReceiving();

private:
    CByteRecord<kSize> m_record;
    int32_t m_itemNumber = kNone;
    int32_t m_requisitionNumber = kNone;
};

extern CInventoryConfig g_inventoryConfig;

// Searches a requisition (newRequisition 1) or one to transfer (0); non-zero
// when one was chosen. Least form: "Not available", 0.
int32_t RunRequisitionSearch(CInventoryConfig& config, int32_t newRequisition);
