// The paid-in and smart-card menus (which modes and entries each offers
// under which rights) and the balance entries of gift and fidelity cards:
// the card text each sends and what reaches the card interface.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "billing/PaymentModeTable.h"
#include "data/StationOptions.h"
#include "manager/CardMenus.h"
#include "manager/SmartCardBalances.h"
#include "payments/EftContext.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleCards.h"
#include "staff/StaffScreensTestSupport.h"

namespace {

using R = PaymentModeRecord;

// Only the first count codes are copied, so whatever lies in the slots beyond count never enters a
// comparison.
std::vector<int32_t> Codes(const CardMenuEntries& m) {
    return std::vector<int32_t>(m.codes, m.codes + m.count);
}

// The menus read global tables, so the fixture loads the sample payment modes, switches both card
// interfaces on (value 1) and makes the employee without rights current. Each test then grants
// what it needs through Rights, and TearDown puts the shared state back for the suites that
// follow.
class CardMenusTest : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        BuildSamplePaymentModes(g_paymentModes);
        // The whole configuration is zeroed before the two interface bytes are set, so no other
        // option left by an earlier test can influence a menu.
        std::memset(g_eftContext.GetData(), 0, EftConfigRecord::kSize);
        g_eftContext.GetData()[EftConfigRecord::kSmartCardInterface] = 1;
        g_eftContext.GetData()[EftConfigRecord::kFidelityInterface] = 1;
        // Rights overwrites this station option, so its value is kept here for TearDown.
        m_option53 = g_stationOptions.GetData()[53];
        g_employeeTable.SetCurrent(kSampleNoRights);
    }
    void TearDown() override {
        g_stationOptions.GetData()[53] = m_option53;
        std::memset(g_eftContext.GetData(), 0, EftConfigRecord::kSize);
        g_eftContext.ResetForOperation(0);
        // The sample modes and those a test adds live in the same table, so every record is
        // cleared, not just the sample ones.
        for (int32_t m = 0; m < CPaymentModeTable::kModes; ++m)
            g_paymentModes.Record(m).Clear();
        StaffScreensTest::TearDown();
    }
    // Returns a reference into the profile table, so what a test sets here is what the menus read
    // for the current employee.
    JobProfileRecord& Profile() {
        return g_employeeTable.GetProfileTable().At(kSampleProfileNoRights);
    }
    // Paid-in refused (129 = 1) or allowed (0); card rights of byte 155.
    void Rights(bool paidIn, uint8_t cards, bool balanceInfo) {
        // Byte 129 is a refusal, hence the inversion: paidIn true stores 0.
        Profile().SetUInt8(129, paidIn ? 0 : 1);
        Profile().SetUInt8(155, cards);
        // Balance info takes two switches, bit 0 of profile byte 2320 and station option 53. They
        // are always set together here, so these tests show only both on or both off.
        Profile().SetUInt8(2320, balanceInfo ? 0x01 : 0);
        g_stationOptions.GetData()[53] = balanceInfo ? 1 : 0;
    }
    uint8_t m_option53 = 0;
};

const std::string kExitTap = "tap 198 302\n";
constexpr int32_t kGift = kSampleModeGiftCard;
constexpr int32_t kPrepaid = kSampleModePrepaidCard;
constexpr int32_t kFullName = kSampleModeFullName;

} // namespace

TEST_F(CardMenusTest, PaidInMenuOffersGiftModesOnlyToSmartCardUsers) {
    // Each row pairs a set of rights with the exact list of codes, order included. A row without
    // the smart-card bit (0x0E) loses the gift and prepaid modes but keeps the ordinary one, and
    // 200 stays even when paid-in is refused.
    const struct {
        const char* name;
        bool paidIn;
        uint8_t cards;
        bool balanceInfo;
        int32_t interface;
        std::vector<int32_t> codes;
    } cases[] = {
        {"smart-card user", true, 0x01, false, 1, {kGift, kFullName, kPrepaid}},
        {"no smart-card right", true, 0x0E, false, 1, {kFullName}},
        {"no card interface", true, 0x01, false, 0, {kFullName}},
        {"balance info too", true, 0x01, true, 1, {kGift, kFullName, kPrepaid, 200}},
        {"balance info alone", false, 0x0F, true, 1, {200}},
        {"nothing", false, 0x0F, false, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rights(c.paidIn, c.cards, c.balanceInfo);
        g_eftContext.GetData()[EftConfigRecord::kSmartCardInterface] =
            static_cast<uint8_t>(c.interface);
        // The fidelity mode is offered for paid-in too, and never listed.
        ASSERT_TRUE(g_paymentModes.IsOption281Set(kSampleModeFidelity));
        EXPECT_EQ(Codes(GetPaidInMenuEntries()), c.codes);
    }
    // The card interface is still 1 from the last row of the table, so these rights bring back the
    // full four-entry menu. Labels run parallel to codes: label 0 belongs to the gift mode and
    // label 3 to code 200.
    Rights(true, 0x01, true);
    const CardMenuEntries m = GetPaidInMenuEntries();
    EXPECT_STREQ(m.labels[0], "Carte cadeau");
    EXPECT_STREQ(m.labels[3], "Balance info");
}

TEST_F(CardMenusTest, GiftMenuActivatesAtMostFourGiftModes) {
    int32_t modes[4] = {};
    int32_t count = 0;
    // With no card rights the activation entries and code 5 are missing, yet count still comes
    // back as 2: the gift modes are collected whether or not they may be activated.
    Rights(true, 0, false);
    EXPECT_EQ(Codes(GetGiftCardMenuEntries(modes, &count)), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(count, 2);

    // Bits 0x04 and 0x08 together add code 5 and one activation entry per gift mode, numbered from
    // 100 in the order of the modes array.
    Rights(true, 0x0C, false);
    CardMenuEntries m = GetGiftCardMenuEntries(modes, &count);
    EXPECT_EQ(Codes(m), (std::vector<int32_t>{1, 2, 100, 101, 5}));
    EXPECT_STREQ(m.labels[2], "Activate\rCarte cadeau");
    EXPECT_STREQ(m.labels[3], "Activate\rCarte prepayee");

    // Five gift modes: the first four in mode order are kept.
    for (int32_t mode : {10, 11, 12}) {
        R& r = g_paymentModes.Record(mode);
        r.SetText(R::kName, R::kNameSize, ("Cadeau " + std::to_string(mode)).c_str());
        r.SetUInt8(R::kEftMode, 1);
        // Mode 11 gets kind 15 and the others kind 12, so its place in the result below shows that
        // both kinds count as gift modes.
        r.SetInt8(R::kCardKind, mode == 11 ? 15 : 12);
        r.SetUInt8(R::kPaidInMode, 1);
    }
    // The two sample modes and the three new ones make five candidates for four slots. Mode 12 is
    // dropped, codes stop at 103, and code 5 still closes the list.
    m = GetGiftCardMenuEntries(modes, &count);
    EXPECT_EQ(Codes(m), (std::vector<int32_t>{1, 2, 100, 101, 102, 103, 5}));
    EXPECT_EQ(std::vector<int32_t>(modes, modes + count), (std::vector<int32_t>{4, kPrepaid, 10, 11}));
}

TEST_F(CardMenusTest, FidelityMenuActivatesOnlyWhereReturnsAreTaken) {
    int32_t mode = 0;
    Rights(true, 0x0C, false);
    EXPECT_EQ(Codes(GetFidelityCardMenuEntries(&mode)), (std::vector<int32_t>{1, 4, 5}));
    EXPECT_EQ(mode, kSampleModeFidelity);
    // With interface value 4, code 4 disappears although the fidelity mode itself is unchanged.
    g_eftContext.GetData()[EftConfigRecord::kFidelityInterface] = 4;
    EXPECT_EQ(Codes(GetFidelityCardMenuEntries(&mode)), (std::vector<int32_t>{1, 5}));
    // The interface goes back to 1 first, so that the cleared paid-in flag is the only possible
    // reason for code 4 to be missing. That flag also turns the reported mode into -1.
    g_eftContext.GetData()[EftConfigRecord::kFidelityInterface] = 1;
    g_paymentModes.Record(kSampleModeFidelity).SetUInt8(R::kPaidInMode, 0);
    EXPECT_EQ(Codes(GetFidelityCardMenuEntries(&mode)), (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(mode, -1);
}

TEST_F(CardMenusTest, MenuScreens) {
    // All four low card bits and balance info are granted, so the entries that depend on them
    // appear in the screenshots.
    Rights(true, 0x0F, true);
    StartServer("", 1797330000);
    Script("shot paidin_menu\n" + kExitTap);
    EXPECT_EQ(RunCall([] { return RunPaidInMenu(kSampleNoRights); }), 0);
    ExpectShotIn("manager", "paidin_menu");
    Script("shot giftcard_menu\n" + kExitTap);
    EXPECT_EQ(RunCall([] { return RunGiftCardMenu(kSampleNoRights); }), 0);
    ExpectShotIn("manager", "giftcard_menu");
    Script("shot fidelity_menu\n" + kExitTap);
    EXPECT_EQ(RunCall([] { return RunFidelityCardMenu(kSampleNoRights); }), 0);
    ExpectShotIn("manager", "fidelity_menu");
    Script("shot fidelity_entry\nkey ESC\n");
    // The entry's own result is not tested here; the lambda returns 0 only to give RunCall a
    // value.
    RunCall([] {
        RunFidelitySmartCard(kSampleNoRights);
        return 0;
    });
    ExpectShotIn("manager", "fidelity_entry");
    Script("shot gift_entry\nkey ESC\n");
    RunCall([] {
        RunGiftSmartCard(kSampleNoRights);
        return 0;
    });
    ExpectShotIn("manager", "gift_entry");
    // Cancelled entries ask the interface nothing.
    EXPECT_TRUE(NotesOf("SMARTCARDCHARGEQUERY").empty());
}

TEST_F(CardMenusTest, BalanceEntriesBuildTheCardText) {
    // Thirty digits exceed both limits. A fidelity number is cut to 19 digits and then gets its M,
    // 20 characters in all. A gift text is cut to 24 characters with the M included, so 23 digits
    // remain when typed and 24 when read.
    const std::string thirty = "601100000000123456789012345678";
    const struct {
        const char* name;
        int32_t result;
        std::string entry;
        bool gift;
        const char* sent; // null: nothing sent
    } cases[] = {
        {"fidelity typed", 13, "1234", false, "M1234"},
        {"fidelity read", 14, "1234", false, "1234"},
        {"fidelity of two digits", 13, "12", false, nullptr},
        {"fidelity cancelled", 27, "1234", false, nullptr},
        {"fidelity timed out", -1, "1234", false, nullptr},
        {"fidelity cut to 19", 13, thirty, false, "M6011000000001234567"},
        {"gift typed, any length", 13, "12", true, "M12"},
        {"gift typed, 30 digits", 13, thirty, true, "M60110000000012345678901"},
        {"gift read, 30 digits", 14, thirty, true, "601100000000123456789012"},
        {"gift cancelled", 27, "1234", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts as "x" so that a refused entry must empty it actively; an untouched
        // buffer would fail the comparison with "".
        char out[999] = "x";
        EXPECT_EQ(BuildBalanceCardText(c.result, c.entry.c_str(), c.gift, out, sizeof out),
                  c.sent != nullptr);
        EXPECT_STREQ(out, c.sent != nullptr ? c.sent : "");
    }
}

TEST_F(CardMenusTest, BalanceEntriesAskTheCardsModeOrRefuse) {
    StartServer("", 1797330000);
    // The operation follows the card and not the entry it was given to: a fidelity card in the
    // gift entry still goes out as op 105. Result 13 adds "manual" to the note, result 14 does
    // not.
    const struct {
        const char* name;
        std::function<void()> run;
        const char* note; // null: 361 shown, nothing sent
    } cases[] = {
        {"typed gift card", [] { TakeGiftBalanceEntry(13, kSampleGiftCard, 3); },
         "op 8 card 1234 manual amount 0.00 bill 0 employee 3 mode 4"},
        {"fidelity card in the gift entry", [] { TakeGiftBalanceEntry(14, kSampleFidelityCard, 3); },
         "op 105 card 9012 amount 0.00 bill 0 employee 3 mode 0"},
        {"typed fidelity card", [] { TakeFidelityBalanceEntry(13, kSampleFidelityCard, 3); },
         "op 105 card 9012 manual"},
        {"no mode", [] { TakeGiftBalanceEntry(13, "9999999999999999", 3); }, nullptr},
        {"a card that is no smart card",
         [] { TakeGiftBalanceEntry(14, "4511111111111111=2812101", 3); }, nullptr},
    };
    // One server runs for all cases and its notes pile up, so seen marks where the notes of the
    // current case begin.
    size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script(kYes);
        RunCall([&] {
            c.run();
            return 0;
        });
        const std::vector<std::string> all = NotesOf("SMARTCARDCHARGEQUERY");
        const std::vector<std::string> notes(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        if (c.note != nullptr) {
            // The size is asserted before notes[0] is read, since an empty vector has no first
            // element.
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
        } else {
            EXPECT_TRUE(notes.empty());
        }
        // The context keeps no card.
        EXPECT_STREQ(g_eftContext.GetCardText(), "");
    }
}

TEST_F(CardMenusTest, BalanceMessageHidesTheTypedNumber) {
    // The interface's answer is shown over the entry box it followed: the
    // box's line holds its title, not the number typed.
    StartServer("", 1797330000);
    // The shot comes after ENTER, while the answer is on screen, and the final YES dismisses it so
    // that the call can return.
    Script("type " + std::string(kSampleGiftCard) + "\nkey ENTER\nshot gift_balance_message\n" +
           kYes);
    RunCall([] {
        RunGiftSmartCard(kSampleNoRights);
        return 0;
    });
    ExpectShotIn("manager", "gift_balance_message");
    const std::vector<std::string> notes = NotesOf("SMARTCARDCHARGEQUERY");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("op 8 card 1234 manual"), std::string::npos) << notes[0];
}
