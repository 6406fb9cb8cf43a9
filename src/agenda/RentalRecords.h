#pragma once
// The records of rentals charged by time: a rental item definition with its
// hourly rates and five fixed-price rate slots, the start, end and holding
// station of one rental as "GETALLLOCATION" lists them, and one rental as the
// server keeps it. Bytes the terminal does not read travel back unchanged.
// Indexes are clamped into their ranges; texts are read within their fields.
#include "link/ByteRecord.h"

#include <cstdint>

class RentalItemRecord : public CByteRecord<248> {
public:
    static constexpr int32_t kHourlyRateLevels = 4;
    static constexpr int32_t kNameOffset = 16;
    static constexpr int32_t kNameSize = 37;
    static constexpr int32_t kSlotsOffset = 53;
    static constexpr int32_t kSlotSize = 29;
    static constexpr int32_t kSlotCount = 5;
    static constexpr int32_t kSlotNameSize = 21;
    static constexpr int32_t kTaxExemptionsOffset = 200;

    float GetHourlyRate(int32_t level) const;
    const char* GetName() const;
    bool HasName() const { return !IsTextEmpty(kNameOffset); }
    float GetSlotPrice(int32_t slot) const { return GetFloat(Slot(slot) + 0); }
    float GetSlotThreshold(int32_t slot) const { return GetFloat(Slot(slot) + 4); }
    const char* GetSlotName(int32_t slot) const;
    // Bit i set: tax i (0..4) does not apply to the item.
    int32_t GetTaxExemptions() const { return GetUInt8(kTaxExemptionsOffset); }

    void SetHourlyRate(int32_t level, float rate);
    void SetName(const char* name) { SetText(kNameOffset, kNameSize, name); }
    void SetSlot(int32_t slot, float price, float thresholdHours, const char* name);
    void SetTaxExemptions(int32_t bits) {
        SetUInt8(kTaxExemptionsOffset, static_cast<uint8_t>(bits));
    }

private:
    static size_t Slot(int32_t slot);
};
static_assert(sizeof(RentalItemRecord) == 248, "rental items are stored back to back");

class RentalTimesEntry : public CByteRecord<10> {
public:
    int32_t GetStart() const { return GetInt32(0); }
    int32_t GetEnd() const { return GetInt32(4); }
    // The workstation that has the rental open, 0 = none.
    int32_t GetHoldingStation() const { return GetInt16(8); }
    void SetStart(int32_t t) { SetInt32(0, t); }
    void SetEnd(int32_t t) { SetInt32(4, t); }
    void SetHoldingStation(int32_t station) { SetInt16(8, static_cast<int16_t>(station)); }
};
static_assert(sizeof(RentalTimesEntry) == 10, "rental times are received back to back");

class RentalRecord : public CByteRecord<622> {
public:
    static constexpr int32_t kPaymentSlots = 5;
    static constexpr int32_t kTaxes = 5;
    static constexpr int32_t kDiscountReferenceOffset = 192;
    static constexpr int32_t kDiscountReferenceSize = 20;
    static constexpr int32_t kRoomNumberOffset = 238;
    static constexpr int32_t kRoomNumberSize = 16;
    static constexpr int32_t kGuestNumberOffset = 257;
    static constexpr int32_t kGuestNumberSize = 4;
    static constexpr int32_t kFolioOffset = 262;
    static constexpr int32_t kFolioSize = 5;
    static constexpr int32_t kGuestNameOffset = 268;
    static constexpr int32_t kGuestNameSize = 16;

    // A multiple of 300 s; 0 = not started / still running.
    int32_t GetStart() const { return GetInt32(0); }
    int32_t GetEnd() const { return GetInt32(4); }
    int32_t GetBillEmployee() const { return GetInt16(10); }
    // 1000 or less: none assigned yet.
    int32_t GetInvoiceNumber() const { return GetInt32(12); }
    // The rental index plus 1.
    int32_t GetRentalNumber() const { return GetInt16(16); }
    int32_t GetServiceNumber() const { return GetInt8(96); }
    int32_t GetMemberNumber() const { return GetInt16(136); }
    int32_t GetBillTime() const { return GetInt32(138); }
    // 1 or more: the bill has been printed.
    int32_t GetPrintCount() const { return GetInt8(146); }
    int32_t GetPaymentMode(int32_t slot) const;
    float GetPaymentAmount(int32_t slot) const;
    int32_t GetPaymentReference(int32_t slot) const;
    const char* GetDiscountReference() const;
    int32_t IsClosed() const { return GetInt8(212); }
    float GetTaxAmount(int32_t tax) const;
    float GetDiscountRate() const { return GetFloat(233); }
    int32_t GetDiscountNumber() const { return GetInt8(237); }
    const char* GetRoomNumber() const;
    const char* GetGuestNumber() const;
    const char* GetFolioNumber() const;
    const char* GetGuestName() const;
    // The 16-bit value the bill keeps with payment slot 0..4.
    int32_t GetPaymentSlotValue(int32_t slot) const;
    // The amount of tax `on` that tax `levied` is levied on.
    float GetTaxOnTax(int32_t levied, int32_t on) const;
    float GetTaxBase(int32_t tax) const;
    float GetEnteredDiscount() const { return GetFloat(418); }
    uint32_t GetPrintValue1() const { return GetUInt32(422); }
    uint32_t GetPrintValue2() const { return GetUInt32(426); }
    int32_t GetPrintFlag() const { return GetInt8(430); }
    int32_t GetOptionBits() const { return GetUInt8(432); }
    int32_t GetBillValue() const { return GetInt32(433); }

    void SetStart(int32_t t) { SetInt32(0, t); }
    void SetEnd(int32_t t) { SetInt32(4, t); }
    void SetBillEmployee(int32_t employee) { SetInt16(10, static_cast<int16_t>(employee)); }
    void SetInvoiceNumber(int32_t number) { SetInt32(12, number); }
    void SetRentalNumber(int32_t number) { SetInt16(16, static_cast<int16_t>(number)); }
    void SetServiceNumber(int32_t service) { SetInt8(96, static_cast<int8_t>(service)); }
    void SetMemberNumber(int32_t member) { SetInt16(136, static_cast<int16_t>(member)); }
    void SetBillTime(int32_t t) { SetInt32(138, t); }
    void SetPrintCount(int32_t count) { SetInt8(146, static_cast<int8_t>(count)); }
    // The bill printer's recorded print: its count, time and amount (the
    // bits of a float).
    void SetPrintValue1(uint32_t v) { SetUInt32(422, v); }
    void SetPrintValue2(uint32_t v) { SetUInt32(426, v); }
    void SetPrintFlag(int32_t v) { SetInt8(430, static_cast<int8_t>(v)); }
    void SetPayment(int32_t slot, int32_t mode, float amount, int32_t reference);
    void SetDiscountReference(const char* text) {
        SetText(kDiscountReferenceOffset, kDiscountReferenceSize, text);
    }
    void SetClosed(int32_t closed) { SetInt8(212, static_cast<int8_t>(closed)); }
    void SetTaxAmount(int32_t tax, float amount);
    void SetDiscountRate(float rate) { SetFloat(233, rate); }
    void SetDiscountNumber(int32_t number) { SetInt8(237, static_cast<int8_t>(number)); }
    void SetRoomCharge(const char* room, const char* guestNumber, const char* folio,
                       const char* guestName);
    void SetPaymentSlotValue(int32_t slot, int32_t value);
    void SetTaxOnTax(int32_t levied, int32_t on, float amount);
    void SetTaxBase(int32_t tax, float amount);
    void SetEnteredDiscount(float amount) { SetFloat(418, amount); }
    void SetPrintValues(uint32_t first, uint32_t second, int32_t flag);
    void SetOptionBits(int32_t bits) { SetUInt8(432, static_cast<uint8_t>(bits)); }
    void SetBillValue(int32_t value) { SetInt32(433, value); }

private:
    const char* Text(int32_t offset, int32_t size) const;
    // The number texts may fill their whole field: NUL-padded, no terminator
    // forced.
    void FillText(int32_t offset, int32_t size, const char* text);
    static size_t Slot(int32_t slot, int32_t offset, int32_t width);
};
static_assert(sizeof(RentalRecord) == 622);
