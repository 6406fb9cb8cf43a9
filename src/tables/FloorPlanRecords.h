#pragma once
// The records of the floor plans: the 105-byte header of display rules that
// arrives with the commerce setup, and one drawn plan of 38,478 bytes with its
// tables, decoration shapes, sections, size, name and texts. Plans store shown
// table numbers plus 1, so that 0 marks an empty slot. Every index is clamped
// into its range; texts are returned as terminated copies, so that a field
// that fills its width is never read beyond it.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

// The display rules of the floor plan screen (state letters and colours,
// refresh, twin tables). Received whole; never stored locally.
class FloorPlanHeaderRecord : public CFixedRecord {
public:
    static constexpr int32_t kSize = 105;
    static constexpr int32_t kColourSteps = 3;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    // State letter of states 1..4 (index 0..3), as a signed byte.
    int32_t GetStateLetter(int32_t index) const;
    // Seconds between refreshes; 120 means 1 second, 0 or less none.
    int32_t GetRefreshInterval() const { return m_record.GetInt8(4); }
    int32_t GetTwinOffset() const { return m_record.GetInt16(5); }
    // Colour (signed palette index) and limit (unsigned) of each of the three
    // steps, numbered from 0.
    int32_t GetStepColour(int32_t step) const;
    int32_t GetStepLimit(int32_t step) const;
    int32_t GetDefaultColour() const { return m_record.GetInt8(13); }
    int32_t GetOverrideByte() const { return m_record.GetInt8(15); }
    int32_t GetOthersKeepStateByte() const { return m_record.GetInt8(16); }
    int32_t GetLabelOptions() const { return m_record.GetUInt8(17); }
    int32_t GetBilledColour() const { return m_record.GetInt8(18); }

    void SetStateLetter(int32_t index, int32_t letter);
    void SetRefreshInterval(int32_t seconds) { m_record.SetInt8(4, static_cast<int8_t>(seconds)); }
    void SetTwinOffset(int32_t offset) { m_record.SetInt16(5, static_cast<int16_t>(offset)); }
    void SetColourStep(int32_t step, int32_t colour, int32_t limit);
    void SetDefaultColour(int32_t colour) { m_record.SetInt8(13, static_cast<int8_t>(colour)); }
    void SetOverrideByte(int32_t colour) { m_record.SetInt8(15, static_cast<int8_t>(colour)); }
    void SetOthersKeepStateByte(int32_t v) { m_record.SetInt8(16, static_cast<int8_t>(v)); }
    void SetLabelOptions(int32_t bits) { m_record.SetUInt8(17, static_cast<uint8_t>(bits)); }
    void SetBilledColour(int32_t colour) { m_record.SetInt8(18, static_cast<int8_t>(colour)); }

private:
    CByteRecord<kSize> m_record;
};

// One floor plan, as "plntable.dat" and the "GETGSTTABLE" reply hold it.
class FloorPlanRecord : public CByteRecord<38478> {
public:
    static constexpr int32_t kTableCount = 300;
    static constexpr int32_t kTableSize = 21;
    static constexpr int32_t kShapeCount = 500;
    static constexpr int32_t kShapeSize = 23;
    static constexpr int32_t kSectionCount = 30;
    static constexpr int32_t kSectionSize = 621;
    static constexpr int32_t kSectionSlots = 300;
    static constexpr int32_t kTextCount = 100;
    static constexpr int32_t kTextSize = 20;
    static constexpr int32_t kNameSize = 25;

    static constexpr int32_t kTablesOffset = 0;
    static constexpr int32_t kShapesOffset = 6300;
    static constexpr int32_t kSectionsOffset = 17800;
    static constexpr int32_t kHeightOffset = 36430;
    static constexpr int32_t kWidthOffset = 36432;
    static constexpr int32_t kNameOffset = 36434;
    static constexpr int32_t kTextsOffset = 36459;
    static constexpr int32_t kBackgroundOffset = 38459;
    static constexpr int32_t kFlagsOffset = 38460;

    // Plan tables 0..299.
    int32_t GetTableSlot(int32_t t) const { return GetInt16(Table(t) + 0); }
    int32_t GetTableX(int32_t t) const { return GetInt16(Table(t) + 2); }
    int32_t GetTableY(int32_t t) const { return GetInt16(Table(t) + 4); }
    int32_t GetTableSeats(int32_t t) const { return GetInt8(Table(t) + 8); }
    int32_t GetTableSmallestParty(int32_t t) const { return GetInt8(Table(t) + 9); }
    int32_t GetTableWidth(int32_t t) const { return GetInt16(Table(t) + 11); }
    int32_t GetTableHeight(int32_t t) const { return GetInt16(Table(t) + 13); }
    // 0 diamond, 1 rectangle, any other value ellipse.
    int32_t GetTableShape(int32_t t) const { return GetInt8(Table(t) + 15); }
    bool DrawsSeatMarks(int32_t t) const { return (GetUInt8(Table(t) + 16) & 1) != 0; }
    void SetTable(int32_t t, int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height);
    void SetTableSeats(int32_t t, int32_t seats, int32_t smallestParty, int32_t drawMarks);
    void SetTableShape(int32_t t, int32_t shape) {
        SetInt8(Table(t) + 15, static_cast<int8_t>(shape));
    }

    // Decoration shapes 0..499.
    int32_t GetShapeKind(int32_t s) const { return GetInt8(Shape(s) + 0); }
    int32_t GetShapeX(int32_t s) const { return GetInt16(Shape(s) + 1); }
    int32_t GetShapeY(int32_t s) const { return GetInt16(Shape(s) + 3); }
    int32_t GetShapeHeight(int32_t s) const { return GetInt16(Shape(s) + 5); }
    int32_t GetShapeWidth(int32_t s) const { return GetInt16(Shape(s) + 7); }
    // Text number 1..100 of a text shape, target plan of a link.
    int32_t GetShapeTarget(int32_t s) const { return GetInt8(Shape(s) + 9); }
    int32_t GetShapeColour(int32_t s) const { return GetUInt8(Shape(s) + 10); }
    bool IsShapeInUpperLayer(int32_t s) const { return (GetUInt8(Shape(s) + 11) & 1) != 0; }
    int32_t GetShapeLineStyle(int32_t s) const { return GetUInt8(Shape(s) + 12); }
    void SetShape(int32_t s, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height);
    void SetShapeStyle(int32_t s, int32_t target, int32_t colour, int32_t upperLayer,
                       int32_t lineStyle);

    // Section 0..29, slot 0..299: a shown number plus 1, 0 = empty.
    int32_t GetSectionSlot(int32_t section, int32_t slot) const;
    void SetSectionSlot(int32_t section, int32_t slot, int32_t value);
    // The first slot is not empty.
    bool IsSectionUsed(int32_t section) const { return GetSectionSlot(section, 0) != 0; }

    int32_t GetHeight() const { return GetInt16(kHeightOffset); }
    int32_t GetWidth() const { return GetInt16(kWidthOffset); }
    void SetSize(int32_t width, int32_t height);
    // The name, read within its 25 bytes; empty when the plan is not defined.
    const char* GetName() const;
    bool HasName() const { return GetUInt8(kNameOffset) != 0; }
    void SetName(const char* name) { SetText(kNameOffset, kNameSize, name); }
    // Plan text 0..99 (a text shape's number less 1), at most 19 characters.
    const char* GetPlanText(int32_t index) const;
    void SetPlanText(int32_t index, const char* text);
    // Palette index plus 1; 0 = no background fill.
    int32_t GetBackground() const { return GetUInt8(kBackgroundOffset); }
    void SetBackground(int32_t value) { SetUInt8(kBackgroundOffset, static_cast<uint8_t>(value)); }

private:
    static size_t Table(int32_t t);
    static size_t Shape(int32_t s);
    static size_t Text(int32_t index);
};
static_assert(sizeof(FloorPlanRecord) == 38478, "plans are stored back to back");
