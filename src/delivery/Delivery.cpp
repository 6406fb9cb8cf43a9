/*
 * Reads one delivery out of its fixed 640-byte record, which SetRecord replaces as a whole and the
 * getters decode at each call. Numbers that serve as counts or indexes are clamped on the way out,
 * so a damaged record cannot send a caller past an array. Texts are copied to scratch buffers with
 * a terminator added, except the note, which is read in place.
 */
#include "delivery/Delivery.h"

#include <cstdio>
#include <cstring>

#include "base/Numbers.h"
#include "base/Text.h"
#include "delivery/DeliverySettings.h"

namespace {
using R = DeliveryRecord;

// The extra byte leaves room for the terminator when the text fills its whole field. The caller
// does not own the buffer and must not free it.
const char* FieldText(const R& r, int32_t offset, int32_t size) {
    char* out = NextScratchBuffer();
    r.CopyText(static_cast<size_t>(offset), static_cast<size_t>(size), out,
               static_cast<size_t>(size) + 1);
    return out;
}
} // namespace

// record must hold the full 640 bytes. The picked number is not part of the record and keeps its
// value.
void CDelivery::SetRecord(const uint8_t* record) {
    std::memcpy(m_record.Bytes(), record, R::kSize);
}

const char* CDelivery::FormatPhone() const {
    // The field has no terminator when all ten digits are used; the zeroed eleventh byte supplies
    // it.
    char phone[R::kPhoneSize + 1] = {};
    std::memcpy(phone, m_record.Bytes() + R::kPhone, R::kPhoneSize);
    // The settings object formats into a buffer of its own that its next call overwrites, hence
    // the copy to a scratch buffer.
    const char* formatted = g_deliverySettings.FormatPhone(phone, 0, 0);
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%s", formatted != nullptr ? formatted : "");
    return out;
}

const char* CDelivery::GetAddress() const {
    return FieldText(m_record, R::kAddress, R::kAddressSize);
}

const char* CDelivery::GetNearText() const {
    return FieldText(m_record, R::kNear, R::kNearSize);
}

int32_t CDelivery::HasStarted() const {
    return IsValidTime(GetStartTime());
}

int32_t CDelivery::GetDriver() const {
    return ClampInt(0, m_record.GetUInt8(R::kDriver), 199);
}

// At least 1, so a stored 0 reads as one undivided delivery.
int32_t CDelivery::GetPartCount() const {
    return ClampInt(1, m_record.GetInt8(R::kPartCount), 100);
}

double CDelivery::GetPartAmount(int32_t i) const {
    // Four bytes for each part: index 99 starts at 628 and ends just before the order time at 632.
    return m_record.GetFloat(static_cast<size_t>(R::kPartAmounts + 4 * ClampInt(0, i, 99)));
}

int32_t CDelivery::IsByte230Bit1Clear() const {
    return (m_record.GetUInt8(R::kFlags) & 0x01) == 0 ? 1 : 0;
}

int32_t CDelivery::TestByte230Bit2() const {
    return (m_record.GetUInt8(R::kFlags) & 0x02) != 0 ? 1 : 0;
}

int32_t CDelivery::HasNote() {
    return GetNote()[0] != 0 ? 1 : 0;
}

const char* CDelivery::GetNote() {
    return m_record.TerminatedText(R::kNote, R::kNoteSize);
}

int32_t CDelivery::GetItemCount() const {
    return ClampInt(0, m_record.GetInt8(R::kItemCount), R::kItemSlots);
}

// A slot is four bytes, the item and then its quantity: slot 3 has its item at 12 and its quantity
// at 14. The index is clamped, so slot 25 reads slot 19; loop up to GetItemCount.
int32_t CDelivery::GetItemNumber(int32_t i) const {
    return m_record.GetUInt16(static_cast<size_t>(R::kItems + 4 * ClampInt(0, i, 19)));
}

int32_t CDelivery::GetItemQuantity(int32_t i) const {
    return m_record.GetInt16(static_cast<size_t>(R::kItems + 4 * ClampInt(0, i, 19) + 2));
}
