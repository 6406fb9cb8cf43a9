// The club member object without a server: the member record read at its
// offsets, expiry, option accessors at their edges, the PIN's stored form
// and check, and the charge reference fields.
#include "widgets/DialogScreen.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "payments/ClubMember.h"
#include "support/ParisZone.h"

namespace {

using M = MemberRecord;

// Holds the text of each message box made since the last clear. It sits at file scope because the
// panel maker is a lambda without captures and can reach nothing of the fixture.
std::vector<std::string> g_shown;

// A box that draws nothing and never reports a click, so a test closes it with a scripted key and
// checks its recorded text instead of its picture.
class RecordingPanel : public CMessagePanel {
public:
    void DrawPanel() override {}
    int32_t IsPanelClicked() override { return 0; }
    void KeepOnScreen() override {}
};

// Puts a recording maker in place of the normal message boxes and gives each test a fresh member.
// RunCall runs a call that waits for input while the lines handed to Script answer it.
class ClubMemberScreen : public DialogScreen {
protected:
    void SetUp() override {
        DialogScreen::SetUp();
        g_shown.clear();
        // The text is stored as a string of its own, so it can still be compared once the call
        // that showed the box has returned.
        SetMessagePanelMaker([](const char* text) -> CMessagePanel* {
            g_shown.push_back(text);
            return new RecordingPanel;
        });
        m_member = std::make_unique<CClubMember>();
    }
    void TearDown() override {
        // Takes the recording maker out again, so that boxes shown by tests outside this fixture
        // do not end up in g_shown.
        SetMessagePanelMaker(nullptr);
        DialogScreen::TearDown();
    }
    CClubMember& Member() { return *m_member; }
    // Attaches id with a PIN (empty = none) under options byte 79.
    void Attach(int32_t id, const char* pin, uint8_t flags79) {
        Member().GetData()[ClubOptionsRecord::kFlags79] = flags79;
        auto record = std::make_unique<MemberRecord>();
        // An empty pin leaves the field as a new record has it. That is how the tests express a
        // member without a PIN, and it is not the same as storing an encoded empty string.
        if (pin[0] != 0) {
            const char* stored = Member().EncodePin(pin);
            // The stored form is copied at its full fixed size and not as text: its unused places
            // hold the key byte, not zeros.
            std::memcpy(record->Bytes() + M::kPin, stored, M::kPinSize);
        }
        Member().SetFromRecord(*record, id);
    }
    std::unique_ptr<CClubMember> m_member;
};

// Writes charge field definition k into the record. Here k counts from 0, while FormatChargeFields
// counts its fields from 1. The length is kept in a signed byte, so a value above 127 would turn
// negative; the largest used here is 100.
void SetField(MemberRecord& r, int32_t k, const char* label, int32_t kind, int32_t length) {
    const size_t at = M::kChargeFields + static_cast<size_t>(k) * ChargeFieldDef::kSize;
    r.SetText(at, ChargeFieldDef::kLabelSize, label);
    r.SetUInt8(at + ChargeFieldDef::kEntryKind, static_cast<uint8_t>(kind));
    r.SetInt8(at + ChargeFieldDef::kLength, static_cast<int8_t>(length));
}

} // namespace

// Fields are read at fixed byte offsets, so a member added or resized in one of these layouts
// would shift what follows it. These numbers catch that.
TEST(MemberRecords, SizesAndStatusOffset) {
    EXPECT_EQ(M::kSize, 1711u);
    EXPECT_EQ(MemberResultBlock::kSize, 100438u);
    EXPECT_EQ(MemberResultBlock::kStatus, 100289u);
    EXPECT_EQ(MemberSearchResult::kSize, 73u);
    EXPECT_EQ(MemberReportEntry::kSize, 18u);
    EXPECT_EQ(ClubOptionsRecord::kSize, 297u);
}

TEST(ClubMember, SummaryReadsEachFieldAtItsOffset) {
    auto r = std::make_unique<MemberRecord>();
    r->SetText(M::kCode, M::kCodeSize, "M1234567890123456789"); // 20: cut at 19
    // The whole field is filled, so the getter has to end the text itself. The test expects 39
    // letters.
    std::memset(r->Bytes() + M::kName, 'N', M::kNameSize);      // no terminator
    // Address lines are 25 bytes apart, so this is the line with index 1.
    r->SetText(M::kAddress + 25, 25, "Ligne deux");
    r->SetText(M::kCompany, 25, "Societe");
    r->SetFloat(M::kCreditLimit, 300.004f);
    r->SetFloat(M::kBalance, 120.456f);
    r->SetFloat(M::kDiscountValue, 5.5f);
    r->SetUInt8(M::kDiscountNumber, 31); // clamped to 29
    r->SetFloat(M::kPrepaidBalance, 8.25f);
    r->SetUInt8(M::kPrepaidFlags, 0x02);
    r->SetFloat(M::kCreditWarning, 200.0f);
    r->SetUInt8(M::kBlocked, 0);
    CClubMember m;
    ASSERT_EQ(m.SetFromRecord(*r, 42), 1);
    m.GetMemberRecord() = *r;
    EXPECT_STREQ(m.GetCode(), "M123456789012345678");
    EXPECT_EQ(std::string(m.GetName()), std::string(39, 'N'));
    EXPECT_STREQ(m.GetAddressLine(1), "Ligne deux");
    EXPECT_STREQ(m.GetAddressLine(7), ""); // clamped to line 2
    EXPECT_STREQ(m.GetText236(), "Societe");
    EXPECT_EQ(m.GetMemberId(), 42);
    EXPECT_EQ(m.IsValid(), 1);
    EXPECT_EQ(m.IsActive(), 1);
    // Amounts come back rounded to two decimals: 120.456 gives 120.46.
    EXPECT_DOUBLE_EQ(m.GetBalance(), 120.46);
    EXPECT_DOUBLE_EQ(m.GetDiscountValue(), 5.5);
    EXPECT_EQ(m.GetDiscountNumber(), 29);
    EXPECT_DOUBLE_EQ(m.GetPrepaidBalance(), 8.25);
    EXPECT_EQ(m.HasBenefitByte1177Bit2Clear(), 0);
    EXPECT_DOUBLE_EQ(m.GetRecordFloat285(), 300.0);
    // The difference is taken before rounding: 300.004 - 120.456 = 179.548, which gives 179.55.
    // Subtracting the two rounded amounts, 300.00 - 120.46, would give 179.54 and fail.
    EXPECT_DOUBLE_EQ(m.GetFloat285LessBalance(), 179.55);
    // No member: the summary is cleared.
    m.SetFromRecord(*r, -1);
    EXPECT_EQ(m.IsValid(), 0);
    EXPECT_STREQ(m.GetCode(), "");
    // The id reads 0 after a detach, not the -1 that was passed in.
    EXPECT_EQ(m.GetMemberId(), 0);
}

TEST(ClubMember, ExpiryIsJudgedWhenAttached) {
    ParisZone paris;
    // The cases lie an hour before and a day after this moment, so the time the test takes to run
    // cannot change their outcome.
    const int32_t now = GetNowSeconds();
    const struct {
        const char* name;
        int32_t expiry;
        int32_t valid;
        int32_t active;
    } cases[] = {
        {"none", 0, 1, 1},
        {"past", now - 3600, 0, 0},
        {"future", now + 86400, 1, 1},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<MemberRecord>();
        r->SetInt32(M::kExpiry, c.expiry);
        CClubMember m;
        m.SetFromRecord(*r, 7);
        EXPECT_EQ(m.IsValid(), c.valid) << c.name;
        EXPECT_EQ(m.IsActive(), c.active) << c.name;
        // An expired member is neither valid nor active but keeps its id, so a non-zero id alone
        // does not mean the member may be used.
        EXPECT_EQ(m.GetMemberId(), 7) << c.name;
    }
}

TEST(ClubMember, LoadByIdOfTheAttachedMemberFetchesNothing) {
    // No link exists here: a fetch would fail and detach the member.
    CClubMember m;
    auto r = std::make_unique<MemberRecord>();
    r->SetText(M::kCode, M::kCodeSize, "M1");
    m.SetFromRecord(*r, 42);
    EXPECT_EQ(m.LoadById(42, 0, 0), 0);
    // The member still being valid, with its code intact, is what shows that no fetch was tried;
    // the returned 0 would not prove it.
    EXPECT_EQ(m.IsValid(), 1);
    EXPECT_STREQ(m.GetCode(), "M1");
}

TEST(ClubMember, OptionAccessorsAtTheirEdges) {
    CClubMember m;
    // Points into the object's live options, so each byte written below is seen by the next getter
    // call without any reload.
    uint8_t* o = m.GetData();
    EXPECT_EQ(m.GetChargePayModeIndex(), 0); // byte 77 = 0
    EXPECT_EQ(m.HasChargePayMode(), 0);
    // The number of copies is kept between 1 and 2: an unset byte gives 1, and 9 gives 2.
    EXPECT_EQ(m.GetReceiptCopies(), 1);
    o[ClubOptionsRecord::kReceiptCopies] = 9;
    EXPECT_EQ(m.GetReceiptCopies(), 2);
    o[ClubOptionsRecord::kPrintCount] = 4;
    EXPECT_EQ(m.GetOptionByte7Plus1(), 5);
    o[ClubOptionsRecord::kMemberMode] = 3;
    EXPECT_EQ(m.IsMode3(), 1);
    EXPECT_EQ(m.IsMode4(), 0);
    EXPECT_EQ(m.TestOptionByte13Bit1Clear(), 1);
    o[ClubOptionsRecord::kFlags13] = 0x03;
    EXPECT_EQ(m.TestOptionByte13Bit1Clear(), 0);
    EXPECT_EQ(m.TestOptionByte13Bit2(), 1);
    // 0x18 is 0x08 plus 0x10. TestOptionByte78Bit takes a bit index, so 3 means 0x08, while the 16
    // in TestOptionByte78Bit16 is the mask 0x10 itself.
    o[ClubOptionsRecord::kFlags78] = 0x18;
    EXPECT_EQ(m.TestOptionByte78Bit(3), 1);
    EXPECT_EQ(m.TestOptionByte78Bit(9), 1); // clamped to 3
    EXPECT_EQ(m.TestOptionByte78Bit(0), 0);
    EXPECT_EQ(m.TestOptionByte78Bit16(), 1);
    // The three bits are set together, so this shows that the three getters answer 1, not which
    // bit each one reads. The PIN cases further down tell 0x01 and 0x02 apart.
    o[ClubOptionsRecord::kFlags79] = 0x0B;
    EXPECT_EQ(m.IsPinRequired(), 1);
    EXPECT_EQ(m.IsPinMandatory(), 1);
    EXPECT_EQ(m.IsIdReadRequired(), 1);
    o[ClubOptionsRecord::kGetMemberFlag] = 1;
    EXPECT_EQ(m.IsGetMemberFlagSet(), 1);

    // Title: "&" alone is marked and empty, so it never prints; a title of
    // 32 bytes reads 31 characters.
    EXPECT_STREQ(m.GetOptionTitle(), "");
    // Neither a title nor a warning limit is set yet, so even a million exceeds nothing.
    EXPECT_EQ(m.WouldExceedCreditLimit(1e6), 0);
    o[ClubOptionsRecord::kTitle] = '&';
    EXPECT_EQ(m.IsOptionTitleMarked(), 1);
    EXPECT_STREQ(m.GetOptionTitle(), "");
    std::memset(o + ClubOptionsRecord::kTitle, 'T', ClubOptionsRecord::kTitleSize);
    EXPECT_EQ(std::string(m.GetOptionTitle()), std::string(31, 'T'));
    o[ClubOptionsRecord::kTitle] = '&';
    // The mark replaces the first T and is left out of the title, so 31 readable characters become
    // 30.
    EXPECT_EQ(std::string(m.GetOptionTitle()), std::string(30, 'T'));
}

TEST(ClubMember, CreditWarningNeedsATitleAndALimit) {
    CClubMember m;
    std::memcpy(m.GetData() + ClubOptionsRecord::kTitle, "LIMITE", 6);
    auto r = std::make_unique<MemberRecord>();
    r->SetFloat(M::kBalance, 90.0f);
    m.SetFromRecord(*r, 1);
    EXPECT_EQ(m.WouldExceedCreditLimit(50), 0); // no warning limit
    r->SetFloat(M::kCreditWarning, 100.0f);
    // The member works on its own copy, so the changed record has to be handed over again before
    // the new limit counts.
    m.SetFromRecord(*r, 1);
    EXPECT_EQ(m.WouldExceedCreditLimit(9.99), 0);
    // Reaching the limit already counts as exceeding it: 90 + 10 = 100 gives 1, while 90 + 9.99 =
    // 99.99 gives 0.
    EXPECT_EQ(m.WouldExceedCreditLimit(10), 1);
}

TEST(MemberPin, EncodeThenDecodeGivesEveryDigitStringBack) {
    CClubMember m;
    // Starts from the empty string and builds each length by adding ten digits to every string of
    // the length before: 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 strings.
    std::vector<std::string> pins = {""};
    for (size_t length = 1; length <= 5; ++length) {
        // The end is fixed before the loop because the loop appends to the same vector. Elements
        // are reached by index, since push_back may move the storage and make iterators invalid.
        const size_t from = pins.size();
        for (size_t i = 0; i < from; ++i)
            if (pins[i].size() == length - 1)
                for (char d = '0'; d <= '9'; ++d)
                    pins.push_back(pins[i] + d);
    }
    ASSERT_EQ(pins.size(), 111111u);
    for (const std::string& pin : pins) {
        uint8_t stored[6];
        // The encoded bytes are copied out first, so decoding does not read from the buffer that
        // EncodePin returned.
        std::memcpy(stored, m.EncodePin(pin.c_str()), 6);
        ASSERT_STREQ(m.DecodePin(stored), pin.c_str());
    }
    // The stored form under the default key 183.
    const uint8_t* stored = reinterpret_cast<const uint8_t*>(m.EncodePin("12"));
    // Each stored byte is the key less the character's code: '1' is 49, giving 134, and '2' is 50,
    // giving 133. Places after the last digit subtract 0 and keep 183.
    const uint8_t expected[6] = {183 - '1', 183 - '2', 183, 183, 183, 183};
    EXPECT_EQ(std::memcmp(stored, expected, 6), 0);
}

TEST_F(ClubMemberScreen, PinIsAskedAsTheClubSays) {
    // Bit 0x01 makes the club ask for a PIN, and 0x02 refuses a member who has none unless
    // allowNoPin is set. An empty entry is treated like a wrong PIN, while ESC refuses without a
    // message. In the wrong PIN case the first ENTER submits the entry and the second closes the
    // box.
    const struct {
        const char* name;
        const char* pin;
        uint8_t flags79;
        int32_t allowNoPin;
        const char* script;
        int32_t result;
        int32_t shown; // resource shown, 0 none
    } cases[] = {
        {"no option bit", "1234", 0x00, 0, "", 1, 0},
        {"no PIN, not mandatory", "", 0x01, 0, "", 1, 0},
        {"no PIN, mandatory", "", 0x03, 0, "key ENTER\n", 0, 1226},
        {"no PIN, mandatory, PIN change", "", 0x03, 1, "", 1, 0},
        {"right PIN", "1234", 0x01, 0, "type 1234\nkey ENTER\n", 1, 0},
        {"wrong PIN", "1234", 0x01, 0, "type 1235\nkey ENTER\nkey ENTER\n", 0, 1220},
        {"empty entry", "1234", 0x01, 0, "key ENTER\nkey ENTER\n", 0, 1220},
        {"cancelled", "1234", 0x01, 0, "key ESC\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new member for each case: an accepted PIN is remembered for its bill, and all the
        // cases use member 5 and bill 1001, so a reused object could skip the question.
        m_member = std::make_unique<CClubMember>();
        g_shown.clear();
        Attach(5, c.pin, c.flags79);
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return Member().VerifyMemberPin(c.allowNoPin, 5, 1001); }),
                  c.result);
        if (c.shown == 0) {
            EXPECT_TRUE(g_shown.empty());
        } else {
            ASSERT_EQ(g_shown.size(), 1u);
            EXPECT_EQ(g_shown[0], GetResText(static_cast<uint32_t>(c.shown)));
        }
    }
}

TEST_F(ClubMemberScreen, AcceptedPinIsNotAskedAgainForTheSameBill) {
    Attach(5, "1234", 0x01);
    Script("type 1234\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return Member().VerifyMemberPin(0, 5, 1001); }), 1);
    // With an empty script any question would find no input, so a result of 1 means that the
    // earlier acceptance was used.
    Script("");
    EXPECT_EQ(RunCall([&] { return Member().VerifyMemberPin(0, 5, 1001); }), 1);
    // Another bill asks again; so does the same bill once the member is detached.
    Script("type 1234\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return Member().VerifyMemberPin(0, 5, 1002); }), 1);
    Member().Detach();
    Script("key ESC\n");
    // A remembered acceptance for bill 1002 would give 1 here, as the second call for bill 1001
    // did; the 0 shows that Detach dropped it.
    EXPECT_EQ(RunCall([&] { return Member().VerifyMemberPin(0, 5, 1002); }), 0);
}

TEST_F(ClubMemberScreen, PinEntryShowsStarsAndIsWiped) {
    Attach(5, "1234", 0x01);
    // The picture is taken with two characters typed and the entry still open; ESC then leaves it,
    // which is why the call gives 0.
    Script("type 12\nshot member_pin\nkey ESC\n");
    EXPECT_EQ(RunCall([&] { return Member().VerifyMemberPin(0, 5, 1001); }), 0);
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(shots_ + "/member_pin.png", &pixels, &width, &height), 1);
    EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "payments", "member_pin"));
}

TEST_F(ClubMemberScreen, ChargeFieldsAreAskedIntoTheirWidths) {
    // The fields are set directly in the attached record, which PromptChargeFields reads without
    // another SetFromRecord.
    auto& r = Member().GetMemberRecord();
    SetField(r, 0, "PO", 0, 10);
    SetField(r, 1, "Ref", 1, 5);
    SetField(r, 2, "X", 0, 5); // one character: not a field
    char text[CClubMember::kChargeTextSize];
    Script("type A12\nkey ENTER\ntype 77\nkey ENTER\n");
    ASSERT_EQ(RunCall([&] { return Member().PromptChargeFields(text); }), 1);
    // Each value is padded to its field's width and followed by one separator, the last one too:
    // 10 + 1 + 5 + 1 = 17 characters. The third field adds nothing.
    EXPECT_EQ(std::string(text), "A12        77    ");

    Script("key ESC\n");
    EXPECT_EQ(RunCall([&] { return Member().PromptChargeFields(text); }), 0);

    // Lengths that add up to 47 cannot fit with their separators.
    SetField(r, 0, "Champ A", 0, 20);
    SetField(r, 1, "Champ B", 0, 20);
    // Together with the separators this makes 20 + 1 + 20 + 1 + 7 + 1 = 50. The call refuses
    // before asking for any value, so the script's ENTER only has to close the message.
    SetField(r, 2, "Champ C", 0, 7);
    g_shown.clear();
    Script("key ENTER\n");
    EXPECT_EQ(RunCall([&] { return Member().PromptChargeFields(text); }), 0);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], GetResText(320));
}

TEST_F(ClubMemberScreen, ChargeFieldEntryScreen) {
    SetField(Member().GetMemberRecord(), 0, "PO", 0, 10);
    char text[CClubMember::kChargeTextSize];
    Script("type A12\nshot charge_field_entry\nkey ESC\n");
    EXPECT_EQ(RunCall([&] { return Member().PromptChargeFields(text); }), 0);
    std::vector<uint16_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(PlatReadPng565(shots_ + "/charge_field_entry.png", &pixels, &width, &height), 1);
    EXPECT_TRUE(MatchesRefImage(pixels.data(), width, height, "payments", "charge_field_entry"));
}

// A value starts after the width plus one separator of each defined field before it. With widths
// 10, 0 and 5, field 3 starts at byte 11, because the field of width 0 takes no room, not even a
// separator. An n of 9 is read as 4, so four fields of width 5 give a start of 3 * 6 = 18.
TEST(ClubMember, FormatChargeFieldsTakesEachValueAfterTheEarlierFields) {
    const struct {
        const char* name;
        int32_t lengths[4];
        const char* labels[4];
        int32_t n;
        const char* text;
        const char* expected; // null: nothing
    } cases[] = {
        {"field 2 undefined", {10, 0, 5, 0}, {"PO", "Ref", "Lot", ""}, 2, "A12        77", nullptr},
        {"field 3 after field 1", {10, 0, 5, 0}, {"PO", "Ref", "Lot", ""}, 3, "A12        77",
         "Lot:77"},
        {"field 1 value", {10, 0, 5, 0}, {"PO", "Ref", "Lot", ""}, 1, "A12        77",
         "PO:A12       "},
        {"field 1 undefined", {0, 5, 0, 0}, {"PO", "Ref", "", ""}, 1, "12345", nullptr},
        {"label of one character", {4, 0, 0, 0}, {"P", "", "", ""}, 1, "1234", nullptr},
        {"n beyond 4", {5, 5, 5, 5}, {"A1", "B1", "C1", "D1"}, 9,
         "aaaaa bbbbb ccccc ddddd", "D1:ddddd"},
        // A length beyond 47 is read as 47, and nothing past the 50 bytes.
        {"lengths bounded", {100, 40, 0, 0}, {"A1", "B1", "", ""}, 2,
         "0123456789012345678901234567890123456789012345678ZZZZZZZZZZ", "B1:01"},
    };
    for (const auto& c : cases) {
        auto r = std::make_unique<MemberRecord>();
        for (int32_t k = 0; k < 4; ++k)
            SetField(*r, k, c.labels[k], 0, c.lengths[k]);
        CClubMember m;
        m.SetFromRecord(*r, 1);
        // The buffer is 20 bytes longer than a charge text, so the Z characters placed after byte
        // 49 would show up in the result if the formatter read too far. The zero fill ends the
        // shorter texts, which are copied without a terminator.
        char text[CClubMember::kChargeTextSize + 20] = {};
        std::memcpy(text, c.text, std::strlen(c.text));
        if (std::string(c.name) == "lengths bounded") {
            // Field 2 starts at byte 48: two bytes of the text remain.
            std::memcpy(text + 48, "01", 2);
        }
        const char* line = m.FormatChargeFields(c.n, text);
        if (c.expected == nullptr)
            EXPECT_EQ(line, nullptr) << c.name;
        else
            EXPECT_STREQ(line != nullptr ? line : "(null)", c.expected) << c.name;
    }
}
