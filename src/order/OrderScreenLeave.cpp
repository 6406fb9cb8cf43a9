// The order screen's buttons that leave it or move within the order: "Send",
// "Print", "No print", "Close" and "Table" with their send checks, "Exit"
// with its checks of the entries never sent, "Void", "< <\rINVOICES", the
// running bill and the client file of quick service and delivery, the seat
// paging, "Menu" with its start pages, and the saved orders' pending
// actions.
#include "order/OrderScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/InvoiceRequests.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/SaleItem.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "order/OrderRecords.h"
#include "order/SavedOrder.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "staff/EmployeeTablesScreen.h"
#include "tables/TableOperations.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The button's id, which box.Run() hands back in AskCourseToPrint, so it has to differ from
// kDialogAccepted.
constexpr int32_t kServiceButton = 1;
// Stored as the order's reprint flag by RunSendChecks when the question about printing voids is
// answered with anything but 1.
constexpr uint8_t kNoVoidPrint = 157;
// The length limit of a running bill's name. RunRunningBill repeats it in its "%.24s" format, so
// the two change together.
constexpr int32_t kNameLength = 24;

void NotAvailable() {
    ShowMessageRes(kResNotAvailable, -1);
}

// The course the send prints: the held course, or the one typed or offered
// when later courses wait; -1 when the question was left.
int32_t AskCourseToPrint(int32_t held, int32_t highest) {
    CKeypadBox box(static_cast<int32_t>(kResPrintService), "");
    box.SetNumericMode(2);
    char label[60];
    // The format takes a long, hence the cast. The number shown is the course after the held one,
    // the same one the button picks below.
    std::snprintf(label, sizeof label, GetResText(kResService193), static_cast<long>(held + 1));
    box.AddButton(label, kServiceButton, 0, -1);
    const int32_t answer = box.Run();
    // A typed number is held between the held course and one past the highest. With held 1 and
    // highest 3, typing 9 gives 4 and typing 0, or nothing, gives 1.
    if (answer == kDialogAccepted)
        return ClampInt(held, static_cast<int32_t>(std::strtol(box.GetText(), nullptr, 10)),
                        highest + 1);
    // The button moves on by one course, under the same upper limit as the typed number.
    if (answer == kServiceButton)
        return held + 1 < highest + 1 ? held + 1 : highest + 1;
    return -1;
}

} // namespace

// Runs the questions that come before the order is sent, printed or left for the floor plan, and
// returns the screen's result code. 0 keeps the waiter on the screen, so a question that is left
// stops the whole action. The kind picks the final code: 1 for Send, 200 plus the action for
// AfterAction, -1 for Table, and 2 for Print unless the delivery discount question holds it back.
int32_t COrderScreen::RunSendChecks(CloseKind kind, int32_t afterAction) {
    // The prompt's result is not used: the checks below run whatever was chosen.
    if (doc.IsOpenedEmpty() != 0) {
        const Rect keyArea{3, 100, 236, 268};
        g_commerceSetup.RunServicePrompt(keyArea, window.get(), -1, 1);
    }
    if (doc.IsModified() && g_employeeTable.HasRight126(CEmployeeTable::kCurrent)) {
        // A result of 1 lets the checks go on. 100 to 199 names a seat to show again, so 104
        // becomes seat 4 and leaves as code 1004. Other results stay on the screen.
        const int32_t listed = doc.RunBillLineList(1, 1);
        if (OrderScreenResult::ReviewNamesSeat(listed))
            return OrderScreenResult::SeatOfReview(listed).Code();
        if (listed != 1)
            return 0;
    }
    OrderDataRecord& d = doc.LiveData();
    int32_t course = d.GetHeldServiceNumber();
    const int32_t highest = d.GetHighestServiceNumber();
    // The course question belongs to the two kinds that send. Print and Table skip it and keep the
    // held course.
    const bool sending = kind == CloseKind::Send || kind == CloseKind::AfterAction;
    if (sending && g_settings.IsOption24And15Bit16() && doc.IsExistingTableOrder() &&
        course < highest) {
        course = AskCourseToPrint(course, highest);
        if (course < 0)
            return 0;
    }
    // Print asks this with 1 and the other kinds with 0, so the same order may bring up the
    // question for one button and not for another.
    if (doc.HasReducedSentLine(kind == CloseKind::Print ? 1 : 0) && g_settings.IsOption144()) {
        CMessageBox box(0, static_cast<int32_t>(kResPrintVoids));
        if (box.Run() != 1)
            d.SetReprintFlag(kNoVoidPrint);
    }
    // Written after the questions that can still return 0, so leaving one of them keeps the held
    // course as it was. When no course was asked for, this stores the value read above.
    d.SetHeldServiceNumber(static_cast<int8_t>(course));
    doc.ApplyDeliveryDelay();
    // The print flag is added with OR so that the order's other flags survive.
    if (doc.IsDelivery() && g_deliverySettings.TestByte207Bit2() != 0 &&
        g_deliverySettings.HasDispatchByte41() != 0)
        d.SetOrderFlags(d.GetOrderFlags() | OrderDataRecord::kOrderFlagPrint);
    switch (kind) {
    case CloseKind::Send:
        return 1;
    case CloseKind::AfterAction:
        return OrderScreenResult::AfterAction(afterAction).Code();
    case CloseKind::Table:
        return -1;
    case CloseKind::Print:
        break;
    }
    // Print alone gets this far, the other kinds having returned from the switch. A 0 from the
    // discount question keeps the screen open.
    return doc.AskDeliveryDiscount() == 0 ? 0 : 2;
}

// Cancels what was entered but never sent, then leaves with code 27. A return of 0 means that a
// permission was missing or the question was declined, and the order stays on the screen. Both are
// settled before the first entry is logged, so a refusal leaves no partial log.
int32_t COrderScreen::PressExit() {
    OrderScreenArea& area = doc.ScreenArea();
    // A card's free lines are undone only by someone who may void.
    if (area.promoCardUsed != 0 && !g_employeeTable.MayVoid(CEmployeeTable::kCurrent) &&
        g_employeeTable.CheckPermission(CEmployeeTable::kPermissionVoid, CEmployeeTable::kCurrent,
                                        nullptr) == 0) {
        NotAvailable();
        return 0;
    }
    if (doc.IsModified()) {
        // The entries never sent are cancelled: asked once, then each one is
        // entered in the void log as the units taken off.
        const OrderDataRecord& d = doc.LiveData();
        // Set at the first unsent line, so that permission and confirmation are asked once for the
        // whole order, and not at all when no line qualifies.
        bool asked = false;
        for (int32_t b = 0; b < COrderDocument::kBlocks; ++b) {
            for (int32_t l = 0; l < COrderDocument::kLines; ++l) {
                const float quantity = d.GetLineQuantity(b, l);
                const float sent = doc.GetSentQuantity(b, l);
                // Lines with nothing beyond the sent quantity have nothing to cancel, and lines
                // carrying flag 32 or 64 are left out as well.
                if (!(quantity > sent) || doc.IsLineFlag32(b, l) || doc.IsLineFlag64(b, l))
                    continue;
                if (!asked) {
                    if (g_employeeTable.CheckPermission(CEmployeeTable::kPermissionCancel,
                                                        CEmployeeTable::kCurrent, nullptr) == 0) {
                        NotAvailable();
                        return 0;
                    }
                    CMessageBox box(0, static_cast<int32_t>(kResCancelEntries));
                    if (box.Run() != 1)
                        return 0;
                    doc.ClearKitchenScreen();
                    asked = true;
                }
                const uint16_t code = d.GetLineItem(b, l);
                CSaleItem item;
                g_itemTable.GetItem(code, item);
                // A line whose item can't be loaded is passed over and gets no log entry.
                if (!item.IsLoaded())
                    continue;
                const int32_t mode = doc.GetLinePriceMode(b, l);
                // A line with flag 16 is logged at the price it carries. For other lines the price
                // is looked up from the item, by the order's price level and the line's mode.
                const double price = doc.IsLineFlag16(b, l)
                                         ? doc.GetLinePrice(b, l)
                                         : item.GetPrice(doc.GetPriceLevel(), mode);
                // The quantity logged is negative: with 3 entered and 1 already sent, it is -2.
                doc.LogVoidedLine(b, code, mode, sent - quantity, price);
            }
        }
    }
    // A quick-service bill that was given its call number is reported
    // cancelled.
    if ((doc.IsQuickService() || doc.IsQuickServiceMode5()) &&
        doc.LiveData().GetBillInt32(0, OrderBillRecord::kInvoiceNumber) > 0) {
        // BuildBill may return null, in which case no cancellation is sent and the screen is still
        // left.
        const CBill* bill = doc.BuildBill(0, 0);
        if (bill != nullptr)
            SendCancelledBill(*bill, g_employeeTable.GetCurrent());
    }
    return OrderScreenResult::Leave().Code();
}

// Moves the order on screen to a running bill picked from the owner's list. An existing bill takes
// in the lines through MergeIntoRunningBill. For a new one the waiter types a name, and the
// present order receives the bill's number and name.
void COrderScreen::RunRunningBill() {
    const int32_t owner = doc.GetOwnerEmployee();
    char title[200];
    std::snprintf(title, sizeof title, GetResText(kResListOf), GetResText(kResRunningBill));
    int32_t number = -1;
    bool isNew = false;
    {
        // The inner block ends the list screen's life before the merge or the name box starts, so
        // number and isNew are kept outside it.
        CEmployeeTablesScreen tables(title, owner);
        int32_t autoExit = 0;
        number = tables.Run(&autoExit, 0, 10, nullptr);
        isNew = tables.GetResult() != 0;
    }
    // Numbers under the first running bill mean that no bill was picked, and the order is left
    // untouched.
    if (number < OrderDataRecord::kFirstRunningBill)
        return;
    if (!isNew) {
        doc.MergeIntoRunningBill(number, owner);
        SelectLastLine();
        rescroll = true;
        return;
    }
    CTextEntryBox box(static_cast<int32_t>(kResNameEntry));
    box.SetMaxLength(kNameLength);
    // Leaving the box shows the illegal data message, while accepting an empty name below returns
    // silently. Neither changes the order.
    if (box.Run() != kDialogAccepted) {
        ShowMessageRes(kResIllegalData, -1);
        return;
    }
    if (box.GetText()[0] == '\0')
        return;
    char name[OrderDataRecord::kOrderNameSize];
    std::snprintf(name, sizeof name, "%.24s", box.GetText());
    // The number and name are set after the request succeeds, so a refused table leaves them
    // unchanged.
    if (RequestNewTable(&doc, number, owner) != 1)
        return;
    OrderDataRecord& d = doc.LiveData();
    d.SetOrderNumber(static_cast<int16_t>(number));
    d.SetText(OrderDataRecord::kOrderName, OrderDataRecord::kOrderNameSize, name);
}

// Adds the lines of this order's first block to an existing running bill, which this document
// holds afterwards. The order is copied first because OpenTable loads the bill into this same
// document. Returns 1 when every line found room, 0 when the bill could not be opened and -1 when
// a line did not fit; in both failures the copy is put back, so nothing is half merged.
int32_t COrderDocument::MergeIntoRunningBill(int32_t number, int32_t owner) {
    // The copy shares this document's scratch buffer, so that destroying it
    // frees nothing of ours; it is well over a megabyte, hence the heap.
    auto copy = std::make_unique<COrderDocument>(true);
    copy->CopyFrom(*this);
    auto restore = [this, &copy] {
        // The buffer pointer and the sharing flag are saved before CopyFrom and put back after it,
        // so this document ends with the buffer and ownership it had.
        uint8_t* const own = m_scratchBuffer;
        const int32_t shares = m_sharesScratch;
        m_sharesScratch = 1; // the copy points at our buffer: keep it
        CopyFrom(*copy);
        m_scratchBuffer = own;
        m_sharesScratch = shares;
    };
    if (OpenTable(number, owner, 0, 1, nullptr, 0, 0) == 0) {
        // The quick-service order stays as it was.
        restore();
        return 0;
    }
    // The lines are read from the copy, since this document now holds the running bill.
    const OrderDataRecord& from = copy->LiveData();
    // The block that took the latest line placed by the search below; -1 until there is one.
    int32_t target = -1;
    for (int32_t l = 0; l < kLines; ++l) {
        const float quantity = from.GetLineQuantity(0, l);
        if (quantity == 0.0f)
            continue;
        const uint8_t flags = from.GetLineFlags(0, l);
        // Modifiers and popup choices belong to the line before them and must not be placed on
        // their own.
        const bool attached =
            (flags & (OrderLineBlock::kFlagModifier | OrderLineBlock::kFlagPopupChoice)) != 0;
        // The modifiers and answers after a line are reserved beside it.
        int32_t reserve = 0;
        // Counting stops at an empty slot or the next main line. A main line in slot 4 with
        // attached lines in 5 and 6 and another main line in 7 gives a reserve of 2.
        for (int32_t k = l + 1; k < kLines; ++k) {
            const uint8_t f = from.GetLineFlags(0, k);
            if (from.GetLineQuantity(0, k) == 0.0f ||
                (f & (OrderLineBlock::kFlagModifier | OrderLineBlock::kFlagPopupChoice)) == 0)
                break;
            ++reserve;
        }
        bool added = false;
        // No other block is tried for an attached line: if its main line's block refuses it, the
        // whole merge is undone.
        if (attached && target >= 0) {
            // An attached line follows its main line into the block that
            // reserved its room.
            added = AddLine(target, from.GetLineItem(0, l), from.GetLinePacked(0, l), quantity,
                            from.GetLineName(0, l), from.GetLinePrice(0, l), &flags, 0) != 0;
        } else {
            // The first block that accepts the line together with its reserve wins, and becomes
            // the target for the attached lines that follow.
            for (int32_t b = 0; b < kBlocks && !added; ++b) {
                if (AddLine(b, from.GetLineItem(0, l), from.GetLinePacked(0, l), quantity,
                            from.GetLineName(0, l), from.GetLinePrice(0, l), &flags,
                            reserve) != 0) {
                    added = true;
                    target = b;
                }
            }
        }
        if (!added) {
            // The unlock has to come before restore(): Live() still gives the running bill's
            // number here, and afterwards it would give that of the order put back.
            UnlockTransferTables(Live().GetOrderNumber(), 0);
            restore();
            ShowMessageRes(kResImpossible, -1);
            return -1;
        }
    }
    return 1;
}

// Lays a column of start pages over the screen and waits for a choice. A chosen page is pushed on
// the document's page history; pressing "Menu" or "Exit" just closes the column.
void COrderScreen::RunStartPages() {
    // One button per distinct start page among the employee's five.
    std::vector<int32_t> pages;
    const int32_t employee = g_employeeTable.GetCurrent();
    for (int32_t k = 0; k < 5; ++k) {
        // Despite the getter's name, the value is used as a page number: the hundreds pick the
        // menu and the last two digits the page within it.
        const int32_t page = g_employeeTable.GetPriceLevelN(employee, k);
        bool known = false;
        for (int32_t p : pages)
            known = known || p == page;
        if (!known)
            pages.push_back(page);
    }
    DimScreen();
    // The panel is 140 high, room for five buttons of 28, which is the most the loop above can
    // collect.
    CButton panel(3, 128, 120, 268, GetUiColor(kUiLeavePanelFill), "", 0, nullptr, 0);
    panel.SetVisible(0);
    panel.SetNoRestore(1);
    panel.Draw();
    std::vector<std::unique_ptr<CButton>> choices;
    for (size_t k = 0; k < pages.size(); ++k) {
        // Page 1203 gives menu 12 and page 3. The clamp keeps the index within 0 to 15, and a menu
        // without a page set gets an empty caption.
        const int32_t menu = ClampInt(0, pages[k] / 100, 15);
        CKeyPageSet* set = g_keyPageSets[menu];
        const char* name = set != nullptr ? set->GetNameAt(pages[k] % 100) : "";
        // The third button, k = 2, runs from 184 to 212.
        const int32_t y = 128 + 28 * static_cast<int32_t>(k);
        choices.push_back(std::make_unique<CButton>(3, y, 120, y + 28, GetUiColor(kUiOrderKeyFill),
                                                    name, GetUiColor(kUiOrderKeyInk), nullptr, 0));
        choices.back()->SetNoRestore(1);
        choices.back()->Draw();
    }
    for (;;) {
        ResetTouch();
        WaitForInput(1, 0);
        if ((menuButton != nullptr && menuButton->IsClicked() != 0) ||
            (exitButton != nullptr && exitButton->IsClicked() != 0))
            return;
        for (size_t k = 0; k < choices.size(); ++k) {
            // choices and pages are filled in the same order, so one index serves both.
            if (choices[k]->IsClicked() != 0) {
                doc.PushPage(pages[k], 1, 0);
                return;
            }
        }
    }
}

// Handles one pass of input and returns the screen's result code, 0 to stay. The first match wins
// and the rest wait, so the order of the tests is part of the behaviour: special cases of a button
// stand before its plain case, and pending actions are taken up between the buttons.
int32_t COrderScreen::HandleButtons() {
    OrderScreenArea& area = doc.ScreenArea();
    if (specialButton != nullptr && specialButton->IsClicked() != 0) {
        const int32_t result = RunSpecialMenu();
        // An entry may have pressed "Send" or "Exit" for the waiter: the
        // buttons below see it. Anything else waits for the next pass, which
        // draws the screen again.
        if (result != 0 || GetActiveWidget() == nullptr)
            return result;
    }
    if (runningBillButton != nullptr && runningBillButton->IsClicked() != 0) {
        RunRunningBill();
        return 0;
    }
    if (clientButton != nullptr && clientButton->IsClicked() != 0) {
        // The order is tied to the client when the lookup returns 1; otherwise it keeps its
        // present state value.
        if (g_client.PromptPhoneAndLookUp() == 1)
            doc.LiveData().SetOrderState(g_client.GetClientId());
        return 0;
    }
    // On an unmodified order in this delivery mode "Send" acts as "Exit". The test has to come
    // before the ordinary "Send" tests, or they would take the press.
    const bool sendExits = doc.IsDeliveryMode3(1) && !doc.IsModified();
    if ((exitButton != nullptr && exitButton->IsClicked() != 0) ||
        (sendExits && sendButton != nullptr && sendButton->IsClicked() != 0))
        return PressExit();
    if (pendingAction == kPendingSaveOrder) {
        // Cleared before the action runs, so that it is carried out once and not again on the next
        // pass. The other pending actions do the same.
        pendingAction = kPendingNone;
        return RunSaveOrder(doc) == 1 ? 5 : 0;
    }
    if (pendingAction == kPendingLoadOrder) {
        pendingAction = kPendingNone;
        if (RunLoadOrder(doc, seat) == 1) {
            // The loaded lines replace what was shown, so the selection and the scroll position
            // are brought up to date.
            SelectLastLine();
            rescroll = true;
        }
        return 0;
    }
    if (tableButton != nullptr && tableButton->IsClicked() != 0)
        return RunSendChecks(CloseKind::Table, 0);
    if (pendingAction == kPendingQuickTender) {
        pendingAction = kPendingNone;
        return RunSendChecks(CloseKind::Print, 0);
    }
    if (printButton != nullptr && printButton->IsClicked() != 0)
        return RunSendChecks(CloseKind::Print, 0);
    if (noPrintButton != nullptr && noPrintButton->IsClicked() != 0) {
        // Set before the checks, which otherwise run exactly as for "Print".
        area.noPrint = 1;
        return RunSendChecks(CloseKind::Print, 0);
    }
    if (closeButton != nullptr && closeButton->IsClicked() != 0) {
        area.closeRequest[0] = 1;
        return RunSendChecks(CloseKind::Print, 0);
    }
    // In dispatch mode a delivery's "Send" does what "Close" does. Placed after the plain "Send"
    // test below, it would never be reached.
    if (sendButton != nullptr && doc.IsDelivery() && g_deliverySettings.IsDispatchMode() != 0 &&
        sendButton->IsClicked() != 0) {
        area.closeRequest[0] = 1;
        return RunSendChecks(CloseKind::Print, 0);
    }
    if (sendButton != nullptr && sendButton->IsClicked() != 0)
        return RunSendChecks(CloseKind::Send, 0);
    if (menuButton != nullptr && menuButton->IsClicked() != 0) {
        if (!g_settings.IsOption175())
            doc.ClearPageHistory();
        // The depth is read after the history may have been cleared. At 1 or less there is no page
        // to go back to, so the start pages are offered if the profile allows them.
        if (doc.GetPageDepth() <= 1) {
            if (g_employeeTable.ProfileAllows64(CEmployeeTable::kCurrent))
                RunStartPages();
        } else {
            doc.PopPage();
        }
        return 0;
    }
    if (previousButton != nullptr && previousButton->IsClicked() != 0) {
        // Seats count from 0, so the first has none before it and the press does nothing. With
        // option 188 the service number starts again from 0 on a change of seat.
        if (seat >= 1) {
            if (g_settings.IsOption188())
                doc.SetServiceNumber(0);
            return OrderScreenResult::Seat(seat - 1).Code();
        }
        return 0;
    }
    if (nextButton != nullptr && nextButton->IsClicked() != 0) {
        // The last seat is kBlocks - 1, and a press there stays put.
        if (seat < COrderDocument::kBlocks - 1) {
            if (g_settings.IsOption188())
                doc.SetServiceNumber(0);
            return OrderScreenResult::Seat(seat + 1).Code();
        }
        return 0;
    }
    if (gotoButton != nullptr && gotoButton->IsClicked() != 0) {
        CKeypadBox box(static_cast<int32_t>(kResGuestNumber), "");
        box.SetNumericMode(3);
        if (box.Run() == kDialogAccepted) {
            const long number = std::strtol(box.GetText(), nullptr, 10);
            // Guests are typed from 1 while seats count from 0: guest 25 is seat 24 and leaves as
            // code 1024. Numbers outside 1 to 100 are ignored.
            if (number >= 1 && number <= 100) {
                if (g_settings.IsOption188())
                    doc.SetServiceNumber(0);
                return OrderScreenResult::Seat(static_cast<int32_t>(number) - 1).Code();
            }
        }
        return 0;
    }
    if (voidButton != nullptr && voidButton->IsClicked() != 0) {
        doc.ClearKitchenScreen();
        // 3 is the code of Kind::VoidDelivery, and the 4 below that of Kind::RecallBill.
        return 3;
    }
    if (invoicesButton != nullptr && invoicesButton->IsClicked() != 0) {
        doc.ClearKitchenScreen();
        return 4;
    }
    // The line buttons come last, after those that can leave the screen, and the screen stays
    // whether or not one was pressed.
    if (HandleLineButtons())
        return 0;
    return 0;
}
