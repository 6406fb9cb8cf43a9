/*
 * Answers questions about the room interface by testing single bytes or bits of the configuration
 * record, and hands out the guest names kept by the last room check. The tests hold no state of
 * their own, so each answer follows the record as it stands.
 */
#include "payments/RoomLink.h"

#include "base/Numbers.h"

#include <cstring>

namespace {
using R = RoomLinkConfigRecord;
int32_t Is(bool test) {
    return test ? 1 : 0;
}
} // namespace

CRoomLink::CRoomLink() = default;

int32_t CRoomLink::IsEnabled() const {
    return Is(m_config.GetInterfaceKind() > 0);
}
int32_t CRoomLink::WaitsForAnswer() const {
    return Is(U8(R::kNoWaiting) == 0);
}
int32_t CRoomLink::AsksFolioNumber() const {
    return Is(U8(R::kAskFolio) == 1);
}
int32_t CRoomLink::AsksGuestNumber() const {
    return Is(U8(R::kAskGuest) == 1);
}
int32_t CRoomLink::PicksGuestFromList() const {
    return Is(U8(R::kGuestFromList) == 1);
}
int32_t CRoomLink::PrintsRoomChargeForm() const {
    return TestBits(0x02, U8(R::kEntryAndForm));
}
// A kind outside 0..3 takes the nearest bit: 7 tests mask 8, as 3 does.
int32_t CRoomLink::TestByte31Bit(int32_t billKind) const {
    return TestBits(1 << ClampInt(0, billKind, 3), U8(R::kBlankTipLines));
}
int32_t CRoomLink::TestByte31Bit4() const {
    return TestBits(0x10, U8(R::kBlankTipLines));
}

const char* CRoomLink::GetGuestName(int32_t index) {
    // The count may exceed the eight names kept when the server reports more.
    const int32_t last = ClampInt(0, m_guestCount - 1, kGuestNames - 1);
    // With no guests the last index becomes 0, so the first name field is returned.
    char* name = m_guestNames[ClampInt(0, index, last)];
    name[kGuestNameSize - 1] = 0;
    return name;
}
