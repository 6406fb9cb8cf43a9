// The packed order: lengths and section places of the sent form, bills
// renumbered by their order, the name table cut to 450 bytes, long orders,
// a round trip through the received form, and received forms whose counts
// or lengths cannot be right.
#include "OrderWireSupport.h"
#include "sampledata/SampleOrders.h"

#include <memory>
#include <vector>

namespace {

// Copies the two bytes out instead of casting the pointer, because many fields sit at odd places
// such as 57 and 6809. Nothing checks the range, so a caller must know that at + 2 lies within the
// vector.
int16_t Int16(const std::vector<uint8_t>& b, size_t at) {
    int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

class OrderWire : public OrderWireFixture {};

} // namespace

TEST_F(OrderWire, LengthsAndPlacesOfTheSentForm) {
    m_doc->Clear();
    m_doc->SetPlanSection(0x1234);
    m_doc->SetRegion(3);
    std::vector<uint8_t> empty = Pack(*m_doc);
    // The fixed header takes 6808 bytes, and with no seat or bill to send only the one-byte end
    // tag follows it.
    ASSERT_EQ(empty.size(), 6809u);
    EXPECT_EQ(empty[0], 255); // no owner
    EXPECT_EQ(Int16(empty, 44), 0x1234);
    EXPECT_EQ(Int16(empty, 57), 3);
    EXPECT_EQ(empty[6808], orderwire::kEndTag);

    // One line in seat 3 and one used bill of one entry.
    m_doc->AddLine(3, 77, 2, 1.5f, 4, 9.25, nullptr, 0);
    // Bill 6 is sent although bills 0 to 5 are empty: a nonzero first entry is enough to make a
    // bill used.
    m_doc->LiveData().SetBillEntry(6, 0, 4);
    std::vector<uint8_t> one = Pack(*m_doc);
    // A seat's section takes 1 + 29 + 15n bytes with its tag, a bill's 1 + 191 + 2c. Here that is
    // 6808 + 45 + 194 + 1 = 7048, which puts the bill tag at 6853 and the end tag at 7047.
    ASSERT_EQ(one.size(), 7048u);
    EXPECT_EQ(one[6808], orderwire::kLineTag);
    EXPECT_EQ(Int16(one, 6809), 1);         // n
    EXPECT_EQ(Int16(one, 6811), 3);         // seat
    EXPECT_EQ(Int16(one, 6813), 77);        // item
    EXPECT_EQ(one[6815], 2);                // packed
    EXPECT_EQ(one[6816], 4);                // name
    // Places inside a seat's section count from the byte after its tag and move with n. The
    // changed mark is at 4 + 8n and the used mark at 5 + 8n, here with n = 1.
    EXPECT_EQ(one[6809 + 4 + 8], 1);        // changed
    EXPECT_EQ(Int16(one, 6809 + 5 + 8), 1); // block used
    EXPECT_EQ(one[6853], orderwire::kBillTag);
    EXPECT_EQ(Int16(one, 6854), 1); // c
    // A bill's entries start 93 bytes after its tag, whatever their count; only the fields behind
    // them shift with c.
    EXPECT_EQ(Int16(one, 6854 + 93), 4);
    EXPECT_EQ(one[7047], orderwire::kEndTag);

    // A seat whose count is 0 sends nothing, whatever its lines hold.
    m_doc->LiveData().SetLineQuantity(9, 0, 2.0f);
    EXPECT_EQ(Pack(*m_doc).size(), 7048u);
}

// A section carries no bill number, so the receiver numbers bills as they arrive: bill 2 comes
// back as bill 0 and bill 5 as bill 1.
TEST_F(OrderWire, BillSectionsAreNumberedByTheirOrder) {
    OrderDataRecord& d = m_doc->LiveData();
    m_doc->Clear();
    d.SetBillEntry(2, 0, 1);
    d.SetBillEntry(2, 1, 3002);
    d.SetBillInt32(2, OrderBillRecord::kInvoiceNumber, 777);
    d.SetBillFloat(2, OrderBillRecord::kFixedTaxes + 16, 1.25f);
    d.SetBillEntry(5, 0, 10000);
    d.SetBillByte(5, OrderBillRecord::kPriceLevel, 3);
    // Not carried: byte 361 and the tail.
    d.SetBillByte(2, OrderBillRecord::kLocalByte, 9);
    std::vector<uint8_t> sent = Pack(*m_doc);
    // Two entries make the first section 196 bytes and one entry makes the second 194, so the
    // whole is 7199 bytes.
    EXPECT_EQ(sent.size(), 6808u + (1 + 191 + 4) + (1 + 191 + 2) + 1);
    // The received header is 4 bytes shorter than the sent one, 6804 against 6808, hence the
    // length less 4. The temporary vector lives until the call has returned, so its pointer stays
    // valid for the reading.
    ASSERT_EQ(m_back->UnpackOrder(Received(sent).data(), static_cast<int32_t>(sent.size()) - 4), 1);
    const OrderDataRecord& b = m_back->LiveData();
    EXPECT_EQ(b.GetBillEntry(0, 0), 1);
    EXPECT_EQ(b.GetBillEntry(0, 1), 3002);
    EXPECT_EQ(b.GetBillInt32(0, OrderBillRecord::kInvoiceNumber), 777);
    EXPECT_EQ(b.GetBillFloat(0, OrderBillRecord::kFixedTaxes + 16), 1.25f);
    EXPECT_EQ(b.GetBillByte(0, OrderBillRecord::kLocalByte), 0);
    EXPECT_EQ(b.GetBillEntry(1, 0), 10000);
    EXPECT_EQ(b.GetBillByte(1, OrderBillRecord::kPriceLevel), 3);
    // The old positions 2 and 5 must be empty, or the same bill would stand in the record twice.
    EXPECT_EQ(b.GetBillEntry(2, 0), 0);
    EXPECT_EQ(b.GetBillEntry(5, 0), 0);
}

// The expected cut fits 20 bytes for each name: names 0 to 21 fill 440 of the 450 bytes, name 22
// keeps the 10 left, and names 23 and 24 get none.
TEST_F(OrderWire, NamesTravelInTheirFirst450Bytes) {
    m_doc->Clear();
    for (int32_t i = 0; i < 25; ++i)
        ASSERT_EQ(m_doc->AddName(("Name number " + std::to_string(i)).c_str()), 1);
    std::vector<uint8_t> sent = Pack(*m_doc);
    // The count travels in its own header byte, apart from the text, so it stays 25 on the other
    // side even though the last names arrive empty.
    EXPECT_EQ(sent[37], 25);
    m_back->UnpackOrder(Received(sent).data(), static_cast<int32_t>(sent.size()) - 4);
    EXPECT_EQ(m_back->LiveData().GetNameCount(), 25);
    EXPECT_STREQ(m_back->GetName(21), "Name number 21");
    EXPECT_STREQ(m_back->GetName(22), "Name numbe"); // its first 10 characters
    EXPECT_STREQ(m_back->GetName(23), "");
    EXPECT_STREQ(m_back->GetName(24), "");
}

TEST_F(OrderWire, LongOrdersUnpackWhole) {
    // 22 seats of 189 lines: positions beyond 65,535 bytes.
    m_doc->Clear();
    // Each seat gets its own quantity, b + 1, so a section unpacked into the wrong seat shows. The
    // seats are spaced by four, which also checks that the seat number is taken from the section
    // and not from its order.
    for (int32_t b = 0; b < 22; ++b)
        for (int32_t l = 0; l < 189; ++l)
            m_doc->AddLine(b * 4, 100 + l, 0, static_cast<float>(b + 1), 0, 0.5 * l, nullptr, 0);
    std::vector<uint8_t> form = Received(Pack(*m_doc));
    ASSERT_GT(form.size(), 65535u);
    // 6804 + 22 * 2865 + 1 = 69,835 bytes. The last seat's section starts at 66,969, so a position
    // kept in 16 bits would wrap before reaching it.
    EXPECT_EQ(form.size(), 6804u + 22 * (1 + 29 + 15 * 189) + 1);
    m_back->UnpackOrder(form.data(), static_cast<int32_t>(form.size()));
    // Unpacking fills the lines but not the line counts; GetLineCount gives the received counts
    // only after this call.
    m_back->TakeServerSnapshot();
    for (int32_t b = 0; b < 22; ++b) {
        EXPECT_EQ(m_back->GetLineCount(b * 4), 189) << b;
        EXPECT_EQ(m_back->GetQuantity(b * 4, 188), b + 1.0) << b;
        EXPECT_EQ(m_back->GetLinePrice(b * 4, 188), 94.0) << b;
    }
}

TEST_F(OrderWire, RoundTripThroughTheReceivedForm) {
    BuildSampleTableOrder(*m_doc);
    OrderDataRecord& d = m_doc->LiveData();
    d.SetRequestedTime(1797333600);
    d.SetOrderState(42);
    d.SetClientRef(7);
    d.SetRegionMark(2);
    d.SetPostedRegion(3);
    // A slot far into the array, the 250th of four bytes, shows that the array travels beyond its
    // first elements.
    d.SetInt32(OrderDataRecord::kSettledRefId + 4 * 249, 91);
    d.SetFloat(OrderDataRecord::kBillRefAmount, 12.5f);
    d.SetUInt8(OrderDataRecord::kBillRefOwner + 3, 2);
    d.SetText(OrderDataRecord::kEmailAddress, 40, "roy@example.org");
    d.SetOrderFlags(3);
    d.SetBillByte(0, OrderBillRecord::kCallNumber, 17);
    d.SetBlockPair(1, 55, 6.5f);
    // A marker set before unpacking: if it is still 12 afterwards, unpacking has left the plan
    // section alone.
    m_back->SetPlanSection(12);
    std::vector<uint8_t> form = Received(Pack(*m_doc));
    m_back->UnpackOrder(form.data(), static_cast<int32_t>(form.size()));
    const OrderDataRecord& b = m_back->LiveData();
    // Everything that travels comes back at its place.
    for (size_t at : {OrderDataRecord::kRequestedTime, OrderDataRecord::kOrderNumber,
                      OrderDataRecord::kOrderState, OrderDataRecord::kClientRef,
                      OrderDataRecord::kOpeningTime, OrderDataRecord::kRegionMark,
                      OrderDataRecord::kSettledRefId + 4 * 249, OrderDataRecord::kBillRefAmount})
        EXPECT_EQ(b.GetInt32(at), d.GetInt32(at)) << at;
    EXPECT_EQ(b.GetPostedRegion(), 3);
    EXPECT_EQ(b.GetUInt8(OrderDataRecord::kBillRefOwner + 3), 2);
    EXPECT_EQ(b.GetOrderFlags(), 3);
    EXPECT_EQ(b.GetOwnerEmployee(), d.GetOwnerEmployee());
    // Compares all 40 bytes of the field, so whatever follows the text's terminator must match
    // too.
    EXPECT_EQ(std::memcmp(b.Bytes() + OrderDataRecord::kEmailAddress,
                          d.Bytes() + OrderDataRecord::kEmailAddress, 40),
              0);
    EXPECT_EQ(b.GetBillByte(0, OrderBillRecord::kCallNumber), 17);
    // The blocks of seats 0 and 1 lie next to each other, so one comparison covers both, including
    // the pair set on seat 1 above.
    EXPECT_EQ(std::memcmp(b.Bytes() + OrderDataRecord::BlockAt(0),
                          d.Bytes() + OrderDataRecord::BlockAt(0), 2 * OrderLineBlock::kSize),
              0);
    // The first 200 bytes of a bill are its 100 two-byte entries, so the zeros after the used ones
    // are compared as well.
    EXPECT_EQ(std::memcmp(b.Bytes() + OrderDataRecord::BillAt(0),
                          d.Bytes() + OrderDataRecord::BillAt(0), 200),
              0);
    EXPECT_EQ(m_back->GetPlanSection(), 12); // not in the received form
    // The counts wait for the snapshot.
    EXPECT_EQ(m_back->GetLineCount(0), 0);
    m_back->TakeServerSnapshot();
    EXPECT_EQ(m_back->GetLineCount(0), 3);
    EXPECT_EQ(m_back->GetLineCount(1), 1);
}

TEST_F(OrderWire, ReceivedSectionsThatCannotBeRightEndTheReading) {
    m_doc->Clear();
    m_doc->AddLine(0, 5, 0, 1.0f, 0, 1.0, nullptr, 0);
    m_doc->AddLine(1, 6, 0, 2.0f, 0, 1.0, nullptr, 0);
    m_doc->AddLine(1, 7, 0, 3.0f, 0, 1.0, nullptr, 0);
    m_doc->LiveData().SetBillEntry(0, 0, 1);
    const std::vector<uint8_t> good = Received(Pack(*m_doc));
    // Seat 0's one line makes a section of 29 + 15 = 44 bytes after its tag, and seat 1's two
    // lines make 59. The tags therefore stand at 6849 and 6909.
    const size_t second = 6804 + 1 + 44; // the tag of seat 1's section
    const size_t bill = second + 1 + 59;
    // One way to damage the good form. The flags seat1 and bill0 say whether the sections of seat
    // 1 and bill 0 must still arrive.
    struct Case {
        const char* what;
        size_t at;     // where a count is changed (0: none)
        int16_t value; // the count written there
        size_t length; // the length given
        bool seat1, bill0;
    };
    // Reading stops at the first section that fails, so a bad seat 1 also loses the intact bill
    // behind it, while a bad bill leaves both seats in place. A count of 150 lines would need 29 +
    // 2250 bytes, far more than the form still has.
    const Case cases[] = {
        {"whole", 0, 0, good.size(), true, true},
        {"line count above 200", second + 1, 201, good.size(), false, false},
        {"negative line count", second + 1, -1, good.size(), false, false},
        {"line count past the length", second + 1, 150, good.size(), false, false},
        {"seat cut by the length", 0, 0, second + 30, false, false},
        {"bill count 0", bill + 1, 0, good.size(), true, false},
        {"bill count above 100", bill + 1, 101, good.size(), true, false},
        {"bill cut by the length", 0, 0, bill + 100, true, false},
        {"header only", 0, 0, 6804, false, false},
    };
    auto fresh = std::make_unique<COrderDocument>(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so one case's damage does not carry into the next.
        std::vector<uint8_t> form = good;
        if (c.at != 0)
            std::memcpy(form.data() + c.at, &c.value, 2);
        // Whatever the document held before, unpacking leaves the bytes of
        // a cleared document that received the same form.
        std::memset(m_back->LiveData().Bytes(), 0x5A, OrderDataRecord::kSize);
        // Only the length is cut; the vector still holds the valid bytes beyond it. A reader that
        // ignored the length would deliver the section and fail the checks below.
        m_back->UnpackOrder(form.data(), static_cast<int32_t>(c.length));
        fresh->Clear();
        fresh->UnpackOrder(form.data(), static_cast<int32_t>(c.length));
        EXPECT_EQ(std::memcmp(m_back->LiveData().Bytes(), fresh->LiveData().Bytes(),
                              OrderDataRecord::kSize),
                  0);
        // Seat 0 comes before every damaged place, so it must survive in all cases but the one
        // whose length ends with the header.
        EXPECT_EQ(m_back->GetQuantity(0, 0), c.length > second ? 1.0 : 0.0);
        EXPECT_EQ(m_back->GetQuantity(1, 1), c.seat1 ? 3.0 : 0.0);
        EXPECT_EQ(m_back->LiveData().GetBillEntry(0, 0), c.bill0 ? 1 : 0);
    }
    // A header cut short keeps the fields that fit.
    std::vector<uint8_t> form = good;
    // With 8 bytes given, the owner in byte 0 is taken, but a field only partly inside the length
    // is left out whole, not half filled.
    m_back->UnpackOrder(form.data(), 8);
    EXPECT_EQ(m_back->LiveData().GetOwnerEmployee(), 255);
    EXPECT_EQ(m_back->LiveData().GetOrderState(), 0); // bytes 6..9 did not fit
}
