#pragma once
// What the bar dispensing link brings to the terminal besides its
// configuration: the entries of the bar reports and of the manual inventory
// ("GETBARREPORT", "GETMANUALINVENTORY"), the balance slots the order screen
// lends to the bar balance, the bar memory file of a section and the names of
// the running bills; with the small rules that read them.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// One line of a bar report: what the interface poured and what the terminals
// ordered of one product and size, at one level, section and operator key.
class BarReportEntry : public CByteRecord<16> {
public:
    int32_t GetSection() const { return GetInt16(0); }
    int32_t GetKey() const { return GetInt16(2); }
    int32_t GetPoured() const { return GetInt32(4); }
    int32_t GetOrdered() const { return GetInt32(8); }
    // Below 10000 a bar PLU number; 10000..10099 a volumetric product.
    int32_t GetProductCode() const { return GetUInt16(12); }
    int32_t GetSize() const { return GetInt8(14); }
    int32_t GetLevel() const { return GetInt8(15); }

    void Set(int32_t section, int32_t key, int32_t poured, int32_t ordered, int32_t code,
             int32_t size, int32_t level) {
        SetInt16(0, static_cast<int16_t>(section));
        SetInt16(2, static_cast<int16_t>(key));
        SetInt32(4, poured);
        SetInt32(8, ordered);
        SetUInt16(12, static_cast<uint16_t>(code));
        SetInt8(14, static_cast<int8_t>(size));
        SetInt8(15, static_cast<int8_t>(level));
    }
};
static_assert(sizeof(BarReportEntry) == 16, "bar report entries are sent back to back");

// The 2,000 entry slots of a bar report or manual inventory reply.
class BarReportBlock : public CByteRecord<32000> {
public:
    static constexpr int32_t kEntries = 2000;

    // Entry i, clamped to 0..1999.
    BarReportEntry GetEntry(int32_t i) const;
    void SetEntry(int32_t i, const BarReportEntry& entry);
};
static_assert(sizeof(BarReportBlock) == 32000, "the reply block is 2,000 entries");

// The reply's count held to the block: -1 stays (the interface's error), 0 or
// below means empty, above 2,000 reads 2,000.
int32_t ClampBarReportCount(int32_t count);

// The first used bar PLU whose number is code, or -1.
int32_t FindBarPluNumber(int32_t code);
// The same for a report's product code: codes of 10000 and up name no PLU.
int32_t FindBarPlu(int32_t code);
// The first used bar PLU of each report code 0..9999, looked up once for a
// whole report instead of a scan of the 1,024 PLUs per entry.
class BarPluIndex {
public:
    BarPluIndex();
    // As FindBarPlu.
    int32_t Find(int32_t code) const {
        return code >= 0 && code < kCodes ? m_first[static_cast<size_t>(code)] : -1;
    }

private:
    static constexpr int32_t kCodes = 10000;
    std::vector<int16_t> m_first;
};
// The volumetric product 0..99 a code names, or -1.
int32_t GetVolumetricIndex(int32_t code);

// The balance the order screen keeps between two bar balances: 100 slots in
// seven parallel arrays, the taken ones leading.
struct BarBalanceSlots {
    static constexpr int32_t kSlots = 100;

    uint16_t items[kSlots] = {};    // sale item as the queue holds it; 0 = free
    float quantities[kSlots] = {};  // still to balance
    int32_t third[kSlots] = {};     // 0 whenever the slot is written
    int32_t converted[kSlots] = {}; // 1 when a size factor converted the quantity
    double prices[kSlots] = {};     // unit price
    uint8_t sizeTags[kSlots] = {};  // size + 1 when converted, else 0
    int32_t seventh[kSlots] = {};   // 0 whenever the slot is written
};
static_assert(offsetof(BarBalanceSlots, quantities) == 200 &&
                  offsetof(BarBalanceSlots, third) == 600 &&
                  offsetof(BarBalanceSlots, converted) == 1000 &&
                  offsetof(BarBalanceSlots, prices) == 1400 &&
                  offsetof(BarBalanceSlots, sizeTags) == 2200 &&
                  offsetof(BarBalanceSlots, seventh) == 2300,
              "the seven arrays of 200, 400, 400, 400, 800, 100 and 400 bytes");

enum class BarBalanceOutcome { Balanced, Open, OutOfMemory };

// Adds the unbalanced entries of a report (count already clamped) to the
// slots: poured minus ordered of each product, as sale items to charge.
// Entries of other keys are skipped when operator keys are in use.
// OutOfMemory when a 101st distinct item stopped it; Balanced when no slot is
// left taken.
BarBalanceOutcome AccumulateBarBalance(const BarReportBlock& block, int32_t count,
                                       int32_t employeeKey, BarBalanceSlots& slots);

// One line of a section's bar memory: a pour, an order line, an item line
// or a forced choice.
class BarMemoryEntry : public CByteRecord<11> {
public:
    static constexpr int32_t kPour = 0;
    static constexpr int32_t kItemLine = 254;
    static constexpr int32_t kChoiceLine = 255;

    int32_t GetQuantity() const { return GetInt16(0); }
    int32_t GetCode() const { return GetUInt16(2); }
    int32_t GetKind() const { return GetUInt8(4); }
    int32_t GetGroup() const { return GetInt16(5); }
    int32_t GetRunningBill() const { return GetInt16(7); }
    int32_t GetDivisor() const { return GetInt16(9); }
    bool IsEmpty() const { return GetQuantity() == 0 && GetKind() == 0; }
    // An order line of employee kind - 1 opens a group.
    bool OpensGroup() const { return GetKind() >= 1 && GetKind() <= 200; }
    bool IsOrderLine() const { return GetKind() >= 1 && GetKind() <= 253; }

    void Set(int32_t quantity, int32_t code, int32_t kind, int32_t group, int32_t runningBill,
             int32_t divisor) {
        SetInt16(0, static_cast<int16_t>(quantity));
        SetUInt16(2, static_cast<uint16_t>(code));
        SetUInt8(4, static_cast<uint8_t>(kind));
        SetInt16(5, static_cast<int16_t>(group));
        SetInt16(7, static_cast<int16_t>(runningBill));
        SetInt16(9, static_cast<int16_t>(divisor));
    }
};
static_assert(sizeof(BarMemoryEntry) == 11, "bar memory entries are stored back to back");

constexpr int32_t kBarMemoryEntries = 200;
constexpr int32_t kBarMemoryFileSize = kBarMemoryEntries * BarMemoryEntry::kSize;

// A pour's code: 100 + 4 x PLU position + size.
void DecodeBarPour(int32_t code, int32_t* position, int32_t* size);
// A forced choice's code: popup x 350 + qualifier x 35 + choice.
void DecodeBarChoice(int32_t code, int32_t* popup, int32_t* qualifier, int32_t* choice);

// The count and size text of a pour line: with the grouping option, a pour
// of at least its divisor (above 1) counts whole units, "(divisor size)".
struct BarPourText {
    int32_t count;
    char sizeText[40];
};
BarPourText FormatBarPour(int32_t quantity, int32_t divisor, const char* sizeName, bool grouping);

// What one line of the running bills shows (RunningBills.cpp): order lines
// put the quantity, the item and the employee in the left columns and at the
// right; item and choice lines are indented under the item; pours use the
// right half (count, size, PLU). Numbers outside their tables show nothing.
struct BarMemoryLineText {
    enum class Layout { None, Order, Indented, Pour } layout = Layout::None;
    char quantity[24] = {};
    char text[40] = {};
    char size[40] = {};
    char right[40] = {};
};
BarMemoryLineText DescribeBarMemoryLine(const BarMemoryEntry& entry, bool grouping);

// The names and numbers of the running bills ("GETRUNNINGBILLNAMES"), read
// through receive one field at a time; the number of names, 0 for a count
// outside 1..1000.
struct RunningBillNames {
    static constexpr int32_t kMax = 1000;
    static constexpr int32_t kNameSize = 10;

    int32_t count = 0;
    char names[kMax][kNameSize] = {};
    int16_t numbers[kMax] = {};
};
int32_t ReadRunningBillNames(const std::function<int32_t(void*, int32_t)>& receive,
                             RunningBillNames& out);

// Scale readings in kilograms to whole grams, nearest: 1.001 kg is 1001 g
// even where the binary value falls just short.
int32_t BarGramsFromKg(double kg);
// The grams that bottles of a weighed product hold: bottles x grams per unit
// x units a bottle, whole grams within a millionth.
int32_t BarBottleGrams(double bottles, double ratio, double bottleSize);
// The units of a weighed product's grams: grams / grams per unit, whole
// within a millionth.
int32_t BarUnitsOfGrams(int32_t grams, double ratio);
// The calibration's grams per unit as sent: ten times, whole.
int32_t BarRatioTimes10(double ratio);
