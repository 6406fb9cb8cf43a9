// The client's fields that an order reads. The record fields are read where
// the record keeps them; the fee and the history are least forms until the
// client file is built: no fee and no history line.
#include "delivery/Client.h"

#include "base/Numbers.h"

#include <algorithm>

double CClient::GetDeliveryFee() {
    return 0.0;
}

int32_t CClient::IsHistoryLineUsed(int32_t) const {
    return 0;
}

int32_t CClient::GetHistoryItem(int32_t) const {
    return 0;
}

double CClient::GetHistoryFloat604(int32_t) const {
    return 0.0;
}

double CClient::GetHistoryFloat1604(int32_t) const {
    return 0.0;
}

int32_t CClient::GetHistoryByte1404(int32_t) const {
    return 0;
}

int32_t CClient::GetHistoryByte2404(int32_t) const {
    return 0;
}

int32_t CClient::TestHistoryFlag1(int32_t) const {
    return 0;
}

int32_t CClient::TestHistoryFlag2(int32_t) const {
    return 0;
}

int32_t CClient::TestHistoryFlag4(int32_t) const {
    return 0;
}

double CClient::GetRecordFloat4684() const {
    return RoundMoney(m_record.GetFloat(4684));
}

int32_t CClient::GetRecordInt196() const {
    return m_record.GetInt32(ClientRecord::kOrderCount);
}

int32_t CClient::HasByte4701() const {
    const int32_t byte = m_record.GetUInt8(4701);
    return byte >= 1 && byte <= 100 ? 1 : 0;
}

int32_t CClient::GetSegment() const {
    return std::clamp(static_cast<int32_t>(m_record.GetUInt8(4701)) - 1, 0, 99);
}
