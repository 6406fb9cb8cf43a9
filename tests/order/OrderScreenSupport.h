#pragma once
// The order screen in process: key page 0 of menu 0 built cell by cell, the
// screen run on seat 0 of an empty table order with a script, and the
// seat's lines read back.
#include "OrderTestSupport.h"

#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuPageTable.h"
#include "display/InputWait.h"

#include <cstring>
#include <string>
#include <vector>

class OrderScreenTest : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        ClearPage(0);
        g_orderDoc.ClearPageHistory();
        g_orderDoc.LiveData().SetOrderNumber(112);
        g_orderDoc.LiveData().SetOwnerEmployee(OrderDataRecord::kNoOwner);
        // Items of division 0 may be sold.
        g_divisionTable.Record(0).SetAvailable(1);
    }
    void TearDown() override {
        // ClearPage records the page again: walk a copy of the list.
        const std::vector<int32_t> pages = m_pages;
        for (int32_t p : pages)
            ClearPage(p);
        std::memset(g_menuPageTables[0]->GetData(), 0,
                    static_cast<size_t>(g_menuPageTables[0]->GetDataSize()));
        g_orderDoc.ClearPageHistory();
        OrderTest::TearDown();
    }

    void ClearPage(int32_t page) {
        std::memset(g_keyPageSets[0]->Page(page).Bytes(), 0, KeyPageRecord::kSize);
        m_pages.push_back(page);
    }
    // The page's used size and name.
    static void Layout(int32_t page, int32_t columns, int32_t rows) {
        KeyPageRecord& r = g_keyPageSets[0]->Page(page);
        r.SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Page");
        r.SetInt8(KeyPageRecord::kColumnsUsed, static_cast<int8_t>(columns));
        r.SetInt8(KeyPageRecord::kRowsUsed, static_cast<int8_t>(rows));
    }
    // One key: its action kind and value, caption and palette colour.
    static void Key(int32_t page, int32_t column, int32_t row, int32_t kind, int32_t value,
                    const char* caption = "", int8_t colour = 7) {
        KeyPageRecord& r = g_keyPageSets[0]->Page(page);
        const size_t cell = KeyPageRecord::CellOffset(column, row);
        r.SetText(cell + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, caption);
        r.SetUInt8(cell + KeyCellRecord::kActionKind, static_cast<uint8_t>(kind));
        r.SetUInt16(cell + KeyCellRecord::kValue, static_cast<uint16_t>(value));
        r.SetUInt8(cell + KeyCellRecord::kAvailable, 1);
        r.SetInt8(cell + KeyCellRecord::kColourIndex, colour);
    }
    static void ItemKey(int32_t page, int32_t column, int32_t row, int32_t item) {
        Key(page, column, row, 0, item + 1);
    }
    static KeyPageRecord& PageRecord(int32_t page) { return g_keyPageSets[0]->Page(page); }

    // Runs the screen on seat 0 with the script; the screen's result.
    static int32_t RunScreen(const std::string& script, int32_t seat = 0) {
        Script(script);
        return RunCall([seat] { return g_orderDoc.RunOrderScreen(seat); });
    }

    struct Line {
        int32_t item;
        float quantity;
        int32_t flags;
        int32_t name;
        float price;
        bool operator==(const Line& o) const {
            return item == o.item && quantity == o.quantity && flags == o.flags && name == o.name &&
                   price == o.price;
        }
    };
    // The lines of the seat with a quantity.
    static std::vector<Line> Lines(int32_t seat = 0) {
        std::vector<Line> lines;
        const OrderDataRecord& d = g_orderDoc.LiveData();
        for (int32_t l = 0; l < OrderLineBlock::kLines; ++l)
            if (d.GetLineQuantity(seat, l) != 0.0f)
                lines.push_back({d.GetLineItem(seat, l), d.GetLineQuantity(seat, l),
                                 d.GetLineFlags(seat, l), d.GetLineName(seat, l),
                                 d.GetLinePrice(seat, l)});
        return lines;
    }
    static bool Said(const std::string& text) {
        for (const std::string& t : OrderMessages::Texts())
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<int32_t> m_pages;
};

// Where the screen's fixed buttons are touched.
constexpr const char* kTapSend = "tap 90 304\n";
constexpr const char* kTapExit = "tap 206 280\n";
// The key of a 2 x 2 page at column c, row r.
inline std::string TapKey(int32_t c, int32_t r) {
    return "tap " + std::to_string(3 + 116 * c + 58) + " " + std::to_string(100 + 84 * r + 42) +
           "\n";
}
