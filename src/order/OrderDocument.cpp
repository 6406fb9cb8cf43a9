#include "order/OrderDocument.h"

#include "base/Numbers.h"
#include "data/CommerceSetup.h"

#include <cstring>

namespace {

constexpr size_t kQuantityCells =
    static_cast<size_t>(COrderDocument::kBlocks) * static_cast<size_t>(COrderDocument::kLines);

size_t Cell(int32_t block, int32_t line) {
    return static_cast<size_t>(block) * COrderDocument::kLines + static_cast<size_t>(line);
}

} // namespace

COrderDocument::COrderDocument()
    : m_lineBlocks(new OrderLineBlock[kBlocks]), m_sentQuantity(new float[kQuantityCells]()),
      m_comboUsedQuantity(new float[kQuantityCells]()) {}

COrderDocument::~COrderDocument() = default;

int32_t COrderDocument::Block(int32_t block) {
    return ClampInt(0, block, kBlocks - 1);
}

int32_t COrderDocument::Line(int32_t line) {
    return ClampInt(0, line, kLines - 1);
}

void COrderDocument::Clear() {
    m_priceLevel = 0;
    for (int32_t b = 0; b < kBlocks; ++b)
        m_lineBlocks[b].Clear();
    std::memset(m_lineCount, 0, sizeof m_lineCount);
    std::memset(m_sentQuantity.get(), 0, kQuantityCells * sizeof(float));
    std::memset(m_comboUsedQuantity.get(), 0, kQuantityCells * sizeof(float));
}

int32_t COrderDocument::GetPriceLevel() {
    if (m_priceLevel >= 1) {
        m_priceLevel = static_cast<uint8_t>(ClampInt(1, m_priceLevel, 4));
        return m_priceLevel - 1;
    }
    const int32_t level = ClampInt(0, g_commerceSetup.GetOrderTypeOption592(), 3);
    m_priceLevel = static_cast<uint8_t>(level + 1);
    return level;
}

void COrderDocument::SetPriceLevel(int32_t level) {
    m_priceLevel = static_cast<uint8_t>(ClampInt(0, level, 3) + 1);
}

int32_t COrderDocument::AddLine(int32_t block, int32_t item, int32_t packed, float quantity,
                                int32_t nameIndex, double price, const uint8_t* flags,
                                int32_t reserve) {
    const int32_t b = Block(block);
    const int32_t line = m_lineCount[b];
    if (line + reserve > kLines - 1)
        return 0;
    OrderLineBlock& lines = m_lineBlocks[b];
    lines.SetLineItem(line, static_cast<uint16_t>(item));
    lines.SetLinePacked(line, static_cast<uint8_t>(packed));
    lines.SetLineQuantity(line, quantity);
    lines.SetLineName(line, static_cast<uint8_t>(nameIndex));
    if (price != kKeepPrice)
        lines.SetLinePrice(line, static_cast<float>(price));
    if (flags != nullptr)
        lines.SetLineFlags(line, *flags);
    lines.SetInt16(OrderLineBlock::kBlockUsed, 1);
    lines.SetUInt8(OrderLineBlock::kBlockChanged, 1);
    ++m_lineCount[b];
    return 1;
}

void COrderDocument::TakeServerSnapshot() {
    std::memset(m_lineCount, 0, sizeof m_lineCount);
    std::memset(m_sentQuantity.get(), 0, kQuantityCells * sizeof(float));
    std::memset(m_comboUsedQuantity.get(), 0, kQuantityCells * sizeof(float));
    for (int32_t b = 0; b < kBlocks; ++b) {
        for (int32_t line = 0; line < kLines; ++line) {
            const float q = m_lineBlocks[b].GetLineQuantity(line);
            if (q == 0.0f)
                continue;
            ++m_lineCount[b];
            m_sentQuantity[Cell(b, line)] = q;
        }
    }
}

void COrderDocument::AddComboUsedQuantities(int32_t block, const double* used) {
    if (used == nullptr)
        return;
    const int32_t b = Block(block);
    for (int32_t line = 0; line < kLines; ++line)
        m_comboUsedQuantity[Cell(b, line)] += static_cast<float>(used[line]);
}

bool COrderDocument::HasQuantity(int32_t block, int32_t line) const {
    return m_lineBlocks[Block(block)].GetLineQuantity(Line(line)) != 0.0f;
}

double COrderDocument::GetQuantity(int32_t block, int32_t line) const {
    return m_lineBlocks[Block(block)].GetLineQuantity(Line(line));
}

double COrderDocument::GetNewQuantity(int32_t block, int32_t line, int32_t withCombo) const {
    const int32_t b = Block(block);
    const int32_t l = Line(line);
    // The unsent part in float, as the line holds it, then widened.
    const float unsent = m_lineBlocks[b].GetLineQuantity(l) - m_sentQuantity[Cell(b, l)];
    double q = static_cast<double>(unsent);
    if (withCombo != 0)
        q -= static_cast<double>(m_comboUsedQuantity[Cell(b, l)]);
    return q;
}

uint16_t COrderDocument::GetLineItem(int32_t block, int32_t line) const {
    return m_lineBlocks[Block(block)].GetLineItem(Line(line));
}

bool COrderDocument::Flag(int32_t block, int32_t line, uint8_t mask) const {
    return (m_lineBlocks[Block(block)].GetLineFlags(Line(line)) & mask) != 0;
}
