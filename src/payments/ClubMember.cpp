#include "payments/ClubMember.h"

#include "base/Numbers.h"

namespace {
using R = ClubOptionsRecord;
int32_t Is(bool test) {
    return test ? 1 : 0;
}
} // namespace

CClubMember::CClubMember() {
    Detach();
}

int32_t CClubMember::IsOptionByte18Clear() const {
    return Is(U8(R::kByte18) == 0);
}
int32_t CClubMember::IsOptionByte51Set() const {
    return Is(U8(R::kByte51) == 1);
}
int32_t CClubMember::TestOptionByte52Bit1() const {
    return TestBits(0x01, U8(R::kFlags52));
}
int32_t CClubMember::TestOptionByte79Bit4() const {
    return TestBits(0x04, U8(R::kFlags79));
}
int32_t CClubMember::TestOptionByte79Bit32() const {
    return TestBits(0x20, U8(R::kFlags79));
}
int32_t CClubMember::TestOptionByte273Bit1() const {
    return TestBits(0x01, U8(R::kFlags273));
}
int32_t CClubMember::TestOptionByte273Bit2() const {
    return TestBits(0x02, U8(R::kFlags273));
}
int32_t CClubMember::HasChargePayMode() const {
    return InRange(1, U8(R::kChargePayMode), 40);
}
int32_t CClubMember::GetChargePayModeIndex() const {
    return ClampInt(0, U8(R::kChargePayMode) - 1, 39);
}

void CClubMember::Detach() {
    m_pinMemberId = -1;
    m_pinBillNumber = 0;
}

// No member is attached until the member requests exist: every member value
// reads as that of the cleared member summary.
void CClubMember::SaveBackup() {}
void CClubMember::RestoreBackup() {}
int32_t CClubMember::IsValid() const {
    return 0;
}
int32_t CClubMember::IsActive() const {
    return 1;
} // not blocked
const char* CClubMember::GetCode() const {
    return "";
}
const char* CClubMember::GetName() const {
    return "";
}
int32_t CClubMember::GetMemberId() const {
    return 0;
}
double CClubMember::GetPrepaidBalance() const {
    return 0;
}
double CClubMember::GetRecordFloat285() const {
    return 0;
}
double CClubMember::GetFloat285LessBalance() const {
    return 0;
}
int32_t CClubMember::HasBenefitByte1177Bit2Clear() const {
    return 1;
}
int32_t CClubMember::GetDiscountNumber() const {
    return 0;
}
double CClubMember::GetDiscountValue() const {
    return 0;
}
int32_t CClubMember::GetBenefitDiscount(int32_t, int32_t) const {
    return 0;
}
int32_t CClubMember::IsBenefitMode2() const {
    return 0;
}
int32_t CClubMember::HasBenefitMode() const {
    return 0;
}
int32_t CClubMember::IsBenefitDay(int32_t) const {
    return 1;
} // no benefit mode
int32_t CClubMember::ApplyPriceLevel(COrderDocument&, int32_t) {
    return 0;
}
double CClubMember::GetPrepaidPayableAmount(const CBill*) const {
    return 0;
}
int32_t CClubMember::GetVisitorItem() const {
    return 0;
}
int32_t CClubMember::HasVisitorPrice() const {
    return 0;
}
double CClubMember::GetVisitorPrice() const {
    return 0;
}

// The promotion-card lines and the charged totals are kept only for the
// member requests, so nothing is stored yet.
int32_t CClubMember::ClearItemLines() {
    return 1;
}
int32_t CClubMember::AddItemLine(int32_t, float, float, int32_t, int32_t) {
    return 0;
}
void CClubMember::SnapshotBillTotals(const CBill&, int32_t) {}
void CClubMember::SyncBillCharge(const CBill&) {}
