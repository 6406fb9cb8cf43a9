// The order's layouts against their offsets, and the document itself: Clear,
// the kinds of order, the server snapshot and the changed marks, deleting
// lines, owners, price levels, the scheduled-date tag and copies that share
// the scratch buffer.
#include "OrderTestSupport.h"

#include "order/OrderWire.h"
#include "tables/VoidLogRecord.h"

#include <memory>

// The tables follow one another without gaps, which gives a quick check when a size changes: 100
// bills of 411 bytes from 545 end at 41645, where the seats start, and 100 seats of 3035 bytes end
// at 345145, where the client reference starts. Inside a seat the line columns hold 200 entries
// each, so items of two bytes run from 2 to 402.
TEST(OrderLayout, RecordsSitAtTheirOffsets) {
    EXPECT_EQ(OrderDataRecord::kSize, 351481);
    EXPECT_EQ(OrderBillRecord::kSize, 411);
    EXPECT_EQ(OrderLineBlock::kSize, 3035);
    const struct {
        size_t offset, expected;
    } fields[] = {
        {OrderDataRecord::kRequestedTime, 0},
        {OrderDataRecord::kOrderMode, 4},
        {OrderDataRecord::kNames0, 5},
        {OrderDataRecord::kNameCount, 505},
        {OrderDataRecord::kLastEmployee, 507},
        {OrderDataRecord::kOwnerEmployee, 509},
        {OrderDataRecord::kReprintFlag, 511},
        {OrderDataRecord::kReferenceOffset, 512},
        {OrderDataRecord::kOrderNumber, 514},
        {OrderDataRecord::kOrderName, 516},
        {OrderDataRecord::kOrderState, 541},
        {OrderDataRecord::kBillRecords, 545},
        {OrderDataRecord::kLineBlocks, 41645},
        {OrderDataRecord::kClientRef, 345145},
        {OrderDataRecord::kOpeningTime, 345151},
        {OrderDataRecord::kBillPrintState, 345159},
        {OrderDataRecord::kPriceLevel, 345160},
        {OrderDataRecord::kRegionMark, 345161},
        {OrderDataRecord::kPostedRegion, 345163},
        {OrderDataRecord::kSettledRefId, 345165},
        {OrderDataRecord::kSettledRefAmount, 346165},
        {OrderDataRecord::kSettledRefTime, 347165},
        {OrderDataRecord::kEmailAddress, 348166},
        {OrderDataRecord::kBillRefValue, 348206},
        {OrderDataRecord::kBillRefAmount, 349206},
        {OrderDataRecord::kBillRefTime, 350206},
        {OrderDataRecord::kBillRefOwner, 351206},
        {OrderDataRecord::kOrderFlags, 351458},
        // Every column of a seat.
        {OrderLineBlock::kBlockUsed, 0},
        {OrderLineBlock::kLineItem, 2},
        {OrderLineBlock::kLinePacked, 402},
        {OrderLineBlock::kLinePrice, 602},
        {OrderLineBlock::kLineQuantity, 1402},
        {OrderLineBlock::kLineName, 2202},
        {OrderLineBlock::kBlockChanged, 2402},
        {OrderLineBlock::kInvoicePage, 2403},
        {OrderLineBlock::kLineFlags, 2405},
        {OrderLineBlock::kLineSettledRef, 2605},
        {OrderLineBlock::kSettledTime, 2805},
        {OrderLineBlock::kSettledAmount, 2809},
        {OrderLineBlock::kSettledId, 2813},
        {OrderLineBlock::kLineFlags2, 2817},
        {OrderLineBlock::kPairValue, 3017},
        {OrderLineBlock::kPairAmount, 3021},
        // A bill.
        {OrderBillRecord::kCallNumber, 201},
        {OrderBillRecord::kInvoiceNumber, 202},
        {OrderBillRecord::kDiscountNumber, 215},
        {OrderBillRecord::kBillText, 301},
        {OrderBillRecord::kTipLine, 351},
        {OrderBillRecord::kPriceLevel, 362},
        {OrderBillRecord::kFixedTaxes, 375},
        // The void log.
        {VoidLogRecord::kOwner, 3},
        {VoidLogRecord::kDepartment, 7},
        {VoidLogRecord::kEntries0, 9},
        {VoidLogRecord::kCount, 3409},
        {VoidLogRecord::EntryAt(199), 9 + 17 * 199},
        {VoidLogRecord::kEntryMode, 16},
    };
    // A failure here prints the two numbers but no field name, so look up the expected offset in
    // the table to find the field. For the void log, 200 entries of 17 bytes from 9 end at 3409,
    // which is where its count is kept.
    for (const auto& f : fields)
        EXPECT_EQ(f.offset, f.expected);
    EXPECT_EQ(VoidLogRecord::kSize, 3413);
    // Line 7's quantity of seat 3, through the record's own arithmetic.
    auto d = std::make_unique<OrderDataRecord>();
    d->SetLineQuantity(3, 7, 2.5f);
    float q;
    // Spells out the address by hand: start of the seats, seat 3, the quantity column, then 7
    // floats of 4 bytes, which makes 52180. The bytes are copied into a float because they are raw
    // storage, not a float object that could be read through a cast.
    std::memcpy(&q, d->Bytes() + 41645 + 3 * 3035 + 1402 + 7 * 4, 4);
    EXPECT_EQ(q, 2.5f);
    d->SetBillEntry(99, 99, 0x1234);
    // Entries of a bill are two bytes each, so entry 99 sits at 198. Reading 0x34 there shows that
    // the low byte of 0x1234 is stored first.
    EXPECT_EQ(d->Bytes()[545 + 99 * 411 + 198], 0x34);
}

TEST(OrderLayout, HeaderMapOfBothForms) {
    // data offset (-1: the document's plan section, -2: its region), sent
    // offset, received offset (-1 absent), size.
    const int32_t expected[][4] = {
        {509, 0, 0, 1},
        {511, 1, 1, 1},
        {512, 2, 2, 2},
        {514, 4, 4, 2},
        {541, 6, 6, 4},
        {516, 10, 10, 25},
        {507, 35, 35, 1},
        {506, 36, 36, 1},
        {505, 37, 37, 1},
        {4, 38, 38, 1},
        {0, 39, 39, 4},
        {545 + 201, 43, 43, 1},
        {-1, 44, -1, 2},
        {345145, 46, 44, 11},
        {-2, 57, -1, 2},
        {345161, 59, 506, 2},
        {345163, 61, 508, 2},
        {5, 63, 55, 450},
        {345160, 513, 505, 1},
        {348165, 514, 510, 1},
        {345165, 515, 511, 1000},
        {347165, 1515, 1511, 1000},
        {346165, 2515, 2511, 1000},
        {348166, 3515, 3511, 40},
        {348206, 3555, 3551, 1000},
        {350206, 4555, 4551, 1000},
        {349206, 5555, 5551, 1000},
        {351206, 6555, 6551, 250},
        {351456, 6805, 6801, 2},
        {351458, 6807, 6803, 1},
    };
    int32_t count = 0;
    const orderwire::HeaderField* fields = orderwire::GetHeaderFields(&count);
    // Must stop the test when the counts differ, because the loop below uses the same index for
    // both tables.
    ASSERT_EQ(count, static_cast<int32_t>(std::size(expected)));
    for (int32_t i = 0; i < count; ++i) {
        const orderwire::HeaderField& f = fields[i];
        // Two fields are filled from the document and not from the order data, so their dataOffset
        // is not compared; they are mapped to the -1 and -2 used in the table.
        const int32_t data = f.source == orderwire::Source::kPlanSection ? -1
                             : f.source == orderwire::Source::kRegion    ? -2
                                                                         : f.dataOffset;
        EXPECT_EQ(data, expected[i][0]) << i;
        EXPECT_EQ(f.sentOffset, expected[i][1]) << i;
        EXPECT_EQ(f.receivedOffset, expected[i][2]) << i;
        EXPECT_EQ(f.size, expected[i][3]) << i;
    }
    EXPECT_EQ(orderwire::kSentHeaderSize, 6808);
    EXPECT_EQ(orderwire::kReceivedHeaderSize, 6804);
    EXPECT_EQ(orderwire::kMaxPackedSize, 349009);
}

class OrderDocumentTest : public OrderTest {};

// Gives a document a value in nearly each place Clear touches, then checks both what must be gone
// and what must stay. A new member of the document belongs in one of the two groups, and a value
// that already equals the cleared one would prove nothing.
TEST_F(OrderDocumentTest, ClearEmptiesTheOrderAndKeepsWhatItMust) {
    auto owned = std::make_unique<COrderDocument>();
    COrderDocument& doc = *owned;
    doc.SetRegion(3);
    doc.SetPlanSection(77);
    doc.SetKeyPage(0);
    doc.ScreenArea().copyHeld = 1;
    doc.ScreenArea().presetAmount = 12.5;
    doc.ScreenArea().pendingItem = 9;
    doc.ScreenArea().queueItem[4] = 3;
    doc.ScreenArea().autoItemAdded[2] = 1;
    doc.AddLine(4, 12, 0, 2.0f, 0, 1.0, nullptr, 0);
    // Fills the server snapshot with the line just added, so that the later check for an empty
    // snapshot tests Clear and not a snapshot that never held anything.
    doc.TakeServerSnapshot();
    doc.LogVoidedLine(4, 12, 0, -1.0f, 1.0);
    doc.SetTagTime(1797330000);
    doc.PushPage(5, 1, 0);
    doc.LiveData().SetOrderNumber(105);
    doc.Clear();
    EXPECT_FALSE(doc.HasAnyQuantity());
    EXPECT_TRUE(doc.IsSnapshotEmpty());
    EXPECT_EQ(doc.GetLineCount(4), 0);
    EXPECT_EQ(doc.GetTableNumber(), 0);
    EXPECT_FALSE(doc.HasOwner());
    // 199 is what a document without an owner returns, but an owner number that is too high is
    // also cut to 199. HasOwner is what tells the two apart.
    EXPECT_EQ(doc.GetOwnerEmployee(), 199);
    EXPECT_EQ(doc.GetTagTime(), 0);
    EXPECT_EQ(doc.GetPageDepth(), 0);
    EXPECT_EQ(doc.GetShowStatusPanel(), 1);
    EXPECT_EQ(doc.ScreenArea().pendingItem, 0);
    EXPECT_EQ(doc.ScreenArea().queueItem[4], 0);
    EXPECT_EQ(doc.IsAutoItemAdded(2), 0);
    EXPECT_FALSE(doc.IsModified());
    // What survives: region, plan section, the copied-order flag, the
    // amounts and the void log (which a flush without a link keeps).
    EXPECT_EQ(doc.GetRegion(), 3);
    EXPECT_EQ(doc.GetPlanSection(), 77);
    EXPECT_EQ(doc.ScreenArea().copyHeld, 1);
    EXPECT_EQ(doc.ScreenArea().presetAmount, 12.5);
    EXPECT_EQ(doc.GetVoidLog().GetCount(), 1);
    EXPECT_EQ(doc.FlushVoidLog(), 0);
    EXPECT_EQ(doc.GetVoidLog().GetCount(), 1);
}

// The number, mode and state together decide the kind. Number 50 is quick service, or one of its
// two modes; a negative number is a delivery; 105 and 9999 are tables, 12000 is a running bill,
// and state -1 turns either of these into a new order. Number 7 is none of these kinds.
TEST_F(OrderDocumentTest, KindsOfOrderAndServiceKinds) {
    const struct {
        int16_t number;
        int8_t mode;
        int32_t state;
        const char* kinds; // Q quick, 5 queue lane, 6 void, D delivery, T table, R running, N new
        int32_t serviceKind, distinguished;
    } cases[] = {
        {50, 0, 0, "Q", 1, 1},   {50, 5, 0, "5", 2, 4},    {50, 6, 0, "6", 1, 1},
        {-12, 0, 7, "D", 3, 3},  {105, 0, 0, "T", 0, 0},   {9999, 0, 0, "T", 0, 0},
        {105, 0, -1, "N", 2, 2}, {12000, 0, 0, "R", 1, 5}, {12000, 0, -1, "N", 2, 2},
        {7, 0, 0, "", 0, 0},
    };
    for (const auto& c : cases) {
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(c.number);
        g_orderDoc.LiveData().SetOrderMode(c.mode);
        g_orderDoc.LiveData().SetOrderState(c.state);
        // Collects a letter for each test that says yes and compares the whole string, so a second
        // kind that wrongly answers yes fails as well as a missing one. Mode 5, for example, must
        // give "5" and not "Q5".
        std::string kinds;
        if (g_orderDoc.IsQuickService())
            kinds += "Q";
        if (g_orderDoc.IsQuickServiceMode5())
            kinds += "5";
        if (g_orderDoc.IsQuickServiceMode6())
            kinds += "6";
        if (g_orderDoc.IsDelivery())
            kinds += "D";
        if (g_orderDoc.IsExistingTableOrder())
            kinds += "T";
        if (g_orderDoc.IsExistingRunningBill())
            kinds += "R";
        if (g_orderDoc.IsNewTableOrder())
            kinds += "N";
        EXPECT_EQ(kinds, c.kinds) << c.number;
        EXPECT_EQ(g_orderDoc.GetServiceKind(0), c.serviceKind) << c.number;
        // With argument 1 two kinds get a number of their own: the quick service of mode 5 gives 4
        // instead of 2, and a running bill gives 5 instead of 1. For the other cases both calls
        // agree.
        EXPECT_EQ(g_orderDoc.GetServiceKind(1), c.distinguished) << c.number;
    }
    g_orderDoc.LiveData().SetOrderNumber(-3);
    g_orderDoc.SetOrderMode1();
    EXPECT_TRUE(g_orderDoc.IsDeliveryMode1());
}

// Quantities are written straight into the record, so the line counts have to come from the
// snapshot. Seat 5 has two lines with a quantity, at 0 and 2, and must count 3: a count of 2 would
// make AddLine put the new line on index 2, over one the server holds.
TEST_F(OrderDocumentTest, SnapshotCountsUpToTheLastHeldLine) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    const float block2[] = {1, 2, 1, 1};
    for (int32_t l = 0; l < 4; ++l)
        d.SetLineQuantity(2, l, block2[l]);
    // Seat 5 came back with a cleared line before its last one.
    d.SetLineQuantity(5, 0, 3.0f);
    d.SetLineQuantity(5, 2, 1.0f);
    g_orderDoc.TakeServerSnapshot();
    EXPECT_EQ(g_orderDoc.GetLineCount(2), 4);
    for (int32_t l = 0; l < 4; ++l)
        EXPECT_EQ(g_orderDoc.GetSentQuantity(2, l), block2[l]);
    EXPECT_EQ(g_orderDoc.GetLineCount(5), 3);
    // A line added later lands after the held ones.
    ASSERT_EQ(g_orderDoc.AddLine(5, 40, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0), 1);
    EXPECT_EQ(d.GetLineQuantity(5, 2), 1.0f);
    EXPECT_EQ(d.GetLineItem(5, 3), 40);
    EXPECT_TRUE(g_orderDoc.IsModified());
    g_orderDoc.TakeServerSnapshot();
    EXPECT_FALSE(g_orderDoc.IsModified());
}

// Number 105 is a table and 50 is quick service. Both get the seat's changed mark, but only the
// table order takes the quantity 2 over as sent; in quick service the sent quantity stays 0.
TEST_F(OrderDocumentTest, ChangedBillsTakeTheQuantitiesExceptInQuickService) {
    for (const int16_t number : {105, 50}) {
        g_orderDoc.Clear();
        g_orderDoc.LiveData().SetOrderNumber(number);
        g_orderDoc.AddLine(1, 20, 0, 2.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
        // Empties the change log first, which shows that the seat is still found as changed
        // without it.
        g_orderDoc.ClearChangeLog();
        g_orderDoc.MarkChangedBills();
        EXPECT_EQ(g_orderDoc.LiveData().GetBlockChanged(1), 1);
        EXPECT_EQ(g_orderDoc.LiveData().GetBlockChanged(0), 0);
        EXPECT_EQ(g_orderDoc.GetSentQuantity(1, 0), number == 50 ? 0.0f : 2.0f) << number;
    }
}

TEST_F(OrderDocumentTest, DeleteLineRemovesUnsentLinesAndClearsHeldOnes) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    for (int32_t i = 0; i < 3; ++i) {
        uint8_t flags = static_cast<uint8_t>(16 + i);
        g_orderDoc.AddLine(0, 10 + i, i, 1.0f + i, i, 2.5 * i, &flags, 0);
        d.SetLineFlags2(0, i, static_cast<uint8_t>(i));
        d.SetLineSettledRef(0, i, static_cast<uint8_t>(i + 1));
    }
    g_orderDoc.SetSentQuantity(0, 2, 3.0f);
    int32_t removed = -1;
    // Line 0 was never sent: the later lines move up, every column with them.
    EXPECT_EQ(g_orderDoc.DeleteLine(0, 0, 1, &removed), 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 2);
    EXPECT_EQ(d.GetLineItem(0, 0), 11);
    EXPECT_EQ(d.GetLinePacked(0, 0), 1);
    EXPECT_EQ(d.GetLinePrice(0, 0), 2.5f);
    EXPECT_EQ(d.GetLineQuantity(0, 0), 2.0f);
    EXPECT_EQ(d.GetLineName(0, 0), 1);
    EXPECT_EQ(d.GetLineFlags(0, 0), 17);
    EXPECT_EQ(d.GetLineSettledRef(0, 0), 2);
    EXPECT_EQ(d.GetLineFlags2(0, 0), 1);
    // The slot that the last line left must be empty, and so must the last slot of the seat, 199,
    // which has no line after it to move up.
    EXPECT_EQ(d.GetLineItem(0, 2), 0);
    EXPECT_EQ(d.GetLineQuantity(0, 199), 0.0f);
    // Line 2 is held: it stays in place with quantity 0.
    g_orderDoc.SetSentQuantity(0, 1, 3.0f);
    EXPECT_EQ(g_orderDoc.DeleteLine(0, 1, 1, &removed), 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(g_orderDoc.GetLineCount(0), 2);
    EXPECT_EQ(d.GetLineItem(0, 1), 0);
    EXPECT_FALSE(g_orderDoc.HasQuantity(0, 1));
    EXPECT_EQ(d.GetLineItem(0, 0), 11);
}

// Checks the limits and defaults of the order's small fields. Employee numbers are forced into
// their range: 250 becomes 199 and -4 becomes 0.
TEST_F(OrderDocumentTest, OwnersLevelsTagAndNames) {
    EXPECT_FALSE(g_orderDoc.HasOwner());
    g_orderDoc.SetOwnerEmployee(250);
    EXPECT_EQ(g_orderDoc.GetOwnerEmployee(), 199);
    EXPECT_TRUE(g_orderDoc.HasOwner());
    g_orderDoc.SetLastEmployee(-4);
    EXPECT_EQ(g_orderDoc.GetLastEmployee(), 0);

    // A stored level 7 is kept as 4; unset, the commerce setup's default for
    // the kind of order is stored.
    g_orderDoc.LiveData().SetPriceLevelByte(7);
    // The byte holds the level plus one, with 0 for unset, so level 3 is stored as 4.
    // GetPriceLevel also writes: it corrects a byte that is too high, and puts the setup's default
    // in place of 0. Reading the level can therefore change the order data.
    EXPECT_EQ(g_orderDoc.GetPriceLevel(), 3);
    EXPECT_EQ(g_orderDoc.LiveData().GetPriceLevelByte(), 4);
    g_orderDoc.LiveData().SetPriceLevelByte(0);
    g_orderDoc.LiveData().SetOrderNumber(50);
    g_commerceSetup.GetData()[593] = 2;
    EXPECT_EQ(g_orderDoc.GetPriceLevel(), 2);
    EXPECT_EQ(g_orderDoc.LiveData().GetPriceLevelByte(), 3);
    g_orderDoc.SetBillPriceLevel(4, 9);
    // The level 9 given for bill 4 is cut to 3, the highest level, just as the order's own level
    // is.
    EXPECT_EQ(g_orderDoc.GetBillPriceLevel(4), 3);
    EXPECT_EQ(g_orderDoc.GetBillPriceLevel(5), 2); // none: the order's

    g_orderDoc.SetTagTime(0);
    EXPECT_EQ(std::string(g_orderDoc.GetOrderMessage(), 30), std::string(30, '\0'));
    g_orderDoc.SetTagTime(1797330000);
    // The tag is kept as text in the order message's 30 bytes: a fixed prefix followed by the time
    // as a decimal number. Tag and message share that space, so writing an ordinary message over
    // it removes the tag, and GetTagTime then returns 0.
    EXPECT_STREQ(g_orderDoc.GetOrderMessage(), "*(!@1797330000");
    EXPECT_EQ(g_orderDoc.GetTagTime(), 1797330000);
    std::strcpy(g_orderDoc.GetOrderMessage(), "No onions");
    EXPECT_EQ(g_orderDoc.GetTagTime(), 0);
    // A tag of 30 bytes without a terminator is read within its field.
    std::memcpy(g_orderDoc.GetOrderMessage(), "*(!@99999999999999999999999999", 30);
    EXPECT_EQ(g_orderDoc.GetTagTime(), 0);

    EXPECT_TRUE(g_orderDoc.HasRegularName());
    g_orderDoc.LiveData().SetText(OrderDataRecord::kOrderName, 25, COrderDocument::kTextMarker);
    EXPECT_FALSE(g_orderDoc.HasRegularName());
}

// The line was sent with 2 and now has 1, so it counts as reduced. Its packed byte 0x30 means
// service 3, compared as 3 + 1 = 4: above a held service of 3 the line is left out, at a held
// service of 4 it counts again. Argument 1 leaves the held service out of it.
TEST_F(OrderDocumentTest, ReducedSentLinesFollowTheHeldService) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    g_orderDoc.AddLine(0, 20, 0x30, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0); // service 3
    g_orderDoc.SetSentQuantity(0, 0, 2.0f);
    EXPECT_TRUE(g_orderDoc.HasReducedSentLine(0));
    // Before these two option bytes are set, the answer above doesn't look at the held service;
    // the checks after them depend on both.
    SetByte(24, 1);
    SetByte(15, 16);
    d.SetHeldServiceNumber(3);
    EXPECT_FALSE(g_orderDoc.HasReducedSentLine(0)); // service 3 + 1 above the held 3
    EXPECT_TRUE(g_orderDoc.HasReducedSentLine(1));
    d.SetHeldServiceNumber(4);
    EXPECT_TRUE(g_orderDoc.HasReducedSentLine(0));
}

TEST_F(OrderDocumentTest, CopiesShareTheScratchBufferAndNeverFreeIt) {
    auto original = std::make_unique<COrderDocument>();
    ASSERT_NE(original->GetScratchBuffer(), nullptr);
    EXPECT_FALSE(original->SharesScratch());
    original->AddLine(3, 8, 0, 1.0f, 0, 4.0, nullptr, 0);
    // Built with true, the document gets no scratch buffer of its own; the pointer stays null
    // until CopyFrom hands it the original's. The original keeps ownership, so it has to outlive
    // each copy that still uses the buffer.
    auto copy = std::make_unique<COrderDocument>(true);
    EXPECT_EQ(copy->GetScratchBuffer(), nullptr);
    copy->CopyFrom(*original);
    EXPECT_TRUE(copy->SharesScratch());
    EXPECT_EQ(copy->GetScratchBuffer(), original->GetScratchBuffer());
    EXPECT_EQ(copy->LiveData().GetLineItem(3, 0), 8);
    EXPECT_EQ(copy->GetLineCount(3), 1);
    // The copy goes first; the original's buffer is still its own (the
    // sanitizer build sees any double free).
    copy.reset();
    // Writes to the buffer after the copy is gone. If the copy's destructor had freed it, this
    // would touch freed memory, and the original's destructor would free it a second time.
    original->GetScratchBuffer()[0] = 1;
}
