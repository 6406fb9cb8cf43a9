// The read-only summary of one delivery: its telephone, times, driver,
// order, total and address, with the actions the main loop carries out.
#include "delivery/Delivery.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// An empty value makes the row a label alone, as for the driver's name, the order number and the
// address.
struct Line {
    std::string label;
    std::string value;
};

// Reads the delivery anew on each pass of the loop below, so rows come and go with its state: the
// driver and start time once it has started, the arrival only when that time is valid.
std::vector<Line> SummaryLines(CDelivery& d) {
    std::vector<Line> lines;
    lines.push_back({GetResText(kResTelephone), d.FormatPhone()});
    if (d.IsPreOrder() != 0)
        lines.push_back({GetResText(kResPreOrder), FormatTime(d.GetPreOrderTime(), 0)});
    else
        lines.push_back({GetResText(kResOrder531), FormatTime(d.GetOrderTime(), 0)});
    if (d.HasStarted() != 0) {
        lines.push_back({g_employeeTable.GetNameAt(d.GetDriver()), ""});
        lines.push_back({GetResText(kResStart), FormatTime(d.GetStartTime(), 0)});
    }
    if (IsValidTime(d.GetArrivalTime()) != 0)
        lines.push_back({GetResText(kResArrival), FormatTime(d.GetArrivalTime(), 0)});
    // One buffer serves two rows, because each push copies the text into a string before the
    // buffer is written again.
    char text[120];
    std::snprintf(text, sizeof text, "#%ld", static_cast<long>(d.GetOrderNumber()));
    lines.push_back({text, ""});
    lines.push_back({GetResText(kResTotal), FormatMoney(d.GetTotal(), 0, 0)});
    lines.push_back({d.GetAddress(), ""});
    const std::string nearText = d.GetNearText();
    if (!nearText.empty()) {
        std::snprintf(text, sizeof text, "%s %s", GetResText(kResNear), nearText.c_str());
        lines.push_back({text, ""});
    }
    return lines;
}
} // namespace

// Gives -1 for exit, 3 for review, 4 for reprint and 5 for void; nothing is carried out here.
int32_t ShowDeliverySummary(CDelivery& delivery) {
    const bool mayVoid = g_employeeTable.MayVoid(CEmployeeTable::kCurrent);
    for (;;) {
        // The window is built again on each pass and declared before the buttons, which hold its
        // address and are therefore destroyed first.
        CScreenWindow window(0, 1, 0, 0);
        char title[120];
        std::snprintf(title, sizeof title, GetResText(kResDelReference),
                      static_cast<long>(delivery.GetDeliveryNumber()));
        window.DrawTextCentred(120, 6, 5, GetUiColor(kUiFileText), title, -1, 0);
        // At most nine rows 22 pixels apart start at 34, so the last begins at 34 + 8 * 22 = 210,
        // clear of the buttons at 288.
        int32_t y = 34;
        for (const Line& line : SummaryLines(delivery)) {
            window.DrawText(6, y, 3, GetUiColor(kUiFileText), line.label.c_str(), -1, 0, 0);
            if (!line.value.empty())
                window.DrawTextRight(234, y, 3, GetUiColor(kUiFileText), line.value.c_str(), -1, 0,
                                     0);
            y += 22;
        }
        // The buttons share the 240 pixels: 80 each for three, 60 each when void makes a fourth.
        // This count must match the number of actions below.
        const int32_t columns = mayVoid ? 4 : 3;
        const int32_t w = 240 / columns;
        struct Action {
            uint32_t label;
            int32_t result;
            int32_t fill, ink;
        };
        std::vector<Action> actions = {
            {kResExit, -1, kUiExitFill, kUiExitInk},
            {kResReview, 3, kUiDeliveryOrderFill, kUiDeliveryOrderInk},
            {kResReprint, 4, kUiDeliveryReportFill, kUiDeliveryReportInk}};
        if (mayVoid)
            actions.push_back({kResVoid521, 5, kUiDeliverySaveFill, kUiDeliverySaveInk});
        std::vector<std::unique_ptr<CButton>> buttons;
        for (size_t i = 0; i < actions.size(); ++i) {
            const int32_t x = static_cast<int32_t>(i) * w;
            buttons.push_back(std::make_unique<CButton>(
                x, 288, x + w - 1, 319, GetUiColor(actions[i].fill), GetResText(actions[i].label),
                GetUiColor(actions[i].ink), &window, 0));
            buttons.back()->FitFontSize(1);
            buttons.back()->Draw();
        }
        // Input that hits no button falls through the test below, and the loop draws the summary
        // again.
        WaitForInput(1, 0);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->IsClicked() != 0)
                return actions[i].result;
    }
}
