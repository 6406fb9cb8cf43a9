// The main menu's list and lookup actions: the take-out, running-bill and
// delivery lists of the employees' tables view, the last invoices, the CMD
// number, the club member and the room check. Each either opens what it
// found through the keypad text and Enter, or does its work here.
#include "app/MenuListActions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "order/OrderRecords.h"
#include "payments/ClubMember.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"

namespace {

constexpr int32_t kMe = CEmployeeTable::kCurrent;
// The tables view's answers the menu reads besides an entry.
constexpr int32_t kViewFunctions = -2;
// The take-out list shows the orders of this section.
constexpr int32_t kTakeOutSection = 29;
// The list kinds of the tables view.
constexpr int32_t kViewGrid = 0;
constexpr int32_t kViewNotPaid = 2;
constexpr int32_t kViewToDeliver = 3;
constexpr int32_t kViewVoid = 4;
constexpr int32_t kViewDeliveries = 5;
constexpr int32_t kViewRunningBills = 9;
// The To deliver list's answers: its orders are sent off, or taken back.
constexpr int32_t kToDeliverSend = 2;
constexpr int32_t kToDeliverTakeBack = 1;
// The Void list's answer that voids the selected deliveries.
constexpr int32_t kVoidSelected = 5;
// "GET50LASTINVOICES" answers with 50 slots whatever its count says.
constexpr int32_t kLastInvoiceSlots = 50;
// A room number as the room check sends it, with its end.
constexpr int32_t kRoomNumberSize = 17;

// Back to the menu without logging out, as the view's Functions button asks.
void StayInMenu(MenuPass& pass) {
    pass.choice = kChoiceNone;
    pass.stay = 1;
}

// The "%s list" title of a list of the given kind of order.
std::string ListTitle(const char* what) {
    char title[CEmployeeTablesScreen::kTitleSize];
    std::snprintf(title, sizeof title, GetResText(kResListOf), what);
    return title;
}

void RunTakeOut(MenuPass& pass) {
    CEmployeeTablesScreen view(ListTitle(g_settings.GetTakeOutLabel(0)).c_str(),
                               g_employeeTable.GetCurrent());
    view.SetSection(kTakeOutSection);
    const int32_t result = view.Run(&pass.session.autoExit, 1, kViewGrid, nullptr);
    if (result == kViewFunctions) {
        StayInMenu(pass);
    } else if (result >= 0) {
        const int32_t entry = pass.TakeDiscountOffset(result);
        pass.typedService = 1;
        pass.takeOut = 1;
        pass.PutNumber(entry);
        pass.choice = kChoiceEnter;
    }
}

void RunRunningBills(MenuPass& pass) {
    CEmployeeTablesScreen view(ListTitle(GetResText(kResRunningBill)).c_str(),
                               g_employeeTable.GetCurrent());
    const int32_t result = view.Run(&pass.session.autoExit, 0, kViewRunningBills, nullptr);
    if (result == kViewFunctions) {
        StayInMenu(pass);
    } else if (result >= OrderDataRecord::kFirstRunningBill) {
        pass.typedService = 1;
        pass.runningBill = 1;
        pass.PutNumber(result);
        pass.choice = kChoiceEnter;
    } else if (result >= 0) {
        // A server that lists a table among the running bills gets it
        // refused here, with its number, instead of the menu's silent end.
        char text[600];
        std::snprintf(text, sizeof text, GetResText(kResNotARunningBill),
                      static_cast<long>(result));
        ShowMessage(text, -1);
        StayInMenu(pass);
    }
}

// Opens the delivery order numbered -entry for the current employee; 1 when
// it opened.
int32_t OpenDelivery(int32_t entry) {
    return g_orderDoc.OpenTable(-entry, g_employeeTable.GetCurrent(), 0, 1, nullptr, 0, 0) != 0 ? 1
                                                                                                : 0;
}

// The To deliver list's answer 2: the selected orders are reviewed in the
// bill picker and saved; the first review names the driver of the others.
void SendSelectedDeliveries(const CEmployeeTablesScreen& view) {
    CEmployeeTable& t = g_employeeTable;
    int32_t owner = -1;
    for (int32_t i = 0; i < view.GetCount(); ++i) {
        if (OpenDelivery(view.GetEntry(i)) == 0)
            continue;
        // The order goes out with its client's sheet.
        if (g_client.Fetch(g_orderDoc.GetOrderState()) != 0)
            g_orderDoc.AttachClient(0, 0);
        bool stop = false;
        if (i == 0) {
            const int32_t mode = g_deliverySettings.IsDriverAssignMode() != 0 ? 0 : 1;
            const int32_t driver = t.IsDriver(kMe) ? t.GetCurrent() : -1;
            if (g_orderDoc.RunBillPicker(mode, driver) != 0)
                owner = g_orderDoc.GetOwnerEmployee();
            else
                stop = true;
        } else if (owner >= 0) {
            g_orderDoc.RunBillPicker(0, owner);
        }
        // A save that failed stops the round: the next would fail alike.
        if (g_orderDoc.PutTable(1, 0) == 0 || stop)
            return;
    }
}

// The To deliver list's answer 1: the selected orders lose their payments.
void TakeBackSelectedDeliveries(const CEmployeeTablesScreen& view) {
    for (int32_t i = 0; i < view.GetCount(); ++i) {
        if (OpenDelivery(view.GetEntry(i)) == 0)
            continue;
        g_orderDoc.VoidAllPaymentsAndOffsets();
        // A save that failed stops the round: the next would fail alike.
        if (g_orderDoc.PutTable(1, 0) == 0)
            return;
    }
}

void RunDeliveryList(MenuPass& pass, int32_t kind) {
    CEmployeeTablesScreen view(GetResText(kResDeliveries), g_employeeTable.GetCurrent());
    const int32_t choice = pass.choice;
    const int32_t result = view.Run(&pass.session.autoExit, 0, kind, nullptr);
    if (result == kViewFunctions && (kind != kViewToDeliver || pass.session.autoExit == 0)) {
        StayInMenu(pass);
        return;
    }
    switch (kind) {
    case kViewDeliveries:
        if (result >= 0 && view.GetCount() >= 1) {
            pass.dispatchAction = result;
            pass.dispatchNumber = -view.GetEntry(0);
        }
        return;
    case kViewNotPaid:
        if (result >= 0) {
            const int32_t entry = pass.TakeDiscountOffset(result);
            pass.PutNumber(-entry);
            pass.clientMode = 3;
            pass.choice = kChoiceEnter;
        }
        return;
    case kViewToDeliver:
        if (pass.choice != choice)
            return;
        if (result == kToDeliverSend)
            SendSelectedDeliveries(view);
        else if (result == kToDeliverTakeBack)
            TakeBackSelectedDeliveries(view);
        return;
    case kViewVoid:
        if (result != kVoidSelected)
            return;
        for (int32_t i = 0; i < view.GetCount(); ++i) {
            const long entry = view.GetEntry(i);
            char text[300];
            std::snprintf(text, sizeof text, GetResText(kResVoidDelivery), entry, entry);
            CMessageBox box(0, text);
            if (box.Run() != 0)
                g_orderDoc.VoidTable(static_cast<int32_t>(-entry), g_employeeTable.GetCurrent(), 1);
        }
        return;
    default:
        return;
    }
}

// "GET50LASTINVOICES": the employee's last invoices to pick one from.
void RunLastInvoices(MenuPass& pass) {
    pass.choice = -1;
    pass.active = 1;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GET50LASTINVOICES", 0,
                                  static_cast<int16_t>(g_employeeTable.GetCurrent())) == 0)
        return;
    int16_t count = 0;
    int32_t numbers[kLastInvoiceSlots] = {};
    float amounts[kLastInvoiceSlots] = {};
    uint8_t rest[4] = {};
    g_serverLink->ReceiveBlock(&count, sizeof count);
    g_serverLink->ReceiveBlock(numbers, sizeof numbers);
    g_serverLink->ReceiveBlock(amounts, sizeof amounts);
    g_serverLink->ReceiveBlock(rest, sizeof rest);
    g_serverLink->CloseRequest();
    if (count <= 0)
        return;
    // A count beyond the slots received lists what was received.
    const int32_t listed = count < kLastInvoiceSlots ? count : kLastInvoiceSlots;
    CPickList list(kResSelectInvoice, 1, 10);
    for (int32_t i = 0; i < listed; ++i) {
        if (numbers[i] < CBill::kFirstInvoice)
            continue;
        char text[CPickList::kTextSlot];
        std::snprintf(text, sizeof text, "%ld\r%s", static_cast<long>(numbers[i]),
                      FormatMoney(amounts[i], 0, 0));
        list.AddEntry(text, i, 0, nullptr);
    }
    const int32_t chosen = list.Run(0);
    if (chosen < 0 || chosen >= listed)
        return;
    pass.PutNumber(numbers[chosen]);
    pass.choice = kChoiceEnter;
}

// "GETFACTURECMD": the invoice of a CMD number, typed or asked.
void RunCmdLookup(MenuPass& pass) {
    pass.choice = -1;
    std::string number = pass.KeypadText();
    if (number.empty()) {
        CKeypadBox keypad(static_cast<int32_t>(kResCmdNumber), "");
        keypad.SetNumericMode(2);
        if (keypad.Run() == kDialogAccepted)
            number = keypad.GetText();
    }
    if (number.empty() || g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETFACTURECMD",
                                  static_cast<int16_t>(std::strtol(number.c_str(), nullptr, 10)),
                                  0) == 0)
        return;
    int32_t invoice = 0;
    g_serverLink->ReceiveBlock(&invoice, sizeof invoice);
    g_serverLink->CloseRequest();
    if (invoice < CBill::kFirstInvoice)
        return;
    pass.PutNumber(invoice);
    pass.cmdLookup = 1;
    pass.choice = kChoiceEnter;
}

void RunRoomCheck(MenuPass& pass) {
    pass.active = 1;
    char room[kRoomNumberSize] = {};
    std::snprintf(room, sizeof room, "%s", pass.KeypadText().c_str());
    if (room[0] == '\0')
        g_roomLink.PromptRoomNumber(room);
    if (room[0] != '\0')
        g_roomLink.CheckRoom(kResGuestChooser, room, 0.0, 0);
}

} // namespace

bool RunListAction(MenuPass& pass) {
    switch (pass.choice) {
    case kChoiceTakeOut:
        RunTakeOut(pass);
        return true;
    case kChoiceInvoice:
        RunLastInvoices(pass);
        return true;
    case kChoiceMember:
        pass.active = 1;
        g_clubMember.RunLookupScreen(1, 0, 0, 0);
        return true;
    case kChoiceCmd:
        RunCmdLookup(pass);
        return true;
    case kChoiceRoomCheck:
        RunRoomCheck(pass);
        return true;
    case kChoiceRunningBill:
        RunRunningBills(pass);
        return true;
    case kChoiceDeliveries:
        RunDeliveryList(pass, kViewDeliveries);
        return true;
    case kChoiceNotPaid:
        RunDeliveryList(pass, kViewNotPaid);
        return true;
    case kChoiceToDeliver:
        RunDeliveryList(pass, kViewToDeliver);
        return true;
    case kChoiceVoidDelivery:
        RunDeliveryList(pass, kViewVoid);
        return true;
    default:
        return false;
    }
}
