#pragma once
// The open order of one table. Least form until the order document lands: an
// empty order with its price level and the lines of its 100 seats (line
// blocks of 200 lines), with the quantities the server already holds and the
// quantities combos already took, as the catalogue's rules read them.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// One seat of the order, 3,035 bytes: one column per line field.
class OrderLineBlock : public CByteRecord<3035> {
public:
    static constexpr int32_t kLines = 200;
    static constexpr size_t kBlockUsed = 0;       // int16, 1 once a line was added
    static constexpr size_t kLineItem = 2;        // uint16 [200]
    static constexpr size_t kLinePacked = 402;    // uint8 [200]: price mode, percent, service
    static constexpr size_t kLinePrice = 602;     // float32 [200]
    static constexpr size_t kLineQuantity = 1402; // float32 [200]
    static constexpr size_t kLineName = 2202;     // uint8 [200]
    static constexpr size_t kBlockChanged = 2402;
    static constexpr size_t kLineFlags = 2405; // uint8 [200]: 1, 16, 32, 64, 128

    // line in 0..199; the caller keeps it in range.
    uint16_t GetLineItem(int32_t line) const { return GetUInt16(kLineItem + 2 * At(line)); }
    uint8_t GetLinePacked(int32_t line) const { return GetUInt8(kLinePacked + At(line)); }
    float GetLinePrice(int32_t line) const { return GetFloat(kLinePrice + 4 * At(line)); }
    float GetLineQuantity(int32_t line) const { return GetFloat(kLineQuantity + 4 * At(line)); }
    uint8_t GetLineName(int32_t line) const { return GetUInt8(kLineName + At(line)); }
    uint8_t GetLineFlags(int32_t line) const { return GetUInt8(kLineFlags + At(line)); }

    void SetLineItem(int32_t line, uint16_t item) { SetUInt16(kLineItem + 2 * At(line), item); }
    void SetLinePacked(int32_t line, uint8_t packed) { SetUInt8(kLinePacked + At(line), packed); }
    void SetLinePrice(int32_t line, float price) { SetFloat(kLinePrice + 4 * At(line), price); }
    void SetLineQuantity(int32_t line, float q) { SetFloat(kLineQuantity + 4 * At(line), q); }
    void SetLineName(int32_t line, uint8_t name) { SetUInt8(kLineName + At(line), name); }
    void SetLineFlags(int32_t line, uint8_t flags) { SetUInt8(kLineFlags + At(line), flags); }

private:
    static size_t At(int32_t line) { return static_cast<size_t>(line); }
};
static_assert(sizeof(OrderLineBlock) == 3035);

class COrderDocument {
public:
    static constexpr int32_t kBlocks = 100;
    static constexpr int32_t kLines = OrderLineBlock::kLines;
    // The price argument of AddLine that leaves the line's price as it is.
    static constexpr double kKeepPrice = -99999.0;

    COrderDocument();
    virtual ~COrderDocument();
    COrderDocument(const COrderDocument&) = delete;
    COrderDocument& operator=(const COrderDocument&) = delete;

    // Empties the order: no lines, nothing held by the server, no price level.
    void Clear();

    // 0..3: the stored level, or the commerce setup's default for the order
    // when none is stored yet (it is then stored).
    int32_t GetPriceLevel();
    void SetPriceLevel(int32_t level);

    // Appends a line to the block; 0 without change when lineCount + reserve
    // would pass 199. A price of kKeepPrice leaves the price field alone and a
    // null flags pointer the flags.
    int32_t AddLine(int32_t block, int32_t item, int32_t packed, float quantity, int32_t nameIndex,
                    double price, const uint8_t* flags, int32_t reserve);
    // Records what the server holds: every line with a quantity counts as
    // sent, and nothing is taken by combos.
    void TakeServerSnapshot();
    // The combo replacement declined: the used quantities of the block's lines
    // join what combos already took, so that the same units are not offered
    // again.
    void AddComboUsedQuantities(int32_t block, const double* used);

    int32_t GetLineCount(int32_t block) const { return m_lineCount[Block(block)]; }
    bool HasQuantity(int32_t block, int32_t line) const;
    double GetQuantity(int32_t block, int32_t line) const;
    // The quantity not yet sent; with withCombo also less what combos took.
    double GetNewQuantity(int32_t block, int32_t line, int32_t withCombo) const;
    uint16_t GetLineItem(int32_t block, int32_t line) const;
    bool IsLineFlag1(int32_t block, int32_t line) const { return Flag(block, line, 1); }
    bool IsLineFlag16(int32_t block, int32_t line) const { return Flag(block, line, 16); }
    bool IsLineFlag32(int32_t block, int32_t line) const { return Flag(block, line, 32); }
    bool IsLineFlag64(int32_t block, int32_t line) const { return Flag(block, line, 64); }
    bool IsLineFlag128(int32_t block, int32_t line) const { return Flag(block, line, 128); }

private:
    static int32_t Block(int32_t block);
    static int32_t Line(int32_t line);
    bool Flag(int32_t block, int32_t line, uint8_t mask) const;

    // The order's level stored as 1..4; 0 = unset.
    uint8_t m_priceLevel = 0;
    std::unique_ptr<OrderLineBlock[]> m_lineBlocks;
    int32_t m_lineCount[kBlocks] = {};
    // [block][line], on the heap with the blocks.
    std::unique_ptr<float[]> m_sentQuantity;
    std::unique_ptr<float[]> m_comboUsedQuantity;
};

extern COrderDocument g_orderDoc;
