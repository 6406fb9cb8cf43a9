// The "Special" menu of the order screen: the entries the employee, the
// order and the screen allow, in three columns of eight, and what each one
// does; and the copy and paste of a whole order.
#include "order/OrderScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemLookup.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/BarConfig.h"
#include "order/PromoCard.h"
#include "order/SavedOrder.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Offers the special actions of an order and carries out the chosen one. SpecialMenuCodes turns
// rights, settings and the state of the order into a list of entry codes, RunSpecialMenu draws one
// cell per code and waits for a tap, and RunSpecialEntry acts on the code. An action changes the
// live order data, sets a pending action, presses another button of the screen or returns a result
// to the caller. The code is the only link between these steps, so a new entry needs a label, a
// condition and a case. Copy and paste work through a second order record kept in the document's
// store.
constexpr int32_t kNoneButton = 1;

// Both lengths are repeated as the precision of the formats that store the typed text (%.24s and
// %.39s), so a limit and its format have to change together.
constexpr int32_t kNameLength = 24;
constexpr int32_t kEmailLength = 39;

// The panel of the menu and its cells.
constexpr int32_t kPanelLeft = 3;
constexpr int32_t kPanelTop = 29;
constexpr int32_t kPanelRight = 236;
constexpr int32_t kPanelBottom = 268;
// Columns times rows is also the greatest number of entries the menu can show, 24.
constexpr int32_t kColumns = 3;
constexpr int32_t kRows = 8;

// The label of each entry code.
uint32_t SpecialLabel(int32_t code) {
    // Pairs of entry code and string id. They are searched and not indexed, because the codes have
    // gaps: there is no 6 or 9, for instance.
    static constexpr uint32_t kLabels[][2] = {
        {1, 339},   {2, 340},   {3, 341},   {4, 342},   {5, 343},  {7, 344},   {8, 345},
        {10, 346},  {13, 347},  {14, 353},  {15, 348},  {16, 349}, {17, 350},  {18, 351},
        {19, 352},  {20, 353},  {21, 408},  {22, 409},  {23, 848}, {24, 1258}, {25, 1317},
        {26, 1325}, {27, 1366}, {28, 1367}, {29, 1372}, {30, 1413}};
    for (const auto& entry : kLabels)
        if (static_cast<int32_t>(entry[0]) == code)
            return entry[1];
    // A code without a pair gets string id 0, so each code that SpecialMenuCodes can add needs a
    // pair above.
    return 0;
}

} // namespace

// Compares the obligatory keys of the current key page with the number already pressed. While some
// are pending, the menu holds back the repeat round, copy, paste and loading a saved order.
bool COrderScreen::ObligatoryKeysPending() const {
    if (doc.IsOpenedEmpty() == 0)
        return false;
    // A negative current page means none is chosen, and the top page counts instead.
    const int32_t keyPage =
        doc.GetCurrentKeyPage() >= 0 ? doc.GetCurrentKeyPage() : doc.GetTopPage();
    // The page number holds the menu in its hundreds and the page in the rest: 312 is page 12 of
    // menu 3. The clamps keep a negative or too large number within 16 menus and 100 pages.
    const int32_t menu = ClampInt(0, keyPage / 100, 15);
    // The clamped menu may still lie beyond the configured ones or have no page set, and then
    // nothing is obligatory.
    if (menu >= g_settings.GetMenuCount() || g_keyPageSets[menu] == nullptr)
        return false;
    return g_keyPageSets[menu]->GetObligatoryCount(ClampInt(0, keyPage % 100, 99)) >
           doc.GetObligatoryPressed();
}

std::vector<int32_t> COrderScreen::SpecialMenuCodes() const {
    // The order has lines when any line of any seat has a quantity or a
    // quantity on the server; nothing is sent when no line has one there.
    bool hasLines = false;
    bool nothingSent = true;
    const OrderDataRecord& d = doc.LiveData();
    for (int32_t b = 0; b < COrderDocument::kBlocks; ++b) {
        for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
            const float sent = doc.GetSentQuantity(b, l);
            // A line whose quantity is now 0 but of which 2 were sent still counts as a line, and
            // it also clears nothingSent.
            if (d.GetLineQuantity(b, l) != 0.0f || sent != 0.0f)
                hasLines = true;
            if (sent != 0.0f)
                nothingSent = false;
        }
    }
    const CEmployeeTable& e = g_employeeTable;
    // Shared condition of the entries that are withheld in delivery mode 1 and while a region is
    // marked.
    const bool x = !doc.IsDeliveryMode1() && !regionMarked;
    const bool table = doc.IsExistingTableOrder();
    const bool runningBill = doc.IsExistingRunningBill();
    const bool quick = doc.IsQuickService();
    const bool lane = doc.IsQuickServiceMode5();
    const bool voidMode = doc.IsQuickServiceMode6();
    const bool obligatory = ObligatoryKeysPending();
    // Shared by copy and paste. Copy also needs lines and paste needs an order without any, so the
    // two are never offered together.
    const bool copyAllowed = e.HasRight124Bit4(CEmployeeTable::kCurrent) &&
                             g_deliverySettings.IsByte54One() != 0 && !voidMode && x && !obligatory;

    std::vector<int32_t> codes;
    // The order of the calls below is the order of the cells on the screen. Entries added late are
    // the first to be lost when there are more than the panel holds.
    auto add = [&codes](bool shown, int32_t code) {
        if (shown)
            codes.push_back(code);
    };
    add(hasLines, 5);
    add(hasLines, 15);
    add(e.MayTransferTable(CEmployeeTable::kCurrent) && table && x, 1);
    // A used bill at the table blocks this entry unless the profile allows it. Entry 4 follows the
    // same pattern with another profile bit.
    add(e.IsProfile85Not1(CEmployeeTable::kCurrent) &&
            (e.ProfileAllows140Bit64(CEmployeeTable::kCurrent) || !doc.HasUsedBillAtTable()) &&
            table && x,
        2);
    // Entries 19 and 20 switch order mode 10 on and off. They test the mode in opposite ways, so
    // at most one is shown, and switching on also needs lines of which nothing has been sent.
    add(e.MayBatchOrder(CEmployeeTable::kCurrent) && table && !doc.IsOrderMode10() && nothingSent &&
            hasLines && x,
        19);
    add(e.MayBatchOrder(CEmployeeTable::kCurrent) && table && doc.IsOrderMode10() && x, 20);
    add(e.MayLinkTable(CEmployeeTable::kCurrent) && table && x, 3);
    add(e.ProfileAllows86(CEmployeeTable::kCurrent) &&
            (e.ProfileAllows140Bit32(CEmployeeTable::kCurrent) || !doc.HasUsedBillAtTable()) &&
            (table || runningBill || doc.IsNewTableOrder()) && x,
        4);
    add(e.HasRight53(CEmployeeTable::kCurrent) && mayOrder && !obligatory && x, 8);
    // One cell serves both directions: 7 leaves recipe mode and 10 enters it.
    if (e.ProfileAllows79(CEmployeeTable::kCurrent))
        add(true, recipeMode ? 7 : 10);
    add(e.HasRight2318Bit4(CEmployeeTable::kCurrent), 25);
    add(e.HasRight89(CEmployeeTable::kCurrent) && !doc.IsOrderMode10() && !doc.IsModified() &&
            !quick && !lane && !voidMode && x,
        13);
    add(e.HasRight124Bit2(CEmployeeTable::kCurrent) &&
            (!doc.IsDelivery() || g_deliverySettings.TestDispatchOrderFlags() != 0) &&
            doc.IsSnapshotEmpty() && x,
        14);
    add(copyAllowed && hasLines, 16);
    // copyHeld is set by CopyOrderForPaste, so paste appears only once an order has been copied.
    add(copyAllowed && doc.ScreenArea().copyHeld != 0 && !hasLines, 17);
    add(!voidMode && x, 18);
    add(!voidMode && x, 30);
    add(quick && e.HasRight148Bit8(CEmployeeTable::kCurrent) && hasLines && x, 21);
    // Again one cell for two directions: 28 clears the print flag and 27 sets it.
    if (doc.IsDelivery() && g_deliverySettings.HasDispatchByte41() != 0 &&
        g_deliverySettings.TestByte207Bit2() == 0)
        add(true, doc.IsPrintFlagSet() ? 28 : 27);
    add(quick && e.HasRight148Bit16(CEmployeeTable::kCurrent) && x && !obligatory, 22);
    add((table || runningBill) && g_settings.IsOption163Positive(), 23);
    add(e.HasRight152Bit32(CEmployeeTable::kCurrent) &&
            (g_barConfig.IsKindFamily1() != 0 || HasBarPlus() != 0),
        24);
    add(e.HasRight2318Bit128(CEmployeeTable::kCurrent) && (quick || lane), 26);
    add(g_settings.IsOption569Equal3(), 29);
    return codes;
}

int32_t COrderScreen::RunSpecialMenu() {
    std::vector<int32_t> codes = SpecialMenuCodes();
    // Codes beyond the 24 cells are dropped from the end, as a further one would be drawn in a
    // fourth column outside the panel.
    if (codes.size() > static_cast<size_t>(kColumns * kRows))
        codes.resize(static_cast<size_t>(kColumns * kRows));

    // The panel over the dimmed screen, filled column by column.
    DimScreen();
    CButton panel(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, GetUiColor(kUiOrderPanelFill),
                  "", 0, nullptr, 0);
    panel.SetVisible(0);
    panel.SetNoRestore(1);
    panel.Draw();
    std::vector<std::unique_ptr<CButton>> cells;
    // Sizes stay fractional and each edge is truncated on its own, so rounding does not add up and
    // a cell ends where the next begins. The width is 233 / 3 = 77.67, which puts the second
    // column at 80 to 158.
    const double width = (kPanelRight - kPanelLeft) / static_cast<double>(kColumns);
    const double height = (kPanelBottom - kPanelTop) / static_cast<double>(kRows);
    for (size_t k = 0; k < codes.size(); ++k) {
        // Entry 10 lands in column 1, row 2.
        const int32_t column = static_cast<int32_t>(k) / kRows;
        const int32_t row = static_cast<int32_t>(k) % kRows;
        const int32_t x1 = kPanelLeft + static_cast<int32_t>(column * width);
        const int32_t y1 = kPanelTop + static_cast<int32_t>(row * height);
        const int32_t x2 = kPanelLeft + static_cast<int32_t>((column + 1) * width);
        const int32_t y2 = kPanelTop + static_cast<int32_t>((row + 1) * height);
        cells.push_back(std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(kUiOrderKeyFill),
                                                  GetResText(SpecialLabel(codes[k])),
                                                  GetUiColor(kUiOrderKeyInk), nullptr, 0));
        cells.back()->SetNoRestore(1);
        cells.back()->Draw();
    }
    for (;;) {
        // Touch is reset before each wait, so an earlier tap is not judged again.
        ResetTouch();
        WaitForInput(1, 0);
        // Tapping Special or Exit while the menu is open closes it without an action. Either
        // button may be absent, hence the null tests.
        if ((specialButton != nullptr && specialButton->IsClicked() != 0) ||
            (exitButton != nullptr && exitButton->IsClicked() != 0))
            return 0;
        for (size_t k = 0; k < cells.size(); ++k) {
            if (cells[k]->IsClicked() != 0) {
                const int32_t code = codes[k];
                // The cells are destroyed before the entry runs, because it may open boxes of its
                // own. The loop cannot go on after this, so the result is returned at once.
                cells.clear();
                return RunSpecialEntry(code);
            }
        }
    }
}

// Returns 0 when the entry is finished here, otherwise a result that RunSpecialMenu hands on to
// its caller unchanged.
int32_t COrderScreen::RunSpecialEntry(int32_t code) {
    OrderDataRecord& d = doc.LiveData();
    OrderScreenArea& area = doc.ScreenArea();
    switch (code) {
    case 1:
        return RunSendChecks(CloseKind::AfterAction, OrderScreenResult::kTransferTable);
    case 2:
        return RunSendChecks(CloseKind::AfterAction, OrderScreenResult::kTransferSeats);
    case 4:
        return RunSendChecks(CloseKind::AfterAction, OrderScreenResult::kSplitByPercent);
    case 3:
        return RunSendChecks(CloseKind::AfterAction, OrderScreenResult::kCombineTables);
    case 5:
    case 15: {
        // Both entries open the same list and differ only in its first argument. When the answer
        // names a seat it is turned into a screen result, and any other answer stays on the order.
        const int32_t listed = doc.RunBillLineList(code == 5 ? 0 : 1, 0);
        if (OrderScreenResult::ReviewNamesSeat(listed))
            return OrderScreenResult::SeatOfReview(listed).Code();
        return 0;
    }
    case 7:
        recipeMode = false;
        return 0;
    case 10:
        recipeMode = true;
        return 0;
    case 8:
        RunRepeatRound(doc, seat);
        return 0;
    case 13:
        // Set before the press, so the flag is already in the live data when the send button acts.
        d.SetReprintFlag(1);
        if (sendButton != nullptr)
            sendButton->PressByKey(0);
        return 0;
    case 14: {
        CKeypadBox box(static_cast<int32_t>(kResPreOrderEntry), "");
        box.SetTimeMode();
        // Gives the box a third outcome: a typed time is stored, None stores 0, and any other
        // answer leaves the time and the delay flag as they were.
        box.AddButtonRes(static_cast<int32_t>(kResNone), kNoneButton, 0, -1);
        const int32_t answer = box.Run();
        if (answer == kDialogAccepted)
            d.SetRequestedTime(static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10)));
        else if (answer == kNoneButton)
            d.SetRequestedTime(0);
        else
            return 0;
        // The time is no longer the computed delivery time.
        d.SetOrderFlags(
            static_cast<uint8_t>(d.GetOrderFlags() & ~OrderDataRecord::kOrderFlagDelayTime));
        return 0;
    }
    case 16:
        // The copy comes before the press of Exit because it also clears the modified mark, which
        // the exit then finds cleared.
        doc.CopyOrderForPaste();
        if (exitButton != nullptr)
            exitButton->PressByKey(0);
        return 0;
    case 17:
        // The quick service kinds take over the lines of seat 0 only. The pasted lines get the
        // price mode in force now, not the one they were copied with.
        doc.PasteCopiedOrder(doc.IsQuickService() || doc.IsQuickServiceMode5() ||
                                 doc.IsQuickServiceMode6(),
                             g_priceModeTable.GetCurrentMode());
        // The paste has replaced the lines, so the selection and the scroll position have to be
        // set anew.
        SelectLastLine();
        rescroll = true;
        return 0;
    case 18:
        RunPromoCard(doc, seat, SelectedLineIndex());
        rescroll = true;
        return 0;
    case 30:
        RunPromoCardAll(doc, seat);
        rescroll = true;
        return 0;
    case 19:
        d.SetOrderMode(10);
        return 0;
    case 20:
        d.SetOrderMode(0);
        return 0;
    case 21:
        // Only the request is noted here, as with loading below; neither is carried out in this
        // method.
        pendingAction = kPendingSaveOrder;
        return 0;
    case 22:
        pendingAction = kPendingLoadOrder;
        return 0;
    case 23: {
        CTextEntryBox box(static_cast<int32_t>(kResNameEntry));
        box.SetMaxLength(kNameLength);
        // When the box is not accepted, the stored name stays as it was.
        if (box.Run() == kDialogAccepted) {
            char name[OrderDataRecord::kOrderNameSize];
            std::snprintf(name, sizeof name, "%.24s", box.GetText());
            d.SetText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, name);
        }
        return 0;
    }
    case 24:
        g_barConfig.RunBarReport(g_employeeTable.GetCurrent(), 0, area.queueItem,
                                 area.queueQuantity, area.queueMerge, area.queueForced,
                                 area.queuePrice, area.queueLevel, area.queueFlag);
        return 0;
    case 25: {
        // The starting values carry meaning below: a price still 0 falls back to the item's own
        // price, and a quantity still 1 prints no quantity line.
        double price = 0;
        double found = 1.0;
        const int32_t id =
            LookUpItemByCode(nullptr, nullptr, &price, priceLevel, &found, nullptr, nullptr);
        // A negative number means no item was found, and it must not reach the item table.
        if (id < 0)
            return 0;
        CSaleItem item;
        g_itemTable.GetItem(id, item);
        if (!item.IsLoaded())
            return 0;
        const double shown =
            price != 0 ? price : item.GetPrice(priceLevel, g_priceModeTable.GetCurrentMode());
        const bool scale = item.IsScaleItem();
        std::string text;
        char part[200];
        std::snprintf(part, sizeof part, "%.24s\r%s", item.GetName(), FormatMoney(shown, 0, -1));
        text = part;
        // The price of a scale item is per weight unit, so the unit follows it directly.
        if (scale)
            text += g_settings.GetWeightUnit();
        // A scale item shows 0.25 as 0.250 with the unit, while another item shows 3 as 3 and 2.5
        // as 2.500.
        if (found != 1.0) {
            if (scale)
                std::snprintf(part, sizeof part, "\r%s= %.03f%s", GetResText(kResQuantity), found,
                              g_settings.GetWeightUnit());
            else if (IsWholeNumber(found) != 0)
                std::snprintf(part, sizeof part, "\r%s= %.0f", GetResText(kResQuantity), found);
            else
                std::snprintf(part, sizeof part, "\r%s= %.03f", GetResText(kResQuantity), found);
            text += part;
        }
        CMessageBox box(0, text.c_str());
        box.Run();
        return 0;
    }
    case 26:
        doc.AskVisitorMembers();
        return 0;
    case 27:
        d.SetOrderFlags(static_cast<uint8_t>(d.GetOrderFlags() | OrderDataRecord::kOrderFlagPrint));
        return 0;
    case 28:
        d.SetOrderFlags(
            static_cast<uint8_t>(d.GetOrderFlags() & ~OrderDataRecord::kOrderFlagPrint));
        return 0;
    case 29: {
        // One byte longer than the field, leaving room for the terminator when an address fills it
        // completely.
        char current[OrderDataRecord::kEmailAddressSize + 1];
        d.CopyText(OrderDataRecord::kEmailAddress, OrderDataRecord::kEmailAddressSize, current,
                   sizeof current);
        // The question is asked only when an address would be overwritten, and any answer other
        // than 1 keeps the old one.
        if (current[0] != '\0') {
            char question[300];
            std::snprintf(question, sizeof question, GetResText(kResReplaceEmail), current);
            CMessageBox box(0, question);
            if (box.Run() != 1)
                return 0;
        }
        char title[100];
        std::snprintf(title, sizeof title, "%s=>", GetResText(kResEmail1372));
        CTextEntryBox box(title);
        box.SetMaxLength(kEmailLength);
        if (box.Run() == kDialogAccepted) {
            char address[OrderDataRecord::kEmailAddressSize];
            std::snprintf(address, sizeof address, "%.39s", box.GetText());
            d.SetText(OrderDataRecord::kEmailAddress, OrderDataRecord::kEmailAddressSize, address);
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Takes over the names, the line counts and the line blocks. Other fields of the order, such as
// its mode, flags and requested time, are not copied.
void COrderDocument::CopyOrderForPaste() {
    Store& s = *m_store;
    OrderDataRecord& copy = s.copyData;
    const OrderDataRecord& live = s.liveData;
    std::memcpy(copy.Bytes() + OrderDataRecord::kNames0, live.Bytes() + OrderDataRecord::kNames0,
                static_cast<size_t>(OrderDataRecord::kNames * OrderDataRecord::kNameSize));
    copy.SetNameCount(live.GetNameCount());
    for (int32_t b = 0; b < kBlocks; ++b) {
        // The line counts lie in the store beside the record, so copying the blocks alone would
        // lose them.
        s.copyLineCount[b] = s.lineCount[b];
        std::memcpy(copy.Bytes() + OrderDataRecord::BlockAt(b),
                    live.Bytes() + OrderDataRecord::BlockAt(b), OrderLineBlock::kSize);
        MarkBillChanged(b, 1);
    }
    s.screen.copyHeld = 1;
    m_modified = 0;
}

// Overwrites the live names and lines and does not merge them, which fits the menu's rule of
// offering paste only for an order without lines.
void COrderDocument::PasteCopiedOrder(bool seatZeroOnly, int32_t priceMode) {
    Store& s = *m_store;
    const OrderDataRecord& copy = s.copyData;
    OrderDataRecord& live = s.liveData;
    std::memcpy(live.Bytes() + OrderDataRecord::kNames0, copy.Bytes() + OrderDataRecord::kNames0,
                static_cast<size_t>(OrderDataRecord::kNames * OrderDataRecord::kNameSize));
    live.SetNameCount(copy.GetNameCount());
    // With seatZeroOnly the other seats keep their live lines, although the names are replaced for
    // the whole order.
    const int32_t blocks = seatZeroOnly ? 1 : kBlocks;
    // Limited to 0..7 because the mode has to fit the three low bits of the packed byte.
    const uint8_t mode = static_cast<uint8_t>(ClampInt(0, priceMode, 7));
    for (int32_t b = 0; b < blocks; ++b) {
        // Keeps the count within the lines a block can hold.
        s.lineCount[b] = ClampInt(0, s.copyLineCount[b], kLines);
        std::memcpy(live.Bytes() + OrderDataRecord::BlockAt(b),
                    copy.Bytes() + OrderDataRecord::BlockAt(b), OrderLineBlock::kSize);
        for (int32_t l = 0; l < kLines; ++l) {
            if (live.GetLineQuantity(b, l) == 0.0f)
                continue;
            const uint8_t packed = live.GetLinePacked(b, l);
            // Only the three low bits are replaced, so the rest of the byte survives: 0x3D with
            // mode 2 becomes 0x3A.
            live.SetLinePacked(b, l, static_cast<uint8_t>((packed & ~0x07) | mode));
            // The upper four bits hold the course, 3 for 0x3D.
            const int8_t course = static_cast<int8_t>(packed >> 4);
            // The highest service number is only ever raised, so it covers the pasted courses
            // without falling below a higher live value.
            if (live.GetHighestServiceNumber() < course)
                live.SetHighestServiceNumber(course);
        }
        MarkBillChanged(b, 1);
    }
}
