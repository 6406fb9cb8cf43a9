// The client's place in the delivery coupon cycle. The counter is the
// record's own 16-bit order counter, which wraps after 65,535.
#include "delivery/Client.h"

#include "delivery/DeliverySettings.h"

int32_t CClient::GetOrdersToCycleEnd() const {
    if (g_deliverySettings.HasOrderCycle() == 0)
        return -1;
    const int32_t cycle = g_deliverySettings.GetOrderCycle();
    if (cycle <= 0)
        return -1;
    const int32_t count = m_record.GetUInt16(ClientRecord::kCouponCounter);
    return cycle - count % cycle;
}

void CClient::IncrementOrderCount() {
    m_record.SetUInt16(ClientRecord::kCouponCounter,
                       static_cast<uint16_t>(m_record.GetUInt16(ClientRecord::kCouponCounter) + 1));
}
