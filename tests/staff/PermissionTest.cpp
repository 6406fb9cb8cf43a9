// The permission check with manager override, the identification keypad and
// the password question, driven on the headless screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StaffTestSupport.h"
#include "link/LinkScreenFixture.h"

namespace {

// This is an operation number, while the two constants below are profile numbers, so the equal
// zeros are unrelated. Byte 28 of the profile decides this operation.
constexpr int32_t kVoid = 0;
constexpr int32_t kManagerProfile = 0;
constexpr int32_t kWaiterProfile = 1;

// Employees are stored from 0 but typed from 1, so entry 1 on the keypad means employee 0. The
// current employee is the waiter, who lacks the right to void, so the override cases have to find
// somebody else.
class Permission : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        // The list is static and outlives a test, so it is emptied for the tests that count its
        // texts.
        RecordingPanel::Texts().clear();
        SetMessagePanelMaker(RecordingPanel::Make);
        table = std::make_unique<CEmployeeTable>();
        // The waiter may not void; every other profile may.
        table->GetProfileTable().At(kWaiterProfile).SetInt8(28, 1);
        PutEmployee(*table, 0, "Marie", "1000", "123", kManagerProfile);
        PutEmployee(*table, 1, "Paul", "1001", "", kWaiterProfile);
        // Employees 11 and 20 keep numbers and codes apart: entry 12 must find employee 11 by
        // number, entry 0012 employee 20 by code.
        PutEmployee(*table, 11, "Douze", "1012", "5", kManagerProfile);
        PutEmployee(*table, 20, "Code", "0012", "9", kManagerProfile);
        // An employee without a PIN: his number 31, his code and his card are all refused although
        // his record exists.
        PutEmployee(*table, 30, "Systeme", "8315", "", kManagerProfile);
        // Two employees share a code, to show that the lower number is the one found.
        PutEmployee(*table, 40, "Premier", "7777", "1", kManagerProfile);
        PutEmployee(*table, 41, "Second", "7777", "2", kManagerProfile);
        table->SetCurrent(1);
    }

    ConfigRecordsGuard config;
    EnglishStation english;
    std::unique_ptr<CEmployeeTable> table;
};

// The empty script has no key to answer a prompt with. The authoriser starts at 123 to show that
// it is overwritten with -99, which stands for the current employee himself.
TEST_F(Permission, OwnRightAsksNobody) {
    table->SetCurrent(0);
    int32_t authoriser = 123;
    Script("");
    EXPECT_EQ(RunCall([&] { return table->CheckPermission(kVoid, -99, &authoriser); }), 1);
    EXPECT_EQ(authoriser, -99);
    EXPECT_EQ(table->GetPermittedEmployee(), -99);
}

// The start value -7 shows that the authoriser is written on success and left alone on refusal.
// The permitted employee is set once somebody is identified, even without the right: entry 2 finds
// employee 1, so the result is 0 but the permitted employee is 1.
TEST_F(Permission, ManagerOverride) {
    struct Case {
        const char* what;
        std::string script;
        bool card;
        int32_t result;
        int32_t authoriser;
        int32_t permitted;
    };
    // A typed number leads to the password question if the employee has a password. A code or a
    // card identifies without it.
    const Case cases[] = {
        {"number and password", "type 1\nkey ENTER\ntype 123\nkey ENTER\n", false, 1, 0, 0},
        {"wrong password", "type 1\nkey ENTER\ntype 124\nkey ENTER\n", false, 0, -7, -99},
        {"password cancelled", "type 1\nkey ENTER\nkey ESC\n", false, 0, -7, -99},
        {"code, no password", "type 0012\nkey ENTER\n", false, 1, 20, 20},
        {"card, no password", "scan ;1000\n", true, 1, 0, 0},
        {"12 is number 12", "type 12\nkey ENTER\ntype 5\nkey ENTER\n", false, 1, 11, 11},
        {"0 is nobody", "type 0\nkey ENTER\n", false, 0, -7, -99},
        {"201 is nobody", "type 201\nkey ENTER\n", false, 0, -7, -99},
        {"no-PIN employee", "type 31\nkey ENTER\n", false, 0, -7, -99},
        {"free number", "type 150\nkey ENTER\n", false, 0, -7, -99},
        {"unknown code", "type 4242\nkey ENTER\n", false, 0, -7, -99},
        {"cancelled", "key ESC\n", false, 0, -7, -99},
        {"identified without the right", "type 2\nkey ENTER\n", false, 0, -7, 1},
        {"first of a shared code", "type 7777\nkey ENTER\n", false, 1, 40, 40},
    };
    for (const Case& c : cases) {
        if (c.card)
            StartScanner();
        int32_t authoriser = -7;
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return table->CheckPermission(kVoid, -99, &authoriser); }),
                  c.result)
            << c.what;
        EXPECT_EQ(authoriser, c.authoriser) << c.what;
        EXPECT_EQ(table->GetPermittedEmployee(), c.permitted) << c.what;
        // An override does not change who is current: the waiter stays.
        EXPECT_EQ(table->GetCurrent(), 1) << c.what;
        if (c.card)
            StopScanner();
    }
    // The refusals above are silent; none of them shows a message.
    EXPECT_TRUE(RecordingPanel::Texts().empty());
}

// With -1 the check does not fall back on the current employee, so it prompts although employee 0
// holds the right.
TEST_F(Permission, NoEmployeeAndUnknownOperationAlwaysPrompt) {
    table->SetCurrent(0); // he holds the right himself
    int32_t authoriser = -7;
    Script("key ESC\n");
    EXPECT_EQ(RunCall([&] { return table->CheckPermission(kVoid, -1, &authoriser); }), 0);
    EXPECT_EQ(table->GetPermittedEmployee(), -1);
    Script("type 1\nkey ENTER\ntype 123\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return table->CheckPermission(kVoid, -1, &authoriser); }), 1);
    EXPECT_EQ(authoriser, 0);
    // Operation 25 exists for nobody: one prompt, then the refusal.
    Script("type 1\nkey ENTER\ntype 123\nkey ENTER\n");
    // The identification succeeds, so the permitted employee becomes 0 although the operation is
    // refused. The null pointer shows that a caller may do without the authoriser.
    EXPECT_EQ(RunCall([&] { return table->CheckPermission(25, -99, nullptr); }), 0);
    EXPECT_EQ(table->GetPermittedEmployee(), 0);
}

TEST_F(Permission, PromptEmployeeWithAPresetEmployee) {
    // A preset number is taken as typed: only the password is asked.
    Script("type 5\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(11, 1, 334); }), 11);
    Script("");
    // With 0 as the second argument the password is not asked, so the empty script is enough.
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(11, 0, 334); }), 11);
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(30, 1, 334); }), -1);  // no-PIN
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(150, 1, 334); }), -1); // free
    // Unlike -99, which opens the keypad, -5 is taken as a number and refused as out of range,
    // like 200 below.
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(-5, 1, 334); }), -1);
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(200, 1, 334); }), -1);
}

TEST_F(Permission, CardOnlyIdentificationRefusesTypedEntries) {
    g_settings.GetData()[540] = 1;
    Script("type 1\nkey ENTER\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(-99, 1, 334); }), -1);
    Script("key ESC\nkey ENTER\n");
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(-99, 1, 334); }), -1);
    Script("key ENTER\n");
    // A preset number counts as a typed entry too, so employee 0 is refused even though no
    // password is asked for.
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(0, 0, 334); }), -1);
    // ASSERT ends the test on a wrong count, because the loop below would pass on an empty list.
    ASSERT_EQ(RecordingPanel::Texts().size(), 3u);
    for (const std::string& text : RecordingPanel::Texts())
        EXPECT_EQ(text, "Please use\ryour ID.");
    // A card still identifies.
    StartScanner();
    Script("scan ;1001\n");
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(-99, 1, 334); }), 1);
}

// An entry is compared after the cut to 3 digits, so 1234 matches 123 but 12 does not. A card has
// to lead to the employee asked about: code 7777 leads to 40, so it fails for 41.
TEST_F(Permission, CheckPasswordCases) {
    struct Case {
        const char* what;
        int32_t employee;
        std::string script;
        bool card;
        int32_t result;
    };
    const Case cases[] = {
        {"no password", 1, "", false, 1},
        {"right password", 0, "type 123\nkey ENTER\n", false, 1},
        {"longer entry is cut to 3 digits", 0, "type 1234\nkey ENTER\n", false, 1},
        {"wrong password", 0, "type 12\nkey ENTER\n", false, 0},
        {"cancel", 0, "key ESC\n", false, 0},
        {"own card", 0, "scan ;1000\n", true, 1},
        {"another's card", 0, "scan ;1001\n", true, 0},
        {"card of the first of a shared code", 40, "scan ;7777\n", true, 1},
        {"card of the second of a shared code", 41, "scan ;7777\n", true, 0},
        {"no-PIN card", 0, "scan ;8315\n", true, 0},
    };
    for (const Case& c : cases) {
        if (c.card)
            StartScanner();
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return table->CheckPassword(0, c.employee); }), c.result) << c.what;
        if (c.card)
            StopScanner();
    }
}

// Up to 3 digits are a number, less one: 012 gives employee 11. Four are a code. A card is read as
// a code from its first 4 characters, so 100012 gives 1000, and a card with 12 is too short.
TEST_F(Permission, IdentificationRules) {
    struct Case {
        const char* text;
        int32_t fromCard;
        int32_t employee;
        bool byNumber;
    };
    const Case cases[] = {
        {"1", 0, 0, true},      {"012", 0, 11, true},   {"2", 0, 1, true},
        {"0", 0, -1, false},    {"201", 0, -1, false},  {"31", 0, -1, false},
        {"150", 0, -1, false},  {"1000", 0, 0, false},  {"0012", 0, 20, false},
        {"8315", 0, -1, false}, {"7777", 0, 40, false}, {"10000", 0, -1, false},
        {"", 0, -1, false},     {"1a", 0, -1, false},   {"100012", 1, 0, false},
        {"12", 1, -1, false},   {"0012", 1, 20, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails unless IdentifyEmployee
        // writes it, also when nobody is found.
        bool byNumber = !c.byNumber;
        EXPECT_EQ(table->IdentifyEmployee(c.text, c.fromCard, &byNumber), c.employee) << c.text;
        EXPECT_EQ(byNumber, c.byNumber) << c.text;
    }
    // A code of 3 characters matches nothing, even typed as 4.
    PutEmployee(*table, 50, "Court", "123", "", kManagerProfile);
    EXPECT_EQ(table->FindByCode("123"), -1);
    EXPECT_EQ(table->FindByCode("123 "), -1);
}

TEST_F(Permission, ScreensOfTheKeypads) {
    // The recording panel set in SetUp is taken out before the real one is installed for the
    // pictures.
    SetMessagePanelMaker(nullptr);
    InstallMessagePanel();
    // The identification keypad echoes the typed digits as stars.
    Script("type 12\nshot prompt_employee\nkey ESC\n");
    EXPECT_EQ(RunCall([&] { return table->PromptEmployee(-99, 1, 334); }), -1);
    ExpectShotIn("staff", "prompt_employee");
    // The password keypad shows the employee's name as its caption.
    Script("type 1\nshot check_password\nkey ESC\n");
    // The picture is taken before ESC closes the keypad, and the cancelled question then counts as
    // a wrong password.
    EXPECT_EQ(RunCall([&] { return table->CheckPassword(0, 0); }), 0);
    ExpectShotIn("staff", "check_password");
}

} // namespace
