// The club member's requests, prompts and screens. The member accounts are
// not reachable yet: each tells the user so and fails, so that nothing is
// charged to or paid from a member's account.
#include "display/MessageBox.h"
#include "payments/ClubMember.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;

int32_t NotAvailable(int32_t result) {
    ShowMessageRes(kResNotAvailable, 0);
    return result;
}
} // namespace

int32_t CClubMember::LoadById(int32_t, int32_t, int32_t) {
    return NotAvailable(0);
}

int32_t CClubMember::RunLookupScreen(int32_t, int32_t, int32_t, int32_t) {
    return NotAvailable(-1);
}

int32_t CClubMember::AccumulatePromoCardPoints(const char*, int32_t) {
    return NotAvailable(0);
}

int32_t CClubMember::PromptChargeFields(char*) {
    return NotAvailable(0);
}

int32_t CClubMember::ChargeAccount(int32_t, int32_t, double, const double*, double, double, double,
                                   int32_t, int32_t, int32_t, const char*, int32_t) {
    return NotAvailable(0);
}

int32_t CClubMember::ChangeCharge(int32_t, int32_t, double, const double*, double, double, double,
                                  int32_t, int32_t, int32_t, const char*, int32_t, double,
                                  const double*, double, double, double) {
    return NotAvailable(0);
}

int32_t CClubMember::VoidCharge(int32_t, int32_t, double, const double*, double, double, double,
                                int32_t, int32_t, int32_t, int32_t) {
    return NotAvailable(0);
}

int32_t CClubMember::AddPrepaid(int32_t, double, int32_t, int32_t) {
    return NotAvailable(0);
}

int32_t CClubMember::VoidPrepaid(int32_t, double, int32_t, int32_t, int32_t) {
    return NotAvailable(0);
}

int32_t CClubMember::TransferPrepaid(int32_t, int32_t, double, int32_t) {
    return NotAvailable(0);
}
