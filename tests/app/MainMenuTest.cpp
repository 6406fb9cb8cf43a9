// The main menu of a pass: its shortcut buttons, extra buttons, title and
// entry, the choices taken for the employee, and what a pass ends with,
// driven on the headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "agenda/AgendaConfig.h"
#include "app/MainLoop.h"
#include "app/MainMenu.h"
#include "app/MainMenuPass.h"
#include "billing/PaymentModeTable.h"
#include "delivery/DeliverySettings.h"
#include "display/InputWait.h"
#include "link/LinkScreenFixture.h"
#include "payments/RoomLink.h"
#include "staff/StaffTestSupport.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

namespace {

// The employee is stored with profile 6, so a right changed in that profile counts for the
// employee every test of the menu runs as.
constexpr int32_t kEmployee = 3;
constexpr int32_t kProfile = 6;

// Zeroes a record's bytes while it lives and puts them back after.
template <typename Record> class ZeroedRecord {
public:
    // Copies the bytes before clearing them: the member initialisers run ahead of the constructor
    // body, so m_saved holds the old content when the memset starts.
    explicit ZeroedRecord(Record& record)
        : m_record(record), m_saved(record.GetData(), record.GetData() + record.GetDataSize()) {
        std::memset(record.GetData(), 0, m_saved.size());
    }
    // Writes back through the kept reference, so the record must outlive this object. The records
    // used below are globals, which do.
    ~ZeroedRecord() { std::memcpy(m_record.GetData(), m_saved.data(), m_saved.size()); }

private:
    Record& m_record;
    std::vector<uint8_t> m_saved;
};

// A new fixture object is made for each test, so login and session start fresh. The guard members
// are built before SetUp and destroyed after TearDown, so the zeroed records cover both and are
// put back last.
class MainMenu : public LinkScreen {
protected:
    // The base fixture is set up first. Message panels are then replaced by a recording kind, so a
    // test can compare the texts that were shown. The same employee becomes the current one and
    // the payment one.
    void SetUp() override {
        LinkScreen::SetUp();
        RecordingPanel::Texts().clear();
        SetMessagePanelMaker(RecordingPanel::Make);
        ResetEmployees();
        PutEmployee(g_employeeTable, kEmployee, "Claire Dumas", "1004", "", kProfile);
        g_employeeTable.SetCurrent(kEmployee);
        g_employeeTable.SetPaymentEmployee(kEmployee);
        g_lastPhone[0] = '\0';
    }
    // g_lastPhone is a plain global that no ZeroedRecord covers, so it is emptied by hand here as
    // well as in SetUp. Otherwise a kept number could bring up the last number shortcut in another
    // test.
    void TearDown() override {
        g_lastPhone[0] = '\0';
        ResetEmployees();
        LinkScreen::TearDown();
    }
    // Returns a reference into the live table, so a byte changed through it takes effect at the
    // next menu call without putting the employee again.
    JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(kProfile); }
    static void SetBit(uint8_t* bytes, size_t offset, uint8_t mask) { bytes[offset] |= mask; }

    // Builds the pass's keypad and window as the loop does and chooses.
    int32_t Choose(MenuPass& pass, const std::string& script) {
        CScreenWindow window(1, 0, 0, 0);
        // The title comes from the session's service mode, so a test must set session.serviceMode
        // before it calls Choose.
        CKeypadBox keypad(static_cast<int32_t>(GetMenuTitleResId(pass.session.serviceMode)), "");
        pass.keypad = &keypad;
        // The script has to be in place before the call starts, since the menu takes its input
        // from it while ChooseMenuValue runs.
        Script(script);
        RunCall([&] {
            ChooseMenuValue(pass, window);
            return 0;
        });
        // The keypad is local and ends with this function, so its text is copied for tests that
        // look at what was typed. The pointer in the pass is cleared for the same reason: a test
        // that goes on to AfterMenuChoice must give the pass a keypad of its own.
        m_keypadText = keypad.GetText();
        pass.keypad = nullptr;
        return pass.choice;
    }

    ConfigRecordsGuard config;
    // With these four records at zero, a shortcut or button that depends on them appears only
    // because the test set the byte for it.
    ZeroedRecord<CDeliverySettings> delivery{g_deliverySettings};
    ZeroedRecord<CAgendaConfig> agenda{g_agendaConfig};
    ZeroedRecord<CRoomLink> room{g_roomLink};
    ZeroedRecord<CPaymentModeTable> payModes{g_paymentModes};
    EnglishStation english;
    LoginState login;
    SessionState session;
    std::string m_keypadText;
};

// Takes each shortcut through hidden, shown and hidden again. While shown, a tap on its middle
// must answer with its value; once hidden, the same tap must do nothing.
TEST_F(MainMenu, ShortcutButtonsAppearByTheirConditionAndAnswerWithTheirValue) {
    struct Case {
        const char* what;
        int32_t index;
        int32_t value;
        int32_t rect[4];
        int32_t mode;
        std::function<void(JobProfileRecord&)> on;
        // Hides the shortcut while the rest of what "on" did stays in place, either by a profile
        // byte that overrules it or by spoiling the condition itself. This shows that one
        // condition alone is not enough.
        std::function<void(JobProfileRecord&)> offAgain;
    };
    const Case cases[] = {
        {"auto exit",
         kShortcutAutoExit,
         8,
         {175, 30, 236, 61},
         0,
         [](JobProfileRecord&) { g_settings.GetData()[193] = 1; },
         [](JobProfileRecord& p) { p.SetInt8(93, 1); }},
        {"CMD",
         kShortcutCmd,
         9,
         {175, 3, 236, 30},
         0,
         [](JobProfileRecord&) { g_settings.GetData()[31] = 3; },
         [](JobProfileRecord&) { g_settings.GetData()[31] = 1; }},
        {"room check",
         kShortcutRoomCheck,
         10,
         {114, 30, 175, 61},
         0,
         [](JobProfileRecord&) { g_roomLink.GetData()[0] = 2; },
         [](JobProfileRecord& p) {
             // The right to charge rooms with the room payment mode active.
             p.SetInt8(119, 1);
             // Entry 35 of a table with 364 bytes an entry: it starts at byte 35 * 364 = 12740,
             // and the field's offset is added to that.
             g_paymentModes.GetData()[35 * 364 + PaymentModeRecord::kRestriction] = 1;
         }},
        {"agenda",
         kShortcutAgenda,
         108,
         {114, 3, 175, 30},
         0,
         [](JobProfileRecord&) { g_agendaConfig.GetData()[150] = 4; },
         [](JobProfileRecord& p) { p.SetUInt8(151, 4); }},
        {"last number",
         kShortcutLastNumber,
         107,
         {53, 30, 114, 61},
         1,
         [](JobProfileRecord&) {
             // Two things are needed: the delivery setting and a complete number. With the digit
             // setting at zero, the seven digits of 5551234 are enough and the six of 555123 are
             // not.
             g_deliverySettings.GetData()[DeliverySettingsRecord::kLastNumber] = 1;
             std::strcpy(g_lastPhone, "5551234");
         },
         [](JobProfileRecord&) { std::strcpy(g_lastPhone, "555123"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the settings and the profile are cleared between cases. Room, agenda and delivery
        // bytes set by earlier cases stay, which does not matter because each case asks about its
        // own index and taps its own rectangle.
        std::memset(g_settings.GetData(), 0, CSettings::kSize);
        std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
        EXPECT_FALSE(IsMenuShortcutShown(c.index, c.mode));
        c.on(Profile());
        EXPECT_TRUE(IsMenuShortcutShown(c.index, c.mode));
        const MenuShortcut& s = kMenuShortcuts[c.index];
        EXPECT_EQ(std::vector<int32_t>({s.x1, s.y1, s.x2, s.y2}),
                  std::vector<int32_t>(c.rect, c.rect + 4));
        EXPECT_EQ(s.value, c.value);
        // The middle of the rectangle keeps clear of the edges that neighbouring shortcuts share.
        // For auto exit, (175 + 236) / 2 = 205 and (30 + 61) / 2 = 45 give "tap 205 45".
        const std::string tap = "tap " + std::to_string((s.x1 + s.x2) / 2) + " " +
                                std::to_string((s.y1 + s.y2) / 2) + "\n";
        session.serviceMode = c.mode;
        MenuPass shown(login, session);
        EXPECT_EQ(Choose(shown, tap), c.value);
        c.offAgain(Profile());
        EXPECT_FALSE(IsMenuShortcutShown(c.index, c.mode));
        // A hidden shortcut takes no tap.
        MenuPass hidden(login, session);
        // The key after the tap is what ends the choice, so 27, the code of Escape, shows that the
        // tap was passed over. If the shortcut still answered, its own value would come back.
        EXPECT_EQ(Choose(hidden, tap + "key ESC\n"), 27);
    }
    // Last number is a delivery shortcut only.
    g_deliverySettings.GetData()[DeliverySettingsRecord::kLastNumber] = 1;
    std::strcpy(g_lastPhone, "5551234");
    EXPECT_FALSE(IsMenuShortcutShown(kShortcutLastNumber, 0));
    EXPECT_TRUE(IsMenuShortcutShown(kShortcutLastNumber, 2));
    // With an area code the number may have 1 to the configured digits.
    g_deliverySettings.GetData()[DeliverySettingsRecord::kPhoneDigits] = 10;
    std::strcpy(g_lastPhone, "5145551234");
    EXPECT_TRUE(IsMenuShortcutShown(kShortcutLastNumber, 1));
    // The ten digits of 5145551234 just fit a limit of 10 and are one too many for a limit of 9.
    g_deliverySettings.GetData()[DeliverySettingsRecord::kPhoneDigits] = 9;
    EXPECT_FALSE(IsMenuShortcutShown(kShortcutLastNumber, 1));
}

// Compares the whole list of button values, so a missing button, an extra one or a changed order
// all fail the case.
TEST_F(MainMenu, ExtraButtonsFollowTheModeAndTheRights) {
    struct Case {
        const char* what;
        int32_t mode;
        std::function<void(JobProfileRecord&)> set;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {"tables, least rights", 0, [](JobProfileRecord&) {}, {1, 2, 3, 5, 7, 12}},
        {"cashier", 3, [](JobProfileRecord& p) { p.SetInt8(132, 2); }, {1, 2, 3, 5, 7, 12}},
        {"no tables, quick service or take-out",
         0,
         [](JobProfileRecord& p) {
             // These profile bytes forbid instead of grant: zero leaves the buttons in place. Set
             // together they take 1, 3 and 5 out of the first case's list 1, 2, 3, 5, 7, 12 and
             // leave 2, 7, 12.
             p.SetInt8(51, 1);
             p.SetInt8(29, 1);
             p.SetInt8(145, 1);
         },
         {2, 7, 12}},
        {"delivery", 1, [](JobProfileRecord&) {}, {102, 103, 104, 2, 3, 5, 106}},
        {"delivery without voids",
         2,
         [](JobProfileRecord& p) { p.SetInt8(28, 1); },
         {102, 103, 104, 2, 3, 5}},
        {"delivery with dispatch",
         2,
         [](JobProfileRecord&) { g_deliverySettings.GetData()[23] = 2; },
         {101, 104, 2, 3, 5, 105}},
        {"every right",
         0,
         [](JobProfileRecord& p) {
             g_settings.GetData()[28] = 2; // take-out and invoices
             g_commerceSetup.GetData()[450] = 0x02;
             p.SetInt8(139, 2);
             p.SetUInt8(156, 1);
             // With 2 in this byte the list ends in 200 and 201. With 1, as in the next case, only
             // 201 is there, and in mode 3 the same 2 adds neither, as the cashier case shows.
             p.SetInt8(132, 2);
         },
         {1, 2, 3, 4, 5, 11, 14, 7, 12, 6, 200, 201}},
        {"requisition only",
         0,
         [](JobProfileRecord& p) { p.SetInt8(132, 1); },
         {1, 2, 3, 5, 7, 12, 201}},
        {"queue lane by the commerce setup",
         0,
         [](JobProfileRecord& p) {
             // Here 1 brings button 11 together with byte 526 of the commerce setup. The case with
             // every right has 2 in this byte and gets button 11 while byte 526 is zero.
             p.SetInt8(139, 1);
             g_commerceSetup.GetData()[526] = 1;
         },
         {1, 2, 3, 5, 11, 7, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four records that the cases touch are cleared each time, so a case lists everything
        // it needs and the order of the cases does not matter.
        std::memset(g_settings.GetData(), 0, CSettings::kSize);
        std::memset(g_commerceSetup.GetData(), 0, CCommerceSetup::kSize);
        std::memset(g_deliverySettings.GetData(), 0, g_deliverySettings.GetDataSize());
        std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
        c.set(Profile());
        MenuButton buttons[kMenuButtonCapacity];
        // Only the first "count" entries belong to this call, so the loop below stops there and
        // not at the capacity.
        const int32_t count = ListMenuButtons(c.mode, buttons, kMenuButtonCapacity);
        std::vector<int32_t> values;
        for (int32_t i = 0; i < count; ++i)
            values.push_back(buttons[i].value);
        EXPECT_EQ(values, c.values);
    }
    // A bartender's quick service is the bar service.
    std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
    MenuButton buttons[kMenuButtonCapacity];
    // With a zeroed profile the list starts 1, 2, 3, so entry 2 is the button with value 3. Only
    // its label changes with the role below: 105 becomes 124.
    int32_t count = ListMenuButtons(0, buttons, kMenuButtonCapacity);
    EXPECT_EQ(buttons[2].labelResId, 105u);
    Profile().SetInt8(JobProfileRecord::kRoleCode, 2);
    count = ListMenuButtons(0, buttons, kMenuButtonCapacity);
    // The array still holds the entries of the call before. Without this check a shorter list
    // would leave an old entry 2 to be compared.
    ASSERT_GE(count, 3);
    EXPECT_EQ(buttons[2].labelResId, 124u);
}

// Taps each of the eight places in a pass of its own and expects the value that ListMenuButtons
// gives at the same index, which ties the drawn order to the listed order.
TEST_F(MainMenu, KeypadHoldsTheFirstEightButtons) {
    // Twelve buttons apply: the eighth (Member) is the last one shown, and
    // the requisitions are missing.
    g_settings.GetData()[28] = 2;
    g_commerceSetup.GetData()[450] = 0x02;
    Profile().SetInt8(139, 2);
    Profile().SetUInt8(156, 1);
    Profile().SetInt8(132, 2);
    // The extra buttons stand 27 pixels apart at the right of the keypad.
    for (int32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        MenuButton buttons[kMenuButtonCapacity];
        ListMenuButtons(0, buttons, kMenuButtonCapacity);
        MenuPass pass(login, session);
        // The added 11 puts the tap inside the button and not on its upper edge. The first button
        // is tapped at 61 + 35 + 11 = 107 and the eighth at 107 + 189 = 296.
        const int32_t y = 61 + 35 + 27 * i + 11;
        EXPECT_EQ(Choose(pass, "tap 185 " + std::to_string(y) + "\n"), buttons[i].value);
    }
    MenuPass below(login, session);
    // Where a ninth button would be tapped: 107 + 216 = 323, below the last screen row, 319.
    // Nothing answers there, so the Escape key ends the choice with 27.
    const int32_t y = 61 + 35 + 27 * 8 + 11;
    EXPECT_EQ(Choose(below, "shot menu_mode0_eight\ntap 185 " + std::to_string(y) + "\nkey ESC\n"),
              27);
    ExpectShotIn("app", "menu_mode0_eight");
}

TEST_F(MainMenu, TitleFollowsTheModeAndTheTablesRight) {
    struct Case {
        int32_t mode;
        int8_t noTables;
        uint32_t title;
    };
    // The noTables flag changes the title in mode 0 only, from 122 to 463. Mode 2 keeps the
    // delivery title 462 with the flag set, and mode 3 has 463 without it.
    const Case cases[] = {{0, 0, 122}, {0, 1, 463}, {1, 0, 462}, {2, 1, 462}, {3, 0, 463}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Profile().SetInt8(51, c.noTables);
        EXPECT_EQ(GetMenuTitleResId(c.mode), c.title);
    }
}

TEST_F(MainMenu, TimeOutKeepsTheTypedTextForTheNextPass) {
    MenuPass first(login, session);
    // The scripted wait of 31000 runs past this limit, which counts in larger units. The choice
    // then comes back as -1, with the typed 42 still in the keypad.
    SetInputTimeout(30);
    EXPECT_EQ(Choose(first, "type 42\nwait 31000\n"), -1);
    {
        // Choose has already destroyed its own keypad, so another one is loaded with the kept
        // text. AfterMenuChoice takes the text from it, turns the choice -1 into 0 and leaves the
        // pass active. The keypad has to live until that call returns.
        CKeypadBox keypad(122, "");
        keypad.SetText(m_keypadText.c_str());
        first.keypad = &keypad;
        AfterMenuChoice(first);
    }
    EXPECT_EQ(first.choice, 0);
    EXPECT_EQ(first.active, 1);
    EXPECT_STREQ(session.carriedText, "42");

    // The next pass offers it again, and it is used only once.
    MenuPass second(login, session);
    // The keypad starts with the carried 42, so typing 7 gives 427 and Enter answers 13. The
    // carried text must be empty afterwards, or it would turn up again in a third pass.
    EXPECT_EQ(Choose(second, "type 7\nkey ENTER\n"), 13);
    EXPECT_EQ(m_keypadText, "427");
    EXPECT_STREQ(session.carriedText, "");
}

// The scripts here are empty: each choice must be made from the session, the pass or the profile
// before the menu waits for input.
TEST_F(MainMenu, ChoicesTakenWithoutTheMenu) {
    // A forced choice comes before a first choice, which makes the pass one-shot.
    session.forcedChoice = 105;
    MenuPass forced(login, session);
    forced.firstChoice = 3;
    EXPECT_EQ(Choose(forced, ""), 105);
    EXPECT_EQ(forced.oneShot, 0);
    // The session is shared by all passes of this test, so the forced choice is cleared by hand.
    // The next pass then has only its first choice to go by.
    session.forcedChoice = 0;
    MenuPass first(login, session);
    first.firstChoice = 3;
    EXPECT_EQ(Choose(first, ""), 3);
    EXPECT_EQ(first.oneShot, 1);

    // A driver gets his deliveries at once, with auto exit.
    Profile().SetInt8(JobProfileRecord::kRoleCode, 6);
    struct Case {
        uint8_t deliveryMode;
        int32_t choice;
        int32_t autoExit;
    };
    // Delivery byte 0 leads to 103 and 2 to 105, both with auto exit switched on. Byte 1 gives -1,
    // the same value as a time-out, and leaves auto exit as it was.
    for (const Case& c : {Case{0, 103, 1}, Case{2, 105, 1}, Case{1, -1, 0}}) {
        SCOPED_TRACE(c.deliveryMode);
        g_deliverySettings.GetData()[23] = c.deliveryMode;
        // Put back to 0 for each case, so that a 1 afterwards can only have come from the choice.
        session.autoExit = 0;
        MenuPass driver(login, session);
        EXPECT_EQ(Choose(driver, ""), c.choice);
        EXPECT_EQ(session.autoExit, c.autoExit);
    }
}

// Does by hand what Choose does, because AfterMenuChoice has to work on the same keypad that took
// the tap.
TEST_F(MainMenu, LastNumberOpensTheKeptTelephone) {
    g_deliverySettings.GetData()[DeliverySettingsRecord::kLastNumber] = 1;
    std::strcpy(g_lastPhone, "5551234");
    session.serviceMode = 1;
    MenuPass pass(login, session);
    CScreenWindow window(1, 0, 0, 0);
    CKeypadBox keypad(462, "");
    pass.keypad = &keypad;
    // The middle of the last number rectangle: (53 + 114) / 2 = 83 and (30 + 61) / 2 = 45.
    Script("tap 83 45\n");
    RunCall([&] {
        ChooseMenuValue(pass, window);
        return 0;
    });
    // The shortcut answers 107, which this call turns into 13, the answer of Enter, with the kept
    // number in the keypad as if it had been typed.
    AfterMenuChoice(pass);
    EXPECT_EQ(pass.choice, 13);
    EXPECT_STREQ(keypad.GetText(), "5551234");
    EXPECT_EQ(pass.clientMode, 1);
}

// What one pass ends with, for the cases the loop decides itself.
TEST_F(MainMenu, PassEndsByBackAutoExitAndOneShot) {
    struct Case {
        const char* what;
        std::function<void(JobProfileRecord&, SessionState&, LoginState&)> set;
        std::string script;
        // What RunMenuPass returns: 1 keeps the employee logged in for another pass, 0 logs him
        // out.
        int32_t staysLoggedIn;
        int32_t modeAfter;
        int32_t autoExitAfter;
        std::vector<std::string> messages;
    };
    // Unless a case changes them, the service mode is 0 and auto exit is on. The button taps count
    // on the list 1, 2, 3, 5, 7, 12 of a zeroed profile: 27 * 4 gives row 215, the fifth button
    // with value 7, and 27 * 2 gives row 161, the third with value 3.
    const Case cases[] = {
        {"Back logs out",
         [](JobProfileRecord&, SessionState&, LoginState&) {},
         "key ESC\n",
         0,
         0,
         1,
         {}},
        {"Back from the chosen delivery returns to the tables",
         [](JobProfileRecord&, SessionState& s, LoginState&) { s.serviceMode = 2; },
         "key ESC\n",
         1,
         0,
         1,
         {}},
        // Member: its code box left with nothing entered.
        {"a menu action with auto exit logs out",
         [](JobProfileRecord&, SessionState&, LoginState&) {},
         "tap 185 " + std::to_string(61 + 35 + 27 * 4 + 11) + "\nkey ENTER\n",
         0,
         0,
         1,
         {}},
        {"a menu action without auto exit keeps the employee",
         [](JobProfileRecord&, SessionState& s, LoginState&) { s.autoExit = 0; },
         "tap 185 " + std::to_string(61 + 35 + 27 * 4 + 11) + "\nkey ENTER\n",
         1,
         0,
         0,
         {}},
        {"Auto exit turned off keeps the employee",
         [](JobProfileRecord&, SessionState&, LoginState&) { g_settings.GetData()[193] = 1; },
         "tap 205 45\n",
         1,
         0,
         0,
         {}},
        {"Auto exit turned on logs out",
         [](JobProfileRecord&, SessionState& s, LoginState&) {
             // This byte brings up the Auto exit button that the script taps. The tap flips the
             // state: from 0 to 1 the pass logs out, while the case before goes from 1 to 0 and
             // stays.
             g_settings.GetData()[193] = 1;
             s.autoExit = 0;
         },
         "tap 205 45\n",
         0,
         0,
         1,
         {}},
        {"a one-shot pass that did nothing logs out",
         [](JobProfileRecord& p, SessionState& s, LoginState&) {
             p.SetInt8(111, 2); // starts in take-out
             // With auto exit off, the logout must come from the pass being one-shot. An ordinary
             // menu action with auto exit off, two cases after the first Back cases, keeps the
             // employee.
             s.autoExit = 0;
         },
         "tap 206 303\n", // Exit of the take-out list
         0,
         0,
         0,
         {}},
        {"Functions at the login is a one-shot pass with auto exit",
         [](JobProfileRecord&, SessionState&, LoginState& l) { l.loginService = 1; },
         "tap 198 302\n", // Exit of the manager menu
         0,
         0,
         1,
         {}},
        {"a refused station access cancels the choice",
         [](JobProfileRecord&, SessionState& s, LoginState&) {
             g_timeClockConfig.GetData()[16] = 1; // punching in is required
             // Auto exit is off, so the result 1 shows that the refusal itself does not log the
             // employee out. The Enter key in the script closes the message.
             s.autoExit = 0;
         },
         "tap 185 " + std::to_string(61 + 35 + 27 * 2 + 11) + "\nkey ENTER\n",
         1,
         0,
         0,
         {"You are not clocked in\rClaire Dumas"}},
        {"no access",
         [](JobProfileRecord& p, SessionState&, LoginState&) {
             p.SetInt8(JobProfileRecord::kRoleCode, 7);
         },
         "key ENTER\n",
         0,
         0,
         1,
         {"Access denied!"}},
        {"a driver's deliveries to take, left with Exit",
         [](JobProfileRecord& p, SessionState& s, LoginState&) {
             // The driver's role takes the deliveries without showing the menu, so the script's
             // only tap is already for the list.
             p.SetInt8(JobProfileRecord::kRoleCode, 6);
             s.serviceMode = 1;
         },
         "tap 206 303\n", // Exit of the To deliver list
         0,
         1,
         1,
         {}},
        {"a driver's delivery information comes back as a time-out",
         [](JobProfileRecord& p, SessionState& s, LoginState&) {
             p.SetInt8(JobProfileRecord::kRoleCode, 6);
             // With this byte at 1 the driver's choice is -1, so no menu is waited for and an
             // empty script is enough.
             g_deliverySettings.GetData()[23] = 1;
             s.serviceMode = 1;
         },
         "",
         0,
         1,
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(g_settings.GetData(), 0, CSettings::kSize);
        std::memset(g_timeClockConfig.GetData(), 0, CTimeClockConfig::kSize);
        std::memset(g_deliverySettings.GetData(), 0, g_deliverySettings.GetDataSize());
        std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
        RecordingPanel::Texts().clear();
        // Login and session go back to their defaults before the case's own changes. The call to
        // "set" has to come last, or the auto exit value given here would overwrite the case's.
        login = LoginState{};
        session = SessionState{};
        session.autoExit = 1;
        c.set(Profile(), session, login);
        Script(c.script);
        EXPECT_EQ(RunCall([&] { return RunMenuPass(login, session); }), c.staysLoggedIn);
        EXPECT_EQ(session.serviceMode, c.modeAfter);
        EXPECT_EQ(session.autoExit, c.autoExitAfter);
        EXPECT_EQ(RecordingPanel::Texts(), c.messages);
        // Holds for the case that sets loginService too: the pass uses the request up, so it
        // cannot start Functions again.
        EXPECT_EQ(login.loginService, 0);
    }
}

TEST_F(MainMenu, DeliveryChosenFromTheMenu) {
    // Mode 2: the telephone entry, the delivery label and its buttons.
    g_commerceSetup.GetData()[450] = 0x02;
    // Together with the kept number below, this puts both the Auto exit and the last number
    // shortcut into the picture.
    g_settings.GetData()[193] = 1;
    g_deliverySettings.GetData()[DeliverySettingsRecord::kLastNumber] = 1;
    std::strcpy(g_lastPhone, "5551234");
    session.serviceMode = 2;
    session.autoExit = 1;
    // The picture is taken before Escape, which in mode 2 leads back to the tables: the pass
    // returns 1 and the mode becomes 0.
    Script("shot menu_mode2_delivery\nkey ESC\n");
    EXPECT_EQ(RunCall([&] { return RunMenuPass(login, session); }), 1);
    ExpectShotIn("app", "menu_mode2_delivery");
    EXPECT_EQ(session.serviceMode, 0);
}

TEST_F(MainMenu, SessionSetUpPicksTheServiceMode) {
    struct Case {
        const char* what;
        int8_t role;
        int8_t startService;
        uint8_t deliveryOption;
        int32_t mode;
        int32_t startsInTakeOut;
    };
    // The role goes before the starting service: the cashier has start service 1 and still gets
    // mode 3, and the driver gets mode 1 with start service 0. For other roles, starting in
    // delivery also needs bit 0x02 of the delivery option.
    const Case cases[] = {
        {"waiter", 1, 0, 0x02, 0, 0},
        {"starts in delivery", 1, 1, 0x02, 1, 0},
        {"starts in delivery without the option", 1, 1, 0, 0, 0},
        {"driver", 6, 0, 0x02, 1, 0},
        {"cashier", 4, 1, 0x02, 3, 0},
        {"role 9", 9, 0, 0, 3, 0},
        {"starts in take-out", 1, 2, 0x02, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(Profile().Bytes(), 0, JobProfileRecord::kSize);
        Profile().SetInt8(JobProfileRecord::kRoleCode, c.role);
        Profile().SetInt8(111, c.startService);
        g_commerceSetup.GetData()[450] = c.deliveryOption;
        session = SessionState{};
        // Filled in on purpose, so that the checks below prove SetUpSession clears the carried
        // text and the forced choice.
        std::strcpy(session.carriedText, "12");
        session.forcedChoice = 4;
        SetUpSession(session);
        EXPECT_EQ(session.serviceMode, c.mode);
        EXPECT_EQ(session.startsInTakeOut, c.startsInTakeOut);
        EXPECT_EQ(session.autoExit, 1);
        EXPECT_EQ(session.forcedChoice, 0);
        EXPECT_STREQ(session.carriedText, "");
        EXPECT_EQ(g_employeeTable.GetPaymentEmployee(), kEmployee);
    }
}

} // namespace

namespace {

// Takes one picture for each state and compares them pixel by pixel, counting the differences
// inside and outside the button's rectangle.
TEST_F(MainMenu, AutoExitButtonShowsItsState) {
    // Only the Auto exit button differs between the two states.
    g_settings.GetData()[193] = 1;
    std::vector<uint16_t> frames[2];
    for (int32_t on = 0; on < 2; ++on) {
        session.autoExit = on;
        MenuPass pass(login, session);
        const std::string name = "menu_auto_exit_" + std::to_string(on);
        EXPECT_EQ(Choose(pass, "shot " + name + "\nkey ESC\n"), 27);
        int32_t w = 0, h = 0;
        // Stops the test if a picture cannot be read, because the loop below indexes both frames
        // without checking their size.
        ASSERT_EQ(PlatReadPng565(shots_ + "/" + name + ".png", &frames[on], &w, &h), 1);
    }
    const MenuShortcut& s = kMenuShortcuts[kShortcutAutoExit];
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < 320; ++y)
        for (int32_t x = 0; x < 240; ++x) {
            const size_t i = static_cast<size_t>(y * 240 + x);
            if (frames[0][i] == frames[1][i])
                continue;
            // Both edges count as inside, so the button covers columns 175 to 236 and rows 30 to
            // 61.
            const bool in = x >= s.x1 && x <= s.x2 && y >= s.y1 && y <= s.y2;
            (in ? inside : outside) += 1;
        }
    // Without this check two identical pictures would pass, for example if the button were not
    // drawn at all.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

} // namespace
