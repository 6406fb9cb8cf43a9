// The member screens against the test server's club: the lookup by code,
// read card and name, the confirmation, creation, the file form with its
// code and PIN changes, the account's payments and printouts, the period
// report and the promotion card's statement and accumulation.
#include "payments/PaymentsFlow.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/ComboTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "payments/ClubMember.h"
#include "payments/MemberCategoryTable.h"
#include "platform/Headless.h"
#include "platform/Png.h"
#include "printing/PrintJob.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleMembers.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTaxes.h"
#include "staff/StaffTestSupport.h"
#include "support/RefImage.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using M = MemberRecord;

// Thrown when a screen waits for input after the script is used up.
struct ScriptEnded {};

// Drives the screens by scripts of taps and keys and judges them by four traces: the messages
// shown, the server's log, the spool file and pictures of the screen. A test sets the rights and
// options it needs, starts the server, loads a script and runs one screen. The script has to close
// each box it opens, since a screen left waiting ends in ScriptEnded.
class MemberScreensFlow : public PaymentsFlow {
protected:
    void SetUp() override {
        PaymentsFlow::SetUp();
        m_member = std::make_unique<CClubMember>();
        // The member's option block is laid out as a ClubOptionsRecord, so the sample options can
        // be built directly in it.
        BuildSampleClubOptions(*reinterpret_cast<ClubOptionsRecord*>(m_member->GetData()));
        ResetEmployees();
        ProfileByte(30, 1); // may settle
        BuildSamplePaymentModes(g_paymentModes);
        PlatSetShotsFolder(m_share.Path());
        // Starts the spool file empty. The tests read their printouts from it and empty it again
        // between cases.
        m_share.WriteFile("file93.dat", "");
        // The print job is global, so its three settings are noted before they are changed and put
        // back in TearDown.
        m_enabled = g_printJob.IsEnabled();
        m_kind = g_printJob.GetPrinterKind();
        m_default = g_printJob.GetDefaultPrinter();
        g_printJob.SetEnabled(1);
        g_printJob.SetPrinterKind(CPrintJob::kKindSpool, 0);
        g_printJob.SetDefaultPrinter(1);
        g_printJob.ResetText(nullptr);
        // Without this handler a script that is too short would not show up as a failed test. The
        // exception leaves the waiting screen, and ASSERT_NO_THROW reports it.
        PlatSetEndHandler([](int32_t) { throw ScriptEnded{}; });
    }
    void TearDown() override {
        g_printJob.SetEnabled(m_enabled);
        g_printJob.SetPrinterKind(m_kind, 0);
        g_printJob.SetDefaultPrinter(m_default);
        ResetEmployees();
        // Removed before the base fixture takes down the server, so that nothing from here on can
        // throw ScriptEnded.
        PlatSetEndHandler(nullptr);
        PaymentsFlow::TearDown();
    }
    // Blanks what the link's start left on the screen, so that a box's
    // picture does not depend on it.
    static void ClearScreen() {
        std::memset(GetBackBuffer(), 0, static_cast<size_t>(GetBackBufferSize()));
        MarkScreenDrawn();
    }
    void Option(size_t offset, uint8_t value) { m_member->GetData()[offset] = value; }
    void ProfileByte(size_t offset, uint8_t value) {
        // Rights are read from profile 0 of the employee table. The table is global, which is why
        // both SetUp and TearDown reset the employees.
        g_employeeTable.GetProfileTable().At(0).SetUInt8(offset, value);
    }
    bool Shot(const std::string& name) {
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        // A picture that was not taken or cannot be read counts as a mismatch, so a screen that
        // did not appear fails the same check as one drawn differently.
        if (PlatReadPng565(m_share.Join(name + ".png"), &pixels, &width, &height) != 1)
            return false;
        return MatchesRefImage(pixels.data(), width, height, "payments", name.c_str());
    }
    // The sample member fetched under the given rights (profile byte 118)
    // and member charge mode (option byte 77), for the account screen.
    MemberRecord& FetchUnderRights(uint8_t profile118, uint8_t chargeMode) {
        ProfileByte(118, profile118);
        Option(ClubOptionsRecord::kChargePayMode, chargeMode);
        // The reference leads into the member object itself, because the account screen works on
        // that record and refreshes it in place.
        auto& record = m_member->GetMemberRecord();
        EXPECT_EQ(m_member->FetchMember(kSampleMemberCode, &record, 1), kSampleMemberId);
        return record;
    }
    std::unique_ptr<CClubMember> m_member;
    int32_t m_enabled = 0;
    int32_t m_kind = 0;
    int32_t m_default = 0;
};

} // namespace

namespace {

// The account screen's buttons.
const std::string kFileButton = "tap 40 216\n";
const std::string kPaymentButton = "tap 120 216\n";
const std::string kBalanceButton = "tap 40 245\n";
const std::string kExitButton = "tap 198 302\n";
// The confirmation's answers.
const std::string kNo = "tap 60 185\n";
const std::string kYes = "tap 180 185\n";
// The first entry of the search list.
const std::string kFirstFound = "tap 120 28\n";
// The settlement: cash, the amount, Ok.
std::string PayCash(const std::string& cents) {
    // The amount is typed in cents without a decimal point: "4000" pays 40.00.
    return "tap 60 130\ntype " + cents + "\nkey ENTER\n";
}

std::string Spool(const CTempDir& share) {
    // Read in binary mode, so that line ends and the Latin-1 accents arrive as they were written.
    std::ifstream in(share.Join("file93.dat"), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(MemberScreensFlow, LookupFindsAttachesOrAsksAgain) {
    // Bits of profile byte 118 take rights away: 0x20 stops the creation of an unknown member,
    // 0x01 the account. Bit 0x08 of option byte 79 demands the card, so a typed code is turned
    // away before anything is sent. Confirmation 0 attaches at once. With an account mode of 1 the
    // account screen opens after the fetch, hence the tap on its exit button. After a refusal the
    // lookup asks again, and ESC ends it with -1.
    const struct {
        const char* name;
        int32_t accountMode;
        uint8_t confirmation; // option byte 8
        uint8_t flags79;
        uint8_t profile118;
        std::string script;
        int32_t result;
        std::vector<std::string> keywords;
        std::vector<std::string> messages;
    } cases[] = {
        {"prefix alone searches by name",
         0,
         2,
         0x01,
         0,
         "key ENTER\ntype ar\nkey ENTER\n" + kFirstFound + kYes,
         kSamplePinMemberId,
         {"RECHERCHEMEMBRE", "GETMEMBRESEARCHRESULT", "GETCLUBMEMBER"},
         {}},
        {"a search that finds nobody asks again",
         0,
         2,
         0x01,
         0,
         "key ENTER\ntype zz\nkey ENTER\nkey ESC\n",
         -1,
         {"RECHERCHEMEMBRE", "GETMEMBRESEARCHRESULT"},
         {}},
        {"typed code without confirmation",
         0,
         0,
         0x01,
         0,
         "type 1001\nkey ENTER\n",
         kSampleMemberId,
         {"GETCLUBMEMBER"},
         {}},
        {"typed code refused where the card must be read",
         0,
         0,
         0x09,
         0,
         "type 1001\nkey ENTER\nkey ENTER\nkey ESC\n",
         -1,
         {},
         {GetResText(1039)}},
        {"NO asks again",
         0,
         1,
         0x01,
         0,
         "type 1001\nkey ENTER\n" + kNo + "key ESC\n",
         -1,
         {"GETCLUBMEMBER"},
         {}},
        {"YES attaches",
         0,
         2,
         0x01,
         0,
         "type 1001\nkey ENTER\n" + kYes,
         kSampleMemberId,
         {"GETCLUBMEMBER"},
         {}},
        {"unknown code without the right",
         0,
         0,
         0x01,
         0x20,
         "type 9999\nkey ENTER\nkey ENTER\nkey ESC\n",
         -1,
         {"GETCLUBMEMBER"},
         {GetResText(319)}},
        {"account without the right",
         1,
         0,
         0x01,
         0x01,
         "type 1001\nkey ENTER\nkey ENTER\nkey ESC\n",
         -1,
         {"GETCLUBMEMBER"},
         {GetResText(319)}},
        {"account opened",
         1,
         0,
         0x01,
         0,
         "type 1001\nkey ENTER\n" + kExitButton,
         kSampleMemberId,
         {"GETCLUBMEMBER"},
         {}},
        {"cancel", 0, 0, 0x01, 0, "key ESC\n", -1, {}, {}},
    };
    StartWith("");
    // One server run serves the whole table, so its log grows from case to case. This counts the
    // requests of the earlier cases, and the comparison starts behind them.
    size_t logged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case keeps the member attached by one case from being found in the
        // next. It needs its options built again.
        m_member = std::make_unique<CClubMember>();
        BuildSampleClubOptions(*reinterpret_cast<ClubOptionsRecord*>(m_member->GetData()));
        Option(ClubOptionsRecord::kLookupConfirmation, c.confirmation);
        Option(ClubOptionsRecord::kFlags79, c.flags79);
        ProfileByte(118, c.profile118);
        Messages().clear();
        PlatLoadScript(c.script.c_str());
        // No lookup returns -99, so this value would show that the screen was left by the
        // exception.
        int32_t result = -99;
        ASSERT_NO_THROW(result = m_member->RunLookupScreen(c.accountMode, 0, 0, 0));
        EXPECT_EQ(result, c.result);
        // The id is held against the result where a member was expected; a cancelled lookup
        // returns -1, which is not an id.
        EXPECT_EQ(m_member->GetMemberId(), c.result >= 0 ? c.result : m_member->GetMemberId());
        if (c.result >= 0) {
            EXPECT_EQ(m_member->IsValid(), 1);
        }
        EXPECT_EQ(Messages(), c.messages);
        // Waits until the log holds the requests of the earlier cases and of this one, then the
        // next line cuts off the earlier ones.
        const Words all = Keywords(logged + c.keywords.size());
        EXPECT_EQ(Words(all.begin() + static_cast<long>(logged), all.end()), c.keywords);
        logged += c.keywords.size();
    }
}

TEST_F(MemberScreensFlow, UnknownCodeCreatesTheMemberThroughTheForm) {
    StartWith("");
    Option(ClubOptionsRecord::kLookupConfirmation, 0);
    // The code row of a new member cannot be chosen: Up stays on the name.
    PlatLoadScript("type 7777\nkey ENTER\nkey UP\nkey n\ntype ouveau\nkey ENTER\ntap 40 302\n");
    // The screen returns the id the server gave the new member, not a flag: 100 is the first one
    // free. The new member is attached as if the lookup had found him.
    EXPECT_EQ(m_member->RunLookupScreen(0, 0, 0, 0), 100);
    EXPECT_STREQ(m_member->GetName(), "NOUVEAU");
    // Four digits were typed and the code is M7777, so the prefix shown in the entry is part of
    // the code.
    EXPECT_STREQ(m_member->GetCode(), "M7777");
    const std::vector<std::string> log = WaitLog(4);
    // The order follows the steps: the lookup that finds nobody, the categories for the form, the
    // save, and a fetch that brings back what the server stored.
    EXPECT_EQ(Keywords(4),
              (Words{"GETCLUBMEMBER", "GETCATEGMEMBRES", "PUTCLUBMEMBER", "GETCLUBMEMBER"}));
    EXPECT_NE(JsonField(log[2], "note").find("id 100 code ...7777 name NOUVEAU pin none"),
              std::string::npos)
        << JsonField(log[2], "note");
}

TEST_F(MemberScreensFlow, LookupScreens) {
    StartWith("");
    // The pictures compare the whole screen, so whatever the start of the link drew must be gone
    // before the first one is taken.
    ClearScreen();
    Option(ClubOptionsRecord::kCodeEntry, 0);
    // Each shot comes before the input that leaves its screen: keypad, list of names found, then
    // the confirmation. NO returns to the code entry, where ESC ends the lookup.
    PlatLoadScript(("shot member_lookup_keypad\ntap 185 107\ntype ar\nkey ENTER\n"
                    "shot member_search_list\n" +
                    kFirstFound + "shot member_confirm_balance\n" + kNo + "key ESC\n")
                       .c_str());
    EXPECT_EQ(m_member->RunLookupScreen(0, 0, 0, 0), -1);
    EXPECT_TRUE(Shot("member_lookup_keypad"));
    EXPECT_TRUE(Shot("member_search_list"));
    EXPECT_TRUE(Shot("member_confirm_balance"));
}

TEST(MemberLookupTexts, ConfirmationBySetting) {
    auto record = std::make_unique<MemberRecord>();
    record->SetText(M::kName, M::kNameSize, "Jean Tremblay");
    record->SetText(M::kAddress, M::kAddressLineSize, "12 rue Principale");
    record->SetFloat(M::kBalance, 40.0f);
    record->SetText(M::kComments, 25, "Membre depuis 2010");
    // Comment lines lie 25 bytes apart, so this is the third. The second stays empty, and the
    // expected text of the last case has no blank line in its place.
    record->SetText(M::kComments + 50, 25, "Table 7");
    const struct {
        uint8_t kind;
        uint8_t flags79;
        std::string expected;
    } cases[] = {
        {1, 0, "Jean Tremblay\r12 rue Principale\rMembre depuis 2010"},
        {2, 0, "Jean Tremblay\rSOLDE: $40.00\rMembre depuis 2010"},
        // Every comment line follows: the first one appears twice.
        {1, 0x10,
         "Jean Tremblay\r12 rue Principale\rMembre depuis 2010\rMembre depuis 2010\rTable 7"},
    };
    for (const auto& c : cases) {
        // Setting 1 puts the address under the name and setting 2 the balance; bit 0x10 of byte 79
        // adds the comment lines after the first comment.
        ClubOptionsRecord options;
        options.SetUInt8(ClubOptionsRecord::kLookupConfirmation, c.kind);
        options.SetUInt8(ClubOptionsRecord::kFlags79, c.flags79);
        EXPECT_EQ(FormatMemberConfirmation(options, *record), c.expected);
    }
    // A search result whose texts fill their fields is read within them.
    uint8_t result[MemberSearchResult::kSize];
    // No field has a terminating zero now, so a formatter that searched for one would run from
    // field to field and past the result.
    std::memset(result, 'x', sizeof result);
    EXPECT_EQ(std::string(FormatSearchResult(result)),
              std::string(19, 'x') + " " + std::string(19, 'x') + "\r" + std::string(19, ' ') +
                  " " + std::string(19, 'x'));
}

TEST(MemberFileRows, ShowEachField) {
    auto r = std::make_unique<MemberRecord>();
    // The ten digits are copied without a terminator, as the field has its own fixed length; the
    // row adds the brackets and the dash.
    std::memcpy(r->Bytes() + M::kTelephone, "5145550199", 10);
    r->SetFloat(M::kFormCreditLimit, 250.0f);
    r->SetUInt8(M::kFormPriceLevel, 0);
    r->SetText(M::kName, M::kNameSize, "Jean Tremblay");
    EXPECT_EQ(FormatMemberFileRow(*r, 6, nullptr), "(514)555-0199");
    EXPECT_EQ(FormatMemberFileRow(*r, 10, nullptr), "$250.00");
    EXPECT_EQ(FormatMemberFileRow(*r, 18, nullptr),
              std::string(GetResText(324)) + std::string(24 - std::strlen(GetResText(324)), ' '));
    // The name fills a row of 39 characters: 13 for the text and 26 spaces. The padding matters
    // because a shorter text must cover the longer one drawn before it.
    EXPECT_EQ(FormatMemberFileRow(*r, 1, nullptr), "Jean Tremblay" + std::string(26, ' '));
    // Labels are cut to 8 characters, except the telephone's.
    EXPECT_EQ(FormatMemberFileLabel(10), std::string(GetResText(433)).substr(0, 8) + ":");
    EXPECT_EQ(FormatMemberFileLabel(6), std::string(GetResText(471)) + ":");
    // A row without a label gives an empty text and not a lone colon.
    EXPECT_EQ(FormatMemberFileLabel(3), "");
}

TEST(MemberFileRows, ExpiryIsTheLastSecondOfTheDayInParis) {
    const char* tz = std::getenv("TZ");
    // Copied before setenv is called, because the pointer from getenv need not stay valid once the
    // environment changes.
    const std::string saved = tz != nullptr ? tz : "";
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    // The days of the changes to and from summer time, picked at midnight.
    EXPECT_EQ(GetMemberExpiryTime(1774738800), 1774821599); // 29 March 2026 23:59:59 +02:00
    EXPECT_EQ(GetMemberExpiryTime(1792879200), 1792969199); // 25 October 2026 23:59:59 +01:00
    // The zone belongs to the process, so it is put back for the other tests; a variable that did
    // not exist is removed again.
    if (tz != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library reads TZ again when tzset is called, so the restored value needs it just as
    // the changed one did.
    tzset();
}

TEST_F(MemberScreensFlow, FileFormEditsSavesAndChangesTheCode) {
    StartWith("");
    g_settings.GetData()[599] = 1; // two price levels
    // The names of the price levels lie 25 bytes apart in the settings, from byte 600 on.
    std::memcpy(g_settings.GetData() + 600, "Regulier", 8);
    std::memcpy(g_settings.GetData() + 625, "Membre", 6);
    auto record = std::make_unique<MemberRecord>();
    ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, record.get(), 1), kSampleMemberId);
    // Up at the code row stays; the code change to a code in use is refused
    // by the club; the price level 3 of 2 is refused and Right steps it to
    // 1; a typed name; Save.
    std::string script = "shot member_file_form\nkey UP\nkey 2\nkey BACK\ntype M1002\nkey ENTER\n" +
                         kYes + "key ENTER\ntap 120 243\nshot member_price_level\ntype 3\n" +
                         "key ENTER\nkey ENTER\nkey RIGHT\n";
    // The price level is row 18 of the form and the name row 1, so 17 steps up lead from one to
    // the other.
    for (int i = 0; i < 17; ++i)
        script += "key UP\n";
    script += "key p\ntype aul\nkey ENTER\ntap 40 302\n";
    Messages().clear();
    PlatLoadScript(script.c_str());
    ASSERT_NO_THROW(m_member->RunMemberFileForm(*record, kSampleMemberId));
    // The two messages stand in the order of the script. The first is the club's own text for a
    // code in use, the second the local refusal of price level 3.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Code deja utilise", GetResText(154)}));
    char text[41];
    record->CopyText(M::kCode, M::kCodeSize, text, sizeof text);
    // A code the club refused must not stay in the record, or the save that follows would send it.
    EXPECT_STREQ(text, kSampleMemberCode);
    record->CopyText(M::kName, M::kNameSize, text, sizeof text);
    EXPECT_STREQ(text, "PAUL");
    EXPECT_EQ(record->GetUInt8(M::kFormPriceLevel), 1);
    EXPECT_TRUE(Shot("member_file_form"));
    EXPECT_TRUE(Shot("member_price_level"));
    // The code change goes out as its own request as soon as it is confirmed, ahead of the save.
    // Leaving the form without saving would therefore not take it back.
    const Words keywords = Keywords(4);
    EXPECT_EQ(keywords,
              (Words{"GETCLUBMEMBER", "GETCATEGMEMBRES", "CHGMEMBERID", "PUTCLUBMEMBER"}));
    // The settings are global, so the single price level is restored for the tests that follow.
    g_settings.GetData()[599] = 0;
}

TEST_F(MemberScreensFlow, NewMemberForm) {
    StartWith("");
    auto record = std::make_unique<MemberRecord>();
    record->SetText(M::kCode, M::kCodeSize, "M7777");
    PlatLoadScript(("shot member_file_new\n" + kExitButton).c_str());
    // The id -1 opens the form for a member the server does not know yet; the record brings just
    // the code typed at the lookup.
    m_member->RunMemberFileForm(*record, -1);
    EXPECT_TRUE(Shot("member_file_new"));
}

TEST_F(MemberScreensFlow, PinChange) {
    // The order of the cases matters. "new PIN" leaves a PIN on the server, and "old PIN refused"
    // fetches the member again and meets it, so that its first entry is taken as the old one. The
    // cases before it start without a PIN and go straight to the new one.
    const struct {
        const char* name;
        uint8_t flags79;
        std::string script;
        std::vector<std::string> messages;
        bool saved;
        const char* pinNote;
    } cases[] = {
        {"confirmation differs",
         0x01,
         "tap 120 302\ntype 4321\nkey ENTER\ntype 4322\nkey ENTER\nkey ENTER\n" + kExitButton,
         {GetResText(1223)},
         false,
         nullptr},
        {"empty twice is refused",
         0x01,
         "tap 120 302\nkey ENTER\nkey ENTER\nkey ENTER\n" + kExitButton,
         {GetResText(154)},
         false,
         nullptr},
        {"None clears the PIN",
         0x01,
         "tap 120 302\ntap 185 107\n" + kExitButton,
         {},
         true,
         "pin none"},
        {"new PIN",
         0x01,
         "tap 120 302\ntype 4321\nkey ENTER\ntype 4321\nkey ENTER\n" + kExitButton,
         {},
         true,
         "pin set"},
        // Now that he has one, the old PIN is asked first.
        {"old PIN refused",
         0x01,
         "tap 120 302\ntype 1111\nkey ENTER\nkey ENTER\n" + kExitButton,
         {GetResText(1220)},
         false,
         nullptr},
    };
    StartWith("");
    ProfileByte(118, 0x10);
    size_t logged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Option(ClubOptionsRecord::kFlags79, c.flags79);
        auto record = std::make_unique<MemberRecord>();
        // Fetched anew in each case, so that the record holds what the earlier cases saved and not
        // what a failed attempt left in memory.
        ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, record.get(), 1), kSampleMemberId);
        ++logged;
        Messages().clear();
        PlatLoadScript(c.script.c_str());
        ASSERT_NO_THROW(m_member->RunMemberFileForm(*record, kSampleMemberId));
        ++logged; // the categories
        EXPECT_EQ(Messages(), c.messages);
        // The fetch and the categories are counted already; a change that went through adds one
        // save. A refused PIN must add nothing, which the ASSERT on the size checks.
        const size_t expected = logged + (c.saved ? 1 : 0);
        const std::vector<std::string> log = WaitLog(expected);
        ASSERT_EQ(log.size(), expected);
        if (c.saved) {
            EXPECT_EQ(JsonField(log.back(), "keyword"), "PUTCLUBMEMBER");
            EXPECT_NE(JsonField(log.back(), "note").find(c.pinNote), std::string::npos);
            // The log may say that a PIN is set, but the digits typed must not stand in it.
            EXPECT_EQ(log.back().find("4321"), std::string::npos);
        }
        logged = expected;
    }
}

TEST(MemberPayments, ChangeOnlyForWhatIsOwed) {
    // Change is given when it is allowed, something is owed and the tender exceeds it: 50.00
    // against 40.00 pays 40.00 and returns 10.00. With nothing owed or a balance in credit the
    // tender is paid in whole, so that a member can put money on his account.
    const struct {
        double owed, tendered;
        int32_t givesChange;
        double paid, change;
    } cases[] = {
        {40.00, 50.00, 1, 40.00, 10.00}, {40.00, 30.00, 1, 30.00, 0},
        {40.00, 50.00, 0, 50.00, 0}, // option byte 11 not 0
        {-5.00, 20.00, 1, 20.00, 0}, // in credit: the whole tender is paid in
        {0.00, 20.00, 1, 20.00, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the cases expecting 0 prove the change is written even when there
        // is none.
        double change = -1;
        EXPECT_DOUBLE_EQ(SplitAccountTender(c.owed, c.tendered, c.givesChange, &change), c.paid);
        EXPECT_DOUBLE_EQ(change, c.change);
    }
}

TEST_F(MemberScreensFlow, AccountPaymentIsSentTransferredAndReceipted) {
    StartWith("");
    // The fetch fills the member's own record, and the account screen is run on the same one. That
    // is why the new balance can be read from it afterwards.
    auto& record = m_member->GetMemberRecord();
    ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, &record, 1), kSampleMemberId);
    int32_t id = kSampleMemberId;
    PlatLoadScript(
        ("shot member_account\n" + kPaymentButton + PayCash("4000") + kExitButton).c_str());
    ASSERT_NO_THROW(m_member->RunAccountScreen(record, id));
    EXPECT_TRUE(Shot("member_account"));
    EXPECT_EQ(id, kSampleMemberId);
    EXPECT_DOUBLE_EQ(record.GetFloat(M::kBalance), 0.0); // the server's new balance
    const std::vector<std::string> log = WaitLog(4);
    // The payment is sent before the transfer, so that nothing is transferred for a payment the
    // club may still refuse. The last fetch brings the balance the screen goes on to show.
    EXPECT_EQ(Keywords(4),
              (Words{"GETCLUBMEMBER", "PAYCLUBMEMBER", "TRANSFERPAYMENT", "GETCLUBMEMBER"}));
    EXPECT_NE(JsonField(log[1], "note").find("id 42 amount 40.00"), std::string::npos);
    EXPECT_NE(JsonField(log[2], "note").find("from 34"), std::string::npos)
        << JsonField(log[2], "note");
    // Two copies of the receipt in one job.
    const std::string spool = Spool(m_share);
    // The title is printed once per copy, so counting it counts the copies.
    EXPECT_EQ(Count(spool, GetStationResText(439)), 2u) << spool;
}

TEST_F(MemberScreensFlow, RefusedPaymentIsNotTransferredNorReceipted) {
    StartWith("member_refuse PAYCLUBMEMBER\n");
    auto& record = m_member->GetMemberRecord();
    ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, &record, 1), kSampleMemberId);
    int32_t id = kSampleMemberId;
    // The additional ENTER closes the refusal message; the exit tap would otherwise meet the
    // message box and not the account screen.
    PlatLoadScript((kPaymentButton + PayCash("4000") + "key ENTER\n" + kExitButton).c_str());
    ASSERT_NO_THROW(m_member->RunAccountScreen(record, id));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Refus du club"}));
    // The account is fetched again even after a refusal, but no transfer stands between the two
    // requests.
    EXPECT_EQ(Keywords(3), (Words{"GETCLUBMEMBER", "PAYCLUBMEMBER", "GETCLUBMEMBER"}));
    EXPECT_EQ(Spool(m_share).find(GetStationResText(439)), std::string::npos);
}

TEST_F(MemberScreensFlow, FetchAgainWithoutMemberEndsWithTheIdItHad) {
    StartWith("");
    auto& record = m_member->GetMemberRecord();
    ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, &record, 1), kSampleMemberId);
    // The file form changes the code on the screen's copy only (Exit): the
    // fetch by that code finds nobody, and the screen ends.
    record.SetText(M::kCode, M::kCodeSize, "M0000");
    // The id is passed by reference and the screen may change it. The failed fetch must not leave
    // its -1 here, since the caller goes on using the member it had.
    int32_t id = kSampleMemberId;
    PlatLoadScript((kFileButton + kExitButton).c_str());
    ASSERT_NO_THROW(m_member->RunAccountScreen(record, id));
    EXPECT_EQ(id, kSampleMemberId);
}

namespace {

// The printed markup from its first line that starts with first, to the cut.
std::string Body(const std::string& spool, const std::string& first) {
    // Searching from the end picks the last printout, which matters where two copies are in the
    // file. The 8 added below is the length of the cutter mark. If either mark is absent, the text
    // returned cannot equal an expected body, and it shows the spool in the failure message.
    const size_t at = spool.rfind(first);
    const size_t end = spool.find("[CUTTER]", at);
    if (at == std::string::npos || end == std::string::npos)
        return "(no " + first + " in) " + spool;
    return spool.substr(at, end + 8 - at);
}

std::unique_ptr<CClubMember::PeriodReport> SampleReport(bool full) {
    SampleMemberReport sample;
    BuildSampleMemberReport(sample, full);
    auto report = std::make_unique<CClubMember::PeriodReport>();
    report->count = static_cast<int16_t>(sample.count);
    // The entries are copied as raw bytes for the full length of the report's array, so the sample
    // must supply that many even when its count is smaller.
    std::memcpy(report->entries, sample.entries.data(), sizeof report->entries);
    report->discount = sample.discount;
    std::memcpy(report->taxes, sample.taxes, sizeof report->taxes);
    report->purchases = sample.purchases;
    report->startBalance = sample.startBalance;
    return report;
}

const std::string kMemberLines = "[ST]CODE: M1001[/ST][CR][LF][ST]NOM: Jean Tremblay[/ST][CR][LF]"
                                 "[ST]Compagnie: Tremblay inc.[/ST][CR][LF][LF]";
const std::string kColumns = "[LF][CPRESS][ST]Date/Heure     Facture[/ST] Montant[/CPRESS][CR][LF]";
std::string Entry(const char* when, const char* label, const char* amount) {
    char text[200];
    // The date is padded to 15 characters, so the labels line up whether the hour has one digit or
    // two.
    std::snprintf(text, sizeof text, "[CPRESS][ST]%-15s%s[/ST] %s[/CPRESS][CR][LF]", when, label,
                  amount);
    return text;
}
// The accents are single Latin-1 bytes. A hex escape runs on through following hex digits, so a
// text with a letter from a to f right after an accent would have to be split into two literals.
const std::string kPrepaidLines = Entry("15/12/26 21:00", "**Paiement pr\xE9pay\xE9**", "$15.00") +
                                  Entry("15/12/26 22:00", "1003 Pr\xE9pay\xE9", "$-6.00");
// The prepaid total adds up the two prepaid lines: 15.00 paid in less 6.00 used makes 9.00. The
// articles are summed over the period, with quantities to two decimals.
const std::string kItemSummary = "[LF][ST]Total pr\xE9pay\xE9=[/ST]$9.00[CR][LF]"
                                 "[LF][ST]Sommaire des articles[/ST][CR][LF]"
                                 "[CPRESS][ST]   2.00 Steak frites[/ST][/CPRESS][CR][LF]"
                                 "[CPRESS][ST]   0.50 Saumon grill\xE9[/ST][/CPRESS][CR][LF]";
// Begins with a line feed of four characters, "[LF]". Printouts that end without this blank line
// are compared with substr(4).
const std::string kEnd = "[LF][ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST]"
                         "[CR][LF][CUTTER]";

} // namespace

TEST_F(MemberScreensFlow, ReportKindsPrintTheirParts) {
    StartWith("");
    // The report names articles and taxes from the global tables, so both are filled before it is
    // printed.
    BuildSampleItems(g_itemTable);
    BuildSampleTaxes(g_taxTable);
    auto record = std::make_unique<MemberRecord>();
    ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, record.get(), 1), kSampleMemberId);
    const auto report = SampleReport(false);
    const std::string accountLines =
        Entry("15/12/26 9:00", "1001", "$25.00") +
        Entry("15/12/26 10:00", "**Paiement**", "$-20.00") +
        Entry("15/12/26 11:00", "Int\xE9r\xEAts", "$1.50") +
        Entry("15/12/26 12:00", "Ajustement", "$30.00") +
        Entry("15/12/26 13:00", "Diff\xE9r\xE9", "$4.00") +
        Entry("15/12/26 14:00", "1002", "$12.00") +
        "[CPRESS][ST][  2.00 Steak frites          $40.00][/ST][/CPRESS][CR][LF]"
        "[CPRESS][ST][  0.50 Saumon grill\xE9          $9.00][/ST][/CPRESS][CR][LF]" +
        Entry("15/12/26 17:00", "Nettoyage", "$0.50") +
        Entry("15/12/26 18:00", "T\xE9l\xE9phone", "$2.00") +
        Entry("15/12/26 19:00", "500", "$7.00") +
        Entry("15/12/26 20:00", "**Paiement**", "$-10.00") + kPrepaidLines;
    // The total paid is purchases less discount plus taxes: 52.00 - 2.00 + 2.50 = 52.50.
    const std::string totals =
        "[LF][ST]Total achats=[/ST]$52.00[CR][LF][ST]Escompte=[/ST]$2.00[CR][LF]"
        "[ST]TPS=[/ST]$2.50[CR][LF][ST]TVQ=[/ST]$0.00[CR][LF]"
        "[ST]Taxe incluse=[/ST]$0.00[CR][LF]"
        "[ST]Total pay\xE9=[/ST]$52.50[CR][LF]";
    // The adjustment mid-list restarts the charges (1002 and the phone) and
    // the payments (10.00), and the balance starts from it.
    const std::string balance = "[LF][ST]Solde de d\xE9part=[/ST]$10.00[CR][LF]"
                                "[ST]**Ajustement**=[/ST]$30.00[CR][LF]"
                                "[ST]Total factur\xE9=[/ST]$14.00[CR][LF]"
                                "[ST]Total paiement=[/ST]$10.00[CR][LF]"
                                "[ST]Solde du compte=[/ST]$34.00[CR][LF]"
                                "[ST]Solde pr\xE9pay\xE9=[/ST]$0.00[CR][LF]";
    const std::string period = "[ST]15/12/26 9:00 ~ 16/12/26 9:00[/ST][CR][LF]";
    // Flag 2 prints the prepaid lines and flag 1 the account with its totals, both under the
    // period. The value 10 contains 2 and adds the balance, with an invoice heading in place of
    // the period. That balance is 30.00 from the adjustment, plus 14.00 charged, less 10.00 paid:
    // 34.00.
    const struct {
        int32_t flags;
        std::string expected;
    } cases[] = {
        {10, kMemberLines + "[ST]Facture:[/ST][CR][LF]" + kColumns + accountLines + totals +
                 balance + kItemSummary + kEnd},
        {2, kMemberLines + period + kPrepaidLines + kItemSummary + kEnd},
        {1, kMemberLines + period + kColumns + accountLines + totals + kItemSummary + kEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        m_share.WriteFile("file93.dat", "");
        // The two times are 86400 seconds apart, one day, printed as 9:00 to 9:00.
        EXPECT_EQ(m_member->AppendPeriodReport(*record, c.flags, 1797325200, 1797411600, *report),
                  0);
        EXPECT_EQ(Body(Spool(m_share), "[ST]CODE:"), c.expected);
    }
}

TEST_F(MemberScreensFlow, ReportCountsTellWhatTheServerFound) {
    // The count doubles as a status: 0 and the two negative values each have their own message and
    // print nothing. At 1000 the list is full, so the report is printed but the user is told as
    // well.
    const struct {
        int32_t count;
        std::vector<std::string> messages;
        bool printed;
    } cases[] = {
        {0, {GetResText(441)}, false},
        {-1, {GetResText(361)}, false},
        {-2, {GetResText(442)}, false},
        {1000, {GetResText(458)}, true},
    };
    StartWith("");
    size_t logged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The server reads its control file again at each request.
        std::ofstream(m_share.Join("control.txt")) << "member_report_count " << c.count << "\n";
        // Emptied per case, as the check for "CODE:" would otherwise find the printout of another
        // one.
        m_share.WriteFile("file93.dat", "");
        auto record = std::make_unique<MemberRecord>();
        ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, record.get(), 1), kSampleMemberId);
        Messages().clear();
        PlatLoadScript("key ENTER\n");
        m_member->PrintPeriodReport(*record, 10);
        EXPECT_EQ(Messages(), c.messages);
        const std::string spool = Spool(m_share);
        EXPECT_EQ(spool.find("CODE:") != std::string::npos, c.printed);
        if (c.printed) {
            // Each of the thousand entries is a charge of 1.00, so counting the amount with its
            // closing markup counts the lines printed.
            EXPECT_EQ(Count(spool, "[/ST] $1.00[/CPRESS]"), 1000u);
            // The dots follow the last entry and show on paper that the list may go on.
            EXPECT_NE(spool.find("$1.00[/CPRESS][CR][LF]. . .[LF]"), std::string::npos);
        }
        // A case makes three requests: the fetch, the report and the poll for its result. The last
        // two are therefore found at logged - 2 and logged - 1.
        logged += 3;
        const std::vector<std::string> log = WaitLog(logged);
        ASSERT_EQ(log.size(), logged);
        EXPECT_EQ(JsonField(log[logged - 2], "keyword"), "RAPPORTPERIODEMEMBRE");
        EXPECT_EQ(SentBytes(log[logged - 2]), 29);
        EXPECT_EQ(JsonField(log[logged - 1], "keyword"), "GETMEMBREREPORTRESULT");
    }
}

TEST_F(MemberScreensFlow, BalanceTicketAndReceiptMarkup) {
    StartWith("");
    BuildSamplePaymentModes(g_paymentModes);
    auto record = std::make_unique<MemberRecord>();
    ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, record.get(), 1), kSampleMemberId);
    m_member->PrintBalanceTicket(*record);
    EXPECT_EQ(Body(Spool(m_share), "[ST]CODE:"),
              kMemberLines + "[LARGE][ST]Solde: $40.00[/ST][/LARGE][CR][LF][LF][LF]" +
                  kEnd.substr(4));
    // Removes the balance ticket, so that what follows holds the receipt alone.
    m_share.WriteFile("file93.dat", "");
    // The receipt prints the amounts it is given, 40.00 and the 10.00 of change, while the balance
    // line comes from the record, which still says 40.00.
    m_member->PrintPaymentReceipt(*record, 0, 40.0, 10.0);
    const std::string spool = Spool(m_share);
    char mode[99];
    // The mode's name is right-aligned in 15 characters and cut there, which puts it in line with
    // the fixed labels below it.
    std::snprintf(mode, sizeof mode, "%15.15s", g_paymentModes.GetNameAt(34));
    const std::string copy =
        "[LARGE][CENTER][ST]Re\xE7u de paiement[/ST][/CENTER][/LARGE][CR][LF][LF]" + kMemberLines +
        mode + "[ST] [/ST]  $40.00   [CR][LF]" + "      REMISE DE[ST] [/ST]  $10.00   [CR][LF]" +
        "          Solde[ST] [/ST]  $40.00   [CR][LF]" + kEnd;
    EXPECT_EQ(Body(spool, "[LARGE][CENTER][ST]Re\xE7u"), copy);
    // Body compared the last copy; the count shows that the first was printed too.
    EXPECT_EQ(Count(spool, "[LARGE][CENTER][ST]Re\xE7u"), 2u); // two copies, one job
}

TEST_F(MemberScreensFlow, PromoCardStatementAndAccumulation) {
    // Makes the server answer that card P404 does not exist, while other cards keep their usual
    // answer.
    StartWith("promo_result P404 -1\n");
    BuildSampleItems(g_itemTable);
    // The statement as asked: the sample card, then a card not found.
    PlatLoadScript("type P2026001\nkey ENTER\ntype P404\nkey ENTER\nkey ENTER\n");
    // Without a record the method asks for the card number itself. It reads one number and ENTER
    // from the script; the rest waits for the second call.
    m_member->ShowPromoCardStatement(nullptr, 0);
    const std::string expected = "[ST]Carte:P2026001[/ST][CR][LF][LF][ST]Restant:[/ST][CR][LF]"
                                 "[ST]2 Steak frites[/ST][CR][LF][ST]EXP: 31/12/26[/ST][CR][LF][LF]"
                                 "[LF][ST]Promo automatique:[/ST][CR][LF]"
                                 "[ST]3/10 Saumon grill\xE9[/ST][CR][LF]" +
                                 kEnd.substr(4);
    EXPECT_EQ(Body(Spool(m_share), "[ST]Carte:"), expected);
    m_share.WriteFile("file93.dat", "");
    Messages().clear();
    // Goes on with the remaining script: the unknown card, and an ENTER for the message that says
    // so.
    m_member->ShowPromoCardStatement(nullptr, 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{GetResText(384)}));
    EXPECT_EQ(Spool(m_share).find("Carte:"), std::string::npos);

    // No line: opened and closed with nothing sent, nothing printed.
    m_member->ClearItemLines();
    // Having nothing to accumulate counts as success, so a bill without lines does not look like a
    // failed request.
    EXPECT_EQ(m_member->AccumulatePromoCardPoints("P2026001", 12), 1);
    EXPECT_EQ(Spool(m_share).find("Carte:"), std::string::npos);
    // The 1,001st line is not kept.
    for (int32_t i = 0; i < 1001; ++i)
        m_member->AddItemLine(kSampleItemSteak, 2.7f, 22.0f, 1, 0);
    // The list is limited to 1000 lines, and a further one is dropped while those already held
    // stay.
    EXPECT_EQ(m_member->GetItemLineCount(), 1000);
    // A quantity of 2.7 is sent as 2 whole units, so 1000 lines carry 2000 units, and the counter
    // goes from 3 to 2003.
    EXPECT_EQ(m_member->AccumulatePromoCardPoints("P2026001", 12), 1);
    // The statement after an accumulation has no header; the progress grew
    // by the 2,000 units sent.
    EXPECT_NE(Spool(m_share).find("[ST]2003/10 Saumon grill\xE9[/ST]"), std::string::npos);
    const std::vector<std::string> log = WaitLog(4);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(Keywords(4), (Words{"GETCARTEPROMO", "GETCARTEPROMO", "ACCUMULATIONCARTEPROMO",
                                  "ACCUMULATIONCARTEPROMO"}));
    EXPECT_EQ(SentBytes(log[2]), 0); // no line: nothing sent
    EXPECT_EQ(SentBytes(log[3]), 21 + 4 + 1000 * (2 + 2 + 4 + 1) + 1);
    EXPECT_NE(JsonField(log[0], "note").find("card ...6001 status 0"), std::string::npos);
    // The log may give the end of the card number, as in the line above, but not the whole number.
    EXPECT_EQ(log[0].find("P2026001"), std::string::npos);
}

TEST_F(MemberScreensFlow, PromoCardStatementOfARecordNamesEachReward) {
    StartWith("promo_result P404 -1\n");
    BuildSampleItems(g_itemTable);
    // The division and combo tables are the run's: put them back after.
    const std::vector<uint8_t> divisions(g_divisionTable.GetData(),
                                         g_divisionTable.GetData() + CDivisionTable::kDataSize);
    const std::vector<uint8_t> combos(g_comboTable.GetData(),
                                      g_comboTable.GetData() + CComboTable::kDataSize);
    // Filled before the names are read below, so that the expected text uses the very names the
    // statement will look up.
    BuildSampleDivisions(g_divisionTable);
    BuildSampleCombos(g_comboTable);
    const std::string division = g_divisionTable.GetName(0);
    const std::string combo = g_comboTable.GetName(0);
    ASSERT_FALSE(division.empty());
    ASSERT_FALSE(combo.empty());
    PromoCardRecord sample;
    BuildSamplePromoCard(sample);
    PromoCardRecord bare;
    // Cleared and given nothing but a number, this card checks that headings without content are
    // left out.
    bare.Clear();
    bare.SetText(PromoCardRecord::kCardNumber, PromoCardRecord::kCardNumberSize, "P77");
    const std::string card = "[ST]Carte:P2026001[/ST][CR][LF]";
    // Division and combo names are cut to 24 characters, as a statement line has limited room, so
    // the expected text cuts them in the same way.
    const struct {
        const char* name;
        const PromoCardRecord* record;
        std::string expected;
    } cases[] = {
        // Item, division and combo named; id 70000 and a count of 0 print
        // nothing; an expiry only where it is a time.
        {"every kind of reward", &sample,
         card + "[LF][ST]Restant:[/ST][CR][LF][ST]2 Steak frites[/ST][CR][LF]"
                "[ST]EXP: 31/12/26[/ST][CR][LF][LF]"
                "[ST]1 " + division.substr(0, 24) + "[/ST][CR][LF]"
                "[ST]1 " + combo.substr(0, 24) + "[/ST][CR][LF]"
                "[LF][ST]Promo automatique:[/ST][CR][LF]"
                "[ST]3/10 Saumon grill\xE9[/ST][CR][LF]" + kEnd.substr(4)},
        // No counter and no automatic promotion: the card line, then the
        // dashed line.
        {"no counter", &bare, "[ST]Carte:P77[/ST][CR][LF]" + kEnd.substr(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_share.WriteFile("file93.dat", "");
        // With a record passed in, the card number is not asked for, so no script is loaded in
        // this loop.
        m_member->ShowPromoCardStatement(c.record, 1);
        EXPECT_EQ(Body(Spool(m_share), "[ST]Carte:"), c.expected);
    }
    // Written back as whole blocks, as they were saved, before the test goes on to the
    // accumulation.
    std::memcpy(g_divisionTable.GetData(), divisions.data(), divisions.size());
    std::memcpy(g_comboTable.GetData(), combos.data(), combos.size());

    // An accumulation on a card the server does not know: refused with its
    // message, nothing printed.
    m_share.WriteFile("file93.dat", "");
    Messages().clear();
    m_member->ClearItemLines();
    m_member->AddItemLine(kSampleItemSteak, 1.0f, 22.0f, 1, 0);
    PlatLoadScript("key ENTER\n"); // the message waits for a key
    // A refused accumulation gives 0, and the statement that would follow a successful one is not
    // printed.
    EXPECT_EQ(m_member->AccumulatePromoCardPoints("P404", 12), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{GetResText(384)}));
    EXPECT_EQ(Spool(m_share).find("Carte:"), std::string::npos);
}

TEST_F(MemberScreensFlow, AccountButtonsFollowTheRights) {
    // A hidden button's place does nothing when touched.
    const struct {
        const char* name;
        uint8_t profile118;
        uint8_t chargeMode; // option byte 77
        std::string tap;
        Words sent;
    } cases[] = {
        {"File", 0, 37, kFileButton + kExitButton, {"GETCATEGMEMBRES", "GETCLUBMEMBER"}},
        {"File without 0x04", 0x04, 37, kFileButton, {}},
        {"Payment without 0x02", 0x02, 37, kPaymentButton, {}},
        {"Print balance without 0x02", 0x02, 37, kBalanceButton, {}},
        {"Invoice", 0, 37, "tap 40 273\n", {"RAPPORTPERIODEMEMBRE", "GETMEMBREREPORTRESULT"}},
        {"Invoice without 0x08", 0x08, 37, "tap 40 273\n", {}},
        {"Prepaid without a charge mode", 0, 0, "tap 198 216\n", {}},
    };
    StartWith("");
    size_t logged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& record = FetchUnderRights(c.profile118, c.chargeMode);
        ++logged;
        int32_t id = kSampleMemberId;
        // The common exit tap ends the account screen. If a hidden button reacted after all, that
        // tap would go to the screen it opened and the script would run out.
        PlatLoadScript((c.tap + kExitButton).c_str());
        ASSERT_NO_THROW(m_member->RunAccountScreen(record, id));
        const Words all = Keywords(logged + c.sent.size());
        EXPECT_EQ(Words(all.begin() + static_cast<long>(logged), all.end()), c.sent);
        logged += c.sent.size();
    }
}

TEST_F(MemberScreensFlow, AccountButtonsDrawnPerRight) {
    // The eight cells of the grid: a hidden button leaves its cell as the
    // screen without any button (no account right at all, bit 0x01) shows
    // it; a drawn one changes it.
    const struct {
        const char* name;
        int32_t column, row;
    } cells[] = {
        {"File", 0, 0},     {"Payment", 1, 0}, {"Prepaid", 2, 0},  {"Print balance", 0, 1},
        {"Detailed", 1, 1}, {"Summary", 2, 1}, {"Invoice", 0, 2}, {"Items", 1, 2},
    };
    // A set bit hides a group of buttons: 0x04 the file, 0x02 both payments and the balance
    // printout, 0x08 the four reports. A charge mode of 0 hides the prepaid button alone.
    const struct {
        const char* name;
        uint8_t profile118;
        uint8_t chargeMode; // option byte 77
        std::vector<bool> shown;
    } cases[] = {
        {"every right", 0, 37, {true, true, true, true, true, true, true, true}},
        {"without 0x04", 0x04, 37, {false, true, true, true, true, true, true, true}},
        {"without 0x02", 0x02, 37, {true, false, false, false, true, true, true, true}},
        {"without 0x08", 0x08, 37, {true, true, true, true, false, false, false, false}},
        {"without a charge mode", 0, 0, {true, true, false, true, true, true, true, true}},
    };
    // Four edges enclose three columns and three rows. A cell reaches from its own edge up to, but
    // not including, the next, so a pixel belongs to one cell.
    constexpr int32_t kColumns[4] = {3, 80, 159, 236};
    constexpr int32_t kRowLines[4] = {202, 231, 259, 288};
    StartWith("");
    const auto shoot = [&](uint8_t profile118, uint8_t chargeMode) {
        auto& record = FetchUnderRights(profile118, chargeMode);
        int32_t id = kSampleMemberId;
        // Both pictures must start from the same blank screen, or leftovers could make a cell look
        // drawn.
        ClearScreen();
        PlatLoadScript(("shot account_rights\n" + kExitButton).c_str());
        EXPECT_NO_THROW(m_member->RunAccountScreen(record, id));
        std::vector<uint16_t> pixels;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(PlatReadPng565(m_share.Join("account_rights.png"), &pixels, &width, &height), 1);
        // Gives the vector a full screen of 240 by 320 pixels, so that the indexes used below stay
        // within it even if the picture could not be read.
        pixels.resize(240 * 320);
        return pixels;
    };
    // Serves as the background of the comparison: with bit 0x01 set the screen appears without its
    // buttons but with everything else.
    const std::vector<uint16_t> bare = shoot(0x01, 37);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint16_t> pixels = shoot(c.profile118, c.chargeMode);
        for (size_t k = 0; k < std::size(cells); ++k) {
            const auto& cell = cells[k];
            // One pixel that differs from the bare screen is enough to call the cell drawn; the
            // look of the button is left to the reference pictures.
            bool drawn = false;
            for (int32_t y = kRowLines[cell.row]; y < kRowLines[cell.row + 1]; ++y)
                for (int32_t x = kColumns[cell.column]; x < kColumns[cell.column + 1]; ++x)
                    drawn = drawn || pixels[static_cast<size_t>(y * 240 + x)] !=
                                         bare[static_cast<size_t>(y * 240 + x)];
            EXPECT_EQ(drawn, c.shown[k]) << cell.name;
        }
    }
}

TEST_F(MemberScreensFlow, PromoRequestsThatCannotBeOpenedDoNothing) {
    StartWith("");
    // A "TESTECHO" held open keeps the link busy: no other request opens.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    // The script has no key for a message box, because the promotion requests give up silently
    // here, unlike the member requests, which show a text when the link is busy.
    PlatLoadScript("type P2026001\nkey ENTER\n");
    m_member->ShowPromoCardStatement(nullptr, 0);
    m_member->ClearItemLines();
    m_member->AddItemLine(kSampleItemSteak, 1, 22, 0, 0);
    EXPECT_EQ(m_member->AccumulatePromoCardPoints("P2026001", 12), 0);
    CloseEcho();
    EXPECT_EQ(Spool(m_share).find("Carte:"), std::string::npos);
    EXPECT_TRUE(Messages().empty());
    // The echo is the sole entry in the log, so neither the statement nor the accumulation reached
    // the server.
    EXPECT_EQ(Keywords(1), (Words{"TESTECHO"}));
}

TEST_F(MemberScreensFlow, PrepaidPaymentGoesToThePrepaidAccount) {
    StartWith("");
    auto& record = m_member->GetMemberRecord();
    ASSERT_EQ(m_member->FetchMember(kSampleMemberCode, &record, 1), kSampleMemberId);
    int32_t id = kSampleMemberId;
    // Taps the prepaid button, at the right of the payment button, and settles 25.00 in cash.
    PlatLoadScript(("tap 198 216\n" + PayCash("2500") + kExitButton).c_str());
    ASSERT_NO_THROW(m_member->RunAccountScreen(record, id));
    // The prepaid balance was 0.00 before, and the fetch after the payment brings the 25.00 into
    // the same record.
    EXPECT_DOUBLE_EQ(record.GetFloat(M::kPrepaidBalance), 25.0);
    const std::vector<std::string> log = WaitLog(4);
    // The steps are those of a payment on account, with the prepaid keyword in place of the
    // ordinary one and another mode as the source of the transfer.
    EXPECT_EQ(Keywords(4),
              (Words{"GETCLUBMEMBER", "PAYPREPAIDCLUBMEMBER", "TRANSFERPAYMENT", "GETCLUBMEMBER"}));
    EXPECT_NE(JsonField(log[1], "note").find("id 42 amount 25.00"), std::string::npos);
    EXPECT_NE(JsonField(log[2], "note").find("from 36"), std::string::npos)
        << JsonField(log[2], "note");
    // The receipt names the member-charge mode and the new prepaid total.
    EXPECT_NE(Spool(m_share).find("[ST] [/ST]  $25.00   [CR][LF][LF]"), std::string::npos);
}
