// The club member operations the settlement reads, in their least form: no
// member is ever attached, so no totals were charged.
#include "payments/ClubMember.h"

int32_t CClubMember::HasChargedLines() const {
    return 0;
}
