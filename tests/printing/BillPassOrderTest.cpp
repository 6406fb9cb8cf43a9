// The order of a bill's lines when they are printed by service and by
// division: services in turn, divisions by group within each service, a
// group heading before the first line of a group, modifiers with the line
// they follow, and a rental only in the pass of the first division.
#include <gtest/gtest.h>

#include "BillPrintFolder.h"
#include "PrintTestSupport.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "printing/BillPrinter.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleTaxes.h"
#include "support/DataFolder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWine = 70;   // division 5, group 2
constexpr int32_t kSalad = 71;  // division 1, group 1
constexpr int32_t kSteak = 72;  // division 2, group 1
constexpr int32_t kCoffee = 73; // division 6, group 2
constexpr int32_t kNoSalt = 74; // modifier, division 0, group 0
constexpr int32_t kRental = 64001;

class BillPassOrder : public BillPrintFolderTest {
protected:
    void SetUp() override {
        BillPrintFolderTest::SetUp();
        BuildSamplePaymentModes(g_paymentModes);
        BuildSampleDivisions(g_divisionTable);
        BuildSamplePriceModes(g_priceModeTable);
        const char* groups[] = {"GROUPE0", "GROUPE1", "GROUPE2"};
        for (int32_t g = 0; g < 3; ++g)
            std::strcpy(reinterpret_cast<char*>(g_majorDivisions.GetData()) + 37 * g, groups[g]);
        StoreItem(kWine, "Rouge", kSampleDivisionWines, kItemTypeRegular);
        StoreItem(kSalad, "Salade", kSampleDivisionStarters, kItemTypeRegular);
        StoreItem(kSteak, "Bavette", kSampleDivisionMains, kItemTypeRegular);
        StoreItem(kCoffee, "Cafe", kSampleDivisionDrinks, kItemTypeRegular);
        StoreItem(kNoSalt, "Sans sel", kSampleDivisionMisc, kItemTypeModifier);
    }
    void TearDown() override {
        std::memset(g_majorDivisions.GetData(), 0, 3 * 37);
        BillPrintFolderTest::TearDown();
    }
    static void StoreItem(int32_t id, const char* name, int32_t division, int32_t type) {
        CSaleItem sale;
        sale.ResetRecord();
        ItemRecord& r = sale.Record();
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
        r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(type));
        r.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(division));
        r.SetInt8(ItemRecord::kAvailable, 1);
        r.SetInt32(ItemRecord::kState, 1);
        g_itemTable.StoreItem(r.Bytes(), id, -1);
    }
    struct Line {
        int32_t item;
        uint8_t flags; // service in bits 0x03, 0x10 for a modifier
        float amount;
    };
    static std::string Print(const std::vector<Line>& lines) {
        CBill bill;
        bill.Clear();
        BillDataBlock& d = bill.Data();
        d.SetEmployee(1);
        d.SetBillNumber(5001);
        d.SetTableNumber(105);
        for (size_t i = 0; i < lines.size(); ++i) {
            const int32_t at = static_cast<int32_t>(i);
            d.SetLineItemId(at, static_cast<uint16_t>(lines[i].item));
            d.SetLineQuantity(at, 1.0f);
            d.SetLineAmount(at, lines[i].amount);
            d.SetLineFlags(at, lines[i].flags);
        }
        bill.Normalize();
        PrintBill(bill, 0, kBillSourceClosed, kBillPrintOrdinary, 1, 0, nullptr, nullptr, nullptr);
        return JobMarkup(g_printJob);
    }
    // The texts in the order they appear; empty when all are there in order.
    static std::string MissingInOrder(const std::string& markup,
                                      const std::vector<std::string>& texts) {
        size_t at = 0;
        for (const std::string& t : texts) {
            size_t found = markup.find(t, at);
            if (found == std::string::npos)
                return t;
            at = found + t.size();
        }
        return "";
    }
};

TEST_F(BillPassOrder, ServicesThenDivisionGroupsWithModifiersFollowingTheirLine) {
    g_settings.GetData()[160] = 1;
    g_settings.GetData()[198] = 1;
    const std::string mode0 = std::string("[") + g_priceModeTable.GetNameAt(0) + "]";
    const std::string mode1 = std::string("[") + g_priceModeTable.GetNameAt(1) + "]";
    const std::string mode2 = std::string("[") + g_priceModeTable.GetNameAt(2) + "]";
    const std::string mode3 = std::string("[") + g_priceModeTable.GetNameAt(3) + "]";
    std::string markup = Print({
        {kWine, 0, 7.0f},
        {kSteak, 1, 22.0f},
        {kNoSalt, BillDataBlock::kModifierLine | 3, 0.5f}, // follows the steak of service 1
        {kSalad, 0, 9.0f},
        {kCoffee, 1, 2.0f},
        {kSalad, 1, 9.5f},
        {kRental, 0, 30.0f},
        {kNoSalt, BillDataBlock::kModifierLine | 2, 0.75f},
    });
    // The modifier after the rental follows the salad of service 1: the
    // rental between them was printed in the first pass.
    EXPECT_EQ(
        MissingInOrder(markup, {mode0,      "[GROUPE0]", "1:00 @",    "[GROUPE1]", "Salade",
                                "$9.00",    "[GROUPE2]", "Rouge",     mode1,       "[GROUPE1]",
                                "Salade",   "$9.50",     "Sans sel",  "$0.75",     "Bavette",
                                "Sans sel", "$0.50",     "[GROUPE2]", "Cafe",      "SUB-TOTAL"}),
        "")
        << markup;
    // Each line once, and no heading of a service left without lines.
    EXPECT_EQ(markup.find("Bavette", markup.find("Bavette") + 1), std::string::npos);
    EXPECT_EQ(markup.find(mode2), std::string::npos) << markup;
    EXPECT_EQ(markup.find(mode3), std::string::npos) << markup;
}

TEST_F(BillPassOrder, OneSwitchAtATime) {
    const std::vector<Line> lines = {
        {kWine, 0, 7.0f},
        {kSteak, 1, 22.0f},
        {kNoSalt, BillDataBlock::kModifierLine | 1, 0.5f},
        {kSalad, 0, 9.0f},
    };
    struct Case {
        uint8_t services;
        uint8_t divisions;
        std::vector<std::string> order;
    } cases[] = {
        // Service passes only: no group headings.
        {1, 0, {"Rouge", "Salade", "Bavette", "Sans sel", "SUB-TOTAL"}},
        // Division passes only: the modifier's own division comes first (group
        // 0), then starters and mains (group 1), then the wine (group 2).
        {0, 1, {"[GROUPE0]", "Sans sel", "[GROUPE1]", "Salade", "Bavette", "[GROUPE2]", "Rouge"}},
        // Neither: the bill's own order.
        {0, 0, {"Rouge", "Bavette", "Sans sel", "Salade"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.services) << " " << int(c.divisions));
        g_settings.GetData()[160] = c.services;
        g_settings.GetData()[198] = c.divisions;
        std::string markup = Print(lines);
        EXPECT_EQ(MissingInOrder(markup, c.order), "") << markup;
        if (c.divisions == 0) {
            EXPECT_EQ(markup.find("[GROUPE"), std::string::npos) << markup;
        }
    }
}

} // namespace
