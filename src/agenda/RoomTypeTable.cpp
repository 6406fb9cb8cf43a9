/*
 * Reads and writes the fields of room types and room stays at fixed byte offsets, and computes
 * from both what a stay costs. Texts are handed out as copies in scratch buffers, while numbers
 * are read straight from the record. Indexes for lines and price levels are clamped, so a wrong
 * one reads the nearest valid entry instead of bytes of another field. The price calculation joins
 * the two record kinds: the stay names the room type and level, and the type supplies the rates.
 */
#include "agenda/RoomTypeTable.h"

#include "base/Numbers.h"
#include "base/Text.h"

namespace {

constexpr int64_t kDaySeconds = 86400;
// A departure up to this many seconds short of whole days still counts the
// full number of nights.
constexpr int64_t kNightSlack = 4000;

const char* CopyField(const CByteRecord<RoomTypeRecord::kSize>& record, int32_t offset,
                      int32_t size) {
    char* out = NextScratchBuffer();
    record.CopyText(static_cast<size_t>(offset), static_cast<size_t>(size), out,
                    kScratchBufferSize);
    return out;
}

} // namespace

const char* RoomTypeRecord::GetCode() const {
    return CopyField(*this, kCodeOffset, kCodeSize - 1);
}

const char* RoomTypeRecord::GetDescription() const {
    return CopyField(*this, kDescriptionOffset, kTextSize - 1);
}

const char* RoomTypeRecord::GetLine(int32_t line) const {
    return CopyField(*this, kLinesOffset + kTextSize * ClampInt(0, line, kLineCount - 1),
                     kTextSize - 1);
}

float RoomTypeRecord::GetNightlyRate(int32_t level) const {
    // The rates are 4-byte floats, one per level. Level 3 lies at 106 + 12 = 118, and its
    // extra-person rate at 146 + 12 = 158.
    return GetFloat(
        static_cast<size_t>(kNightlyRatesOffset + 4 * ClampInt(0, level, kPriceLevels - 1)));
}

float RoomTypeRecord::GetExtraPersonRate(int32_t level) const {
    return GetFloat(
        static_cast<size_t>(kExtraRatesOffset + 4 * ClampInt(0, level, kPriceLevels - 1)));
}

void RoomTypeRecord::SetTexts(const char* code, const char* description) {
    SetText(kCodeOffset, kCodeSize, code);
    SetText(kDescriptionOffset, kTextSize, description);
}

void RoomTypeRecord::SetRates(int32_t level, float nightly, float extraPerson) {
    level = ClampInt(0, level, kPriceLevels - 1);
    SetFloat(static_cast<size_t>(kNightlyRatesOffset + 4 * level), nightly);
    SetFloat(static_cast<size_t>(kExtraRatesOffset + 4 * level), extraPerson);
}

const char* RoomStayEntry::GetPhone() const {
    char* out = NextScratchBuffer();
    CopyText(kPhoneOffset, kPhoneSize, out, kScratchBufferSize);
    return out;
}

const char* RoomStayEntry::GetGuestName() const {
    char* out = NextScratchBuffer();
    CopyText(kNameOffset, kNameSize, out, kScratchBufferSize);
    return out;
}

// Day and part are written together, so a caller that changes one must pass the other back
// unchanged.
void RoomStayEntry::SetArrival(int32_t day, int32_t part) {
    SetInt32(56, day);
    SetInt8(60, static_cast<int8_t>(part));
}

void RoomStayEntry::SetDeparture(int32_t day, int32_t part) {
    SetInt32(61, day);
    SetInt8(65, static_cast<int8_t>(part));
}

const char* CRoomTypeTable::GetName(int32_t position) {
    return GetType(position).GetDescription();
}

RoomTypeRecord& CRoomTypeTable::GetType(int32_t i) {
    return m_records[MapIndex(i, 0, 0)];
}

bool CRoomTypeTable::IsDefined(int32_t i) {
    const RoomTypeRecord& type = GetType(i);
    return !type.IsTextEmpty(RoomTypeRecord::kCodeOffset) ||
           !type.IsTextEmpty(RoomTypeRecord::kDescriptionOffset);
}

double CRoomTypeTable::ComputeStayPrice(RoomStayEntry& stay) {
    int32_t typeIndex = ClampInt(0, stay.GetRoomType(), kCount - 1);
    int32_t level = ClampInt(0, stay.GetPriceLevel(), RoomTypeRecord::kPriceLevels - 1);
    stay.SetRoomType(typeIndex);
    stay.SetPriceLevel(level);
    const RoomTypeRecord& type = m_records[typeIndex];
    double price = type.GetNightlyRate(level);
    // The extra persons are charged per night, since they are added before the nights are
    // multiplied in. With a rate of 80 for 2 persons, 15 per extra person, 4 persons and 3 nights,
    // the price is (80 + 30) * 3 = 330.
    int64_t extra = static_cast<int64_t>(stay.GetPersons()) - type.GetIncludedPersons();
    if (extra > 0)
        price += static_cast<float>(extra) * type.GetExtraPersonRate(level);
    // Server times may lie anywhere in 32 bits: their difference needs 64.
    int64_t nights =
        (static_cast<int64_t>(stay.GetDeparture()) - stay.GetArrival() + kNightSlack) / kDaySeconds;
    // A stay within one day, or one whose departure is not after its arrival, costs one night.
    if (nights > 1)
        price *= static_cast<double>(nights);
    return RoundMoney(price);
}
