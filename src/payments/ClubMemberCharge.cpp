// The visitor charge of a club member, in its least form until the member
// requests are built: no charge item and no price.
#include "payments/ClubMember.h"

int32_t CClubMember::GetChargeItem() const {
    return 0;
}

int32_t CClubMember::HasChargePrice() const {
    return 0;
}

double CClubMember::GetChargePrice() const {
    return 0.0;
}
