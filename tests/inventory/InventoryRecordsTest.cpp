// The inventory records against their bytes: every field at its offset, the
// clamped indexes and the texts read within their fields.
#include <gtest/gtest.h>

#include "inventory/InventoryConfig.h"
#include "inventory/InventoryRecords.h"

#include <cstring>
#include <string>

namespace {

// Checks the layout of the inventory records byte by byte. The three readers here take a value
// straight from a record's bytes at a given offset, so a setter is checked without trusting the
// matching getter. Other tests go the opposite way and fill raw bytes to see that a getter stays
// within its field. The offsets are the format exchanged with the server, so a failure here means
// that the format has moved.
template <typename R> int16_t I16(const R& r, size_t at) {
    int16_t v;
    std::memcpy(&v, r.Bytes() + at, 2);
    return v;
}
// Copied rather than read through a pointer, because many fields are not aligned: the number of a
// search entry starts at byte 25.
template <typename R> int32_t I32(const R& r, size_t at) {
    int32_t v;
    std::memcpy(&v, r.Bytes() + at, 4);
    return v;
}
template <typename R> float F32(const R& r, size_t at) {
    float v;
    std::memcpy(&v, r.Bytes() + at, 4);
    return v;
}

} // namespace

TEST(InventoryItemRecord, FieldsSitAtTheirOffsets) {
    InventoryItemRecord r;
    r.SetSupplier(254);
    r.SetDescription("Farine");
    r.SetStock(0, 1.5f);
    // Location 49 is the last of 50: its float at 400 + 196 = 596 ends right where the recipe
    // factor starts, at 600.
    r.SetStock(49, 4.5f);
    r.SetRecipeFactor(250);
    r.SetRecipeUnit("g");
    r.SetPurchaseFactor(10);
    r.SetInventoryUnit("sac");
    r.SetPurchaseUnit("palette");
    r.SetMinimum(2);
    r.SetMaximum(60);
    r.SetPreparationCost(1.25f);
    r.SetWaste(3);
    r.SetEnergy(340);
    r.SetCode("FARINE");
    r.SetPosition(0, "A1");
    r.SetPosition(49, "Z9");
    r.SetOrderCode("F-250");
    r.SetWeighed(true);
    r.SetCategory(7);
    r.SetTare(10);
    r.SetGramsPerUnit(250);
    r.SetTolerance(-10);
    r.SetReference(2, 50);
    EXPECT_EQ(I16(r, 10), 254);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 360), "Farine");
    EXPECT_EQ(F32(r, 400), 1.5f);
    EXPECT_EQ(F32(r, 400 + 4 * 49), 4.5f);
    EXPECT_EQ(F32(r, 600), 250.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 604), "g");
    EXPECT_EQ(F32(r, 614), 10.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 618), "sac");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 628), "palette");
    // Minimum, maximum, waste and energy are given as whole numbers above but stored as floats, so
    // reading them as integers would give other values.
    EXPECT_EQ(F32(r, 638), 2.0f);
    EXPECT_EQ(F32(r, 642), 60.0f);
    EXPECT_EQ(F32(r, 650), 1.25f);
    EXPECT_EQ(F32(r, 654), 3.0f);
    EXPECT_EQ(F32(r, 662), 340.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 666), "FARINE");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 686), "A1");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 686 + 4 * 49), "Z9");
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 886), "F-250");
    EXPECT_EQ(r.Bytes()[902], 1);
    EXPECT_EQ(r.Bytes()[904], 7);
    EXPECT_EQ(I16(r, 920), 10);
    EXPECT_EQ(I16(r, 924), 250);
    EXPECT_EQ(F32(r, 926), -10.0f);
    EXPECT_EQ(F32(r, 930 + 8), 50.0f);
    // Locations outside 0..49 are clamped; nothing beyond the record moves.
    EXPECT_EQ(r.GetStock(70), 4.5f);
    EXPECT_EQ(r.GetStock(-3), 1.5f);
    EXPECT_EQ(r.Bytes()[1130], 0);
}

TEST(InventoryItemRecord, TextsWithoutTheirNulStayWithinTheirFields) {
    InventoryItemRecord r;
    std::memset(r.Bytes() + 666, 'C', 20);  // code fills its field
    std::memset(r.Bytes() + 686, 'P', 200); // every position code
    std::memset(r.Bytes() + 886, 'O', 15);
    // The position codes start at byte 686, right after the 20 bytes of the code, and no NUL lies
    // between. A read that ran on would append their 'P's.
    EXPECT_EQ(std::string(r.GetCode()), std::string(20, 'C'));
    // Each position code has four bytes. Its neighbours are full too, so only the field's width
    // can end the text.
    EXPECT_EQ(std::string(r.GetPosition(3)), "PPPP");
    EXPECT_EQ(std::string(r.GetOrderCode()), std::string(15, 'O'));
    EXPECT_EQ(r.HasCode(), true);
}

TEST(RequisitionRecord, FieldsSitAtTheirOffsets) {
    RequisitionRecord r;
    r.SetStation(3);
    r.SetEmployee(6);
    r.SetLastEdit(1797318000);
    r.SetDate(1797321600);
    r.SetDestination(1);
    r.SetSource(2);
    r.SetLineItem(0, 40000);
    r.SetLineQuantity(0, 2.5f);
    r.SetLineItem(199, 12);
    r.SetLineQuantity(199, 1);
    r.SetRecipeItem(49, 6);
    r.SetRecipeQuantity(49, 3);
    r.SetStockCheckOff(true);
    r.SetTransfer(true);
    // One call fills two fields: the mark at byte 1619 and the 32-bit number from 1620.
    r.MarkUpdateOf(57);
    EXPECT_EQ(I16(r, 0), 3);
    EXPECT_EQ(I16(r, 2), 6);
    EXPECT_EQ(I32(r, 6), 1797318000);
    EXPECT_EQ(I32(r, 10), 1797321600);
    EXPECT_EQ(I16(r, 14), 1);
    EXPECT_EQ(I16(r, 16), 2);
    // Line items take two bytes each, so 40000 is stored as a negative 16-bit value. The cast
    // undoes that for the comparison.
    EXPECT_EQ(static_cast<uint16_t>(I16(r, 18)), 40000);
    EXPECT_EQ(r.GetLineItem(0), 40000); // read back unsigned
    EXPECT_EQ(F32(r, 418), 2.5f);
    EXPECT_EQ(I16(r, 18 + 2 * 199), 12);
    EXPECT_EQ(F32(r, 418 + 4 * 199), 1.0f);
    // Recipe items are 32 bits wide, unlike the 16-bit line items, so their stride is 4.
    EXPECT_EQ(I32(r, 1218 + 4 * 49), 6);
    EXPECT_EQ(F32(r, 1418 + 4 * 49), 3.0f);
    // The recipe quantities end at 1418 + 4 * 50 = 1618. This byte lies between them and the
    // update mark, and none of the setters above may touch it.
    EXPECT_EQ(r.Bytes()[1618], 0);
    EXPECT_EQ(r.Bytes()[1619], 1);
    EXPECT_EQ(I32(r, 1620), 57);
    EXPECT_EQ(r.Bytes()[1624], 1);
    EXPECT_EQ(r.Bytes()[1625], 1);
    // Line 200 is line 199, recipe 50 is recipe 49.
    EXPECT_EQ(r.GetLineItem(200), 12);
    EXPECT_EQ(r.GetRecipeItem(50), 6);
}

TEST(SearchEntries, FieldsSitAtTheirOffsetsAndLabelsStayInTheirFields) {
    RequisitionSearchEntry e;
    e.SetNumber(101);
    e.SetTime(1797318000);
    // The label takes bytes 10..34, and the mark set next is byte 35. With no NUL in between, a
    // read past the field would return a 26th character.
    std::memset(e.Bytes() + 10, 'L', 25);
    e.SetMarked(true);
    EXPECT_EQ(I32(e, 0), 101);
    EXPECT_EQ(I32(e, 6), 1797318000);
    EXPECT_EQ(std::string(e.GetLabel()), std::string(25, 'L'));
    EXPECT_EQ(e.Bytes()[35], 1);

    InventorySearchEntry s;
    std::memset(s.Bytes(), 'T', 25);
    s.SetNumber(40000);
    // The number follows the text at byte 25, and the low byte of 40000 is 0x40, the character
    // '@'. It would show up here if the text ran on.
    EXPECT_EQ(std::string(s.GetText()), std::string(25, 'T'));
    EXPECT_EQ(I32(s, 25), 40000);
}

TEST(InventoryQueryBlock, FieldsSitAtTheirSlotOffsets) {
    // Kept on the heap for its size: the last array starts at 80400 and holds 300 floats, which
    // makes 81,600 bytes.
    auto block = std::make_unique<InventoryQueryBlock>();
    block->Want(299, 40000);
    block->SetSlotData(299, "Citrons", "verre", 4, "filet", 6, "bouteille", 27);
    block->SetStock(299, 49, 1.5f);
    EXPECT_EQ(I32(*block, 4 * 299), 40000);
    EXPECT_EQ(block->Bytes()[1200 + 299], 1);
    // Each slot has 50 floats, 200 bytes. This is the last one of all, at 1500 + 59800 + 196 =
    // 61496, just before the names at 61500.
    EXPECT_EQ(F32(*block, 1500 + 299 * 200 + 49 * 4), 1.5f);
    EXPECT_STREQ(reinterpret_cast<const char*>(block->Bytes() + 61500 + 25 * 299), "Citrons");
    EXPECT_STREQ(reinterpret_cast<const char*>(block->Bytes() + 69000 + 10 * 299), "verre");
    EXPECT_EQ(F32(*block, 72000 + 4 * 299), 4.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(block->Bytes() + 73200 + 10 * 299), "filet");
    EXPECT_EQ(F32(*block, 76200 + 4 * 299), 6.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(block->Bytes() + 77400 + 10 * 299), "bouteille");
    EXPECT_EQ(F32(*block, 80400 + 4 * 299), 27.0f);
    // Slot 300 and beyond read slot 299: nothing reads past the block.
    EXPECT_EQ(block->GetItem(300), 40000);
    std::memset(block->Bytes() + 61500 + 25 * 299, 'N', 25);
    EXPECT_EQ(std::string(block->GetName(299)), std::string(25, 'N'));
}

TEST(PurchaseRecord, FieldsSitAtTheirOffsetsAndLinesStopAt498) {
    PurchaseRecord r;
    r.SetLineItem(0, 65000);
    r.SetLineQuantity(0, 3);
    r.SetLineAmount(0, 37.5f);
    r.SetLineItem(498, 40001);
    r.SetInvoice("F2026-13");
    r.SetDate(1797318000);
    r.SetSupplier(254);
    EXPECT_EQ(static_cast<uint16_t>(I16(r, 0)), 65000);
    EXPECT_EQ(r.GetLineItem(0), 65000);
    // Quantities start at 1000 and amounts at 3000, which leaves room for 500 lines of each,
    // though the highest line in use is 498.
    EXPECT_EQ(F32(r, 1000), 3.0f);
    EXPECT_EQ(F32(r, 3000), 37.5f);
    EXPECT_EQ(static_cast<uint16_t>(I16(r, 2 * 498)), 40001);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 5000), "F2026-13");
    EXPECT_EQ(I32(r, 5010), 1797318000);
    EXPECT_EQ(I16(r, 5014), 254);
    // Line 499 is never written.
    r.SetLineItem(499, 9);
    EXPECT_EQ(I16(r, 2 * 499), 0);
    EXPECT_EQ(r.GetLineItem(498), 9);
}

TEST(PosInventoryItemRecord, FieldsSitAtTheirOffsets) {
    PosInventoryItemRecord r;
    r.SetQuantity(12.5f);
    r.SetCost(1.2f);
    r.SetMinimum(-5);
    r.SetMaximum(40);
    EXPECT_EQ(F32(r, 0), 12.5f);
    EXPECT_EQ(F32(r, 4), 1.2f);
    EXPECT_EQ(I32(r, 12), -5);
    EXPECT_EQ(I32(r, 16), 40);
}

TEST(SpecialInventoryReply, LinesAreReadWithinTheir30Bytes) {
    SpecialInventoryReply r;
    // The location is one signed byte, so 0xFF reads as -1.
    r.Bytes()[0] = 0xFF;
    // Byte 0 is the location, so the lines start at 1. The last of them, 199, takes bytes
    // 5971..6000 and has no NUL of its own.
    std::memset(r.Bytes() + 1 + 30 * 199, 'X', 30);
    EXPECT_EQ(r.GetLocation(), -1);
    EXPECT_EQ(std::string(r.GetLine(199)), std::string(30, 'X'));
    EXPECT_EQ(std::string(r.GetLine(198)), "");
}

TEST(CountTolerance, WeighedCountsBalanceWithinTheItemsTolerance) {
    struct Case {
        float tolerance;
        float recipeFactor;
        float reference;
        double count;
        int32_t balanced;
    };
    // A negative tolerance is a percentage of the reference; a positive one is in recipe units and
    // is divided by the recipe factor, 2 / 4 = 0.5. Both limits belong to the range: 45 and 49.5
    // balance, 49.49 does not. A factor or a tolerance of zero leaves only the exact count.
    const Case cases[] = {
        {-10, 0, 50, 44, 0},   // 10 % of 50 is 5: 45..55
        {-10, 0, 50, 45, 1},   //
        {-10, 0, 50, 55, 1},   //
        {-10, 0, 50, 55.01, 0},
        {2, 4, 0, 49.5, 1},    // 2 recipe units at 4 a unit: 0.5
        {2, 4, 0, 49.49, 0},
        {2, 0, 0, 50.001, 0},  // no recipe factor: exact count only
        {0, 4, 0, 50, 1},
        {0, 4, 0, 50.001, 0},
    };
    for (const Case& c : cases) {
        InventoryItemRecord item;
        // The count is compared with this stock of 50, and location 3 must be the same in the
        // stock, the reference and the check.
        item.SetStock(3, 50);
        item.SetTolerance(c.tolerance);
        item.SetRecipeFactor(c.recipeFactor);
        item.SetReference(3, c.reference);
        EXPECT_EQ(IsCountBalanced(item, 3, c.count), c.balanced)
            << "tolerance " << c.tolerance << " count " << c.count;
    }
}

TEST(FormatQuantity, AlwaysThreeDecimals) {
    EXPECT_STREQ(CInventoryConfig::FormatQuantity(3), "3.000");
    EXPECT_STREQ(CInventoryConfig::FormatQuantity(-1.5), "-1.500");
    // A difference below half a thousandth disappears in the text, so a formatted quantity cannot
    // be used to tell two counts apart.
    EXPECT_STREQ(CInventoryConfig::FormatQuantity(2.0001), "2.000");
}
