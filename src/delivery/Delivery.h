#pragma once
// One delivery of the dispatch as the server sends it: a 640-byte record
// wrapped for reading, and the delivery number the dispatch board picked for
// its caller. Texts may fill their field without a terminator and are read
// within it; counts and indexes are clamped to their ranges.
#include <cstdint>

#include "link/ByteRecord.h"

class DeliveryRecord : public CByteRecord<640> {
public:
    static constexpr int32_t kItems = 0; // 20 x (u16 item, i16 quantity)
    static constexpr int32_t kItemSlots = 20;
    static constexpr int32_t kNote = 80; // ended at 100 by the reader
    static constexpr int32_t kNoteSize = 21;
    static constexpr int32_t kItemCount = 101;      // s8, 0..20
    static constexpr int32_t kDeliveryNumber = 102; // int16, 0 = empty slot
    static constexpr int32_t kOrderNumber = 104;    // int32
    static constexpr int32_t kTotal = 112;          // float32
    static constexpr int32_t kPhone = 120;
    static constexpr int32_t kPhoneSize = 10;
    static constexpr int32_t kReadyTime = 130;   // int32
    static constexpr int32_t kStartTime = 134;   // int32
    static constexpr int32_t kArrivalTime = 138; // int32
    static constexpr int32_t kDriver = 142;      // u8, 0..199
    static constexpr int32_t kBatch = 144;       // s8
    static constexpr int32_t kAddress = 145;
    static constexpr int32_t kAddressSize = 30;
    static constexpr int32_t kNear = 175;
    static constexpr int32_t kNearSize = 26;
    static constexpr int32_t kTag = 201;          // u8
    static constexpr int32_t kPartCount = 206;    // s8, 1..100
    static constexpr int32_t kPreOrderTime = 215; // int32
    static constexpr int32_t kZone = 219;         // int16
    static constexpr int32_t kFlags = 230;        // u8
    static constexpr int32_t kPartAmounts = 232;  // 100 x f32
    static constexpr int32_t kPartSlots = 100;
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
    DeliveryRecord& Record() { return m_record; }

    int32_t GetDeliveryNumber() const { return m_record.GetInt16(DeliveryRecord::kDeliveryNumber); }
    int32_t GetOrderNumber() const { return m_record.GetInt32(DeliveryRecord::kOrderNumber); }
    double GetTotal() const { return m_record.GetFloat(DeliveryRecord::kTotal); }
    // The phone through the installation's phone mask, in a scratch buffer.
    const char* FormatPhone() const;
    // The address and the landmark, terminated within their field, in
    // scratch buffers.
    const char* GetAddress() const;
    const char* GetNearText() const;
    int32_t GetReadyTime() const { return m_record.GetInt32(DeliveryRecord::kReadyTime); }
    int32_t GetStartTime() const { return m_record.GetInt32(DeliveryRecord::kStartTime); }
    int32_t GetArrivalTime() const { return m_record.GetInt32(DeliveryRecord::kArrivalTime); }
    int32_t GetPreOrderTime() const { return m_record.GetInt32(DeliveryRecord::kPreOrderTime); }
    int32_t GetOrderTime() const { return m_record.GetInt32(DeliveryRecord::kOrderTime); }
    int32_t HasStarted() const;
    int32_t IsPreOrder() const { return GetPreOrderTime() != 0 ? 1 : 0; }
    int32_t GetDriver() const;
    int32_t GetBatchNumber() const { return m_record.GetInt8(DeliveryRecord::kBatch); }
    int32_t IsTagged() const { return m_record.GetUInt8(DeliveryRecord::kTag) != 0 ? 1 : 0; }
    int32_t GetPartCount() const;
    double GetPartAmount(int32_t i) const;
    int32_t GetZone() const { return m_record.GetInt16(DeliveryRecord::kZone); }
    int32_t IsByte230Bit1Clear() const;
    int32_t TestByte230Bit2() const;
    int32_t HasNote();
    const char* GetNote();
    int32_t GetItemCount() const;
    int32_t GetItemNumber(int32_t i) const;
    int32_t GetItemQuantity(int32_t i) const;
    int32_t GetPickedNumber() const { return m_pickedNumber; }
    void SetPickedNumber(int32_t number) { m_pickedNumber = number; }

private:
    DeliveryRecord m_record;
    int32_t m_pickedNumber = 0;
};

// The read-only summary of one delivery (DeliverySummary.cpp): 5 Void (only
// for an employee who may void), 4 Reprint, 3 Review, -1 Exit.
int32_t ShowDeliverySummary(CDelivery& delivery);
