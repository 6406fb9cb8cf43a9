#include "sampledata/SampleMembers.h"

#include "billing/PaymentModeTable.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/RoomLink.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleStaff.h"

#include <cstring>

namespace {
using M = MemberRecord;

SampleMember Member(int32_t id, const char* code, const char* name, float balance) {
    SampleMember m{id, MemberRecord()};
    m.record.SetText(M::kCode, M::kCodeSize, code);
    m.record.SetText(M::kName, M::kNameSize, name);
    m.record.SetFloat(M::kBalance, balance);
    m.record.SetFloat(M::kCreditLimit, 500.0f);
    return m;
}

void ChargeField(MemberRecord& r, int32_t k, const char* label, int32_t kind, int32_t length) {
    const size_t at = M::kChargeFields + static_cast<size_t>(k) * ChargeFieldDef::kSize;
    r.SetText(at, ChargeFieldDef::kLabelSize, label);
    r.SetUInt8(at + ChargeFieldDef::kEntryKind, static_cast<uint8_t>(kind));
    r.SetInt8(at + ChargeFieldDef::kLength, static_cast<int8_t>(length));
}
} // namespace

void EncodeSamplePin(const char* pin, int32_t key, uint8_t* stored) {
    uint8_t text[M::kPinSize] = {};
    std::memcpy(text, pin, strnlen(pin, M::kPinSize));
    for (size_t i = 0; i < M::kPinSize; ++i)
        stored[i] = static_cast<uint8_t>(key - text[i]);
}

void BuildSampleMembers(std::vector<SampleMember>& out, int32_t key) {
    out.clear();
    SampleMember jean = Member(kSampleMemberId, kSampleMemberCode, "Jean Tremblay", 40.0f);
    jean.record.SetText(M::kAddress, M::kAddressLineSize, "12 rue Principale");
    jean.record.SetText(M::kAddress + 25, M::kAddressLineSize, "Montreal QC");
    jean.record.SetText(M::kCompany, M::kCompanySize, "Tremblay inc.");
    std::memcpy(jean.record.Bytes() + M::kTelephone, "5145550199", 10);
    jean.record.SetText(M::kComments, 25, "Membre depuis 2010");
    out.push_back(jean);

    SampleMember marie = Member(kSamplePinMemberId, "M1002", "Marie Lavoie", 12.5f);
    EncodeSamplePin(kSamplePin, key, marie.record.Bytes() + M::kPin);
    out.push_back(marie);

    SampleMember luc = Member(kSampleExpiredMemberId, "M1003", "Luc Bouchard", 0.0f);
    luc.record.SetInt32(M::kExpiry, 1600000000); // 13 September 2020
    out.push_back(luc);

    SampleMember nadia = Member(kSampleBlockedMemberId, "M1004", "Nadia Caron", 0.0f);
    nadia.record.SetUInt8(M::kBlocked, 1);
    out.push_back(nadia);

    SampleMember pierre = Member(kSampleFieldsMemberId, "M1005", "Pierre Fortin", 0.0f);
    ChargeField(pierre.record, 0, "PO", 0, 10);
    ChargeField(pierre.record, 1, "Ref", 1, 5);
    out.push_back(pierre);

    SampleMember julie = Member(kSampleBadFieldsMemberId, "M1006", "Julie Morin", 0.0f);
    ChargeField(julie.record, 0, "Champ A", 0, 20);
    ChargeField(julie.record, 1, "Champ B", 0, 20);
    ChargeField(julie.record, 2, "Champ C", 0, 7);
    out.push_back(julie);
}

void BuildSampleClubOptions(ClubOptionsRecord& options) {
    using R = ClubOptionsRecord;
    options.Clear();
    std::memcpy(options.Bytes() + R::kCodePrefix, "M", 1);
    options.SetUInt8(R::kCodeEntry, 1);
    options.SetUInt8(R::kFlags79, 0x01);
    options.SetUInt8(R::kChargePayMode, CPaymentModeTable::kMemberChargeMode + 1);
}

void BuildSampleRoomLink(RoomLinkConfigRecord& config) {
    using R = RoomLinkConfigRecord;
    config.Clear();
    config.SetInt8(R::kInterfaceKind, 1);
    config.SetUInt8(R::kNoWaiting, 0);
    config.SetUInt8(R::kAskFolio, 1);
    config.SetUInt8(R::kAskGuest, 1);
    config.SetUInt8(R::kGuestFromList, 1);
}

void BuildSampleMemberCategories(uint8_t* names) {
    std::memset(names, 0, 1000);
    std::memcpy(names, "Regulier", 8);
    std::memcpy(names + 7 * 25, "Corporatif", 10);
}

void BuildSampleMemberTableOrder(COrderDocument& order) {
    order.Clear();
    OrderDataRecord& d = order.LiveData();
    d.SetOrderNumber(static_cast<int16_t>(kSampleMemberTable));
    order.SetOwnerEmployee(kSampleWaiter);
    order.SetLastEmployee(kSampleWaiter);
    d.SetOpeningTime(1797325200); // 15 December 2026 09:00 UTC
    order.SetPriceLevel(0);
    order.AddLine(0, kSampleItemSteak, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(0, kSampleItemSalmon, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    d.SetBillEntry(0, 0, 1);
    d.SetBillInt16(0, OrderBillRecord::kMemberNumber, static_cast<int16_t>(kSampleMemberId + 1));
}
