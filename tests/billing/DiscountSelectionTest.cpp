// The discount of a whole bill: which discounts are offered by day and role,
// the chooser and its keypads on the headless screen, the per-item chooser
// with its allowance, the per-item amount, and the discount set without a
// screen.
#include "billing/DiscountSelection.h"
#include "BillTestSupport.h"
#include "catalogue/DivisionTable.h"
#include "staff/JobProfileTable.h"
#include "support/RefImage.h"
#include "widgets/DialogScreen.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Choice cells of the chooser's grid: column 0 holds choices 0..4 of the
// page, column 1 choices 5..9.
std::string TapChoice(int32_t cell) {
    const int32_t c = cell / 5;
    const int32_t r = cell % 5;
    return "tap " + std::to_string(c == 0 ? 61 : 177) + " " +
           std::to_string(145 + static_cast<int32_t>(r * 22.8f) + 11) + "\n";
}
const std::string kAccept = "tap 120 302\n";
const std::string kExit = "tap 197 302\n";
const std::string kNextPage = "tap 177 273\n";
const std::string kKeypadOk = "tap 38 291\n";
const std::string kKeypadCancel = "tap 104 291\n";
const std::string kKeypadExtra = "tap 185 107\n";
// Entry i of the per-item chooser's first column.
std::string TapEntry(int32_t i) {
    return "tap 61 " + std::to_string(31 + static_cast<int32_t>(i * 28.555f) + 14) + "\n";
}

int64_t Utc(int year, int month, int day, int hour, int minute) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<int64_t>(timegm(&t));
}

class DiscountTest : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        ResetBillTables(m_items);
        SetRole(1);
        m_bill = NewBill();
        SetLine(*m_bill, 0, 0x0101, 1, 20, BillDataBlock::kNonItemLine);
        m_bill->Data().SetBillNumber(4321);
        m_bill->Data().SetTime(static_cast<int32_t>(kNowMillis / 1000));
    }
    void TearDown() override {
        SetRole(0);
        ResetBillTables(m_items);
        DialogScreen::TearDown();
    }

    static void SetRole(uint8_t role) {
        g_employeeTable.GetProfileTable().GetRecord(0)[JobProfileRecord::kRoleCode] = role;
    }

    // Discount index n: a name, a type, a value field and open to all.
    static DiscountRecord& Define(int32_t n, const char* name, int8_t type, float value) {
        DiscountRecord& d = g_discountTable.Record(n);
        d.SetNameText(name);
        d.SetType(type);
        d.SetValueField(value);
        d.SetOpenToAll(1);
        return d;
    }

    void PutItem(int32_t id, const char* name, int32_t division) {
        ItemRecord record;
        record.SetText(ItemRecord::kName, ItemRecord::kNameSize, name);
        record.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(division));
        record.SetInt32(ItemRecord::kState, 1);
        ASSERT_EQ(g_itemTable.StoreItem(record.Bytes(), id, -1), 1);
        m_items.push_back(id);
    }

    int32_t Choose(const std::string& script, SettlementMode mode = SettlementMode::PaidIn) {
        Script(script);
        return RunCall([&] { return RunDiscountSelection(*m_bill, mode, 0); });
    }

    void ExpectPicture(const std::string& name) const {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &pixels, &width, &height), 1);
        EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "billing", name));
    }

    std::vector<int32_t> m_items;
    std::unique_ptr<CBill> m_bill;
};

// Weekdays and services of the day masks are those of the local calendar,
// also on the days the clocks change.
TEST_F(DiscountTest, OffersFollowTheLocalWeekdayServiceAndRole) {
    const char* old = std::getenv("TZ");
    const std::string zone = old != nullptr ? old : "";
    setenv("TZ", "Europe/Paris", 1);
    tzset();

    constexpr uint8_t kSunday = 1 << 0;
    constexpr uint8_t kMonday = 1 << 1;
    constexpr uint8_t kSaturday = 1 << 6;
    struct Case {
        const char* name;
        int64_t time;
        uint8_t lineFlags; // the first line's service
        int32_t service;   // mask set
        uint8_t mask;
        uint8_t openToAll;
        uint8_t role;
        int32_t offered;
    };
    // 25 October 2026 (summer time ends) and 29 March 2026 (it begins) are
    // Sundays; 00:30 in Paris is still the day before in UTC.
    const int64_t octSunday = Utc(2026, 10, 24, 22, 30);
    const int64_t octMonday = Utc(2026, 10, 25, 23, 30);
    const int64_t marSunday = Utc(2026, 3, 28, 23, 30);
    const int64_t marMonday = Utc(2026, 3, 29, 22, 30);
    const Case cases[] = {
        {"Sunday barred on the autumn change", octSunday, 0, 0, kSunday, 1, 1, 0},
        {"Saturday barred: UTC's day does not count", octSunday, 0, 0, kSaturday, 1, 1, 1},
        {"Monday barred after the autumn change", octMonday, 0, 0, kMonday, 1, 1, 0},
        {"Sunday barred, the Monday after", octMonday, 0, 0, kSunday, 1, 1, 1},
        {"Sunday barred on the spring change", marSunday, 0, 0, kSunday, 1, 1, 0},
        {"Monday barred after the spring change", marMonday, 0, 0, kMonday, 1, 1, 0},
        {"another service's mask", octSunday, 2, 0, kSunday, 1, 1, 1},
        {"the bill's service mask", octSunday, 2, 2, kSunday, 1, 1, 0},
        {"not open to all, role 1", octMonday, 0, 0, 0, 0, 1, 0},
        {"not open to all, role 5", octMonday, 0, 0, 0, 0, 5, 1},
        {"not open to all, role 9", octMonday, 0, 0, 0, 0, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscountRecord& d = Define(3, "Midi", 0, 0.1f);
        for (int32_t s = 0; s < DiscountRecord::kServices; ++s)
            d.SetDayMask(s, s == c.service ? c.mask : 0);
        d.SetOpenToAll(c.openToAll);
        SetRole(c.role);
        m_bill->Data().SetTime(static_cast<int32_t>(c.time));
        m_bill->Data().SetLineFlags(
            0, static_cast<uint8_t>(BillDataBlock::kNonItemLine | c.lineFlags));
        EXPECT_EQ(IsDiscountOffered(*m_bill, 3), c.offered);
    }
    // A discount without a name is not defined.
    EXPECT_EQ(IsDiscountOffered(*m_bill, 4), 0);

    if (old != nullptr)
        setenv("TZ", zone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(DiscountTest, ChosenDiscountIsAcceptedAndBarredOnesStayBlank) {
    Define(0, "Fidelite", 0, 0.10f);
    Define(1, "Dimanche", 0, 0.20f).SetDayMask(0, 1 << 2); // barred on Tuesdays
    Define(2, "Personnel", 1, 0.0f);
    // Discount 1 (choice 2) cannot be chosen today; choice 1 can.
    EXPECT_EQ(Choose(TapChoice(2) + TapChoice(1) + "shot discount_selection\n" + kAccept,
                     SettlementMode::ClosedBill),
              1);
    ExpectPicture("discount_selection");
    EXPECT_EQ(m_bill->GetDiscountNumber(), 1);
    EXPECT_NEAR(m_bill->GetFixedDiscount(), 0.10, 1e-6);

    // None keeps a reference text already stored.
    m_bill->Data().SetDiscountReference("BON 12");
    EXPECT_EQ(Choose(TapChoice(0) + kAccept), 0);
    EXPECT_EQ(m_bill->GetDiscountNumber(), 0);
    EXPECT_STREQ(m_bill->GetDiscountReference(), "BON 12");
}

TEST_F(DiscountTest, ExitPutsBackTheDiscountOfEntry) {
    Define(0, "Dix", 0, 0.10f);
    Define(1, "Vingt", 0, 0.20f);
    m_bill->Data().SetDiscountNumber(2);
    m_bill->Data().SetDiscountRate(0.2f);
    m_bill->SetDiscountAmount(0.2);
    EXPECT_EQ(Choose(TapChoice(1) + TapChoice(0) + TapChoice(1) + kExit), -1);
    EXPECT_EQ(m_bill->GetDiscountNumber(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(m_bill->GetDiscountRate()), 0.2f);
    EXPECT_DOUBLE_EQ(m_bill->GetFixedDiscount(), 0.2);
}

TEST_F(DiscountTest, PercentAndAmountKeypads) {
    struct Case {
        const char* name;
        int8_t type;
        uint8_t kind;
        float subtotal;
        std::string keys;
        int32_t number; // accepted discount number
        double fixed;
    };
    const std::string percent = TapChoice(1);
    const Case cases[] = {
        {"25 percent", 4, 0, 20, "type 25\nkey ENTER\n", 1, 0.25},
        {"150 percent is 100", 4, 0, 20, "type 150\nkey ENTER\n", 1, 1.0},
        {"no charge", 4, 0, 20, kKeypadExtra, 1, 1.0},
        // Kinds 1 and 3 offer no such key: the touch lands on nothing.
        {"no key for kind 1", 4, 1, 20, kKeypadExtra + "type 50\nkey ENTER\n", 1, 0.5},
        {"no key for kind 3", 0, 3, 20, kKeypadExtra + "type 300\nkey ENTER\n", 1, 3.0},
        {"cancel keeps the choice", 4, 0, 20, kKeypadCancel, 0, 0},
        {"open amount", 0, 0, 20, "type 500\nkey ENTER\n", 1, 5.0},
        {"open amount on a refund", 0, 0, -20, "type 1000\nkey ENTER\n", 1, -10.0},
        {"no charge on a refund", 0, 0, -20, kKeypadExtra, 1, -20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Define(0, "Ouvert", c.type, 0.0f).SetKind(c.kind);
        SetLine(*m_bill, 0, 0x0101, 1, c.subtotal, BillDataBlock::kNonItemLine);
        m_bill->ClearSubtotalCache();
        m_bill->Data().SetDiscountNumber(0);
        m_bill->SetDiscountAmount(0);
        EXPECT_EQ(Choose(percent + c.keys + kAccept), c.number);
        EXPECT_NEAR(m_bill->GetFixedDiscount(), c.fixed, 1e-6);
    }
}

TEST_F(DiscountTest, DiscountNeedingAReferenceAsksItOnAccept) {
    Define(0, "Coupon", 0, 0.10f).SetFlags(DiscountRecord::kFlagReference);
    Define(1, "Dix", 0, 0.10f);
    // A cancelled reference keeps the screen; a long one is cut to 19.
    EXPECT_EQ(Choose(TapChoice(1) + kAccept + "key ESC\n" + kAccept +
                     "type ABCDEFGHIJKLMNOPQRSTUVWXYZ\nkey ENTER\n"),
              1);
    EXPECT_STREQ(m_bill->GetDiscountReference(), "ABCDEFGHIJKLMNOPQRS");
    // A discount without a reference clears it.
    EXPECT_EQ(Choose(TapChoice(2) + kAccept), 2);
    EXPECT_STREQ(m_bill->GetDiscountReference(), "");
}

TEST_F(DiscountTest, PagesStopAtTheThirdAndItsLastChoiceIsDiscount28) {
    Define(28, "Dernier", 0, 0.05f);
    // Three pages forward stay on the third: its cell 9 is choice 29.
    EXPECT_EQ(Choose(kNextPage + kNextPage + kNextPage + TapChoice(9) + kAccept), 29);
}

TEST_F(DiscountTest, PerItemAllowanceLimitsTheUnits) {
    PutItem(10, "Cafe", 0);
    PutItem(11, "The", 0);
    SetLine(*m_bill, 0, 10, 3, 6.00f);
    SetLine(*m_bill, 1, 11, 1, 2.50f);
    DiscountRecord& d = Define(0, "Bon cafe", 3, 0.0f);
    d.SetItemLimit(2); // the allowance
    DiscountListRecord& list = g_discountTable.List(0);
    list.SetStoredId(0, 11);
    list.SetPercent(0, 1);
    // Only the listed coffee (id 10, stored 11) is offered; it takes two
    // units, is then exhausted, and the next touch sets it back to none.
    Script(TapEntry(0) + TapEntry(0) + "shot item_discount\n" + TapEntry(0) + TapEntry(0) +
           kAccept);
    const double amount =
        RunCall([&] { return static_cast<int32_t>(RunItemDiscountSelection(*m_bill, 0) * 100); }) /
        100.0;
    ExpectPicture("item_discount");
    EXPECT_DOUBLE_EQ(amount, 2.00);
    Script(TapEntry(0) + kExit);
    EXPECT_EQ(RunCall([&] { return static_cast<int32_t>(RunItemDiscountSelection(*m_bill, 0)); }),
              0);
}

TEST_F(DiscountTest, PerItemAmountAddsTheBillableModifiers) {
    PutItem(10, "Pates", 4);
    constexpr uint8_t kModifier = BillDataBlock::kModifierLine;
    SetLine(*m_bill, 0, 10, 2, 8.00f);            // 4.00 a unit
    SetLine(*m_bill, 1, 20, 2, 1.00f, kModifier); // + 0.50
    SetLine(*m_bill, 2, 21, 0, 0.30f, kModifier); // left open: adds nothing
    SetLine(*m_bill, 3, 22, 0, 0.00f, kModifier); // not billable: skipped
    SetLine(*m_bill, 4, 23, 1, 0.20f, kModifier); // + 0.20
    SetLine(*m_bill, 5, 24, 1, 3.00f);            // ends the walk
    SetLine(*m_bill, 6, 25, 1, 9.00f, kModifier);
    SetLine(*m_bill, 7, 10, 0, 5.00f); // quantity 0: no unit price
    SetLine(*m_bill, 8, 26, 1, 1.00f, kModifier);
    g_divisionTable.Record(4).SetDiscountByte(0, 20);
    struct Case {
        const char* name;
        int8_t type;
        float value;
        int16_t limit;
        int32_t line;
        int32_t units;
        double amount;
    };
    const Case cases[] = {
        {"in full", 3, 0.0f, 5, 0, 1, 4.70},
        {"two units in full", 3, 0.0f, 5, 0, 2, 9.40},
        {"at the discount's value", 3, 0.5f, 0, 0, 2, 4.70},
        {"at the division's rate", 3, 0.0f, 0, 0, 1, 0.94},
        {"a line of quantity 0", 3, 0.0f, 5, 7, 1, 0.00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Define(0, "Item", c.type, c.value).SetItemLimit(c.limit);
        EXPECT_DOUBLE_EQ(ComputeItemDiscountAmount(*m_bill, 0, &c.line, &c.units, 1), c.amount);
    }
}

TEST_F(DiscountTest, BillDiscountWithoutEffectIsRemovedUnlessItExemptsTaxes) {
    int32_t changed = 0;
    Define(0, "Rien", 0, 0.0f); // open amount: an amount of 0 takes nothing off
    EXPECT_EQ(ApplyBillDiscount(*m_bill, SettlementMode::PaidIn, 0, 1, 0.0, &changed), 1);
    EXPECT_EQ(m_bill->GetDiscountNumber(), 0);
    EXPECT_EQ(changed, 0);

    g_discountTable.Record(0).SetTaxExemption(1);
    EXPECT_EQ(ApplyBillDiscount(*m_bill, SettlementMode::PaidIn, 0, 1, 0.0, &changed), 1);
    EXPECT_EQ(m_bill->GetDiscountNumber(), 1);
    EXPECT_EQ(changed, 1); // the authorization form went out

    changed = 0;
    EXPECT_EQ(ApplyBillDiscount(*m_bill, SettlementMode::PaidIn, 0, 0, 0.0, &changed), 1);
    EXPECT_EQ(m_bill->GetDiscountNumber(), 0);
    EXPECT_EQ(changed, 0);
    // No club member is held: nothing to apply.
    EXPECT_EQ(ApplyMemberBenefits(*m_bill, SettlementMode::OpenBill, 0, &changed), 0);
}

} // namespace
