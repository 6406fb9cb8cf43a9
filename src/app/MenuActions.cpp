// The main menu's actions: the Table button opens a typed table, one handed
// out by the server or one chosen on the floor plan or the tables view;
// Quick service and Queue lane open their orders through the same path as a
// typed table number; Functions runs the manager functions, and an invoice
// number it hands back is voided through the quick-service order; Agenda
// opens the reservation agenda and Rentals the rentals screen. The other
// actions are not available yet.
#include "app/MenuActions.h"

#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "display/MessageBox.h"
#include "manager/TablesList.h"
#include "order/OrderDocument.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "tables/TableOperations.h"
#include "widgets/KeypadBox.h"

#include <cstdio>

namespace {

constexpr uint32_t kResNotAvailable = 176;
constexpr uint32_t kResTablesList = 147;
constexpr int32_t kMe = CEmployeeTable::kCurrent;
// A chosen entry carrying this offset asks for the delivery discount first.
constexpr int32_t kDiscountOffset = 100000;
// Menu values from this number on are closed invoices to void.
constexpr int32_t kFirstInvoice = 1000;
// The keypad texts that open the quick-service order 50 and the queue-lane
// order 52 (an entry opens the order entry + 100).
constexpr const char* kQuickServiceText = "-50";
constexpr const char* kQueueLaneText = "-48";

void SetKeypadText(MenuPass& pass, const char* text) {
    if (pass.keypad != nullptr)
        pass.keypad->SetText(text);
}

void PutNumber(MenuPass& pass, int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(n));
    SetKeypadText(pass, text);
}

bool KeypadHasText(const MenuPass& pass) {
    return pass.keypad != nullptr && pass.keypad->GetText()[0] != '\0';
}

// The floor plan when it is on and the employee does not start in take-out,
// else the tables view; their result.
int32_t ChooseTable(MenuPass& pass) {
    CEmployeeTable& t = g_employeeTable;
    if (pass.session.startsInTakeOut == 0 && g_commerceSetup.IsFloorPlanOn(0))
        return RunFloorPlanScreen(&g_floorPlans, t.GetFloorPlan(kMe), t.GetSection(kMe),
                                  &pass.session.autoExit, 1, t.GetCurrent(), -1, 0, 0, 0);
    CEmployeeTablesScreen view(GetResText(kResTablesList), t.GetCurrent());
    return view.Run(&pass.session.autoExit, 0, 0, nullptr);
}

void RunTableAction(MenuPass& pass) {
    if (KeypadHasText(pass)) {
        pass.choice = kChoiceEnter;
        return;
    }
    const int32_t group = g_employeeTable.GetAutoTableGroup(kMe);
    if (group != 0) {
        const int32_t number = RequestAutoTableNumber(&g_orderDoc, group);
        if (number != -1) {
            PutNumber(pass, number);
            pass.choice = kChoiceEnter;
            pass.autoTableNumber = 1;
            return;
        }
    }
    TakeChosenTable(pass, ChooseTable(pass));
}

} // namespace

void TakeChosenTable(MenuPass& pass, int32_t result) {
    if (result == kFloorPlanFunctions) {
        pass.active = 1;
        pass.choice = kChoiceNone;
        pass.stay = 1;
        pass.session.returnToStart = 1;
    } else if (result == kFloorPlanQuickService) {
        pass.choice = kChoiceQuickService;
        pass.stay = 1;
    } else if (result == kFloorPlanTransfer) {
        pass.active = 1;
        ShowTablesList(g_employeeTable, 1);
        pass.choice = kChoiceNone;
        pass.stay = 1;
    } else if (result >= 0) {
        if (result >= kDiscountOffset) {
            pass.askDeliveryDiscount = 1;
            result -= kDiscountOffset;
        } else {
            pass.typedService = 1;
        }
        PutNumber(pass, result);
        pass.choice = kChoiceEnter;
    } else {
        pass.choice = kChoiceNone;
    }
}

void RunMenuAction(MenuPass& pass) {
    if (pass.choice == kChoiceTable)
        RunTableAction(pass);
    // The floor plan's Quick service button lands here in the same pass.
    if (pass.choice == kChoiceQuickService || pass.choice == kChoiceQueueLane) {
        pass.typedService = 1;
        SetKeypadText(pass,
                      pass.choice == kChoiceQuickService ? kQuickServiceText : kQueueLaneText);
        pass.choice = kChoiceEnter;
        return;
    }
    // A recalled invoice of the manager functions takes the place of the
    // menu's choice, and is voided like one typed in.
    if (pass.choice == kChoiceFunctions) {
        pass.active = 1;
        const int32_t recalled = g_employeeTable.RunManagerMenu(kMe);
        if (recalled >= kFirstInvoice) {
            pass.choice = recalled;
            pass.fromManagerMenu = 1;
        }
    }
    if (pass.choice == kChoiceFunctions)
        return;
    if (pass.choice >= kFirstInvoice) {
        pass.active = 1;
        pass.invoiceToVoid = pass.choice;
        pass.typedService = 1;
        SetKeypadText(pass, kQuickServiceText);
        pass.choice = kChoiceEnter;
        return;
    }
    if (pass.choice == kChoiceEnter || pass.choice == kChoiceNone)
        return;
    if (pass.choice == kChoiceAgenda || pass.choice == kChoiceRentals) {
        pass.active = 1;
        if (pass.choice == kChoiceAgenda)
            g_agendaConfig.ShowAgenda(-1, -1, 0);
        else
            g_rentals.ShowRentalScreen();
        pass.choice = kChoiceNone;
        return;
    }
    // The other actions are not available yet: the pass shows so and its
    // choice becomes 0, so that a pass taken for the employee then logs him
    // out.
    ShowMessageRes(kResNotAvailable, -1);
    pass.choice = kChoiceNone;
}
