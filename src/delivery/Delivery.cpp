#include "delivery/Delivery.h"

#include <cstdio>
#include <cstring>

#include "base/Text.h"
#include "delivery/DeliverySettings.h"

void CDelivery::SetRecord(const uint8_t* record) {
    std::memcpy(m_record.Bytes(), record, DeliveryRecord::kSize);
}

const char* CDelivery::FormatPhone() const {
    char phone[DeliveryRecord::kPhoneSize + 1] = {};
    std::memcpy(phone, m_record.Bytes() + DeliveryRecord::kPhone, DeliveryRecord::kPhoneSize);
    const char* formatted = g_deliverySettings.FormatPhone(phone, 0, 0);
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%s", formatted != nullptr ? formatted : "");
    return out;
}

const char* CDelivery::GetAddress() const {
    char* out = NextScratchBuffer();
    std::memcpy(out, m_record.Bytes() + DeliveryRecord::kAddress, DeliveryRecord::kAddressSize);
    out[DeliveryRecord::kAddressSize] = 0;
    return out;
}
