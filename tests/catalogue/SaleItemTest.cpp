// The sale item against the bytes of its 279-byte record: the accessors and
// their clamps, the type tests, taxes, availability, the price-mode windows,
// the time price under the Paris time zone and the pseudo item of a popup
// answer. Offsets are written here as literal numbers, so a wrong layout
// constant fails.
#include "CatalogueTestSupport.h"

#include "catalogue/PopupTable.h"
#include "catalogue/TaxTable.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(SaleItem, ResetRecordHoldsTheDefaults) {
    CSaleItem item;
    EXPECT_FALSE(item.IsLoaded());
    // One byte of the first price is changed beforehand, so the zero found there below comes from
    // ResetRecord and not from the constructor.
    item.Record().SetUInt8(50, 7);
    item.ResetRecord();
    EXPECT_FALSE(item.IsLoaded()); // the loaded flag is not touched
    for (int32_t i = 0; i < 279; ++i) {
        // Bytes 136 to 139 hold a weekday mask for each price mode, and 127 sets all seven day
        // bits. Bytes 129 to 133 hold the flags of the five taxes, where 1 means that the tax
        // applies.
        const uint8_t expected = (i >= 136 && i <= 139) ? 127 : (i >= 129 && i <= 133) ? 1 : 0;
        ASSERT_EQ(item.Record().GetUInt8(i), expected) << "byte " << i;
    }
    EXPECT_TRUE(item.IsRegular());
    EXPECT_FLOAT_EQ(item.GetPrice(0, 0), 0.0f);
    for (int32_t t = 0; t < 5; ++t)
        EXPECT_TRUE(item.IsTaxedBy(t, 0));
    for (int32_t day = 0; day < 7; ++day)
        for (int32_t mode = 0; mode < 4; ++mode)
            EXPECT_TRUE(item.IsAvailableOnDay(day, mode));
    // Byte 134 is 0: not for sale until the server says so.
    EXPECT_FALSE(item.TestAvailability(0));

    EXPECT_EQ(item.ResetAsPseudoItem(), 1);
    EXPECT_TRUE(item.IsLoaded());
    EXPECT_EQ(item.Record().GetUInt8(173), 255);
    EXPECT_EQ(item.Record().GetUInt8(136), 127);

    CSaleItem copy;
    // The loaded flag lives outside the 279 bytes, so CopyFrom has to carry it separately and the
    // byte compare alone would not notice its loss.
    copy.CopyFrom(item);
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(std::memcmp(copy.Record().Bytes(), item.Record().Bytes(), 279), 0);
}

// Runs each listed type test against each listed code, so a test that accepts one code too many
// fails just like one that misses a code. A new type code has to go into the rows it belongs to
// and into the list of codes in the loop.
TEST(SaleItem, TypeTestsByCode) {
    // Every test with the codes it is true for.
    const struct {
        bool (CSaleItem::*test)() const;
        std::initializer_list<int32_t> codes;
        const char* name;
    } cases[] = {
        {&CSaleItem::IsRegular, {0}, "IsRegular"},
        {&CSaleItem::IsShiftItem, {1}, "IsShiftItem"},
        {&CSaleItem::IsModifier, {2}, "IsModifier"},
        {&CSaleItem::IsTwoForOne, {3, 18}, "IsTwoForOne"},
        {&CSaleItem::IsTwoForOneItem, {18}, "IsTwoForOneItem"},
        {&CSaleItem::IsCustomerCounter, {4}, "IsCustomerCounter"},
        {&CSaleItem::IsMiscItem, {5, 19}, "IsMiscItem"},
        {&CSaleItem::IsNegativeMisc, {19}, "IsNegativeMisc"},
        {&CSaleItem::IsScaleItem, {6}, "IsScaleItem"},
        {&CSaleItem::IsIncludedItem, {7}, "IsIncludedItem"},
        {&CSaleItem::IsNoneType, {8}, "IsNoneType"},
        {&CSaleItem::IsRemark, {9, 17}, "IsRemark"},
        {&CSaleItem::IsRemarkByQuantity, {17}, "IsRemarkByQuantity"},
        {&CSaleItem::IsTare, {10}, "IsTare"},
        {&CSaleItem::IsMessage, {11}, "IsMessage"},
        {&CSaleItem::IsPerpetual, {12}, "IsPerpetual"},
        {&CSaleItem::IsAdmission, {13}, "IsAdmission"},
        {&CSaleItem::IsDiscountItem, {14}, "IsDiscountItem"},
        {&CSaleItem::IsDiscount, {15}, "IsDiscount"},
        {&CSaleItem::IsMiscMessage, {16}, "IsMiscMessage"},
        {&CSaleItem::IsPerpetualRemark, {20}, "IsPerpetualRemark"},
        {&CSaleItem::IsClientLinked, {21}, "IsClientLinked"},
        {&CSaleItem::IsMainGroupType, {0, 6, 9, 17, 12, 13, 2, 7, 5, 19}, "IsMainGroupType"},
    };
    for (const auto& c : cases) {
        // 22 and 255 stand in no row, so each test must answer false for them; 255 is the code
        // that a pseudo item carries.
        for (int32_t code : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                             12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 255}) {
            CSaleItem item;
            item.Record().SetUInt8(173, static_cast<uint8_t>(code));
            bool expected = false;
            for (int32_t k : c.codes)
                expected = expected || k == code;
            EXPECT_EQ((item.*c.test)(), expected) << c.name << " of code " << code;
        }
    }
}

TEST(SaleItem, PlainModifierHasNoPopupAndNoRemarkPage) {
    MenuCountScope menus(2);
    CSaleItem item;
    item.Record().SetUInt8(173, 2);
    EXPECT_TRUE(item.IsPlainModifier());
    // Page 4 is the last of the five int16 remark pages that start at 243. A negative page number
    // counts as a page too, so the modifier is no longer plain.
    item.Record().SetInt16(243 + 2 * 4, -5);
    EXPECT_FALSE(item.IsPlainModifier());
    item.Record().SetInt16(243 + 2 * 4, 0);
    item.Record().SetInt8(175, 3);
    EXPECT_FALSE(item.IsPlainModifier());
    // Equal popup bytes leave no second popup, but the first is one.
    item.Record().SetInt8(174, 3);
    EXPECT_FALSE(item.IsPlainModifier());
    // With popups and pages all cleared, type 0 is the one thing left that can refuse: the item
    // has to be a modifier in the first place.
    item.Record().SetUInt8(173, 0);
    item.Record().SetInt8(174, 0);
    item.Record().SetInt8(175, 0);
    EXPECT_FALSE(item.IsPlainModifier());
}

TEST(SaleItem, TextsAreReadWithinTheirFields) {
    CSaleItem item;
    // A description and a code that fill their fields without a NUL.
    std::memset(item.Record().Bytes(), 'A', 25);
    std::memset(item.Record().Bytes() + 25, 'B', 25);
    std::memset(item.Record().Bytes() + 140, 'C', 20);
    item.Record().SetUInt8(160, 'D');
    EXPECT_TRUE(item.HasName());
    // GetName ends the text by writing a NUL into the last byte of the field, in the record
    // itself, so 24 of the 25 characters are left. Reading a name can therefore change the
    // record's bytes. GetCode does the same at byte 159.
    EXPECT_EQ(std::string(item.GetName()), std::string(24, 'A'));
    EXPECT_EQ(item.Record().GetUInt8(24), 0);
    EXPECT_EQ(std::string(item.GetCode()), std::string(19, 'C'));
    EXPECT_EQ(item.Record().GetUInt8(159), 0);
    item.Record().SetUInt8(0, 0);
    EXPECT_FALSE(item.HasName());
}

TEST(SaleItem, FieldAccessorsAndClamps) {
    MenuCountScope menus(3);
    CSaleItem item;
    ItemRecord& r = item.Record();
    // Sixteen floats from offset 50, with the four price modes side by side within a level. The
    // value level * 10 + mode differs for each pair, so a swapped index shows: level 2, mode 1
    // lies at 50 + 32 + 4 = 86 and reads 21.
    for (int32_t level = 0; level < 4; ++level)
        for (int32_t mode = 0; mode < 4; ++mode)
            r.SetFloat(50 + 16 * level + 4 * mode, static_cast<float>(level * 10 + mode));
    r.SetFloat(271, 8.25f);
    EXPECT_FLOAT_EQ(item.GetPrice(2, 1), 21.0f);
    EXPECT_FLOAT_EQ(item.GetPrice(7, -2), 30.0f); // level 3, mode 0
    EXPECT_FLOAT_EQ(item.GetPrice(-1, 9), 3.0f);  // level 0, mode 3
    EXPECT_FLOAT_EQ(item.GetRegularPrice(), 8.25f);

    // A row writes a raw value at an offset and reads it back through one accessor. The width
    // matters for values such as 250, which would turn negative in a signed byte.
    struct Case {
        const char* what;
        size_t offset;
        int32_t width; // 1 signed byte, -1 unsigned byte, 2 int16
        int32_t stored;
        int32_t (*read)(const CSaleItem&);
        int32_t expected;
    };
    // Values out of range come back as the nearest limit: 120 gives division 99 and -3 gives 0.
    // Remark pages keep their sign, so -450 gives -300, while a negative next screen gives 0.
    // Value 275 is read as unsigned, so the stored bits of -1 give 65,535.
    const Case cases[] = {
        {"division", 114, 1, 42, [](const CSaleItem& i) { return i.GetDivision(); }, 42},
        {"division above", 114, 1, 120, [](const CSaleItem& i) { return i.GetDivision(); }, 99},
        {"division below", 114, 1, -3, [](const CSaleItem& i) { return i.GetDivision(); }, 0},
        {"countdown", 168, 1, 60, [](const CSaleItem& i) { return i.GetCountdown(); }, 60},
        {"countdown above", 168, 1, 61, [](const CSaleItem& i) { return i.GetCountdown(); }, 60},
        {"countdown below", 168, 1, -1, [](const CSaleItem& i) { return i.GetCountdown(); }, 0},
        {"course", 119, 1, 11, [](const CSaleItem& i) { return i.GetByte119(); }, 10},
        {"course none", 119, 1, -4, [](const CSaleItem& i) { return i.GetByte119(); }, 0},
        {"combo", 121, 1, 101, [](const CSaleItem& i) { return i.GetByte121(); }, 100},
        {"count per unit", 118, -1, 250, [](const CSaleItem& i) { return i.GetByte118(); }, 250},
        {"ladder level 2", 207, -1, 199, [](const CSaleItem& i) { return i.GetLevelValue(2); },
         199},
        {"ladder above", 208, -1, 230, [](const CSaleItem& i) { return i.GetLevelValue(9); }, 200},
        {"ladder level -1", 205, -1, 4, [](const CSaleItem& i) { return i.GetLevelValue(-1); }, 4},
        {"scale value", 161, 2, -250, [](const CSaleItem& i) { return i.GetScaleValue(); }, -250},
        {"delay", 275, 2, -1, [](const CSaleItem& i) { return i.GetValue275(); }, 65535},
        {"remark page", 243, 2, 450, [](const CSaleItem& i) { return i.GetRemarkPage(0); }, 300},
        {"remark page negative", 243 + 8, 2, -450,
         [](const CSaleItem& i) { return i.GetRemarkPage(4); }, -300},
        {"remark page clamped index", 243 + 8, 2, 17,
         [](const CSaleItem& i) { return i.GetRemarkPage(9); }, 17},
        {"next screen", 253, 2, 301, [](const CSaleItem& i) { return i.GetNextScreen(); }, 300},
        {"next screen negative", 253, 2, -5, [](const CSaleItem& i) { return i.GetNextScreen(); },
         0},
    };
    for (const Case& c : cases) {
        // Several rows share an offset, so each starts from a new item and sees only its own
        // value.
        CSaleItem fresh;
        if (c.width == 1)
            fresh.Record().SetInt8(c.offset, static_cast<int8_t>(c.stored));
        else if (c.width == -1)
            fresh.Record().SetUInt8(c.offset, static_cast<uint8_t>(c.stored));
        else
            fresh.Record().SetInt16(c.offset, static_cast<int16_t>(c.stored));
        EXPECT_EQ(c.read(fresh), c.expected) << c.what;
    }

    // The flags and single bytes.
    r.SetUInt8(277, 5);
    r.SetUInt8(278, 0x03);
    r.SetUInt8(120, 0x02);
    r.SetUInt8(171, 1);
    r.SetUInt8(169, 2);
    r.SetUInt8(170, 1);
    r.SetUInt8(163, 9);
    r.SetUInt8(164, 0);
    r.SetUInt8(176, 0x50);
    EXPECT_FLOAT_EQ(item.GetTaxQuantity(), 6.0f);
    EXPECT_TRUE(item.IsTaxQuantityActive());
    EXPECT_TRUE(item.CountsForTip());
    EXPECT_TRUE(item.AsksQuantity());
    EXPECT_FALSE(item.IsDecimalQuantity()); // only 1 means yes
    EXPECT_TRUE(item.IsDoubleWidth());
    EXPECT_TRUE(item.IsByte163Set());
    EXPECT_TRUE(item.IsByte164Zero());
    EXPECT_TRUE(item.IsFullSizeInvoice());
    EXPECT_TRUE(item.IsPackage());
    // Both bytes stay nonzero but hold other bits, and the answers turn to false: the readers look
    // at bits, not at whether the byte is zero.
    r.SetUInt8(120, 0x01);
    r.SetUInt8(176, 0x01);
    EXPECT_FALSE(item.CountsForTip());
    EXPECT_FALSE(item.IsFullSizeInvoice());
    EXPECT_FALSE(item.IsPackage());
}

TEST(SaleItem, PopupsAndRemarkPages) {
    MenuCountScope menus(3);
    // Stored popup numbers and what GetPopup makes of them. Each is clamped to -60..60 with its
    // sign kept, so 90 gives 60 and -100 gives -60, and a second number equal to the first reads
    // as 0.
    const struct {
        int8_t first;
        int8_t second;
        int32_t entry0;
        int32_t entry1;
        bool hasPopups;
    } cases[] = {
        {5, 5, 5, 0, true},                          // equal bytes: no second popup
        {0, 0, 0, 0, false},     {0, 4, 0, 4, true}, // the second alone counts
        {-3, 90, -3, 60, true}, // modifier answers of popup 2; the second clamped
        {-100, 1, -60, 1, true},
    };
    for (const auto& c : cases) {
        CSaleItem item;
        item.Record().SetInt8(174, c.first);
        item.Record().SetInt8(175, c.second);
        EXPECT_EQ(item.GetPopup(0), c.entry0) << int(c.first) << "," << int(c.second);
        EXPECT_EQ(item.GetPopup(1), c.entry1) << int(c.first) << "," << int(c.second);
        // The index is clamped to 0 and 1, so a bad one gives the nearer popup and not an error.
        EXPECT_EQ(item.GetPopup(-5), c.entry0);
        EXPECT_EQ(item.GetPopup(7), c.entry1);
        EXPECT_EQ(item.HasPopups(), c.hasPopups);
        EXPECT_EQ(item.IsPopupNegative(0), c.entry0 < 0);
    }

    CSaleItem item;
    EXPECT_FALSE(item.HasRemarkPages(0));
    // Offset 247 is page 2, as 243 + 2 * 2. With argument 0 a page of either sign counts, with 1
    // only a positive one, so -7 passes the first check and fails the second.
    item.Record().SetInt16(247, -7);
    EXPECT_TRUE(item.HasRemarkPages(0));
    EXPECT_FALSE(item.HasRemarkPages(1)); // only a modifier page
    EXPECT_TRUE(item.IsRemarkPageNegative(2));
    item.Record().SetInt16(251, 12);
    EXPECT_TRUE(item.HasRemarkPages(1));
    EXPECT_FALSE(item.HasNextScreen());
    item.Record().SetInt16(253, 102);
    EXPECT_TRUE(item.HasNextScreen());
    EXPECT_EQ(item.GetNextScreen(), 102);
}

TEST(SaleItem, TaxFlagsAndTheDefinedTaxes) {
    CSaleItem item;
    item.ResetRecord();
    // Byte 129 + t belongs to tax t: bit 0 says that it applies, bit 1 that quantity can waive it.
    // The second argument of IsTaxedBy says whether the waiver is in force, so tax 0 with both
    // bits set is charged for 0 and not for 1.
    item.Record().SetUInt8(129, 0x03); // tax 0 applies, waived by quantity
    item.Record().SetUInt8(130, 0x01);
    item.Record().SetUInt8(131, 0x02); // tax 2: waived, but does not apply
    item.Record().SetUInt8(132, 0x00);
    item.Record().SetUInt8(133, 0x01);
    EXPECT_TRUE(item.IsTaxExempt(0));
    EXPECT_TRUE(item.IsTaxedBy(0, 0));
    EXPECT_FALSE(item.IsTaxedBy(0, 1));
    EXPECT_TRUE(item.IsTaxedBy(1, 1)); // not exempt: waive changes nothing
    EXPECT_FALSE(item.IsTaxedBy(2, 0));
    EXPECT_FALSE(item.IsTaxedBy(3, 0));
    EXPECT_TRUE(item.IsTaxedBy(9, 0)); // tax 4
    EXPECT_TRUE(item.IsTaxExempt(-3)); // tax 0

    // Only defined taxes make an item taxable: taxes 1 and 4 here.
    std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
    // The item's flags still name taxes 0, 1 and 4, yet none of them is defined in the emptied
    // table, so the mask is 0.
    EXPECT_FALSE(item.IsTaxable());
    EXPECT_EQ(item.GetTaxMask(), 0);
    for (int32_t t : {1, 3, 4}) {
        g_taxTable.Record(t).SetNameText("TVA");
        g_taxTable.Record(t).SetRatePercent(5.5f);
    }
    EXPECT_TRUE(item.IsTaxable());
    // Bits 1 and 4 make 2 + 16 = 0x12. Tax 3 is defined but the item's byte 132 is 0; tax 0 has
    // its flag but no definition. A tax counts only with both.
    EXPECT_EQ(item.GetTaxMask(), 0x12);
    item.Record().SetUInt8(130, 0);
    item.Record().SetUInt8(133, 0);
    EXPECT_FALSE(item.IsTaxable());
    // The tax table is global, so it is emptied again for the tests that follow. A failed EXPECT
    // does not end the test, so this line is still reached.
    std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
}

TEST(SaleItem, AvailabilityByLevelAndWeekday) {
    CSaleItem item;
    item.ResetRecord();
    item.Record().SetInt8(134, 1);
    // Byte 117 is a mask of the price levels that are shut out, with bit n for level n: 0x04 bars
    // level 2 alone, and 0x01 bars level 0.
    item.Record().SetUInt8(117, 0x04); // not at price level 2
    EXPECT_TRUE(item.TestAvailability(0));
    EXPECT_TRUE(item.TestAvailability(1));
    EXPECT_FALSE(item.TestAvailability(2));
    EXPECT_TRUE(item.TestAvailability(3));
    item.Record().SetUInt8(117, 0x01);
    EXPECT_FALSE(item.TestAvailability(0));
    item.Record().SetInt8(134, 2); // only 1 means available
    // Level 1 is not barred by the 0x01 still in byte 117, so this refusal comes from byte 134.
    EXPECT_FALSE(item.TestAvailability(1));

    // Bit 0 is Sunday and bit 6 Saturday: 0x01 + 0x40 = 0x41. Each price mode has its own mask at
    // 136 + mode, so mode 1 is still available on day 3.
    item.Record().SetUInt8(136 + 2, 0x41); // mode 2: Sunday and Saturday only
    EXPECT_TRUE(item.IsAvailableOnDay(0, 2));
    EXPECT_FALSE(item.IsAvailableOnDay(3, 2));
    EXPECT_TRUE(item.IsAvailableOnDay(6, 2));
    EXPECT_TRUE(item.IsAvailableOnDay(12, 2)); // day clamped to Saturday
    EXPECT_TRUE(item.IsAvailableOnDay(3, 1));
    item.Record().SetUInt8(136 + 3, 0);
    EXPECT_FALSE(item.IsAvailableOnDay(1, 7)); // mode clamped to 3
}

TEST(SaleItem, PriceModeWindows) {
    ParisClock clock;
    const int64_t now = 1790000000;
    // Window w takes nine bytes from 187 + 9 * w: start, end, then the mode in one byte. The
    // second window thus begins at 196 and has its mode at 204.
    auto window = [](CSaleItem& item, int w, int64_t start, int64_t end, int8_t mode) {
        item.Record().SetInt32(187 + 9 * w, static_cast<int32_t>(start));
        item.Record().SetInt32(187 + 9 * w + 4, static_cast<int32_t>(end));
        item.Record().SetInt8(187 + 9 * w + 8, mode);
    };
    // The first window that holds now and has a mode in 0..3 decides, even when the second holds
    // now too. The end is exclusive: now + 1 still holds in its last second, now itself does not.
    // With the smallest end, subtracting 1 in 32 bits would overflow.
    const struct {
        const char* what;
        int64_t start0, end0;
        int8_t mode0;
        int64_t start1, end1;
        int8_t mode1;
        int32_t expected;
    } cases[] = {
        {"no window", 0, 0, 0, 0, 0, 0, 7},
        {"first holds now", now - 60, now + 60, 2, now - 60, now + 60, 3, 2},
        {"mode 4 ignored, second taken", now - 60, now + 60, 4, now - 10, now + 10, 1, 1},
        {"last second", now - 60, now + 1, 3, 0, 0, 0, 3},
        {"ended", now - 60, now, 3, 0, 0, 0, 7},
        {"end equal start", now, now, 1, 0, 0, 0, 7},
        {"not begun", now + 5, now + 60, 2, 0, 0, 0, 7},
        {"negative mode", now - 5, now + 60, -1, 0, 0, 0, 7},
        {"smallest end", now - 5, INT32_MIN, 1, 0, 0, 0, 7},
    };
    for (const auto& c : cases) {
        // Set just before each read: the host clock moves on meanwhile.
        CSaleItem item;
        window(item, 0, c.start0, c.end0, c.mode0);
        window(item, 1, c.start1, c.end1, c.mode1);
        ParisClock::SetUtc(now);
        // 7 is the caller's fallback, returned when neither window applies. It lies outside 0..3,
        // so it cannot be mistaken for a mode read from a window.
        EXPECT_EQ(item.GetScheduledValue(7), c.expected) << c.what;
    }
}

// Builds an item whose price moves during a period of the day. The arguments from and to are
// minutes after local midnight, step is the interval in minutes and variance the amount added per
// full step; bit 0 of byte 209 switches it on. The reset leaves no second popup, which would
// switch it off again.
CSaleItem TimePricedItem(int16_t from, int16_t to, int16_t step, float start, float variance) {
    CSaleItem item;
    item.ResetRecord();
    item.Record().SetUInt8(209, 0x01);
    item.Record().SetInt16(210, from);
    item.Record().SetInt16(212, to);
    item.Record().SetFloat(214, start);
    item.Record().SetFloat(218, variance);
    item.Record().SetInt16(222, step);
    return item;
}

TEST(SaleItem, TimePriceByLocalMinuteOfTheDay) {
    ParisClock clock;
    // 23:00 to 02:00: the end is smaller than the start, so the period crosses midnight and its
    // end counts as 120 + 1,440 = 1,560.
    const CSaleItem night = TimePricedItem(1380, 120, 15, 10.00f, 0.50f);
    const CSaleItem noon = TimePricedItem(660, 840, 30, 8.00f, -0.25f);
    // A step of 0 must not be divided by: the intervals stay at 0 and the price at its start
    // value, whatever the variance.
    const CSaleItem instant = TimePricedItem(600, 720, 0, 4.40f, 1.00f);
    const struct {
        const char* what;
        const CSaleItem* item;
        int year, month, day, hour, minute;
        // -1 means outside the period, as opposed to 0, the first step inside it; the price is
        // then 0.
        int32_t intervals;
        double price;
    } cases[] = {
        // 00:40: 40 + 1,440 = 1,480 against an end of 1,560: 6 steps.
        {"after midnight", &night, 2026, 6, 10, 0, 40, 6, 13.00},
        {"at the start", &night, 2026, 6, 10, 23, 0, 0, 10.00},
        {"before the start", &night, 2026, 6, 10, 22, 59, -1, 0.0},
        {"at the end", &night, 2026, 6, 11, 2, 0, 12, 16.00},
        {"after the end", &night, 2026, 6, 11, 2, 1, -1, 0.0},
        {"daytime period", &noon, 2026, 6, 10, 12, 15, 2, 7.50},
        {"daytime before", &noon, 2026, 6, 10, 10, 59, -1, 0.0},
        {"step of 0 minutes", &instant, 2026, 6, 10, 11, 30, 0, 4.40},
        // Spring forward, 29 March 2026: 01:59 is still winter time, the
        // next minute shown is 03:00.
        {"spring day 01:59", &night, 2026, 3, 29, 1, 59, 11, 15.50},
        {"spring day 03:00", &night, 2026, 3, 29, 3, 0, -1, 0.0},
        // Autumn back, 25 October 2026: 23:30 the evening before, and the
        // local minute counts, not the elapsed time.
        {"autumn eve", &night, 2026, 10, 24, 23, 30, 2, 11.00},
        {"autumn 01:45", &night, 2026, 10, 25, 1, 45, 11, 15.50},
    };
    for (const auto& c : cases) {
        ParisClock::SetLocal(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(c.item->GetTimeIntervals(0), c.intervals) << c.what;
        // The price is the start plus intervals times variance. At 12:15, 735 - 660 = 75 minutes
        // hold two full steps of 30, and 8.00 - 2 * 0.25 = 7.50. The compare is in double, where a
        // merely widened 4.40f would not equal 4.40, so the getter has to return a rounded amount.
        EXPECT_DOUBLE_EQ(c.item->GetTimePrice(2), c.price) << c.what;
    }

    // 02:30 comes twice on 25 October; both read as 02:30 local.
    const CSaleItem early = TimePricedItem(60, 240, 15, 1.00f, 0.10f);
    // The two moments are an hour apart in UTC but both give local minute 150: 150 - 60 = 90
    // minutes make six steps, and the price is 1.00 + 6 * 0.10 both times.
    for (int64_t utc : {int64_t{1792888200}, int64_t{1792891800}}) { // 00:30 and 01:30 UTC
        ParisClock::SetUtc(utc + 20);
        EXPECT_EQ(early.GetTimeIntervals(0), 6);
        EXPECT_DOUBLE_EQ(early.GetTimePrice(0), 1.60);
    }
}

TEST(SaleItem, TimePriceNeedsItsFlagAndNoSecondPopup) {
    ParisClock clock;
    ParisClock::SetLocal(2026, 6, 10, 0, 40);
    CSaleItem item = TimePricedItem(1380, 120, 15, 10.00f, 0.50f);
    // The clock stands inside the period and the item has its time price, so each -1 that follows
    // is due to the byte changed just before it.
    EXPECT_EQ(item.GetTimeIntervals(0), 6);
    item.Record().SetInt8(174, 1);
    item.Record().SetInt8(175, 2); // a second popup switches it off
    EXPECT_EQ(item.GetTimeIntervals(0), -1);
    EXPECT_DOUBLE_EQ(item.GetTimePrice(0), 0.0);
    item.Record().SetInt8(175, 1); // equal bytes: no second popup
    EXPECT_EQ(item.GetTimeIntervals(0), 6);
    item.Record().SetUInt8(209, 0x02);
    EXPECT_EQ(item.GetTimeIntervals(0), -1);
}

TEST(SaleItem, PseudoItemOfAPopupAnswer) {
    auto popups = std::make_unique<CPopupTable>();
    PopupRecord& popup = popups->Record(4);
    popup.SetNameText("Cuisson");
    popup.SetDivisionByte(17);
    popup.SetTaxExemptMask(0x05); // not taxed by taxes 0 and 2
    // A qualifier that fills its 15-byte field, then a 5-character answer.
    std::memset(popup.Bytes() + PopupRecord::ChoiceOffset(0), 'Q', 15);
    popup.SetChoiceQualifier(0, 1);
    popup.SetChoiceText(1, "Rouge");
    popup.SetChoiceText(2, "Une tr\xE8s longue r\xE9ponse");

    CSaleItem item;
    // With 1 as the third argument the qualifier goes in front, followed by a space: 15 + 1 + 5 =
    // 21 characters, which fit the 24 of the description. The qualifier has no NUL, so its read
    // has to stop at the end of its field.
    item.SetFromPopupChoice(popups.get(), 4, 1, 1);
    EXPECT_TRUE(item.IsLoaded());
    EXPECT_EQ(item.GetType(), 255);
    EXPECT_EQ(std::string(item.GetName()), std::string(15, 'Q') + " Rouge");
    EXPECT_EQ(item.GetDivision(), 17);
    // The popup's mask works the other way round from the item's bytes: a set bit in 0x05 takes
    // the tax off, so taxes 0 and 2 get 0 and the others 1.
    const uint8_t taxes[5] = {0, 1, 0, 1, 1};
    for (int32_t t = 0; t < 5; ++t)
        EXPECT_EQ(item.Record().GetUInt8(129 + t), taxes[t]) << "tax " << t;
    EXPECT_EQ(item.Record().GetUInt8(136), 127);

    // The same item is filled again, now without the qualifier, so nothing of the earlier name may
    // stay. Accented letters take one byte each here, so 14 bytes are 14 characters.
    item.SetFromPopupChoice(popups.get(), 4, 0, 2);
    EXPECT_EQ(std::string(item.GetName()), "Une tr\xE8s longu"); // its field holds 14

    // No choice: the popup's taxes and division, no description.
    item.SetFromPopupChoice(popups.get(), 4, 1, -1);
    EXPECT_FALSE(item.HasName());
    EXPECT_EQ(item.GetDivision(), 17);

    // Without a table: the defaults.
    item.SetFromPopupChoice(nullptr, 4, 1, 1);
    EXPECT_TRUE(item.IsLoaded());
    EXPECT_EQ(item.GetType(), 255);
    EXPECT_EQ(item.GetDivision(), 0);
    EXPECT_FALSE(item.HasName());
    for (int32_t t = 0; t < 5; ++t)
        EXPECT_EQ(item.Record().GetUInt8(129 + t), 1);
}

} // namespace
