#pragma once
// Helpers of the order tests: a fixture that starts every test from a
// cleared order document and zeroed reference tables, items stored into the
// item table at their record offsets, and taxes, divisions and settings set
// by their bytes. Everything a test sets is undone when it ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "base/Text.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "data/StationOptions.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "link/LinkScreenFixture.h"
#include "order/OrderDocument.h"
#include "platform/Clock.h"
#include "staff/EmployeeTable.h"

// One item of a test: its record fields by name.
struct TestItem {
    int32_t id;
    int32_t type = kItemTypeRegular;
    float price = 0.0f; // every level and mode
    int32_t division = 0;
    uint8_t taxes = 0;      // bit t: taxed by t
    uint8_t exemptions = 0; // bit t: exemption mark of t
};

// Message boxes whose texts are recorded; the box waits for the Enter of
// the test's script.
class OrderMessages : public CMessagePanel {
public:
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    static CMessagePanel* Make(const char* text) {
        Texts().push_back(text != nullptr ? text : "");
        return new OrderMessages;
    }
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

// Zeroes the reference tables the order reads and forgets the current
// employee.
inline void ZeroOrderTables() {
    std::memset(g_settings.GetData(), 0, static_cast<size_t>(g_settings.GetDataSize()));
    std::memset(g_commerceSetup.GetData(), 0, static_cast<size_t>(g_commerceSetup.GetDataSize()));
    std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
    std::memset(g_divisionTable.GetData(), 0, CDivisionTable::kDataSize);
    std::memset(g_popupTable.GetData(), 0, CPopupTable::kDataSize);
    std::memset(g_remarkQuantityTable.GetData(), 0, CRemarkQuantityTable::kDataSize);
    std::memset(g_discountTable.GetData(), 0, static_cast<size_t>(g_discountTable.GetDataSize()));
    std::memset(g_countdownTable.GetData(), 0, CCountdownTable::kDataSize);
    g_countdownTable.ClearConsumed();
    std::memset(g_employeeTable.GetData(), 0, CEmployeeTable::kDataSize);
    CJobProfileTable& profiles = g_employeeTable.GetProfileTable();
    std::memset(profiles.GetData(), 0, static_cast<size_t>(profiles.GetDataSize()));
    g_employeeTable.ClearCurrent();
    g_priceModeTable.SetCurrentMode(0);
    std::memset(g_stationOptions.GetData(), 0, CStationOptions::kSize);
    std::memset(g_deliverySettings.GetData(), 0, CDeliverySettings::kRecordSize);
}

// Sets TZ=Europe/Paris while it lives, then gives back the zone before it.
class ParisTime {
public:
    ParisTime() {
        const char* old = std::getenv("TZ");
        m_old = old != nullptr ? old : "UTC";
        setenv("TZ", "Europe/Paris", 1);
        tzset();
    }
    ~ParisTime() {
        setenv("TZ", m_old.c_str(), 1);
        tzset();
    }
    ParisTime(const ParisTime&) = delete;
    ParisTime& operator=(const ParisTime&) = delete;

private:
    std::string m_old;
};

// The headless screen (message boxes and prompts answer the test's script)
// with the reference tables zeroed and an empty order.
class OrderTest : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        SetStationLanguageSource([] { return int32_t{1}; });
        OrderMessages::Texts().clear();
        SetMessagePanelMaker(OrderMessages::Make);
        ZeroTables();
        g_orderDoc.Clear();
    }
    void TearDown() override {
        const uint8_t zeros[ItemRecord::kSize] = {};
        for (int32_t position : m_positions)
            g_itemTable.ClearPosition(position);
        for (int32_t id : m_items)
            g_itemTable.StoreItem(zeros, id, -1);
        ZeroTables();
        g_orderDoc.Clear();
        SetStationLanguageSource(nullptr);
        LinkScreen::TearDown();
    }

    // Runs call with a script of n Enter keys for its message boxes.
    template <typename Call> static int32_t Answered(int32_t n, Call call) {
        std::string script;
        for (int32_t i = 0; i < n; ++i)
            script += "key ENTER\n";
        Script(script);
        return RunCall(call);
    }

    static void ZeroTables() { ZeroOrderTables(); }

    // Stores the item, live and named, and removes it when the test ends;
    // more sets further fields of the record first.
    void Item(const TestItem& t, const std::function<void(ItemRecord&)>& more = nullptr) {
        ItemRecord r;
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize,
                  ("Item" + std::to_string(t.id)).c_str());
        r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(t.type));
        for (int32_t level = 0; level < 4; ++level)
            for (int32_t mode = 0; mode < 4; ++mode)
                r.SetFloat(ItemRecord::PriceOffset(level, mode), t.price);
        r.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(t.division));
        for (int32_t tax = 0; tax < 5; ++tax)
            r.SetUInt8(
                ItemRecord::kTaxFlags + static_cast<size_t>(tax),
                static_cast<uint8_t>(((t.taxes >> tax) & 1) | (((t.exemptions >> tax) & 1) << 1)));
        r.SetUInt8(ItemRecord::kAvailable, 1);
        for (int32_t mode = 0; mode < 4; ++mode)
            r.SetUInt8(ItemRecord::kDayMasks + static_cast<size_t>(mode), 127);
        r.SetInt32(ItemRecord::kState, 1);
        if (more)
            more(r);
        ASSERT_EQ(g_itemTable.StoreItem(r.Bytes(), t.id, -1), 1);
        m_items.push_back(t.id);
    }
    // Puts the stored item on a button: page of menu 0 (0..99) and slot.
    void Place(int32_t id, int32_t page, int32_t slot) {
        const int32_t position = page * 40 + slot;
        ItemRecord copy;
        std::memcpy(copy.Bytes(), g_itemTable.GetRecord(id), ItemRecord::kSize);
        ASSERT_EQ(g_itemTable.StoreItem(copy.Bytes(), id, position), 1);
        m_positions.push_back(position);
    }

    // A tax of rate percent; simple or on tax, included in prices or not.
    static void Tax(int32_t t, float percent, bool onTax = false, bool included = false) {
        TaxRecord& r = g_taxTable.Record(t);
        r.SetNameText(("TAX" + std::to_string(t)).c_str());
        r.SetRatePercent(percent);
        r.SetFlags(static_cast<uint8_t>((onTax ? 0 : 0x01) | (included ? 0x02 : 0)));
    }

    static void SetByte(int32_t offset, uint8_t value) { g_settings.GetData()[offset] = value; }

    // Tuesday 15 December 2026, 10:20:00 UTC, the screen fixture's clock.
    static constexpr int64_t kNowSeconds = kNowMillis / 1000;

    std::vector<int32_t> m_items;
    std::vector<int32_t> m_positions;
};
