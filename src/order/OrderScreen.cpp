// The order-taking screen's frame: its start, one pass of its loop, the
// header texts, the order-lines list and the typed and scanned item codes.
#include "order/OrderScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/ItemLookup.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "display/Colours.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstring>

namespace {

// Characters collected into one code arrive within this many seconds.
constexpr int32_t kCodeGapSeconds = 2;
// A code left without Enter is forgotten after this many seconds.
constexpr int32_t kCodeKeepSeconds = 5;

// Label with "\r(%s)" and a detail appended.
std::string WithDetail(uint32_t resId, const char* detail) {
    // A null or empty detail gives the plain label, so the callers pass a time without first
    // testing whether there is one.
    std::string label = GetResText(resId);
    if (detail != nullptr && detail[0] != '\0') {
        label += "\r(";
        label += detail;
        label += ")";
    }
    return label;
}

} // namespace

// The seat is brought into 0 to kBlocks - 1 before the screen stores it, because the screen hands
// it on unchecked to the order's line methods. The low bound comes first in ClampInt, the value
// second: a seat of -1 opens seat 0.
int32_t COrderDocument::RunOrderScreen(int32_t seat) {
    COrderScreen screen(*this, ClampInt(0, seat, kBlocks - 1));
    return screen.Run();
}

// One cache for every run of the screen: a screen opened again paints its
// frame and keys as the run before left them.
CPaintedButtons& OrderScreenPainted() {
    static CPaintedButtons painted;
    return painted;
}

COrderScreen::COrderScreen(COrderDocument& document, int32_t seat_)
    : doc(document), seat(seat_), painted(OrderScreenPainted()) {}

// Run has destroyed its pass by the time it returns, so this call then finds empty lists and no
// window. It does real work when the screen is left by another way, such as an exception.
COrderScreen::~COrderScreen() {
    DestroyPass();
}

// The button belongs to the buttons list; the returned pointer stays good while the list grows,
// since the list holds owning pointers, and dies with DestroyPass. The window must exist before
// the call, as it is handed to the button as its parent.
CButton* COrderScreen::AddButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fill,
                                 const char* text, int32_t textColour) {
    buttons.push_back(
        std::make_unique<CButton>(x1, y1, x2, y2, fill, text, textColour, window.get(), 0));
    return buttons.back().get();
}

// A main line has a quantity and neither flag 32 nor flag 64. MainLineIndex and DrawLines apply
// the same test, and the three must agree for the selection to point at the right row.
int32_t COrderScreen::CountMainLines() const {
    int32_t count = 0;
    for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
        if (doc.HasQuantity(seat, l) && !doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
            ++count;
    }
    return count;
}

int32_t COrderScreen::MainLineIndex(int32_t n) const {
    if (n < 0)
        return -1;
    int32_t count = 0;
    int32_t last = -1;
    for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
        if (!doc.HasQuantity(seat, l) || doc.IsLineFlag32(seat, l) || doc.IsLineFlag64(seat, l))
            continue;
        if (count == n)
            return l;
        last = l;
        ++count;
    }
    // 999 and other indexes past the end select the last main line.
    return last;
}

int32_t COrderScreen::SelectedLineIndex() const {
    return MainLineIndex(selectedLine);
}

// A seat without main lines gets -1, which MainLineIndex passes on as no selection.
void COrderScreen::SelectLastLine() {
    selectedLine = CountMainLines() - 1;
}

// Sets the state that lasts for a whole run. Run clears the screen area's request fields again on
// each pass, while the selection, the armed modes and the scroll position set here carry over from
// pass to pass.
void COrderScreen::Start() {
    OrderScreenArea& area = doc.ScreenArea();
    doc.LiveData().SetReprintFlag(0);
    area.closeRequest[0] = area.closeRequest[1] = 0;
    area.presetPaymentMode = 0;
    area.noPrint = 0;
    SelectLastLine();
    quantity = 1.0f;
    discountArmed = discountKeep = discountPlus = false;
    overrideArmed = false;
    insertMode = recipeMode = combosSkipped = false;
    firstRow = 0;
    // The list starts at row 0 with the last main line selected; this makes the first DrawLines
    // scroll down to it.
    rescroll = true;
    priceLevel = doc.GetPriceLevel();
    mayOrder = g_employeeTable.ProfileAllows140Bit2(CEmployeeTable::kCurrent) ||
               !doc.IsLineBlockReferenced(seat);
    regionMarked = doc.HasRegionMark();
}

// Each pass builds the window and keys anew, waits for one input or takes up pending work, lets
// the handlers act, and destroys the pass. The first result other than 0 ends the run, so a
// handler returns 0 to stay on the screen.
int32_t COrderScreen::Run() {
    Start();
    for (;;) {
        BuildFrame();
        BuildKeys();
        // Only what differs from the frame of the pass before, and what was
        // drawn over that frame since, is left for the present.
        FinishFrameBuild();
        OrderScreenArea& area = doc.ScreenArea();
        // Cleared on each pass, so that a close request or preset payment holds for the pass that
        // raised it and does not act on the next.
        area.closeRequest[0] = area.closeRequest[1] = 0;
        area.presetPaymentMode = 0;
        area.noPrint = 0;
        ResetTouch();
        merge = (doc.IsQuickService() || doc.IsQuickServiceMode5())
                    ? g_settings.IsOption156ZeroOrTwo()
                    : g_settings.IsOption156Equal2();

        bool panelTookPass = false;
        // The prompt takes the space between the list, which ends at 100, and the lower keys,
        // which start at 268. When it takes the pass, no new pending work is fetched.
        if (doc.IsOpenedEmpty() != 0 && doc.GetShowStatusPanel() != 0) {
            const Rect keyArea{3, 100, 236, 268};
            panelTookPass = g_commerceSetup.RunServicePrompt(keyArea, window.get(), -1, 0) != 0;
        }
        if (!panelTookPass && pendingAction == kPendingNone)
            TakePendingWork();
        // Reset here because the branch that does not wait leaves it untouched; an old timeout
        // would otherwise start another download.
        timedOut = false;
        // Pending work must not sit behind the wait for a touch, so the pass just yields and goes
        // on. kPendingComboChecked does not count as such work: it is cleared and the pass waits
        // as usual.
        if (pendingAction != kPendingNone && pendingAction != kPendingComboChecked) {
            YieldForInput();
        } else {
            pendingAction = kPendingNone;
            WaitAndCollectCode();
        }
        // The status panel flag serves one pass; the prompt above comes back only after something
        // sets it again.
        doc.SetShowStatusPanel(0);
        // Option 541 is also the timeout of the wait, so the countdowns are fetched again whenever
        // the screen stays idle that long.
        if (timedOut && g_settings.GetOption541() != 0)
            g_countdownTable.Download(doc.GetTagTime());

        int32_t result = 0;
        // A key of the grid, else a touched row of the list.
        const int32_t touchX = GetTouchX();
        const int32_t touchY = GetTouchY();
        // The touch position was read beforehand, since a RedrawPass while a key is being handled
        // resets the touch. A row of the list is tried only when no key took the input.
        if (HandleKeys() != 0)
            NoteKeyPressed(touchX, touchY);
        else
            HandleRowTouch();

        // A code completed during this pass's wait is added here, in the same pass. The item is
        // copied and the pending fields are cleared before AddItem runs, so that anything AddItem
        // itself leaves pending survives into the next pass.
        if (pendingAction == kPendingAddItem) {
            pendingAction = kPendingNone;
            const OrderItemToAdd add = pending;
            pending = OrderItemToAdd{};
            result = AddItem(add);
        } else if (pendingAction == kPendingServiceSeat) {
            pendingAction = kPendingNone;
            result = OrderScreenResult::Seat(0).Code();
        }
        if (result == 0)
            result = HandleButtons();
        // Comes after the handlers, which still need the buttons, and before the return, so that
        // the run ends with its window gone.
        DestroyPass();
        if (result != 0)
            return result;
    }
}

// Ends a pass and leaves each button pointer null. BuildFrame relies on that: it sets just the
// pointers of the keys it makes, and a null one means that the key is absent from this pass.
// Calling it twice is harmless.
void COrderScreen::DestroyPass() {
    keys.clear();
    for (auto& r : rowButtons)
        r = nullptr;
    invoicesButton = gotoButton = previousButton = tableButton = clientButton = nextButton =
        nullptr;
    upButton = downButton = moreButton = menuButton = specialButton = exitButton = nullptr;
    lessButton = noPrintButton = sendButton = voidButton = printButton = closeButton =
        runningBillButton = nullptr;
    // Children first, then the window, so that nothing erases the next pass.
    for (auto& b : buttons)
        b->SetNoRestore(1);
    buttons.clear();
    window.reset();
}

// Builds the frame and keys again in the middle of a pass. Button pointers taken before the call
// are dead afterwards and must be read again from the members.
void COrderScreen::RedrawPass() {
    DestroyPass();
    BuildFrame();
    BuildKeys();
    FinishFrameBuild();
    ResetTouch();
}

// Chooses the keys from the order's mode and the employee's rights. The window is made first
// because the buttons need it as parent, and the paint cache starts its pass before the first
// button is painted.
void COrderScreen::BuildFrame() {
    BeginFrameBuild();
    window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
    painted.BeginPass();
    const bool quick = doc.IsQuickService();
    const bool lane = doc.IsQuickServiceMode5();
    const bool voidMode = doc.IsQuickServiceMode6();
    const bool deliveryMode1 = doc.IsDeliveryMode1();
    const bool deliveryMode3 = doc.IsDeliveryMode3(1);
    const bool dispatched = doc.IsDispatchedDelivery();
    const int32_t c43 = GetUiColor(kUiOrderKeyFill);
    const int32_t c44 = GetUiColor(kUiOrderKeyInk);
    const int32_t c51 = GetUiColor(kUiOrderInvoicesFill);
    const int32_t c52 = GetUiColor(kUiOrderInvoicesInk);
    auto show = [this](CButton* b, bool shown) {
        if (shown)
            painted.Paint(*b);
        else
            b->SetVisible(0);
        return b;
    };
    auto res = [](uint32_t id) { return GetResText(id); };

    if (quick || lane)
        invoicesButton = show(AddButton(3, 3, 119, 28, GetUiColor(kUiOrderInvoicesFill),
                                        res(kResInvoices), GetUiColor(kUiOrderInvoicesInk)),
                              true);
    const bool paging = !quick && !lane && !voidMode;
    if (paging) {
        gotoButton = show(AddButton(3, 3, 61, 28, c43, res(kResGoto), c44), true);
        previousButton = show(AddButton(61, 3, 119, 28, c43, "< <", c44), true);
        nextButton = show(AddButton(177, 3, 236, 28, c43, "> >", c44), true);
    }
    // The right asked for depends on the order: MayUseTables for an existing table order and for
    // quick service or its mode 5, MayUseTakeOut for a new table order. The client key takes the
    // same place, for a delivery with an empty snapshot, when the table key is not shown.
    const bool tableShown =
        !voidMode &&
        ((g_employeeTable.MayUseTables(CEmployeeTable::kCurrent) &&
          (doc.IsExistingTableOrder() || lane || quick)) ||
         (g_employeeTable.MayUseTakeOut(CEmployeeTable::kCurrent) && doc.IsNewTableOrder()));
    if (tableShown)
        tableButton = show(AddButton(119, 3, 177, 28, c43, res(kResTable167), c44), true);
    else if (doc.IsDelivery() && doc.IsSnapshotEmpty())
        clientButton = show(AddButton(119, 3, 177, 28, c43, res(kResClientFile), c44), true);

    // The order-lines list and its arrows.
    buttons.push_back(std::make_unique<CButton>(3, 56, 215, 100, GetUiColor(kUiOrderPanelFill), "",
                                                0, window.get(), 0));
    CButton* list = buttons.back().get();
    // This button is just the background of the list: it is hidden as a button and painted through
    // the cache. The rows get buttons of their own in DrawLines.
    list->SetVisible(0);
    painted.Paint(*list);
    upButton =
        show(AddButton(215, 28, 236, 64, GetUiColor(kUiArrowFill), "^", GetPaletteColor(0)), true);
    downButton =
        show(AddButton(215, 64, 236, 100, GetUiColor(kUiArrowFill), "v", GetPaletteColor(0)), true);

    // In delivery mode 1, or with a region mark found at Start, these three keys are not made and
    // their pointers stay null.
    const bool lower = !deliveryMode1 && !regionMarked;
    if (lower) {
        moreButton = show(AddButton(3, 268, 61, 292, c43, res(kResMore), c44), true);
        menuButton = show(AddButton(61, 268, 119, 292, c43, res(kResMenu), c44), true);
        lessButton = show(AddButton(3, 292, 61, 316, c43, res(kResLess), c44), true);
    }
    if (!voidMode)
        specialButton = show(AddButton(119, 268, 177, 292, c43, res(kResSpecial), c44), true);
    {
        // The Exit key carries the time for an unmodified order in delivery mode 3; a null time
        // leaves the plain label.
        const char* time = nullptr;
        if (deliveryMode3 && !doc.IsModified() && doc.GetOrderTime() != 0)
            time = FormatTime(doc.GetOrderTime(), 0);
        exitButton = show(AddButton(177, 268, 236, 292, GetUiColor(kUiExitFill),
                                    WithDetail(kResExit, time).c_str(), GetUiColor(kUiExitInk)),
                          true);
    }
    const char* orderTime = doc.GetOrderTime() != 0 ? FormatTime(doc.GetOrderTime(), 0) : nullptr;
    // Three keys compete for this one place and the first match wins: no-print, then void, then
    // send. A modified order gets the send key even when the employee's profile lacks 71, so that
    // changes can still be sent.
    if (quick && g_employeeTable.ProfileAllows54(CEmployeeTable::kCurrent) &&
        g_settings.IsOption9()) {
        noPrintButton = show(AddButton(61, 292, 119, 316, c51, res(kResNoPrint), c52), true);
    } else if (deliveryMode1 || voidMode) {
        voidButton = show(
            AddButton(61, 292, 119, 316, c51, WithDetail(kResVoidButton, orderTime).c_str(), c52),
            true);
    } else if ((g_employeeTable.ProfileAllows71(CEmployeeTable::kCurrent) && !quick && !voidMode &&
                !lane && !deliveryMode3) ||
               doc.IsModified()) {
        std::string label = res(kResSend);
        if (doc.IsOrderMode10())
            label = WithDetail(kResSend, res(kResByBatch));
        // Appended to whatever the label already holds, so an order in mode 10 with a time shows
        // the batch detail on one line and the time on the next.
        if (orderTime != nullptr) {
            label += "\r(";
            label += orderTime;
            label += ")";
        }
        sendButton = show(AddButton(61, 292, 119, 316, c51, label.c_str(), c52), true);
    }
    if (g_employeeTable.ProfileAllows54(CEmployeeTable::kCurrent) && !dispatched && !voidMode)
        printButton = show(AddButton(119, 292, 177, 316, c51, res(kResPrint), c52), true);
    // Close asks for both 72 and 54 of the profile and is not offered in quick service, where the
    // running bill key may take its place.
    if (!dispatched && !voidMode && g_employeeTable.ProfileAllows72(CEmployeeTable::kCurrent) &&
        g_employeeTable.ProfileAllows54(CEmployeeTable::kCurrent) && !quick && !lane)
        closeButton = show(AddButton(177, 292, 236, 316, c51, res(kResClose), c52), true);
    else if (g_employeeTable.MayUseRunningBill(CEmployeeTable::kCurrent) && quick)
        runningBillButton =
            show(AddButton(177, 292, 236, 316, c51, res(kResRunningBill), c52), true);

    // The texts come after the list's background has been painted, which would otherwise cover the
    // rows.
    DrawHeader();
    DrawLines();
}

void COrderScreen::DrawHeader() {
    const int32_t colour = GetUiColor(kUiOrderHeaderText);
    char text[200];
    // The employee line.
    int32_t employee = g_employeeTable.GetCurrent();
    // The quick-service modes show the order's owner, the others the employee now at the station.
    if (doc.IsQuickService() || doc.IsQuickServiceMode5() || doc.IsQuickServiceMode6())
        employee = doc.GetOwnerEmployee();
    const char* name = g_employeeTable.GetNameAt(employee);
    char orderName[OrderDataRecord::kOrderNameSize + 1];
    doc.LiveData().CopyText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, orderName,
                            sizeof orderName);
    char who[120];
    // The phone line or order name goes in front of the employee. An order name can make this 15 +
    // 3 + 25 = 43 characters long, of which the header line keeps the first 25, so the employee's
    // name is what gets cut.
    if (doc.IsDelivery())
        std::snprintf(who, sizeof who, "%s (%.25s)", g_client.FormatPhoneLine(), name);
    else if (orderName[0] != '\0')
        std::snprintf(who, sizeof who, "%.15s (%.25s)", orderName, name);
    else
        std::snprintf(who, sizeof who, "%.25s", name);
    std::snprintf(text, sizeof text, "%-25.25s", who);
    window->DrawText(3, 31, 5, colour, text, -1, 0, 0);

    // The order line.
    const long number = doc.LiveData().GetOrderNumber();
    const long guest = seat + 1;
    std::string line;
    char part[80];
    if (doc.IsExistingTableOrder()) {
        if (g_settings.IsOption24()) {
            std::snprintf(part, sizeof part, "%s#%ld ", GetResText(kResService),
                          static_cast<long>(doc.GetServiceNumber() + 1));
            line += part;
        }
        std::snprintf(part, sizeof part, "%s#%-3ld %s#%ld ", GetResText(kResTable167), number - 100,
                      GetResText(kResGst), guest);
        line += part;
    } else if (doc.IsExistingRunningBill()) {
        std::snprintf(part, sizeof part, "%s %s#%ld ", GetResText(kResRunningBill),
                      GetResText(kResGst), guest);
        line += part;
    } else if (doc.IsNewTableOrder()) {
        std::snprintf(part, sizeof part, "%s#%-3ld %s#%ld ", g_settings.GetTakeOutLabel(0),
                      number - 100, GetResText(kResGst), guest);
        line += part;
    } else if (doc.IsQuickServiceMode5()) {
        line += g_settings.GetQueueLaneLabel();
    } else if (doc.IsQuickServiceMode6()) {
        line += GetResText(kResVoid);
    } else if (doc.IsQuickService()) {
        line += GetResText(kResQuickService172);
    } else if (doc.IsDelivery()) {
        std::snprintf(part, sizeof part, "%s#%ld %s#%ld ", GetResText(kResDelivery171), -number,
                      GetResText(kResGst), guest);
        line += part;
    }
    window->DrawText(3, 40, 5, colour, line.c_str(), -1, 0, 0);

    // Elapsed time and the armed modes.
    const int32_t minutes = doc.GetElapsedMinutes();
    // 125 minutes show as 2H05.
    std::snprintf(text, sizeof text, "%ldH%02ld  ", static_cast<long>(minutes / 60),
                  static_cast<long>(minutes % 60));
    window->DrawText(3, 49, 5, colour, text, -1, 0, 0);
    const int32_t modeColour = GetUiColor(kUiOrderModeText);
    // An unarmed mode is drawn as five blanks, as wide as its mark, and "[0$] " is padded to the
    // same width. The price override hides the discount mark when both are armed.
    window->DrawText(90, 49, 5, modeColour, insertMode ? "[INS]" : "     ", -1, 0, 0);
    const char* armed = "     ";
    if (overrideArmed)
        armed = "[$$$]";
    else if (discountArmed && discountPlus)
        armed = "[0$+]";
    else if (discountArmed)
        armed = "[0$] ";
    window->DrawText(140, 49, 5, modeColour, armed, -1, 0, 0);
}

// The amounts come from the bill, which BuildBill must therefore prepare first. Row n of the list
// is read from bill line firstLine + n, so the rows must be collected in the bill's order, one for
// each line with a quantity.
void COrderScreen::DrawLines() {
    doc.BuildBill(2, seat);
    const int32_t firstLine = doc.GetBillFirstLine();
    const OrderDataRecord& d = doc.LiveData();
    const int32_t selected = SelectedLineIndex();

    // Rows: every line with a quantity; the selection row and the net and
    // gross amounts of the selected main line's rows.
    int32_t rows = 0;
    int32_t selectionRow = -1;
    int32_t owner = -1;
    selectedNet = selectedGross = 0;
    struct Row {
        int32_t line;
        bool selected;
    };
    std::vector<Row> all;
    for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
        if (!doc.HasQuantity(seat, l))
            continue;
        const bool attached = doc.IsLineFlag32(seat, l) || doc.IsLineFlag64(seat, l);
        if (!attached)
            owner = l;
        const bool inSelection = selected >= 0 && owner == selected;
        if (l == selected)
            selectionRow = rows;
        if (inSelection) {
            const int32_t index = ClampInt(0, firstLine + rows, COrderDocument::kBillLines - 1);
            selectedNet += doc.GetBillLineNet(index);
            selectedGross += doc.GetBillLineGross(index);
        }
        all.push_back({l, inSelection});
        ++rows;
    }
    rowCount = rows;
    // Scrolls by the least that brings the selected main line into view. Were kListRows 4, a
    // selection on row 6 would move firstRow from 0 to 3. The request stays set while nothing is
    // selected, and is dropped once served so that later scrolling by hand is not undone.
    if (rescroll && selectionRow >= 0) {
        if (selectionRow > firstRow + kListRows - 1)
            firstRow = selectionRow - (kListRows - 1);
        else if (selectionRow < firstRow)
            firstRow = selectionRow;
        rescroll = false;
    }
    // Lines may have gone since the last pass; the limit keeps the list from starting past its
    // last full page, and is 0 when the rows all fit.
    const int32_t limit = rows - kListRows > 0 ? rows - kListRows : 0;
    firstRow = ClampInt(0, firstRow, limit);

    const int32_t panelColour = GetUiColor(kUiOrderPanelFill);
    const bool showCourse = g_settings.IsOption24();
    const bool heldColours = g_settings.IsOption15Bit16() && doc.IsExistingTableOrder();
    for (int32_t r = 0; r < kListRows && firstRow + r < rows; ++r) {
        const int32_t row = firstRow + r;
        const int32_t l = all[static_cast<size_t>(row)].line;
        const bool attached = doc.IsLineFlag32(seat, l) || doc.IsLineFlag64(seat, l);
        const uint16_t code = d.GetLineItem(seat, l);
        CSaleItem item;
        if (doc.IsLineFlag64(seat, l))
            item.SetFromPopupChoice(&g_popupTable, d.GetLineName(seat, l),
                                    CPopupTable::GetQualifierOfCode(code),
                                    CPopupTable::GetChoiceOfCode(code) - 1);
        else
            g_itemTable.GetItem(code, item);
        char name[100];
        // For a message line the name field refers to a text kept with the order; other lines take
        // their name from the item itself.
        if (!doc.IsLineFlag64(seat, l) && (item.IsMessage() || item.IsMiscMessage()))
            std::snprintf(name, sizeof name, "%.98s", doc.GetName(d.GetLineName(seat, l)));
        else
            std::snprintf(name, sizeof name, "%.98s", item.GetName());

        char text[200];
        const double q = d.GetLineQuantity(seat, l);
        const int32_t course = doc.GetLineNumberHigh(seat, l) + 1;
        if (attached) {
            std::snprintf(text, sizeof text, "      %-25.25s", name);
        } else if ((item.IsScaleItem() || (item.IsTare() && item.AsksQuantity())) && showCourse) {
            static const char* const kWeightForms[] = {"%5.01f%s %-25.25s", "%5.02f%s %-25.25s",
                                                       "%5.03f%s %-25.25s"};
            // The clamp keeps the index inside the three formats: a setting of 2 picks the second,
            // with two decimals, and 0 is treated as 1.
            const int32_t decimals = ClampInt(1, g_settings.GetWeightDecimals(), 3);
            std::snprintf(text, sizeof text, kWeightForms[decimals - 1], q,
                          g_settings.GetWeightUnit(), name);
        } else if (IsWholeNumber(q) != 0) {
            // Whole quantities are written without decimals to leave room for the name: 2 takes
            // two characters, 1.5 becomes 1.50 in five.
            if (showCourse)
                std::snprintf(text, sizeof text, "%2.00f <%d>%-25.25s", q, course, name);
            else
                std::snprintf(text, sizeof text, "%2.00f %-25.25s", q, name);
        } else {
            if (showCourse)
                std::snprintf(text, sizeof text, "%5.02f <%d>%-25.25s", q, course, name);
            else
                std::snprintf(text, sizeof text, "%5.02f %-25.25s", q, name);
        }
        const double amount =
            doc.GetBillLineNet(ClampInt(0, firstLine + row, COrderDocument::kBillLines - 1));
        char shown[200];
        // An attached row shows no amount when it is zero; one with flag 64 also hides a nonzero
        // amount unless option 164 lets it show.
        const bool bare =
            attached &&
            (amount == 0 || (doc.IsLineFlag64(seat, l) && !g_settings.IsOption164Not1()));
        // The text keeps 18 characters and the amount 7, so the amounts line up at the right.
        // After a whole quantity and its space, 15 characters are left for the name when no course
        // is shown.
        if (bare)
            std::snprintf(shown, sizeof shown, "%-18.18s", text);
        else
            std::snprintf(shown, sizeof shown, "%-18.18s %7.7s", text, FormatMoney(amount, 1, -1));

        // A quantity changed since the last send differs from the sent one, so the line turns back
        // to the unsent colour, unless flag 1 marks it as sent regardless.
        const bool sent =
            d.GetLineQuantity(seat, l) == doc.GetSentQuantity(seat, l) || doc.IsLineFlag1(seat, l);
        const bool isItem = !attached;
        int32_t colour;
        // Unsent is tested first and wins over held. A line is held when its service number has
        // reached the order's held service number. Of each pair of colours the first is for main
        // lines, the second for attached ones.
        if (!sent)
            colour = GetPaletteColor(isItem ? 14 : 12);
        else if (heldColours &&
                 doc.GetLineNumberHigh(seat, l) >= doc.LiveData().GetHeldServiceNumber())
            colour = GetPaletteColor(isItem ? 4 : 6);
        else
            colour = GetPaletteColor(isItem ? 11 : 10);
        const int32_t y = 56 + 5 + 9 * r;
        // A selected row is drawn inverted: the text takes the panel's colour, and the line's own
        // colour goes where the other rows pass -1.
        if (all[static_cast<size_t>(row)].selected)
            window->DrawText(3 + 3, y, 5, panelColour, shown, colour, 0, 0);
        else
            window->DrawText(3 + 3, y, 5, colour, shown, -1, 0, 0);
    }
    // Touch areas are made for the full height of the list, also where no row was drawn, so
    // firstRow plus the button's index can lie past rowCount. They are left unpainted so as not to
    // cover the texts beneath.
    for (int32_t r = 0; r < kListRows; ++r) {
        CButton* b = AddButton(3 + 3, 56 + 9 * r + 3, 3 + 209, 56 + 9 * r + 11, panelColour, "", 0);
        b->SetPainted(0);
        rowButtons[r] = b;
    }
}

// Returns 0 to go on collecting, 1 when Enter ends a code that is not empty, and 2 for Escape.
// Enter on an empty code gives 0, which the caller has to tell apart by the character itself.
int32_t COrderScreen::CollectCodeCharacter(uint8_t c, int32_t when) {
    if (c == 13)
        return typedCode[0] != '\0' ? 1 : 0;
    if (c == 27)
        return 2;
    // Backspace is swallowed: it neither joins the code nor renews its time.
    if (c == 8)
        return 0;
    const size_t length = std::strlen(typedCode);
    // Characters beyond the buffer are dropped, keeping the last place for the terminator, but
    // they still renew the time below.
    if (length < static_cast<size_t>(kCodeSize - 1)) {
        typedCode[length] = static_cast<char>(c);
        typedCode[length + 1] = '\0';
    }
    typedTime = when;
    return 0;
}

// Waits once with the screen's own timeout, then with the short gap for each further character, so
// that a scanned code is gathered within one pass. A finished code ends up as a pending item,
// which Run adds after the wait.
void COrderScreen::WaitAndCollectCode() {
    EnableCharKeys(1);
    SetInputTimeout(g_settings.GetOption541());
    WaitForInput(1, 0);
    // Taken from the first wait alone: a gap that runs out between characters does not count as an
    // idle screen and starts no countdown download.
    timedOut = IsInputTimedOut() != 0;
    if (IsKeyPending() == 0)
        return;
    const int32_t t = GetNowSeconds();
    // With five seconds, a code last touched at second 100 is still continued at 105 and forgotten
    // at 106.
    if (typedTime + kCodeKeepSeconds < t)
        typedCode[0] = '\0';
    uint8_t c = static_cast<uint8_t>(GetLastKey());
    ClearKeyPending();
    for (;;) {
        const int32_t ended = CollectCodeCharacter(c, GetNowSeconds());
        if (ended == 2) {
            // Escape is passed on as a press of the Exit key, so leaving by key or by touch goes
            // through the same handling.
            if (exitButton != nullptr)
                exitButton->PressByKey(0);
            return;
        }
        if (ended == 1) {
            LookUpTypedCode();
            return;
        }
        // Enter with nothing typed ends the wait at once instead of sitting out the gap.
        if (c == 13)
            return;
        // The next character within the gap, else the code waits for later.
        EnableCharKeys(1);
        SetInputTimeout(kCodeGapSeconds);
        WaitForInput(1, 0);
        // The gap ran out: the usual timeout is put back and the characters so far stay in
        // typedCode, where a later pass can add to them within kCodeKeepSeconds.
        if (IsKeyPending() == 0) {
            SetInputTimeout(g_settings.GetOption541());
            return;
        }
        c = static_cast<uint8_t>(GetLastKey());
        ClearKeyPending();
    }
}

void COrderScreen::LookUpTypedCode() {
    double price = 0;
    double foundQuantity = 1.0;
    int32_t ticket = -1;
    char code[kCodeSize];
    // The code is copied and the buffer emptied before the lookup, so that whether the item is
    // found or refused, the next character starts a new code.
    std::snprintf(code, sizeof code, "%s", typedCode);
    typedCode[0] = '\0';
    const int32_t item =
        LookUpItemByCode(nullptr, code, &price, priceLevel, &foundQuantity, &ticket, nullptr);
    if (item < 0) {
        ShowMessageRes(kResItemNotFound, -1);
        return;
    }
    CSaleItem found;
    g_itemTable.GetItem(item, found);
    OrderItemToAdd add;
    add.item = item;
    add.quantity = static_cast<float>(foundQuantity);
    // The ticket number starts at -1, so this check is passed over when the lookup supplies none.
    // A refused ticket returns before anything is made pending.
    if (ticket >= 0 && found.IsAdmission() && g_settings.IsOption564Bit1()) {
        const int32_t valid = g_settings.ValidateTicket(
            item, ticket, static_cast<int16_t>(g_employeeTable.GetPaymentEmployee()));
        static constexpr uint32_t kRefusals[] = {kResInvalidTicket, 0, kResUsedTicket,
                                                 kResExpiredTicket, kResTicketNotInForce};
        if (valid != 1) {
            // 1 means accepted, which is why its slot in the table is 0. A result of 3 shows the
            // expired message, and 5 or more falls back to the invalid one.
            const uint32_t message = valid < 5 ? kRefusals[valid] : kResInvalidTicket;
            ShowMessageRes(message, -1);
            return;
        }
        if (g_settings.IsOption564Bit2()) {
            add.forced = true;
            add.forcedPrice = 0;
        }
    }
    // Coming after the ticket's zero price, a price found with the code replaces it; a price of 0
    // means that none was found and leaves the item as it is.
    if (price != 0) {
        add.forced = true;
        add.forcedPrice = RoundMoney(price);
    }
    pending = add;
    pendingAction = kPendingAddItem;
    doc.ScreenArea().pendingItem = 0;
}

void COrderDocument::ClearKeyCacheEntry(int32_t k) {
    // An index out of range clears the nearest end of the cache rather than nothing: -1 empties
    // entry 0. The caption is emptied by its first character, and its value is reset along with it
    // so that the two stay in step.
    const int32_t i = ClampInt(0, k, kKeyCacheEntries - 1);
    m_store->keyCaptions[i][0] = '\0';
    m_store->keyValues[i] = 0;
}
