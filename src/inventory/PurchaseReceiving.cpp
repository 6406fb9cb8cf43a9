// Purchase receiving: a supplier's invoice, new or reopened, with the items
// received in purchase units and their amounts; sent with the location it
// is received at once the lines add up to the invoice's target total.
#include "inventory/InventoryConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "data/CommerceSetup.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/InventoryGroupTable.h"
#include "inventory/InventoryLineList.h"
#include "inventory/InventoryLocationTable.h"
#include "inventory/InventoryTemplateGrid.h"
#include "inventory/PurchaseLines.h"
#include "inventory/RequisitionIndexTable.h"
#include "inventory/RequisitionLines.h"
#include "inventory/SupplierTable.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// Codes of the added keypad buttons; Run returns them beside kDialogAccepted, so they must differ
// from it.
constexpr int32_t kNegative = 1;
constexpr int32_t kSuggested = 2;
constexpr int32_t kErase = 3;
constexpr int32_t kPageLines = CInventoryLineList::kPageLines;
// The number of a purchase the server does not hold yet; FetchPurchase receives it and
// SendPurchase sends it back unchanged.
constexpr int32_t kNewPurchase = -1;

enum Action : int32_t { kNoAction = 0, kAddItem = 1, kSearchGroup = 3 };

// What one touch asks for, carried to the shared steps at the end of the loop. value is an item
// number for kAddItem and a group index for kSearchGroup; prompt, factor and cost matter for
// kAddItem.
struct Pending {
    int32_t action = kNoAction;
    int32_t value = 0;
    std::string prompt;
    float factor = 0;
    float cost = 0;
};

// Adding item, with the purchase unit, factor and cost of its query slot.
Pending AddFromSlot(const InventoryQueryBlock& block, int32_t slot, int32_t item,
                    const char* promptFormat) {
    Pending p;
    p.action = kAddItem;
    p.value = item;
    // promptFormat must take exactly one string. The formats in use cut the unit at 98 characters,
    // so with "=>" and the terminator at most 101 of the 120 bytes are filled.
    char prompt[120];
    std::snprintf(prompt, sizeof prompt, promptFormat, block.GetPurchaseUnit(slot));
    p.prompt = prompt;
    p.factor = block.GetPurchaseFactor(slot);
    p.cost = block.GetPurchaseCost(slot);
    return p;
}

// A quantity keypad; true with the quantity on Enter, "Negative" or the
// line's own quantity (offered when current is given).
bool AskPurchaseQuantity(const std::string& title, const float* current, bool offerErase,
                         float& out, bool& erase) {
    // Cleared first, since the caller tests it before the return value.
    erase = false;
    CKeypadBox box(title.c_str(), "");
    box.SetAmountMode(8, 3);
    box.AddButtonRes(static_cast<int32_t>(kResNegative), kNegative, 0, -1);
    if (current != nullptr)
        box.AddButton(CInventoryConfig::FormatQuantity(*current), kSuggested, 0, -1);
    if (offerErase)
        box.AddButtonRes(static_cast<int32_t>(kResErase), kErase, 0, -1);
    const int32_t result = box.Run();
    const float typed = static_cast<float>(std::atof(box.GetText()));
    // Erase returns false like a cancel; the flag is what tells the two apart.
    if (result == kErase) {
        erase = true;
        return false;
    }
    // Typing 2.5 and touching "Negative" gives -2.5. On a cancel out keeps the caller's value.
    if (result == kNegative)
        out = -typed;
    else if (result == kSuggested && current != nullptr)
        out = *current;
    else if (result == kDialogAccepted)
        out = typed;
    else
        return false;
    return true;
}

// The amount keypad; true with the amount on Enter, "Negative" or the
// suggestion (offered when suggested is given).
bool AskPurchaseAmount(const double* suggested, double& out) {
    CKeypadBox box(kResAmount, "");
    box.SetMoneyMode(9);
    box.SetSinglePrecision(1);
    box.AddButtonRes(static_cast<int32_t>(kResNegative), kNegative, 0, -1);
    if (suggested != nullptr)
        box.AddButton(FormatMoney(*suggested, 0, -1), kSuggested, 0, -1);
    const int32_t result = box.Run();
    const double typed = ParseAmount(NarrowToWide(box.GetText()));
    if (result == kNegative)
        out = -typed;
    else if (result == kSuggested && suggested != nullptr)
        out = RoundMoney(*suggested);
    else if (result == kDialogAccepted)
        out = typed;
    else
        return false;
    return true;
}

void Hide(CPanel& panel) {
    panel.SetVisible(0);
    panel.SetPainted(0);
}

// format must hold one string conversion, whose precision sets the cut; a null text counts as
// empty.
std::string Cut(const char* text, const char* format) {
    char out[120];
    std::snprintf(out, sizeof out, format, text != nullptr ? text : "");
    return out;
}

} // namespace

// Asks for the purchase of this supplier with this invoice number. Returns 0 when the request
// cannot be opened and 1 otherwise; after a 1, number still at kNewPurchase means none was found
// and the record is empty.
int32_t CInventoryConfig::FetchPurchase(int32_t supplier, const char* invoice,
                                        PurchaseRecord& record, int32_t& number) {
    // Both outputs are set before the link is tried, so a request that cannot be opened leaves an
    // empty new purchase.
    number = kNewPurchase;
    record.Clear();
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETACHATINVENTAIRE", 0, 0) == 0)
        return 0;
    // The request carries the full 20 bytes, so the field is zeroed to keep the bytes after the
    // text defined.
    char field[20] = {};
    std::snprintf(field, sizeof field, "%.19s", invoice != nullptr ? invoice : "");
    g_serverLink->SendBlock(&supplier, sizeof supplier);
    g_serverLink->SendBlock(field, sizeof field);
    g_serverLink->ReceiveBlock(&number, sizeof number);
    // The record is read just for a purchase that exists; for kNewPurchase the exchange ends with
    // the number.
    if (number != kNewPurchase)
        g_serverLink->ReceiveBlock(record.Bytes(), PurchaseRecord::kSize);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CInventoryConfig::SendPurchase(int32_t number, int32_t location,
                                       const PurchaseRecord& record) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("ADDACHATINVENTAIRE", 0, 0) == 0)
        return 0;
    int32_t result = 0;
    g_serverLink->SendBlock(&number, sizeof number);
    g_serverLink->SendBlock(&location, sizeof location);
    g_serverLink->SendBlock(record.Bytes(), PurchaseRecord::kSize);
    g_serverLink->ReceiveBlock(&result, sizeof result);
    g_serverLink->CloseRequest();
    return result;
}

// Asks for supplier and invoice number, loads or starts the purchase, then loops: a pass rebuilds
// the query and the widgets from the record, waits for one input and applies it. Edits stay in the
// local record until Save sends it, so Exit drops them. Returns the server's answer after a save
// and 0 on cancel, exit or failed setup.
int32_t CInventoryConfig::RunPurchaseReceiving() {
    std::unique_ptr<CSupplierTable> suppliers(new (std::nothrow) CSupplierTable);
    if (!suppliers)
        return 0;
    const int32_t supplier = suppliers->PickSupplier();
    if (supplier == -1)
        return 0;
    std::string invoice;
    {
        CTextEntryBox box(kResInvoiceNumber);
        box.SetMaxLength(9);
        if (box.Run() != kDialogAccepted || box.GetText()[0] == 0)
            return 0;
        invoice = box.GetText();
    }
    std::unique_ptr<PurchaseRecord> record(new (std::nothrow) PurchaseRecord);
    std::unique_ptr<InventoryQueryBlock> upper(new (std::nothrow) InventoryQueryBlock);
    if (!record || !upper)
        return 0;
    int32_t number = kNewPurchase;
    if (FetchPurchase(supplier, invoice.c_str(), *record, number) == 0)
        return 0;
    // The location is not read from the record: a reopened purchase too starts at the configured
    // location.
    int32_t location = g_commerceSetup.GetInventoryLocation();
    // Stamped after FetchPurchase, which clears or overwrites the record; a reopened purchase
    // therefore also takes the present time as its date.
    record->SetInvoice(Cut(invoice.c_str(), "%.9s").c_str());
    record->SetSupplier(supplier);
    record->SetDate(GetNowSeconds());

    std::unique_ptr<CInventoryGroupTable> groups(new (std::nothrow) CInventoryGroupTable);
    std::unique_ptr<CInventoryLocationTable> locations(new (std::nothrow) CInventoryLocationTable);
    std::unique_ptr<CRequisitionIndexTable> index(new (std::nothrow) CRequisitionIndexTable);
    if (!groups || !locations || !index)
        return 0;
    CInventoryTemplateGrid grid(
        *index, *groups, true,
        g_employeeTable.GetRequisitionTemplate(g_employeeTable.GetCurrent()));
    // Slots 0..49 answer the template lines and slots from 50 the purchase lines; a single item
    // lookup is read from slot 0.
    InventoryQueryBlock& block = *m_query;
    int32_t page = 0;
    double target = 0;
    bool first = true;

    for (;;) {
        WantTemplateSlots(block, *index, grid.GetTemplate());
        WantPurchaseLines(block, *record, 0);
        // Taken once per pass and used for the amounts, the balance check and the line to fill.
        // Edits below change the record, not these totals; the next pass sums anew.
        const PurchaseTotals totals = SumPurchase(*record);
        // A reopened invoice starts in balance, its stored total being the target, and opens on
        // the last page: with six lines a page, 13 lines give (13 - 1) / 6 = page 2, counted from
        // 0.
        if (first) {
            first = false;
            target = totals.total;
            page = totals.lines > 0 ? (totals.lines - 1) / kPageLines : 0;
        }
        QueryInventory();
        // Lines past the first block's room are asked in a block of their
        // own, only when there are any.
        upper->Clear();
        if (WantPurchaseLines(*upper, *record, 1))
            QueryInventory(*upper);
        auto slotBlock = [&](int32_t line) -> InventoryQueryBlock& {
            return PurchaseBlockOf(line) == 0 ? block : *upper;
        };

        // Built anew at each pass; the widgets declared after it are destroyed before it, in
        // reverse order of declaration.
        CScreenWindow window(0, 1, 0, 0);
        grid.Build(window, block, false);
        const int32_t ink = GetUiColor(kUiReceivingText);
        const std::string heading =
            std::string(GetResText(kResPurchaseNumber)) + record->GetInvoice();
        // Text rows in whole pixels: two in the band 3..31 (12 and 21) and three in 31..60 (38, 45
        // and 52).
        const int32_t rowY[5] = {3 + (31 - 3) / 3, 3 + (31 - 3) * 2 / 3, 31 + (60 - 31) * 1 / 4,
                                 31 + (60 - 31) * 2 / 4, 31 + (60 - 31) * 3 / 4};

        CInventoryLineList list(window, page);
        // Counts used lines, including those on other pages, so freed lines leave no gaps in the
        // list.
        int32_t counter = 0;
        for (int32_t i = 0; i < PurchaseRecord::kUsableLines; ++i) {
            const int32_t v = record->GetLineItem(i);
            if (v == 0)
                continue;
            if (list.IsOnPage(counter)) {
                const int32_t top = list.PlaceLine();
                char text[200];
                // Such a line has no item data; its quantity field is printed as a whole number
                // after "#".
                if (v == PurchaseRecord::kNotInventory) {
                    std::snprintf(text, sizeof text, "#%ld",
                                  static_cast<long>(TruncateToInt32(record->GetLineQuantity(i))));
                } else {
                    const InventoryQueryBlock& b = slotBlock(i);
                    std::snprintf(text, sizeof text, "%s %.5s %.19s",
                                  FormatQuantity(record->GetLineQuantity(i)),
                                  b.GetPurchaseUnit(PurchaseSlotOf(i)),
                                  b.GetName(PurchaseSlotOf(i)));
                }
                list.AddText(top + 5, 3, GetUiColor(kUiRequisitionLineText), text, false);
                list.AddText(top + 11, 3, GetUiColor(kUiRequisitionLineText),
                             FormatMoney(record->GetLineAmount(i), 0, -1), true);
                // The area carries the record line i, not the place in the list, so a touch edits
                // the right line when free lines lie between.
                list.AddTouchArea(i, v == PurchaseRecord::kNotInventory);
            }
            ++counter;
        }

        char text[200];
        std::snprintf(text, sizeof text, "%s\r%s", GetResText(kResDate),
                      FormatDate(record->GetDate(), 0, 1, 1, 0));
        CButton date(3, 60, 80, 88, GetUiColor(kUiStockFormFieldFill), text,
                     GetUiColor(kUiStockFormFieldInk), &window, 0);
        date.SetTextAlign(1);
        std::snprintf(text, sizeof text, "%s:\r%s", GetResText(kResLocation),
                      locations->GetNameAt(location));
        CButton locationButton(3, 88, 80, 117, GetUiColor(kUiStockFormFieldFill), text,
                               GetUiColor(kUiStockFormFieldInk), &window, 0);
        locationButton.SetTextAlign(1);
        if (IsEnabled() == 0)
            Hide(locationButton);
        CButton indexButton(61, 259, 119, 288, GetUiColor(kUiStockFormFinderFill), kResIndex,
                            GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton category(119, 259, 177, 288, GetUiColor(kUiStockFormFinderFill), kResCategory,
                         GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton item(177, 259, 236, 288, GetUiColor(kUiStockFormFinderFill), kResItem,
                     GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton targetButton(3, 288, 61, 316, GetUiColor(kUiStockFormFinderFill), kResTarget,
                             GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton save(119, 288, 177, 316, GetUiColor(kUiStockFormSaveFill), kResSave,
                     GetUiColor(kUiStockFormSaveInk), &window, 0);
        CButton exit(177, 288, 236, 316, GetUiColor(kUiExitFill), kResExit, GetUiColor(kUiExitInk),
                     &window, 0);
        list.Draw(totals.lines);
        for (CButton* b :
             {&date, &locationButton, &indexButton, &category, &item, &targetButton, &save, &exit})
            b->Draw();
        window.DrawText(3, rowY[0], 3, ink, heading.c_str(), -1, 0, 0);
        window.DrawText(3, rowY[1], 3, ink, suppliers->GetNameAt(supplier), -1, 0, 0);
        const uint32_t labels[3] = {kResTotal, kResTarget, kResDifferenceShort};
        // The difference is negative while the lines fall short of the target.
        const double amounts[3] = {totals.total, target, totals.total - target};
        for (int32_t k = 0; k < 3; ++k) {
            // A label that would run into its amount is drawn smaller.
            const std::string amount = FormatMoney(amounts[k], 0, -1);
            const char* label = GetResText(labels[k]);
            const int32_t room = 80 - GetTextWidth(amount.c_str(), 3) - 3;
            window.DrawText(3, rowY[2 + k], FitTextSize(label, 3, room, 1), ink, label, -1, 0, 0);
            window.DrawTextRight(80, rowY[2 + k], 3, ink, amount.c_str(), -1, 0, 0);
        }
        WaitForInput(1, 0);

        Pending pending;
        TemplateChoice choice;
        // Called in each pass before the other widgets are tested, since it also frees the cells
        // built on this window.
        if (grid.HandleTouch(choice)) {
            if (choice.kind == CRequisitionIndexTable::kKindItem) {
                // The line number doubles as the query slot, so unit, factor and cost are already
                // at hand.
                pending =
                    AddFromSlot(block, choice.line, static_cast<uint16_t>(choice.id), "%.98s=>");
            } else if (choice.kind == CRequisitionIndexTable::kKindGroup) {
                pending.action = kSearchGroup;
                pending.value = static_cast<uint16_t>(choice.id);
            }
        } else {
            const int32_t touched = list.TouchedLine();
            if (touched >= 0) {
                const InventoryQueryBlock& b = slotBlock(touched);
                const int32_t slot = PurchaseSlotOf(touched);
                const float current = record->GetLineQuantity(touched);
                float q = 0;
                bool erase = false;
                const bool entered = AskPurchaseQuantity(Cut(b.GetPurchaseUnit(slot), "%.9s=>"),
                                                         &current, true, q, erase);
                // Item 0 marks the line free. Later lines keep their places, so slots and touch
                // areas stay tied to the same line numbers.
                if (erase) {
                    record->SetLineItem(touched, 0);
                    record->SetLineQuantity(touched, 0);
                    record->SetLineAmount(touched, 0);
                } else if (entered) {
                    // A factor of 0 is taken as a purchase unit that is not set up; the line then
                    // keeps its old values.
                    if (b.GetPurchaseFactor(slot) == 0) {
                        ShowMessageRes(kResMisprogrammed, -1);
                    } else {
                        // The stored amount is offered as it is, not recomputed for the new
                        // quantity. Quantity and amount change together, so a cancel here leaves
                        // the line whole.
                        const double lineAmount = record->GetLineAmount(touched);
                        double amount = 0;
                        if (AskPurchaseAmount(&lineAmount, amount)) {
                            record->SetLineQuantity(touched, q);
                            record->SetLineAmount(touched, static_cast<float>(amount));
                        }
                    }
                }
            } else if (category.IsClicked() != 0) {
                const int32_t g = groups->PickFromList(kResYourChoice, 0, 0, 0);
                if (g >= 0) {
                    pending.action = kSearchGroup;
                    pending.value = g;
                }
                ResetTouch();
            } else if (item.IsClicked() != 0) {
                if (RunItemLookup() == 1) {
                    const int32_t n = m_itemNumber;
                    if (QueryItem(n) != 0)
                        pending = AddFromSlot(block, 0, n, "%.98s");
                }
                ResetTouch();
            } else if (indexButton.IsClicked() != 0) {
                grid.PickTemplate();
            } else if (list.IsPreviousTouched()) {
                --page;
            } else if (list.IsNextTouched()) {
                ++page;
            } else if (date.IsClicked() != 0) {
                CDateTimePicker picker(kResFor);
                picker.SetMode(CDateTimePicker::kDates);
                if (picker.Run(0, 1) == kDialogAccepted)
                    record->SetDate(picker.GetStartTime());
            } else if (targetButton.IsClicked() != 0) {
                // No suggestion is offered. The target stays on this screen; neither the record
                // nor SendPurchase carries it.
                double amount = 0;
                if (AskPurchaseAmount(nullptr, amount))
                    target = amount;
            } else if (locationButton.IsClicked() != 0) {
                CPickList pick(kResInventory, 2, 10);
                for (int32_t l = 0; l < kInventoryLocations; ++l)
                    if (locations->IsUsed(l))
                        pick.AddEntry(locations->GetNameAt(l), l, 0, nullptr);
                const int32_t l = pick.Run(0);
                if (l >= 0)
                    location = l;
            } else if (save.IsClicked() != 0) {
                // Compared in whole cents, so that binary fractions such as 0.1 + 0.2 against 0.3
                // do not count as out of balance.
                if (RoundMoney(target) != RoundMoney(totals.total)) {
                    ShowMessageRes(kResOutOfBalance, -1);
                    continue;
                }
                CMessageBox question(0, kResDoYouAcceptThisTransaction);
                if (question.Run() == 1)
                    return SendPurchase(number, location, *record);
            } else if (exit.IsClicked() != 0) {
                return 0;
            }
        }

        // Reached from a grid cell and from "Category" alike. The action is reset before the
        // result is known, so a cancelled search or a failed query adds nothing; a success
        // replaces pending with an addition.
        if (pending.action == kSearchGroup) {
            const int32_t n = SearchItemsByGroup(pending.value);
            pending.action = kNoAction;
            if (n != -1 && QueryItem(n) != 0)
                pending = AddFromSlot(block, 0, n, "%.98s");
            ResetTouch();
        }
        // nextFree reaches kUsableLines once the last usable line is taken; the check keeps the
        // write inside the record.
        if (pending.action == kAddItem && totals.nextFree < PurchaseRecord::kUsableLines) {
            float q = 0;
            bool erase = false;
            // A quantity of 0 counts as a cancel.
            if (!AskPurchaseQuantity(pending.prompt, nullptr, false, q, erase) || q == 0)
                continue;
            // Cost times quantity: 4.25 * 3 offers 12.75, and a negative quantity turns the sign
            // of the offer.
            const double suggested = RoundMoney(static_cast<double>(pending.cost) * q);
            double amount = 0;
            if (!AskPurchaseAmount(&suggested, amount))
                continue;
            if (pending.factor == 0) {
                ShowMessageRes(kResMisprogrammed, -1);
                continue;
            }
            // Stored as the item number plus one because 0 means free: item 41 is kept as 42, and
            // WantPurchaseLines takes the one off again.
            record->SetLineItem(totals.nextFree, pending.value + 1);
            record->SetLineQuantity(totals.nextFree, q);
            // The float may be off by a fraction of a cent, which SumPurchase removes by rounding
            // each amount.
            record->SetLineAmount(totals.nextFree, static_cast<float>(amount));
        }
    }
}
