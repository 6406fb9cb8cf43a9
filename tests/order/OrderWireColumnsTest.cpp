// The packed order's column copies at every size class: a seat of n lines
// sends each column whole at its place and comes back byte for byte, and a
// bill of c entries comes back with exactly its entries, for counts below,
// at and around the copies' 32-byte steps up to a full seat or bill.
#include "OrderWireSupport.h"

#include <memory>
#include <vector>

namespace {

template <typename T> T Read(const uint8_t* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

class OrderWireColumns : public OrderWireFixture {};

} // namespace

TEST_F(OrderWireColumns, SeatsOfEveryLineCountTravelWhole) {
    constexpr int32_t kSeat = 5;
    for (int32_t n : {1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 199, 200}) {
        SCOPED_TRACE(n);
        m_doc->Clear();
        OrderDataRecord& d = m_doc->LiveData();
        // A different value in every cell, so that a cell copied from the
        // wrong place or left out shows.
        for (int32_t l = 0; l < n; ++l) {
            const auto byte = [l](int32_t column) {
                return static_cast<uint8_t>(1 + (column * 37 + l * 11) % 251);
            };
            d.SetLineItem(kSeat, l, static_cast<uint16_t>(1000 + l));
            d.SetLinePacked(kSeat, l, byte(1));
            d.SetLineName(kSeat, l, byte(2));
            d.SetLineQuantity(kSeat, l, 1.0f + static_cast<float>(l));
            d.SetLineFlags(kSeat, l, byte(3));
            d.SetLinePrice(kSeat, l, 0.25f * static_cast<float>(l) + 2.0f);
            d.SetLineSettledRef(kSeat, l, byte(4));
            d.SetLineFlags2(kSeat, l, byte(5));
        }
        d.SetBlockUsed(kSeat, 1);
        d.SetBlockChanged(kSeat, 1);
        d.SetBlockPair(kSeat, 77, 3.5f);
        m_doc->SetLineCount(kSeat, n);

        const std::vector<uint8_t> sent = Pack(*m_doc);
        ASSERT_EQ(sent.size(), static_cast<size_t>(orderwire::kSentHeaderSize + 1 +
                                                   orderwire::LineSectionSize(n) + 1));
        // The last cell of the first, the widest and the last column.
        const uint8_t* section = sent.data() + orderwire::kSentHeaderSize + 1;
        EXPECT_EQ(Read<uint16_t>(section + 4 + 2 * (n - 1)), 1000 + n - 1);
        EXPECT_EQ(Read<float>(section + 9 + 9 * n + 4 * (n - 1)),
                  0.25f * static_cast<float>(n - 1) + 2.0f);
        EXPECT_EQ(section[21 + 14 * n + (n - 1)], d.GetLineFlags2(kSeat, n - 1));
        EXPECT_EQ(Read<int32_t>(section + 21 + 15 * n), 77);

        const std::vector<uint8_t> form = Received(sent);
        m_back->UnpackOrder(form.data(), static_cast<int32_t>(form.size()));
        EXPECT_EQ(std::memcmp(m_back->LiveData().Bytes() + OrderDataRecord::BlockAt(kSeat),
                              d.Bytes() + OrderDataRecord::BlockAt(kSeat), OrderLineBlock::kSize),
                  0);
    }
}

TEST_F(OrderWireColumns, BillsOfEveryEntryCountTravelWhole) {
    for (int32_t c : {1, 15, 16, 17, 50, 99, 100}) {
        SCOPED_TRACE(c);
        m_doc->Clear();
        OrderDataRecord& d = m_doc->LiveData();
        for (int32_t e = 0; e < c; ++e)
            d.SetBillEntry(0, e, static_cast<int16_t>(1 + (e * 7) % 100));
        const std::vector<uint8_t> sent = Pack(*m_doc);
        ASSERT_EQ(sent.size(), static_cast<size_t>(orderwire::kSentHeaderSize + 1 +
                                                   orderwire::BillSectionSize(c) + 1));
        EXPECT_EQ(Read<int16_t>(sent.data() + orderwire::kSentHeaderSize + 1 + 93 + 2 * (c - 1)),
                  1 + ((c - 1) * 7) % 100);

        const std::vector<uint8_t> form = Received(sent);
        std::memset(m_back->LiveData().Bytes(), 0x5A, OrderDataRecord::kSize);
        m_back->UnpackOrder(form.data(), static_cast<int32_t>(form.size()));
        EXPECT_EQ(std::memcmp(m_back->LiveData().Bytes() + OrderDataRecord::BillAt(0),
                              d.Bytes() + OrderDataRecord::BillAt(0),
                              2 * OrderBillRecord::kEntries),
                  0);
    }
}
