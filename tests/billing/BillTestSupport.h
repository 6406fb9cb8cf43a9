#pragma once
// Fixtures of the billing tests: bills built line by line, catalogue items
// written straight into the item table, and the settings, taxes, discounts,
// payment modes and staff rights reset around every test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "staff/EmployeeTable.h"

// A catalogue item as the bill rules see it.
struct TestItem {
    int32_t id;
    int32_t type = kItemTypeRegular;
    int32_t division = 0;
    int32_t countPerUnit = 1;
    bool countsForTip = true;
    float regularPrice = 0;
};

// Tip line 1..5 of the settings (index 0..4): percentage and flag bits
// (0x01 added to the amount due, 0x02 shares the tip of the line before).
inline void SetTipLine(int32_t index, float percent, uint8_t flags) {
    uint8_t* s = g_settings.GetData();
    std::memcpy(s + 35 + 4 * index, &percent, sizeof percent);
    s[125 + index] = flags;
}
inline void SetTipName(int32_t index, const char* name) {
    std::strncpy(reinterpret_cast<char*>(g_settings.GetData() + 75 + 10 * index), name, 9);
}
inline void SetSettingsByte(size_t offset, uint8_t value) {
    g_settings.GetData()[offset] = value;
}
inline void SetSettingsFloat(size_t offset, float value) {
    std::memcpy(g_settings.GetData() + offset, &value, sizeof value);
}
// The tip right of every employee (they all use job profile 0).
inline void SetTipRight(bool on) {
    g_employeeTable.GetProfileTable().GetRecord(0)[95] = on ? 1 : 0;
}

// Zeroes what the bill rules read: the settings, taxes, discounts, divisions,
// popups, payment modes, the tip right and the items of ids.
inline void ResetBillTables(std::vector<int32_t>& ids) {
    for (int32_t id : ids)
        std::memset(g_itemTable.GetRecord(id), 0, CItemTable::kRecordSize);
    ids.clear();
    std::memset(g_settings.GetData(), 0, CSettings::kSize);
    std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
    std::memset(g_discountTable.GetData(), 0, CDiscountTable::kDataSize);
    std::memset(g_discountTable.GetLists(), 0, CDiscountTable::kListsSize);
    std::memset(g_divisionTable.GetData(), 0, CDivisionTable::kDataSize);
    std::memset(g_popupTable.GetData(), 0, static_cast<size_t>(g_popupTable.GetDataSize()));
    std::memset(g_paymentModes.GetData(), 0, static_cast<size_t>(g_paymentModes.GetDataSize()));
    SetTipRight(false);
}

class BillRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetTables(); }
    void TearDown() override { ResetTables(); }

    void ResetTables() { ResetBillTables(m_items); }

    void PutItem(const TestItem& item) {
        ItemRecord record;
        record.SetText(ItemRecord::kName, ItemRecord::kNameSize, "Article");
        record.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(item.type));
        record.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(item.division));
        record.SetUInt8(ItemRecord::kCountPerUnit, static_cast<uint8_t>(item.countPerUnit));
        record.SetUInt8(ItemRecord::kTipOptions, item.countsForTip ? 0 : 1);
        record.SetFloat(ItemRecord::kRegularPrice, item.regularPrice);
        record.SetInt32(ItemRecord::kState, 1);
        ASSERT_EQ(g_itemTable.StoreItem(record.Bytes(), item.id, -1), 1);
        m_items.push_back(item.id);
    }

    std::vector<int32_t> m_items;
};

// A bill on the heap (the object holds its 19,370-byte block and 25,000
// bytes of remarks).
inline std::unique_ptr<CBill> NewBill() {
    return std::make_unique<CBill>();
}

inline void SetLine(CBill& bill, int32_t line, uint16_t itemId, float quantity, float amount,
                    uint8_t flags = 0) {
    BillDataBlock& data = bill.Data();
    data.SetLineItemId(line, itemId);
    data.SetLineQuantity(line, quantity);
    data.SetLineAmount(line, amount);
    data.SetLineSecondAmount(line, amount);
    data.SetLineFlags(line, flags);
}

inline void SetPayment(CBill& bill, int32_t slot, uint8_t mode, float amount) {
    bill.Data().SetPaymentMode(slot, mode);
    bill.Data().SetPaymentAmount(slot, amount);
}
