// The bar link's records and rules without a server: the report and bar
// memory entries against their bytes, the bar balance, the pour and choice
// codes, the employee's lines first, and the whole grams of the weighings.
#include <gtest/gtest.h>

#include "inventory/BarConfig.h"
#include "inventory/BarPluTable.h"
#include "inventory/BarRecords.h"
#include "inventory/BarSizeTable.h"
#include "staff/EmployeeTable.h"
#include "staff/StaffTestSupport.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The type of the value decides how many bytes are written, so callers spell it out, as in
// int16_t{7}. Copying with memcpy also allows the odd offsets of the 11-byte records, where a cast
// pointer would be misaligned.
template <typename T> void Put(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

// A bar of its own for the balance: PLU 0 numbered 10 with size factor 2 at
// size 1 and size-0 item 1234; PLU 1 numbered 11 without factors, sold as
// item 500 + size; PLU 2 numbered 12, inactive.
class BarBalance : public ::testing::Test {
protected:
    // The balance reads all three global tables, so each is zeroed before the few records the
    // cases need are filled in.
    void SetUp() override {
        std::memset(g_barPlus.GetData(), 0, CBarPluTable::kDataSize);
        std::memset(g_barSizes.GetData(), 0, CBarSizeTable::kDataSize);
        std::memset(g_barConfig.GetData(), 0, CBarConfig::kSize);
        // In family 2 an inactive PLU is left out of the balance. The family-1 test overwrites
        // this byte to show the opposite.
        g_barConfig.GetData()[40] = 2; // family 2
        BarPluRecord& factor = g_barPlus.GetPlu(0);
        factor.SetName("Biere");
        factor.SetPluNumber(10);
        factor.SetFlags(1);
        factor.SetSize(0, "25", 1234, 1.0f);
        // The factor 2 makes one unit of size 1 count as two units of size 0. The result is
        // charged as item 1234, so 1240 must not appear.
        factor.SetSize(1, "50", 1240, 2.0f);
        factor.SetPrice(1, 0, 9.0f);
        BarPluRecord& plain = g_barPlus.GetPlu(1);
        plain.SetName("Vin");
        plain.SetPluNumber(11);
        plain.SetFlags(1);
        for (int32_t s = 0; s < 4; ++s)
            plain.SetSize(s, "", 500 + s, 0.0f);
        BarPluRecord& inactive = g_barPlus.GetPlu(2);
        inactive.SetName("Rhum");
        inactive.SetPluNumber(12);
        inactive.SetSize(0, "", 600, 0.0f);
        // Report codes from 10000 on address these products by position, so product 3 is reached
        // as code 10003.
        g_barSizes.GetProduct(3).SetName("Cocktail");
        g_barSizes.GetProduct(3).SetSize(0, "Verre", 8.5f, 700);
    }
    void TearDown() override {
        std::memset(g_barPlus.GetData(), 0, CBarPluTable::kDataSize);
        std::memset(g_barSizes.GetData(), 0, CBarSizeTable::kDataSize);
        std::memset(g_barConfig.GetData(), 0, CBarConfig::kSize);
    }
    // m_count is both the next free slot and the number of entries handed to the balance. Setting
    // it to 0 is enough to start a new report, since older entries beyond the count are not passed
    // on.
    void Add(int32_t key, int32_t poured, int32_t ordered, int32_t code, int32_t size) {
        BarReportEntry e;
        e.Set(1, key, poured, ordered, code, size, 0);
        m_block.SetEntry(m_count++, e);
    }
    BarBalanceOutcome Run(int32_t key = 0) {
        return AccumulateBarBalance(m_block, m_count, key, m_slots);
    }

    BarReportBlock m_block;
    int32_t m_count = 0;
    BarBalanceSlots m_slots;
};

} // namespace

TEST(BarRecords, FieldsSitAtTheirOffsets) {
    BarReportBlock block;
    // Slot 1999 is the last of 2000 entries of 16 bytes. Writing there checks the entry size and
    // the block's length together, and the index 5000 below must be held to this same slot.
    uint8_t* r = block.Bytes() + 1999 * 16;
    Put(r, 0, int16_t{-1});
    Put(r, 2, int16_t{7});
    Put(r, 4, int32_t{-70000});
    Put(r, 8, int32_t{123456});
    Put(r, 12, uint16_t{10150});
    r[14] = 3;
    r[15] = 0xFF;
    const BarReportEntry e = block.GetEntry(5000); // clamped to the last slot
    EXPECT_EQ(e.GetSection(), -1);
    EXPECT_EQ(e.GetKey(), 7);
    EXPECT_EQ(e.GetPoured(), -70000);
    EXPECT_EQ(e.GetOrdered(), 123456);
    EXPECT_EQ(e.GetProductCode(), 10150);
    EXPECT_EQ(e.GetSize(), 3);
    EXPECT_EQ(e.GetLevel(), -1);

    uint8_t file[kBarMemoryFileSize] = {};
    EXPECT_EQ(sizeof file, 2200u);
    // The file holds 200 entries of 11 bytes without padding, 2200 in all, and this is the last
    // one. Code 60000 and kind 255 come back unchanged only if those fields are unsigned.
    uint8_t* m = file + 199 * 11;
    Put(m, 0, int16_t{-3});
    Put(m, 2, uint16_t{60000});
    m[4] = 255;
    Put(m, 5, int16_t{42});
    Put(m, 7, int16_t{10002});
    Put(m, 9, int16_t{3});
    BarMemoryEntry entry;
    std::memcpy(entry.Bytes(), m, 11);
    EXPECT_EQ(entry.GetQuantity(), -3);
    EXPECT_EQ(entry.GetCode(), 60000);
    EXPECT_EQ(entry.GetKind(), 255);
    EXPECT_EQ(entry.GetGroup(), 42);
    EXPECT_EQ(entry.GetRunningBill(), 10002);
    EXPECT_EQ(entry.GetDivisor(), 3);

    // There are 100 slots, so these totals fix the element widths: two bytes for an item, four for
    // a quantity, eight for a price and one for a size tag.
    EXPECT_EQ(sizeof BarBalanceSlots{}.items, 200u);
    EXPECT_EQ(sizeof BarBalanceSlots{}.quantities, 400u);
    EXPECT_EQ(sizeof BarBalanceSlots{}.third, 400u);
    EXPECT_EQ(sizeof BarBalanceSlots{}.converted, 400u);
    EXPECT_EQ(sizeof BarBalanceSlots{}.prices, 800u);
    EXPECT_EQ(sizeof BarBalanceSlots{}.sizeTags, 100u);
    EXPECT_EQ(sizeof BarBalanceSlots{}.seventh, 400u);
}

TEST(BarRecords, ReplyCountsAreHeldToTheBlock) {
    // Any negative count becomes -1 and stays distinct from 0, an empty report. Counts above 2000
    // are cut to the block's capacity.
    const int32_t cases[][2] = {{-1, -1}, {-5, 0}, {0, 0}, {1, 1}, {2000, 2000}, {2001, 2000}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampBarReportCount(c[0]), c[1]) << c[0];
}

TEST_F(BarBalance, UnbalancedPoursBecomeItemsToCharge) {
    struct Case {
        const char* name;
        std::vector<std::vector<int32_t>> entries; // key, poured, ordered, code, size
        std::vector<int32_t> items;
        std::vector<float> quantities;
        std::vector<double> prices;
        std::vector<int32_t> sizeTags;
    };
    // Each entry adds poured minus ordered to the slot of its item. 2 poured against 5 ordered
    // gives -3 of item 502, so a shortfall is kept with its sign. In the size factor case 3 x 2
    // gives 6 units at 9.00 / 2 = 4.50, and the tag 2 is size 1 plus one.
    const Case cases[] = {
        {"poured as ordered", {{0, 3, 3, 11, 0}}, {}, {}, {}, {}},
        {"more ordered than poured", {{0, 2, 5, 11, 2}}, {502}, {-3.0f}, {0.0}, {0}},
        // Size 1 counts two size-0 units at half the size-1 price.
        {"size factor", {{0, 3, 0, 10, 1}}, {1234}, {6.0f}, {4.5}, {2}},
        {"summed then cancelled", {{0, 4, 1, 11, 0}, {0, 1, 4, 11, 0}}, {}, {}, {}, {}},
        {"summed", {{0, 4, 1, 11, 0}, {0, 2, 0, 11, 0}}, {500}, {5.0f}, {0.0}, {0}},
        // The first slot goes: the second moves down.
        {"a cancelled slot closes up",
         {{0, 1, 0, 11, 0}, {0, 1, 0, 11, 1}, {0, 0, 1, 11, 0}},
         {501},
         {1.0f},
         {0.0},
         {0}},
        {"inactive, missing, nothing named",
         {{0, 5, 0, 12, 0}, {0, 5, 0, 99, 0}, {0, 5, 0, 10150, 0}},
         {},
         {},
         {},
         {}},
        {"volumetric", {{0, 2, 0, 10003, 0}}, {700}, {2.0f}, {0.0}, {0}},
    };
    for (const Case& c : cases) {
        m_count = 0;
        // Fresh slots keep the items of the previous case out of this one, whether or not the
        // balance clears them itself.
        m_slots = BarBalanceSlots{};
        for (const auto& e : c.entries)
            Add(e[0], e[1], e[2], e[3], e[4]);
        const BarBalanceOutcome outcome = Run();
        EXPECT_EQ(outcome, c.items.empty() ? BarBalanceOutcome::Balanced : BarBalanceOutcome::Open)
            << c.name;
        for (size_t j = 0; j < c.items.size(); ++j) {
            EXPECT_EQ(m_slots.items[j], c.items[j]) << c.name;
            EXPECT_EQ(m_slots.quantities[j], c.quantities[j]) << c.name;
            EXPECT_DOUBLE_EQ(m_slots.prices[j], c.prices[j]) << c.name;
            EXPECT_EQ(m_slots.sizeTags[j], c.sizeTags[j]) << c.name;
            // The converted mark goes with the size tag: both are set where a size factor was
            // applied and both stay 0 otherwise.
            EXPECT_EQ(m_slots.converted[j], c.sizeTags[j] != 0 ? 1 : 0) << c.name;
        }
        // Item 0 follows the last used slot. After a cancelled slot closes up, this also proves
        // that the place the moved item came from was cleared.
        EXPECT_EQ(m_slots.items[c.items.size()], 0) << c.name;
    }
}

TEST_F(BarBalance, FamilyOneBalancesInactivePlusAndKeysFilterEntries) {
    // Family 1 does not look at the active flag, so PLU 12 is now balanced and its five pours are
    // charged as item 600.
    g_barConfig.GetData()[40] = 1;
    Add(0, 5, 0, 12, 0);
    EXPECT_EQ(Run(), BarBalanceOutcome::Open);
    EXPECT_EQ(m_slots.items[0], 600);

    // Operator keys in use: only the employee's key counts.
    g_barConfig.GetData()[40] = 2;
    // Bit 0 of byte 49 makes the key count. With key 4 asked for, the five pours under key 3 are
    // skipped and only the two of item 501 remain.
    g_barConfig.GetData()[49] = 0x01;
    m_count = 0;
    m_slots = BarBalanceSlots{};
    Add(3, 5, 0, 11, 0);
    Add(4, 2, 0, 11, 1);
    EXPECT_EQ(Run(4), BarBalanceOutcome::Open);
    EXPECT_EQ(m_slots.items[0], 501);
    EXPECT_EQ(m_slots.quantities[0], 2.0f);
    EXPECT_EQ(m_slots.items[1], 0);
}

TEST_F(BarBalance, TheHundredAndFirstItemStopsTheBalance) {
    // The new PLUs start at position 10 and number 100, clear of the fixture's own. Each sells a
    // different item, so no two entries share a slot: 100 fit, up to item 1099, and the next one
    // stops the run. The slots are then only partly filled, so a caller has to look at the outcome
    // before using them.
    for (int32_t p = 0; p < 102; ++p) {
        BarPluRecord& r = g_barPlus.GetPlu(10 + p);
        r.SetName("P");
        r.SetPluNumber(100 + p);
        r.SetFlags(1);
        r.SetSize(0, "", 1000 + p, 0.0f);
        Add(0, 1, 0, 100 + p, 0);
    }
    EXPECT_EQ(Run(), BarBalanceOutcome::OutOfMemory);
    EXPECT_EQ(m_slots.items[99], 1099);
    // A slot written before stays as it was.
    EXPECT_EQ(m_slots.quantities[0], 1.0f);
}

TEST(BarMemory, CodesAndPourTexts) {
    int32_t position = 0;
    int32_t size = 0;
    // Pour codes start at 100 and give each PLU four sizes: 109 - 100 = 9, which is 2 x 4 + 1, so
    // position 2 and size 1.
    DecodeBarPour(109, &position, &size);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(size, 1);
    int32_t popup = 0;
    int32_t qualifier = 0;
    int32_t choice = 0;
    // popup x 350 + qualifier x 35 + choice: 1085 is 3 x 350 + 1 x 35.
    DecodeBarChoice(1085, &popup, &qualifier, &choice);
    EXPECT_EQ(popup, 3);
    EXPECT_EQ(qualifier, 1);
    EXPECT_EQ(choice, 0);
    // 1149 less 3 x 350 leaves 99, which is 2 x 35 + 29.
    DecodeBarChoice(1120 + 29, &popup, &qualifier, &choice);
    EXPECT_EQ(popup, 3);
    EXPECT_EQ(qualifier, 2);
    EXPECT_EQ(choice, 29);

    struct Case {
        int32_t quantity;
        int32_t divisor;
        bool grouping;
        int32_t count;
        const char* size;
    };
    // Grouping needs the flag, a divisor above 1 and at least one full group. 7 by 3 shows 2
    // groups and the odd unit is not shown, while 2 by 3 stays a plain count of 2.
    const Case cases[] = {
        {6, 3, true, 2, "(3 Verre)"}, {6, 1, true, 6, "Verre"},     {2, 3, true, 2, "Verre"},
        {6, 3, false, 6, "Verre"},    {7, 3, true, 2, "(3 Verre)"},
    };
    for (const Case& c : cases) {
        const BarPourText t = FormatBarPour(c.quantity, c.divisor, "Verre", c.grouping);
        EXPECT_EQ(t.count, c.count) << c.quantity << "/" << c.divisor;
        EXPECT_STREQ(t.sizeText, c.size) << c.quantity << "/" << c.divisor;
    }
}

TEST(BarMemory, CurrentEmployeesGroupsComeFirst) {
    ResetEmployees();
    PutEmployee(g_employeeTable, 4, "Luc", "1004", "", 2);
    // Bit 0x40 of profile byte 152 is the right to see one's own lines first. Without it the order
    // is left alone, as the end of this test shows.
    g_employeeTable.GetProfileTable().At(2).SetUInt8(152, 0x40);
    g_employeeTable.SetCurrent(4);
    std::vector<BarMemoryEntry> entries(kBarMemoryEntries);
    // Employee 1's group (order line kind 2), employee 4's group (kind 5)
    // with an item line, an empty entry, a pour after it, then kind 5 again.
    entries[0].Set(1, 30, 2, 1, 0, 0);
    entries[1].Set(1, 100, 0, 1, 0, 1);
    entries[2].Set(2, 31, 5, 2, 0, 0);
    entries[3].Set(1, 32, 254, 2, 0, 0);
    entries[5].Set(1, 104, 0, 0, 0, 1);
    entries[6].Set(1, 33, 5, 3, 0, 0);
    const std::vector<int32_t> expected = {2, 3, 6, 0, 1, 4, 5, 7};

    // Starting from -1 shows up any position the call fails to write; empty entries need an index
    // too, up to 199.
    std::vector<int32_t> order(kBarMemoryEntries, -1);
    EXPECT_EQ(g_barConfig.MoveEmployeeLinesFirst(entries.data(), order.data()), 1);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(order[i], expected[i]) << i;
    EXPECT_EQ(order[199], 199);
    EXPECT_EQ(entries[0].GetCode(), 30); // only the order was written

    // With no order array the entries themselves are rearranged, so this works on a copy and keeps
    // the original for comparison.
    std::vector<BarMemoryEntry> moved = entries;
    EXPECT_EQ(g_barConfig.MoveEmployeeLinesFirst(moved.data(), nullptr), 1);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::memcmp(moved[i].Bytes(), entries[static_cast<size_t>(expected[i])].Bytes(),
                              BarMemoryEntry::kSize),
                  0)
            << i;

    // Without the profile's right the order stays the file's.
    g_employeeTable.GetProfileTable().At(2).SetUInt8(152, 0);
    // A missing right is not a failure: the call still returns 1 and writes the plain order over
    // the earlier one, where order[2] was 6. Only null entries give 0.
    EXPECT_EQ(g_barConfig.MoveEmployeeLinesFirst(entries.data(), order.data()), 1);
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[2], 2);
    EXPECT_EQ(g_barConfig.MoveEmployeeLinesFirst(nullptr, order.data()), 0);
    ResetEmployees();
}

TEST(BarMemory, LinesOutsideTheirTablesShowNothing) {
    ResetEmployees();
    // An order line's kind is the employee's index plus one, so 199, the last index, is named by
    // kind 200.
    PutEmployee(g_employeeTable, 199, "Dernier", "1199", "", 2);
    std::memset(g_barPlus.GetData(), 0, CBarPluTable::kDataSize);
    g_barPlus.GetPlu(1023).SetName("Last");
    BarMemoryEntry entry;
    // Kind 201 is an order line of no employee: a clamp would name 199.
    entry.Set(1, 0, 201, 1, 0, 0);
    BarMemoryLineText line = DescribeBarMemoryLine(entry, true);
    EXPECT_EQ(line.layout, BarMemoryLineText::Layout::Order);
    EXPECT_STREQ(line.right, "");
    entry.Set(1, 0, 200, 1, 0, 0);
    EXPECT_STREQ(DescribeBarMemoryLine(entry, true).right, "Dernier");
    // Pour positions past the PLUs and codes under 100 name no PLU.
    for (int32_t code : {100 + 4 * 1024, 60000, 99, 3}) {
        entry.Set(2, code, 0, 1, 0, 1);
        line = DescribeBarMemoryLine(entry, true);
        EXPECT_EQ(line.layout, BarMemoryLineText::Layout::Pour) << code;
        EXPECT_STREQ(line.right, "") << code;
        EXPECT_STREQ(line.size, "") << code;
    }
    // 4195 is the last valid code, position 1023 with size 3. That size has no name, so the text
    // falls back to S4, counting from one.
    entry.Set(2, 100 + 4 * 1023 + 3, 0, 1, 0, 1);
    EXPECT_STREQ(DescribeBarMemoryLine(entry, true).right, "Last");
    EXPECT_STREQ(DescribeBarMemoryLine(entry, true).size, "S4");
    // Popup 60 and choices 30..34 lie outside the popup table.
    for (int32_t code : {60 * 350, 59 * 350 + 30, 187 * 350 + 34}) {
        entry.Set(1, code, 255, 1, 0, 0);
        EXPECT_STREQ(DescribeBarMemoryLine(entry, true).text, "") << code;
    }
    // Item ids past the catalogue.
    entry.Set(1, 64000, 254, 1, 0, 0);
    EXPECT_STREQ(DescribeBarMemoryLine(entry, true).text, "");
    entry.Set(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(DescribeBarMemoryLine(entry, true).layout, BarMemoryLineText::Layout::None);
    ResetEmployees();
}

TEST(BarMemory, RunningBillNamesAreReadOnlyForCountsOneToAThousand) {
    for (int16_t count : {int16_t{0}, int16_t{-1}, int16_t{1001}, int16_t{2}, int16_t{1000}}) {
        // The reply is the count in two bytes, then all names at ten bytes each, then all numbers
        // at two bytes each. That makes twelve per bill, with the numbers starting at 2 + count x
        // 10.
        std::vector<uint8_t> wire(2 + static_cast<size_t>(count > 0 ? count : 0) * 12, 0);
        std::memcpy(wire.data(), &count, 2);
        if (count > 0) {
            std::memcpy(wire.data() + 2, "Comptoir", 8);
            const int16_t number = 10001;
            std::memcpy(wire.data() + 2 + count * 10, &number, 2);
        }
        size_t at = 0;
        int32_t fields = 0;
        auto names = std::make_unique<RunningBillNames>();
        const int32_t read = ReadRunningBillNames(
            [&](void* buffer, int32_t size) {
                ++fields;
                std::memcpy(buffer, wire.data() + at, static_cast<size_t>(size));
                at += static_cast<size_t>(size);
                return 1;
            },
            *names);
        const bool valid = count >= 1 && count <= 1000;
        EXPECT_EQ(read, valid ? count : 0) << count;
        // A valid count takes three reads: count, names and numbers. After a bad count nothing
        // more may be read, since for 0 and -1 the buffer ends right behind the count.
        EXPECT_EQ(fields, valid ? 3 : 1) << count;
        if (valid) {
            EXPECT_STREQ(names->names[0], "Comptoir");
            EXPECT_EQ(names->numbers[0], 10001);
        }
    }
}

TEST(BarWeighing, WeightsAndBottlesAreWholeGrams) {
    struct Case {
        double kg;
        int32_t grams;
    };
    // Readings go to the nearest gram: cutting off would turn 0.9996 kg into 999. A difference
    // such as 1.165 - 0.5 may miss 0.665 by a last digit and must still give 665. Negative
    // readings keep their sign and are not held to zero.
    const Case readings[] = {{1.001, 1001},        {0.9996, 1000},     {0.0004, 0},
                             {0.665, 665},         {1.165 - 0.5, 665}, {-9999.0, -9999000},
                             {-10000.0, -10000000}};
    for (const Case& c : readings)
        EXPECT_EQ(BarGramsFromKg(c.kg), c.grams) << c.kg;
    // 2 x 0.9 x 70 is 125.99999... in float: still 126 grams.
    EXPECT_EQ(BarBottleGrams(2, 0.9f, 70.0f), 126);
    EXPECT_EQ(BarBottleGrams(2, 0.9, 70), 126);
    // 0.9f lies just under 0.9, so the product is about 94.4999975 rather than 94.5 and gives 94.
    EXPECT_EQ(BarBottleGrams(1.5, 0.9f, 70.0f), 94);
    EXPECT_EQ(BarBottleGrams(-2, 0.9f, 70.0f), -126);
    // 1350 g at 0.9 g a unit are confirmed as 1500 units.
    EXPECT_EQ(BarUnitsOfGrams(1350, 0.9f), 1500);
    // 1.1f lies just above 1.1, so the quotient is slightly under 1000 and cutting it off would
    // give 999.
    EXPECT_EQ(BarUnitsOfGrams(1100, 1.1f), 1000);
    // The calibration sends ten times the ratio, whole.
    EXPECT_EQ(BarRatioTimes10(665 / 70.0), 95);
    // The rounding comes after the multiplication: 94.999 becomes 95, whereas rounding 9.4999
    // first would send 90.
    EXPECT_EQ(BarRatioTimes10(9.4999), 95);
    EXPECT_EQ(BarRatioTimes10(0.9f), 9);
}
