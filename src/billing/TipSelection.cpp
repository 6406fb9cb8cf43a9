// The tip line and segment choosers, each rebuilt on every pass with the
// bill's summary above a grid of choices.
#include "billing/TipSelection.h"

#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillSummary.h"
#include "billing/ChoiceGrid.h"
#include "billing/SettlementHelpers.h"
#include "data/Settings.h"
#include "data/SmallTables.h"
#include "display/Colours.h"
#include "display/InputWait.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "resources/StringIds.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/ScreenWindow.h"

#include <memory>

namespace {

// The title and the summary of both screens.
void DrawCommon(CScreenWindow& window, const CBill& bill, uint32_t titleResId) {
    window.SetUseInnerCoords(0);
    window.DrawTextCentredRes(119, 5, 5, GetUiColor(kUiBillText), titleResId, -1, 0);
    CPanel summary(3, 31, 236, 145, GetUiColor(kUiBillSummaryFill), &window, 0, 0);
    summary.Draw();
    ShowBillSummary(bill, SettlementMode::OpenBill, summary, 0, nullptr, 0, 0);
}

// The bill with tip line as the one in force.
void ApplyTipLine(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t line) {
    // The line is stored and saved first, so that the rebuild or recalculation below runs with the
    // new line already in place.
    bill.Data().SetTipLine(static_cast<uint8_t>(line));
    SavePaymentLines(bill, mode, billIndex);
    if (mode == SettlementMode::OpenBill) {
        // An open bill is rebuilt from the order and copied over. When the rebuild gives null, the
        // bill keeps its contents and still gets a new tip amount below.
        CBill* built = g_orderDoc.BuildBill(0, billIndex);
        if (built != nullptr)
            bill.CopyFrom(*built);
    } else if (mode == SettlementMode::ClosedBill) {
        bill.Recalculate();
    } else {
        // In any other mode the line is set and saved, but the stored tip amount and the share
        // cache stay as they were.
        return;
    }
    // This has to follow the refresh above, since the amount is worked out from the bill's current
    // figures. The share cache is cleared last so that shares of the former line are not used
    // again.
    bill.Data().SetTipAmount(
        static_cast<float>(bill.ComputeTipAmount(bill.GetEmployeeIndex(), 1, nullptr)));
    bill.ClearTipShareCache();
}

} // namespace

int32_t RunTipSelection(CBill& bill, SettlementMode mode, int32_t billIndex) {
    // Index 0 is no tip and 1 to 5 are the lines, so line k is entry k - 1 in the settings and in
    // the member's benefit days. Without a member all six stay allowed.
    bool allowed[6] = {true, true, true, true, true, true};
    bool forced = false;
    if (bill.GetMemberNumber() > 0) {
        // The bill stores the member's id plus one, with 0 for no member: number 7 loads id 6.
        g_clubMember.LoadById(bill.GetMemberNumber() - 1, 0, 0);
        forced = g_clubMember.IsBenefitMode2() != 0;
        allowed[0] = !forced;
        int32_t only = -1;
        int32_t count = 0;
        for (int32_t i = 0; i < 5; ++i) {
            allowed[i + 1] = g_clubMember.HasBenefitMode() == 0 || g_clubMember.IsBenefitDay(i);
            if (allowed[i + 1]) {
                ++count;
                only = i + 1;
            }
        }
        // A member who must take a line and has just one allowed gets it before a screen is drawn
        // or the bill is changed. If only i = 2 passes, count is 1 and the result is 3.
        if (forced && count == 1)
            return only;
    }
    const int32_t starting = bill.GetTipLine();
    int32_t choice = starting;
    for (;;) {
        ApplyTipLine(bill, mode, billIndex, choice);
        int32_t touched = -1;
        bool accept = false;
        bool exit = false;
        {
            CScreenWindow window(0, 1, 0, 0);
            DrawCommon(window, bill, kResTipSelection);
            std::unique_ptr<CButton> buttons[6];
            bool selectable[6] = {};
            bool anyLine = false;
            for (int32_t k = 0; k <= 5; ++k) {
                const ChoiceCell cell = GridCell(3, 145, 236, 288, 2, 5, k);
                int32_t fill = GetUiColor(kUiTipRateFill);
                int32_t ink = GetUiColor(kUiTipRateInk);
                const char* label = "";
                if (k == 0) {
                    label = GetResText(kResNone);
                    selectable[k] = true;
                } else if (g_settings.GetTipRate(k - 1, 1) > 0) {
                    label = g_settings.GetTipName(k - 1);
                    // A shared line is shown in its own colours but never becomes selectable. A
                    // line whose rate is not above 0 keeps the empty label and is not selectable
                    // either.
                    if (g_settings.IsTipShared(k - 1)) {
                        fill = GetUiColor(kUiTipSharedRateFill);
                        ink = GetUiColor(kUiTipSharedRateInk);
                    } else {
                        selectable[k] = true;
                    }
                }
                buttons[k] = std::make_unique<CButton>(cell.x1, cell.y1, cell.x2, cell.y2, fill,
                                                       label, ink, &window, 0);
                buttons[k]->Draw();
                if (selectable[k] && !allowed[k]) {
                    // A choice the member does not allow is crossed out.
                    window.DrawLine(cell.x1 + 3, cell.y1 + 3, cell.x2 - 3, cell.y2 - 3, ink, 1);
                    window.DrawLine(cell.x1 + 3, cell.y2 - 3, cell.x2 - 3, cell.y1 + 3, ink, 1);
                    // The checks after the wait look at the rate and the shared setting but not at
                    // allowed, so hiding the button is what keeps a crossed-out choice from being
                    // taken.
                    buttons[k]->SetVisible(0);
                } else if (!selectable[k]) {
                    buttons[k]->SetVisible(0);
                }
                if (k > 0 && selectable[k] && allowed[k])
                    anyLine = true;
            }
            CButton exitButton(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                               GetUiColor(kUiExitInk), &window, 0);
            // A member who must take a line cannot leave while one is on offer. When none is, Exit
            // stays, because Accept is hidden for choice 0 and there would be no way out.
            if (forced && anyLine)
                exitButton.SetVisible(0);
            else
                exitButton.Draw();
            CButton acceptButton(80, 288, 159, 316, GetUiColor(kUiAcceptFill), kResAccept,
                                 GetUiColor(kUiAcceptInk), &window, 0);
            if (choice != 0 || !forced)
                acceptButton.Draw();
            else
                acceptButton.SetVisible(0);
            // The entry line goes back before the wait, so both returns below leave the bill as it
            // came and the caller has to apply the returned line itself.
            ApplyTipLine(bill, mode, billIndex, starting);

            WaitForInput(1, 0);
            for (int32_t k = 0; k <= 5; ++k)
                if (buttons[k]->IsClicked())
                    touched = k;
            // The clicks are copied out here because the buttons and the window are destroyed at
            // the end of this block.
            accept = acceptButton.IsClicked() != 0;
            exit = exitButton.IsClicked() != 0;
        }
        // A touch only changes the choice for the next pass. With touched at -1 the choice stands,
        // and 3 is checked against settings entry 2.
        if (touched == 0)
            choice = 0;
        else if (touched > 0 && !g_settings.IsTipShared(touched - 1) &&
                 g_settings.GetTipRate(touched - 1, 1) > 0)
            choice = touched;
        if (accept)
            return choice;
        if (exit)
            return -1;
    }
}

int32_t RunSegmentSelection(CBill& bill, SettlementMode, int32_t, int32_t mandatory) {
    // The number of the first segment shown, a multiple of 10 from 0 to 90.
    int32_t page = 0;
    for (;;) {
        int32_t result = -1;
        bool exit = false;
        {
            CScreenWindow window(0, 1, 0, 0);
            DrawCommon(window, bill, kResSegmentSelection);
            std::unique_ptr<CButton> buttons[10];
            for (int32_t j = 0; j < 10; ++j) {
                const ChoiceCell cell = GridCell(3, 145, 236, 259, 2, 5, j);
                const int32_t segment = page + j;
                buttons[j] = std::make_unique<CButton>(
                    cell.x1, cell.y1, cell.x2, cell.y2, GetUiColor(kUiTipSegmentFill),
                    segment < 100 ? g_segmentTable.GetNameAt(segment) : "",
                    GetUiColor(kUiTipSegmentInk), &window, 0);
                buttons[j]->Draw();
            }
            CButton exitButton(159, 288, 236, 316, GetUiColor(kUiExitFill), kResExit,
                               GetUiColor(kUiExitInk), &window, 0);
            if (mandatory != 0)
                exitButton.SetVisible(0);
            else
                exitButton.Draw();
            CButton previous(3, 259, 119, 288, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), 1);
            previous.Draw();
            CButton next(119, 259, 236, 288, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), 1);
            next.Draw();

            WaitForInput(1, 0);
            // Unused segments have buttons too, but a touch on one leaves result at -1 and the
            // same page is drawn again.
            for (int32_t j = 0; j < 10; ++j)
                if (buttons[j]->IsClicked() && page + j < 100 && g_segmentTable.IsUsed(page + j))
                    result = page + j;
            exit = exitButton.IsClicked() != 0;
            // The arrows do nothing at either end: page 0 has no previous, and 80 can still go to
            // 90, whose last button is segment 99.
            if (previous.IsClicked() && page > 0)
                page -= 10;
            if (next.IsClicked() && page < 90)
                page += 10;
        }
        // A chosen segment wins over Exit. With mandatory set and Exit hidden, choosing a used
        // segment is the way out of the loop.
        if (result != -1)
            return result;
        if (exit)
            return -1;
    }
}
