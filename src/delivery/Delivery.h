#pragma once
// One delivery of the dispatch as the server sends it: a 640-byte record
// wrapped for reading. Texts may fill their field without a terminator and
// are read within it.
#include <cstdint>

#include "link/ByteRecord.h"

class DeliveryRecord : public CByteRecord<640> {
public:
    static constexpr int32_t kDeliveryNumber = 102; // int16, 0 = empty slot
    static constexpr int32_t kOrderNumber = 104;    // int32
    static constexpr int32_t kTotal = 112;          // float32
    static constexpr int32_t kPhone = 120;
    static constexpr int32_t kPhoneSize = 10;
    static constexpr int32_t kAddress = 145;
    static constexpr int32_t kAddressSize = 30;
    static constexpr int32_t kOrderTime = 632; // int32 seconds since 1970
};
static_assert(sizeof(DeliveryRecord) == 640);

class CDelivery {
public:
    CDelivery() = default;
    virtual ~CDelivery() = default;

    uint8_t* GetRecord() { return m_record.Bytes(); }
    static int32_t GetRecordSize() { return DeliveryRecord::kSize; }
    void SetRecord(const uint8_t* record);

    int32_t GetDeliveryNumber() const { return m_record.GetInt16(DeliveryRecord::kDeliveryNumber); }
    int32_t GetOrderNumber() const { return m_record.GetInt32(DeliveryRecord::kOrderNumber); }
    double GetTotal() const { return m_record.GetFloat(DeliveryRecord::kTotal); }
    // The phone through the installation's phone mask, in a scratch buffer.
    const char* FormatPhone() const;
    // The address, terminated within its field, in a scratch buffer.
    const char* GetAddress() const;
    int32_t GetOrderTime() const { return m_record.GetInt32(DeliveryRecord::kOrderTime); }

private:
    DeliveryRecord m_record;
};
