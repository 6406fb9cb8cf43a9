// The client's place in the delivery coupon cycle, and the client sheet of
// the printed bill.
#include "delivery/Client.h"

#include "delivery/DeliverySettings.h"

int32_t CClient::GetOrdersToCycleEnd() const {
    int32_t cycle = g_deliverySettings.GetOrderCycle();
    if (cycle <= 0)
        return -1;
    int32_t count = m_record.GetInt32(ClientRecord::kOrderCount);
    int32_t done = count % cycle;
    if (done < 0)
        done += cycle;
    return cycle - done;
}

void CClient::IncrementOrderCount() {
    m_record.SetInt32(ClientRecord::kOrderCount, m_record.GetInt32(ClientRecord::kOrderCount) + 1);
}

int32_t PrintClientSheet(CClient&, CPrintJob&, const char*) {
    return 0;
}
