/*
 * Supplies the reservation record's deposit test, clamped offsets for its repeated fields, and
 * bounded text reads and writes.
 */
#include "agenda/ReservationRecord.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <cstring>

bool ReservationRecord::HoldsDeposit() const {
    // An amount that rounds to zero counts as no deposit.
    return RoundMoney(GetDeposit()) > 0;
}

size_t ReservationRecord::AddressAt(int32_t line) {
    return kAddress + kAddressSize * static_cast<size_t>(ClampInt(0, line, 2));
}

size_t ReservationRecord::PlayerAt(int32_t n) {
    return kPlayers + kPlayerSize * static_cast<size_t>(ClampInt(0, n, 2));
}

const char* ReservationRecord::Text(size_t offset, size_t size) const {
    char* out = NextScratchBuffer();
    CopyText(offset, size, out, size + 1);
    return out;
}

void ReservationRecord::SetRaw(size_t offset, size_t size, const char* t) {
    // Clearing first removes the rest of a longer old text; a text that fills the field is stored
    // without a terminator.
    std::memset(Bytes() + offset, 0, size);
    if (t != nullptr)
        std::memcpy(Bytes() + offset, t, strnlen(t, size));
}

void ReservationRecord::SetDepositRoom(const char* t) {
    SetRaw(kDepositRoom, kDepositRoomSize, t);
}

void ReservationRecord::SetDepositGuestName(const char* t) {
    SetRaw(kDepositGuestName, kDepositGuestNameSize, t);
}
