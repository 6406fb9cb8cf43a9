// The club member operations the settlement reads, in their least form: no
// member is ever attached, so no totals were charged.
#include "payments/ClubMember.h"

int32_t CClubMember::HasChargedLines() const {
    return 0;
}

// No member is held: every tip line is allowed, as for a member without a
// benefit mode.
int32_t CClubMember::AllowsTipLine(int32_t) const {
    return 1;
}
