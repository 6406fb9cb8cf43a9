/*
 * Reads and writes the fields of two packed records by byte offset, so that an item definition or
 * a rental can be kept and sent as one block of bytes. An index is clamped, turned into an offset
 * and passed to the typed accessors of the byte record. Texts are copied out to scratch buffers,
 * so a returned pointer does not point into the record. The getter and setter of a field must
 * agree on its offset and width.
 */
#include "agenda/RentalRecords.h"

#include "base/Numbers.h"
#include "base/Text.h"

// The slots follow the name (16 + 37 = 53). Slot 2 starts at 53 + 29 * 2 = 111; slot 9 is taken as
// slot 4, at 169.
size_t RentalItemRecord::Slot(int32_t slot) {
    return static_cast<size_t>(kSlotsOffset + kSlotSize * ClampInt(0, slot, kSlotCount - 1));
}

float RentalItemRecord::GetHourlyRate(int32_t level) const {
    return GetFloat(static_cast<size_t>(4 * ClampInt(0, level, kHourlyRateLevels - 1)));
}

const char* RentalItemRecord::GetName() const {
    char* out = NextScratchBuffer();
    CopyText(kNameOffset, kNameSize, out, kScratchBufferSize);
    return out;
}

const char* RentalItemRecord::GetSlotName(int32_t slot) const {
    char* out = NextScratchBuffer();
    CopyText(Slot(slot) + 8, kSlotNameSize, out, kScratchBufferSize);
    return out;
}

void RentalItemRecord::SetHourlyRate(int32_t level, float rate) {
    SetFloat(static_cast<size_t>(4 * ClampInt(0, level, kHourlyRateLevels - 1)), rate);
}

// Price (4 bytes), threshold (4) and name (21) together make the 29 bytes of kSlotSize.
void RentalItemRecord::SetSlot(int32_t slot, float price, float thresholdHours, const char* name) {
    SetFloat(Slot(slot) + 0, price);
    SetFloat(Slot(slot) + 4, thresholdHours);
    SetText(Slot(slot) + 8, kSlotNameSize, name);
}

// Taxes are indexed through this helper too, which fits only while kTaxes equals kPaymentSlots.
size_t RentalRecord::Slot(int32_t slot, int32_t offset, int32_t width) {
    return static_cast<size_t>(offset + width * ClampInt(0, slot, kPaymentSlots - 1));
}

void RentalRecord::FillText(int32_t offset, int32_t size, const char* text) {
    for (int32_t n = 0; n < size; ++n) {
        // After the NUL the source is dropped, so the rest of the field becomes zero and nothing
        // past the end of the text is read. In a field of 4, "12" gives '1', '2', 0, 0, while
        // "1234" fills it without a NUL.
        char c = text != nullptr ? text[n] : 0;
        SetUInt8(static_cast<size_t>(offset + n), static_cast<uint8_t>(c));
        if (c == 0)
            text = nullptr;
    }
}

const char* RentalRecord::Text(int32_t offset, int32_t size) const {
    char* out = NextScratchBuffer();
    CopyText(static_cast<size_t>(offset), static_cast<size_t>(size), out, kScratchBufferSize);
    return out;
}

int32_t RentalRecord::GetPaymentMode(int32_t slot) const {
    return GetInt8(Slot(slot, 147, 1));
}

float RentalRecord::GetPaymentAmount(int32_t slot) const {
    return GetFloat(Slot(slot, 152, 4));
}

int32_t RentalRecord::GetPaymentReference(int32_t slot) const {
    return GetInt32(Slot(slot, 172, 4));
}

const char* RentalRecord::GetDiscountReference() const {
    return Text(kDiscountReferenceOffset, kDiscountReferenceSize);
}

float RentalRecord::GetTaxAmount(int32_t tax) const {
    return GetFloat(Slot(tax, 213, 4));
}

const char* RentalRecord::GetRoomNumber() const {
    return Text(kRoomNumberOffset, kRoomNumberSize);
}

const char* RentalRecord::GetGuestNumber() const {
    return Text(kGuestNumberOffset, kGuestNumberSize);
}

const char* RentalRecord::GetFolioNumber() const {
    return Text(kFolioOffset, kFolioSize);
}

const char* RentalRecord::GetGuestName() const {
    return Text(kGuestNameOffset, kGuestNameSize);
}

int32_t RentalRecord::GetPaymentSlotValue(int32_t slot) const {
    return GetInt16(Slot(slot, 288, 2));
}

// Five rows of five floats, one 20-byte row per levied tax: levied 2, on 3 lies at 298 + 40 + 12 =
// 350.
float RentalRecord::GetTaxOnTax(int32_t levied, int32_t on) const {
    return GetFloat(Slot(on, 298 + 20 * ClampInt(0, levied, kTaxes - 1), 4));
}

float RentalRecord::GetTaxBase(int32_t tax) const {
    return GetFloat(Slot(tax, 398, 4));
}

// The three values lie in separate arrays and belong together only by their slot. The mode is
// narrowed to one signed byte.
void RentalRecord::SetPayment(int32_t slot, int32_t mode, float amount, int32_t reference) {
    SetInt8(Slot(slot, 147, 1), static_cast<int8_t>(mode));
    SetFloat(Slot(slot, 152, 4), amount);
    SetInt32(Slot(slot, 172, 4), reference);
}

void RentalRecord::SetTaxAmount(int32_t tax, float amount) {
    SetFloat(Slot(tax, 213, 4), amount);
}

void RentalRecord::SetRoomCharge(const char* room, const char* guestNumber, const char* folio,
                                 const char* guestName) {
    SetText(kRoomNumberOffset, kRoomNumberSize, room);
    FillText(kGuestNumberOffset, kGuestNumberSize, guestNumber);
    FillText(kFolioOffset, kFolioSize, folio);
    SetText(kGuestNameOffset, kGuestNameSize, guestName);
}

void RentalRecord::SetPaymentSlotValue(int32_t slot, int32_t value) {
    SetInt16(Slot(slot, 288, 2), static_cast<int16_t>(value));
}

void RentalRecord::SetTaxOnTax(int32_t levied, int32_t on, float amount) {
    SetFloat(Slot(on, 298 + 20 * ClampInt(0, levied, kTaxes - 1), 4), amount);
}

void RentalRecord::SetTaxBase(int32_t tax, float amount) {
    SetFloat(Slot(tax, 398, 4), amount);
}

void RentalRecord::SetPrintValues(uint32_t first, uint32_t second, int32_t flag) {
    SetUInt32(422, first);
    SetUInt32(426, second);
    SetInt8(430, static_cast<int8_t>(flag));
}
