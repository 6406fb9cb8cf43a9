#pragma once
// The bar dispensing interface of this installation as the back office
// describes it: the interface kind (and so its family), the sections flag,
// option bits, the initial bar mode and four bar levels. Its predicates decide
// which bar functions the menus offer. Received with the reference data,
// never stored; all zero (no bar interface) until it arrives.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

// One bar level: its name (the heading of its part of the bar reports) and
// whether it is active.
class BarLevelRecord : public CByteRecord<32> {
public:
    static constexpr int32_t kNameSize = 27;

    const char* GetName() const;
    bool IsActive() const { return (GetUInt8(27) & 1) != 0; }
    void SetName(const char* name) { SetText(0, kNameSize, name); }
    void SetActive(bool active) { SetUInt8(27, active ? 1 : 0); }
};

class CBarConfig : public CFixedRecord {
public:
    static constexpr int32_t kSize = 283;
    static constexpr int32_t kLevelCount = 4;
    static constexpr int32_t kLevelsOffset = 51;

    CBarConfig() = default;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    // The interface kind code, a signed byte; 0 = no bar interface.
    int32_t GetKind() const { return m_record.GetInt8(40); }
    int32_t IsKindFamily1() const;
    int32_t IsKindFamily2() const;
    int32_t UsesBarSections() const { return m_record.GetInt8(48) == 1 ? 1 : 0; }
    // Operator keys are in use.
    int32_t HasFlag1() const { return Option(1); }
    int32_t IsByte41Positive() const { return m_record.GetInt8(41) > 0 ? 1 : 0; }
    int32_t HasFamily2Option8() const;
    // The kind code of the station (mode 0) or of the order modes 1 and 2.
    int32_t GetKindCode(int32_t mode) const;
    int32_t HasKindOption4(int32_t mode) const;
    int32_t HasKindOption2(int32_t mode) const;
    // The initial bar mode of a new order, 0..3.
    int32_t GetMode() const;
    int32_t GetLevelCount() const;
    // Level 0..3 (clamped).
    BarLevelRecord GetLevel(int32_t level) const;
    // The running bills of the bar section, shown after an order screen.
    void RunRunningBills(int32_t section);
    // The bar report of the employee from the order screen; it may queue
    // items into the seven given fields of the order's pending-item queue
    // (100 slots each). Least form until the bar reports are built: shows
    // "Not available" and queues nothing (BarReport.cpp).
    // The bar functions of the manager menu (BarFunctions.cpp). Least forms
    // until the bar commands are built: each shows "Not available" and
    // returns 0.
    int32_t RunCloseBarShift(int32_t employee);
    int32_t RunAssignBarKey(int32_t employee);
    int32_t RunSetPluInventory(int32_t startInventory);
    int32_t RunAddBottleInventory();
    int32_t RunCalibration();
    int32_t RunManualInventoryReceipt(int32_t employee);
    int32_t RunBarReport(int32_t employee, int32_t unused, int16_t* items, float* quantities,
                         int32_t* merges, int32_t* forced, double* prices, uint8_t* levels,
                         int32_t* flags);

private:
    int32_t Option(int32_t mask) const { return (m_record.GetUInt8(49) & mask) != 0 ? 1 : 0; }

    CByteRecord<kSize> m_record;
};

// At least one bar PLU is active and named.
int32_t HasBarPlus();

extern CBarConfig g_barConfig;
