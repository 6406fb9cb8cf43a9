// The main menu's Table, Quick service and Queue lane buttons on the headless
// screen: what the floor plan or the tables view answers becomes the pass's
// choice and keypad text, a typed number opens at once, Functions runs the
// manager menu, and the buttons not built yet say so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MenuActions.h"
#include "app/MenuPass.h"
#include "base/Text.h"
#include "link/LinkScreenFixture.h"
#include "staff/JobProfileTable.h"
#include "staff/StaffTestSupport.h"
#include "tables/FloorPlanTable.h"
#include "widgets/KeypadBox.h"

namespace {

constexpr int32_t kEmployee = 3;
constexpr int32_t kProfile = 6;
constexpr int32_t kFloorPlanOnByte = 469;

// What a pass holds after its action.
struct Outcome {
    int32_t choice = 0;
    std::string text;
    int32_t typedService = 0;
    int32_t askDiscount = 0;
    int32_t active = 0;
    int32_t stay = 0;
    int32_t returnToStart = 0;
    int32_t autoTable = 0;
    std::vector<std::string> messages;

    bool operator==(const Outcome& o) const {
        return choice == o.choice && text == o.text && typedService == o.typedService &&
               askDiscount == o.askDiscount && active == o.active && stay == o.stay &&
               returnToStart == o.returnToStart && autoTable == o.autoTable &&
               messages == o.messages;
    }
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "choice " << o.choice << " text '" << o.text << "' typed " << o.typedService
        << " discount " << o.askDiscount << " active " << o.active << " stay " << o.stay
        << " returnToStart " << o.returnToStart << " autoTable " << o.autoTable << " messages "
        << o.messages.size();
}

class MenuActions : public LinkScreen {
protected:
    void SetUp() override {
        LinkScreen::SetUp();
        RecordingPanel::Texts().clear();
        SetMessagePanelMaker(RecordingPanel::Make);
        ResetEmployees();
        PutEmployee(g_employeeTable, kEmployee, "Claire Dumas", "1004", "", kProfile);
        g_employeeTable.SetCurrent(kEmployee);
        // Plan 0 with table 1 in section 0, as the sample dining room has it.
        FloorPlanRecord& plan = g_floorPlans.GetPlan(0);
        plan.SetName("Salle");
        plan.SetSize(260, 200);
        plan.SetTable(0, 2, 40, 40, 40, 30);
        plan.SetTableSeats(0, 4, 1, 1);
        plan.SetTableShape(0, 1);
        plan.SetSectionSlot(0, 0, 2);
        g_commerceSetup.GetData()[kFloorPlanOnByte] = 1;
    }
    void TearDown() override {
        g_floorPlans.ClearPlans();
        ResetEmployees();
        LinkScreen::TearDown();
    }
    JobProfileRecord& Profile() { return g_employeeTable.GetProfileTable().At(kProfile); }

    // Runs the action of choice with the keypad holding typed, answering the
    // screens it opens with script.
    Outcome Act(int32_t choice, const std::string& typed, const std::string& script) {
        session = SessionState{};
        MenuPass pass(login, session);
        CKeypadBox keypad("", "");
        keypad.SetText(typed.c_str());
        pass.keypad = &keypad;
        pass.choice = choice;
        RecordingPanel::Texts().clear();
        Script(script);
        RunCall([&] {
            RunMenuAction(pass);
            return 0;
        });
        Outcome o;
        o.choice = pass.choice;
        o.text = keypad.GetText();
        o.typedService = pass.typedService;
        o.askDiscount = pass.askDeliveryDiscount;
        o.active = pass.active;
        o.stay = pass.stay;
        o.returnToStart = session.returnToStart;
        o.autoTable = pass.autoTableNumber;
        o.messages = RecordingPanel::Texts();
        return o;
    }

    ConfigRecordsGuard config;
    EnglishStation english;
    LoginState login;
    SessionState session;
};

TEST_F(MenuActions, ChosenTableResultsBecomeTheChoice) {
    struct Case {
        int32_t result;
        Outcome expected;
    };
    const Case cases[] = {
        {7, {13, "7", 1, 0, 0, 0, 0, 0, {}}},
        {0, {13, "0", 1, 0, 0, 0, 0, 0, {}}},
        // The delivery discount is asked first; the entry is not a typed
        // service then.
        {100105, {13, "105", 0, 1, 0, 0, 0, 0, {}}},
        {100000, {13, "0", 0, 1, 0, 0, 0, 0, {}}},
        // Functions: back to the menu, the start service not taken again.
        {-2, {0, "", 0, 0, 1, 1, 1, 0, {}}},
        // Quick service: its own action follows in the same pass.
        {-3, {13, "-50", 1, 0, 0, 1, 0, 0, {}}},
        // The tables list of the manager functions, left with Exit.
        {-5, {0, "", 0, 0, 1, 1, 0, 0, {}}},
        {-1, {0, "", 0, 0, 0, 0, 0, 0, {}}},
        {-4, {0, "", 0, 0, 0, 0, 0, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        session = SessionState{};
        MenuPass pass(login, session);
        CKeypadBox keypad("", "");
        pass.keypad = &keypad;
        pass.choice = kChoiceTable;
        RecordingPanel::Texts().clear();
        Script(c.result == -5 ? "tap 206 302\n" : "");
        RunCall([&] {
            TakeChosenTable(pass, c.result);
            // The floor plan's Quick service goes on as the menu's.
            if (pass.choice == kChoiceQuickService)
                RunMenuAction(pass);
            return 0;
        });
        Outcome o;
        o.choice = pass.choice;
        o.text = keypad.GetText();
        o.typedService = pass.typedService;
        o.askDiscount = pass.askDeliveryDiscount;
        o.active = pass.active;
        o.stay = pass.stay;
        o.returnToStart = session.returnToStart;
        o.messages = RecordingPanel::Texts();
        EXPECT_EQ(o, c.expected);
    }
}

TEST_F(MenuActions, TableButtonOpensWhatTheFloorPlanAnswers) {
    struct Case {
        const char* what;
        int32_t role;
        std::string script;
        Outcome expected;
    };
    const Case cases[] = {
        // Table 1 of the dining room.
        {"table", 0, "tap 41 55\n", {13, "1", 1, 0, 0, 0, 0, 0, {}}},
        {"functions", 0, "tap 206 273\n", {0, "", 0, 0, 1, 1, 1, 0, {}}},
        {"quick service", 0, "tap 90 302\n", {13, "-50", 1, 0, 0, 1, 0, 0, {}}},
        {"exit", 0, "tap 206 302\n", {0, "", 0, 0, 0, 0, 0, 0, {}}},
        // A role-8 employee has the Transfer button where Quick service is.
        {"transfer", 8, "tap 90 302\ntap 206 302\n", {0, "", 0, 0, 1, 1, 0, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile().SetUInt8(JobProfileRecord::kRoleCode, static_cast<uint8_t>(c.role));
        EXPECT_EQ(Act(kChoiceTable, "", c.script), c.expected);
    }
}

TEST_F(MenuActions, TableButtonWithoutTheFloorPlanShowsTheTablesView) {
    // The floor plan off, or on for an employee who starts in take-out: the
    // tables view titled Tables list, whose Functions and Quick service
    // answer as the floor plan's.
    const Outcome functions{0, "", 0, 0, 1, 1, 1, 0, {}};
    const Outcome quick{13, "-50", 1, 0, 0, 1, 0, 0, {}};
    g_commerceSetup.GetData()[kFloorPlanOnByte] = 0;
    EXPECT_EQ(Act(kChoiceTable, "", "shot table_row_tables_view\ntap 206 277\n"), functions);
    ExpectShotIn("app", "table_row_tables_view");
    EXPECT_EQ(Act(kChoiceTable, "", "tap 90 303\n"), quick);
    g_commerceSetup.GetData()[kFloorPlanOnByte] = 1;
    session.startsInTakeOut = 1;
    MenuPass pass(login, session);
    CKeypadBox keypad("", "");
    pass.keypad = &keypad;
    pass.choice = kChoiceTable;
    Script("tap 206 303\n");
    RunCall([&] {
        RunMenuAction(pass);
        return 0;
    });
    EXPECT_EQ(pass.choice, kChoiceNone);
}

TEST_F(MenuActions, TableButtonWithATypedNumberOpensItAtOnce) {
    // No screen is shown: the script gives none of its input.
    EXPECT_EQ(Act(kChoiceTable, "12", ""), (Outcome{13, "12", 0, 0, 0, 0, 0, 0, {}}));
    // An automatic table group the server cannot be asked for falls back to
    // the floor plan.
    Profile().SetInt8(144, 3);
    EXPECT_EQ(Act(kChoiceTable, "", "tap 206 302\n"), (Outcome{}));
}

TEST_F(MenuActions, FunctionsRunTheManagerMenuAndARecalledInvoiceIsVoided) {
    // Exit of the manager menu leaves the pass as it was, the keypad too.
    EXPECT_EQ(Act(kChoiceFunctions, "45", "tap 198 302\n"),
              (Outcome{kChoiceFunctions, "45", 0, 0, 1, 0, 0, 0, {}}));
    // An invoice number as the choice is voided through the quick-service
    // order.
    session = SessionState{};
    MenuPass pass(login, session);
    CKeypadBox keypad("", "");
    pass.keypad = &keypad;
    pass.choice = 1500;
    RunMenuAction(pass);
    EXPECT_EQ(pass.choice, kChoiceEnter);
    EXPECT_EQ(pass.invoiceToVoid, 1500);
    EXPECT_EQ(pass.typedService, 1);
    EXPECT_STREQ(keypad.GetText(), "-50");
}

TEST_F(MenuActions, ServiceButtonsOpenTheirOrdersAndTheOthersAreNotAvailable) {
    struct Case {
        int32_t choice;
        Outcome expected;
    };
    const Case cases[] = {
        // Typed over anything already typed.
        {kChoiceQuickService, {13, "-50", 1, 0, 0, 0, 0, 0, {}}},
        {kChoiceQueueLane, {13, "-48", 1, 0, 0, 0, 0, 0, {}}},
        // Delivery turns the next passes to telephone numbers.
        {kChoiceDelivery, {0, "45", 0, 0, 1, 1, 0, 0, {}}},
        // The agenda opens; with no kind of reservation on it returns at once.
        {kChoiceAgenda, {0, "45", 0, 0, 1, 0, 0, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(Act(c.choice, "45", c.expected.messages.empty() ? "" : "key ENTER\n"),
                  c.expected);
    }
}

} // namespace
