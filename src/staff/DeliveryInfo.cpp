// The delivery driver's screen: the deliveries the server assigned to him,
// fetched again after every touch and at least every 5 seconds, the details
// of the one touched, and the report of his return from the road.
#include "staff/DeliveryInfo.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Numbers.h"
#include "base/Text.h"
#include "delivery/Delivery.h"
#include "delivery/Dispatch.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

namespace {

// The widths stay fractional and are cut to whole pixels only after multiplying, so the loss does
// not add up across the grid: columns start at 3, 80 and 158, rows at 31, 59, 88, 116 and 145.
constexpr float kColumnWidth = (236.0f - 3.0f) / 3.0f;
constexpr float kRowHeight = (174.0f - 31.0f) / 5.0f;

} // namespace

// A delivery number of 0 marks a free slot. With slots 0, 3 and 7 used, out receives 0, 3, 7 and
// the result is 3. The scan stops at the fifteenth used slot, so out needs room for
// kDeliveriesShown entries and those past the count are left untouched.
int32_t SelectDeliverySlots(const uint8_t* slots, int32_t* out) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < kDeliverySlots && count < kDeliveriesShown; ++slot) {
        CDelivery delivery;
        delivery.SetRecord(slots + static_cast<size_t>(slot) * DeliveryRecord::kSize);
        if (delivery.GetDeliveryNumber() != 0)
            out[count++] = slot;
    }
    return count;
}

// The caller must supply an array of at least kDeliveryDetailLines strings, since all six are
// assigned by index. The delivery number is printed with its sign turned, so a stored -12 reads
// "(12)".
void FormatDeliveryDetails(const CDelivery& delivery, std::string* lines) {
    char text[200];
    std::snprintf(text, sizeof text, "(%ld)", -static_cast<long>(delivery.GetDeliveryNumber()));
    lines[0] = text;
    lines[1] = delivery.FormatPhone();
    lines[2] = FormatTime(delivery.GetOrderTime(), 0);
    std::snprintf(text, sizeof text, "#%ld", static_cast<long>(delivery.GetOrderNumber()));
    lines[3] = text;
    std::snprintf(text, sizeof text, "%s %s", GetResText(kResTotal),
                  FormatMoney(delivery.GetTotal(), 0, 0));
    lines[4] = text;
    lines[5] = delivery.GetAddress();
}

// Each pass of the loop fetches the slots, builds the whole screen from them and handles one touch
// or timeout. Only the selected delivery number carries over between passes. The result is 1 once
// the return was confirmed and its request opened, and 0 after Exit or a failed fetch.
int32_t CEmployeeTable::ShowDeliveryInfo(int32_t employee) {
    const int32_t e = ClampInt(0, MapIndex(employee, 0, 0), kCount - 1);
    // Zero selects nothing, because SelectDeliverySlots drops every slot whose number is 0.
    int32_t selected = 0;
    std::vector<uint8_t> slots(static_cast<size_t>(kDeliverySlots) * DeliveryRecord::kSize);
    std::vector<uint8_t> tail(kDeliveryInfoTailSize);
    for (;;) {
        if (!FetchDeliveryInfo(0, static_cast<int16_t>(e), slots.data(), tail.data()))
            return 0;

        auto window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        char title[300];
        std::snprintf(title, sizeof title, "%s - %s", GetResText(kResDelivery), GetNameAt(e));
        window->DrawTextCentred(119, 5, 5, GetUiColor(kUiDeliveryInfoTitleText), title, -1, 0);
        auto listArea = std::make_unique<CButton>(
            3, 31, 236, 174, GetUiColor(kUiDeliveryInfoRowsFill), "", 0, window.get(), 0);
        listArea->Draw();
        listArea->SetVisible(0);
        auto detailArea = std::make_unique<CButton>(
            3, 174, 236, 288, GetUiColor(kUiDeliveryInfoTextFill), "", 0, window.get(), 0);
        detailArea->Draw();
        detailArea->SetVisible(0);
        auto goBack = std::make_unique<CButton>(
            80, 288, 159, 316, GetUiColor(kUiDeliveryInfoBackFill), GetResText(kResGoBack),
            GetUiColor(kUiDeliveryInfoBackInk), window.get(), 0);
        goBack->Draw();
        auto exitButton = std::make_unique<CButton>(159, 288, 236, 316, GetUiColor(kUiExitFill),
                                                    GetResText(kResExit), GetUiColor(kUiExitInk),
                                                    window.get(), 0);
        exitButton->Draw();

        int32_t shown[kDeliveriesShown] = {};
        const int32_t count = SelectDeliverySlots(slots.data(), shown);
        std::unique_ptr<CButton> buttons[kDeliveriesShown];
        // Runs parallel to buttons, so a click on button k can be turned into a delivery number
        // after the loop's CDelivery is gone.
        int32_t numbers[kDeliveriesShown] = {};
        for (int32_t k = 0; k < count; ++k) {
            CDelivery delivery;
            delivery.SetRecord(slots.data() +
                               static_cast<size_t>(shown[k]) * DeliveryRecord::kSize);
            char label[200];
            std::snprintf(label, sizeof label, "%s\r%s", delivery.FormatPhone(),
                          FormatTime(delivery.GetOrderTime(), 0));
            // Buttons fill the grid row by row: k = 4 gives column 1, row 1, a button from (80,
            // 59) to (158, 88).
            const int32_t c = k % 3;
            const int32_t r = k / 3;
            buttons[k] = std::make_unique<CButton>(
                3 + static_cast<int32_t>(static_cast<float>(c) * kColumnWidth),
                31 + static_cast<int32_t>(static_cast<float>(r) * kRowHeight),
                3 + static_cast<int32_t>(static_cast<float>(c + 1) * kColumnWidth),
                31 + static_cast<int32_t>(static_cast<float>(r + 1) * kRowHeight),
                GetUiColor(kUiDeliveryInfoRowFill), label, GetUiColor(kUiDeliveryInfoRowInk),
                window.get(), 0);
            buttons[k]->Draw();
            numbers[k] = delivery.GetDeliveryNumber();
            // The selection is matched by number and not by slot, so it follows a delivery that
            // moves to another slot between fetches. If the delivery is gone or no longer among
            // those shown, no details are drawn.
            if (numbers[k] == selected) {
                std::string lines[kDeliveryDetailLines];
                FormatDeliveryDetails(delivery, lines);
                int32_t y = 174 + 5;
                for (const std::string& line : lines) {
                    // DrawText's result moves y on, so each line starts where the one before it
                    // ended.
                    y += window->DrawText(3 + 5, y, 1, GetUiColor(kUiDeliveryInfoText),
                                          line.c_str(), -1, 0, 0);
                }
            }
        }

        // When the wait ends without a touch, no button reports a click and the loop simply goes
        // round to a new fetch.
        SetInputTimeout(kDeliveryRefreshSeconds);
        WaitForInput(1, 0);

        for (int32_t k = 0; k < count; ++k) {
            if (buttons[k]->IsClicked() != 0) {
                selected = numbers[k];
                break;
            }
        }
        for (auto& button : buttons)
            button.reset();
        if (goBack->IsClicked() != 0) {
            CMessageBox box(0, static_cast<int32_t>(kResReturnConfirmation));
            // The request is opened only after the confirmation. If it is declined, or the request
            // cannot be opened, the driver stays on the screen and the next pass fetches again.
            if (box.Run() == 1 &&
                g_serverLink->OpenRequest("CLEARDELIVERYINFO", 0, static_cast<int16_t>(e)) != 0) {
                g_serverLink->CloseRequest();
                return 1;
            }
        } else if (exitButton->IsClicked() != 0) {
            return 0;
        }
    }
}
