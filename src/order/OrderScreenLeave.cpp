// The order screen's buttons that leave it or move within the order: "Send"
// with its send checks, "Exit", the seat paging, "Menu" and the list arrows.
// The other buttons of the screen are not available yet.
#include "order/OrderScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr uint32_t kResNotAvailable = 176;
constexpr uint32_t kResPrintService = 192;
constexpr uint32_t kResServiceNumber = 193;
constexpr uint32_t kResPrintVoids = 263;
constexpr uint32_t kResGuestNumber = 175;
constexpr int32_t kCurrent = -99;
constexpr int32_t kServiceButton = 1;
constexpr uint8_t kNoVoidPrint = 157;

void NotAvailable() {
    ShowMessageRes(kResNotAvailable, -1);
}

} // namespace

int32_t COrderScreen::PressSend() {
    // The checks before the order is sent.
    if (doc.IsOpenedEmpty() != 0) {
        const Rect keyArea{3, 100, 236, 268};
        g_commerceSetup.RunServicePrompt(keyArea, window.get(), -1, 1);
    }
    if (doc.IsModified() && g_employeeTable.HasRight126(kCurrent)) {
        const int32_t listed = doc.RunBillLineList(1, 1);
        if (listed >= 100 && listed <= 199)
            return 900 + listed;
        if (listed != 1)
            return 0;
    }
    OrderDataRecord& d = doc.LiveData();
    int32_t course = d.GetHeldServiceNumber();
    const int32_t highest = d.GetHighestServiceNumber();
    if (g_settings.IsOption24And15Bit16() && doc.IsExistingTableOrder() && course < highest) {
        CKeypadBox box(kResPrintService, "");
        box.SetNumericMode(2);
        char label[60];
        std::snprintf(label, sizeof label, GetResText(kResServiceNumber),
                      static_cast<long>(course + 1));
        box.AddButton(label, kServiceButton, 0, -1);
        const int32_t answer = box.Run();
        if (answer == 13)
            course = ClampInt(course, static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10)),
                              highest + 1);
        else if (answer == kServiceButton)
            course = course + 1 < highest + 1 ? course + 1 : highest + 1;
        else
            return 0;
    }
    if (doc.HasReducedSentLine(0) && g_settings.IsOption144()) {
        CMessageBox box(0, static_cast<int32_t>(kResPrintVoids));
        if (box.Run() != 1)
            d.SetReprintFlag(kNoVoidPrint);
    }
    d.SetHeldServiceNumber(static_cast<int8_t>(course));
    doc.ApplyDeliveryDelay();
    if (doc.IsDelivery() && g_deliverySettings.TestByte207Bit2() != 0 &&
        g_deliverySettings.HasDispatchByte41() != 0)
        d.SetOrderFlags(d.GetOrderFlags() | OrderDataRecord::kOrderFlagPrint);
    return 1;
}

int32_t COrderScreen::PressExit() {
    // Unsent entries are cancelled by the full exit; until it exists a
    // modified order stays on the screen.
    if (doc.IsModified()) {
        NotAvailable();
        return 0;
    }
    return 27;
}

int32_t COrderScreen::HandleButtons() {
    if (pendingAction == kPendingQuickTender || pendingAction == kPendingSaveOrder ||
        pendingAction == kPendingLoadOrder) {
        pendingAction = kPendingNone;
        NotAvailable();
        return 0;
    }
    // Buttons of functions that are not built yet.
    for (CButton* b : {specialButton, runningBillButton, clientButton}) {
        if (b != nullptr && b->IsClicked() != 0) {
            NotAvailable();
            return 0;
        }
    }
    if (exitButton != nullptr && exitButton->IsClicked() != 0)
        return PressExit();
    for (CButton* b : {tableButton, printButton, noPrintButton, closeButton}) {
        if (b != nullptr && b->IsClicked() != 0) {
            NotAvailable();
            return 0;
        }
    }
    if (sendButton != nullptr && sendButton->IsClicked() != 0)
        return PressSend();
    if (menuButton != nullptr && menuButton->IsClicked() != 0) {
        if (!g_settings.IsOption175())
            doc.ClearPageHistory();
        else if (doc.GetPageDepth() > 1)
            doc.PopPage();
        return 0;
    }
    if (previousButton != nullptr && previousButton->IsClicked() != 0) {
        if (seat >= 1) {
            if (g_settings.IsOption188())
                doc.SetServiceNumber(0);
            return 1000 + seat - 1;
        }
        return 0;
    }
    if (nextButton != nullptr && nextButton->IsClicked() != 0) {
        if (seat < COrderDocument::kBlocks - 1) {
            if (g_settings.IsOption188())
                doc.SetServiceNumber(0);
            return 1000 + seat + 1;
        }
        return 0;
    }
    if (gotoButton != nullptr && gotoButton->IsClicked() != 0) {
        CKeypadBox box(kResGuestNumber, "");
        box.SetNumericMode(3);
        if (box.Run() == 13) {
            const long number = std::strtol(box.GetText(), nullptr, 10);
            if (number >= 1 && number <= 100) {
                if (g_settings.IsOption188())
                    doc.SetServiceNumber(0);
                return 1000 + static_cast<int32_t>(number) - 1;
            }
        }
        return 0;
    }
    for (CButton* b : {voidButton, invoicesButton}) {
        if (b != nullptr && b->IsClicked() != 0) {
            NotAvailable();
            return 0;
        }
    }
    if (HandleLineButtons())
        return 0;
    return 0;
}
