/*
 * Builds the data for club members: a list of members that each show one situation, the club
 * options, a promo card, the room link settings, the category names, an order billed to a member
 * and an account report. The functions can be called independently, and each fills a record or
 * buffer owned by the caller. Items and members are referred to as id + 1 in the records.
 */
#include "sampledata/SampleMembers.h"

#include "billing/PaymentModeTable.h"
#include "order/OrderDocument.h"
#include "order/PromoCard.h"
#include "payments/ClubMember.h"
#include "payments/RoomLink.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrders.h"
#include "sampledata/SampleStaff.h"

#include <cstring>

namespace {
using M = MemberRecord;

// Common start of every sample member, with a credit limit of 500. The id is kept beside the
// record and is not written into it.
SampleMember Member(int32_t id, const char* code, const char* name, float balance) {
    SampleMember m{id, MemberRecord()};
    m.record.SetText(M::kCode, M::kCodeSize, code);
    m.record.SetText(M::kName, M::kNameSize, name);
    m.record.SetFloat(M::kBalance, balance);
    m.record.SetFloat(M::kCreditLimit, 500.0f);
    return m;
}

// Describes the k-th extra field asked for when charging a member. Definitions lie one after
// another, so k = 2 starts two definition sizes after the first; k is not checked against the room
// in the record.
void ChargeField(MemberRecord& r, int32_t k, const char* label, int32_t kind, int32_t length) {
    const size_t at = M::kChargeFields + static_cast<size_t>(k) * ChargeFieldDef::kSize;
    r.SetText(at, ChargeFieldDef::kLabelSize, label);
    r.SetUInt8(at + ChargeFieldDef::kEntryKind, static_cast<uint8_t>(kind));
    r.SetInt8(at + ChargeFieldDef::kLength, static_cast<int8_t>(length));
}
} // namespace

// Stores each byte as the key minus the character, modulo 256, so subtracting the result from the
// same key gives the character back. With key 300, "1" (49) becomes 251 and a padding zero becomes
// 44. Exactly kPinSize bytes are written: a shorter PIN is padded with zeros before encoding and a
// longer one is cut.
void EncodeSamplePin(const char* pin, int32_t key, uint8_t* stored) {
    uint8_t text[M::kPinSize] = {};
    std::memcpy(text, pin, strnlen(pin, M::kPinSize));
    for (size_t i = 0; i < M::kPinSize; ++i)
        stored[i] = static_cast<uint8_t>(key - text[i]);
}

// Replaces the contents of the list. Each member is completed before push_back, which takes a
// copy, so later changes to the local would be lost. The key is used for the one PIN and must be
// the key it is later decoded with.
void BuildSampleMembers(std::vector<SampleMember>& out, int32_t key) {
    out.clear();
    SampleMember jean = Member(kSampleMemberId, kSampleMemberCode, "Jean Tremblay", 40.0f);
    jean.record.SetText(M::kAddress, M::kAddressLineSize, "12 rue Principale");
    // The address lines follow each other at steps of 25 bytes; this is the second.
    jean.record.SetText(M::kAddress + 25, M::kAddressLineSize, "Montreal QC");
    jean.record.SetText(M::kCompany, M::kCompanySize, "Tremblay inc.");
    // Exactly ten digits are copied, with no terminating zero.
    std::memcpy(jean.record.Bytes() + M::kTelephone, "5145550199", 10);
    jean.record.SetText(M::kComments, 25, "Membre depuis 2010");
    // Soup, id 1, is stored as 2.
    jean.record.SetUInt16(M::kVisitorItem, static_cast<uint16_t>(kSampleItemSoup + 1));
    jean.record.SetFloat(M::kVisitorPrice, kSampleVisitorPrice);
    jean.record.SetUInt8(M::kVisitorPriced, 1);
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
    // This field has entry kind 1 and length 5, where the first has kind 0 and length 10, so both
    // kinds are covered.
    ChargeField(pierre.record, 1, "Ref", 1, 5);
    out.push_back(pierre);

    SampleMember julie = Member(kSampleBadFieldsMemberId, "M1006", "Julie Morin", 0.0f);
    // Three fields whose lengths add up to 20 + 20 + 7 = 47, against 15 for the member before.
    ChargeField(julie.record, 0, "Champ A", 0, 20);
    ChargeField(julie.record, 1, "Champ B", 0, 20);
    ChargeField(julie.record, 2, "Champ C", 0, 7);
    out.push_back(julie);
}

void BuildSampleClubOptions(ClubOptionsRecord& options) {
    using R = ClubOptionsRecord;
    options.Clear();
    // Only the letter is copied; the member codes such as M1002 begin with it.
    std::memcpy(options.Bytes() + R::kCodePrefix, "M", 1);
    options.SetUInt8(R::kCodeEntry, 1);
    options.SetUInt8(R::kFlags79, 0x01);
    // Payment modes too are stored with 1 added.
    options.SetUInt8(R::kChargePayMode, CPaymentModeTable::kMemberChargeMode + 1);
    options.SetUInt8(R::kLookupConfirmation, 2);
    options.SetUInt8(R::kPaymentProposesBalance, 0);
    options.SetUInt8(R::kReceiptCopies, 1);
}

void BuildSamplePromoCard(PromoCardRecord& card) {
    card.Clear();
    card.SetText(PromoCardRecord::kCardNumber, PromoCardRecord::kCardNumberSize, kSamplePromoCard);
    const struct {
        uint32_t id;
        int16_t remaining;
        int32_t expiry;
    } rows[] = {
        {kSampleItemSteak + 1, 2, 1798761599}, // 31 December 2026 23:59:59 UTC
        {64001, 1, 0},                         // division 0
        {65000, 1, 0},                         // combo 0
        {70000, 3, 0},                         // names nothing
        {kSampleItemSalmon + 1, 0, 0},         // nothing left
    };
    int32_t r = 0;
    for (const auto& row : rows) {
        const size_t at =
            PromoCardRecord::kRowArea + static_cast<size_t>(r++) * PromoCardRecord::kRowSize;
        // A row has the id at byte 0, the remaining count at 2 and the expiry at 8. Bytes 4 to 7
        // are not written here.
        card.SetUInt16(at, static_cast<uint16_t>(row.id));
        card.SetInt16(at + 2, row.remaining);
        card.SetInt32(at + 8, row.expiry);
    }
    // This row lies apart from the row area and also uses byte 4, so the loop above cannot fill
    // it.
    card.SetUInt16(PromoCardRecord::kAutoRow, static_cast<uint16_t>(kSampleItemSalmon + 1));
    card.SetInt16(PromoCardRecord::kAutoRow + 2, 3);
    card.SetInt16(PromoCardRecord::kAutoRow + 4, 10);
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

// Expects a buffer of at least 1000 bytes, which is 40 names of 25. Only names 0 and 7 are filled,
// the latter at byte 175. The copies leave out the terminating zero, which the memset has already
// supplied.
void BuildSampleMemberCategories(uint8_t* names) {
    std::memset(names, 0, 1000);
    std::memcpy(names, "Regulier", 8);
    std::memcpy(names + 7 * 25, "Corporatif", 10);
}

// The order has to be started before its live data is used and lines are added. It ends with the
// member's id + 1 on bill 0, in 16 bits.
void BuildSampleMemberTableOrder(COrderDocument& order) {
    StartSampleWaiterOrder(order, kSampleMemberTable);
    OrderDataRecord& d = order.LiveData();
    order.AddLine(0, kSampleItemSteak, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    order.AddLine(0, kSampleItemSalmon, 0, 1.0f, 0, COrderDocument::kKeepPrice, nullptr, 0);
    d.SetBillEntry(0, 0, 1);
    d.SetBillInt16(0, OrderBillRecord::kMemberNumber, static_cast<int16_t>(kSampleMemberId + 1));
}

// Makes either a short list with many kinds of line or, when full is true, a list that uses every
// entry.
void BuildSampleMemberReport(SampleMemberReport& report, bool full) {
    using E = MemberReportEntry;
    // The buffer has room for the maximum in both cases; count tells how many entries are in use.
    report.entries.assign(E::kSize * E::kMaxEntries, 0);
    const struct {
        int32_t code;
        float amount;
        // 0 for an ordinary line, the item's id + 1 for an item of an invoice, or the prepaid
        // mark.
        uint16_t kind;
        float quantity;
    } lines[] = {
        {1001, 25.0f, 0, 0},                    // an invoice, charged
        {1, -20.0f, 0, 0},                      // a payment
        {996, 1.5f, 0, 0},                      // interest, charged
        {994, 30.0f, 0, 0},                     // the adjustment: totals restart
        {995, 4.0f, 0, 0},                      // deferred, in no total
        {1002, 12.0f, 0, 0},                    // an invoice, charged
        {1002, 40.0f, kSampleItemSteak + 1, 2}, // its items
        {1002, 9.0f, kSampleItemSalmon + 1, 0.5f},
        {997, 0.5f, 0, 0},                 // clean-up, in no total
        {998, 2.0f, 0, 0},                 // phone, charged
        {500, 7.0f, 0, 0},                 // a code with no label
        {1, -10.0f, 0, 0},                 // a payment
        {1, 15.0f, E::kPrepaidLine, 0},    // a prepaid payment
        {1003, -6.0f, E::kPrepaidLine, 0}, // prepaid spent on a bill
    };
    const int32_t first = 1797325200; // 15 December 2026 09:00 UTC
    int32_t n = 0;
    // Appends at entry n and moves on, without checking for room; the full loop stops at the
    // maximum itself. Each entry is one hour later than the last, so the fourth is at first +
    // 10800.
    auto put = [&](int32_t code, float amount, uint16_t kind, float quantity) {
        uint8_t* at = report.entries.data() + static_cast<size_t>(n) * E::kSize;
        const int32_t time = first + 3600 * n;
        std::memcpy(at + E::kCode, &code, 4);
        std::memcpy(at + E::kAmount, &amount, 4);
        std::memcpy(at + E::kKind, &kind, 2);
        std::memcpy(at + E::kQuantity, &quantity, 4);
        std::memcpy(at + E::kTime, &time, 4);
        ++n;
    };
    if (full) {
        while (n < E::kMaxEntries)
            put(2000 + n, 1.0f, 0, 0);
    } else {
        for (const auto& l : lines)
            put(l.code, l.amount, l.kind, l.quantity);
    }
    report.count = n;
    // The totals are fixed figures, the same for both lists, and are not added up from the
    // entries.
    report.discount = 2.0;
    report.taxes[0] = 2.5;
    report.taxes[1] = 0;
    report.purchases = 52.0;
    report.startBalance = 10.0;
}
