/*
 * Obtains one menu choice for a pass and prepares it for RunMenuPass to carry out. ChooseMenuValue
 * sets pass.choice, either directly or by running the keypad with the buttons that apply, and
 * AfterMenuChoice must follow, because it turns -1 into kChoiceNone and clears the requests that
 * count only once. Typed text passes from one pass to the next through session.carriedText. Rights
 * are read for kCurrent, so the right employee has to be current beforehand.
 */
#include "app/MainMenu.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "agenda/AgendaConfig.h"
#include "app/MainLoop.h"
#include "billing/PaymentModeTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "order/OrderDocument.h"
#include "payments/RoomLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/ScreenWindow.h"

namespace {

constexpr int32_t kMe = CEmployeeTable::kCurrent;

constexpr int32_t kLabelFontSize = 5;
constexpr int32_t kTableDigits = 9;
// Tied to the 99-byte carriedText and to the "%.98s" format in AfterMenuChoice, 98 characters plus
// the terminating zero. The static_assert checks the array but not the format, which has to be
// changed by hand.
constexpr size_t kCarriedTextMax = 98;

bool IsDeliveryMode(int32_t mode) {
    return mode == kServiceDelivery || mode == kServiceDeliveryChosen;
}

bool MayUseDeliveryService() {
    return (g_employeeTable.MayUseDelivery(kMe) || g_employeeTable.IsDriver(kMe)) &&
           g_commerceSetup.IsDeliveryOptionSet();
}

// Each kind of agenda needs its own three conditions together. A right to the table agenda while
// only golf reservations are switched on therefore offers nothing.
bool IsAgendaOffered() {
    const CEmployeeTable& t = g_employeeTable;
    return (t.MayUseTableAgenda(kMe) && g_commerceSetup.AllowsTableAgenda() &&
            g_agendaConfig.IsTableReservationOn()) ||
           (t.MayUseStartAgenda(kMe) && g_commerceSetup.AllowsGolfAgenda() &&
            g_agendaConfig.IsGolfReservationOn()) ||
           (t.MayUseRoomAgenda(kMe) && g_commerceSetup.AllowsRoomAgenda() &&
            g_agendaConfig.IsRoomReservationOn());
}

// Choices that need no station access check: Back, Functions, Delivery, Auto
// exit, Room check and none; in the delivery modes also the delivery lists
// and shortcuts (101..108) and Enter, a telephone number.
bool IsExemptFromStationCheck(int32_t choice, int32_t mode) {
    switch (choice) {
    case kChoiceBack:
    case kChoiceFunctions:
    case kChoiceDelivery:
    case kChoiceAutoExit:
    case kChoiceRoomCheck:
    case kChoiceNone:
        return true;
    default:
        break;
    }
    return IsDeliveryMode(mode) && ((choice >= 101 && choice <= 108) || choice == kChoiceEnter);
}

} // namespace

// The position in the array identifies the button: IsMenuShortcutShown and ChooseMenuValue take
// the index as a kShortcut value, so the rows must keep the enum's order.
const MenuShortcut kMenuShortcuts[kShortcutCount] = {
    {175, 30, 236, 61, 134, kChoiceAutoExit},  {175, 3, 236, 30, 131, kChoiceCmd},
    {114, 30, 175, 61, 129, kChoiceRoomCheck}, {114, 3, 175, 30, 1104, kChoiceAgenda},
    {53, 30, 114, 61, 510, kChoiceLastNumber},
};

// Without an area code the length must be exactly 7. Otherwise 1 up to GetPhoneDigits characters
// pass, so a limit of 10 accepts both a 7-digit and a 10-digit number. An empty number fails
// either way, and only the length is tested.
bool IsLastPhoneUsable(const char* phone) {
    const size_t length = std::strlen(phone);
    if (g_deliverySettings.HasNoAreaCode() != 0)
        return length == 7;
    return length >= 1 && length <= static_cast<size_t>(g_deliverySettings.GetPhoneDigits());
}

bool IsMenuShortcutShown(int32_t index, int32_t serviceMode) {
    switch (index) {
    case kShortcutAutoExit:
        return g_employeeTable.ProfileAllows93(kMe) && g_settings.IsOption193();
    case kShortcutCmd:
        return g_settings.IsOption31TwoOrThree();
    case kShortcutRoomCheck:
        return g_roomLink.IsEnabled() != 0 &&
               !(g_employeeTable.HasRight119(kMe) &&
                 g_paymentModes.IsActive(CPaymentModeTable::kRoomChargeMode));
    case kShortcutAgenda:
        return IsAgendaOffered();
    case kShortcutLastNumber:
        return IsDeliveryMode(serviceMode) && g_deliverySettings.GetByte71() != 0 &&
               IsLastPhoneUsable(g_lastPhone);
    default:
        return false;
    }
}

int32_t ListMenuButtons(int32_t serviceMode, MenuButton* out, int32_t capacity) {
    const CEmployeeTable& t = g_employeeTable;
    const bool delivery = IsDeliveryMode(serviceMode);
    const bool dispatch = g_deliverySettings.IsDispatchMode() != 0;
    const MenuButton candidates[] = {
        {123, nullptr, kChoiceTable},
        {464, nullptr, 101},
        {465, nullptr, 102},
        {466, nullptr, kChoiceToDeliver},
        {467, nullptr, 104},
        {106, nullptr, kChoiceFunctions},
        {t.IsBartender(kMe) ? 124u : 105u, nullptr, kChoiceQuickService},
        {125, nullptr, kChoiceDelivery},
        {0, g_settings.GetTakeOutLabel(0), kChoiceTakeOut},
        {0, g_settings.GetQueueLaneLabel(), 11},
        {1275, nullptr, 14},
        {468, nullptr, kChoiceDispatch},
        {495, nullptr, 106},
        {128, nullptr, 7},
        {1079, nullptr, 12},
        {127, nullptr, 6},
        {726, nullptr, 200},
        {725, nullptr, 201},
    };
    // Parallel to candidates: the condition at index i decides the button at index i, so a new
    // button needs its condition at the same position and a larger kMenuButtonCapacity. The
    // static_asserts catch differing lengths but not swapped rows. In a delivery mode, dispatch
    // brings 101 and kChoiceDispatch; without it come 102, kChoiceToDeliver and, with the void
    // right, 106.
    const bool applies[] = {
        !delivery && t.MayUseTables(kMe),
        delivery && dispatch,
        delivery && !dispatch,
        delivery && !dispatch,
        delivery,
        true,
        t.MayUseQuickService(kMe),
        !delivery && MayUseDeliveryService(),
        g_settings.IsOption28ZeroOrTwo() && t.MayUseTakeOut(kMe),
        t.IsQueueLaneMode2(kMe) || (t.IsQueueLaneMode1(kMe) && g_commerceSetup.HasValue526()),
        t.MayUseRunningBill(kMe),
        delivery && dispatch,
        delivery && t.MayVoid(kMe) && !dispatch,
        !delivery,
        !delivery,
        !delivery && g_settings.IsOption28OneOrTwo(),
        serviceMode == kServiceTables && t.MayTransferRequisition(kMe),
        serviceMode == kServiceTables && t.MayRequisition(kMe),
    };
    static_assert(std::size(candidates) == std::size(applies));
    static_assert(std::size(candidates) == kMenuButtonCapacity);
    int32_t count = 0;
    for (size_t i = 0; i < std::size(candidates) && count < capacity; ++i)
        if (applies[i])
            out[count++] = candidates[i];
    return count;
}

uint32_t GetMenuTitleResId(int32_t serviceMode) {
    if (IsDeliveryMode(serviceMode))
        return kResTelephoneTitle;
    if (serviceMode == kServiceCashier)
        return kResInvoiceNumber463;
    return g_employeeTable.MayUseTables(kMe) ? kResTableNumber : kResInvoiceNumber463;
}

// Tries the sources of a choice in falling priority: session.forcedChoice, pass.firstChoice, the
// driver's fixed choice and last the keypad. The first three return before window.Draw, so no
// buttons are built for them.
void ChooseMenuValue(MenuPass& pass, CScreenWindow& window) {
    SessionState& session = pass.session;
    CKeypadBox& keypad = *pass.keypad;
    const int32_t mode = session.serviceMode;

    // Done before the early returns, so that a forced or first choice also finds the text in the
    // keypad. Clearing the first byte makes the text count for one pass; AfterMenuChoice saves it
    // again when the choice is -1.
    if (session.carriedText[0] != '\0') {
        keypad.SetText(session.carriedText);
        session.carriedText[0] = '\0';
    }
    if (mode == kServiceTables || mode == kServiceCashier)
        keypad.AllowZeroPrefixedCode();

    if (session.forcedChoice != 0) {
        pass.choice = session.forcedChoice;
        return;
    }
    // With oneShot set, RunMenuPass ends the menu after this choice if active is still 0. A forced
    // choice does not set it.
    if (pass.firstChoice != 0) {
        pass.choice = pass.firstChoice;
        pass.oneShot = 1;
        return;
    }
    if (g_employeeTable.IsDriver(kMe)) {
        // A driver never sees the menu: his own deliveries come at once.
        if (g_deliverySettings.IsDriverListMode() != 0) {
            g_employeeTable.ShowDeliveryInfo(kMe);
            // Takes the same road as a keypad time-out: AfterMenuChoice makes it kChoiceNone, so
            // nothing more is carried out.
            pass.choice = -1;
            return;
        }
        pass.choice = g_deliverySettings.IsDispatchMode() != 0 ? kChoiceDispatch : kChoiceToDeliver;
        session.autoExit = 1;
        return;
    }

    window.Draw();
    const int32_t ink = GetUiColor(kUiTitleText);
    window.DrawText(1, 10, kLabelFontSize, ink, g_employeeTable.GetNameAt(kMe), -1, 0, 0);
    if (IsDeliveryMode(mode))
        window.DrawTextCentredRes(1, 20, kLabelFontSize, ink, kResDeliveryMode, -1, 0);
    else if (mode == kServiceCashier)
        window.DrawTextCentredRes(1, 20, kLabelFontSize, ink, kResCashierMode, -1, 0);
    else
        window.DrawTextRes(1, 20, kLabelFontSize, ink,
                           session.startsInTakeOut != 0 ? kResTakeOutMode : kResServiceMode, -1, 0);

    // The array owns the buttons while AddPreset gets bare pointers, so they have to live until
    // keypad.Run has returned.
    std::unique_ptr<CButton> shortcuts[kShortcutCount];
    for (int32_t i = 0; i < kShortcutCount; ++i) {
        const MenuShortcut& s = kMenuShortcuts[i];
        shortcuts[i] =
            std::make_unique<CButton>(s.x1, s.y1, s.x2, s.y2, GetUiColor(kUiExtraKeyFill),
                                      s.labelResId, GetUiColor(kUiExtraKeyInk), &window, 0);
        if (!IsMenuShortcutShown(i, mode)) {
            shortcuts[i]->SetVisible(0);
            continue;
        }
        if (i == kShortcutAutoExit) {
            shortcuts[i]->SetCheckImage(session.autoExit);
            shortcuts[i]->SetTextAlign(0);
        }
        shortcuts[i]->Draw();
        keypad.AddPreset(shortcuts[i].get(), s.value);
    }

    MenuButton buttons[kMenuButtonCapacity];
    const int32_t count = ListMenuButtons(mode, buttons, kMenuButtonCapacity);
    for (int32_t i = 0; i < count; ++i) {
        if (buttons[i].labelResId != 0)
            keypad.AddButtonRes(static_cast<int32_t>(buttons[i].labelResId), buttons[i].value, 0,
                                -1);
        else
            keypad.AddButton(buttons[i].label, buttons[i].value, 0, -1);
    }

    if (!IsDeliveryMode(mode))
        keypad.SetNumericMode(kTableDigits);
    else if (g_deliverySettings.HasNoAreaCode() != 0)
        keypad.SetPhoneMode(0);
    else
        keypad.SetNumericMode(g_deliverySettings.GetPhoneDigits());

    pass.choice = keypad.Run();
    // The shortcut buttons go with the menu run.
    for (auto& button : shortcuts)
        button.reset();
}

void AfterMenuChoice(MenuPass& pass) {
    SessionState& session = pass.session;
    CKeypadBox& keypad = *pass.keypad;
    // Comes before the station check, so that the resulting kChoiceNone is exempt from it. Setting
    // active keeps RunMenuPass from taking a one-shot pass as finished.
    if (pass.choice == -1) {
        std::snprintf(session.carriedText, sizeof session.carriedText, "%.98s", keypad.GetText());
        static_assert(sizeof session.carriedText == kCarriedTextMax + 1);
        pass.choice = kChoiceNone;
        pass.active = 1;
    }
    // ChooseStartService has already used loginService in this pass, so clearing it here limits
    // the login button to the first menu pass. A forcedChoice set after this point holds for the
    // next pass.
    pass.login.loginService = 0;
    g_employeeTable.RefreshAccess(0);
    session.forcedChoice = 0;

    if (!IsExemptFromStationCheck(pass.choice, session.serviceMode) &&
        g_employeeTable.CheckStationAccess(kMe, 0) == 0)
        pass.choice = kChoiceNone;

    // Replaced before clientMode is worked out, so that the recalled number counts like a typed
    // one: Enter in a delivery mode gives clientMode 1.
    if (pass.choice == kChoiceLastNumber) {
        keypad.SetText(g_lastPhone);
        pass.choice = kChoiceEnter;
    }

    pass.clientMode = pass.choice == kChoiceEnter && IsDeliveryMode(session.serviceMode) ? 1 : 0;
    pass.takeOut = session.startsInTakeOut;
    pass.typedService = 0;
    pass.runningBill = 0;
    pass.askDeliveryDiscount = 0;
    pass.cmdLookup = 0;
    pass.invoiceToVoid = 0;
    pass.dispatchAction = -1;

    // While returnToStart is set, ChooseStartService does not take the start choice by itself.
    // Picking it by hand makes the pass one-shot again: with kChoiceTable as start choice,
    // pressing Table ends the passes afterwards unless active is set.
    if (session.returnToStart != 0 && pass.choice == pass.startChoice) {
        pass.oneShot = 1;
        session.returnToStart = 0;
    }

    g_orderDoc.SetPlanSection(-1);
    pass.autoTableNumber = 0;
}
