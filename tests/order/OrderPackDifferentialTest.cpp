// Packing against a plain writing of the sent form: random orders, every
// byte of them random, with full and partial seats and bills, packed into a
// buffer full of other bytes, give byte for byte the form written field by
// field from its description, and zeros from the end byte to the end of the
// buffer.
#include "OrderWireSupport.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using D = OrderDataRecord;
using L = OrderLineBlock;
using B = OrderBillRecord;

// A copy of size bytes from the record at place to the section at wire.
struct Piece {
    int32_t wire;
    size_t place;
    int32_t size;
};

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
        const Piece pieces[] = {
            {4, L::kLineItem, 2 * n},
            {4 + 2 * n, L::kLinePacked, n},
            {4 + 3 * n, L::kLineName, n},
            {4 + 4 * n, L::kLineQuantity, 4 * n},
            {4 + 8 * n, L::kBlockChanged, 1},
            {5 + 8 * n, L::kBlockUsed, 2},
            {7 + 8 * n, L::kInvoicePage, 2},
            {9 + 8 * n, L::kLineFlags, n},
            {9 + 9 * n, L::kLinePrice, 4 * n},
            {9 + 13 * n, L::kLineSettledRef, n},
            {9 + 14 * n, L::kSettledId, 4},
            {13 + 14 * n, L::kSettledTime, 4},
            {17 + 14 * n, L::kSettledAmount, 4},
            {21 + 14 * n, L::kLineFlags2, n},
            {21 + 15 * n, L::kPairValue, 8},
        };
        for (const Piece& piece : pieces)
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
        const Piece pieces[] = {
            {2, 202, 8},
            {10, 214, 6},
            {16, 289, 2},
            {18, 220, 25},
            {43, 265, 20},
            {63, 291, 10},
            {73, 245, 20},
            {93, 0, 2 * c},
            {93 + 2 * c, 285, 4},
            {97 + 2 * c, 301, 50},
            {147 + 2 * c, 200, 1},
            {148 + 2 * c, 351, 10},
            {158 + 2 * c, 362, 33},
        };
        for (const Piece& piece : pieces)
            std::memcpy(s + piece.wire, record + piece.place, static_cast<size_t>(piece.size));
        p += 1 + 191 + 2 * static_cast<size_t>(c);
    }
    out[p++] = orderwire::kEndTag;
    *length = static_cast<int32_t>(p);
    return out;
}

class OrderPackDifferential : public OrderWireFixture {
protected:
    std::mt19937_64 m_random{20261216};

    int32_t Uniform(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(m_random);
    }

    // Every byte random, then the seats' counts and the bills' entries set
    // to sizes among which full seats and full bills come up often.
    void RandomOrder(COrderDocument& doc) {
        doc.Clear();
        uint8_t* bytes = doc.LiveData().Bytes();
        for (size_t i = 0; i < static_cast<size_t>(D::kSize); i += 8) {
            const uint64_t word = m_random();
            std::memcpy(bytes + i, &word, std::min<size_t>(8, D::kSize - i));
        }
        const bool allSeats = Uniform(0, 2) == 0;
        for (int32_t seat = 0; seat < D::kBlocks; ++seat) {
            const bool used = allSeats || Uniform(0, 9) == 0;
            doc.SetLineCount(seat, !used                ? 0
                                   : Uniform(0, 1) == 0 ? L::kLines
                                                        : Uniform(1, L::kLines));
        }
        const int32_t bills = Uniform(0, 2) == 0 ? D::kBills : Uniform(0, 12);
        for (int32_t bill = 0; bill < D::kBills; ++bill) {
            // A bill past the used ones may still hold entries after a
            // leading zero, which no section carries.
            const int32_t c = bill >= bills        ? 0
                              : Uniform(0, 1) == 0 ? B::kEntries
                                                   : Uniform(1, B::kEntries - 1);
            for (int32_t e = 0; e < c; ++e)
                doc.LiveData().SetBillEntry(bill, e, static_cast<int16_t>(Uniform(1, 30000)));
            if (c < B::kEntries)
                doc.LiveData().SetBillEntry(bill, c, 0);
        }
        doc.SetPlanSection(Uniform(-1, 30000));
        doc.SetRegion(Uniform(0, 300));
    }
};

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
