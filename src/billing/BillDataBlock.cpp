/*
 * Holds the list and text accessors that are not inline: each list accessor clamps its index,
 * scales it to the element size and passes a byte offset to the record base.
 */
#include "billing/BillDataBlock.h"

#include "base/Numbers.h"

#include <cstring>

int32_t BillDataBlock::GetRedistribution(int32_t i) const {
    return GetInt32(kRedistribution + 4 * ClampInt(0, i, kRedistributions - 1));
}

void BillDataBlock::SetRedistribution(int32_t i, int32_t v) {
    SetInt32(kRedistribution + 4 * ClampInt(0, i, kRedistributions - 1), v);
}

uint8_t BillDataBlock::GetSeat(int32_t i) const {
    return GetUInt8(kSeatList + ClampInt(0, i, kSeats - 1));
}

void BillDataBlock::SetSeat(int32_t i, uint8_t v) {
    SetUInt8(kSeatList + ClampInt(0, i, kSeats - 1), v);
}

int32_t BillDataBlock::GetTransferReference(int32_t i) const {
    return GetInt32(kReceivedTransfer + 8 * ClampInt(0, i, kTransfers - 1));
}

float BillDataBlock::GetTransferAmount(int32_t i) const {
    return GetFloat(kReceivedTransfer + 8 * ClampInt(0, i, kTransfers - 1) + 4);
}

void BillDataBlock::SetTransfer(int32_t i, int32_t reference, float amount) {
    // Entries are 8 bytes, reference first: entry 2 starts at 18520 + 16 = 18536 and its amount at
    // 18540.
    size_t at = kReceivedTransfer + 8 * ClampInt(0, i, kTransfers - 1);
    SetInt32(at, reference);
    SetFloat(at + 4, amount);
}

const uint8_t* BillDataBlock::GetRemarkLineBytes(int32_t i) const {
    return Bytes() + kRemarkLineText + kRemarkLineSize * ClampInt(0, i, kRemarkLines - 1);
}

void BillDataBlock::SetRemarkLine(int32_t i, const char* text) {
    SetText(kRemarkLineText + kRemarkLineSize * ClampInt(0, i, kRemarkLines - 1), kRemarkLineSize,
            text);
}

void BillDataBlock::SetTextField(size_t offset, size_t size, const char* text) {
    // Clearing first removes the tail of a longer old text and makes a null text empty the field.
    std::memset(Bytes() + offset, 0, size);
    if (text == nullptr)
        return;
    size_t n = std::strlen(text);
    // Longer text is cut; one of size characters or more leaves no terminating zero.
    std::memcpy(Bytes() + offset, text, n < size ? n : size);
}
