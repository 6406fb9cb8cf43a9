// The bill's wire record: where each field travels, what a round trip keeps,
// the texts cut to their fields, the flag byte and the fixed discount.
#include "BillTestSupport.h"
#include "billing/BillWireRecord.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleTaxes.h"

#include <string>

namespace {

// One run of bytes, size long, found at offset data in the bill's data block and at offset wire in
// the wire record. The tests address raw bytes with these numbers, so a field that moves in either
// layout has to be changed in the tables below as well.
struct Field {
    size_t data;
    size_t wire;
    size_t size;
};

// The fields that travel both ways, as data block offset, wire offset, size.
const Field kBoth[] = {
    {0, 0, 2},
    {5, 2, 4},
    {11027, 6, 5},
    {11032, 11, 20},
    {11052, 31, 20},
    {11072, 51, 20},
    {9, 71, 4000},
    {4009, 4071, 1},
    {4013, 4072, 2000},
    {18365, 6073, 1},
    {6013, 6074, 1000},
    {7013, 7075, 4000},
    {11013, 11079, 4},
    {11092, 11083, 20},
    {11112, 11103, 4},
    {11127, 11107, 4},
    {11116, 11111, 2},
    {11017, 11113, 10},
    {11133, 11173, 2},
    {11135, 11192, 2},
    {11139, 11194, 1},
    {11140, 11215, 1},
    {11141, 11216, 4},
    {11158, 11220, 1},
    {11159, 11221, 4},
    {11163, 11225, 2},
    {11165, 11227, 2},
    {11173, 11234, 16},
    {11189, 11250, 1},
    {11154, 11251, 4},
    {11118, 11255, 4},
    {11131, 11360, 1},
    {11126, 11362, 1},
    {11330, 11363, 4000},
    {15830, 15863, 1000},
    {16855, 16888, 1000},
    {17857, 17888, 400},
    {18257, 18288, 4},
    {18261, 18292, 4},
    {18431, 18296, 4},
    {18435, 18300, 4},
    {18366, 18406, 5},
    {18371, 18411, 20},
    {11203, 18431, 1},
    {18439, 18432, 4},
    {18520, 18436, 800},
};
// The fields the server sends and packing leaves 0.
const Field kToHandheld[] = {
    {11310, 11195, 20},  {11204, 11259, 100}, {11132, 11361, 1},
    {15330, 15363, 500}, {18265, 18304, 100}, {2, 18404, 2},
};

// A pattern without 0 bytes; amounts made of it stay as they are through the
// rounding (their exponent bytes make them huge).
void Pattern(uint8_t* at, size_t size, uint8_t seed) {
    // The values run from 0x70 to 0x7C and repeat every 13 bytes, so a copy that lands a few bytes
    // off does not match. Callers seed with the low byte of an offset: 11027 gives 19, and 19 % 13
    // = 6, so that field starts with 0x76.
    for (size_t i = 0; i < size; ++i)
        at[i] = static_cast<uint8_t>(0x70 + (seed + i) % 13);
}

// Adds nothing to its base, which zeroes the shared tables before and after each test; the sample
// discounts and item 40 stored below therefore do not reach the other tests.
class BillWireTest : public BillRulesTest {};

TEST_F(BillWireTest, PackedFieldsLandAtTheirWireOffsets) {
    for (const Field& f : kBoth) {
        SCOPED_TRACE(f.data);
        auto bill = NewBill();
        Pattern(bill->Data().Bytes() + f.data, f.size, static_cast<uint8_t>(f.data));
        auto record = std::make_unique<BillWireRecord>();
        // 0xEE lies outside the pattern, and a byte that packing leaves alone keeps it. The
        // comparison covers the whole record, so packing must write the gaps too, not just the
        // field under test.
        std::memset(record->Bytes(), 0xEE, BillWireRecord::kSize);
        // The last argument picks the direction: 0 packs the bill into the record, 1 fills the
        // bill from the record.
        CBill::ConvertWireRecord(*bill, *record, 0);
        auto expected = std::make_unique<BillWireRecord>();
        Pattern(expected->Bytes() + f.wire, f.size, static_cast<uint8_t>(f.data));
        EXPECT_EQ(std::memcmp(record->Bytes(), expected->Bytes(), BillWireRecord::kSize), 0);
    }
}

TEST_F(BillWireTest, UnpackedFieldsLandAtTheirDataOffsets) {
    auto fields = std::vector<Field>(std::begin(kBoth), std::end(kBoth));
    fields.insert(fields.end(), std::begin(kToHandheld), std::end(kToHandheld));
    for (const Field& f : fields) {
        SCOPED_TRACE(f.wire);
        auto record = std::make_unique<BillWireRecord>();
        Pattern(record->Bytes() + f.wire, f.size, static_cast<uint8_t>(f.wire));
        auto bill = NewBill();
        // Unpacking must overwrite the whole block, including what the record does not carry;
        // otherwise a reused bill would keep values of its former contents.
        std::memset(bill->Data().Bytes(), 0xEE, BillDataBlock::kSize);
        CBill::ConvertWireRecord(*bill, *record, 1);
        auto expected = std::make_unique<BillDataBlock>();
        Pattern(expected->Bytes() + f.data, f.size, static_cast<uint8_t>(f.wire));
        EXPECT_EQ(std::memcmp(bill->Data().Bytes(), expected->Bytes(), BillDataBlock::kSize), 0);
    }
}

TEST_F(BillWireTest, RoundTripKeepsTheFieldsOfBothWaysOnly) {
    auto bill = NewBill();
    BuildSampleClosedBill(*bill);
    BillDataBlock& d = bill->Data();
    // Segment, key page, price level, saved amount, station and customer count get values other
    // than 0 here, so that the zeros expected at the end show they were dropped and not merely
    // unset.
    d.SetSegment(12);
    d.SetKeyPageRef(103);
    d.SetPriceLevel(2);
    d.SetSavedAmount(3);
    d.SetStationNumber(4);
    d.SetCustomerCount(2);
    d.SetCarried(-77);
    d.SetRoomNumber("1204");
    d.SetRoomGuestName("Dupont");
    d.SetMemberNumber(88);
    d.SetTransfer(3, 991, 12.5f);
    d.SetRedistribution(5, 1);
    d.SetStatusFlags(BillDataBlock::kFidelityAssigned);
    // d refers to the bill's own block, so the bytes compared below are those left after Normalize
    // and packing, not the values as first set.
    bill->Normalize();
    auto record = std::make_unique<BillWireRecord>();
    CBill::ConvertWireRecord(*bill, *record, 0);
    auto back = NewBill();
    CBill::ConvertWireRecord(*back, *record, 1);
    for (const Field& f : kBoth)
        EXPECT_EQ(std::memcmp(back->Data().Bytes() + f.data, d.Bytes() + f.data, f.size), 0)
            << "field at " << f.data;
    // The room number is checked by itself because its last byte is forced to 0; a pattern without
    // 0 bytes could not pass through it unchanged.
    EXPECT_STREQ(back->GetRoomNumber(), "1204");
    // What the handheld never sends comes back 0.
    EXPECT_EQ(back->GetKind(), 0);
    EXPECT_EQ(back->Data().GetTaxBase(0), 0);
    EXPECT_EQ(back->Data().GetSeat(0), 0);
    EXPECT_STREQ(back->GetRemarkLine(0), "");
    EXPECT_STREQ(back->GetRunningBillName(), "");
    EXPECT_EQ(back->Data().GetGuestCount(), 0);
    EXPECT_EQ(back->Data().GetSegment(), 0);
    EXPECT_EQ(back->Data().GetKeyPageRef(), 0);
    EXPECT_EQ(back->Data().GetPriceLevel(), 0);
    EXPECT_EQ(back->Data().GetSavedAmount(), 0);
    EXPECT_EQ(back->Data().GetStationNumber(), 0);
    EXPECT_EQ(back->Data().GetCustomerCount(), 0);
    EXPECT_EQ(back->GetInvoiceCursor(), 0);
    EXPECT_FALSE(back->IsLastInList());
}

TEST_F(BillWireTest, TextsAreCutToTheirFields) {
    auto bill = NewBill();
    std::memset(bill->Data().Bytes() + 18443, '7', 17); // room number without NUL
    auto record = std::make_unique<BillWireRecord>();
    CBill::ConvertWireRecord(*bill, *record, 0);
    // The explicit length of 17 brings the final NUL into the comparison; a plain C string would
    // stop before it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->Bytes() + 11175), 17),
              std::string(16, '7') + '\0');

    // This name is only unpacked. Its 25 bytes end at data offset 16855, where the next field
    // starts, so without the forced NUL a reader would run on into that field.
    std::memset(record->Bytes() + 16863, 'N', 25); // running-bill name without NUL
    std::memset(record->Bytes() + 11175, 'R', 17);
    CBill::ConvertWireRecord(*bill, *record, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bill->Data().Bytes() + 16830), 25),
              std::string(24, 'N') + '\0');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bill->Data().Bytes() + 18443), 17),
              std::string(16, 'R') + '\0');
}

TEST_F(BillWireTest, HeaderFieldsOfTheRecord) {
    auto record = std::make_unique<BillWireRecord>();
    // This signed byte sets both the server flag and the received flag byte, and packing returns
    // it as 0xFF.
    record->SetInt8(6072, -1);
    record->SetInt32(11229, 4321);
    record->SetInt8(11233, -128);
    auto bill = NewBill();
    CBill::ConvertWireRecord(*bill, *record, 1);
    EXPECT_EQ(bill->GetServerFlag(), -1);
    EXPECT_EQ(bill->GetReceivedFlagByte(), -1);
    EXPECT_EQ(bill->GetInvoiceCursor(), 4321);
    EXPECT_TRUE(bill->IsLastInList());
    auto sent = std::make_unique<BillWireRecord>();
    CBill::ConvertWireRecord(*bill, *sent, 0);
    EXPECT_EQ(sent->GetUInt8(6072), 0xFF);
    EXPECT_EQ(sent->GetInt32(11229), 0); // the cursor is not sent back in the record
}

TEST_F(BillWireTest, FixedDiscountIsKeptOrComputedAgain) {
    BuildSampleDiscounts(g_discountTable);
    auto bill = NewBill();
    bill->SetDiscountAmount(7.25);
    auto record = std::make_unique<BillWireRecord>();
    record->SetFloat(7075, 40); // one line amount of 40.00
    record->SetFloat(11103, 40);
    CBill::ConvertWireRecord(*bill, *record, 1);
    EXPECT_DOUBLE_EQ(bill->GetFixedDiscount(), 7.25); // no discount number: kept

    // The number is stored one above the table index, which leaves 0 to mean no discount.
    record->SetUInt8(4071, kSampleDiscountPercent + 1);
    record->SetFloat(11107, 0.1f);
    CBill::ConvertWireRecord(*bill, *record, 1);
    // The 4.0 is the line amount times the rate in the record, 40.00 x 0.1. The bill still held
    // 7.25 before this second unpacking, so the last check shows that it was replaced.
    EXPECT_DOUBLE_EQ(bill->GetFixedDiscount(),
                     g_discountTable.ComputeBillDiscount(kSampleDiscountPercent, *bill, 4.0));
    EXPECT_NE(bill->GetFixedDiscount(), 7.25);
}

TEST_F(BillWireTest, PackingCountsTheCustomersAgainOnTheirNextUse) {
    PutItem({.id = 40, .type = kItemTypeCustomerCounter});
    auto bill = NewBill();
    bill->Data().SetTableNumber(150);
    SetLine(*bill, 0, 40, 2, 10);
    EXPECT_EQ(bill->GetCustomerCount(0), 2);
    // SetLine writes straight to the data block and does not drop the cached count, so the next
    // call still returns 2.
    SetLine(*bill, 1, 40, 3, 10);
    EXPECT_EQ(bill->GetCustomerCount(0), 2); // cached
    auto record = std::make_unique<BillWireRecord>();
    CBill::ConvertWireRecord(*bill, *record, 0);
    // Packing dropped the cached count, so the lines are added up again: 2 + 3 = 5.
    EXPECT_EQ(bill->GetCustomerCount(0), 5);
}

} // namespace
