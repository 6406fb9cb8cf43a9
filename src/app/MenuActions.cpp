// The main menu's actions: the Table button opens a typed table, one handed
// out by the server or one chosen on the floor plan or the tables view;
// Quick service and Queue lane open their orders through the same path as a
// typed table number; Functions runs the manager functions, and an invoice
// number it hands back is voided through the quick-service order; Delivery
// turns the menu to telephone numbers; Search order and Dispatch find a
// delivery and carry out the action chosen on it; Agenda opens the
// reservation agenda and Rentals the rentals screen; the two requisition
// rows open the requisition search and entry. The list and lookup actions
// are in MenuListActions.cpp.
#include "app/MenuActions.h"

#include "agenda/AgendaConfig.h"
#include "agenda/RentalTable.h"
#include "app/MenuListActions.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/PrintAndSettle.h"
#include "data/CommerceSetup.h"
#include "delivery/Client.h"
#include "delivery/Delivery.h"
#include "delivery/DeliveryReplies.h"
#include "delivery/DeliverySettings.h"
#include "delivery/Dispatch.h"
#include "display/MessageBox.h"
#include "inventory/InventoryConfig.h"
#include "link/ServerLink.h"
#include "manager/TablesList.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"
#include "tables/TableOperations.h"
#include "widgets/KeypadBox.h"
#include "widgets/PickList.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kMe = CEmployeeTable::kCurrent;
// The main menu's two requisition rows.
constexpr int32_t kChoiceRequisitionTransfer = 200;
constexpr int32_t kChoiceRequisition = 201;
// Menu values from this number on are closed invoices to void.
// The keypad texts that open the quick-service order 50 and the queue-lane
// order 52 (an entry opens the order entry + 100).
constexpr const char* kQuickServiceText = "-50";
constexpr const char* kQueueLaneText = "-48";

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
    if (!pass.KeypadText().empty()) {
        pass.choice = kChoiceEnter;
        return;
    }
    const int32_t group = g_employeeTable.GetAutoTableGroup(kMe);
    if (group != 0) {
        const int32_t number = RequestAutoTableNumber(&g_orderDoc, group);
        if (number != -1) {
            pass.PutNumber(number);
            pass.choice = kChoiceEnter;
            pass.autoTableNumber = 1;
            return;
        }
    }
    TakeChosenTable(pass, ChooseTable(pass));
}

constexpr int32_t kChoiceSearchOrder = 104;

// Opens delivery order number for the current employee, runs its bill
// picker and saves it (a search outside the dispatch mode).
void PickBillsOfOrder(int32_t number) {
    CEmployeeTable& t = g_employeeTable;
    if (g_orderDoc.OpenTable(number, t.GetCurrent(), 0, 1, nullptr, 1, 0) == 0)
        return;
    g_orderDoc.RunBillPicker(g_deliverySettings.IsDriverAssignMode() != 0 ? 0 : 1, -1);
    // The search ends here, saved or not.
    static_cast<void>(g_orderDoc.PutTable(1, 0));
}

// Search order: the deliveries whose text holds the keypad's text.
void RunSearchOrder(MenuPass& pass) {
    pass.active = 1;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("SEARCHDELIVERYLIST", 0, 0) == 0)
        return;
    char field[11] = {};
    std::snprintf(field, sizeof field, "%.10s",
                  pass.keypad != nullptr ? pass.keypad->GetText() : "");
    g_serverLink->SendBlock(field, 10);
    auto entries = std::make_unique<ClientMatchEntry[]>(kDeliverySearchCount);
    const int32_t n = ReadDeliverySearch(
        [](void* buffer, int32_t count) { return g_serverLink->ReceiveBlock(buffer, count); },
        entries.get());
    g_serverLink->CloseRequest();
    if (n <= 0)
        return;
    CPickList list(kResDelivery, 1, 10);
    for (int32_t i = 0; i < n; ++i)
        list.AddEntry(GetMatchText(entries[i]).c_str(), i, 0, nullptr);
    const int32_t chosen = list.Run(0);
    if (chosen < 0 || chosen >= n)
        return;
    const int32_t v = entries[chosen].GetInt32(ClientMatchEntry::kClientNumber);
    if (g_deliverySettings.IsDispatchMode() == 0) {
        if (v > 0) {
            pass.PutNumber(-v);
            pass.clientMode = 3;
            pass.choice = kChoiceEnter;
        } else {
            PickBillsOfOrder(v);
        }
        return;
    }
    // A value that names no delivery number (0, or beyond 16 bits) finds
    // nothing rather than the empty record or another delivery.
    const int32_t number = SearchedDeliveryNumber(v);
    if (number == 0 ||
        g_serverLink->OpenRequest("SEARCHDISPATCHNUMERO", static_cast<int16_t>(number), 0) == 0)
        return;
    CDelivery delivery;
    g_serverLink->ReceiveBlock(delivery.GetRecord(), CDelivery::GetRecordSize());
    g_serverLink->CloseRequest();
    if (delivery.GetDeliveryNumber() != number)
        return;
    const int32_t r = ShowDeliverySummary(delivery);
    if (r >= 0) {
        pass.dispatchAction = r;
        pass.dispatchNumber = number;
    }
}

// Dispatch: the board; a picked delivery is voided, reviewed or reprinted
// by the follow-up, and the board comes back at the next pass.
void RunDispatch(MenuPass& pass) {
    pass.active = 1;
    CDelivery delivery;
    const int32_t view = g_employeeTable.IsDriver(kMe) ? kViewOrders : kViewNotDelivered;
    const int32_t r = RunDispatchBoard(delivery, view);
    if (r != -1 && delivery.GetPickedNumber() != 0) {
        pass.dispatchNumber = delivery.GetPickedNumber();
        pass.dispatchAction = r == 1 ? 5 : r == 2 ? 3 : 4;
        pass.session.forcedChoice = kChoiceDispatch;
        pass.stay = 1;
    }
}

// The action chosen on a delivery screen, carried out on its delivery.
void RunDispatchFollowUp(MenuPass& pass) {
    const int32_t number = pass.dispatchNumber;
    pass.choice = -1;
    if (pass.dispatchAction == 3 || pass.dispatchAction == 5) {
        pass.PutNumber(number);
        pass.clientMode = pass.dispatchAction == 3 ? 3 : 4;
        pass.choice = kChoiceEnter;
    } else if (pass.dispatchAction == 4 && ShowDispatchPrompt(number, 1) != 0) {
        CEmployeeTable& t = g_employeeTable;
        if (g_orderDoc.OpenTable(number, t.GetCurrent(), 0, 1, nullptr, 1, 0) != 0) {
            g_client.Fetch(g_orderDoc.GetOrderState());
            if (g_orderDoc.AttachClient(0, 0) != 0 && PrintAllBills(g_orderDoc) != 0)
                g_printJob.SpoolControlRecord(number);
            // The action ends here, saved or not.
            static_cast<void>(g_orderDoc.PutTable(1, 0));
        }
    }
    pass.dispatchAction = -1;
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
        pass.PutNumber(pass.TakeDiscountOffset(result));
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
        pass.SetKeypadText(pass.choice == kChoiceQuickService ? kQuickServiceText : kQueueLaneText);
        pass.choice = kChoiceEnter;
        return;
    }
    // A recalled invoice of the manager functions takes the place of the
    // menu's choice, and is voided like one typed in.
    if (pass.choice == kChoiceFunctions) {
        pass.active = 1;
        const int32_t recalled = g_employeeTable.RunManagerMenu(kMe);
        if (recalled >= CBill::kFirstInvoice) {
            pass.choice = recalled;
            pass.fromManagerMenu = 1;
        }
    }
    if (pass.choice == kChoiceFunctions)
        return;
    if (pass.choice >= CBill::kFirstInvoice) {
        pass.active = 1;
        pass.invoiceToVoid = pass.choice;
        pass.typedService = 1;
        pass.SetKeypadText(kQuickServiceText);
        pass.choice = kChoiceEnter;
        return;
    }
    if (pass.choice == kChoiceEnter || pass.choice == kChoiceNone)
        return;
    // Requisition transfer searches without new requisitions and carries the
    // chosen one out; Requisition may also start a new one.
    if (pass.choice == kChoiceRequisitionTransfer || pass.choice == kChoiceRequisition) {
        pass.active = 1;
        const int32_t isNew = pass.choice == kChoiceRequisition ? 1 : 0;
        if (RunRequisitionSearch(g_inventoryConfig, isNew) != 0)
            g_inventoryConfig.RunInventoryQuery(isNew != 0 ? 2 : 3);
        pass.choice = kChoiceNone;
        return;
    }
    if (pass.choice == kChoiceAgenda || pass.choice == kChoiceRentals) {
        pass.active = 1;
        if (pass.choice == kChoiceAgenda)
            g_agendaConfig.ShowAgenda(-1, -1, 0);
        else
            g_rentals.ShowRentalScreen();
        pass.choice = kChoiceNone;
        return;
    }
    if (pass.choice == kChoiceSearchOrder || pass.choice == kChoiceDispatch) {
        if (pass.choice == kChoiceSearchOrder)
            RunSearchOrder(pass);
        else
            RunDispatch(pass);
        if (pass.choice != kChoiceEnter)
            pass.choice = kChoiceNone;
        if (pass.dispatchAction != -1)
            RunDispatchFollowUp(pass);
        if (pass.choice == -1)
            pass.choice = kChoiceNone;
        return;
    }
    // Delivery: the next passes take telephone numbers, until Back.
    if (pass.choice == kChoiceDelivery) {
        pass.active = 1;
        pass.session.serviceMode = kServiceDeliveryChosen;
        pass.stay = 1;
        pass.choice = kChoiceNone;
        return;
    }
    if (RunListAction(pass)) {
        // The Deliveries list hands its chosen action to the dispatch.
        if (pass.dispatchAction != -1)
            RunDispatchFollowUp(pass);
        return;
    }
    // A value no action answers (a menu record from elsewhere) shows "Not
    // available" and its choice becomes 0, so that a pass taken for the
    // employee then logs him out.
    ShowMessageRes(kResNotAvailable, -1);
    pass.choice = kChoiceNone;
}
