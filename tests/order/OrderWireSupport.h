#pragma once
// The packed order's test pieces: the sent form of a document, the received
// form the server makes of it, a fixture with a document to pack and one to
// unpack into, and one that fills documents at random.
#include "OrderTestSupport.h"

#include "order/OrderWire.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

inline std::vector<uint8_t> Pack(const COrderDocument& doc) {
    std::vector<uint8_t> buffer(orderwire::kBufferSize);
    int32_t length = 0;
    EXPECT_EQ(doc.PackOrder(buffer.data(), &length), 1);
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

inline std::vector<uint8_t> Received(const std::vector<uint8_t>& sent) {
    std::vector<uint8_t> out(orderwire::kReceivedHeaderSize);
    orderwire::SentToReceivedHeader(sent.data(), out.data());
    out.insert(out.end(), sent.begin() + orderwire::kSentHeaderSize, sent.end());
    return out;
}

// One run of bytes that a section and its record share, as the form
// describes it: size bytes at wire in the section (after its tag) and at
// place in the seat's block or the bill's record.
struct WirePiece {
    int32_t wire;
    size_t place;
    int32_t size;
};

// The pieces of a seat's section of n lines.
inline std::vector<WirePiece> LineSectionPieces(int32_t n) {
    using L = OrderLineBlock;
    return {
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
}

// The pieces of a bill's section of c entries.
inline std::vector<WirePiece> BillSectionPieces(int32_t c) {
    return {
        {2, 202, 8},
        {10, 214, 6},
        {16, 289, 2},
        {18, 220, 25},
        {43, 265, 20},
        {63, 291, 10},
        {73, 245, 20},
        {93, OrderBillRecord::kBillEntries, 2 * c},
        {93 + 2 * c, 285, 4},
        {97 + 2 * c, 301, 50},
        {147 + 2 * c, 200, 1},
        {148 + 2 * c, 351, 10},
        {158 + 2 * c, 362, 33},
    };
}

class OrderWireFixture : public OrderTest {
protected:
    std::unique_ptr<COrderDocument> m_doc = std::make_unique<COrderDocument>(true);
    std::unique_ptr<COrderDocument> m_back = std::make_unique<COrderDocument>(true);
};

class RandomOrderFixture : public OrderWireFixture {
protected:
    std::mt19937_64 m_random{20261216};

    int32_t Uniform(int32_t lo, int32_t hi) {
        return std::uniform_int_distribution<int32_t>(lo, hi)(m_random);
    }
    void RandomBytes(uint8_t* to, size_t size) {
        for (size_t i = 0; i < size; i += 8) {
            const uint64_t word = m_random();
            std::memcpy(to + i, &word, std::min<size_t>(8, size - i));
        }
    }

    // Every byte random, then the seats' counts and the bills' entries,
    // which decide the sections, set to sizes among which full seats and
    // full bills come up often.
    void RandomOrder(COrderDocument& doc) {
        using D = OrderDataRecord;
        using B = OrderBillRecord;
        doc.Clear();
        RandomBytes(doc.LiveData().Bytes(), D::kSize);
        const bool allSeats = Uniform(0, 2) == 0;
        for (int32_t seat = 0; seat < D::kBlocks; ++seat) {
            const bool used = allSeats || Uniform(0, 9) == 0;
            doc.SetLineCount(seat, !used                ? 0
                                   : Uniform(0, 1) == 0 ? OrderLineBlock::kLines
                                                        : Uniform(1, OrderLineBlock::kLines));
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
