#pragma once
// One group invoice of a contract as "GETFACTUREGROUPE" returns it and
// "ADDFACTUREGROUPE" records it.
#include "link/ByteRecord.h"

#include <cstdint>

class GroupInvoiceRecord : public CByteRecord<140> {
public:
    static constexpr int32_t kContract = 0; // -1 in a reply: no group invoice
    static constexpr int32_t kAmount = 4;   // float32
    static constexpr int32_t kGuests = 8;
    static constexpr int32_t kDates = 12; // three int32 dates, 8 bytes apart
    static constexpr int32_t kDateStep = 8;
    static constexpr int32_t kDateCount = 3;
    static constexpr int32_t kTime = 36;
    static constexpr int32_t kNoInvoice = -1;

    int32_t GetContract() const { return GetInt32(kContract); }
    void SetContract(int32_t contract) { SetInt32(kContract, contract); }
    float GetAmount() const { return GetFloat(kAmount); }
    void SetAmount(float amount) { SetFloat(kAmount, amount); }
    int32_t GetGuests() const { return GetInt32(kGuests); }
    void SetGuests(int32_t guests) { SetInt32(kGuests, guests); }
    // Date k 0..2; 0 when none.
    int32_t GetDate(int32_t k) const {
        return GetInt32(static_cast<size_t>(kDates + kDateStep * k));
    }
    void SetDate(int32_t k, int32_t t) { SetInt32(static_cast<size_t>(kDates + kDateStep * k), t); }
    int32_t GetTime() const { return GetInt32(kTime); }
    void SetTime(int32_t t) { SetInt32(kTime, t); }
};
static_assert(sizeof(GroupInvoiceRecord) == 140);
