#pragma once
// The 60 popups: forced questions attached to items, each a named list of up
// to 30 choices. A qualifier choice changes the next answer, which then counts
// (and is charged) for the qualifier's factor. A popup may give answers free,
// charge the further ones and guarantee a minimum. Every answer line carries a
// popup code, qualifier ordinal x 256 + choice + 1, that this table reads back.
// Received with "GETPOPUP", cached in "file1801.dat".
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

// One popup, 734 bytes: a name, 30 choices of 23 bytes and the charging rules.
class PopupRecord : public CByteRecord<734> {
public:
    static constexpr size_t kName = 0; // empty: the popup is not defined
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kChoices = 25;
    static constexpr int32_t kChoiceCount = 30;
    static constexpr size_t kAnswersMinusOne = 715;   // int8
    static constexpr size_t kFreeMode = 716;          // int8: 0 overall, 1 per qualifier group
    static constexpr size_t kFreeUnits = 717;         // int8, mode 0
    static constexpr size_t kFreeUnitsPerGroup = 718; // int8, mode 1
    static constexpr size_t kMinimum = 720;           // float32
    static constexpr size_t kMinimumOn = 724;         // int8, 1 = in force
    static constexpr size_t kDivision = 727;          // int8, 0..99
    static constexpr size_t kTaxExemptMask = 728;     // uint8, bit i = not taxed by tax i

    // The fields of choice k (0..29), 23 bytes at kChoices + 23 x k.
    static constexpr size_t kChoiceSize = 23;
    static constexpr size_t kChoiceText = 0;
    static constexpr size_t kChoiceTextSize = 15;
    static constexpr size_t kChoiceQualifier = 15; // int8, 1 = qualifier
    static constexpr size_t kChoiceFactor = 16;    // int8, tenths
    static constexpr size_t kChoicePrice = 17;     // float32
    static constexpr size_t kChoiceFlags = 21;     // bit 0 no print when free, bit 1 automatic
    static constexpr uint8_t kFlagNoPrintWhenFree = 0x01;
    static constexpr uint8_t kFlagAutomatic = 0x02;

    static constexpr size_t ChoiceOffset(int32_t k) {
        return kChoices + kChoiceSize * static_cast<size_t>(k);
    }

    int8_t GetAnswersMinusOne() const { return GetInt8(kAnswersMinusOne); }
    int8_t GetFreeMode() const { return GetInt8(kFreeMode); }
    int8_t GetFreeUnits() const { return GetInt8(kFreeUnits); }
    int8_t GetFreeUnitsPerGroup() const { return GetInt8(kFreeUnitsPerGroup); }
    float GetMinimumField() const { return GetFloat(kMinimum); }
    int8_t GetMinimumOn() const { return GetInt8(kMinimumOn); }
    int8_t GetDivisionByte() const { return GetInt8(kDivision); }
    uint8_t GetTaxExemptMask() const { return GetUInt8(kTaxExemptMask); }
    int8_t GetChoiceQualifier(int32_t k) const {
        return GetInt8(ChoiceOffset(k) + kChoiceQualifier);
    }
    int8_t GetChoiceFactor(int32_t k) const { return GetInt8(ChoiceOffset(k) + kChoiceFactor); }
    float GetChoicePriceField(int32_t k) const { return GetFloat(ChoiceOffset(k) + kChoicePrice); }
    uint8_t GetChoiceFlags(int32_t k) const { return GetUInt8(ChoiceOffset(k) + kChoiceFlags); }

    void SetNameText(const char* text) { SetText(kName, kNameSize, text); }
    void SetAnswersMinusOne(int8_t v) { SetInt8(kAnswersMinusOne, v); }
    void SetFreeMode(int8_t v) { SetInt8(kFreeMode, v); }
    void SetFreeUnits(int8_t v) { SetInt8(kFreeUnits, v); }
    void SetFreeUnitsPerGroup(int8_t v) { SetInt8(kFreeUnitsPerGroup, v); }
    void SetMinimumField(float v) { SetFloat(kMinimum, v); }
    void SetMinimumOn(int8_t v) { SetInt8(kMinimumOn, v); }
    void SetDivisionByte(int8_t v) { SetInt8(kDivision, v); }
    void SetTaxExemptMask(uint8_t v) { SetUInt8(kTaxExemptMask, v); }
    void SetChoiceText(int32_t k, const char* text) {
        SetText(ChoiceOffset(k) + kChoiceText, kChoiceTextSize, text);
    }
    void SetChoiceQualifier(int32_t k, int8_t v) { SetInt8(ChoiceOffset(k) + kChoiceQualifier, v); }
    void SetChoiceFactor(int32_t k, int8_t v) { SetInt8(ChoiceOffset(k) + kChoiceFactor, v); }
    void SetChoicePriceField(int32_t k, float v) { SetFloat(ChoiceOffset(k) + kChoicePrice, v); }
    void SetChoiceFlags(int32_t k, uint8_t v) { SetUInt8(ChoiceOffset(k) + kChoiceFlags, v); }
};
static_assert(sizeof(PopupRecord) == 734);
static_assert(PopupRecord::ChoiceOffset(PopupRecord::kChoiceCount) ==
              PopupRecord::kAnswersMinusOne);

class CPanel;

class CPopupTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 60;
    static constexpr int32_t kRecordSize = PopupRecord::kSize;
    static constexpr int32_t kDataSize = kCount * kRecordSize;
    static constexpr int32_t kCodes = 200;
    static constexpr int32_t kAnswerListSize = 10;
    static constexpr const char* kFileName = "file1801.dat";

    CPopupTable();
    ~CPopupTable() override = default;

    uint8_t* GetRecord(int32_t popup) override;
    int32_t GetRecordSize() const override { return kRecordSize; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // "file1801.dat", whole.
    void Save() override;
    void Load() override;
    const char* GetName(int32_t popup) override;

    // The record of the popup, clamped to 0..59.
    PopupRecord& Record(int32_t popup);

    // The choice's text, read within its 15-byte field.
    const char* GetChoiceText(int32_t popup, int32_t choice);
    // The text is neither empty nor a single blank.
    bool ChoiceExists(int32_t popup, int32_t choice);
    bool IsQualifier(int32_t popup, int32_t choice);
    // The number of qualifiers among choices 0..choice.
    int32_t GetQualifierOrdinal(int32_t popup, int32_t choice);
    // Empty when the ordinal names no qualifier.
    const char* GetQualifierText(int32_t popup, int32_t ordinal);
    // 1.0 when the ordinal names no qualifier.
    float GetQualifierFactor(int32_t popup, int32_t ordinal);
    bool QualifierMayPrintWhenFree(int32_t popup, int32_t ordinal);
    bool MayPrintWhenFree(int32_t popup, int32_t choice, int32_t ordinal);
    bool IsAutoChoice(int32_t popup, int32_t choice);
    double GetChoicePrice(int32_t popup, int32_t choice);
    int32_t GetAnswerCount(int32_t popup); // 1..10
    bool HasMinimum(int32_t popup);
    double GetMinimum(int32_t popup);
    int32_t GetDivision(int32_t popup); // 0..99
    bool IsTaxedBy(int32_t popup, int32_t tax);

    // The parts of a line popup code: the qualifier ordinal and choice + 1,
    // each 0..30.
    static int32_t GetQualifierOfCode(int32_t code);
    static int32_t GetChoiceOfCode(int32_t code);

    // Prices the answers of one popup on one item: codes[] ends at its first
    // 0 or after 200 codes; amounts[i] receives the charge of code i. Gives
    // the total, the popup's minimum included.
    double EvaluateLine(int32_t popup, const int32_t codes[kCodes], double amounts[kCodes]);

    // Asks the popup over rect (left, top, right, bottom in parent's
    // coordinates) at the given scale; extra buttons of the caller cancel.
    // 1 with the ten codes in answersOut, 0 when cancelled or empty
    // (PopupChoiceScreen.cpp).
    int32_t ShowChoiceScreen(const int32_t rect[4], int32_t popup, int16_t answersOut[10],
                             CPanel* const* extra, int32_t extraCount, CPanel* parent, float scale,
                             const int16_t* initial);

private:
    // The choice index of the qualifier with that ordinal, -1 when none.
    int32_t FindQualifier(int32_t popup, int32_t ordinal);

    PopupRecord m_records[kCount];
};
static_assert(sizeof(PopupRecord[CPopupTable::kCount]) == CPopupTable::kDataSize);

extern CPopupTable g_popupTable;
