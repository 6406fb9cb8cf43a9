// Opening what the main menu's keypad text names: an invoice, a table, the
// quick-service or queue-lane order, a running bill, a delivery or a client's
// telephone number; the rights, the opening and locking, the price mode and
// first key page, then the order screen in a loop over its results.
#include "app/MainLoop.h"
#include "app/MenuActions.h"
#include "app/OrderOpening.h"
#include "resources/StringIds.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillDataBlock.h"
#include "billing/BillSeparation.h"
#include "billing/InvoiceRecall.h"
#include "billing/InvoiceRequests.h"
#include "billing/PrintAndSettle.h"
#include "billing/SettlementPayments.h"
#include "billing/SettlementScreen.h"
#include "catalogue/PriceModeTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "delivery/Dispatch.h"
#include "display/Colours.h"
#include "display/MessageBox.h"
#include "inventory/BarConfig.h"
#include "order/OrderDocument.h"
#include "order/OrderScreenResult.h"
#include "platform/Clock.h"
#include "staff/EmployeeTable.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t kMe = CEmployeeTable::kCurrent;
constexpr int32_t kSettlementVoid = 4;

long TextValue(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}

void ShowFormatted(uint32_t resId, const char* value) {
    char text[400];
    std::snprintf(text, sizeof text, GetResText(resId), value, value);
    ShowMessage(text, -1);
}

bool IsQuickServiceOrder() {
    return g_orderDoc.IsQuickService() || g_orderDoc.IsQuickServiceMode5();
}

} // namespace

int32_t ReadInvoiceEntry(MenuPass& pass) {
    const std::string text = pass.KeypadText();
    const bool asInvoice =
        pass.choice == kChoiceEnter && pass.runningBill == 0 &&
        (((pass.session.serviceMode == kServiceTables || pass.cmdLookup != 0) &&
          text.size() >= 4) ||
         (pass.session.serviceMode == kServiceCashier && pass.typedService == 0));
    if (!asInvoice)
        return 0;
    pass.choice = -1;
    const int32_t invoice = static_cast<int32_t>(TextValue(text));
    CBill bill;
    const int32_t employee = g_employeeTable.GetCurrent();
    const int32_t found = FetchBillByInvoice(bill, invoice, employee);
    if (found == 2) {
        // The invoice's order is open: billing of the bill with that number.
        int32_t billNumber = 0;
        for (int32_t b = 0; b < COrderDocument::kBills; ++b) {
            if (!g_orderDoc.IsBillUsed(b, 0))
                continue;
            const int32_t number = g_orderDoc.BuildBill(0, b)->GetBillNumber();
            if (number == invoice || number % 100000 == invoice % 100000) {
                billNumber = number;
                break;
            }
        }
        const int32_t order = g_orderDoc.LiveData().GetOrderNumber();
        if (order >= 100)
            pass.PutNumber(order - 100);
        else
            pass.SetKeypadText("999");
        pass.choice = kChoiceEnter;
        pass.orderLoaded = 1;
        pass.pendingBill = billNumber;
    } else if (found == 1) {
        const int32_t owner = bill.GetEmployeeNumber();
        if (owner == employee || g_employeeTable.IsRole4Or9(kMe) ||
            g_employeeTable.IsRole5Or9(kMe) || g_employeeTable.IsRole3(kMe)) {
            bill.MarkRecalled();
            const int32_t settled = RunSettlementScreen(bill, SettlementMode::ClosedBill, 0, 0, 0);
            if (settled == kSettlementVoid && bill.GetBillNumber() >= 1000) {
                pass.invoiceToVoid = bill.GetBillNumber();
                pass.typedService = 1;
                pass.fromManagerMenu = 1;
                pass.SetKeypadText("-50");
                pass.choice = kChoiceEnter;
            }
        } else {
            ShowFormatted(kResInvoiceBelongs, g_employeeTable.GetNameAt(owner));
        }
    } else if (found != 3) {
        ShowMessageRes(kResInvoiceNotFound, -1);
    }
    return 1;
}

int32_t CopyVoidedInvoice(const CBill& bill) {
    for (int32_t i = 0; i < 25; ++i) {
        const char* remark = bill.GetRemarkLine(i);
        if (remark == nullptr || remark[0] == '\0')
            break;
        g_orderDoc.AddName(remark);
    }
    int32_t target = 0;
    for (int32_t line = 0; line < BillDataBlock::kLines; ++line) {
        if (!bill.IsLineBillable(line) || (!bill.IsItemLine(line) && !bill.IsNonItemLine(line)))
            continue;
        const double quantity = bill.GetLineQuantity(line);
        // A line of quantity 0 keeps its second amount as its price.
        const double price = quantity != 0 ? bill.GetLineSecondAmount(line) / quantity
                                           : bill.GetLineSecondAmount(line);
        uint8_t flags = 16;
        if (bill.IsModifierLine(line))
            flags |= 32;
        if (bill.IsNonItemLine(line))
            flags |= 64;
        while (g_orderDoc.AddLine(target, bill.GetLineItemId(line), bill.GetLineService(line),
                                  static_cast<float>(-quantity), bill.GetLinePopupNumber(line),
                                  price, &flags, 0) == 0) {
            if (target >= COrderDocument::kBlocks - 1)
                return 0;
            ++target;
        }
    }
    // The refund gives back the taxes the invoice took, which the tax setup
    // of today may no longer give: the bill of the void keeps the invoice's
    // own taxes, so it never pays out more than the invoice was paid.
    if (target == 0) {
        OrderDataRecord& d = g_orderDoc.LiveData();
        if (!g_orderDoc.IsBillUsed(0, 0))
            d.SetBillEntry(0, 0, 1); // bill 0 holds seat 0, all the lines
        for (int32_t t = 0; t < BillDataBlock::kTaxes; ++t)
            d.SetBillFloat(0, OrderBillRecord::kFixedTaxes + 4 * static_cast<size_t>(t),
                           static_cast<float>(-bill.GetTaxAmount(t)));
        d.SetBillByte(0, OrderBillRecord::kFlags,
                      static_cast<uint8_t>(d.GetBillByte(0, OrderBillRecord::kFlags) |
                                           OrderBillRecord::kFlagFixedTaxes));
    }
    return 1;
}

// The invoice's payments that went back in their own modes are held for
// the refund's bill, so that its settlement leaves only the rest to the
// drawer. A refund spread over several seats has no bill of its own yet:
// its payments are all refunded at its settlement, as before.
void RefundInOwnModes(const CBill& invoice) {
    OrderDataRecord& d = g_orderDoc.LiveData();
    if (!g_orderDoc.IsBillUsed(0, 0) ||
        (d.GetBillByte(0, OrderBillRecord::kFlags) & OrderBillRecord::kFlagFixedTaxes) == 0)
        return;
    ReversedPayment reversed[BillDataBlock::kSlots];
    g_orderDoc.HoldRefundPayments(reversed, ReverseInvoicePayments(invoice, reversed));
}

int32_t OpenAndPrepareOrder(MenuPass& pass) {
    const std::string text = pass.KeypadText();
    const int32_t employee = g_employeeTable.GetCurrent();
    // The invoice lookup left its order locked: a pass that ends before the
    // opening releases it, as a refused opening does.
    const auto endPass = [&pass] {
        if (pass.orderLoaded != 0)
            g_orderDoc.ReleaseTable();
        return 0;
    };

    // A telephone number finds the delivery's client.
    if (pass.clientMode == 1) {
        char phone[11];
        std::snprintf(phone, sizeof phone, "%.10s", text.c_str());
        std::memcpy(g_lastPhone, phone, sizeof g_lastPhone);
        const int32_t looked = g_client.LookUpByPhone(phone, "", 1, 1, 0, 0);
        if (looked == -1)
            return endPass();
        pass.clientMode = looked;
    }
    // The order number: a running bill's as typed, a table's past 100.
    int32_t number = 0;
    if (pass.clientMode == 0) {
        const long value = TextValue(text);
        if (pass.runningBill != 0) {
            number = static_cast<int32_t>(value);
        } else {
            if (text.empty())
                return endPass();
            // A typed table number past the last table says which numbers
            // there are before the pass ends; the "999" of an invoice's
            // order without a table ends it quietly.
            if (value + 100 < 0 || value + 100 > 999) {
                if (pass.orderLoaded == 0)
                    ShowRangeMessage(0, 999 - 100);
                return endPass();
            }
            number = static_cast<int32_t>(value + 100);
        }
        // The employee's rights to the kind of order.
        if (pass.takeOut != 0 && !g_employeeTable.MayUseTakeOut(kMe)) {
            ShowFormatted(kResNoTakeOut, g_settings.GetTakeOutLabel(0));
            return endPass();
        }
        if (number >= 10000 && !g_employeeTable.MayUseRunningBill(kMe)) {
            ShowMessageRes(kResNoRunningBill, -1);
            return endPass();
        }
        if (pass.takeOut == 0 && number >= 100 && number <= 9999 &&
            !g_employeeTable.MayUseTables(kMe)) {
            ShowMessageRes(kResNoTables, -1);
            return endPass();
        }
        if (number == 50 && pass.invoiceToVoid == 0 && !g_employeeTable.MayUseQuickService(kMe)) {
            ShowMessageRes(kResNoQuickService, -1);
            return endPass();
        }
    }
    // The price mode by schedule.
    int32_t kind = -2;
    if (pass.clientMode != 0)
        kind = 3;
    else if (pass.takeOut != 0)
        kind = 2;
    else if (pass.runningBill != 0 || number == 50)
        kind = 1;
    else if (number == 52)
        kind = 2;
    else if (number >= 100)
        kind = 0;
    if (kind != -2)
        g_priceModeTable.UpdateModeBySchedule(kind, kMe);

    // The opening. Only an order this pass opened (or found open with
    // its invoice) is released again.
    bool opened = pass.orderLoaded != 0;
    bool ok = true;
    if (pass.orderLoaded != 0) {
        // Loaded by the invoice lookup.
    } else if (pass.clientMode == 3 || pass.clientMode == 4) {
        opened = g_orderDoc.OpenTable(static_cast<int32_t>(TextValue(text)), employee, 0, 1,
                                      nullptr, 1, 0) != 0;
        ok = opened;
        if (opened && pass.clientMode == 4)
            g_orderDoc.SetOrderMode1();
    } else if (pass.clientMode == 1 || pass.clientMode == 2) {
        opened =
            g_orderDoc.OpenTable(COrderDocument::kNewDelivery, employee, 0, 1, nullptr, 0, 0) != 0;
        ok = opened;
    } else if (pass.invoiceToVoid >= 1000 && number == 50) {
        // The void of a closed invoice.
        CBill bill;
        ok = FetchBillByInvoice(bill, pass.invoiceToVoid, employee) == 1;
        if (ok) {
            opened = g_orderDoc.OpenTable(50, employee, pass.takeOut, 1, nullptr, 0, 0) != 0;
            ok = opened && CopyVoidedInvoice(bill) != 0;
            if (ok)
                RefundInOwnModes(bill);
        }
    } else {
        opened = g_orderDoc.OpenTable(number, employee, pass.takeOut, 1, nullptr, 1, 0) != 0;
        ok = opened;
    }
    opened = opened || g_orderDoc.IsLockedAtRegion() != 0;

    // The client, or the section of the table.
    if (ok && pass.clientMode != 0) {
        const int32_t dispatch =
            pass.clientMode == 3 && g_deliverySettings.IsDispatchMode() != 0 ? 1 : 0;
        ok = g_orderDoc.AttachClient(pass.clientMode == 2 ? 1 : 0, dispatch) != 0;
    } else if (ok && g_orderDoc.IsExistingTableOrder() &&
               g_orderDoc.IsEmployeeAllowed(employee) == 0) {
        ShowMessageRes(kResOutOfSection, -1);
        ok = false;
    }
    // The price mode.
    if (ok) {
        CScreenWindow window(0, 1, 0, 0);
        window.ShowStatusBar(0);
        window.DrawText(1, 10, 5, GetUiColor(kUiTitleText), g_employeeTable.GetNameAt(employee), -1,
                        0, 0);
        window.DrawTextRes(1, 20, 5, GetUiColor(kUiTitleText),
                           pass.session.startsInTakeOut != 0 ? kResTakeOutMode : kResServiceMode,
                           -1, 0);
        if (g_employeeTable.MayChoosePriceMode(kMe)) {
            if (g_priceModeTable.ChooseMode(kResChooseMode, 0) == -1)
                ok = false;
        } else if (g_priceModeTable.IsModeUnset()) {
            ShowMessageRes(kResClosedStation, -1);
            ok = false;
        }
    }
    // An order refused on the way is released if this pass holds it.
    if (!ok) {
        if (opened)
            g_orderDoc.ReleaseTable();
        return 0;
    }
    // The opened order starts with no changes, on its key page.
    g_orderDoc.ClearChangeLog();
    if (g_commerceSetup.IsTimedPageActive())
        g_orderDoc.SetKeyPage(g_commerceSetup.GetTimedPage());
    else if (g_employeeTable.UsesDefaultPriceLevel(kMe))
        g_orderDoc.SetKeyPage(g_commerceSetup.GetStartPage(0));
    else
        g_orderDoc.SetKeyPage(g_employeeTable.GetPriceLevel(kMe));
    const int32_t owner = g_orderDoc.GetOwnerEmployee();
    if (g_orderDoc.HasOwner() && owner != employee && g_employeeTable.MayOnlyOpenOwnTables(kMe))
        ShowFormatted(kResBelongsTo, g_employeeTable.GetNameAt(owner));
    return 1;
}

void RunOrderLoop(MenuPass& pass, const OrderScreenRunner& runScreen) {
    int32_t bill = 0;
    bool barBills = false;
    const bool fromElsewhere = pass.fromManagerMenu != 0;
    using Result = OrderScreenResult;
    using Kind = OrderScreenResult::Kind;
    for (;;) {
        // The bills printed and settled without the order screen.
        bool printNow = false;
        if (pass.askDeliveryDiscount != 0) {
            pass.askDeliveryDiscount = 0;
            if (g_orderDoc.AskDeliveryDiscount() != 0)
                printNow = true;
        }
        if (pass.pendingBill != 0) {
            g_orderDoc.SetPendingValue(pass.pendingBill);
            // The bill separation settles the bill its direct-settlement
            // request names; SetPendingValue's own words are read by nobody.
            OrderScreenArea& area = g_orderDoc.ScreenArea();
            area.directSettlement = 1;
            area.directSettlementInvoice = pass.pendingBill;
            printNow = true;
        }
        Result r = printNow ? Result::Print() : Result::FromCode(runScreen(bill));

        const bool quick = IsQuickServiceOrder();
        if (r.Is(Kind::BarBills)) {
            r = quick ? Result::Print() : Result::Send();
            barBills = true;
        }
        // An order the server did not take is not left as sent: its screen
        // comes back with it.
        const bool sent = r.Is(Kind::Send) || (r.Is(Kind::Table) && !quick);
        if (sent && g_orderDoc.PutTable(1, 0) == 0) {
            r = Result::Seat(bill);
        } else if (sent) {
            if (r.Is(Kind::Table)) {
                pass.session.forcedChoice = kChoiceTable;
                pass.stay = 1;
            }
            break;
        }
        // Nothing is moved from an order the server did not take.
        if (r.Is(Kind::AfterAction) && g_orderDoc.PutTable(0, 0) == 0) {
            r = Result::Seat(bill);
        } else if (r.Is(Kind::AfterAction)) {
            g_orderDoc.CompactBills();
            const int32_t action = r.value;
            if (g_orderDoc.HasNonZeroLine()) {
                if (action == Result::kTransferTable &&
                    g_orderDoc.RunTransferTable(1, COrderDocument::kOwnTable) == 1)
                    r = Result::Leave();
                else if (action == Result::kTransferSeats &&
                         g_orderDoc.RunTransferSeats(bill, 1) == 1)
                    r = Result::Leave();
                else if (action == Result::kSplitByPercent && g_orderDoc.RunSplitByPercent(1) == 0)
                    r = Result::Leave();
                else if (action == Result::kCombineTables) {
                    const int32_t combined = g_orderDoc.RunCombineTables(1);
                    if (combined == 1)
                        r = Result::Leave();
                    else if (combined == 2)
                        bill = 0;
                }
            } else {
                ShowMessageRes(kResOrderEmpty, -1);
                r = Result::Leave();
            }
        }
        if (r.Is(Kind::Print) || (r.Is(Kind::Table) && quick)) {
            const bool wasMinusOne = r.Is(Kind::Table);
            const int32_t divisions = g_orderDoc.CheckBillDivisions();
            if (divisions >= 1 && divisions <= 100) {
                // The first bill whose division is to be done.
                r = Result::Seat(divisions - 1);
            } else {
                if (g_orderDoc.IsDeliveryMode3(1) && g_orderDoc.VoidPaymentsOfEmptyBills() == 0)
                    break;
                g_orderDoc.SaveIfModified();
                bool complete = true;
                if (g_orderDoc.HasNonZeroLine()) {
                    const int32_t s = RunBillSeparationScreen(g_orderDoc, 0);
                    if (Result::ReviewNamesSeat(s)) {
                        // The order screen comes back, saved or not.
                        static_cast<void>(g_orderDoc.PutTableNoCommandUpdate());
                        pass.pendingBill = 0;
                        r = Result::SeatOfReview(s);
                        complete = false;
                    } else if (g_orderDoc.IsDelivery()) {
                        if (s == 1) {
                            g_orderDoc.SetReferenceOffset();
                            g_orderDoc.SetOwnerEmployee(g_employeeTable.GetCurrent());
                            if (g_deliverySettings.IsDispatchMode() == 0 &&
                                g_deliverySettings.IsByte31NotOne() != 0)
                                g_orderDoc.RunBillPicker(1, -1);
                        }
                        // The bills are done, saved or not.
                        static_cast<void>(g_orderDoc.PutTable(1, 1));
                    } else if (!quick) {
                        static_cast<void>(g_orderDoc.PutTable(1, 1));
                    } else if (s == 0) {
                        g_orderDoc.MarkBillChanged(0, 1);
                        r = Result::Seat(bill);
                        complete = false;
                    }
                } else if (!quick) {
                    ShowMessageRes(kResOrderEmpty, -1);
                    r = Result::Leave();
                    complete = false;
                } else if (!wasMinusOne) {
                    r = Result::Seat(bill);
                    complete = false;
                }
                if (complete) {
                    if (!fromElsewhere && g_orderDoc.IsQuickService() &&
                        !g_orderDoc.IsQuickServiceMode5() && g_settings.IsOption6Bit1()) {
                        pass.session.forcedChoice = kChoiceQuickService;
                        pass.stay = 1;
                    } else if (!fromElsewhere && g_orderDoc.IsQuickServiceMode5() &&
                               g_settings.IsOption6Bit2()) {
                        pass.session.forcedChoice = 11;
                        pass.stay = 1;
                    }
                    if (wasMinusOne) {
                        pass.session.forcedChoice = kChoiceTable;
                        pass.stay = 1;
                    }
                    break;
                }
            }
        }
        if (r.Is(Kind::VoidDelivery) && g_orderDoc.IsDeliveryMode1()) {
            char text[300];
            const long number = -g_orderDoc.LiveData().GetOrderNumber();
            std::snprintf(text, sizeof text, GetResText(kResVoidDelivery), number, number);
            CMessageBox box(0, text);
            if (box.Run() == 1) {
                if (g_orderDoc.VoidAllPayments() != 0) {
                    if (IsOrderOnDispatch(g_orderDoc.LiveData().GetOrderNumber()) == 0)
                        PrintVoidBills(g_orderDoc, 9999, 0);
                } else {
                    g_orderDoc.SetOrderMode3();
                }
                // The void is done, saved or not.
                static_cast<void>(g_orderDoc.PutTable(1, 1));
                break;
            }
            continue;
        }
        if (r.Is(Kind::RecallBill)) {
            CBill recalled;
            int32_t flag = 0;
            int32_t* flagOut = g_orderDoc.IsModified() ? nullptr : &flag;
            if (g_orderDoc.IsQuickServiceMode5())
                RecallQueueLaneBill(recalled, g_employeeTable.GetCurrent(), flagOut);
            else if (g_orderDoc.IsQuickService())
                RecallClosedBill(recalled, g_employeeTable.GetCurrent(), flagOut);
            if (flag != 0 && recalled.GetBillNumber() >= 1000) {
                pass.session.forcedChoice = recalled.GetBillNumber();
                pass.stay = 1;
                r = Result::Leave();
            }
        }
        if (r.Is(Kind::SavedOrder)) {
            if (g_orderDoc.IsQuickService() && g_settings.IsOption6Bit1() && !fromElsewhere) {
                pass.session.forcedChoice = kChoiceQuickService;
                pass.stay = 1;
            }
            break;
        }
        if (r.Is(Kind::Leave)) {
            g_orderDoc.ReleaseTable();
            if (pass.startedInQuickService != 0 || pass.autoTableNumber != 0)
                pass.session.autoExit = 1;
            break;
        }
        if (r.Is(Kind::Seat))
            bill = ClampInt(0, r.value, COrderDocument::kBlocks - 1);
    }
    if (barBills) {
        PlatSleep(200);
        g_barConfig.RunRunningBills(g_commerceSetup.GetBarSection(0, -1));
    }
}

void OpenOrderFromMenu(MenuPass& pass) {
    ReadInvoiceEntry(pass);
    if (pass.choice != kChoiceEnter)
        return;
    pass.active = 1;
    if (OpenAndPrepareOrder(pass) == 0)
        return;
    RunOrderLoop(pass, [](int32_t bill) { return g_orderDoc.RunOrderScreen(bill); });
}
