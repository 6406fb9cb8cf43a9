#pragma once
// One catalogue item: the 279-byte record the server defines, which is also
// the unit of "file1802.dat" and of the item maintenance request, and the
// small value object through which every screen reads an item. Reserved bytes
// are carried unchanged so that a record goes back to the server as it came.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class CPopupTable;

// The item record. Its offsets are written here once; texts are Latin-1 and
// NUL-terminated inside their field when shorter.
class ItemRecord : public CByteRecord<279> {
public:
    static constexpr size_t kName = 0; // 25 bytes, at most 24 characters shown
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kSecondName = 25; // 25 bytes
    static constexpr size_t kSecondNameSize = 25;
    static constexpr size_t kPrices = 50; // float32 [level 0..3][mode 0..3]
    static constexpr size_t kDivision = 114;
    static constexpr size_t kCompile = 116;
    static constexpr size_t kLevelBlockMask = 117; // bit L = not sold at level L
    static constexpr size_t kCountPerUnit = 118;
    static constexpr size_t kCourse = 119;     // course + 1, 0 = none
    static constexpr size_t kTipOptions = 120; // 0x01 clear = counts for the tip
    static constexpr size_t kCombo = 121;      // combo + 1, 0 = none
    static constexpr size_t kPrinters = 122;   // 7 printer slots
    static constexpr size_t kPrinterCount = 7;
    static constexpr size_t kTaxFlags = 129; // 5 bytes: 0x01 applies, 0x02 waived by quantity
    static constexpr size_t kTaxCount = 5;
    static constexpr size_t kAvailable = 134;
    static constexpr size_t kDayMasks = 136; // one per price mode, bit d = weekday d
    static constexpr size_t kCode = 140;     // P.L.U. code, 20 bytes
    static constexpr size_t kCodeSize = 20;
    static constexpr size_t kNoBatchPrint = 160;
    static constexpr size_t kScaleValue = 161; // int16
    static constexpr size_t kBillMark = 163;
    static constexpr size_t kOnInvoice = 164;
    static constexpr size_t kOnReport = 165;
    static constexpr size_t kSecondInvoiceOption = 167;
    static constexpr size_t kCountdown = 168; // countdown + 1, 0 = none
    static constexpr size_t kDecimalQuantity = 169;
    static constexpr size_t kDoubleWidth = 170;
    static constexpr size_t kAskQuantity = 171;
    static constexpr size_t kOrderStatus = 172;
    static constexpr size_t kType = 173;
    static constexpr size_t kPopups = 174; // int8 [2]: popup + 1, negative = modifiers
    static constexpr size_t kOptions = 176;
    static constexpr size_t kWindows = 187; // 2 windows: int32 start, int32 end, int8 mode
    static constexpr size_t kWindowSize = 9;
    static constexpr size_t kWindowCount = 2;
    static constexpr size_t kRemarkQuantities = 205; // uint8 [4] per price level
    static constexpr size_t kTimePriceOn = 209;
    static constexpr size_t kTimeFrom = 210;    // int16 minute of the day
    static constexpr size_t kTimeTo = 212;      // int16 minute of the day
    static constexpr size_t kStartPrice = 214;  // float32
    static constexpr size_t kVariance = 218;    // float32 added per step
    static constexpr size_t kStepMinutes = 222; // int16
    static constexpr size_t kState = 224;       // int32: 1 live, 0 empty, >= 2 deletion time
    static constexpr size_t kItemId = 240;      // uint16, in "file1802.dat" only
    static constexpr size_t kNewItemMenu = 242;
    static constexpr size_t kRemarkPages = 243; // int16 [5]
    static constexpr size_t kRemarkPageCount = 5;
    static constexpr size_t kNextScreen = 253; // int16
    static constexpr size_t kRegularPrice = 271;
    static constexpr size_t kDelay = 275;         // uint16
    static constexpr size_t kTaxQuantity = 277;   // units per tax quantity - 1
    static constexpr size_t kTaxQuantityOn = 278; // bit 0x01

    static constexpr size_t PriceOffset(int32_t level, int32_t mode) {
        return kPrices + 16 * static_cast<size_t>(level) + 4 * static_cast<size_t>(mode);
    }
    static constexpr size_t WindowOffset(int32_t window) {
        return kWindows + kWindowSize * static_cast<size_t>(window);
    }
};
static_assert(sizeof(ItemRecord) == 279, "ItemRecord is 279 bytes");

// Type codes of byte 173; their names are resource list 872.
constexpr int32_t kItemTypeRegular = 0;
constexpr int32_t kItemTypeShift = 1;
constexpr int32_t kItemTypeModifier = 2;
constexpr int32_t kItemTypeTwoForOneCoupon = 3;
constexpr int32_t kItemTypeCustomerCounter = 4;
constexpr int32_t kItemTypeMisc = 5;
constexpr int32_t kItemTypeScale = 6;
constexpr int32_t kItemTypeIncluded = 7;
constexpr int32_t kItemTypeNone = 8;
constexpr int32_t kItemTypeRemark = 9;
constexpr int32_t kItemTypeTare = 10;
constexpr int32_t kItemTypeMessage = 11;
constexpr int32_t kItemTypePerpetual = 12;
constexpr int32_t kItemTypeAdmission = 13;
constexpr int32_t kItemTypeDiscountItem = 14;
constexpr int32_t kItemTypeDiscount = 15;
constexpr int32_t kItemTypeMiscMessage = 16;
constexpr int32_t kItemTypeRemarkByQuantity = 17;
constexpr int32_t kItemTypeTwoForOneItem = 18;
constexpr int32_t kItemTypeNegativeMisc = 19;
constexpr int32_t kItemTypePerpetualRemark = 20;
constexpr int32_t kItemTypeClientLinked = 21;
constexpr int32_t kItemTypePseudo = 255; // built in memory, never stored

// One item as a screen holds it: a loaded flag and a copy of the record.
class CSaleItem {
public:
    CSaleItem() = default;
    virtual ~CSaleItem() = default;
    CSaleItem(const CSaleItem& other) { CopyFrom(other); }
    CSaleItem& operator=(const CSaleItem& other) {
        CopyFrom(other);
        return *this;
    }

    // Object management.
    void CopyFrom(const CSaleItem& other);
    void SetRecord(const uint8_t* record); // 279 bytes; sets the loaded flag
    void SetLoaded() { m_loaded = 1; }
    void ClearLoaded() { m_loaded = 0; }
    bool IsLoaded() const { return m_loaded != 0; }
    // All zero except the day masks (127) and the tax flags (1); the loaded
    // flag is not touched.
    void ResetRecord();
    int32_t ResetAsPseudoItem();
    // The pseudo item of a popup answer: the popup's taxes and division, and
    // the qualifier and choice texts as the description. choice -1 = none.
    void SetFromPopupChoice(CPopupTable* table, int32_t popup, int32_t qualifier, int32_t choice);

    ItemRecord& Record() { return m_record; }
    const ItemRecord& Record() const { return m_record; }

    // Type tests on byte 173.
    int32_t GetType() const { return m_record.GetUInt8(ItemRecord::kType); }
    bool IsRegular() const { return GetType() == kItemTypeRegular; }
    bool IsShiftItem() const { return GetType() == kItemTypeShift; }
    bool IsModifier() const { return GetType() == kItemTypeModifier; }
    bool IsTwoForOne() const;
    bool IsTwoForOneItem() const { return GetType() == kItemTypeTwoForOneItem; }
    bool IsCustomerCounter() const { return GetType() == kItemTypeCustomerCounter; }
    bool IsMiscItem() const;
    bool IsNegativeMisc() const { return GetType() == kItemTypeNegativeMisc; }
    bool IsScaleItem() const { return GetType() == kItemTypeScale; }
    bool IsIncludedItem() const { return GetType() == kItemTypeIncluded; }
    bool IsNoneType() const { return GetType() == kItemTypeNone; }
    bool IsRemark() const;
    bool IsRemarkByQuantity() const { return GetType() == kItemTypeRemarkByQuantity; }
    bool IsTare() const { return GetType() == kItemTypeTare; }
    bool IsMessage() const { return GetType() == kItemTypeMessage; }
    bool IsPerpetual() const { return GetType() == kItemTypePerpetual; }
    bool IsAdmission() const { return GetType() == kItemTypeAdmission; }
    bool IsDiscountItem() const { return GetType() == kItemTypeDiscountItem; }
    bool IsDiscount() const { return GetType() == kItemTypeDiscount; }
    bool IsMiscMessage() const { return GetType() == kItemTypeMiscMessage; }
    bool IsPerpetualRemark() const { return GetType() == kItemTypePerpetualRemark; }
    bool IsClientLinked() const { return GetType() == kItemTypeClientLinked; }
    bool IsMainGroupType() const;
    bool IsPlainModifier() const;

    // Field accessors; out-of-range arguments are clamped.
    const char* GetName(); // forces byte 24 to 0 first
    bool HasName() const { return !m_record.IsTextEmpty(ItemRecord::kName); }
    const char* GetCode(); // forces byte 159 to 0 first
    // Inline: a bill build reads the prices and tax flags of every line.
    float GetPrice(int32_t level, int32_t mode) const {
        return m_record.GetFloat(ItemRecord::PriceOffset(Clamp03(level), Clamp03(mode)));
    }
    float GetRegularPrice() const { return m_record.GetFloat(ItemRecord::kRegularPrice); }
    int32_t GetDivision() const;
    int32_t GetPopup(int32_t i) const;
    bool IsPopupNegative(int32_t i) const { return GetPopup(i) < 0; }
    bool HasPopups() const { return GetPopup(0) != 0 || GetPopup(1) != 0; }
    int32_t GetRemarkPage(int32_t i) const;
    bool IsRemarkPageNegative(int32_t i) const { return GetRemarkPage(i) < 0; }
    bool HasRemarkPages(int32_t positiveOnly) const;
    int32_t GetNextScreen() const;
    bool HasNextScreen() const { return GetNextScreen() != 0; }
    int32_t GetCountdown() const;
    int32_t GetByte118() const { return m_record.GetUInt8(ItemRecord::kCountPerUnit); }
    int32_t GetByte119() const;
    bool HasByte119() const { return GetByte119() != 0; }
    int32_t GetByte121() const;
    bool HasByte121() const { return GetByte121() != 0; }
    int32_t GetLevelValue(int32_t level) const;
    int32_t GetScaleValue() const { return m_record.GetInt16(ItemRecord::kScaleValue); }
    int32_t GetValue275() const { return m_record.GetUInt16(ItemRecord::kDelay); }
    float GetTaxQuantity() const;
    bool IsTaxQuantityActive() const;
    bool CountsForTip() const;
    bool AsksQuantity() const { return m_record.GetInt8(ItemRecord::kAskQuantity) == 1; }
    bool IsDecimalQuantity() const { return m_record.GetInt8(ItemRecord::kDecimalQuantity) == 1; }
    bool IsDoubleWidth() const { return m_record.GetInt8(ItemRecord::kDoubleWidth) == 1; }
    bool IsByte163Set() const { return m_record.GetInt8(ItemRecord::kBillMark) != 0; }
    bool IsByte164Zero() const { return m_record.GetInt8(ItemRecord::kOnInvoice) == 0; }
    bool IsFullSizeInvoice() const;
    bool IsPackage() const;

    // Taxes: t is clamped to 0..4.
    bool IsTaxExempt(int32_t t) const { return (TaxFlags(t) & kTaxWaived) != 0; }
    bool IsTaxedBy(int32_t t, int32_t waive) const {
        const uint8_t flags = TaxFlags(t);
        if (waive != 0 && (flags & kTaxWaived) != 0)
            return false;
        return (flags & kTaxApplies) != 0;
    }
    bool IsTaxable() const;
    int32_t GetTaxMask() const;

    // Availability: byte 134 is 1 and the price level is not blocked.
    bool TestAvailability(int32_t level) const;
    // The day mask of the price mode has the weekday (0 Sunday .. 6).
    bool IsAvailableOnDay(int32_t day, int32_t mode) const;

    // The price mode of the first price-mode window that holds the current
    // time, else defaultMode.
    int32_t GetScheduledValue(int32_t defaultMode) const;
    // Steps of the time price elapsed now, or -1 when it does not apply. The
    // price mode is not used.
    int32_t GetTimeIntervals(int32_t mode) const;
    // The time price now, or 0 when it does not apply.
    double GetTimePrice(int32_t mode) const;

    // Item maintenance at the server, each mirrored at once in g_itemTable.
    // "PUTITEM" sends this record under id (-2..63999; -1 or -2 for a new
    // item) and position (or -1); 1 when the exchange took place, 0 when the
    // id is out of range, the request cannot be opened or the server's answer
    // is not an item id (then the item table is left as it was).
    int32_t PutItem(int32_t id, int32_t position);
    // "DELETEITEMECRAN": takes the item off position menu x 4000 + position.
    int32_t DeleteItemFromScreen(int32_t position, int32_t menu);
    // "DELETEITEM": marks the table's record of the item deleted now.
    int32_t DeleteItem(int32_t id);

private:
    // The bits of an item's tax flag bytes.
    static constexpr uint8_t kTaxApplies = 0x01;
    static constexpr uint8_t kTaxWaived = 0x02;
    static int32_t Clamp03(int32_t v) { return v < 0 ? 0 : (v > 3 ? 3 : v); }
    uint8_t TaxFlags(int32_t t) const {
        const int32_t i = t < 0 ? 0 : (t > 4 ? 4 : t);
        return m_record.GetUInt8(ItemRecord::kTaxFlags + static_cast<size_t>(i));
    }

    int32_t m_loaded = 0;
    ItemRecord m_record;
};
