/*
 * Connects callbacks that lower-level code asks for to the global objects holding the setup,
 * settings, employees, payment modes and server link. Small adapter functions give each answer the
 * plain function signature a hook needs, and one call registers them all. The adapters read their
 * object at the time of each call, so a later change there is seen without binding again. Startup
 * runs the binding before the display is opened, hence before the server link is created.
 */
#include "app/Bindings.h"

#include <cstdlib>
#include <string>

#include "base/DataFiles.h"
#include "base/DravinScanner.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/PaymentModeTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "link/ServerLink.h"
#include "platform/Registry.h"
#include "staff/EmployeeTable.h"
#include "widgets/DialogHooks.h"
#include "widgets/IconLibrary.h"

namespace {

// The hook is set before the link object is created and stays set after it is deleted at shutdown,
// so an idle wait can meet a null pointer at both ends.
void CheckLinkWhileIdle() {
    if (g_serverLink != nullptr)
        g_serverLink->CheckServerConnection();
}

int32_t ColourScheme() { return g_commerceSetup.GetColourScheme(); }
int32_t StationLanguage() { return g_settings.GetLanguage(); }
int32_t MasterStation() { return g_settings.GetMasterStation(); }
int32_t ScannerType() { return g_commerceSetup.HasScanner(); }
int32_t ImageSet() { return g_commerceSetup.GetImageSetNumber(); }
const char* TitleLine(int32_t line) { return g_commerceSetup.GetTitleLine(line); }
// Hooks of this kind return an int32_t, so a yes or no answer is turned into 1 or 0 here.
int32_t CalculatorOrder() { return g_commerceSetup.IsOption450Bit64() ? 1 : 0; }
int32_t StationNumber() { return g_idStore.GetStationNumber(); }
int32_t BusinessDayStart(int32_t time, int32_t useDayChangeHour) {
    return g_settings.GetBusinessDayStart(time, useDayChangeHour);
}
int32_t HasRight100(int32_t employee) { return g_employeeTable.HasRight100(employee); }
int32_t EmployeeLoggedIn() { return g_employeeTable.HasCurrent() ? 1 : 0; }
int32_t EmployeeLanguage(int32_t employee) { return g_employeeTable.GetLanguage(employee); }

// The money formatting's view of the payment modes.
int32_t ModeHasOwnDecimals(int32_t mode) { return g_paymentModes.HasOwnDecimals(mode) ? 1 : 0; }
int32_t ModeDecimals(int32_t mode) { return g_paymentModes.GetDecimals(mode); }
int32_t ModeHasSymbol(int32_t mode) { return g_paymentModes.HasCurrencySymbol(mode) ? 1 : 0; }
const char* ModeSymbol(int32_t mode) { return g_paymentModes.GetCurrencySymbol(mode); }

// The scrambler's offset is a setting of the registry file, with the value
// the server uses by default.
void BindScrambleOffset() {
    std::string text = PlatGetSetting("ScrambleOffset", "");
    if (text.empty())
        return;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    // The whole text must be a decimal number: "12x" stops before the end and leaves the offset as
    // it was. The upper bound matters where unsigned long has 64 bits, since the cast would turn
    // 4294967296 into 0.
    if (end != text.c_str() && *end == 0 && value <= 0xFFFFFFFFul)
        SetScrambleOffset(static_cast<uint32_t>(value));
}

} // namespace

void BindConfigurationHooks() {
    SetColourSchemeSource(ColourScheme);
    SetStationLanguageSource(StationLanguage);
    // The language of an employee takes two functions, one to tell whether anybody is logged in
    // and one to look the language up.
    SetEmployeeLanguageSource(EmployeeLoggedIn, EmployeeLanguage);
    SetMasterStationSource(MasterStation);
    SetIdleLinkCheck(CheckLinkWhileIdle);
    SetScannerTypeSource(ScannerType);
    SetImageSetSource(ImageSet);
    // The dialog hooks are gathered in one structure and handed over together, so a new hook needs
    // its field filled before SetDialogHooks is called.
    DialogHooks dialogs;
    dialogs.getTitleLine = TitleLine;
    dialogs.isOption450Bit64 = CalculatorOrder;
    dialogs.getStationNumber = StationNumber;
    dialogs.getBusinessDayStart = BusinessDayStart;
    dialogs.hasRight100 = HasRight100;
    SetDialogHooks(dialogs);
    PaymentModeMoneyHooks payModes;
    payModes.hasOwnDecimals = ModeHasOwnDecimals;
    payModes.getDecimals = ModeDecimals;
    payModes.hasCurrencySymbol = ModeHasSymbol;
    payModes.getCurrencySymbol = ModeSymbol;
    SetPaymentModeMoneyHooks(payModes);
    BindScrambleOffset();
}
