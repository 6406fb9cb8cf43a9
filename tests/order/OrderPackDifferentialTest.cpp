// Packing against a plain writing of the sent form: random orders, every
// byte of them random, with full and partial seats and bills, packed into a
// buffer full of other bytes, give byte for byte the form written field by
// field from its description, and zeros from the end byte to the end of the
// buffer.
#include "OrderWireSupport.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using D = OrderDataRecord;
using L = OrderLineBlock;
using B = OrderBillRecord;

// The sent form written from the form's description alone, in a buffer of
// the whole buffer size; length is the form's.
std::vector<uint8_t> ReferencePack(const COrderDocument& doc, int32_t* length) {
    std::vector<uint8_t> out(orderwire::kBufferSize, 0);
    const uint8_t* data = doc.LiveData().Bytes();
    const auto int16 = [&out](size_t at, int32_t v) {
        const int16_t value = static_cast<int16_t>(v);
        std::memcpy(out.data() + at, &value, 2);
    };
    int32_t count = 0;
    const orderwire::HeaderField* fields = orderwire::GetHeaderFields(&count);
    for (int32_t i = 0; i < count; ++i) {
        const orderwire::HeaderField& f = fields[i];
        if (f.source == orderwire::Source::kData)
            std::memcpy(out.data() + f.sentOffset, data + f.dataOffset,
                        static_cast<size_t>(f.size));
        else
            int16(static_cast<size_t>(f.sentOffset), f.source == orderwire::Source::kPlanSection
                                                         ? doc.GetPlanSection()
                                                         : doc.GetRegion());
    }
    size_t p = orderwire::kSentHeaderSize;
    for (int32_t seat = 0; seat < D::kBlocks; ++seat) {
        const int32_t n = std::clamp(doc.GetLineCount(seat), 0, L::kLines);
        if (n == 0)
            continue;
        out[p] = orderwire::kLineTag;
        uint8_t* s = out.data() + p + 1;
        const uint8_t* block = data + D::BlockAt(seat);
        int16(p + 1, n);
        int16(p + 3, seat);
        for (const WirePiece& piece : LineSectionPieces(n))
            std::memcpy(s + piece.wire, block + piece.place, static_cast<size_t>(piece.size));
        p += 1 + 29 + 15 * static_cast<size_t>(n);
    }
    for (int32_t bill = 0; bill < D::kBills; ++bill) {
        const uint8_t* record = data + D::BillAt(bill);
        int32_t c = 0;
        while (c < B::kEntries && (record[2 * c] | record[2 * c + 1]) != 0)
            ++c;
        if (c == 0)
            continue;
        out[p] = orderwire::kBillTag;
        uint8_t* s = out.data() + p + 1;
        int16(p + 1, c);
        for (const WirePiece& piece : BillSectionPieces(c))
            std::memcpy(s + piece.wire, record + piece.place, static_cast<size_t>(piece.size));
        p += 1 + 191 + 2 * static_cast<size_t>(c);
    }
    out[p++] = orderwire::kEndTag;
    *length = static_cast<int32_t>(p);
    return out;
}

using OrderPackDifferential = RandomOrderFixture;

} // namespace

TEST_F(OrderPackDifferential, RandomOrdersGiveTheFormWrittenFieldByField) {
    for (int32_t round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        RandomOrder(*m_doc);
        std::vector<uint8_t> buffer(orderwire::kBufferSize, 0xA5);
        int32_t length = 0;
        ASSERT_EQ(m_doc->PackOrder(buffer.data(), &length), 1);

        int32_t expectedLength = 0;
        const std::vector<uint8_t> expected = ReferencePack(*m_doc, &expectedLength);
        EXPECT_EQ(length, expectedLength);
        const auto differs = std::mismatch(expected.begin(), expected.end(), buffer.begin());
        EXPECT_EQ(differs.first - expected.begin(), orderwire::kBufferSize)
            << "first differing byte, the form being " << length << " bytes";
    }
}
