// The client's fields that an order reads: the last order's six columns,
// each read within its 200 lines, and the discount, order count and segment.
#include "delivery/Client.h"

#include "base/Numbers.h"
#include "delivery/DeliverySettings.h"

namespace {
using R = ClientRecord;

// Guards the readers that answer 0 for a line outside the history, where Clamped would give them
// another line's value.
bool InHistory(int32_t line) {
    return line >= 0 && line < R::kHistoryLines;
}
size_t Clamped(int32_t line) {
    return static_cast<size_t>(ClampInt(0, line, R::kHistoryLines - 1));
}
} // namespace

// A line counts when its quantity is not zero and its item is not the delivery fee. Without a fee
// item GetFeeItemIndex gives -1, which no unsigned 16-bit item equals, so no line is left out on
// that ground.
int32_t CClient::IsHistoryLineUsed(int32_t line) const {
    if (!InHistory(line))
        return 0;
    const size_t n = static_cast<size_t>(line);
    if (m_record.GetFloat(R::kHistoryQuantity + 4 * n) == 0.0f)
        return 0;
    return m_record.GetUInt16(R::kHistoryItem + 2 * n) == g_deliverySettings.GetFeeItemIndex() ? 0
                                                                                              : 1;
}

int32_t CClient::GetHistoryItem(int32_t line) const {
    return ClampInt(0, m_record.GetUInt16(R::kHistoryItem + 2 * Clamped(line)), 63999);
}

// Outside the history this gives the quantity of the first or last line, not 0, so test the line
// with IsHistoryLineUsed first.
double CClient::GetHistoryFloat604(int32_t line) const {
    return m_record.GetFloat(R::kHistoryQuantity + 4 * Clamped(line));
}

double CClient::GetHistoryFloat1604(int32_t line) const {
    if (!InHistory(line))
        return 0.0;
    return m_record.GetFloat(R::kHistoryPrice + 4 * static_cast<size_t>(line));
}

// The byte is signed: a negative one reads as 0, and one above 99 as 99.
int32_t CClient::GetHistoryByte1404(int32_t line) const {
    return ClampInt(0, m_record.GetInt8(R::kHistoryBlock + Clamped(line)), 99);
}

int32_t CClient::GetHistoryByte2404(int32_t line) const {
    if (!InHistory(line))
        return 0;
    return m_record.GetUInt8(R::kHistoryPopup + static_cast<size_t>(line));
}

namespace {
// Shared by the three flag tests: one byte for each line, and bit picks the flag in it. A byte of
// 0x05 answers 1 for flags 1 and 4, and 0 for flag 2.
int32_t TestFlag(const ClientRecord& r, int32_t line, uint8_t bit) {
    if (!InHistory(line))
        return 0;
    return (r.GetUInt8(R::kHistoryFlags + static_cast<size_t>(line)) & bit) != 0 ? 1 : 0;
}
} // namespace

int32_t CClient::TestHistoryFlag1(int32_t line) const {
    return TestFlag(m_record, line, 0x01);
}
int32_t CClient::TestHistoryFlag2(int32_t line) const {
    return TestFlag(m_record, line, 0x02);
}
int32_t CClient::TestHistoryFlag4(int32_t line) const {
    return TestFlag(m_record, line, 0x04);
}

double CClient::GetRecordFloat4684() const {
    return RoundMoney(m_record.GetFloat(R::kDiscount));
}

int32_t CClient::GetRecordInt196() const {
    return m_record.GetInt32(R::kOrderCount);
}

// The segment is stored from 1, so 0 means none, and a byte above 100 is treated the same way.
int32_t CClient::HasByte4701() const {
    const int32_t byte = m_record.GetUInt8(R::kSegment);
    return byte >= 1 && byte <= 100 ? 1 : 0;
}

// Turns the stored 1..100 into an index 0..99. A stored 0 also gives index 0, as segment 1 does,
// so HasByte4701 has to be asked first.
int32_t CClient::GetSegmentIndex() const {
    return ClampInt(0, static_cast<int32_t>(m_record.GetUInt8(R::kSegment)) - 1, 99);
}
