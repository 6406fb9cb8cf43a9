#pragma once
// The bar dispensing interface of this installation as the back office
// describes it: the interface kind (and so its family), the sections flag,
// option bits, the initial bar mode and four bar levels. Its predicates decide
// which bar functions the menus offer. Received with the reference data,
// never stored; all zero (no bar interface) until it arrives.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

class BarMemoryEntry;
class BarReportBlock;

#include <cstdint>
#include <memory>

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
    // The bar memory of a section (0..39) as a list refreshed every 5
    // seconds (RunningBills.cpp): 1 when left with Exit, 0 when its file
    // cannot be read.
    int32_t RunRunningBills(int32_t section);
    // Puts the current employee's groups of the 200 entries first, when the
    // employee's profile asks for it: in place, or, with order (200 ints),
    // only as the new order of the indexes. 0 when entries is null.
    int32_t MoveEmployeeLinesFirst(BarMemoryEntry* entries, int32_t* order);

    // The bar report (BarReport.cpp): printed (kind 0 comparison, 1 poured
    // quantities) when the seven arrays are null, else the balance of the
    // bar added to the order screen's pending-item queue that they are.
    // 1 when a report was printed.
    int32_t RunBarReport(int32_t employee, int32_t kind, int16_t* items, float* quantities,
                         int32_t* merges, int32_t* forced, double* prices, uint8_t* levels,
                         int32_t* flags);
    // The printout of a received report; 1 when a line was printed (the
    // job is ended empty otherwise).
    int32_t PrintBarReport(const BarReportBlock& block, int32_t count, int32_t kind,
                           int32_t employee, int32_t shift);

    // The manager's bar commands and inventory (BarFunctions.cpp); each 1
    // when its request was made.
    int32_t RunManualInventoryReceipt(int32_t employee);
    // The receipt of a received "GETMANUALINVENTORY" reply (count clamped).
    void PrintManualInventoryReceipt(const BarReportBlock& block, int32_t count, int32_t employee,
                                     int32_t section);
    int32_t RunEmptyBarMemory(int32_t employee);
    int32_t RunCloseBarShift(int32_t employee);
    int32_t RunAssignBarKey(int32_t employee);
    // Mode 0 the current inventory, else the start inventory.
    int32_t RunSetPluInventory(int32_t mode);
    int32_t RunAddBottleInventory();
    int32_t RunCalibration();
    // A bar PLU position 0..1023 found by its code, or -1.
    int32_t PickBarPlu(int32_t requireWeighed);
    // A bar section 0..39, or -1.
    int32_t AskBarSection();

private:
    int32_t Option(int32_t mask) const { return (m_record.GetUInt8(49) & mask) != 0 ? 1 : 0; }

    CByteRecord<kSize> m_record;
};

// At least one bar PLU is active and named.
int32_t HasBarPlus();

// The section keypad of the bar commands: All (when offered) gives -1, the
// button of the section given keeps it, Enter the typed number; false when
// abandoned.
bool AskBarSectionByKeypad(bool withAll, int32_t* section);

// The count (clamped, -1 kept) and entries of a "GETBARREPORT" or
// "GETMANUALINVENTORY" reply; null when the request could not be made.
std::unique_ptr<BarReportBlock> ReceiveBarEntries(const char* keyword, int32_t a, int32_t b,
                                                  int32_t* count);

extern CBarConfig g_barConfig;
