// The requisition entry screen: the current requisition's lines with their
// stock warnings, the template grid, items added by lookup, group or as a
// sale item's recipe, the date, requester and both locations, and the save
// (a requisition, or a transfer carried out at once).
#include "inventory/InventoryConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "inventory/InventoryGroupTable.h"
#include "inventory/InventoryLineList.h"
#include "inventory/InventoryLocationTable.h"
#include "inventory/InventoryTemplateGrid.h"
#include "inventory/RequisitionIndexTable.h"
#include "inventory/RequisitionLines.h"
#include "resources/StringIds.h"
#include "staff/EmployeeListScreen.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/DateTimePicker.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int32_t kNegative = 1;

// kSearchGroup is turned into kAddItem or kNoAction before the quantity is asked.
enum Action : int32_t { kNoAction = 0, kAddItem = 1, kAddRecipe = 2, kSearchGroup = 3 };

// The pending action of one touch: what it adds and how its quantity is asked.
struct Pending {
    int32_t action = kNoAction;
    // An item number for kAddItem, a sale item's id for kAddRecipe, a group index for
    // kSearchGroup.
    int32_t value = 0;
    std::string prompt;
    // Divides the typed quantity to give inventory units; a recipe's quantity ignores it.
    double factor = 1;
};

std::string Prompt(const char* name) {
    // 98 characters, "=>" and the terminator take at most 101 of the 120 bytes; a null name leaves
    // just "=>".
    char out[120];
    std::snprintf(out, sizeof out, "%.98s=>", name != nullptr ? name : "");
    return out;
}

// The unit a quantity is typed in: the inventory unit (factor 1) or the
// display unit (the slot's display factor).
void ChooseUnit(const InventoryQueryBlock& block, int32_t slot, Pending& p) {
    // Sets prompt and factor and nothing else, so callers set action and value themselves.
    CMessageBox box(0, kResSelectUnits);
    box.ClearButtons();
    box.AddButton(block.GetDisplayUnit(slot), 0);
    box.AddButton(block.GetInventoryUnit(slot), 1);
    // Only a result of 1 takes the inventory unit; another result falls to the display unit.
    if (box.Run() == 1) {
        p.prompt = Prompt(block.GetInventoryUnit(slot));
        p.factor = 1;
    } else {
        p.prompt = Prompt(block.GetDisplayUnit(slot));
        // The factor counts display units per inventory unit: with 12, a typed 30 becomes 30 / 12
        // = 2.5. It may be 0 for an item that is not set up, so callers test it before dividing.
        p.factor = block.GetDisplayFactor(slot);
    }
}

// The quantity keypad; true with the typed value on Enter or "Negative".
bool AskQuantity(const std::string& prompt, float& out) {
    CKeypadBox box(prompt.c_str(), "");
    box.SetAmountMode(8, 3);
    box.AddButtonRes(static_cast<int32_t>(kResNegative), kNegative, 0, -1);
    const int32_t result = box.Run();
    if (result == kNegative) {
        out = static_cast<float>(-std::atof(box.GetText()));
        return true;
    }
    if (result != kDialogAccepted)
        return false;
    out = static_cast<float>(std::atof(box.GetText()));
    return true;
}

// The named locations other than except; the chosen index or -1.
int32_t PickLocation(CInventoryLocationTable& locations, int32_t except) {
    // Entries carry the location index, so skipped locations do not shift the result. Leaving out
    // except keeps source and destination from being picked alike.
    CPickList list(kResInventory, 2, 10);
    for (int32_t l = 0; l < kInventoryLocations; ++l)
        if (l != except && locations.IsUsed(l))
            list.AddEntry(locations.GetNameAt(l), l, 0, nullptr);
    return list.Run(0);
}

void Hide(CPanel& panel) {
    panel.SetVisible(0);
    panel.SetPainted(0);
}

// The carriage return splits the caption into label and name. name must not be null, as it goes
// straight to a string conversion.
std::string HeaderText(uint32_t label, const char* name) {
    char out[200];
    std::snprintf(out, sizeof out, "%s:\r%s", GetResText(label), name);
    return out;
}

} // namespace

// Edits m_requisition in place through a loop whose passes rebuild query and widgets, wait for one
// input and apply it. Mode 1 starts an empty transfer; modes 2 and 3 take up the record already
// held. Mode 2 passes SaveRequisition 0 as its second argument, the others 1. Returns 1 once
// saved, and 0 on exit, a mode outside 1..3 or a failed allocation; after an exit the edits remain
// in m_requisition.
int32_t CInventoryConfig::RunInventoryQuery(int32_t mode) {
    if (mode < 1 || mode > 3)
        return 0;
    RequisitionRecord& record = m_requisition;
    const int32_t me = g_employeeTable.GetCurrent();
    record.SetLastEdit(GetNowSeconds());
    if (mode == 1) {
        // Cleared before the defaults go in. Source and destination may come out the same here;
        // Save refuses that.
        record.Clear();
        record.SetTransfer(true);
        record.SetDate(GetNowSeconds());
        record.SetEmployee(me);
        record.SetSource(g_commerceSetup.GetInventoryLocation());
        record.SetDestination(g_employeeTable.GetInventoryLocation(me));
        record.SetStation(g_idStore.GetStationNumber());
    } else {
        // A choice to skip the stock check does not outlast the visit: reopening turns the check
        // back on.
        record.SetStockCheckOff(false);
    }
    std::unique_ptr<CInventoryGroupTable> groups(new (std::nothrow) CInventoryGroupTable);
    std::unique_ptr<CInventoryLocationTable> locations(new (std::nothrow) CInventoryLocationTable);
    std::unique_ptr<CRequisitionIndexTable> index(new (std::nothrow) CRequisitionIndexTable);
    if (!groups || !locations || !index)
        return 0;
    CInventoryTemplateGrid grid(*index, *groups, false, g_employeeTable.GetRequisitionTemplate(me));
    InventoryQueryBlock& block = *m_query;
    int32_t page = 0;

    for (;;) {
        // Refilled at each pass, as a touch may have changed the template or the lines.
        FillRequisitionQuery(block, *index, grid.GetTemplate(), record);
        QueryInventory();
        // Read once per pass so that cells, touch areas and buttons agree on it.
        const bool locked = record.IsLocked();

        CScreenWindow window(0, 1, 0, 0);
        grid.Build(window, block, locked);

        // The line list, six lines a page, the recipe lines after a separator.
        CInventoryLineList list(window, page);
        // Counts list rows, including those on other pages: used lines, then the separator, then
        // recipe lines. It decides the page a row falls on, so it must also grow for a row that is
        // not drawn.
        int32_t counter = 0;
        for (int32_t j = 0; j < RequisitionRecord::kLines; ++j) {
            const float q = record.GetLineQuantity(j);
            // A quantity of 0 marks a free line; negative ones are shown.
            if (q == 0)
                continue;
            if (list.IsOnPage(counter)) {
                const RequisitionLineText line = DescribeRequisitionLine(block, record, j);
                list.AddText(list.PlaceLine() + 8, 5,
                             GetUiColor(line.shortOfStock ? kUiRequisitionShortText
                                                          : kUiRequisitionLineText),
                             line.text, false);
                // The area carries record line j, which the touch handling below turns into a
                // query slot and the line to change.
                list.AddTouchArea(j, locked);
            }
            ++counter;
        }
        bool separated = false;
        for (int32_t k = 0; k < RequisitionRecord::kRecipeLines; ++k) {
            const float q = record.GetRecipeQuantity(k);
            if (q == 0)
                continue;
            // The separator is a row of its own and appears with the first recipe line: after five
            // item lines it is the sixth row of page 0, and the recipe lines start on page 1.
            if (!separated) {
                separated = true;
                if (list.IsOnPage(counter))
                    list.AddText(list.PlaceLine() + 8, 5, GetUiColor(kUiRequisitionOtherText),
                                 "- - - - - - - - - - - - - - - - - -", false);
                ++counter;
            }
            // Recipe lines get no touch area, so they cannot be edited from the list.
            if (list.IsOnPage(counter)) {
                const char* name = g_itemTable.GetName(record.GetRecipeItem(k));
                if (name[0] != 0) {
                    char text[200];
                    std::snprintf(text, sizeof text, "%s %.24s", FormatQuantity(q), name);
                    list.AddText(list.PlaceLine() + 8, 5, GetUiColor(kUiRequisitionOtherText), text,
                                 false);
                }
            }
            ++counter;
        }

        char dateText[120];
        std::snprintf(dateText, sizeof dateText, "%s\r%s", FormatDate(record.GetDate(), 0, 1, 1, 0),
                      FormatTime(record.GetDate(), 0));
        CButton date(3, 3, 80, 31, GetUiColor(kUiStockFormFieldFill), dateText,
                     GetUiColor(kUiStockFormFieldInk), &window, 0);
        CButton requester(
            3, 31, 80, 60, GetUiColor(kUiStockFormFieldFill),
            HeaderText(kResBy, g_employeeTable.GetNameAt(record.GetEmployee())).c_str(),
            GetUiColor(kUiStockFormFieldInk), &window, 0);
        CButton source(3, 60, 80, 88, GetUiColor(kUiStockFormFieldFill),
                       HeaderText(kResFrom, locations->GetNameAt(record.GetSource())).c_str(),
                       GetUiColor(kUiStockFormFieldInk), &window, 0);
        CButton destination(
            3, 88, 80, 117, GetUiColor(kUiStockFormFieldFill),
            HeaderText(kResTo, locations->GetNameAt(record.GetDestination())).c_str(),
            GetUiColor(kUiStockFormFieldInk), &window, 0);
        for (CButton* b : {&date, &requester, &source, &destination})
            b->SetTextAlign(1);
        CButton recipe(3, 259, 61, 288, GetUiColor(kUiStockFormFinderFill), kResRecipe754,
                       GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton indexButton(61, 259, 119, 288, GetUiColor(kUiStockFormFinderFill), kResIndex,
                            GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton category(119, 259, 177, 288, GetUiColor(kUiStockFormFinderFill), kResCategory,
                         GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton item(177, 259, 236, 288, GetUiColor(kUiStockFormFinderFill), kResItem,
                     GetUiColor(kUiStockFormFinderInk), &window, 0);
        CButton verify(3, 288, 61, 316, GetUiColor(kUiOptionFill), kResVerify,
                       GetUiColor(kUiOptionInk), &window, 0);
        // The mark shows that the check is on, the reverse of the stored flag.
        verify.SetCheckImage(record.IsStockCheckOff() ? 0 : 1);
        CButton save(119, 288, 177, 316, GetUiColor(kUiStockFormSaveFill),
                     mode == 2 ? kResSave : kResTransfer, GetUiColor(kUiStockFormSaveInk), &window,
                     0);
        CButton exit(177, 288, 236, 316, GetUiColor(kUiExitFill), kResExit, GetUiColor(kUiExitInk),
                     &window, 0);
        // Leaves Exit, the list's paging and "Other page" in view on a locked requisition.
        if (locked)
            for (CButton* b : {&date, &requester, &source, &destination, &recipe, &indexButton,
                               &category, &item, &verify, &save})
                Hide(*b);
        // Save stamps a mode 1 transfer with the present time, so a date chosen here would be
        // lost.
        if (mode == 1)
            Hide(date);

        // counter now covers the separator and the recipe lines as well, so the list is told of
        // those rows too.
        list.Draw(counter);
        for (CButton* b : {&date, &requester, &source, &destination, &recipe, &indexButton,
                           &category, &item, &verify, &save, &exit})
            b->Draw();
        WaitForInput(1, 0);

        Pending pending;
        TemplateChoice choice;
        // Called in each pass before the other widgets are tested, since it also frees the cells
        // built on this window.
        if (grid.HandleTouch(choice)) {
            if (choice.kind == CRequisitionIndexTable::kKindItem) {
                pending.action = kAddItem;
                pending.value = static_cast<uint16_t>(choice.id);
                // The template line's index is its query slot, so the units are already loaded.
                ChooseUnit(block, choice.line, pending);
            } else if (choice.kind == CRequisitionIndexTable::kKindSaleItem) {
                pending.action = kAddRecipe;
                pending.value = static_cast<uint16_t>(choice.id);
                // Recipes are asked in units and keep factor 1, so no unit is chosen.
                pending.prompt = Prompt(GetResText(kResUnits));
            } else if (choice.kind == CRequisitionIndexTable::kKindGroup) {
                pending.action = kSearchGroup;
                pending.value = static_cast<uint16_t>(choice.id);
            } else if (choice.kind == CRequisitionIndexTable::kKindMenuPage) {
                // The id packs menu * 100 + page, and a page has 40 positions, a menu 4000: id 312
                // is menu 3, page 12, and covers positions 12480 to 12519.
                const int32_t menu = choice.id / 100;
                const int32_t menuPage = choice.id % 100;
                CPickList items(kResYourChoice, 2, 10);
                for (int32_t p = 0; p < 40; ++p) {
                    const int32_t id =
                        g_itemTable.GetItemAtPosition(menu * 4000 + menuPage * 40 + p);
                    if (id >= 0)
                        items.AddEntry(g_itemTable.GetName(id), id, 0, nullptr);
                }
                const int32_t id = items.Run(0);
                if (id >= 0) {
                    pending.action = kAddRecipe;
                    pending.value = id;
                    pending.prompt = Prompt(GetResText(kResUnits));
                }
                ResetTouch();
            }
        } else {
            const int32_t touchedLine = list.TouchedLine();
            if (touchedLine >= 0) {
                // A separate Pending keeps the pass's own action at kNoAction, so the adding steps
                // at the end are skipped.
                Pending unit;
                ChooseUnit(block, InventoryQueryBlock::kTemplateSlots + touchedLine, unit);
                float q = 0;
                // The typed quantity replaces the old one, and 0 is accepted: it frees the line.
                if (AskQuantity(unit.prompt, q)) {
                    if (unit.factor == 0)
                        ShowMessageRes(kResMisprogrammed, -1);
                    else
                        record.SetLineQuantity(touchedLine, static_cast<float>(q / unit.factor));
                }
            } else if (category.IsClicked() != 0) {
                const int32_t g = groups->PickFromList(kResYourChoice, 0, 0, 0);
                if (g >= 0) {
                    pending.action = kSearchGroup;
                    pending.value = g;
                }
                ResetTouch();
            } else if (recipe.IsClicked() != 0) {
                const int32_t s = SearchRecipeItems();
                if (s != -1) {
                    pending.action = kAddRecipe;
                    pending.value = s;
                    pending.prompt = Prompt(GetResText(kResUnits));
                }
                ResetTouch();
            } else if (item.IsClicked() != 0) {
                if (RunItemLookup() == 1) {
                    const int32_t number = m_itemNumber;
                    if (QueryItem(number) != 0) {
                        pending.action = kAddItem;
                        pending.value = number;
                        ChooseUnit(block, 0, pending);
                    }
                }
                ResetTouch();
            } else if (indexButton.IsClicked() != 0) {
                grid.PickTemplate();
            } else if (list.IsPreviousTouched()) {
                --page;
            } else if (list.IsNextTouched()) {
                ++page;
            } else if (verify.IsClicked() != 0) {
                // Turning the check off needs a confirmation; turning it on does not.
                if (!record.IsStockCheckOff()) {
                    CMessageBox question(0, kResDisableCheck);
                    if (question.Run() == 1)
                        record.SetStockCheckOff(true);
                } else {
                    record.SetStockCheckOff(false);
                }
            } else if (date.IsClicked() != 0) {
                CDateTimePicker picker(static_cast<int32_t>(kResFor));
                picker.SetMode(CDateTimePicker::kDates | CDateTimePicker::kTimes);
                const int32_t t = record.GetDate();
                // Drops the seconds. Adding 60 and taking the remainder again keeps it in 0..59
                // for a negative time too: 125 becomes 120, and -5 becomes -60.
                picker.SetTimes(t - ((t % 60) + 60) % 60, 0, 0);
                if (picker.Run(0, 1) == kDialogAccepted)
                    record.SetDate(picker.GetStartTime());
            } else if (requester.IsClicked() != 0) {
                CEmployeeListScreen chooser(GetResText(kResWaiters));
                const int32_t e = chooser.Run(1);
                if (e != -1)
                    record.SetEmployee(e);
            } else if (source.IsClicked() != 0) {
                const int32_t l = PickLocation(*locations, record.GetDestination());
                if (l >= 0)
                    record.SetSource(l);
            } else if (destination.IsClicked() != 0) {
                const int32_t l = PickLocation(*locations, record.GetSource());
                if (l >= 0)
                    record.SetDestination(l);
            } else if (save.IsClicked() != 0) {
                // PickLocation leaves out the other end, but the defaults of mode 1 or a loaded
                // record can still name one location twice.
                if (record.GetDestination() == record.GetSource()) {
                    ShowMessageRes(kResSameLocation, -1);
                    continue;
                }
                // One reading serves both stamps, so last edit and date of a mode 1 transfer
                // agree.
                const int32_t now = GetNowSeconds();
                record.SetLastEdit(now);
                if (mode == 1)
                    record.SetDate(now);
                // A transfer between locations is always a new record: the
                // current number may still name an unrelated requisition.
                const int32_t number = mode == 1 ? kNone : m_requisitionNumber;
                // A result of 0 keeps the screen open, so the save can be tried again.
                if (SaveRequisition(number, mode == 2 ? 0 : 1) != 0)
                    return 1;
            } else if (exit.IsClicked() != 0) {
                return 0;
            }
        }

        // Shared by grid cells and "Category". A found item becomes kAddItem and falls into the
        // block below; otherwise the action is cleared, as the group index must not be taken for
        // an item.
        if (pending.action == kSearchGroup) {
            const int32_t number = SearchItemsByGroup(pending.value);
            if (number != -1 && QueryItem(number) != 0) {
                pending.action = kAddItem;
                pending.value = number;
                ChooseUnit(block, 0, pending);
            } else {
                pending.action = kNoAction;
            }
            ResetTouch();
        }
        if (pending.action == kAddItem || pending.action == kAddRecipe) {
            float q = 0;
            // Here 0 counts as a cancel, unlike in the edit of an existing line.
            if (!AskQuantity(pending.prompt, q) || q == 0)
                continue;
            if (pending.action == kAddItem) {
                // Quantities go into the record in inventory units: 30 typed with factor 12 is
                // passed on as 2.5.
                if (pending.factor == 0)
                    ShowMessageRes(kResMisprogrammed, -1);
                else
                    AddRequisitionQuantity(record, pending.value,
                                           static_cast<float>(q / pending.factor));
            } else {
                RecipeIngredients recipe;
                // When the ingredients cannot be fetched the recipe is dropped and the requisition
                // gains no lines.
                if (FetchRecipe(pending.value, recipe) != 0)
                    ExpandRecipe(record, pending.value, q, recipe);
            }
        }
    }
}
