// The attached member's benefits as the settlement applies them: the first
// usable benefit discount, the benefit days, the member's price level, the
// share of a bill his prepaid balance may pay, and his visitors.
#include <gtest/gtest.h>

#include "base/Numbers.h"
#include "billing/Bill.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/ItemTable.h"
#include "data/Settings.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "sampledata/SampleItems.h"

#include <cstring>
#include <memory>

namespace {

using M = MemberRecord;

// One benefit slot of a member. The number is a discount counted from 1, with 0 for an empty slot.
// A maximum of 0 sets no limit: 9 uses against 0 is still usable, but 3 uses against 3 is used up.
struct Slot {
    uint8_t number;
    int16_t uses;
    int16_t maximum;
};

// The record keeps the slots as three parallel arrays, not as three structs: numbers lie one byte
// apart, uses and maxima two bytes apart. The record is freed on return, so the tests rely on the
// member not pointing into it.
void AttachWithSlots(CClubMember& member, const Slot (&slots)[3]) {
    auto r = std::make_unique<MemberRecord>();
    for (int32_t i = 0; i < 3; ++i) {
        r->SetUInt8(M::kBenefitDiscounts + i, slots[i].number);
        r->SetInt16(M::kBenefitUses + 2 * i, slots[i].uses);
        r->SetInt16(M::kBenefitMaxima + 2 * i, slots[i].maximum);
    }
    member.SetFromRecord(*r, 7);
}

} // namespace

TEST(MemberBenefits, FirstUsableSlotGivesTheDiscount) {
    // The discount table is global. Clearing it first keeps a day mask left by another test from
    // barring a slot here.
    for (int32_t d = 0; d < CDiscountTable::kCount; ++d)
        g_discountTable.Record(d).Clear();
    // Discount 5 (index 4) is barred on Tuesdays (2) at service 1.
    g_discountTable.Record(4).SetDayMask(1, 0x04);
    // The slots are tried in order. For "barred on the day", 3 is used up at 3 of 3, 5 is barred
    // because day 2 is bit 0x04 of the mask, and 7 remains. Day 9 is read as 6, whose bit is
    // clear, so 5 is given.
    const struct {
        const char* name;
        Slot slots[3];
        int32_t day, period;
        int32_t expected;
    } cases[] = {
        {"used up slot skipped", {{3, 3, 3}, {5, 9, 0}, {7, 0, 0}}, 1, 1, 5},
        {"slot under its maximum", {{3, 2, 3}, {5, 0, 0}, {7, 0, 0}}, 1, 1, 3},
        {"barred on the day", {{3, 3, 3}, {5, 0, 0}, {7, 0, 0}}, 2, 1, 7},
        {"day beyond Saturday reads Saturday", {{5, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 9, 1, 5},
        {"numbers outside 1..29", {{0, 0, 0}, {30, 0, 0}, {0, 0, 0}}, 1, 1, 0},
    };
    for (const auto& c : cases) {
        CClubMember member;
        AttachWithSlots(member, c.slots);
        EXPECT_EQ(member.GetBenefitDiscount(c.day, c.period), c.expected) << c.name;
    }
    g_discountTable.Record(4).Clear();
}

TEST(MemberBenefits, BenefitDaysAndModes) {
    CClubMember member;
    auto r = std::make_unique<MemberRecord>();
    member.SetFromRecord(*r, 7);
    EXPECT_EQ(member.HasBenefitMode(), 0);
    EXPECT_EQ(member.IsBenefitDay(3), 1); // no mode: every day
    r->SetUInt8(M::kBenefitMode, 2);
    const uint8_t days[5] = {1, 0, 1, 0, 1};
    std::memcpy(r->Bytes() + M::kBenefitDays, days, 5);
    // A change to the record reaches the member's answers through SetFromRecord, so the test
    // attaches it again after each edit.
    member.SetFromRecord(*r, 7);
    EXPECT_EQ(member.IsBenefitMode2(), 1);
    EXPECT_EQ(member.IsBenefitDay(0), 1);
    EXPECT_EQ(member.IsBenefitDay(1), 0);
    // Index 9 reads the last of the five bytes, which is 1; its neighbour, index 3, is 0 and would
    // give the other answer.
    EXPECT_EQ(member.IsBenefitDay(9), 1); // bounded to 4
}

TEST(MemberBenefits, PriceLevelWithinTheLevels) {
    g_settings.GetData()[599] = 1; // two levels
    auto order = std::make_unique<COrderDocument>();
    order->Clear();
    order->LiveData().SetBillEntry(0, 0, 1);
    CClubMember member;
    auto r = std::make_unique<MemberRecord>();
    r->SetUInt8(M::kPriceLevel, 3);
    member.SetFromRecord(*r, 7);
    // A level beyond those configured is ignored and the bill keeps its level, instead of being
    // bounded to the highest one.
    EXPECT_EQ(member.ApplyPriceLevel(*order, 0), 0); // level 3 of 2
    EXPECT_EQ(order->GetBillPriceLevel(0), 0);
    r->SetUInt8(M::kPriceLevel, 2);
    member.SetFromRecord(*r, 7);
    // The record counts levels from 1 and the bill from 0, so level 2 appears on the bill as 1.
    // The return value tells whether the bill was changed, which is why applying the same level
    // again gives 0.
    EXPECT_EQ(member.ApplyPriceLevel(*order, 0), 1);
    EXPECT_EQ(order->GetBillPriceLevel(0), 1);
    EXPECT_EQ(member.ApplyPriceLevel(*order, 0), 0); // already his
    g_settings.GetData()[599] = 0;
}

TEST(MemberBenefits, PrepaidShareOfTheBill) {
    BuildSampleItems(g_itemTable);
    // 40.00 of steak (mains) and 40.00 of soup (starters): 80.00 before
    // taxes, 92.00 after.
    auto bill = std::make_unique<CBill>();
    BillDataBlock& d = bill->Data();
    d.SetLineItemId(0, kSampleItemSteak);
    d.SetLineQuantity(0, 2);
    d.SetLineAmount(0, 40.0f);
    d.SetLineItemId(1, kSampleItemSoup);
    d.SetLineQuantity(1, 4);
    d.SetLineAmount(1, 40.0f);
    d.SetTaxAmount(0, 12.0f);
    // The lines were written straight into the data block, so a subtotal worked out earlier would
    // no longer match them.
    bill->ClearSubtotalCache();
    // A set bit in the division set excludes that division from prepaid payment; bit 1 of byte 0
    // stands for the starters.
    const uint8_t starters = 1 << 1;
    // With starters excluded, 40.00 of 80.00 may be paid, half the bill: 92.00 * 0.5 = 46.00. Flag
    // 0x01 adds the same share of the tip, 10.00 * 0.5, for 51.00. Flag 0x02 offers the whole
    // balance whatever the divisions say, but not a negative one.
    const struct {
        const char* name;
        float balance;
        uint8_t flags;
        uint8_t excluded; // byte 0 of the division set
        float tip;
        double expected;
    } cases[] = {
        {"starters excluded", 100, 0, starters, 0, 46.00},
        {"bounded by the balance", 30, 0, starters, 0, 30.00},
        {"every division excluded", 100, 0, 0xFF, 0, 0},
        {"whole balance by flag 0x02", 100, 0x02, 0xFF, 0, 100.00},
        {"tip share by flag 0x01", 100, 0x01, starters, 10, 51.00},
        {"no tip share without the flag", 100, 0, starters, 10, 46.00},
        {"a negative balance pays nothing", -5, 0, starters, 0, 0},
        {"a negative balance with flag 0x02", -5, 0x02, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<MemberRecord>();
        r->SetFloat(M::kPrepaidBalance, c.balance);
        r->SetUInt8(M::kPrepaidFlags, c.flags);
        std::memset(r->Bytes() + M::kPrepaidDivisions, 0, 13);
        r->SetUInt8(M::kPrepaidDivisions, c.excluded);
        // The set is 13 bytes long; filling byte 0 alone would leave the divisions of the other
        // twelve payable.
        if (c.excluded == 0xFF)
            std::memset(r->Bytes() + M::kPrepaidDivisions, 0xFF, 13);
        CClubMember member;
        member.SetFromRecord(*r, 7);
        // The cases share one bill, so the tip is written in each of them, zero included, to
        // replace the one before.
        d.SetTipAmount(c.tip);
        EXPECT_DOUBLE_EQ(member.GetPrepaidPayableAmount(bill.get()), c.expected) << c.name;
    }
    // An expired member pays nothing from his prepaid account.
    auto r = std::make_unique<MemberRecord>();
    r->SetFloat(M::kPrepaidBalance, 100);
    r->SetInt32(M::kExpiry, 1600000000);
    CClubMember member;
    member.SetFromRecord(*r, 7);
    // The balance of 100 would otherwise cover part of the bill, so the expiry has to be checked
    // ahead of the share.
    EXPECT_EQ(member.GetPrepaidPayableAmount(bill.get()), 0);
}

// The visitor getters read the record that GetMemberRecord hands out, so it is edited in place and
// SetFromRecord is not called. The price is rounded to cents on reading: 3.499 becomes 3.50.
TEST(MemberBenefits, VisitorsComeFromTheFetchedRecord) {
    CClubMember member;
    MemberRecord& r = member.GetMemberRecord();
    r.SetUInt16(M::kVisitorItem, static_cast<uint16_t>(kSampleItemSoup + 1));
    r.SetFloat(M::kVisitorPrice, 3.499f);
    r.SetUInt8(M::kVisitorPriced, 1);
    EXPECT_EQ(member.GetVisitorItem(), kSampleItemSoup + 1);
    EXPECT_EQ(member.HasVisitorPrice(), 1);
    EXPECT_DOUBLE_EQ(member.GetVisitorPrice(), 3.50);
}
