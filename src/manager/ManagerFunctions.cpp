// The functions the manager menu carries out itself: the employee transfer
// of a table, the batch order, the forced price batches, the workstation's
// department and the pager number, meal charges and cash advances, the
// periodic sales summary, the void menu and the special functions. The
// requests that only set something on the server get no reply.
#include "manager/ManagerFunctions.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/BillSeparation.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ForcedPriceBatchTable.h"
#include "catalogue/ItemEditScreen.h"
#include "catalogue/ItemLookup.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageChooser.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "manager/ManagerChoices.h"
#include "manager/ManagerMenu.h"
#include "order/OrderDocument.h"
#include "order/OrderScreenResult.h"
#include "platform/Clock.h"
#include "printing/FiscalRecord.h"
#include "printing/PrintJob.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "tables/FloorPlanTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int32_t kMe = CEmployeeTable::kCurrent;
// The table lists work with plain numbers, while locks, voids and server requests use the number
// plus 100: table 12 is passed on as 112.
constexpr int32_t kTableOffset = 100;
// Numbers from here up, as returned by the tables list, are not plain tables; VoidTableOrBill
// names them by text and adds no offset.
constexpr int32_t kRunningBills = 10000;
// Also fixes the size of the "ORDERBATCHLIST" request, which always carries 20 table numbers.
constexpr int32_t kBatchSlots = 20;
constexpr int32_t kSummaryButtons = 8;
// Lies below kTableOffset, so it cannot coincide with a table number from 0 up once the offset is
// added.
constexpr int32_t kScratchOrder = 51;
constexpr int32_t kOrderFinished = 3;

CEmployeeTable& Staff() {
    return g_employeeTable;
}

// "%s=>" around the user-language text of a resource.
std::string PromptTitle(uint32_t resId) {
    return std::string(GetResText(resId)) + "=>";
}

bool Ask(const char* text) {
    CMessageBox box(0, text);
    // Every answer other than yes, however the box was closed, counts as no.
    return box.Run() == kDialogYes;
}

int32_t ToInt(const char* text) {
    // Text without digits gives 0, and anything after the number is ignored.
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// Opens a request that gets no reply and closes it once sent; 0 when it
// could not be opened (nothing was sent).
template <typename Send> int32_t SendOnly(const char* keyword, int32_t a, int32_t b, Send send) {
    // Both values travel as 16-bit numbers, so callers must keep them within that range.
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(keyword, static_cast<int16_t>(a), static_cast<int16_t>(b)) == 0)
        return 0;
    // The callback sends the body while the request is open, in the order in which it calls
    // SendBlock. The result 1 says that the request went out, not that the server carried it out.
    send(*g_serverLink);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t SendTransfer(int32_t table, int32_t receiver, int32_t sender) {
    // Table and receiver go in the opening of the request; the sender follows as a 2-byte body.
    return SendOnly("TRANSFERSERVER", table, receiver, [sender](CServerLink& link) {
        const int16_t id = static_cast<int16_t>(sender);
        link.SendBlock(&id, sizeof id);
    });
}

int32_t SendBatchOrder(int32_t employee, const int32_t (&tables)[kBatchSlots], int32_t count) {
    // The whole array is sent whatever the count, followed by the count that says how many slots
    // are used. The array is taken by reference so that sizeof gives all 20 elements; for a
    // pointer it would give only the pointer's size.
    return SendOnly("ORDERBATCHLIST", 0, employee, [&tables, count](CServerLink& link) {
        link.SendBlock(tables, sizeof tables);
        const int32_t n = count;
        link.SendBlock(&n, sizeof n);
    });
}

// For requests whose two opening values already say everything, so that no body follows.
void SendNothingMore(CServerLink&) {}

template <typename Screen> void UnlockMarkedTables(const Screen& screen) {
    // Goes through all entries of the screen, not just the 20 that fit a batch, and adds the same
    // offset as the other lock calls.
    for (int32_t i = 0; i < screen.GetCount(); ++i)
        g_orderDoc.UnlockTransferTables(screen.GetEntry(i) + kTableOffset, 0);
}

} // namespace

// Asks for the table, the receiver and a confirmation before it locks anything, so a cancelled
// step leaves nothing to undo. From the lock on, the path always runs through the unlock.
void RunEmployeeTransfer() {
    CEmployeeTable& t = Staff();
    const int32_t me = t.GetCurrent();
    int32_t table = -1;
    {
        // The block closes the tables screen before the receiver is asked for.
        CEmployeeTablesScreen tables(GetResText(kResTablesList), me);
        table = tables.Run(nullptr, 0, g_settings.IsOption720Bit4() ? 11 : 7, nullptr);
    }
    if (table < 0)
        return;
    const int32_t receiver =
        t.PromptEmployee(kMe, t.IsProfile87Value2(kMe) ? 0 : 1, kResEmployeeNumber);
    if (receiver == -1 || t.CheckStationAccess(receiver, 0) == 0)
        return;
    char question[600];
    // The resource text is itself the format, so in every language it must take a long for the
    // table and then a string for the name.
    std::snprintf(question, sizeof question, GetResText(kResTransferTableTo),
                  static_cast<long>(table), t.GetNameAt(receiver));
    if (!Ask(question))
        return;
    // The table stays locked only while the request is sent. It is released before the result is
    // shown, whether or not the request could be opened.
    if (g_orderDoc.LockTransferTables(table + kTableOffset, 0) == 0)
        return;
    const int32_t sent = SendTransfer(table + kTableOffset, receiver, me);
    g_orderDoc.UnlockTransferTables(table + kTableOffset, 0);
    // A transfer that never reached the server is not confirmed as done.
    if (sent != 0)
        ShowMessageRes(kResTransferDone, -1);
    else
        ShowNotAvailable();
}

void RunBatchOrder() {
    const int32_t me = Staff().GetCurrent();
    CEmployeeTablesScreen tables(GetResText(kResBatchOrder), me);
    // Only result 8 leads on to the order. Every other way out of the list, and a no to the
    // question, must release the tables marked so far.
    if (tables.Run(nullptr, 0, 8, nullptr) != 8) {
        UnlockMarkedTables(tables);
        return;
    }
    std::string question = GetResText(kResBatchQuestion);
    for (int32_t i = 0; i < tables.GetCount(); ++i) {
        char number[24];
        std::snprintf(number, sizeof number, "#%ld", static_cast<long>(tables.GetEntry(i)));
        // The first number starts a new line and the others follow a comma: tables 3 and 7 are
        // shown as "#3,#7" under the question.
        question += i == 0 ? "\r" : ",";
        question += number;
    }
    if (!Ask(question.c_str())) {
        UnlockMarkedTables(tables);
        return;
    }
    // Unused slots stay 0 because the full array is sent. The count is capped so that the loop
    // cannot write past slot 20.
    int32_t list[kBatchSlots] = {};
    const int32_t count = std::min(tables.GetCount(), kBatchSlots);
    for (int32_t i = 0; i < count; ++i)
        list[i] = tables.GetEntry(i) + kTableOffset;
    // The server unlocks the tables it orders; when the order cannot be
    // sent the tables must not stay locked.
    if (count > 0 && SendBatchOrder(me, list, count) == 0)
        UnlockMarkedTables(tables);
}

void RunForcedPriceBatches() {
    // A negative result means that no batch was chosen.
    const int32_t batch = g_forcedPriceBatchTable.ChooseBatch();
    if (batch < 0)
        return;
    int32_t answer = 0;
    {
        CMessageBox box(0, g_forcedPriceBatchTable.GetNameAt(batch));
        box.ClearButtons();
        box.AddButtonRes(kResActivate1396, 1);
        box.AddButtonRes(kResDeactivate, 2);
        answer = box.Run();
    }
    if (answer == 1) {
        CKeypadBox keypad(kResDuration, "");
        keypad.SetNumericMode(3);
        keypad.AddButtonRes(kResManually, 1, 0, -1);
        // "Manually" ends the keypad with code 1, which is neither accepted nor cancelled, and so
        // sends a duration of 0. An accepted entry of 45 sends 45. Cancelling sends nothing, and
        // the batch keeps its state.
        const int32_t result = keypad.Run();
        if (result == kDialogCancelled)
            return;
        const int32_t minutes =
            result == kDialogAccepted ? static_cast<int16_t>(ToInt(keypad.GetText())) : 0;
        SendOnly("ACTIVERLOTPRIXFORCE", batch, minutes, SendNothingMore);
    } else if (answer == 2) {
        SendOnly("DESACTIVERLOTPRIXFORCE", batch, 0, SendNothingMore);
    }
}

void AssignStationDepartment() {
    // Departments count from 0 inside and from 1 on the screen: department 2 is asked about as 3
    // but sent as 2.
    const int32_t department = Staff().GetDepartment(kMe);
    CScreenWindow background(0, 1, 0, 0);
    char question[600];
    std::snprintf(question, sizeof question, GetResText(kResDepartmentQuestion),
                  static_cast<long>(department + 1));
    if (Ask(question))
        SendOnly("SETTERMINALDEPARTMENT", 0, department, SendNothingMore);
}

void SetPagerNumber() {
    // A manager picks the employee from the list; anybody else can set only their own number. A
    // result of -1 means that none was picked.
    const int32_t employee = IsManagerRole() ? ChooseEmployee(false) : Staff().GetCurrent();
    if (employee == -1)
        return;
    CScreenWindow background(0, 1, 0, 0);
    int32_t pager = 0;
    // The extra button enters "0", so having no pager is sent as pager number 0. Four digits keep
    // the value within the 16 bits of the request.
    if (AskNumberOrPreset(kResPagerNumber, 4, kResNone, "0", pager))
        SendOnly("SETEMPLOYEEPAGERNUMBER", employee, pager, SendNothingMore);
}

// Handles a meal charge when advance is 0 and a cash advance otherwise. Three employees take part:
// the current one who enters it, the payer and the one served. Both the opening of the cash drawer
// and the slip depend on the request having been sent.
void RunMealOrAdvance(int32_t advance) {
    // Keeps the title, the confirmation and the request keyword of one kind together, so that a
    // single choice selects all three.
    struct Texts {
        uint32_t amountTitle;
        uint32_t confirmation;
        const char* keyword;
    };
    static constexpr Texts kMeal = {664, 663, "ADDEMPLOYEEMEALCHARGE"};
    static constexpr Texts kAdvance = {666, 665, "ADDEMPLOYEECASHADVANCE"};
    const Texts& texts = advance != 0 ? kAdvance : kMeal;
    CEmployeeTable& t = Staff();

    CScreenWindow background(0, 1, 0, 0);
    const int32_t me = t.GetCurrent();
    // The current employee pays unless their own settings say that a payer must be asked for.
    int32_t payer = me;
    const bool asksPayer =
        advance != 0 ? t.AsksPayingEmployeeForAdvance(kMe) : t.AsksPayingEmployeeForMeal(kMe);
    if (asksPayer) {
        payer = t.PromptEmployee(kMe, 1, kResPayingEmployee);
        if (payer == -1)
            return;
    }
    const int32_t served = t.PromptEmployee(kMe, 1, kResForWho662);
    if (served == -1)
        return;
    // The permission is taken from the employee served, not from the one at the workstation or the
    // payer.
    const bool allowed = advance != 0 ? t.AsksCashAdvanceAmount(served) : t.AsksMealAmount(served);
    if (!allowed) {
        ShowNotAvailable();
        return;
    }
    CKeypadBox keypad(texts.amountTitle, "");
    keypad.SetMoneyMode(8);
    keypad.SetSinglePrecision(1);
    keypad.AddButtonRes(kResNegative, 1, 0, -1);
    // The "Negative" button ends the keypad with code 1 and is accepted like Enter, but puts a
    // minus before the text: 12.50 becomes -12.50.
    const int32_t result = keypad.Run();
    if (result != kDialogAccepted && result != 1)
        return;
    std::string text = keypad.GetText();
    if (result == 1)
        text = "-" + text;
    const float amount = static_cast<float>(ParseAmount(NarrowToWide(text.c_str())));
    // A zero amount ends here without a message, before any question or request.
    if (amount == 0.0f)
        return;
    char question[600];
    // The resource text must take three strings in this order: amount, employee served, payer.
    std::snprintf(question, sizeof question, GetResText(texts.confirmation),
                  FormatMoney(amount, 0, -1), t.GetNameAt(served), t.GetNameAt(payer));
    if (!Ask(question))
        return;
    // The opening carries the served employee and the payer. The body is the 2-byte number of the
    // current employee followed by the 4-byte float, and the order of the two blocks is part of
    // the request.
    const int32_t sent = SendOnly(texts.keyword, served, payer, [me, amount](CServerLink& link) {
        const int16_t by = static_cast<int16_t>(me);
        link.SendBlock(&by, sizeof by);
        link.SendBlock(&amount, sizeof amount);
    });
    // Without a sent request the drawer stays shut and no slip is printed, so no money is handed
    // out for an entry the server was never sent.
    if (sent == 0)
        return;
    t.OpenCashDrawer(payer, -1);
    if (advance != 0)
        t.PrintCashAdvanceSlip(me, payer, served, amount);
    else
        t.PrintMealSlip(me, payer, served, amount, 0);
}

void RequestPeriodicSummary() {
    CEmployeeTable& t = Staff();
    const time_t now = GetNowSeconds();
    std::tm local = {};
    localtime_r(&now, &local);
    // Months are counted from January 2000 as 0, which makes going back a plain subtraction even
    // across a year's end. March 2025 is 25 * 12 + 2 = 302.
    const int32_t current = (local.tm_year + 1900) % 100 * 12 + local.tm_mon;

    int32_t month = 0;
    {
        CKeypadBox keypad(kResPeriodBack, "");
        keypad.SetNumericMode(2);
        for (int32_t k = 0; k < kSummaryButtons; ++k) {
            // Button k stands for k + 1 months back. With current = 302 the first button is month
            // 301, shown as "02/2025"; with current = 300, January 2025, it is 299, shown as
            // "12/2024".
            const int32_t m = current - 1 - k;
            char label[24];
            std::snprintf(label, sizeof label, "%02ld/%04ld", static_cast<long>(m % 12 + 1),
                          static_cast<long>(m / 12 + 2000));
            keypad.AddButton(label, k + 1, 0, -1);
        }
        const int32_t result = keypad.Run();
        // A button's code is the number of months to go back. A typed number is used the same way
        // but raised to at least 1, so 0 or an empty entry means last month and the running month
        // cannot be requested.
        if (result >= 1 && result <= kSummaryButtons)
            month = current - result;
        else if (result == kDialogAccepted)
            month = current - std::max(ToInt(keypad.GetText()), 1);
        else
            return;
    }
    // Both credentials are needed; none is asked for here.
    const EmployeeRecord& record = t.GetEmployee(kMe);
    // The user name must be filled in as well, although only the code and the password go into the
    // request.
    if (record.IsTextEmpty(EmployeeRecord::kUserName))
        return;
    const char* code = t.GetRecordText227(kMe);
    const char* password = t.GetRecordText267(kMe);
    if (code == nullptr || password == nullptr || code[0] == '\0' || password[0] == '\0')
        return;
    FiscalRecord fiscal;
    fiscal.SetUInt8(FiscalRecord::kRequestKind, FiscalRecord::kKindPeriodicSummary);
    fiscal.SetText(FiscalRecord::kUserCode, FiscalRecord::kCredentialSize, code);
    fiscal.SetText(FiscalRecord::kUserPassword, FiscalRecord::kCredentialSize, password);
    // For this kind of request the table field carries the period as two digits of the year and
    // two of the month: month 301 becomes 25 * 100 + 1 + 1 = 2502. The highest possible value,
    // 9912, fits the 16-bit field.
    fiscal.SetInt16(FiscalRecord::kTable, static_cast<int16_t>(month / 12 * 100 + month % 12 + 1));
    if (g_printJob.BeginJob(&fiscal, -1, 0, 0, 0) == 0)
        return;
    // No text is appended to the job; what is requested stands entirely in the fiscal record
    // passed to BeginJob.
    g_printJob.Render(0);
    g_printJob.EndJob();
    PlatSleep(1000);
}

namespace {

void VoidTableOrBill(int32_t me) {
    // Filled by the tables screen and used only when the choice is a number from 10000 up.
    char name[99] = {};
    int32_t chosen = -1;
    {
        CEmployeeTablesScreen tables(GetResText(kResTablesList), me);
        chosen = tables.Run(nullptr, 0, 6, name);
    }
    if (chosen < 0)
        return;
    char question[600];
    int32_t number = chosen;
    // A choice of 10000 or more is voided under its own number and asked about by name. A plain
    // table is asked about by its number and voided with the offset: 12 is shown, 112 is passed.
    if (chosen >= kRunningBills) {
        std::snprintf(question, sizeof question, GetResText(kResVoidName), name);
    } else {
        std::snprintf(question, sizeof question, GetResText(kResVoidTable),
                      static_cast<long>(chosen));
        number = chosen + kTableOffset;
    }
    if (Ask(question))
        g_orderDoc.VoidTable(number, me, 2);
}

// The items to void are entered as an ordinary order on table number 51, and their quantities are
// then negated before the bill separation.
void VoidItems(int32_t me) {
    CEmployeeTable& t = Staff();
    if (g_orderDoc.OpenTable(kScratchOrder, me, 2, 1, nullptr, 0, 0) == 0)
        return;
    CScreenWindow window(0, 1, 0, 0);
    window.DrawText(1, 10, 5, GetPaletteColor(40), t.GetNameAt(me), -1, 0, 0);
    const int32_t level = g_settings.ChoosePriceLevel(kResPriceLevelTitle);
    if (level == -1)
        return;
    g_orderDoc.SetPriceLevel(level);
    g_priceModeTable.UpdateModeBySchedule(-1, kMe);
    if (g_priceModeTable.ChooseMode(kResChooseMode, 0) == -1)
        return;
    g_orderDoc.ClearChangeLog();
    g_orderDoc.SetKeyPage(t.UsesDefaultPriceLevel(kMe) ? g_commerceSetup.GetStartPage(0)
                                                       : t.GetPriceLevel(kMe));
    // Kept outside the loop so that the order screen returns with the page last set by a seat
    // result.
    int32_t page = 0;
    for (;;) {
        const int32_t r = g_orderDoc.RunOrderScreen(page);
        if (r == kOrderFinished) {
            if (g_orderDoc.IsModified())
                g_orderDoc.MarkChangedBills();
            // When no line has a quantity other than zero there is nothing to void, and the
            // function ends before the bill separation.
            if (!g_orderDoc.HasNonZeroLine())
                return;
            // Turns the entered quantities into voids, so that a line of 2 becomes -2. A result
            // other than 0 from the separation screen completes the work.
            g_orderDoc.NegateAllQuantities();
            if (RunBillSeparationScreen(g_orderDoc, 0) != 0)
                return;
            // The separation screen returned 0, so the signs are turned back and the order screen
            // shows the quantities as entered. Without this the next finish would negate them a
            // second time and turn the voids into sales.
            g_orderDoc.NegateAllQuantities();
            g_orderDoc.MarkBillChanged(0, 1);
        } else if (r == kDialogCancelled) {
            g_orderDoc.ReleaseTable();
            return;
        } else if (const OrderScreenResult seat = OrderScreenResult::FromCode(r);
                   seat.Is(OrderScreenResult::Kind::Seat)) {
            // The seat number becomes the page for the next round, held within 0 to 99. A result
            // that matches none of the branches simply shows the screen again with the same page.
            page = ClampInt(0, seat.value, 99);
        }
    }
}

void ChangeSection() {
    int32_t n = 0;
    if (!AskNumberOrPreset(kResSectionQuestion, 2, kResAll, "-1", n))
        return;
    // Sections are shown as 1 to 30 but stored as 0 to 29, so an entry of 5 stores 4. The preset
    // button yields -1, which is stored unchanged for all sections. An entry of 0 or above 30 only
    // brings up the permitted range.
    if (n == -1 || (n >= 1 && n <= 30))
        Staff().SetSection(kMe, n == -1 ? -1 : n - 1);
    else
        ShowRangeMessage(1, 30);
}

void MaintainItems() {
    g_countdownTable.Download(0);
    // One item object serves all rounds of the loop; if it cannot be allocated, the function ends
    // quietly.
    std::unique_ptr<CSaleItem> item(new (std::nothrow) CSaleItem);
    if (!item)
        return;
    // Menu and page are remembered across rounds, so the chooser is called with the place of the
    // item last picked by position.
    int32_t menu = -1;
    int32_t page = -1;
    for (;;) {
        char code[99] = {};
        int32_t byCode = 0;
        const int32_t r = ChooseItemPosition(item.get(), menu, page, &byCode, code);
        if (r < 0) {
            // A negative result with a code filled in opens the edit screen for that code, passing
            // on the number packed into the result: -5 gives 4 and -1 gives 0. Without a code it
            // is a plain exit. Both end the loop.
            if (code[0] != '\0')
                EditItemScreen(*item, -2, -1, -r - 1, code);
            return;
        }
        // The result is an item id when byCode was set, and otherwise a key position that still
        // has to be translated into an id.
        int32_t id = r;
        int32_t position = -1;
        if (byCode == 0) {
            // A menu spans 4000 positions and a page 40. Position 8125 is menu 2, and the
            // remaining 125 gives page 3.
            menu = r / 4000;
            page = r % 4000 / 40;
            position = r;
            id = g_itemTable.GetItemAtPosition(r);
        }
        EditItemScreen(*item, id, position, -1, nullptr);
    }
}

void RunSpecialEntry(int32_t code) {
    CEmployeeTable& t = Staff();
    const int32_t me = t.GetCurrent();
    // The codes come from the special functions grid. An unknown one does nothing, and the caller
    // shows the grid again.
    switch (code) {
    case 11:
    case 12: {
        // Codes 11 and 12 share the choice of the employee; the code then decides between editing
        // the record and changing the PIN.
        const int32_t employee = ChooseEmployee(false);
        if (employee != -1 && code == 11)
            t.EditEmployee(employee);
        else if (employee != -1)
            t.ChangePin(employee);
        break;
    }
    case 1:
        t.OpenCashDrawer(kMe, me);
        break;
    case 4: {
        const int32_t plan = g_floorPlans.PickPlan(0, 1);
        // The present section is passed back unchanged, because the call sets section and plan
        // together and only the plan is to change here.
        if (plan != -1)
            t.SetSectionAndPlan(kMe, plan, t.GetSection(kMe));
        break;
    }
    case 5:
        ChangeSection();
        break;
    case 6: {
        const int32_t plan = g_floorPlans.PickPlan(0, 0);
        if (plan != -1)
            g_floorPlans.RunWaiterAssignment(plan);
        break;
    }
    case 7: {
        const int32_t plan = g_floorPlans.PickPlan(1, 0);
        // Plans are passed on counting from 1, which leaves 0 for the special choice -2: plan 3 is
        // passed as 4.
        if (plan != -1)
            g_floorPlans.CancelAssignments(plan == -2 ? 0 : plan + 1);
        break;
    }
    case 8:
        MaintainItems();
        break;
    case 9:
        for (;;) {
            const int32_t division = g_divisionTable.PickFromList(kResYourChoice, 0, 0, 0);
            // This break leaves only the inner loop; the one after the loop ends the case.
            if (division == -1)
                break;
            g_divisionTable.EditScreen(division);
        }
        break;
    case 10:
        for (int32_t menu = -1;;) {
            const int32_t chosen = ChooseKeyPage(menu);
            if (chosen == -1)
                break;
            // The choice holds the menu in the hundreds and the page in the last two digits: 307
            // is menu 3, page 7. The menu is kept for the next call of the chooser, and a menu
            // without a key page set leads straight back to it.
            menu = ClampInt(0, chosen / 100, 15);
            if (g_keyPageSets[menu] != nullptr)
                g_keyPageSets[menu]->EditPageScreen(chosen % 100, menu);
        }
        break;
    case 2:
        g_countdownTable.EditCountdown();
        break;
    case 3: {
        CEmployeeTablesScreen status(GetResText(kResTablesStatus), me);
        status.Run(nullptr, 0, 1, nullptr);
        break;
    }
    case 13:
        RunForcedPriceBatches();
        break;
    default:
        break;
    }
}

} // namespace

bool IsManagerRole() {
    return Staff().IsRole5Or9(kMe) || Staff().IsRole3(kMe);
}

int32_t ChooseEmployee(bool working) {
    CEmployeeListScreen list(GetResText(kResWaiters));
    // Has to be set before Run, which shows the list and returns the choice.
    if (working)
        list.SetFetchWorking();
    return list.Run(1);
}

bool AskNumberOrPreset(uint32_t titleResId, int32_t maxDigits, uint32_t buttonResId,
                       const char* presetText, int32_t& out) {
    CKeypadBox keypad(PromptTitle(titleResId).c_str(), "");
    keypad.SetNumericMode(maxDigits);
    keypad.AddButtonRes(static_cast<int32_t>(buttonResId), 1, 0, -1);
    const int32_t result = keypad.Run();
    // The preset text replaces what was typed, so both ways go through the same conversion; a
    // preset of "-1" gives -1. When the keypad is cancelled, the output is left untouched.
    if (result == 1)
        keypad.SetText(presetText);
    else if (result != kDialogAccepted)
        return false;
    out = ToInt(keypad.GetText());
    return true;
}

// Shows the grid again after each void until it returns -1. The current employee is read afresh
// each time and not kept from the first round.
void RunVoidMenu() {
    for (;;) {
        const int32_t code = RunManagerMenuGrid(ManagerMenu::Void);
        if (code == -1)
            return;
        const int32_t me = Staff().GetCurrent();
        if (code == 1)
            VoidTableOrBill(me);
        else if (code == 2)
            VoidItems(me);
    }
}

// Returns to the grid after each function, and only the code -1 leaves the menu.
void RunSpecialFunctions() {
    for (;;) {
        const int32_t code = RunManagerMenuGrid(ManagerMenu::SpecialFunctions);
        if (code == -1)
            return;
        RunSpecialEntry(code);
    }
}
