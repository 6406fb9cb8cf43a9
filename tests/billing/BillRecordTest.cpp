// The bill object: its block's layout, what Clear, CopyFrom, LoadData and
// Normalize keep and change, the line kinds, the billable-line filter, the
// counts, the kinds of sale and the clamped reads.
#include "BillTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using B = BillDataBlock;

// The block after one setter call equals a zero block with value's bytes at
// offset (the offsets here are the layout's, written out).
template <typename T> void ExpectAt(const std::function<void(B&)>& set, size_t offset, T value) {
    // Both blocks are compared over all kSize bytes, so a setter fails when it misses its offset
    // and also when it writes a neighbouring byte.
    auto block = std::make_unique<B>();
    set(*block);
    // The expected block is built without any setter, so a setter and getter that agree on a wrong
    // offset can't pass.
    auto expected = std::make_unique<B>();
    // The fields lie packed at odd offsets such as 5 and 9, so the value is copied byte by byte; a
    // typed pointer there would be misaligned. T sets how many bytes are expected, in the host's
    // byte order.
    std::memcpy(expected->Bytes() + offset, &value, sizeof value);
    size_t first = 0;
    // The loop stops at the first difference, and reaching kSize means there is none. The reported
    // byte can lie past the offset: on a little-endian host 1.5f is 00 00 C0 3F, so if the value
    // were missing at 9 the first difference would be at 11.
    while (first < static_cast<size_t>(B::kSize) &&
           block->Bytes()[first] == expected->Bytes()[first])
        ++first;
    EXPECT_EQ(first, static_cast<size_t>(B::kSize))
        << "expected at " << offset << ", differs at " << first;
}

// The template argument is given explicitly because it fixes the stored width; a plain 7 would be
// an int and would claim four bytes. Values such as 0x0102 have unequal bytes, so swapped bytes
// show up too. Arrays are probed at their last index, which checks the element size and the
// array's extent together.
TEST(BillDataBlockTest, FieldsSitAtTheirOffsets) {
    ExpectAt<int16_t>([](B& b) { b.SetEmployee(0x0102); }, 0, 0x0102);
    ExpectAt<int16_t>([](B& b) { b.SetGuestCount(0x0203); }, 2, 0x0203);
    ExpectAt<int32_t>([](B& b) { b.SetBillNumber(0x01020304); }, 5, 0x01020304);
    ExpectAt<float>([](B& b) { b.SetLineQuantity(0, 1.5f); }, 9, 1.5f);
    // The last quantity starts at 9 + 3996 = 4005 and fills the bytes to 4008, right up to the
    // discount number at 4009.
    ExpectAt<float>([](B& b) { b.SetLineQuantity(999, 2.5f); }, 9 + 4 * 999, 2.5f);
    ExpectAt<uint8_t>([](B& b) { b.SetDiscountNumber(7); }, 4009, 7);
    ExpectAt<int16_t>([](B& b) { b.SetItemCountTotal(0x0304); }, 4010, 0x0304);
    ExpectAt<uint8_t>([](B& b) { b.SetSegment(42); }, 4012, 42);
    // 0xFA01 is 64001, which doesn't fit a signed 16-bit value, so item ids have to stay unsigned.
    ExpectAt<uint16_t>([](B& b) { b.SetLineItemId(999, 0xFA01); }, 4013 + 2 * 999, 0xFA01);
    ExpectAt<uint8_t>([](B& b) { b.SetLineFlags(999, 0x31); }, 6013 + 999, 0x31);
    ExpectAt<float>([](B& b) { b.SetLineAmount(0, 3.25f); }, 7013, 3.25f);
    ExpectAt<float>([](B& b) { b.SetPaymentAdjustment(1.25f); }, 11013, 1.25f);
    ExpectAt<int16_t>([](B& b) { b.SetPaymentTrxId(4, 0x0506); }, 11017 + 8, 0x0506);
    ExpectAt<uint8_t>([](B& b) { b.SetPaymentMode(4, 39); }, 11027 + 4, 39);
    ExpectAt<float>([](B& b) { b.SetPaymentAmount(4, 9.5f); }, 11032 + 16, 9.5f);
    ExpectAt<int32_t>([](B& b) { b.SetPaymentReference(4, 0x0A0B0C0D); }, 11052 + 16, 0x0A0B0C0D);
    // A one-character text leaves the rest of its field zero, so the whole block still matches
    // with only the first byte expected.
    ExpectAt<char>([](B& b) { b.SetDiscountReference("R"); }, 11072, 'R');
    ExpectAt<float>([](B& b) { b.SetTaxAmount(4, 0.75f); }, 11092 + 16, 0.75f);
    ExpectAt<float>([](B& b) { b.SetSubtotal(12.5f); }, 11112, 12.5f);
    ExpectAt<int16_t>([](B& b) { b.SetTableNumber(0x0708); }, 11116, 0x0708);
    ExpectAt<int32_t>([](B& b) { b.SetTime(0x11223344); }, 11118, 0x11223344);
    ExpectAt<uint8_t>([](B& b) { b.SetCopyCount(3); }, 11126, 3);
    ExpectAt<float>([](B& b) { b.SetDiscountRate(0.25f); }, 11127, 0.25f);
    ExpectAt<uint8_t>([](B& b) { b.SetDepartment(9); }, 11131, 9);
    ExpectAt<uint8_t>([](B& b) { b.SetKind(3); }, 11132, 3);
    ExpectAt<int16_t>([](B& b) { b.SetGuestNumber(0x0909); }, 11133, 0x0909);
    ExpectAt<int16_t>([](B& b) { b.SetFolioNumber(0x0A0A); }, 11135, 0x0A0A);
    ExpectAt<uint16_t>([](B& b) { b.SetKeyPageRef(0x0203); }, 11137, 0x0203);
    ExpectAt<uint8_t>([](B& b) { b.SetTicketNumber(12); }, 11139, 12);
    ExpectAt<uint8_t>([](B& b) { b.SetTipLine(5); }, 11140, 5);
    ExpectAt<float>([](B& b) { b.SetTipAmount(4.5f); }, 11141, 4.5f);
    ExpectAt<float>([](B& b) { b.SetReservedAmount(6.5f); }, 11145, 6.5f);
    ExpectAt<uint8_t>([](B& b) { b.SetItemFlag163(1); }, 11149, 1);
    ExpectAt<int32_t>([](B& b) { b.SetMemberNumber(0x01010101); }, 11154, 0x01010101);
    ExpectAt<uint8_t>([](B& b) { b.SetTrainingFlag(1); }, 11158, 1);
    ExpectAt<int32_t>([](B& b) { b.SetClientNumber(0x02020202); }, 11159, 0x02020202);
    ExpectAt<int16_t>([](B& b) { b.SetZoneNumber(0x0303); }, 11163, 0x0303);
    ExpectAt<int16_t>([](B& b) { b.SetCarried(0x0404); }, 11165, 0x0404);
    ExpectAt<int16_t>([](B& b) { b.SetCustomerCount(0x0505); }, 11171, 0x0505);
    ExpectAt<char>([](B& b) { b.SetRoomGuestName("G"); }, 11173, 'G');
    ExpectAt<uint8_t>([](B& b) { b.SetSubKind(5); }, 11189, 5);
    ExpectAt<uint8_t>([](B& b) { b.SetPaidInReferenceFlag(1); }, 11190, 1);
    ExpectAt<float>([](B& b) { b.SetSavedAmount(2.5f); }, 11191, 2.5f);
    ExpectAt<uint8_t>([](B& b) { b.SetShowSavings(1); }, 11195, 1);
    ExpectAt<float>([](B& b) { b.SetDiscountableAmount(8.5f); }, 11196, 8.5f);
    ExpectAt<uint8_t>([](B& b) { b.SetStationNumber(14); }, 11200, 14);
    ExpectAt<int16_t>([](B& b) { b.SetByEmployee(0x0606); }, 11201, 0x0606);
    ExpectAt<uint8_t>([](B& b) { b.SetStatusFlags(0x38); }, 11203, 0x38);
    // The 5 by 5 table is stored row by row with the first index as the row: (4, 3) is element 23,
    // at 11204 + 92 = 11296.
    ExpectAt<float>([](B& b) { b.SetTaxOnTax(4, 3, 1.75f); }, 11204 + 4 * (5 * 4 + 3), 1.75f);
    ExpectAt<uint8_t>([](B& b) { b.SetPriceLevel(3); }, 11309, 3);
    ExpectAt<float>([](B& b) { b.SetTaxBase(4, 20.5f); }, 11310 + 16, 20.5f);
    ExpectAt<float>([](B& b) { b.SetLineSecondAmount(999, 7.5f); }, 11330 + 4 * 999, 7.5f);
    ExpectAt<char>([](B& b) { b.SetRemarkLine(24, "X"); }, 15330 + 20 * 24, 'X');
    ExpectAt<uint8_t>([](B& b) { b.SetLineRemarkIndex(999, 25); }, 15830 + 999, 25);
    ExpectAt<char>([](B& b) { b.SetRunningBillName("N"); }, 16830, 'N');
    ExpectAt<uint8_t>([](B& b) { b.SetLinePopupNumber(999, 9); }, 16855 + 999, 9);
    ExpectAt<int32_t>([](B& b) { b.SetRedistribution(99, 0x07070707); }, 17857 + 4 * 99,
                      0x07070707);
    ExpectAt<int32_t>([](B& b) { b.SetRecorderTime(0x08080808); }, 18257, 0x08080808);
    ExpectAt<float>([](B& b) { b.SetRecorderAmount(3.5f); }, 18261, 3.5f);
    ExpectAt<uint8_t>([](B& b) { b.SetSeat(99, 77); }, 18265 + 99, 77);
    ExpectAt<uint8_t>([](B& b) { b.SetClosedMarker(1); }, 18365, 1);
    ExpectAt<uint8_t>([](B& b) { b.SetRecorderSlotByte(4, 2); }, 18366 + 4, 2);
    ExpectAt<int32_t>([](B& b) { b.SetRecorderSlotValue(4, 0x090A0B0C); }, 18371 + 16, 0x090A0B0C);
    ExpectAt<int32_t>([](B& b) { b.SetRecorderValueA(0x0D0D0D0D); }, 18431, 0x0D0D0D0D);
    ExpectAt<int32_t>([](B& b) { b.SetRecorderValueB(0x0E0E0E0E); }, 18435, 0x0E0E0E0E);
    ExpectAt<int32_t>([](B& b) { b.SetFidelityResult(0x0F0F0F0F); }, 18439, 0x0F0F0F0F);
    ExpectAt<char>([](B& b) { b.SetRoomNumber("4"); }, 18443, '4');
    // An entry is 8 bytes, a number followed by an amount. The setter writes both halves, so each
    // of these two calls passes 0 for the other half to keep it equal to the zero block.
    ExpectAt<int32_t>([](B& b) { b.SetTransfer(99, 0x10101010, 0); }, 18520 + 8 * 99, 0x10101010);
    ExpectAt<float>([](B& b) { b.SetTransfer(99, 0, 1.5f); }, 18520 + 8 * 99 + 4, 1.5f);
}

TEST(BillDataBlockTest, IndexesOutsideTheirArraysAreClamped) {
    ExpectAt<float>([](B& b) { b.SetLineAmount(1000, 1.5f); }, 7013 + 4 * 999, 1.5f);
    ExpectAt<float>([](B& b) { b.SetLineAmount(-3, 1.5f); }, 7013, 1.5f);
    ExpectAt<uint8_t>([](B& b) { b.SetPaymentMode(5, 3); }, 11027 + 4, 3);
    // Both indexes are limited separately, so (7, -1) becomes (4, 0) at 11204 + 80. Used as they
    // are they would give element 34, at 11340, inside the second line amounts that start at
    // 11330.
    ExpectAt<float>([](B& b) { b.SetTaxOnTax(7, -1, 1.5f); }, 11204 + 4 * (5 * 4), 1.5f);
}

// Adds nothing to its base; it gives the tests below a suite name of their own.
class BillTest : public BillRulesTest {};

// Clear resets the block, the pending message, the service filter, the marks and the detailed
// flag. The fixed discount, the request employee, the invoice cursor and the member charge
// reference stay, so code that reuses a bill object still sees the previous values of these.
TEST_F(BillTest, ClearKeepsOnlyTheFieldsThatOutliveABill) {
    auto bill = NewBill();
    bill->Data().SetBillNumber(42);
    bill->SetPendingMessage("later");
    // 12.345 reads back below as 12.35, rounded to cents, while the discount of 3.333 set next
    // comes back unrounded.
    bill->SetProposedAmount(12.345);
    bill->SetDiscountAmount(3.333);
    bill->SetServiceFilter(12);
    bill->SetRequestEmployee(9);
    bill->SetInvoiceCursor(77);
    bill->MarkRecalled();
    bill->MarkVoidCopy();
    bill->SetDetailedFlag(1);
    // The bytes after 'M' and 'C' are zero through the array's initialiser, so the whole 50-byte
    // area handed over is defined.
    const uint8_t area[50] = {'M', 'C'};
    bill->SetMemberChargeReference(area);

    EXPECT_EQ(bill->Clear(), 1);
    EXPECT_EQ(bill->GetBillNumber(), 0);
    EXPECT_STREQ(bill->GetPendingMessage(), "");
    // Readers have to ask this flag before they use the amount, because the old amount can still
    // be read after Clear.
    EXPECT_FALSE(bill->HasProposedAmount());
    EXPECT_DOUBLE_EQ(bill->GetProposedAmount(), 12.35); // the value stays, its flag goes
    EXPECT_DOUBLE_EQ(bill->GetFixedDiscount(), 3.333);
    EXPECT_EQ(bill->GetServiceFilter(), 0);
    EXPECT_EQ(bill->GetRequestEmployee(), 9);
    EXPECT_EQ(bill->GetInvoiceCursor(), 77);
    EXPECT_FALSE(bill->IsRecalled());
    EXPECT_FALSE(bill->IsVoidCopy());
    EXPECT_EQ(bill->GetDetailedFlag(), 0);
    EXPECT_EQ(bill->GetMemberChargeReference()[0], 'M');
}

// The copy takes the block, the fixed discount, the service filter, the request employee and the
// void-copy mark. It doesn't take the recalled mark, and its own proposed amount is dropped.
TEST_F(BillTest, CopyFromTakesTheSourceButKeepsItsOwnPendingMessage) {
    auto source = NewBill();
    auto copy = NewBill();
    source->Data().SetBillNumber(5001);
    source->Data().SetLineAmount(3, 1.005f); // rounded by the copy
    source->SetPendingMessage("source message");
    source->SetDiscountAmount(2.5);
    source->SetServiceFilter(421);
    source->SetRequestEmployee(7);
    source->MarkRecalled();
    source->MarkVoidCopy();
    // The copy gets a message and a proposal of its own first, so the test can tell what CopyFrom
    // keeps from what it wipes.
    copy->SetPendingMessage("mine");
    copy->SetProposedAmount(9);

    copy->CopyFrom(*source);
    EXPECT_EQ(copy->GetBillNumber(), 5001);
    EXPECT_STREQ(copy->GetPendingMessage(), "mine");
    EXPECT_FALSE(copy->HasProposedAmount());
    // Here the amount goes to 0 together with its flag, whereas Clear leaves the amount readable.
    EXPECT_DOUBLE_EQ(copy->GetProposedAmount(), 0);
    EXPECT_DOUBLE_EQ(copy->GetFixedDiscount(), 2.5);
    EXPECT_EQ(copy->GetServiceFilter(), 421);
    EXPECT_EQ(copy->GetRequestEmployee(), 7);
    EXPECT_TRUE(copy->IsVoidCopy());
    EXPECT_FALSE(copy->IsRecalled());
    // The float nearest to 1.005 lies slightly below it, so plain rounding to cents would give
    // 1.00. The expected 1.01 needs a rounding that treats such a value as a full half cent.
    EXPECT_FLOAT_EQ(copy->Data().GetLineAmount(3), 1.01f);
    // The rounding is done in the copy's block; the source keeps its unrounded amount.
    EXPECT_FLOAT_EQ(source->Data().GetLineAmount(3), 1.005f);
}

// Unlike CopyFrom, LoadData also empties the bill's own pending message, so a message that must
// survive a load has to be set afterwards or saved first.
TEST_F(BillTest, LoadDataCopiesTheBlockAndRoundsItsAmounts) {
    auto block = std::make_unique<B>();
    block->SetBillNumber(17);
    block->SetTipAmount(1.234f);
    auto bill = NewBill();
    bill->SetPendingMessage("gone");
    bill->LoadData(*block);
    EXPECT_EQ(bill->GetBillNumber(), 17);
    // The block holds a float, and the getter widens it. 1.23f as a double is about 1.23000002,
    // which EXPECT_DOUBLE_EQ would not accept as 1.23, so the expected value takes the same path.
    EXPECT_DOUBLE_EQ(bill->GetTipAmount(), static_cast<double>(1.23f));
    EXPECT_STREQ(bill->GetPendingMessage(), "");
}

// Money fields are rounded to cents. The quantity, the second line amount, the tax base, the
// discount rate and the recorder amount keep their full precision; rounding the rate 0.12345 to
// 0.12, for one, would change each discount worked out from it.
TEST_F(BillTest, NormalizeRoundsTheAmountsAndNothingElse) {
    auto bill = NewBill();
    B& d = bill->Data();
    d.SetLineAmount(0, 12.345f);
    // The negative twin checks that halves move away from zero: -12.345 has to give -12.35, so
    // that a refund line mirrors its sale line.
    d.SetLineAmount(1, -12.345f);
    // 0.125 is exact in binary and so a true half cent. It must become 0.13; rounding halves to
    // the even digit would give 0.12.
    d.SetPaymentAmount(2, 0.125f);
    d.SetTaxAmount(4, 1.005f);
    // As a float 2.675 lies just below the half cent, like 1.005 above, and still has to go up to
    // 2.68.
    d.SetSubtotal(2.675f);
    d.SetSavedAmount(0.333f);
    d.SetTransfer(0, 9, 4.444f);
    d.SetLineQuantity(0, 0.333f);
    d.SetLineSecondAmount(0, 12.345f);
    d.SetTaxBase(0, 1.111f);
    d.SetDiscountRate(0.12345f);
    d.SetRecorderAmount(5.555f);
    bill->Normalize();
    EXPECT_FLOAT_EQ(d.GetLineAmount(0), 12.35f);
    EXPECT_FLOAT_EQ(d.GetLineAmount(1), -12.35f);
    EXPECT_FLOAT_EQ(d.GetPaymentAmount(2), 0.13f);
    EXPECT_FLOAT_EQ(d.GetTaxAmount(4), 1.01f);
    EXPECT_FLOAT_EQ(d.GetSubtotal(), 2.68f);
    EXPECT_FLOAT_EQ(d.GetSavedAmount(), 0.33f);
    EXPECT_FLOAT_EQ(d.GetTransferAmount(0), 4.44f);
    // From here on the comparison is exact: EXPECT_EQ fails on the smallest change, where
    // EXPECT_FLOAT_EQ would let a few units in the last place pass.
    EXPECT_EQ(d.GetLineQuantity(0), 0.333f);
    EXPECT_EQ(d.GetLineSecondAmount(0), 12.345f);
    EXPECT_EQ(d.GetTaxBase(0), 1.111f);
    EXPECT_EQ(d.GetDiscountRate(), 0.12345f);
    EXPECT_EQ(d.GetRecorderAmount(), 5.555f);
}

// The save slot is shared by the bill objects and not kept in each one. A save and its restore
// therefore belong together, with no other bill saving in between.
TEST_F(BillTest, PendingMessageKeepsAtMost198CharactersInOneSaveSlot) {
    auto bill = NewBill();
    // The empty case is tried before a message is set: with nothing pending the call returns 0 at
    // once.
    EXPECT_EQ(bill->ShowPendingMessage(), 0);
    // A text of 250 characters is cut to 198, not refused.
    bill->SetPendingMessage(std::string(250, 'x').c_str());
    EXPECT_EQ(std::strlen(bill->GetPendingMessage()), 198u);
    bill->SavePendingMessage();
    auto other = NewBill();
    other->SetPendingMessage("second");
    other->SavePendingMessage(); // overwrites the first save
    // The bill's own text is emptied first, so what is read after the restore can only have come
    // from the slot.
    bill->ClearPendingMessage();
    bill->RestorePendingMessage();
    EXPECT_STREQ(bill->GetPendingMessage(), "second");
}

// Ids below 64000 are items and ids from 64000 up are special lines. Flag 0x10 makes a modifier,
// which can still be an item; with 0x30 the line is a modifier but no longer an item.
TEST_F(BillTest, LineKindsFollowFlagsAndItemIds) {
    struct Case {
        uint16_t id;
        uint8_t flags;
        bool item, special, nonItem, modifier;
        int32_t specialNumber;
    };
    // The expected special numbers follow id - 64001 held within 0 to 99: 64000 would give -1 and
    // becomes 0, 64100 gives exactly 99, and 65000 would give 999 and becomes 99. Lines that
    // aren't special give 0.
    const Case cases[] = {
        {12, 0x00, true, false, false, false, 0},     {63999, 0x10, true, false, false, true, 0},
        {64000, 0x00, false, true, false, false, 0},  {64001, 0x00, false, true, false, false, 0},
        {64100, 0x00, false, true, false, false, 99}, {65000, 0x00, false, true, false, false, 99},
        {0x0203, 0x30, false, false, true, true, 0},
    };
    auto bill = NewBill();
    for (const Case& c : cases) {
        // The same line is overwritten in each turn, so its kind has to come from the current id
        // and flags and not from an earlier answer.
        SetLine(*bill, 0, c.id, 1, 1, c.flags);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(bill->IsItemLine(0), c.item);
        EXPECT_EQ(bill->IsSpecialLine(0), c.special);
        EXPECT_EQ(bill->IsNonItemLine(0), c.nonItem);
        EXPECT_EQ(bill->IsModifierLine(0), c.modifier);
        EXPECT_EQ(bill->GetSpecialLineNumber(0), c.specialNumber);
    }
}

// Each decimal digit d of the filter lets service d - 1 through, in whatever order the digits
// stand. 421 keeps services 3, 1 and 0 and drops service 2, while 0 means no filter.
TEST_F(BillTest, ServiceFilterKeepsTheServicesOfItsDigits) {
    struct Case {
        int32_t filter;
        bool service[4];
    };
    const Case cases[] = {
        {0, {true, true, true, true}},
        {3, {false, false, true, false}},
        {12, {true, true, false, false}},
        {421, {true, true, false, true}},
    };
    auto bill = NewBill();
    // The flags argument carries the service number, 0 to 3. Each line has a quantity and an
    // amount, so the filter alone decides whether it is billable.
    for (int32_t s = 0; s < 4; ++s)
        SetLine(*bill, s, 1, 1, 2.5f, static_cast<uint8_t>(s));
    for (const Case& c : cases) {
        bill->SetServiceFilter(c.filter);
        for (int32_t s = 0; s < 4; ++s)
            EXPECT_EQ(bill->IsLineBillable(s), c.service[s])
                << "filter " << c.filter << " service " << s;
    }
}

// Either value is enough on its own. A quantity counts by its size and not its sign, with the
// limit somewhere above 0.0008 and no higher than 0.001, so tiny remainders of float arithmetic
// don't make a line billable.
TEST_F(BillTest, ALineIsBillableByItsQuantityOrItsAmount) {
    struct Case {
        float quantity, amount;
        bool billable;
    };
    const Case cases[] = {{0.001f, 0, true},    {-0.001f, 0, true}, {0.0008f, 0, false},
                          {-0.0008f, 0, false}, {0, 0.01f, true},   {0, 0, false}};
    auto bill = NewBill();
    for (const Case& c : cases) {
        SetLine(*bill, 7, 1, c.quantity, c.amount);
        EXPECT_EQ(bill->IsLineBillable(7), c.billable) << c.quantity << " " << c.amount;
    }
    EXPECT_TRUE(bill->HasBillableLine() == false);
}

TEST_F(BillTest, CustomerCountCountsCounterLinesOneAtLeastEach) {
    PutItem({.id = 40, .type = kItemTypeCustomerCounter});
    PutItem({.id = 41});
    struct Case {
        float quantity;
        int32_t count;
    };
    const Case cases[] = {{2.7f, 2}, {0.5f, 1}, {-1.0f, 1}, {3.0f, 3}};
    for (const Case& c : cases) {
        // The count is stored in the bill's block once it is worked out, so each case needs a new
        // bill; a reused one could answer with the first case's 2.
        auto bill = NewBill();
        // 6 differs from each expected count, so the default can't be mistaken for a counted
        // result.
        bill->Data().SetGuestCount(6);
        SetLine(*bill, 0, 40, c.quantity, 10);
        SetLine(*bill, 1, 41, 4, 10); // not a counter
        EXPECT_EQ(bill->GetCustomerCount(0), c.count) << c.quantity;
        EXPECT_EQ(bill->Data().GetCustomerCount(), c.count);
        EXPECT_EQ(bill->GetCustomerCount(1), 6); // the default count, cache untouched
        EXPECT_EQ(bill->GetCustomerCount(0), c.count);
    }
}

TEST_F(BillTest, CustomerCountWithoutCounterLinesIsTheDefault) {
    auto quick = NewBill();
    // Kind 1 with number 50 is a quick-service bill. Its default is one customer, and the guest
    // count of 4 isn't used.
    quick->Data().SetKind(1);
    quick->Data().SetTableNumber(50);
    quick->Data().SetGuestCount(4);
    EXPECT_EQ(quick->GetCustomerCount(0), 1);
    auto table = NewBill();
    // The kind stays 0, and with number 150 that makes a table bill, whose default is the guest
    // count. A guest count of 0 is passed on as it is and not raised to 1.
    table->Data().SetTableNumber(150);
    EXPECT_EQ(table->GetCustomerCount(0), 0); // the guest count from the server, 0 here
}

// The total is 1.5 * 6 + 2 * 1 = 11; the empty third line adds nothing. The getter also stores the
// total in the block as a 16-bit number, which the second check reads.
TEST_F(BillTest, ItemCountTotalSumsQuantityTimesCountPerUnit) {
    PutItem({.id = 42, .countPerUnit = 6});
    PutItem({.id = 43, .countPerUnit = 1});
    auto bill = NewBill();
    SetLine(*bill, 0, 42, 1.5f, 9);
    SetLine(*bill, 1, 43, 2, 4);
    SetLine(*bill, 2, 43, 0, 0); // not billable
    EXPECT_DOUBLE_EQ(bill->GetItemCountTotal(), 11.0);
    EXPECT_EQ(bill->Data().GetItemCountTotal(), 11);
    // Counted anew the total would be 16. Code that changes lines after the total was read
    // therefore keeps getting the old number.
    SetLine(*bill, 3, 43, 5, 4);
    EXPECT_DOUBLE_EQ(bill->GetItemCountTotal(), 11.0); // cached until Clear
}

TEST_F(BillTest, ItemCountTotalOfQuantitiesThatAreNoNumberIsStoredAsZero) {
    // Quantities come from the server: a NaN or a huge one must give a
    // stored count, never an undefined conversion.
    PutItem({.id = 43, .countPerUnit = 1});
    // A total too large for an int32_t is expected as -1, which is what the largest int32_t,
    // 0x7FFFFFFF, leaves when cut to its low 16 bits. -7.5 loses its fraction towards zero and
    // gives -7, not -8.
    const struct {
        float quantity;
        int16_t stored;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), -1},
                 {3e9f, -1},
                 {-7.5f, -7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        auto bill = NewBill();
        SetLine(*bill, 0, 43, c.quantity, 4);
        // The total is stored by RefreshCounts here, and the check reads the block directly, so
        // GetItemCountTotal plays no part.
        bill->RefreshCounts();
        EXPECT_EQ(bill->Data().GetItemCountTotal(), c.stored);
    }
}

// The kind alone doesn't settle the sale: the sub-kind splits kind 2 into take-out and queue lane,
// and the table number splits kinds 0 and 1.
TEST_F(BillTest, KindsOfSaleAndServiceTypes) {
    struct Case {
        uint8_t kind, subKind;
        int16_t number;
        bool table, quick, running, takeOut, queue, delivery;
        int32_t serviceType;
    };
    // Kind 0 is a table bill with number 150 but not with 99, which matches none of the six
    // questions and still counts as service type 1. Kind 1 turns from quick service into a running
    // bill at a number as high as 10000. Kind 3 is a delivery whatever its sub-kind.
    const Case cases[] = {
        {0, 0, 150, true, false, false, false, false, false, 0},
        {0, 0, 99, false, false, false, false, false, false, 1},
        {1, 0, 50, false, true, false, false, false, false, 1},
        {1, 0, 10000, false, false, true, false, false, false, 5},
        {2, 0, 50, false, false, false, true, false, false, 2},
        {2, 5, 50, false, false, false, false, true, false, 4},
        {3, 0, -12, false, false, false, false, false, true, 3},
        {3, 99, -12, false, false, false, false, false, true, 3},
    };
    auto bill = NewBill();
    for (const Case& c : cases) {
        // One bill goes through all the rows, so the answers have to follow the block's present
        // values.
        bill->Data().SetKind(c.kind);
        bill->Data().SetSubKind(c.subKind);
        bill->Data().SetTableNumber(c.number);
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.subKind) + "/" +
                     std::to_string(c.number));
        EXPECT_EQ(bill->IsTableBill(), c.table);
        EXPECT_EQ(bill->IsQuickServiceBill(), c.quick);
        EXPECT_EQ(bill->IsRunningBill(), c.running);
        EXPECT_EQ(bill->IsTakeOutBill(), c.takeOut);
        EXPECT_EQ(bill->IsQueueLaneBill(), c.queue);
        EXPECT_EQ(bill->IsDeliveryBill(), c.delivery);
        EXPECT_EQ(bill->GetServiceType(), c.serviceType);
    }
    // The last row has left a delivery bill here; the mark is set on top of it.
    bill->MarkSeparatedDelivery();
    EXPECT_TRUE(bill->IsSeparatedDelivery());
}

// Values go in through the block's setters and come out through the bill's getters, which hold
// them within limits. Code that reads the block directly has to expect the raw number, such as
// employee 250 where the getter says 199.
TEST_F(BillTest, StoredValuesAreReadWithinTheirRanges) {
    auto bill = NewBill();
    B& d = bill->Data();
    d.SetEmployee(250);
    d.SetDiscountNumber(30);
    d.SetPaymentMode(0, 57);
    d.SetTime(12);
    d.SetDepartment(45);
    d.SetKind(7);
    d.SetKeyPageRef(2000);
    d.SetTicketNumber(0);
    d.SetTipLine(9);
    d.SetZoneNumber(-4);
    d.SetByEmployee(-1);
    d.SetPriceLevel(4);
    d.SetLineRemarkIndex(0, 40);
    EXPECT_EQ(bill->GetEmployeeNumber(), 199);
    // A discount number out of range becomes 0 and not the nearest valid one, so 30 doesn't turn
    // into discount 29. The other numbers here move to the end of their range.
    EXPECT_EQ(bill->GetDiscountNumber(), 0);
    EXPECT_EQ(bill->GetPaymentMode(0), 39);
    // The time has a lower limit as well: 12 is raised to 400000000.
    EXPECT_EQ(bill->GetTime(), 400000000);
    EXPECT_EQ(bill->GetDepartment(), 39);
    EXPECT_EQ(bill->GetKind(), 3);
    EXPECT_EQ(bill->GetKeyPageRef(), 1600);
    EXPECT_EQ(bill->GetTicketNumber(), 1);
    EXPECT_EQ(bill->GetTipLine(), 5);
    EXPECT_EQ(bill->GetZoneNumber(), 0);
    EXPECT_EQ(bill->GetByEmployeeNumber(), 0);
    EXPECT_EQ(bill->GetPriceLevel(), 3);
    EXPECT_EQ(bill->GetLineRemarkIndex(0), 25);
    d.SetDiscountNumber(29);
    EXPECT_EQ(bill->GetDiscountNumber(), 29);
    d.SetBillNumber(-1);
    EXPECT_FALSE(bill->HasValidBillNumber());
}

// Each field is filled to its last byte, so no terminator stops the reader and the field's width
// has to. The discount reference and the room guest name give all their bytes, 20 and 16; the
// others leave out their last one, so 17 bytes of room number give 16 characters.
TEST_F(BillTest, TextsWithoutTerminatorAreReadWithinTheirFields) {
    auto bill = NewBill();
    uint8_t* bytes = bill->Data().Bytes();
    std::memset(bytes + 11072, 'R', 20); // discount reference
    std::memset(bytes + 11173, 'G', 16); // room guest name, then the sub-kind
    // The sub-kind directly follows the guest name at 11173 + 16. A read that went one byte too
    // far would show a 'Z' at the end of the name.
    bytes[11189] = 'Z';
    std::memset(bytes + 18443, '4', 17);  // room number
    std::memset(bytes + 16830, 'N', 25);  // running-bill name
    std::memset(bytes + 15330, 'L', 500); // remark lines
    EXPECT_EQ(std::string(bill->GetDiscountReference()), std::string(20, 'R'));
    EXPECT_EQ(std::string(bill->GetRoomGuestName()), std::string(16, 'G'));
    EXPECT_EQ(std::string(bill->GetRoomNumber()), std::string(16, '4'));
    EXPECT_EQ(std::string(bill->GetRunningBillName()), std::string(24, 'N'));
    EXPECT_EQ(std::string(bill->GetRemarkLine(3)), std::string(19, 'L'));
    EXPECT_EQ(bytes[15330 + 3 * 20 + 19], 'L'); // reading changes nothing
}

// NegateAmounts works in place, so the refund is made on a copy and the sold bill stays available
// for the second round. Rates and transfer amounts are no part of what is given back and keep
// their sign.
TEST_F(BillTest, RefundImageNegatesAmountsAndKeepsRatesAndTransfers) {
    auto bill = NewBill();
    B& d = bill->Data();
    SetLine(*bill, 0, 1, 2, 10);
    d.SetTaxAmount(0, 0.5f);
    d.SetTaxBase(0, 10);
    d.SetTaxOnTax(1, 0, 0.25f);
    d.SetPaymentAmount(0, 10.5f);
    d.SetTipAmount(1);
    d.SetSubtotal(10);
    d.SetDiscountRate(0.1f);
    d.SetRecorderAmount(10.5f);
    d.SetSavedAmount(2);
    d.SetTransfer(0, 3, 4);

    auto refund = NewBill();
    refund->CopyFrom(*bill);
    refund->NegateAmounts(0, false);
    EXPECT_FLOAT_EQ(refund->Data().GetLineQuantity(0), -2);
    EXPECT_FLOAT_EQ(refund->Data().GetLineAmount(0), -10);
    // The second amount was never set on its own in this test: SetLine filled it with the line's
    // 10.
    EXPECT_FLOAT_EQ(refund->Data().GetLineSecondAmount(0), -10);
    EXPECT_FLOAT_EQ(refund->Data().GetTaxAmount(0), -0.5f);
    EXPECT_FLOAT_EQ(refund->Data().GetTaxOnTax(1, 0), -0.25f);
    EXPECT_FLOAT_EQ(refund->Data().GetPaymentAmount(0), -10.5f);
    EXPECT_FLOAT_EQ(refund->Data().GetRecorderAmount(), -10.5f);
    EXPECT_FLOAT_EQ(refund->Data().GetSavedAmount(), -2);
    EXPECT_FLOAT_EQ(refund->Data().GetDiscountRate(), 0.1f);
    EXPECT_FLOAT_EQ(refund->Data().GetTransferAmount(0), 4);

    // The copy is taken again because a second negation of the same bill would turn the quantity
    // -2 back into 2.
    refund->CopyFrom(*bill);
    // With these arguments the line amount, the tax base and the subtotal become 0 instead of
    // negative. The quantity and the saved amount are still negated, and the recorder amount keeps
    // its 10.5.
    refund->NegateAmounts(1, true);
    EXPECT_FLOAT_EQ(refund->Data().GetLineQuantity(0), -2);
    EXPECT_FLOAT_EQ(refund->Data().GetLineAmount(0), 0);
    EXPECT_FLOAT_EQ(refund->Data().GetTaxBase(0), 0);
    EXPECT_FLOAT_EQ(refund->Data().GetSubtotal(), 0);
    EXPECT_FLOAT_EQ(refund->Data().GetRecorderAmount(), 10.5f);
    EXPECT_FLOAT_EQ(refund->Data().GetSavedAmount(), -2);
}

} // namespace
