// The member lookup and save of the reservation forms, in their least form
// until the member requests are built: the lookup fails (so the forms change
// nothing) and nothing is saved.
#include "payments/ClubMember.h"
#include "payments/MemberRecord.h"

int32_t CClubMember::FetchMember(const char* /*code*/, MemberRecord* /*out*/, int32_t /*flag*/) {
    return -2;
}

int32_t CClubMember::SaveMember(int32_t /*id*/, const MemberRecord& /*record*/) {
    return 0;
}
