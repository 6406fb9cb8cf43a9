/*
 * Reads and writes the fields of two byte records at fixed offsets. Table, Shape and Text turn an
 * index into the start of an entry, and the accessors add the field's place inside it. An index
 * out of range is clamped, not refused, so a write with it lands on the nearest end entry. Numbers
 * are narrowed to one or two bytes, so one too large for its field does not read back the same.
 */
#include "tables/FloorPlanRecords.h"

#include "base/Numbers.h"
#include "base/Text.h"

int32_t FloorPlanHeaderRecord::GetStateLetter(int32_t index) const {
    return m_record.GetInt8(static_cast<size_t>(ClampInt(0, index, 3)));
}

int32_t FloorPlanHeaderRecord::GetStepColour(int32_t step) const {
    // The steps lie as pairs of colour and limit: bytes 7 and 8, 9 and 10, 11 and 12.
    return m_record.GetInt8(static_cast<size_t>(7 + 2 * ClampInt(0, step, kColourSteps - 1)));
}

int32_t FloorPlanHeaderRecord::GetStepLimit(int32_t step) const {
    return m_record.GetUInt8(static_cast<size_t>(8 + 2 * ClampInt(0, step, kColourSteps - 1)));
}

void FloorPlanHeaderRecord::SetStateLetter(int32_t index, int32_t letter) {
    m_record.SetInt8(static_cast<size_t>(ClampInt(0, index, 3)), static_cast<int8_t>(letter));
}

void FloorPlanHeaderRecord::SetColourStep(int32_t step, int32_t colour, int32_t limit) {
    size_t at = static_cast<size_t>(7 + 2 * ClampInt(0, step, kColourSteps - 1));
    m_record.SetInt8(at, static_cast<int8_t>(colour));
    // The limit is unsigned, so 200 reads back as 200, while a colour of 200 would read back as
    // -56.
    m_record.SetUInt8(at + 1, static_cast<uint8_t>(limit));
}

size_t FloorPlanRecord::Table(int32_t t) {
    // Table 299 starts at 6279 and its last byte is 6299, just before the shapes; an index of 300
    // gives the same start.
    return static_cast<size_t>(kTablesOffset + kTableSize * ClampInt(0, t, kTableCount - 1));
}

size_t FloorPlanRecord::Shape(int32_t s) {
    return static_cast<size_t>(kShapesOffset + kShapeSize * ClampInt(0, s, kShapeCount - 1));
}

size_t FloorPlanRecord::Text(int32_t index) {
    return static_cast<size_t>(kTextsOffset + kTextSize * ClampInt(0, index, kTextCount - 1));
}

void FloorPlanRecord::SetTable(int32_t t, int32_t slot, int32_t x, int32_t y, int32_t width,
                               int32_t height) {
    SetInt16(Table(t) + 0, static_cast<int16_t>(slot));
    SetInt16(Table(t) + 2, static_cast<int16_t>(x));
    SetInt16(Table(t) + 4, static_cast<int16_t>(y));
    SetInt16(Table(t) + 11, static_cast<int16_t>(width));
    SetInt16(Table(t) + 13, static_cast<int16_t>(height));
}

void FloorPlanRecord::SetTableSeats(int32_t t, int32_t seats, int32_t smallestParty,
                                    int32_t drawMarks) {
    SetInt8(Table(t) + 8, static_cast<int8_t>(seats));
    SetInt8(Table(t) + 9, static_cast<int8_t>(smallestParty));
    // Only bit 0 is changed; the other seven bits of the byte keep their values.
    uint8_t flags = GetUInt8(Table(t) + 16);
    SetUInt8(Table(t) + 16, static_cast<uint8_t>(drawMarks != 0 ? flags | 1 : flags & ~1));
}

void FloorPlanRecord::SetShape(int32_t s, int32_t kind, int32_t x, int32_t y, int32_t width,
                               int32_t height) {
    SetInt8(Shape(s) + 0, static_cast<int8_t>(kind));
    SetInt16(Shape(s) + 1, static_cast<int16_t>(x));
    SetInt16(Shape(s) + 3, static_cast<int16_t>(y));
    // Height comes before width in the record, the reverse of the parameters.
    SetInt16(Shape(s) + 5, static_cast<int16_t>(height));
    SetInt16(Shape(s) + 7, static_cast<int16_t>(width));
}

void FloorPlanRecord::SetShapeStyle(int32_t s, int32_t target, int32_t colour, int32_t upperLayer,
                                    int32_t lineStyle) {
    SetInt8(Shape(s) + 9, static_cast<int8_t>(target));
    SetUInt8(Shape(s) + 10, static_cast<uint8_t>(colour));
    uint8_t flags = GetUInt8(Shape(s) + 11);
    SetUInt8(Shape(s) + 11, static_cast<uint8_t>(upperLayer != 0 ? flags | 1 : flags & ~1));
    SetUInt8(Shape(s) + 12, static_cast<uint8_t>(lineStyle));
}

int32_t FloorPlanRecord::GetSectionSlot(int32_t section, int32_t slot) const {
    // Section 1, slot 2 lies at 17800 + 621 + 4 = 18425. The 300 slots take the first 600 of a
    // section's 621 bytes; the other 21 are not touched here.
    size_t at = static_cast<size_t>(kSectionsOffset +
                                    kSectionSize * ClampInt(0, section, kSectionCount - 1) +
                                    2 * ClampInt(0, slot, kSectionSlots - 1));
    return GetInt16(at);
}

void FloorPlanRecord::SetSectionSlot(int32_t section, int32_t slot, int32_t value) {
    size_t at = static_cast<size_t>(kSectionsOffset +
                                    kSectionSize * ClampInt(0, section, kSectionCount - 1) +
                                    2 * ClampInt(0, slot, kSectionSlots - 1));
    SetInt16(at, static_cast<int16_t>(value));
}

void FloorPlanRecord::SetSize(int32_t width, int32_t height) {
    SetInt16(kWidthOffset, static_cast<int16_t>(width));
    SetInt16(kHeightOffset, static_cast<int16_t>(height));
}

const char* FloorPlanRecord::GetName() const {
    char* out = NextScratchBuffer();
    // Bounded by the field's width, so that a name filling all 25 bytes does not run on into the
    // texts behind it.
    CopyText(kNameOffset, kNameSize, out, kScratchBufferSize);
    return out;
}

const char* FloorPlanRecord::GetPlanText(int32_t index) const {
    char* out = NextScratchBuffer();
    // At most 19 characters are shown, whatever the field holds.
    CopyText(Text(index), kTextSize - 1, out, kScratchBufferSize);
    return out;
}

void FloorPlanRecord::SetPlanText(int32_t index, const char* text) {
    SetText(Text(index), kTextSize, text);
}
