// What the printed bill reads of the club options, the room link and the
// card-payment context. The options tests read their records; the member's
// own texts and amounts and the charge fields are least forms until the
// member requests are built.
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "payments/RoomLink.h"

#include "base/Numbers.h"

#include <cstring>

namespace {
int32_t Is(bool test) {
    return test ? 1 : 0;
}
} // namespace

int32_t CClubMember::GetOptionByte7Plus1() const {
    return U8(ClubOptionsRecord::kPrintCount) + 1;
}
int32_t CClubMember::TestOptionByte78Bit(int32_t billKind) const {
    return TestBits(1 << ClampInt(0, billKind, 3), U8(ClubOptionsRecord::kFlags78));
}
int32_t CClubMember::TestOptionByte78Bit16() const {
    return TestBits(0x10, U8(ClubOptionsRecord::kFlags78));
}
int32_t CClubMember::TestOptionByte13Bit2() const {
    return TestBits(0x02, U8(ClubOptionsRecord::kFlags13));
}
int32_t CClubMember::IsOptionByte13Bit1Clear() const {
    return Is((U8(ClubOptionsRecord::kFlags13) & 0x01) == 0);
}
int32_t CClubMember::IsMode1() const {
    return Is(U8(ClubOptionsRecord::kMemberMode) == 1);
}
int32_t CClubMember::IsMode2() const {
    return Is(U8(ClubOptionsRecord::kMemberMode) == 2);
}
int32_t CClubMember::IsMode3() const {
    return Is(U8(ClubOptionsRecord::kMemberMode) == 3);
}
int32_t CClubMember::IsMode4() const {
    return Is(U8(ClubOptionsRecord::kMemberMode) == 4);
}

const char* CClubMember::GetOptionTitle() const {
    // The title field may arrive without a NUL: read it within its 32 bytes.
    static thread_local char title[ClubOptionsRecord::kTitleSize + 1];
    const uint8_t* field = m_options.Bytes() + ClubOptionsRecord::kTitle;
    size_t n = 0;
    while (n < ClubOptionsRecord::kTitleSize && field[n] != 0)
        ++n;
    size_t skip = n > 0 && field[0] == '&' ? 1 : 0;
    std::memcpy(title, field + skip, n - skip);
    title[n - skip] = 0;
    return title;
}
int32_t CClubMember::IsTitleLarge() const {
    return Is(U8(ClubOptionsRecord::kTitle) == '&');
}

const char* CClubMember::GetAddressLine(int32_t) const {
    return "";
}
double CClubMember::GetBalance() const {
    return 0;
}
int32_t CClubMember::WouldExceedCreditLimit(double) const {
    return 0;
}
const char* CClubMember::FormatChargeFields(int32_t, const char*) const {
    return nullptr;
}

int32_t CRoomLink::TestByte31Bit16() const {
    return TestBits(0x10, U8(RoomLinkConfigRecord::kBlankTipLines));
}
int32_t CRoomLink::TestByte30Bit2() const {
    return TestBits(0x02, U8(RoomLinkConfigRecord::kEntryAndForm));
}

