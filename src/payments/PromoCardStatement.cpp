// Least form until promo cards are built: not available.
#include "payments/ClubMember.h"

#include "display/MessageBox.h"

void CClubMember::ShowPromoCardStatement(int32_t /*unused1*/, int32_t /*unused2*/) {
    ShowMessageRes(176, -1);
}
