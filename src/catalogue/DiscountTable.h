#pragma once
// The 29 discounts of the business: what kind of value each takes, when and
// by whom it may be used, which items its list covers, and the two
// computations of its effect on a bill. Operations take the discount index
// 0..28; bills and other records carry the discount number, index + 1, with 0
// for none. The records and their item lists come with the "GETPAYMODES"
// reply and are cached in two sections of "divers.dat".
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

class CBill;

// One discount, 69 bytes.
class DiscountRecord : public CByteRecord<69> {
public:
    static constexpr size_t kName = 0; // empty: the discount is not defined
    static constexpr size_t kNameSize = 24;
    static constexpr size_t kType = 24;      // int8, 0..5
    static constexpr size_t kOpenToAll = 25; // 1 = every employee may choose it
    static constexpr size_t kValue = 26;     // float32 fraction, or amount / 100
    static constexpr size_t kDayMasks = 30;  // 4 bytes, one per service; bit d = weekday d barred
    static constexpr size_t kAutomatic = 34; // not 0 = applied automatically
    static constexpr size_t kFlags = 35;     // 0x10 = needs a reference
    static constexpr size_t kKind = 36;      // 1, 2 or 3
    static constexpr size_t kTaxExemption = 37; // 0 none, 1 all, g + 1 = tax group g
    static constexpr size_t kItemLimit = 38;    // int16
    static constexpr int32_t kServices = 4;
    static constexpr uint8_t kFlagReference = 0x10;

    int8_t GetType() const { return GetInt8(kType); }
    uint8_t GetOpenToAll() const { return GetUInt8(kOpenToAll); }
    float GetValueField() const { return GetFloat(kValue); }
    uint8_t GetDayMask(int32_t service) const { return GetUInt8(kDayMasks + service); }
    uint8_t GetAutomatic() const { return GetUInt8(kAutomatic); }
    uint8_t GetFlags() const { return GetUInt8(kFlags); }
    uint8_t GetKind() const { return GetUInt8(kKind); }
    uint8_t GetTaxExemption() const { return GetUInt8(kTaxExemption); }
    int16_t GetItemLimit() const { return GetInt16(kItemLimit); }

    void SetNameText(const char* text) { SetText(kName, kNameSize, text); }
    void SetType(int8_t type) { SetInt8(kType, type); }
    void SetOpenToAll(uint8_t value) { SetUInt8(kOpenToAll, value); }
    void SetValueField(float value) { SetFloat(kValue, value); }
    void SetDayMask(int32_t service, uint8_t mask) { SetUInt8(kDayMasks + service, mask); }
    void SetAutomatic(uint8_t value) { SetUInt8(kAutomatic, value); }
    void SetFlags(uint8_t flags) { SetUInt8(kFlags, flags); }
    void SetKind(uint8_t kind) { SetUInt8(kKind, kind); }
    void SetTaxExemption(uint8_t selector) { SetUInt8(kTaxExemption, selector); }
    void SetItemLimit(int16_t limit) { SetInt16(kItemLimit, limit); }
};
static_assert(sizeof(DiscountRecord) == 69);

// The item list of one discount, 350 bytes: 100 item ids stored as id + 1
// (0 = empty slot) and 100 percentages paired with them.
class DiscountListRecord : public CByteRecord<350> {
public:
    static constexpr int32_t kSlots = 100;
    static constexpr size_t kIds = 0;        // uint16 x 100
    static constexpr size_t kPercents = 200; // int8 x 100

    uint16_t GetStoredId(int32_t slot) const { return GetUInt16(kIds + 2 * slot); }
    int8_t GetPercent(int32_t slot) const { return GetInt8(kPercents + slot); }
    void SetStoredId(int32_t slot, uint16_t storedId) { SetUInt16(kIds + 2 * slot, storedId); }
    void SetPercent(int32_t slot, int8_t percent) { SetInt8(kPercents + slot, percent); }
};
static_assert(sizeof(DiscountListRecord) == 350);

class CDiscountTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 29;
    static constexpr int32_t kRecordSize = DiscountRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize;
    static constexpr int32_t kListSize = DiscountListRecord::kSize;
    static constexpr int32_t kListsSize = kCount * kListSize;
    static constexpr int32_t kDivisions = 100;
    static constexpr int32_t kBillLines = 1000;

    CDiscountTable();
    ~CDiscountTable() override = default;

    uint8_t* GetRecord(int32_t index) override;
    int32_t GetRecordSize() const override { return kRecordSize; }
    // The records only; the lists travel as a block of their own.
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // The ESCOMPTES section and the list section of "divers.dat", together.
    void Save() override;
    void Load() override;
    const char* GetName(int32_t index) override;

    // The record and the list of the index, clamped to 0..28.
    DiscountRecord& Record(int32_t index);
    DiscountListRecord& List(int32_t index);
    uint8_t* GetLists();
    int32_t GetListsSize() const { return kListsSize; }

    // The value; for the amount types (type 2, open type 0, type 5) in money
    // units, rounded to cents.
    double GetValue(int32_t index);
    bool IsAmountCapped(int32_t index);
    bool IsKindTwo(int32_t index);
    bool IsKindThree(int32_t index);
    bool HasTaxException(int32_t index);
    // 0 when the discount exempts the taxes of groupIndex + 1 (or all taxes).
    bool ReducesTaxBase(int32_t index, int32_t groupIndex);
    // The type tests; a record fits at most one of them.
    bool IsTypeZeroFixed(int32_t index);
    bool IsTypeZeroOpen(int32_t index);
    bool IsTypeOne(int32_t index);
    bool IsTypeTwo(int32_t index);
    bool IsTypeThreeWithRef(int32_t index);
    bool IsTypeThreeFixed(int32_t index);
    bool IsTypeThreeOpen(int32_t index);
    bool IsTypeFour(int32_t index);
    bool IsTypeFive(int32_t index);
    // The types whose division bytes say whether a division takes part.
    bool UsesDivisionFilter(int32_t index);
    int32_t GetInt38(int32_t index);
    bool HasListId(int32_t index, int32_t itemId);
    int32_t GetListPercent(int32_t index, int32_t itemId);
    bool RequiresReference(int32_t index);
    // weekday 0 Sunday .. 6 Saturday, service 0..3, both clamped.
    bool IsAvailableOnDay(int32_t index, int32_t weekday, int32_t service);
    bool IsByte25Set(int32_t index);
    // The number (index + 1) of the first automatic discount, 0 when none.
    int32_t FindAutomatic();

    // The discount's value for the bill: an amount for type 2, type 5 and
    // open type 0, a rate of the subtotal for the other types.
    double ComputeBillDiscount(int32_t index, CBill& bill, double requested);
    // The discount as a rate of amount, the discount amount rounded to cents;
    // number is the discount number (0 = none), value the stored discount
    // value and divisionAmounts the bill's amount per division 0..99.
    double ComputeRate(int32_t number, double amount, double value,
                       const double divisionAmounts[kDivisions]);

    // The authorization slip of a discount applied to a bill (mode 1..29)
    // or of a reduced order line (modes -1 and -2), on g_printJob
    // (DiscountAuthorization.cpp). 1 when sent or when slips are off, 0 when
    // the job could not begin.
    int32_t PrintAuthorizationForm(int32_t serviceType, int32_t tableNumber, double amount,
                                   int16_t employee, int32_t mode, int32_t number,
                                   double unitPrice, const CBill* bill, const char* text);

private:
    DiscountRecord m_records[kCount];
    DiscountListRecord m_lists[kCount];
};
static_assert(sizeof(DiscountRecord[CDiscountTable::kCount]) == CDiscountTable::kDataSize);
static_assert(sizeof(DiscountListRecord[CDiscountTable::kCount]) == CDiscountTable::kListsSize);

extern CDiscountTable g_discountTable;
