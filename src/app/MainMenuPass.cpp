/*
 * Prepares an employee's session after the login and runs his menu passes, each of which returns 1
 * for another pass or 0 to go back to the login. A pass settles the start choice, obtains the menu
 * choice, carries it out and then decides whether to go on. SessionState lasts across the passes,
 * while MenuPass is built anew for each one.
 */
#include "app/MainMenuPass.h"

#include "app/MainMenu.h"
#include "app/MenuActions.h"
#include "data/CommerceSetup.h"
#include "data/ReferenceData.h"
#include "display/MessageBox.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/TimeClockConfig.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

namespace {

constexpr int32_t kMe = CEmployeeTable::kCurrent;

// The choice taken for the employee right after the login, and the start
// service his profile opens.
void ChooseStartService(MenuPass& pass) {
    // Later assignments to startChoice win: an employee who starts both in tables and in take-out
    // gets kChoiceTakeOut.
    const CEmployeeTable& t = g_employeeTable;
    SessionState& session = pass.session;
    const int32_t mode = session.serviceMode;
    if (mode == kServiceTables && t.MayUseTables(kMe) &&
        (t.StartsInTables(kMe) || t.GetAutoTableGroup(kMe) != 0))
        pass.startChoice = kChoiceTable;
    if (t.MayUseQuickService(kMe)) {
        if (pass.login.loginService == 2)
            pass.firstChoice = kChoiceQuickService;
        if (t.StartsInQuickService(kMe)) {
            pass.startChoice = kChoiceQuickService;
            pass.startedInQuickService = 1;
        }
    }
    // The delivery passes also bring the caller-line texts.
    if (mode == kServiceDelivery || mode == kServiceDeliveryChosen)
        g_referenceData.Download(0, 1);
    if (mode == kServiceTables && t.MayUseTakeOut(kMe) && t.StartsInTakeOut(kMe))
        pass.startChoice = kChoiceTakeOut;
    if (pass.login.loginService == 1) {
        session.autoExit = 1;
        pass.firstChoice = kChoiceFunctions;
    }
    // A button pressed at the login beats the profile's start choice, and returnToStart holds the
    // start choice back.
    if (pass.firstChoice == 0 && session.returnToStart == 0)
        pass.firstChoice = pass.startChoice;
}

void CarryOut(MenuPass& pass) {
    switch (pass.choice) {
    case kChoiceNone:
    case kChoiceAutoExit:
    case kChoiceBack:
        return;
    case kChoiceEnter:
        OpenOrderFromMenu(pass);
        return;
    default:
        RunMenuAction(pass);
        // RunMenuAction may change the choice to Enter, in which case the order still has to be
        // opened.
        if (pass.choice == kChoiceEnter)
            OpenOrderFromMenu(pass);
        return;
    }
}

} // namespace

void SetUpSession(SessionState& session) {
    CEmployeeTable& t = g_employeeTable;
    g_timeClockConfig.CheckNewMessages(t.GetCurrent());
    t.SetPaymentEmployee(t.GetCurrent());
    session.startsInTakeOut = t.StartsInTakeOut(kMe) ? 1 : 0;
    session.autoExit = t.ProfileAllows93(kMe) ? 1 : 0;
    session.forcedChoice = 0;
    session.returnToStart = 0;
    session.carriedText[0] = '\0';
    session.serviceMode = kServiceTables;
    if ((t.MayUseDelivery(kMe) || t.IsDriver(kMe)) && g_commerceSetup.IsDeliveryOptionSet() &&
        (t.IsDriver(kMe) || t.StartsInDelivery(kMe)))
        session.serviceMode = kServiceDelivery;
    // Tested last, so the cashier mode replaces the delivery mode even for a driver.
    if (t.IsRole4Or9(kMe))
        session.serviceMode = kServiceCashier;
}

int32_t RunMenuPass(LoginState& login, SessionState& session) {
    CEmployeeTable& t = g_employeeTable;
    // Screens of the previous pass may have made someone else current.
    t.SetCurrent(t.GetPaymentEmployee());
    t.RefreshAccess(0);
    if (t.HasNoAccess(kMe)) {
        ShowMessageRes(kResAccessDenied, -1);
        return 0;
    }
    // CheckTerminal shows its own refusal.
    if (t.MustCheckTerminal(kMe) && t.CheckTerminal(kMe) == 0)
        return 0;

    MenuPass pass(login, session);
    ChooseStartService(pass);

    CScreenWindow window(1, 0, 0, 0);
    CKeypadBox keypad(static_cast<int32_t>(GetMenuTitleResId(session.serviceMode)), "");
    keypad.SetNoRestore(1);
    // ChooseMenuValue and AfterMenuChoice dereference this pointer, so it is set before them; it
    // is valid only until this pass returns.
    pass.keypad = &keypad;
    ChooseMenuValue(pass, window);
    AfterMenuChoice(pass);
    CarryOut(pass);

    if (pass.choice == kChoiceAutoExit) {
        pass.active = 1;
        // Going from 0 to 1 lets the autoExit test below end the passes at once if stay is 0;
        // going from 1 to 0 brings the menu again.
        session.autoExit = session.autoExit != 0 ? 0 : 1;
    } else if (pass.choice == kChoiceBack) {
        pass.active = 1;
        if (session.serviceMode != kServiceDeliveryChosen)
            return 0;
        session.serviceMode = kServiceTables;
        pass.stay = 1;
    }

    // The chosen delivery mode outranks oneShot and autoExit: its menu returns until Back has
    // switched the mode to tables.
    if (session.serviceMode == kServiceDeliveryChosen)
        return 1;
    if (pass.oneShot != 0 && pass.active == 0)
        return 0;
    if (session.autoExit != 0 && pass.stay == 0)
        return 0;
    return 1;
}
