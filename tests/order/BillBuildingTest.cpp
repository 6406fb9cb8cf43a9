// Bill building, one case per rule: merging, two-for-one coupons, division
// quantity price levels, percent lines and own prices, included and
// cascaded taxes, exemptions, fixed taxes, the discount rate with its caps
// and the tip's share, the header (ticket, times, delivery bill index, room
// charge), the modes, and the remark ladders written into the order.
#include "OrderTestSupport.h"

#include <cmath>
#include <vector>

namespace {

// The tests share the global order document, and each rule is checked through the line amounts or
// the header of a freshly built bill. Clear also drops the order number, so a test that clears
// between cases has to set 105 again before adding lines.
class BillBuilding : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        g_orderDoc.LiveData().SetOrderNumber(105);
        g_orderDoc.SetOwnerEmployee(1);
    }
    // A line; its index in the seat.
    int32_t Add(int32_t block, int32_t item, float q, uint8_t flags = 0, int32_t packed = 0,
                double price = COrderDocument::kKeepPrice, int32_t name = 0) {
        // The count is read before the line is added, which makes it the index of the new line.
        const int32_t line = g_orderDoc.GetLineCount(block);
        EXPECT_EQ(g_orderDoc.AddLine(block, item, packed, q, name, price, &flags, 0), 1);
        return line;
    }
    // Entries are seat numbers plus one: {1, 2} puts seats 0 and 1 on the bill.
    static void Bill(int32_t bill, std::initializer_list<int16_t> entries) {
        int32_t e = 0;
        for (int16_t v : entries)
            g_orderDoc.LiveData().SetBillEntry(bill, e++, v);
    }
    // In mode 0 the second argument is a bill, whose entries name its seats. In modes 1 and 2 it
    // is a seat, so those builds work without a call to Bill.
    static const BillDataBlock& Build(int32_t mode, int32_t bill) {
        return g_orderDoc.BuildBill(mode, bill)->Data();
    }
    static std::vector<double> Amounts(const BillDataBlock& b) {
        std::vector<double> out;
        // A free line has amount 0 but still a quantity, so the list ends only where both are
        // zero. Stopping at the first zero amount would cut off what follows a free coupon item.
        // The bound of 1000 covers a bill with no empty line.
        for (int32_t i = 0; i < 1000 && (b.GetLineQuantity(i) != 0 || b.GetLineAmount(i) != 0); ++i)
            out.push_back(std::round(b.GetLineAmount(i) * 100.0) / 100.0);
        return out;
    }
    static std::vector<double> Quantities(const BillDataBlock& b) {
        std::vector<double> out;
        for (int32_t i = 0; i < 1000 && b.GetLineQuantity(i) != 0; ++i)
            out.push_back(b.GetLineQuantity(i));
        return out;
    }
    static double Cents(double v) { return std::round(v * 100.0) / 100.0; }
};

using Values = std::vector<double>;

} // namespace

TEST_F(BillBuilding, EqualLinesMergeAcrossSeatsButNotWithinASeatsOwnBill) {
    Item({10, kItemTypeRegular, 2.0f});
    Item({11, kItemTypeRegular, 1.0f});
    Item({12, kItemTypeRemark});
    // Seat 0 has one unit and seat 1 has two. Billed together they become one line of 3 at 2.00,
    // that is 6.00.
    Add(0, 10, 1.0f);
    Add(1, 10, 2.0f);
    Bill(0, {1, 2});
    EXPECT_EQ(Quantities(Build(0, 0)), (Values{3.0}));
    EXPECT_EQ(Amounts(Build(0, 0)), (Values{6.0}));
    Add(1, 10, 1.0f);
    // Seat 1 now holds the same item twice, as 2 and 1. Its own bill in mode 2 keeps the two lines
    // apart, where a bill in mode 0 would have merged them.
    EXPECT_EQ(Quantities(Build(2, 1)), (Values{2.0, 1.0}));

    // What never merges: a percent line, a line followed by a modifier or
    // a remark, and anything once settings byte 155 is set.
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(105);
    Add(0, 10, 1.0f);
    Add(0, 10, 1.0f, 0, 0x08, 50.0); // percent line of 50 %
    Add(0, 10, 1.0f);                // merges with line 0
    Add(0, 10, 1.0f);                // followed by a remark: alone
    Add(0, 12, 1.0f);
    Add(0, 10, 1.0f); // followed by a modifier: alone
    Add(0, 11, 1.0f, OrderLineBlock::kFlagModifier);
    Bill(0, {1});
    EXPECT_EQ(Quantities(Build(0, 0)), (Values{2.0, 1.0, 1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(Amounts(Build(0, 0)), (Values{4.0, 1.0, 2.0, 0.0, 2.0, 1.0}));
    // A later equal line merges with the first of them, not with one that
    // stood alone.
    Add(0, 10, 1.0f);
    // The eighth line joins the first, raising it to 3, although two unmerged lines of the same
    // item lie in between.
    EXPECT_EQ(Quantities(Build(0, 0)), (Values{3.0, 1.0, 1.0, 1.0, 1.0, 1.0}));
    // With the byte set, the eight lines of the order give eight lines on the bill.
    SetByte(155, 1);
    EXPECT_EQ(Quantities(Build(0, 0)).size(), 8u);
}

TEST_F(BillBuilding, TwoForOneCoupons) {
    // A coupon names the pages it covers, stored as page plus one, so 13 covers page 12, where
    // Place puts items 31 to 33 below. Item 34 names the same page in its second page slot, two
    // bytes further on.
    Item({30, kItemTypeTwoForOneCoupon, 0.5f},
         [](ItemRecord& r) { r.SetInt16(ItemRecord::kRemarkPages, 13); }); // page 12 + 1
    Item({31, kItemTypeRegular, 10.0f});
    Item({32, kItemTypeRegular, 8.0f});
    Item({33, kItemTypeRegular, 6.0f});
    Item({34, kItemTypeTwoForOneItem, 4.0f},
         [](ItemRecord& r) { r.SetInt16(ItemRecord::kRemarkPages + 2, 13); });
    Place(31, 12, 0);
    Place(32, 12, 1);
    Place(33, 12, 2);
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, float>> lines;
        Values amounts;
    };
    // Amounts follow the order of the lines, the coupon's own price first. In the used-up case the
    // single coupon frees one unit of item 32, so two units at 8.00 cost 8.00. The 2-for-1 item
    // has no such limit: of four units at 6.00 two are free, leaving 12.00. Voided lines mirror
    // the paid case with negative amounts.
    const Case cases[] = {
        {"the cheaper of two is free", {{30, 1}, {31, 1}, {32, 1}}, {0.5, 10.0, 0.0}},
        {"one line of two units", {{30, 1}, {33, 2}}, {0.5, 6.0}},
        {"one unit alone stays paid", {{30, 1}, {33, 1}}, {0.5, 6.0}},
        {"a void coupon frees a void unit", {{30, -1}, {31, -1}, {32, -1}}, {-0.5, -10.0, 0.0}},
        {"a used-up coupon frees nothing more", {{30, 1}, {31, 2}, {32, 2}}, {0.5, 20.0, 8.0}},
        {"two coupons, two pairs", {{30, 2}, {31, 2}, {32, 2}}, {1.0, 20.0, 0.0}},
        {"a 2-for-1 item keeps going", {{34, 1}, {33, 4}}, {4.0, 12.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(105);
        for (const auto& [item, q] : c.lines)
            Add(0, item, q);
        EXPECT_EQ(Amounts(Build(2, 0)), c.amounts);
    }

    // A modifier's price counts with the line it follows once option 194 is
    // set, so that line is no longer the cheaper of the two.
    Item({35, kItemTypeRegular, 6.0f});
    // Without the option, item 32 at 8.00 is cheaper than item 31 at 10.00 and becomes free. With
    // it, item 32 counts as 8.00 plus 6.00, so item 31 is freed instead. The modifier itself is
    // charged 6.00 both times.
    for (const uint8_t option194 : {0, 1}) {
        SCOPED_TRACE(option194);
        SetByte(194, option194);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(105);
        Add(0, 30, 1.0f);
        Add(0, 31, 1.0f);
        Add(0, 32, 1.0f);
        Add(0, 35, 1.0f, OrderLineBlock::kFlagModifier);
        EXPECT_EQ(Amounts(Build(2, 0)),
                  option194 != 0 ? (Values{0.5, 0.0, 8.0, 6.0}) : (Values{0.5, 10.0, 0.0, 6.0}));
    }
}

TEST_F(BillBuilding, DivisionQuantityPriceLevels) {
    Item({40, kItemTypeRegular, 4.0f, 3});
    Item({41, kItemTypeRegular, 5.0f, 4});
    // The arguments are the level, the quantity that reaches it, the price and the flags. Without
    // flag 0x01 the price is for the whole group; with it the price is for each unit.
    g_divisionTable.Record(3).SetLevel(0, 6, 20.0f, 0);   // six for 20.00
    g_divisionTable.Record(4).SetLevel(0, 6, 3.0f, 0x01); // 3.00 each from six
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, float>> lines;
        Values amounts;
    };
    // Eight units make one group at 20.00 plus two at 4.00, or 28.00. Split as three and five, the
    // first line gets 3 times 3.33, or 9.99, and the second takes the remaining 18.01, so the
    // total does not change. A price per unit covers all eight, not just the first six: 8 times
    // 3.00 is 24.00.
    const Case cases[] = {
        {"eight units in one line", {{40, 8}}, {28.0}},
        {"three then five units", {{40, 3}, {40, 5}}, {9.99, 18.01}},
        {"below the level", {{40, 5}}, {20.0}},
        {"per unit from six", {{41, 8}}, {24.0}},
        {"per unit below six", {{41, 5}}, {25.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(105);
        for (const auto& [item, q] : c.lines)
            Add(0, item, q);
        EXPECT_EQ(Amounts(Build(2, 0)), c.amounts);
    }
    // Two levels reached: the later one applies.
    g_divisionTable.Record(3).SetLevel(1, 12, 30.0f, 0);
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(105);
    Add(0, 40, 13.0f);
    EXPECT_EQ(Amounts(Build(2, 0)), (Values{34.0}));
}

TEST_F(BillBuilding, OwnPricesAndPercentLines) {
    Item({50, kItemTypeRegular, 10.0f});
    const uint8_t own = OrderLineBlock::kFlagOwnPrice;
    // The line's own 3.50 replaces the item's 10.00, so two units make 7.00. The percent lines
    // start from the item's price: 25 % off leaves 7.50, and 100 % off leaves a line of 0.00 that
    // still appears on the bill.
    Add(0, 50, 2.0f, own, 0, 3.5);
    Add(0, 50, 1.0f, 0, 0x08, 25.0);
    Add(0, 50, 1.0f, 0, 0x08, 100.0);
    EXPECT_EQ(Amounts(Build(2, 0)), (Values{7.0, 7.5, 0.0}));
    EXPECT_EQ(Build(2, 0).GetLineFlags(1), 0x08);
}

TEST_F(BillBuilding, IncludedAndCascadedTaxes) {
    struct Case {
        const char* what;
        std::vector<float> prices; // one line each, of its own item
        bool second;               // a second tax of 7 %
        bool secondOnTax;
        bool included;
        Values amounts;
        double tax0, tax1, base0;
    };
    // Included taxes are taken out of the total, not line by line. Three lines of 1.00 hold 3.00 /
    // 1.05 = 2.86 before tax; each would round to 0.95, which makes 2.85, so the last line takes
    // the missing cent. With tax on tax, 7 % of 10.50 is 0.735, charged as 0.74, and 10.00 + 0.50
    // + 0.74 gives back 11.24.
    const Case cases[] = {
        {"three included lines", {1, 1, 1}, false, false, true, {0.95, 0.95, 0.96}, 0.14, 0, 2.86},
        {"one included line", {10}, false, false, true, {9.52}, 0.48, 0, 9.52},
        {"two included simple taxes", {11.2f}, true, false, true, {10.0}, 0.5, 0.7, 10.0},
        {"an included tax on tax", {11.24f}, true, true, true, {10.0}, 0.5, 0.74, 10.0},
        {"taxes added", {100}, true, false, false, {100.0}, 5.0, 7.0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tables are zeroed for each case, or the second tax of one case would still be
        // charged in a later case that has a single tax.
        ZeroTables();
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(105);
        Tax(0, 5.0f, false, c.included);
        if (c.second)
            Tax(1, 7.0f, c.secondOnTax, c.included);
        for (size_t i = 0; i < c.prices.size(); ++i) {
            // The last value is a mask of taxes: 0x03 makes the item subject to taxes 0 and 1.
            Item({static_cast<int32_t>(60 + i), kItemTypeRegular, c.prices[i], 0, 0x03});
            Add(0, static_cast<int32_t>(60 + i), 1.0f);
        }
        const BillDataBlock& b = Build(2, 0);
        EXPECT_EQ(Amounts(b), c.amounts);
        EXPECT_EQ(Cents(b.GetTaxAmount(0)), c.tax0);
        EXPECT_EQ(Cents(b.GetTaxAmount(1)), c.tax1);
        EXPECT_EQ(Cents(b.GetTaxBase(0)), c.base0);
    }
    // A tax on tax charged on the lower tax: 9.975 % of 105.00.
    ZeroTables();
    g_orderDoc.Clear();
    g_orderDoc.LiveData().SetOrderNumber(105);
    Tax(0, 5.0f);
    Tax(1, 9.975f, true);
    Item({70, kItemTypeRegular, 100.0f, 0, 0x03});
    Add(0, 70, 1.0f);
    const BillDataBlock& b = Build(2, 0);
    EXPECT_EQ(Cents(b.GetTaxAmount(0)), 5.0);
    EXPECT_EQ(Cents(b.GetTaxAmount(1)), 10.47);
    // This is the part of tax 1's base that is itself tax: the 5.00 of tax 0 added to the price of
    // 100.00.
    EXPECT_EQ(Cents(b.GetTaxOnTax(1, 0)), 5.0);
}

TEST_F(BillBuilding, ExemptionsAndFixedTaxes) {
    Tax(0, 5.0f);
    Tax(1, 7.0f);
    // Group byte 2 is what selector 3 refers to, so that selector lifts tax 1 and leaves tax 0
    // charged. Selector 1 lifts both and selector 0 neither.
    g_taxTable.Record(1).SetGroupByte(2);
    Item({80, kItemTypeRegular, 100.0f, 0, 0x03});
    Add(0, 80, 1.0f);
    Bill(0, {1});
    DiscountRecord& discount = g_discountTable.Record(0);
    discount.SetNameText("Exempt");
    discount.SetType(3);
    discount.SetKind(1);
    const struct {
        uint8_t selector;
        double tax0, tax1;
    } selectors[] = {{0, 5.0, 7.0}, {1, 0.0, 0.0}, {3, 5.0, 0.0}};
    for (const auto& s : selectors) {
        discount.SetTaxExemption(s.selector);
        // The bill stores the discount as its record number plus one, so 1 means record 0 and 0 is
        // left for no discount.
        g_orderDoc.LiveData().SetBillByte(0, OrderBillRecord::kDiscountNumber, 1);
        const BillDataBlock& b = Build(0, 0);
        EXPECT_EQ(Cents(b.GetTaxAmount(0)), s.tax0) << int(s.selector);
        EXPECT_EQ(Cents(b.GetTaxAmount(1)), s.tax1) << int(s.selector);
    }
    // Fixed taxes are the bill record's, whatever else holds.
    g_orderDoc.LiveData().SetBillByte(0, OrderBillRecord::kFlags, 0x08);
    // Fixed taxes are consecutive floats, so an offset of 4 is tax 1. The exemption still set from
    // the loop would leave tax 0 at 5.00 and tax 1 at 0.00; the result is the opposite, which
    // shows that the fixed values win.
    g_orderDoc.LiveData().SetBillFloat(0, OrderBillRecord::kFixedTaxes + 4, 1.23f);
    const BillDataBlock& b = Build(0, 0);
    EXPECT_EQ(Cents(b.GetTaxAmount(0)), 0.0);
    EXPECT_EQ(Cents(b.GetTaxAmount(1)), 1.23);

    // The tax-quantity limit: above 5 units of an exempt-marked item, tax 0
    // does not apply.
    ZeroTables();
    Tax(0, 10.0f);
    g_taxTable.Record(0).SetQuantityLimit(5);
    Item({81, kItemTypeRegular, 1.0f, 0, 0x01, 0x01},
         [](ItemRecord& r) { r.SetUInt8(ItemRecord::kTaxQuantityOn, 1); });
    // The limit itself is still taxed: five units at 10 % give 0.50, and the sixth removes the tax
    // from the whole line.
    for (const float units : {5.0f, 6.0f}) {
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(105);
        Add(0, 81, units);
        EXPECT_EQ(Cents(Build(2, 0).GetTaxAmount(0)), units == 5.0f ? 0.5 : 0.0) << units;
    }
}

TEST_F(BillBuilding, DiscountRatesAndTheirCaps) {
    Tax(0, 15.0f);
    Item({90, kItemTypeRegular, 100.0f, 5, 0x01});
    Add(0, 90, 1.0f);
    Bill(0, {1});
    g_orderDoc.LiveData().SetBillByte(0, OrderBillRecord::kDiscountNumber, 1);
    // The value a fixed discount gave the bill when it was chosen.
    g_orderDoc.LiveData().SetBillFloat(0, OrderBillRecord::kDiscountValue, 0.10f);
    DiscountRecord& discount = g_discountTable.Record(0);
    discount.SetNameText("Rabais");
    struct Case {
        const char* what;
        int8_t type;
        float value;
        uint8_t kind;
        int8_t divisionPercent;
        float rate;
    };
    // The rate is a fraction of the subtotal of 100.00, which carries 15.00 of tax. In the first
    // case 10 % of 115.00 is 11.50, hence 0.115. A type 1 discount takes the percentage of the
    // item's division: 120 % is held to 1.0 for kind 2, whose limit is the subtotal, and to 1.15
    // for kinds 1 and 3, whose limit includes the taxes.
    const Case cases[] = {
        {"kind 3 takes its rate off the taxes", 3, 0.10f, 3, 0, 0.115f},
        {"capped at the subtotal", 1, 0, 2, 120, 1.0f},
        {"kind 1 capped with the taxes", 1, 0, 1, 120, 1.15f},
        {"kind 3 capped with the taxes", 1, 0, 3, 120, 1.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        discount.SetType(c.type);
        discount.SetValueField(c.value);
        discount.SetKind(c.kind);
        g_divisionTable.Record(5).SetDiscountByte(0, c.divisionPercent);
        const BillDataBlock& b = Build(0, 0);
        EXPECT_NEAR(b.GetDiscountRate(), c.rate, 1e-6);
        // The discount is kept as a rate beside the subtotal and does not reduce it.
        EXPECT_EQ(Cents(b.GetSubtotal()), 100.0);
    }
}

TEST_F(BillBuilding, CappedDiscountSparesTheTipsShareOfTheTax) {
    Tax(0, 5.0f);
    Item({91, kItemTypeRegular, 90.0f, 0, 0x01});
    Add(0, 91, 1.0f);
    Bill(0, {1});
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetBillByte(0, OrderBillRecord::kDiscountNumber, 1);
    d.SetBillFloat(0, OrderBillRecord::kDiscountValue, 0.10f);
    DiscountRecord& discount = g_discountTable.Record(0);
    discount.SetNameText("Rabais");
    discount.SetType(3);
    discount.SetValueField(0.10f);
    discount.SetKind(2);
    EXPECT_EQ(Cents(Build(0, 0).GetTaxAmount(0)), 4.05); // 4.50 less 10 %
    // Tip line 1: 11.1112 % (10.00 on 90.00), taxable, its tax share spared.
    const float tipRate = 11.1112f;
    // Offset 35 is not a multiple of four, so the float is copied byte by byte; storing through a
    // float pointer there would be misaligned.
    std::memcpy(g_settings.GetData() + 35, &tipRate, 4);
    SetByte(60, 1);
    d.SetBillByte(0, OrderBillRecord::kTipLine, 1);
    const BillDataBlock& b = Build(0, 0);
    // The discount takes 10 % off the 4.50 charged on the item, leaving 4.05, while the 0.50 on
    // the 10.00 tip is added in full. Discounting the tip's tax too would give 4.50. The tax base
    // stays at 90.00, without the tip.
    EXPECT_EQ(Cents(b.GetTaxAmount(0)), 4.55);
    EXPECT_EQ(Cents(b.GetTaxBase(0)), 90.0);
    EXPECT_EQ(b.GetTipLine(), 1);
}

TEST_F(BillBuilding, HeaderTicketTimesAndIndexes) {
    Item({95, kItemTypeRegular, 3.0f});
    OrderDataRecord& d = g_orderDoc.LiveData();
    // Quick service: the ticket is the invoice number modulo 100.
    d.SetOrderNumber(50);
    Add(0, 95, 1.0f);
    d.SetBillInt32(0, OrderBillRecord::kInvoiceNumber, 1234);
    d.SetBillByte(0, OrderBillRecord::kCallNumber, 77);
    // Byte 31 chooses the ticket's source: with 1 it is 1234 modulo 100, or 34, and with 2 it is
    // the call number. In mode 1 the ticket and the bill number are both 0, even though the bill
    // record has an invoice number.
    SetByte(31, 1);
    EXPECT_EQ(Build(0, 0).GetTicketNumber(), 34);
    SetByte(31, 2);
    EXPECT_EQ(Build(0, 0).GetTicketNumber(), 77);
    EXPECT_EQ(Build(1, 0).GetTicketNumber(), 0);
    EXPECT_EQ(Build(0, 0).GetBillNumber(), 1234);
    EXPECT_EQ(Build(1, 0).GetBillNumber(), 0);

    // Times: the opening time with byte 559 on a table order, else the bill
    // record's (mode 0) or now (modes 1 and 2).
    d.SetOrderNumber(105);
    // The opening time is ten minutes ago and the bill's time one minute ago, so each expected
    // value points to a single source.
    d.SetOpeningTime(static_cast<int32_t>(kNowSeconds) - 600);
    d.SetBillInt32(0, OrderBillRecord::kTime, static_cast<int32_t>(kNowSeconds) - 60);
    Bill(0, {1});
    EXPECT_EQ(Build(0, 0).GetTime(), kNowSeconds - 60);
    EXPECT_EQ(Build(1, 0).GetTime(), kNowSeconds);
    SetByte(559, 1);
    EXPECT_EQ(Build(1, 0).GetTime(), kNowSeconds - 600);
    // A time of 12 is rejected, and the build falls back to the present even in mode 0.
    d.SetBillInt32(0, OrderBillRecord::kTime, 12);
    SetByte(559, 0);
    EXPECT_EQ(Build(0, 0).GetTime(), kNowSeconds); // not a valid time

    // A delivery taken with a client: bills 0 and 2 have lines, bill 1 none.
    g_orderDoc.Clear();
    d.SetOrderNumber(-8);
    d.SetOrderMode(3);
    d.SetOrderState(4242);
    Add(0, 95, 1.0f);
    Add(2, 95, 1.0f);
    Bill(0, {1});
    Bill(1, {2});
    Bill(2, {3});
    // Bill 1 points at seat 1, which has no lines, so it is skipped: bill 2 becomes index 1 out of
    // 2. The order state serves as the client number here.
    const CBill* bill = g_orderDoc.BuildBill(0, 2);
    EXPECT_EQ(bill->GetBillIndex(), 1);
    EXPECT_EQ(bill->GetBillCount(), 2);
    EXPECT_EQ(bill->Data().GetClientNumber(), 4242);
    EXPECT_EQ(bill->Data().GetKind(), 3);
    // Any other order keeps the bill number and counts every used bill.
    d.SetOrderMode(0);
    bill = g_orderDoc.BuildBill(0, 2);
    EXPECT_EQ(bill->GetBillIndex(), 2);
    EXPECT_EQ(bill->GetBillCount(), 3);
}

TEST_F(BillBuilding, PaymentsRoomChargeAndModes) {
    Item({96, kItemTypeRegular, 3.0f});
    OrderDataRecord& d = g_orderDoc.LiveData();
    Add(4, 96, 1.0f);
    Bill(4, {5});
    // The payment goes into slot 1, not slot 0: modes are one byte apart, amounts and references
    // four.
    d.SetBillByte(4, OrderBillRecord::kPaymentModes + 1, 35);
    d.SetBillFloat(4, OrderBillRecord::kPaymentAmounts + 4, 3.0f);
    d.SetBillInt32(4, OrderBillRecord::kPaymentRefs + 4, 991);
    d.SetText(OrderDataRecord::BillAt(4) + OrderBillRecord::kRoomNumber, 16, "Suite 12");
    // The guest number is read from the leading digits of its text, so "7b" gives 7.
    d.SetText(OrderDataRecord::BillAt(4) + OrderBillRecord::kGuestNumberText, 5, "7b");
    d.SetText(OrderDataRecord::BillAt(4) + OrderBillRecord::kFolioText, 6, "4021");
    d.SetText(OrderDataRecord::BillAt(4) + OrderBillRecord::kGuestName, 16, "Lemieux");
    d.SetText(OrderDataRecord::BillAt(4) + OrderBillRecord::kDiscountRef, 20, "REF-9");
    d.SetBillByte(4, OrderBillRecord::kTipLine, 2);
    d.SetBillByte(4, OrderBillRecord::kDiscountNumber, 4);
    d.SetBillInt16(4, OrderBillRecord::kMemberNumber, 31);
    // Payments, room details and tip line come through in the three modes, but the discount and
    // member numbers are carried in mode 0 alone.
    for (int32_t mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(mode);
        const CBill* bill = g_orderDoc.BuildBill(mode, 4);
        const BillDataBlock& b = bill->Data();
        EXPECT_EQ(b.GetPaymentMode(1), 35);
        EXPECT_EQ(b.GetPaymentAmount(1), 3.0f);
        EXPECT_EQ(b.GetPaymentReference(1), 991);
        EXPECT_STREQ(bill->GetRoomNumber(), "Suite 12");
        EXPECT_EQ(b.GetGuestNumber(), 7);
        EXPECT_EQ(b.GetFolioNumber(), 4021);
        EXPECT_EQ(b.GetTipLine(), 2);
        EXPECT_STREQ(bill->GetDiscountReference(), "REF-9");
        EXPECT_EQ(b.GetDiscountNumber(), mode == 0 ? 4 : 0);
        EXPECT_EQ(b.GetMemberNumber(), mode == 0 ? 31 : 0);
        EXPECT_EQ(Amounts(b), (Values{3.0}));
    }
    // A room charge of 0 copies nothing.
    d.SetBillFloat(4, OrderBillRecord::kPaymentAmounts + 4, 0.0f);
    const CBill* bill = g_orderDoc.BuildBill(0, 4);
    EXPECT_STREQ(bill->GetRoomNumber(), "");
    EXPECT_EQ(bill->Data().GetGuestNumber(), 0);
    // The first line of the seat numbered as the bill argument.
    Item({97, kItemTypeRegular, 1.0f});
    Add(0, 97, 1.0f);
    Add(0, 97, 1.0f, OrderLineBlock::kFlagModifier);
    g_orderDoc.BuildBill(1, 4);
    // In mode 1 the two lines of seat 0 come first, so the line of seat 4 is at index 2, with its
    // 3.00.
    EXPECT_EQ(g_orderDoc.GetBillFirstLine(), 2);
    EXPECT_EQ(g_orderDoc.GetBillLineGross(2), 3.0);
    // A bill of fewer lines leaves none of the longer one's amounts behind.
    g_orderDoc.BuildBill(2, 0);
    EXPECT_EQ(g_orderDoc.GetBillLineGross(1), 1.0);
    EXPECT_EQ(g_orderDoc.GetBillLineGross(2), 0.0);
    EXPECT_EQ(g_orderDoc.GetBillLineNet(2), 0.0);
}

TEST_F(BillBuilding, SeatBillsWriteLadderPricesIntoTheOrder) {
    // Ladder 3 (stored as 4 at level 0): 2.00 then 1.50.
    Item({100, kItemTypeRegular, 9.0f},
         [](ItemRecord& r) { r.SetUInt8(ItemRecord::kRemarkQuantities, 4); });
    Item({101, kItemTypeRemarkByQuantity, 1.0f});
    RemarkQuantityRecord& ladder = g_remarkQuantityTable.Record(3);
    ladder.SetInForce(0, 1);
    ladder.SetPrice(0, 0, 2.0f);
    ladder.SetInForce(1, 1);
    ladder.SetPrice(1, 0, 1.5f);
    Add(0, 100, 1.0f);
    Add(0, 101, 1.0f);
    Add(0, 101, 1.0f);
    Add(0, 101, 1.0f); // the third step is not in force
    // The first remark takes 2.00 from the ladder and the second 1.50. The third finds no step in
    // force and keeps its own price of 1.00.
    EXPECT_EQ(Amounts(Build(2, 0)), (Values{9.0, 2.0, 1.5, 1.0}));
    // The build changes the order itself: a line priced by the ladder gets its price stored and
    // this flag set, while the third remark gets neither. The mode 0 build below relies on these
    // stored prices, so the seat build has to come first.
    EXPECT_TRUE(g_orderDoc.IsLineFlag16(0, 1));
    EXPECT_EQ(g_orderDoc.GetLinePrice(0, 1), 2.0);
    EXPECT_EQ(g_orderDoc.GetLinePrice(0, 2), 1.5);
    EXPECT_FALSE(g_orderDoc.IsLineFlag16(0, 3));
    // Any later build prices them at the stored value.
    Bill(0, {1});
    EXPECT_EQ(Amounts(Build(0, 0)), (Values{9.0, 2.0, 1.5, 1.0}));
}
