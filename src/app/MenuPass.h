#pragma once
// The state of the login and main menu loop that the menu, its actions and
// the order opening read and write. The login state lives for the whole loop,
// the session state while one employee is logged in, and a MenuPass for one
// pass of the main menu.
#include <cstdint>
#include <cstdio>
#include <string>

class CKeypadBox;

// Kept across login passes.
struct LoginState {
    // The keypad button of the previous login pass (1 By name, 2 Quick
    // service, 3 Functions, 5 Time clock), 0 for none, and when it was taken.
    int32_t lastAction = 0;
    int32_t lastActionTime = 0;
    // What the employee asked for at the login: 0 none, 1 Functions, 2 Quick
    // service. The first menu pass reads it, then clears it.
    int32_t loginService = 0;
};

// Service modes of a logged-in employee.
enum : int32_t {
    kServiceTables = 0,
    kServiceDelivery = 1,       // a driver, or an employee who starts in delivery
    kServiceDeliveryChosen = 2, // delivery chosen from the menu, until Back
    kServiceCashier = 3,        // profile role 4 or 9
};

// Set at login, kept across the passes while one employee is logged in.
struct SessionState {
    int32_t serviceMode = kServiceTables;
    int32_t startsInTakeOut = 0;
    // Log out after each completed choice; the list screens write it too.
    int32_t autoExit = 0;
    // A menu value the next pass takes without showing the menu (0 none).
    int32_t forcedChoice = 0;
    // The previous pass left the start service through its Functions button.
    int32_t returnToStart = 0;
    // Up to 98 characters typed in the menu keypad before it timed out.
    char carriedText[99] = {};
};

// Menu values the loop itself handles or compares.
enum : int32_t {
    kChoiceNone = 0,
    kChoiceTable = 1,
    kChoiceFunctions = 2,
    kChoiceQuickService = 3,
    kChoiceDelivery = 4,
    kChoiceTakeOut = 5,
    kChoiceInvoice = 6,
    kChoiceMember = 7,
    kChoiceAutoExit = 8,
    kChoiceCmd = 9,
    kChoiceRoomCheck = 10,
    kChoiceQueueLane = 11,
    kChoiceRentals = 12,
    kChoiceEnter = 13,
    kChoiceRunningBill = 14,
    kChoiceBack = 27,
    kChoiceDeliveries = 101,
    kChoiceNotPaid = 102,
    kChoiceToDeliver = 103,
    kChoiceDispatch = 105,
    kChoiceVoidDelivery = 106,
    kChoiceLastNumber = 107,
    kChoiceAgenda = 108,
};

// One pass of the main menu. Reset at the start of each pass.
struct MenuPass {
    MenuPass(LoginState& login_, SessionState& session_) : login(login_), session(session_) {}

    LoginState& login;
    SessionState& session;
    // The menu keypad of this pass: its text names what Enter opens. Built
    // for every pass, also when the menu is not shown.
    CKeypadBox* keypad = nullptr;

    // This pass keeps the employee logged in whatever auto exit says.
    int32_t stay = 0;
    // The choice taken for the employee right after the login.
    int32_t firstChoice = 0;
    int32_t startChoice = 0;
    // The choice of this pass was taken for the employee, not typed.
    int32_t oneShot = 0;
    // Something was done in this pass.
    int32_t active = 0;
    // The menu value of this pass (13 = open what the keypad text names).
    int32_t choice = 0;
    int32_t startedInQuickService = 0;

    // Items of the menu actions and the order opening, reset once the choice
    // is known.
    int32_t typedService = 0;
    int32_t clientMode = 0;
    int32_t takeOut = 0;
    int32_t runningBill = 0;
    int32_t askDeliveryDiscount = 0;
    int32_t cmdLookup = 0;
    int32_t autoTableNumber = 0;
    int32_t invoiceToVoid = 0;
    int32_t fromManagerMenu = 0;
    int32_t dispatchAction = -1;
    int32_t dispatchNumber = 0;
    int32_t orderLoaded = 0;
    int32_t pendingBill = 0;

    // The menu keypad's text; empty without a keypad.
    std::string KeypadText() const;
    void SetKeypadText(const char* text);
    // The keypad text n, as "%ld".
    void PutNumber(int32_t n);
    // A chosen list or floor-plan entry that carries 100,000 asks for the
    // delivery discount first; any other entry is a typed service. Returns
    // the entry without the offset.
    int32_t TakeDiscountOffset(int32_t entry);
};
