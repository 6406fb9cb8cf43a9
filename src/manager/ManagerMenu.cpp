// The manager functions menu: the entries the current employee's profile and
// the station allow, each menu rebuilt after every choice, and the functions
// behind them. The menu's employee is current for the whole run.
#include "manager/ManagerMenu.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/InvoiceRecall.h"
#include "billing/PaidOut.h"
#include "billing/PaymentModeTable.h"
#include "billing/PaymentTransfer.h"
#include "catalogue/ItemLookup.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "data/CommerceSetup.h"
#include "data/ReferenceData.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "inventory/BarConfig.h"
#include "inventory/InventoryConfig.h"
#include "inventory/InventoryPosItem.h"
#include "manager/CardMenus.h"
#include "manager/ManagerChoices.h"
#include "manager/ManagerFunctions.h"
#include "manager/Reading.h"
#include "manager/TablesList.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "payments/EftContext.h"
#include "printing/PrintJob.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "staff/TimeClockConfig.h"
#include "staff/Weather.h"
#include "tables/FloorPlanTable.h"
#include "widgets/ButtonGrid.h"
#include "widgets/IconLibrary.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// Sentinel passed to the rights queries so that they test whoever is current, not an index. RunTop
// also keeps the real index in `me`. The two are not interchangeable, as the EFT report entry
// shows by choosing between them.
constexpr int32_t kMe = CEmployeeTable::kCurrent;
// The grid result that leaves a menu. Entry codes are all positive, so none can be mistaken for
// it, and a new entry must keep to that.
constexpr int32_t kExit = -1;
// Mode argument shared by both table pickers in LinkTables, so that the two picks behave alike.
constexpr int32_t kTablesPick = 7;

CEmployeeTable& Staff() {
    return g_employeeTable;
}

// Opens the way to the Reading menu, whose entries are then filtered one by one in
// GetManagerMenuEntries. A right added to that menu must be added here too, or an employee holding
// only that right never sees the top entry.
bool MayRead() {
    const CEmployeeTable& t = Staff();
    return t.MayCloseSalesShift(kMe) || t.MayCloseSalesShiftAlt(kMe) ||
           t.MayVerifySalesShift(kMe) || t.MayVerifySalesShiftOnScreen(kMe) ||
           t.MayViewCumulativeReading(kMe);
}

// The narrower of the two bar tests. It leaves out the family 2 option 8 case, so beverage entry 1
// hangs on it while entry 11 uses the wider IsBarKind.
bool IsBarKindWithoutOption8() {
    return HasBarPlus() != 0 || g_barConfig.IsKindFamily1() != 0 ||
           g_barConfig.IsByte41Positive() != 0;
}

// The test for most beverage entries. When only option 8 of family 2 holds, this is true and
// IsBarKindWithoutOption8 is false.
bool IsBarKind() {
    return IsBarKindWithoutOption8() || g_barConfig.HasFamily2Option8() != 0;
}

// A second way into the Beverage menu. A family 2 setup with bar sections can reach the section
// choice even when IsBarKind is false.
bool UsesFamily2Sections() {
    return g_barConfig.IsKindFamily2() != 0 && g_barConfig.UsesBarSections() != 0;
}

// Common condition of beverage entries 7 to 10 and 12. Each but 7 then asks for one more right of
// its own.
bool MayUseBarInventory() {
    return HasBarPlus() != 0 && Staff().MayAdjustBarInventory(kMe);
}

// Enabled locations plus one of the three rights are enough to show the Inventory menu at the top.
// AddInventoryEntries tests the rights separately, so this must cover the same three.
bool MayUseInventoryLocations() {
    const CEmployeeTable& t = Staff();
    return g_inventoryConfig.IsEnabled() != 0 &&
           (t.MayTransferBetweenLocations(kMe) || t.MayRequisition(kMe) ||
            t.MayTransferRequisition(kMe));
}

// One interface with a value above zero is enough. Zero and negative values both count as no
// interface here.
bool HasCardInterface() {
    return g_eftContext.GetEftInterfaceKind() > 0 || g_eftContext.GetSmartCardInterface() > 0 ||
           g_eftContext.GetFidelityInterface() > 0;
}

// Holds the same nine rights that AddTimeClockEntries tests, one for each entry there. As long as
// the two lists match, the top entry never leads to an empty time clock menu.
bool MayUseTimeClockMenu() {
    const CEmployeeTable& t = Staff();
    return t.MayViewDailyTimeCards(kMe) || t.MayViewDailySchedule(kMe) ||
           t.MayViewDailyAbsents(kMe) || t.MayViewPresentEmployees(kMe) ||
           t.MayViewScheduledEmployees(kMe) || t.MayViewAbsentEmployees(kMe) ||
           t.MayViewOnBreakEmployees(kMe) || t.MayGiveCashAdvance(kMe) || t.MayChargeMeal(kMe);
}

// Decides whether the System menu offers entry 3, which loads the flash logos.
bool IsHighLogoLoaded() {
    return g_iconLibrary.GetBuiltIn(kImgLogoHigh)->IsLoaded() != 0;
}

// Each call gives a condition, the code that RunTop switches on and the text resource of the
// label. Codes are keys, not positions, which is why they run out of order; changing one means
// changing the matching case in RunTop.
void AddTopEntries(ManagerMenuEntries& m) {
    const CEmployeeTable& t = Staff();
    m.AddIf(MayRead(), 1, 932);
    // Needs the manager role on top of a reading right, because this entry goes on to choose whose
    // reading is run.
    m.AddIf(MayRead() && IsManagerRole(), 2, 935);
    m.AddIf(t.MayPrintGlobalReading(kMe) || t.MayPrintBatchReading(kMe) ||
                t.MayCloseBatchReading(kMe),
            3, 936);
    m.AddIf(t.MayReportPerDay(kMe) || t.MayReportWeekly(kMe) || t.MayReportMonthly(kMe) ||
                t.MayReportYearly(kMe) || t.MayReportPeriodic(kMe) || t.MayReportByTimeGap(kMe),
            35, 1067);
    // Both the employee's right and the station's dispatch mode are required, since the three
    // entries behind it act on the dispatch and have no checks of their own.
    m.AddIf(t.MayUseDeliveryFunctions(kMe) && g_deliverySettings.IsDispatchMode() != 0, 23, 761);
    m.AddIf(g_settings.UsesDrawerManagement() && t.UsesCashDrawers(kMe), 22, 779);
    // Two routes lead here. A bar kind needs at least one of six rights, and the bar key right
    // counts only when flag 1 is set. Without a bar kind, family 2 sections with the section right
    // still open the menu, which then shows entry 4 alone.
    m.AddIf((IsBarKind() && (t.MayPrintBarInventory(kMe) || t.MayAdjustBarInventory(kMe) ||
                             t.MayPrintBarReport(kMe) || t.MayCloseBarShift(kMe) ||
                             (t.MayAssignBarKey(kMe) && g_barConfig.HasFlag1() != 0) ||
                             t.MayChooseBarSection(kMe))) ||
                (UsesFamily2Sections() && t.MayChooseBarSection(kMe)),
            21, 702);
    m.AddIf(t.MayVoid(kMe), 4, 495);
    m.AddIf(t.MayTakeEmployeeDeposit(kMe), 5, 657);
    m.AddIf(t.MayMakeFinalDeposit(kMe), 34, 1324);
    m.AddIf(t.MayBatchOrder(kMe), 29, 352);
    m.AddIf(t.MayTransferEmployee(kMe), 6, 629);
    m.AddIf(t.MayTransferTable(kMe), 7, 339);
    m.AddIf(t.MayLinkTable(kMe), 9, 341);
    m.AddIf(t.MayTransferPayment(kMe), 8, 916);
    // Offered to everyone. The ReviewInvoices menu behind it restricts its second entry to manager
    // roles instead.
    m.AddIf(true, 25, 642);
    // At most one of the two entries appears. Plan 1 must be on for either; plan 0 then picks the
    // label, 17 when it is on and 16 when it is off. RunTop treats both codes the same way.
    if (t.ProfileAllows56(kMe) && g_commerceSetup.IsFloorPlanOn(1)) {
        if (g_commerceSetup.IsFloorPlanOn(0))
            m.AddIf(true, 17, 842);
        else
            m.AddIf(true, 16, 841);
    }
    // The manager role alone is enough, because System entry 2 asks for that role and not for the
    // system functions right.
    m.AddIf(t.MayUseSystemFunctions(kMe) || IsManagerRole(), 19, 838);
    m.AddIf(t.MayOpenDrawer(kMe) || t.MayEditCountdowns(kMe) || t.MayViewTablesStatus(kMe) ||
                t.MayEditTablePlan(kMe) || t.HasRight113(kMe) || t.MayManageForcedPriceBatches(kMe),
            11, 647);
    // An employee who may edit inventory items gets this entry and entry 20 as well; the other
    // rights lead here only.
    m.AddIf(t.MayEditInventoryItems(kMe) || t.MayBalanceInventory(kMe) ||
                t.MayPrintInventoryReceipt(kMe) || MayUseInventoryLocations(),
            24, 394);
    m.AddIf(t.MayEditInventoryItems(kMe), 20, 819);
    m.AddIf(t.MayCloseDay(kMe), 12, 928);
    // Three things must hold together: one of the two rights, an active recorder and a recorder
    // present. The sub-menu checks only the activity and the rights again.
    m.AddIf((t.MayUseSalesRecorder(kMe) || t.MayViewPeriodicSummary(kMe)) &&
                g_settings.IsSalesRecorderActive() && g_settings.HasSalesRecorder(),
            32, 1310);
    m.AddIf(t.MayPaidOut(kMe), 13, 646);
    m.AddIf(t.MayPaidIn(kMe) || t.MayPaidInAlt(kMe), 14, 645);
    m.AddIf(t.MayDeclareTips(kMe) || t.MayTransferChargedTips(kMe), 15, 1015);
    m.AddIf(HasCardInterface() && t.HasStaffRole(kMe), 18, 1055);
    // The first right gives Operator entry 1, and each of the other three gives entry 2, so
    // whichever one holds, the menu has something to show.
    m.AddIf(t.MayAssignStationDepartment(kMe) || t.HasRight27Bit2(kMe) || t.HasRight27Bit4(kMe) ||
                t.HasRight27Bit32(kMe),
            26, 676);
    m.AddIf(g_settings.IsOption597Bit1(), 27, 660);
    m.AddIf(MayUseTimeClockMenu(), 28, 550);
    m.AddIf(t.MayUsePromoCard(kMe), 36, 351);
    m.AddIf(t.MayViewStatusScreen(kMe), 30, 1291);
    m.AddIf(t.MayGenerateTickets(kMe) && g_commerceSetup.GetDeviceCode() > 0, 31, 1293);
    m.AddIf(t.MayEnterWeather(kMe), 33, 1321);
}

// The codes have gaps and must agree with the cases of RunBeverageEntry, which uses some of them
// to derive an argument.
void AddBeverageEntries(ManagerMenuEntries& m) {
    const CEmployeeTable& t = Staff();
    const bool inventory = MayUseBarInventory();
    // Entries 1 and 11 run the same report with a different second argument. With option 8 of
    // family 2 as the only bar kind, just 11 is shown.
    m.AddIf(IsBarKindWithoutOption8() && t.MayPrintBarReport(kMe), 1, 704);
    m.AddIf(IsBarKind() && t.MayPrintBarReport(kMe), 11, 1182);
    m.AddIf(IsBarKind() && t.MayCloseBarShift(kMe), 2, 705);
    m.AddIf(IsBarKind() && t.MayAssignBarKey(kMe) && g_barConfig.HasFlag1() != 0, 3, 706);
    // Does not use IsBarKind: a station that is a bar kind only through byte 41 or option 8 gets
    // no section choice unless it also uses family 2 sections.
    m.AddIf(t.MayChooseBarSection(kMe) &&
                (g_barConfig.IsKindFamily1() != 0 || HasBarPlus() != 0 || UsesFamily2Sections()),
            4, 708);
    m.AddIf(inventory, 7, 1147);
    m.AddIf(inventory && t.MayAddBottle(kMe), 8, 1148);
    m.AddIf(inventory && t.MaySyncBarInventory(kMe), 9, 1149);
    m.AddIf(inventory && t.MayCalibrateBar(kMe), 10, 1150);
    m.AddIf(inventory && t.MayPrintBarInventory(kMe), 12, 722);
}

// The location entries 4 to 6 depend on the inventory configuration as well as on a right; the
// others depend on the right alone.
void AddInventoryEntries(ManagerMenuEntries& m) {
    const CEmployeeTable& t = Staff();
    const bool locations = g_inventoryConfig.IsEnabled() != 0;
    m.AddIf(t.MayEditInventoryItems(kMe), 1, 721);
    m.AddIf(t.MayPrintInventoryReceipt(kMe), 2, 722);
    m.AddIf(t.MayBalanceInventory(kMe), 3, 723);
    m.AddIf(locations && t.MayTransferBetweenLocations(kMe), 4, 724);
    m.AddIf(locations && t.MayRequisition(kMe), 5, 725);
    m.AddIf(locations && t.MayTransferRequisition(kMe), 6, 726);
    m.AddIf(t.MayReceivePurchases(kMe), 7, 1094);
}

// Serves the four EFT menus, chosen by the argument. The default branch is the EftReport menu, so
// a further EFT menu needs its own case or it would show the report entries.
void AddEftEntries(ManagerMenu menu, ManagerMenuEntries& m) {
    const CEmployeeTable& t = Staff();
    const bool eft = g_eftContext.GetEftInterfaceKind() != 0;
    const bool cards = g_eftContext.GetSmartCardInterface() != 0;
    switch (menu) {
    case ManagerMenu::Eft:
        // Two different kind tests split the EFT menu: the operations entry depends on one, the
        // utility and report entries on the other. Either group can therefore be shown without the
        // other.
        m.AddIf(eft && g_eftContext.IsKindNot6() != 0, 2, 1062);
        m.AddIf(eft && g_eftContext.IsKind6To8() == 0, 1, 1057);
        m.AddIf(eft && g_eftContext.IsKind6To8() == 0 && t.MayViewEftReport(kMe), 3, 1067);
        // Both card menus hang on the smart card interface and stay available when there is no EFT
        // interface.
        m.AddIf(cards, 5, 1250);
        m.AddIf(cards, 6, 1388);
        break;
    case ManagerMenu::EftUtility:
        m.AddIf(true, 1, 1056);
        m.AddIf(true, 3, 1077);
        m.AddIf(t.MayCloseEftBatch(kMe), 2, 1076);
        break;
    case ManagerMenu::EftOperation:
        m.AddIf(true, 1, 1206);
        m.AddIf(true, 2, 1065);
        // Voiding a pre-authorization needs an interface kind that passes the test as well as the
        // employee's right; the two entries before it are unconditional.
        m.AddIf(t.MayVoidPreAuth(kMe) && g_eftContext.IsKind1Or2Or5() != 0, 3, 1064);
        break;
    default:
        m.AddIf(true, 1, 1068);
        m.AddIf(true, 2, 1072);
        m.AddIf(true, 3, 1203);
        break;
    }
}

void AddTimeClockEntries(ManagerMenuEntries& m) {
    const CEmployeeTable& t = Staff();
    m.AddIf(t.MayViewAbsentEmployees(kMe), 1, 669);
    m.AddIf(t.MayViewPresentEmployees(kMe), 2, 672);
    m.AddIf(t.MayViewScheduledEmployees(kMe), 3, 670);
    m.AddIf(t.MayViewOnBreakEmployees(kMe), 4, 671);
    m.AddIf(t.MayChargeMeal(kMe), 5, 668);
    m.AddIf(t.MayGiveCashAdvance(kMe), 6, 667);
    m.AddIf(t.MayViewDailyAbsents(kMe), 7, 1177);
    m.AddIf(t.MayViewDailyTimeCards(kMe), 8, 1179);
    m.AddIf(t.MayViewDailySchedule(kMe), 9, 1178);
}

// Serves the menu that RunSpecialFunctions stands behind, so the codes here have to match the ones
// handled there.
void AddSpecialEntries(ManagerMenuEntries& m) {
    const CEmployeeTable& t = Staff();
    const bool plans = t.MayEditTablePlan(kMe);
    // Narrows the plan right by role. It is false whenever `plans` is false, so entries 6 and 7
    // never appear without 4 and 5.
    const bool sections = plans && (t.IsRole8(kMe) || t.IsRole3(kMe) || t.IsRole5Or9(kMe));
    const bool items = t.MayUseItemMaintenance(kMe);
    m.AddIf(t.HasRight113(kMe), 11, 915);
    m.AddIf(t.HasRight113(kMe), 12, 1040);
    m.AddIf(t.MayOpenDrawer(kMe), 1, 648);
    m.AddIf(plans, 4, 850);
    m.AddIf(plans, 5, 851);
    m.AddIf(sections, 6, 852);
    m.AddIf(sections, 7, 853);
    m.AddIf(items, 8, 856);
    m.AddIf(items, 9, 883);
    m.AddIf(items, 10, 887);
    m.AddIf(t.MayEditCountdowns(kMe), 2, 649);
    m.AddIf(t.MayViewTablesStatus(kMe), 3, 650);
    m.AddIf(t.MayManageForcedPriceBatches(kMe), 13, 1395);
}

// The reading of the manager menu: a reading object for the one call.
template <typename Call> void WithReading(Call call) {
    // The allocation does not throw. If it fails, the call is skipped and the user is simply back
    // at the menu. The object is destroyed at the end, so no reading state passes from one choice
    // to the next.
    std::unique_ptr<CReading> reading(new (std::nothrow) CReading);
    if (reading)
        call(*reading);
}

// The current employee, or for a manager role the one he chooses.
int32_t CurrentOrChosen(bool working) {
    // Gives -1 when nobody is chosen, and callers must test for it before using the index. The
    // `working` flag matters only for manager roles; others get their own index whatever it is.
    return IsManagerRole() ? ChooseEmployee(working) : Staff().GetCurrent();
}

// One run of the menu. Its only state is m_result: while it is 0 the menus keep looping, and once
// an action sets it, every open loop ends in turn and the value goes back to the caller.
class MenuRun {
public:
    // Returns 0 after an ordinary exit, or the number of an invoice the user chose to leave with.
    int32_t Run(int32_t employee) {
        CEmployeeTable& t = Staff();
        // Remembers who was current so that the run can put it back. When nobody was current,
        // index 0 stands in and is what gets set at the end.
        const int32_t saved = t.HasCurrent() ? t.GetCurrent() : 0;
        // Must come before the first grid: every right is asked for the current employee, so the
        // menu would otherwise be built from somebody else's profile.
        t.SetCurrent(t.MapIndex(employee, 0, 0));
        // Tests the result again after each choice, because a sub-menu can set it several levels
        // down.
        while (m_result == 0) {
            const int32_t code = RunManagerMenuGrid(ManagerMenu::Top);
            if (code == kExit)
                break;
            RunTop(code);
        }
        // Reached by both ways out of the loop, so the earlier employee is restored whether the
        // user left by Exit or with an invoice.
        t.SetCurrent(saved);
        return m_result;
    }

private:
    // A sub-menu loop: its grid again after each choice, until Exit or a
    // result that closes every menu.
    template <typename Act> void Loop(ManagerMenu menu, Act act) {
        // Leaving by Exit returns to the menu above, which goes on looping. When `act` sets
        // m_result, this loop stops at its next test, and so does each loop around it up to Run.
        while (m_result == 0) {
            const int32_t code = RunManagerMenuGrid(menu);
            if (code == kExit)
                return;
            act(code);
        }
    }

    // Carries out one choice and returns, after which Run rebuilds the top grid. A code without a
    // case does nothing.
    void RunTop(int32_t code) {
        CEmployeeTable& t = Staff();
        // The real index, for functions that act on an employee; rights are still asked through
        // kMe. It is captured by value in the lambdas below and stays valid for the whole choice.
        const int32_t me = t.GetCurrent();
        switch (code) {
        case 1:
            RunReadingMenu(me);
            break;
        case 2: {
            // A manager who picks nobody gets -1 and goes back to the top menu without a reading.
            const int32_t chosen = ChooseEmployee(true);
            if (chosen != -1)
                RunReadingMenu(chosen);
            break;
        }
        case 3:
            RunGlobalReadingMenu(me);
            break;
        case 35:
            RunReportMenu(me);
            break;
        case 23:
            Loop(ManagerMenu::Delivery, [](int32_t c) {
                if (c == 1)
                    g_deliverySettings.CancelDriverStart();
                else if (c == 2)
                    g_deliverySettings.RunDispatchConfigScreen();
                else if (c == 3)
                    g_deliverySettings.RebuildDispatch();
            });
            break;
        case 22:
            Loop(ManagerMenu::Drawer, [&t, me](int32_t c) { RunDrawerEntry(t, me, c); });
            break;
        case 21:
            Loop(ManagerMenu::Beverage, [me](int32_t c) { RunBeverageEntry(me, c); });
            break;
        case 4:
            RunVoidMenu();
            break;
        case 5: {
            const int32_t chosen = CurrentOrChosen(true);
            if (chosen != -1)
                t.RunEmployeeDeposit(chosen);
            break;
        }
        case 34:
            // The same deposit function as drawer entries 4 and 6, told apart by its last
            // argument: 0 and 1 there, 2 here.
            t.MakeDeposit(me, 2);
            break;
        case 29:
            RunBatchOrder();
            break;
        case 6:
            RunEmployeeTransfer();
            break;
        case 7:
            ShowTablesList(t, kMe);
            break;
        case 9:
            LinkTables(me);
            break;
        case 8: {
            // Passes false where the employee deposit above passes true, so a manager's choice of
            // employee is made with the other setting of that flag.
            const int32_t chosen = CurrentOrChosen(false);
            if (chosen != -1)
                RunPaymentTransferScreen(g_paymentModes, chosen);
            break;
        }
        case 25:
            // Captures `this` because recalling an invoice can set m_result, which is what ends
            // this loop and the top one.
            Loop(ManagerMenu::ReviewInvoices, [this, me](int32_t c) { ReviewInvoices(me, c); });
            break;
        case 16:
        case 17:
            // The two codes differ only in the label shown; the action always addresses plan 1.
            g_commerceSetup.ToggleFloorPlan(1);
            break;
        case 19:
            Loop(ManagerMenu::System, [](int32_t c) { RunSystemEntry(c); });
            break;
        case 11:
            RunSpecialFunctions();
            break;
        case 24:
            Loop(ManagerMenu::Inventory, [me](int32_t c) { RunInventoryEntry(me, c); });
            break;
        case 20:
            Loop(ManagerMenu::PosInventory, [](int32_t c) { RunPosInventoryEntry(c); });
            break;
        case 12:
            RunEndOfDay();
            break;
        case 32:
            Loop(ManagerMenu::SalesRecorder, [&t, me](int32_t c) {
                if (c == 1)
                    RunGroupInvoice(t, me);
                else if (c == 2)
                    RequestPeriodicSummary();
            });
            break;
        case 13: {
            // The bill exists only for this paid-out and is freed when the case ends. If it can't
            // be allocated, nothing is paid out.
            std::unique_ptr<CBill> bill(new (std::nothrow) CBill);
            if (bill)
                RunPaidOut(bill.get(), CPaymentModeTable::kPaidOutMode, nullptr, kMe, -1);
            break;
        }
        case 14:
            RunPaidInMenu(me);
            break;
        case 15:
            RunTips(me);
            break;
        case 18:
            // Needs `this` since the EFT entries open further loops, which test m_result.
            Loop(ManagerMenu::Eft, [this, me](int32_t c) { RunEftEntry(me, c); });
            break;
        case 26:
            Loop(ManagerMenu::Operator, [&t](int32_t c) {
                if (c == 1)
                    AssignStationDepartment();
                else if (c == 2)
                    t.RunTeamAssignment(kMe);
            });
            break;
        case 27:
            SetPagerNumber();
            break;
        case 28:
            Loop(ManagerMenu::TimeClock, [](int32_t c) { RunTimeClockEntry(c); });
            break;
        case 36:
            Loop(ManagerMenu::PromoCard, [](int32_t c) {
                if (c == 1)
                    g_clubMember.ShowPromoCardStatement(nullptr, 0);
            });
            break;
        case 30:
            t.RunStatusScreen(kMe);
            break;
        case 31:
            g_settings.PrintTickets(me);
            break;
        case 33:
            EnterWeather();
            break;
        default:
            break;
        }
    }

    // Reading menus act once and go back to the top menu.
    static void RunReadingMenu(int32_t employee) {
        // The rights are those of the operator, asked through kMe, while `employee` is the one
        // whose reading is run. The two differ when a manager has chosen somebody else.
        const CEmployeeTable& t = Staff();
        // Shown once, without Loop. Exit gives -1, which matches no case, so the function just
        // returns.
        const int32_t code = RunManagerMenuGrid(ManagerMenu::Reading);
        WithReading([&](CReading& r) {
            switch (code) {
            case 1:
                // The entry is shown for either of two closing rights, but the third argument is 1
                // only for the first. An employee with just the alternative right therefore runs
                // the reading with 0 there.
                r.RunReading(employee, 0, t.MayCloseSalesShift(kMe) ? 1 : 0, 0, 0, 0);
                break;
            case 2:
                r.RunReading(employee, 1, 1, 0, 0, 0);
                break;
            case 3:
                r.RunReading(employee, 2, 1, 0, 0, 0);
                break;
            case 4:
                // Same second argument as entry 2, with the 1 moved from the third argument to the
                // fourth. It drops to 0 when the employee may verify on screen but lacks the plain
                // verify right.
                r.RunReading(employee, 1, 0, t.MayVerifySalesShift(kMe) ? 1 : 0, 0, 0);
                break;
            case 5:
                r.RunReading(employee, 2, 0, t.MayViewCumulativeReading(kMe) ? 1 : 0, 0, 0);
                break;
            default:
                break;
            }
        });
    }

    static void RunGlobalReadingMenu(int32_t me) {
        // Entries 1 and 2 form a pair, as do 3 and 4: the second argument is the same, 3 or 8, and
        // the flag moves from the third argument to the fourth. Entry 5 has no such partner.
        const int32_t code = RunManagerMenuGrid(ManagerMenu::GlobalReading);
        WithReading([&](CReading& r) {
            switch (code) {
            case 1:
                r.RunReading(me, 3, 1, 0, 0, 0);
                break;
            case 2:
                r.RunReading(me, 3, 0, 1, 0, 0);
                break;
            case 3:
                r.RunReading(me, 8, 1, 0, 0, 0);
                break;
            case 4:
                r.RunReading(me, 8, 0, 1, 0, 0);
                break;
            case 5:
                r.RunReading(me, 9, 1, 0, 0, 0);
                break;
            case 6:
            case 7:
            case 8:
            case 9:
                // Four consecutive codes become a zero-based selector: 6 gives 0, 7 gives 1, 9
                // gives 3. The codes must stay consecutive for this to hold.
                r.RunStatistics(code - 6, 1);
                break;
            default:
                break;
            }
        });
    }

    // Works on the index `me` throughout. Rights are not checked again here; the Drawer menu
    // offers entries 3 to 5 only to employees who hold them.
    static void RunDrawerEntry(CEmployeeTable& t, int32_t me, int32_t code) {
        switch (code) {
        case 1:
            t.StartCashDrawer(me);
            break;
        case 2:
            t.CloseCashDrawer(me);
            break;
        case 3:
            t.CashInDeposit(me);
            break;
        case 4:
            t.MakeDeposit(me, 0);
            break;
        case 5:
            t.PrintDepositsReport(me);
            break;
        case 6:
            t.MakeDeposit(me, 1);
            break;
        default:
            break;
        }
    }

    static void RunBeverageEntry(int32_t me, int32_t code) {
        switch (code) {
        case 1:
        case 11:
            // Code 1 passes 0 and code 11 passes 1; all the optional arguments are left null.
            g_barConfig.RunBarReport(me, code == 1 ? 0 : 1, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
            break;
        case 2:
            g_barConfig.RunCloseBarShift(me);
            break;
        case 3:
            g_barConfig.RunAssignBarKey(me);
            break;
        case 4:
            Staff().ChooseBarSection(me);
            break;
        case 7:
        case 9:
            // Code 7 passes 0 and code 9 passes 1. The menu offers 9 only with the synchronize
            // right, so the argument follows from what was shown.
            g_barConfig.RunSetPluInventory(code == 7 ? 0 : 1);
            break;
        case 8:
            g_barConfig.RunAddBottleInventory();
            break;
        case 10:
            g_barConfig.RunCalibration();
            break;
        case 12:
            g_barConfig.RunManualInventoryReceipt(me);
            break;
        default:
            break;
        }
    }

    // Link a table: the second table joins the first.
    static void LinkTables(int32_t me) {
        // Declared outside the block so that it outlives the first picker, which is destroyed
        // before the second one is created. It stays -1 when no table is picked.
        int32_t first = -1;
        {
            CEmployeeTablesScreen start(GetResText(kResStartTable), me);
            first = start.Run(nullptr, 0, kTablesPick, nullptr);
        }
        if (first == -1)
            return;
        // The first table's number goes into the second screen's title. snprintf cuts a long text
        // to the buffer, and the cast to long means the resource text must use a matching
        // conversion.
        char title[128];
        std::snprintf(title, sizeof title, GetResText(kResTableWith), static_cast<long>(first));
        CEmployeeTablesScreen with(title, me);
        // Picking nothing or the same table again leaves both as they were. Picking 5 and then 8
        // calls the combination with 108 as source and 105 as target, since table numbers are
        // passed with 100 added.
        const int32_t second = with.Run(nullptr, 0, kTablesPick, nullptr);
        // The combination moves its source into its target: the second is
        // the source, so that the first table holds both.
        if (second != -1 && second != first)
            g_orderDoc.CombineTables(second + 100, first + 100, 0, me);
    }

    // Not static, unlike most handlers here, because entry 1 can end the whole run through
    // m_result. Entry 2 only browses and always comes back to this menu.
    void ReviewInvoices(int32_t me, int32_t code) {
        if (code == 1) {
            // A manager reviews the invoices of an employee he chooses, anyone else his own.
            // Without a choice the menu simply appears again.
            const int32_t employee = CurrentOrChosen(true);
            if (employee == -1)
                return;
            std::unique_ptr<CBill> bill(new (std::nothrow) CBill);
            if (!bill)
                return;
            // Set by the recall to ask for leaving the menus; starting at 0 means that staying is
            // the default.
            int32_t leave = 0;
            RecallClosedBill(*bill, employee, &leave);
            // Both conditions are needed. A bill number below the first invoice number keeps the
            // menus open even if leaving was asked for. Otherwise the number, read before the bill
            // is freed, becomes the result of the whole run.
            if (leave != 0 && bill->GetBillNumber() >= CBill::kFirstInvoice)
                m_result = bill->GetBillNumber();
        } else if (code == 2) {
            std::unique_ptr<CBill> bill(new (std::nothrow) CBill);
            if (bill)
                BrowseClosedBills(*bill, me, 0);
        }
    }

    static void RunSystemEntry(int32_t code) {
        if (code == 1) {
            // The reload runs only on answer 1; every other answer returns to the System menu with
            // the data untouched.
            CMessageBox question(0, kResReloadQuestion);
            if (question.Run() == 1)
                g_referenceData.Reload();
        } else if (code == 2) {
            // Saved only after a download that reports success, so a failed one does not lead to a
            // save.
            if (g_floorPlans.Download() != 0)
                g_floorPlans.Save();
        } else if (code == 3) {
            g_printJob.LoadFlashLogos();
        }
    }

    static void RunInventoryEntry(int32_t me, int32_t code) {
        CInventoryConfig& inventory = g_inventoryConfig;
        switch (code) {
        case 1:
            // Alternates lookup and editor so that several items can be edited in a row; a lookup
            // that returns 0 ends it. Entry 3 below makes just one such pass.
            while (inventory.RunItemLookup() != 0)
                inventory.RunItemEditor();
            break;
        case 2:
            inventory.PrintLocationInventory(me);
            break;
        case 3:
            if (inventory.RunItemLookup() != 0)
                inventory.RunCountBalance();
            break;
        case 4:
            inventory.RunInventoryQuery(1);
            break;
        case 5:
            // The query opens only when the search returns nonzero. The two requisition entries
            // differ in the search argument, 1 or 0, and in the query number, 2 or 3.
            if (RunRequisitionSearch(inventory, 1) != 0)
                inventory.RunInventoryQuery(2);
            break;
        case 6:
            if (RunRequisitionSearch(inventory, 0) != 0)
                inventory.RunInventoryQuery(3);
            break;
        case 7:
            inventory.RunPurchaseReceiving();
            break;
        default:
            break;
        }
    }

    static void RunPosInventoryEntry(int32_t code) {
        // Keeps other codes out of the endless loop below. They would take the position branch,
        // yet neither half of its exit test would match them, so the loop could not end.
        if (code != 1 && code != 2)
            return;
        for (;;) {
            // Both are reset on every pass, so nothing from the previous item reaches the next
            // exit test or the screen.
            int32_t id = -1;
            int32_t position = -1;
            {
                // Needed only while picking. The block frees it before the item is downloaded and
                // its screen opens.
                std::unique_ptr<CSaleItem> item(new (std::nothrow) CSaleItem);
                if (!item)
                    return;
                if (code == 1) {
                    // Lookup by code leaves `position` at -1, and the screen below is then opened
                    // with that value.
                    id = LookUpItemByCode(item.get(), nullptr, nullptr, 0, nullptr, nullptr,
                                          nullptr);
                } else {
                    // Any negative position is turned into -1 so that the exit test recognizes it:
                    // a result of -2 gives id -1 and position -1, and the loop ends.
                    position = ChooseItemPosition(item.get(), -1, -1, nullptr, nullptr);
                    id = position < 0 ? -1 : g_itemTable.GetItemAtPosition(position);
                    if (position < 0)
                        position = -1;
                }
                // Each way of picking is judged by its own result, the id for a code and the
                // position for a button. This is the normal way out of the loop.
                if ((code == 1 && id == -1) || (code == 2 && position == -1))
                    return;
            }
            // If the download returns 0 the screen is skipped and the user is asked for another
            // item instead of leaving.
            if (g_posInventoryItem.Download(id) != 0)
                g_posInventoryItem.RunScreen(position);
        }
    }

    static void RunTips(int32_t me) {
        const CEmployeeTable& t = Staff();
        // With neither right the Tips menu would hold only the declaration, so that is started at
        // once and the menu is never shown.
        if (!t.MaySetUpTeam(kMe) && !t.MayTransferChargedTips(kMe)) {
            WithReading([me](CReading& r) { r.StartTipDeclaration(me); });
            return;
        }
        // The tip menu loops like the other sub-menus.
        while (true) {
            // A plain loop is enough: the method is static and nothing in this menu sets m_result,
            // so Exit is the only way out.
            const int32_t code = RunManagerMenuGrid(ManagerMenu::Tips);
            if (code == kExit)
                return;
            // Handled before the others because it works on the employee table and needs no
            // reading object.
            if (code == 3) {
                Staff().TransferChargedTips(me);
                continue;
            }
            WithReading([me, code](CReading& r) {
                if (code == 4)
                    r.StartTipDeclaration(me);
                else if (code == 1 || code == 2)
                    r.RunTipTeam(me, code == 1 ? 1 : 0);
            });
        }
    }

    // Entries 1 to 3 open a second level of loops. Exit there returns to the EFT menu, not to the
    // top one.
    void RunEftEntry(int32_t me, int32_t code) {
        CEftContext& eft = g_eftContext;
        switch (code) {
        case 2:
            Loop(ManagerMenu::EftOperation, [&eft, me](int32_t c) {
                if (c == 1) {
                    eft.CompletePreAuthFromList();
                } else if (c == 2) {
                    // The context is shared by the whole program, so it is reset right before the
                    // operation starts. The void below does the same; completing from the list is
                    // called without this step.
                    eft.ResetForOperation(0);
                    eft.CompletePreAuthByReference(me, nullptr);
                } else if (c == 3) {
                    eft.ResetForOperation(0);
                    eft.VoidPreAuthorization(me);
                }
            });
            break;
        case 1:
            Loop(ManagerMenu::EftUtility, [&eft, me](int32_t c) {
                if (c == 1)
                    eft.RequestInterfaceStatus(me);
                else if (c == 3)
                    eft.ReprintLastTransaction();
                else if (c == 2)
                    eft.CloseBatch(me);
            });
            break;
        case 3:
            Loop(ManagerMenu::EftReport, [&eft, me](int32_t c) {
                if (c == 1) {
                    // Employees with one of these roles are asked the all-employees question, and
                    // answer 1 passes kMe instead of an index. With any other answer, and for all
                    // other roles, the list is printed for `me`.
                    const CEmployeeTable& t = Staff();
                    int32_t employee = me;
                    if (t.IsRole3(kMe) || t.IsRole5Or9(kMe) || t.IsRole4Or9(kMe)) {
                        CMessageBox question(0, kResAllEmployeesQuestion);
                        if (question.Run() == 1)
                            employee = kMe;
                    }
                    eft.PrintIncompletePreAuths(employee);
                } else if (c == 2) {
                    eft.PrintBatchTransactions(me);
                } else if (c == 3) {
                    eft.PrintBatchBalance(me);
                }
            });
            break;
        case 5:
            RunGiftCardMenu(me);
            break;
        case 6:
            RunFidelityCardMenu(me);
            break;
        default:
            break;
        }
    }

    // Entries 5 and 6 share one function, which takes 0 for a meal and 1 for an advance; the
    // remaining ones go to the time clock configuration.
    static void RunTimeClockEntry(int32_t code) {
        CTimeClockConfig& clock = g_timeClockConfig;
        switch (code) {
        case 1:
            clock.PrintAbsentEmployees();
            break;
        case 2:
            clock.PrintPresentEmployees();
            break;
        case 3:
            clock.PrintScheduledEmployees();
            break;
        case 4:
            clock.PrintOnBreakEmployees();
            break;
        case 5:
            RunMealOrAdvance(0);
            break;
        case 6:
            RunMealOrAdvance(1);
            break;
        case 7:
            clock.PrintDailyAbsents();
            break;
        case 8:
            clock.PrintDailyTimeCards();
            break;
        case 9:
            clock.PrintDailySchedule();
            break;
        default:
            break;
        }
    }

    // 0 while the menus should go on; otherwise the bill number to return. Only ReviewInvoices
    // sets it, so a bill number of 0 could not be reported this way.
    int32_t m_result = 0;
};

} // namespace

// Each sub-menu's title is the text of the entry that opens it: Reading returns 932, the label of
// top entry 1. When a label id changes in the entry lists, it has to change here as well.
int32_t GetManagerMenuTitle(ManagerMenu menu) {
    switch (menu) {
    case ManagerMenu::Top:
        return 106;
    case ManagerMenu::Reading:
        return 932;
    case ManagerMenu::GlobalReading:
        return 936;
    case ManagerMenu::Delivery:
        return 761;
    case ManagerMenu::Drawer:
        return 779;
    case ManagerMenu::Beverage:
        return 702;
    case ManagerMenu::ReviewInvoices:
        return 642;
    case ManagerMenu::System:
        return 838;
    case ManagerMenu::Inventory:
        return 394;
    case ManagerMenu::PosInventory:
        return 819;
    case ManagerMenu::SalesRecorder:
        return 1310;
    case ManagerMenu::Tips:
        return 1015;
    case ManagerMenu::Eft:
        return 1055;
    case ManagerMenu::EftUtility:
        return 1057;
    case ManagerMenu::EftOperation:
        return 1062;
    case ManagerMenu::EftReport:
        return 1067;
    case ManagerMenu::Operator:
        return 676;
    case ManagerMenu::TimeClock:
        return 550;
    case ManagerMenu::PromoCard:
        return 351;
    case ManagerMenu::Void:
        return 495;
    case ManagerMenu::SpecialFunctions:
        return 647;
    }
    // Reached only for a value outside the cases above, which then gets the top menu's title.
    return 106;
}

// Evaluated afresh for every grid, so a right or setting changed by the previous choice shows at
// once. A menu without a case, or whose conditions all fail, comes back with no entries added.
ManagerMenuEntries GetManagerMenuEntries(ManagerMenu menu) {
    const CEmployeeTable& t = Staff();
    ManagerMenuEntries m;
    switch (menu) {
    case ManagerMenu::Top:
        AddTopEntries(m);
        break;
    case ManagerMenu::Reading:
        // Either closing right shows this entry; which of the two it was is decided again when the
        // reading is run.
        m.AddIf(t.MayCloseSalesShift(kMe) || t.MayCloseSalesShiftAlt(kMe), 1, 931);
        m.AddIf(t.MayVerifySalesShift(kMe), 2, 937);
        m.AddIf(t.MayViewCumulativeReading(kMe), 3, 933);
        // The on-screen entries need the general screen right as well as the right for that
        // particular reading.
        m.AddIf(t.MayViewReadingOnScreen(kMe) && t.MayVerifySalesShiftOnScreen(kMe), 4, 938);
        m.AddIf(t.MayViewReadingOnScreen(kMe) && t.MayViewCumulativeReading(kMe), 5, 934);
        break;
    case ManagerMenu::GlobalReading: {
        // This right is part of every condition in this menu. Closing the batch takes three rights
        // together: global, batch and close batch.
        const bool global = t.MayPrintGlobalReading(kMe);
        const bool onScreen = t.MayViewReadingOnScreen(kMe);
        const bool batch = t.MayPrintBatchReading(kMe);
        m.AddIf(global, 1, 953);
        m.AddIf(global && onScreen, 2, 954);
        m.AddIf(global && batch, 3, 955);
        m.AddIf(global && onScreen && batch, 4, 956);
        m.AddIf(global && batch && t.MayCloseBatchReading(kMe), 5, 957);
        m.AddIf(global, 6, 1009);
        m.AddIf(global, 7, 1007);
        m.AddIf(global, 8, 1006);
        m.AddIf(global, 9, 1008);
        break;
    }
    case ManagerMenu::Delivery:
        m.AddIf(true, 1, 763);
        m.AddIf(true, 2, 762);
        m.AddIf(true, 3, 764);
        break;
    case ManagerMenu::Drawer:
        // Starting and closing a drawer, and entry 6, need no further right, because the top menu
        // shows this menu only to employees who use cash drawers on a station with drawer
        // management.
        m.AddIf(true, 1, 783);
        m.AddIf(true, 2, 784);
        m.AddIf(t.MayCashInDeposit(kMe), 3, 780);
        m.AddIf(t.MayMakeDeposit(kMe), 4, 781);
        m.AddIf(t.MayMakeDeposit(kMe), 5, 782);
        m.AddIf(true, 6, 785);
        break;
    case ManagerMenu::Beverage:
        AddBeverageEntries(m);
        break;
    case ManagerMenu::ReviewInvoices:
        m.AddIf(true, 1, 643);
        // Browsing closed bills is kept for manager roles, while recalling is open to everyone.
        m.AddIf(IsManagerRole(), 2, 644);
        break;
    case ManagerMenu::System:
        // Entries 1 and 3 follow the system functions right and entry 2 the manager role, so an
        // employee may see one group without the other.
        m.AddIf(t.MayUseSystemFunctions(kMe), 1, 839);
        m.AddIf(IsManagerRole(), 2, 843);
        m.AddIf(t.MayUseSystemFunctions(kMe) && IsHighLogoLoaded(), 3, 1290);
        break;
    case ManagerMenu::Inventory:
        AddInventoryEntries(m);
        break;
    case ManagerMenu::PosInventory:
        m.AddIf(t.MayEditInventoryItems(kMe), 1, 820);
        m.AddIf(t.MayEditInventoryItems(kMe), 2, 821);
        break;
    case ManagerMenu::SalesRecorder: {
        // Tested again on each rebuild, so both entries disappear if the recorder stops being
        // active while the menu is in use.
        const bool active = g_settings.IsSalesRecorderActive();
        m.AddIf(active && t.MayUseSalesRecorder(kMe), 1, 1311);
        m.AddIf(active && t.MayViewPeriodicSummary(kMe), 2, 1419);
        break;
    }
    case ManagerMenu::Tips:
        // Code 4 is added first, and the codes after it are not in sequence; RunTips relies on the
        // code, never on the position.
        m.AddIf(true, 4, 1015);
        m.AddIf(t.MaySetUpTeam(kMe), 1, 1018);
        m.AddIf(t.MaySetUpTeam(kMe), 2, 1021);
        m.AddIf(t.MayTransferChargedTips(kMe), 3, 1020);
        break;
    case ManagerMenu::Eft:
    case ManagerMenu::EftUtility:
    case ManagerMenu::EftOperation:
    case ManagerMenu::EftReport:
        AddEftEntries(menu, m);
        break;
    case ManagerMenu::Operator:
        m.AddIf(t.MayAssignStationDepartment(kMe), 1, 677);
        m.AddIf(t.HasRight27Bit2(kMe) || t.HasRight27Bit4(kMe) || t.HasRight27Bit32(kMe), 2, 678);
        break;
    case ManagerMenu::TimeClock:
        AddTimeClockEntries(m);
        break;
    case ManagerMenu::PromoCard:
        // Asks for the daily report right, although the top menu opens this menu with the promo
        // card right. Both are needed to reach the statement.
        m.AddIf(t.MayReportPerDay(kMe), 1, 1005);
        break;
    // The same grid helper serves this menu and SpecialFunctions, whose choices are handled by the
    // functions declared in ManagerFunctions.h and not by MenuRun.
    case ManagerMenu::Void:
        m.AddIf(true, 1, 123);
        m.AddIf(true, 2, 630);
        break;
    case ManagerMenu::SpecialFunctions:
        AddSpecialEntries(m);
        break;
    }
    return m;
}

// Shows one menu a single time and returns the chosen code, or -1 on leaving. It carries out
// nothing itself; callers loop when the menu should return.
int32_t RunManagerMenuGrid(ManagerMenu menu) {
    const ManagerMenuEntries m = GetManagerMenuEntries(menu);
    CButtonGrid grid(GetManagerMenuTitle(menu));
    // Options are added in the order the entries were listed, so moving a line in the entry lists
    // moves its button.
    for (int32_t i = 0; i < m.count; ++i)
        grid.AddOptionRes(m.entries[i].labelResId, m.entries[i].code);
    return grid.Run();
}

// A new MenuRun for each call, so the result always starts at 0 and nothing is left over from an
// earlier visit. A nonzero return is the number of the invoice to continue with.
int32_t CEmployeeTable::RunManagerMenu(int32_t employee) {
    MenuRun run;
    return run.Run(employee);
}
