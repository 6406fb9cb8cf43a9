// The item maintenance screen. Every pass rebuilds the current tab from the
// record, so a change shows at once; the record lives in the caller's item
// and reaches the server only through "Save" or "Delete".
#include "catalogue/ItemEditScreen.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/CountdownTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/RemarkQuantityTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/ReferenceData.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "display/DialogResult.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "printing/LogicalPrinterTable.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/Button.h"
#include "widgets/KeypadBox.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Result codes of the extra keypad buttons. AskAmount tells them from ENTER by value, so they must
// differ from kDialogAccepted.
constexpr int32_t kShowCurrent = 1;
constexpr int32_t kNegative = 2;
constexpr int32_t kTabCount = 4;
// Stored in an item's printer byte for the receipt printer, next to 0 for none and printer number
// + 1 for a logical printer. It must stay above CLogicalPrinterTable::kCount, because PrinterText
// tests that range first.
constexpr int32_t kPrinterReceipt = 41;
// The grids in BuildConfig and BuildLinks divide their space by a literal 4, so a change of either
// count must be made there as well.
constexpr int32_t kLevels = 4;
constexpr int32_t kModes = 4;

// The grid lines of the form.
constexpr int32_t kColumns4[] = {3, 61, 119, 177, 236};
constexpr int32_t kColumns3[] = {3, 80, 159, 236};
// Row r runs from kRows[r] to kRows[r + 1], so these 12 edges make rows 0 to 10. Row 0 holds the
// tabs and row 10 the Delete, Save and Exit buttons.
constexpr int32_t kRows[] = {3, 31, 60, 88, 117, 145, 174, 202, 231, 259, 288, 316};

// Edge k of a range split into n equal parts, truncated.
int32_t Edge(int32_t from, int32_t to, int32_t n, float k) {
    // Neighbouring parts compute their common edge from the same k, so rounding leaves no gap
    // between them. Edge(60, 145, 7, 1) is 60 + 12 = 72, and k = 7 gives 145 exactly.
    return from + static_cast<int32_t>(k * static_cast<float>(to - from) / static_cast<float>(n));
}

const char* Res(uint32_t id) {
    return GetResText(id);
}

// The format must take exactly two strings, which is why callers with one pass "" as the second.
// The text is built in a scratch buffer that the caller does not own, so use or copy it at once.
const char* Format(const char* format, const char* a, const char* b) {
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, format, a, b);
    return out;
}

const char* Money(float amount, int32_t noSymbol) {
    return FormatMoney(static_cast<double>(amount), noSymbol, -1);
}

// Closing the box in a way that does not give 1 counts as a refusal.
bool AskYes(uint32_t messageResId) {
    CMessageBox box(0, static_cast<int32_t>(messageResId));
    return box.Run() == 1;
}

// A keyboard entry titled "<label>=>"; false when it was not accepted.
bool AskText(const char* label, int32_t maxLength, char* out, size_t outSize) {
    // On a refusal out is left untouched. A long label is cut so that the title fits its 98
    // characters.
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", label);
    CTextEntryBox box(title);
    box.SetMaxLength(maxLength);
    if (box.Run() != kDialogAccepted)
        return false;
    std::snprintf(out, outSize, "%s", box.GetText());
    return true;
}

// An amount keypad; ENTER stores the amount, the "Negative" button (when
// offered) stores it negated, anything else leaves the field.
bool AskAmount(CKeypadBox& pad, bool withCurrent, float current, bool withNegative, float* out) {
    pad.SetMoneyMode(7);
    if (withCurrent)
        pad.AddButton(Money(current, 0), kShowCurrent, 0, -1);
    if (withNegative)
        pad.AddButtonRes(kResNegative, kNegative, 0, -1);
    const int32_t result = pad.Run();
    // The code of the "Negative" button counts just when the button was offered. On false, *out
    // keeps its value, so callers store the amount only after true.
    if (result != kDialogAccepted && !(withNegative && result == kNegative))
        return false;
    const double amount = ParseAmount(NarrowToWide(pad.GetText()));
    *out = static_cast<float>(result == kNegative ? -amount : amount);
    return true;
}

// Keypads are titled "<label>=>" with an empty caption.
const char* TitleOf(uint32_t labelResId) {
    return Format("%s=>%s", GetResText(labelResId), "");
}

// Text without digits is read as 0, so callers that need a minimum must enforce it themselves, as
// StoreItemTaxQuantity does.
bool AskInteger(uint32_t labelResId, int32_t digits, int32_t* out) {
    CKeypadBox pad(TitleOf(labelResId), "");
    pad.SetNumericMode(digits);
    if (pad.Run() != kDialogAccepted)
        return false;
    *out = static_cast<int32_t>(std::strtol(pad.GetText(), nullptr, 10));
    return true;
}

// A time of day as hour x 60 + minute; the keypad gives the time on today.
bool AskTimeOfDay(uint32_t labelResId, int32_t* out) {
    CKeypadBox pad(TitleOf(labelResId), "");
    pad.SetTimeMode();
    if (pad.Run() != kDialogAccepted)
        return false;
    // In time mode the keypad text is a count of seconds since the epoch, not "18:30". Converted
    // to local time, 18:30 becomes 18 x 60 + 30 = 1110.
    const time_t t = static_cast<time_t>(std::strtoll(pad.GetText(), nullptr, 10));
    struct tm local {};
    localtime_r(&t, &local);
    *out = local.tm_hour * 60 + local.tm_min;
    return true;
}

// Runs the screen on the caller's item. It owns neither the item nor the record, so both must
// outlive it and the record must stay at the same address. Handlers write straight into the
// record, so edits remain in the caller's item even after "Exit".
class CItemEditor {
public:
    // A valid position decides the menu and the menu argument is then ignored. That argument
    // serves a new item without a position; if neither is in range, the menu stays 0.
    CItemEditor(CSaleItem& item, int32_t id, int32_t position, int32_t menu)
        : m_item(item), m_record(item.Record()), m_id(id), m_position(position) {
        if (InRange(0, position, CItemTable::kPositionCount - 1) != 0) {
            m_menu = position / CItemTable::kPositionsPerMenu;
            m_page = (position % CItemTable::kPositionsPerMenu) / CItemTable::kSlotsPerPage;
        } else if (InRange(0, menu, 15) != 0) {
            m_menu = menu;
        }
    }

    int32_t Run();

private:
    // A button with what a press on it does. Most handlers return false, which keeps the screen
    // open for another pass.
    struct Action {
        std::unique_ptr<CButton> button;
        std::function<bool()> run; // true ends the screen
    };

    CButton* Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillId, int32_t inkId,
                 const char* label, std::function<bool()> run);
    CButton* Field(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* label,
                   std::function<bool()> run);
    void Check(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t labelResId, bool ticked,
               std::function<void()> flip);
    // Any value other than 0 counts as set: 5 becomes 0, and the next press gives 1.
    void FlipByte(size_t offset) { m_record.SetUInt8(offset, m_record.GetUInt8(offset) ? 0 : 1); }
    // Flips one bit and keeps the others, as several options share a byte: 0x09 with bit 0x08
    // becomes 0x01.
    void FlipBit(size_t offset, uint8_t bit) {
        m_record.SetUInt8(offset, static_cast<uint8_t>(m_record.GetUInt8(offset) ^ bit));
    }

    void BuildTabRow();
    void BuildBottomRow();
    void BuildConfig();
    void BuildLinks();
    void BuildOptions();
    void BuildBeatClock();

    const char* PageName(int32_t value) const;
    const char* RemarkText(int32_t value) const;
    const char* PrinterText(int32_t value);
    int32_t PickPage(bool withNone);
    bool Save();
    bool Delete();

    CSaleItem& m_item;
    ItemRecord& m_record;
    // Negative for a new item: the Delete button is then left out, and Save also records the menu.
    int32_t m_id;
    // Outside the valid range when the item was not opened from a place on a menu page; Delete
    // then goes by m_id.
    int32_t m_position;
    int32_t m_menu = 0;
    int32_t m_page = 0;
    // Outlives the rebuild after each input, so the same tab comes back. Run matches the values 0
    // to 3 with the Build methods.
    int32_t m_tab = 0;
    // Created at the start of Run, not in the constructor. BuildConfig and PrinterText use it
    // without a null check, so they must run after that.
    std::unique_ptr<CLogicalPrinterTable> m_printers;
    // Replaced on each pass of Run; buttons are created on it, so it must exist before Add is
    // called.
    std::unique_ptr<CScreenWindow> m_window;
    // The buttons hold a raw pointer to the window and must go first. Declared after m_window, the
    // list is also destroyed before it when the editor ends.
    std::vector<Action> m_actions;
};

// Creates a button and queues its handler. The pointer returned is for further styling during the
// same pass: m_actions owns the button, and Run deletes it when the pass ends. Each button has its
// own allocation, so the pointer survives growth of the list.
CButton* CItemEditor::Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillId,
                          int32_t inkId, const char* label, std::function<bool()> run) {
    Action action;
    action.button = std::make_unique<CButton>(x1, y1, x2, y2, GetUiColor(fillId), label,
                                              GetUiColor(inkId), m_window.get(), 0);
    action.run = std::move(run);
    m_actions.push_back(std::move(action));
    return m_actions.back().button.get();
}

CButton* CItemEditor::Field(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const char* label,
                            std::function<bool()> run) {
    CButton* button =
        Add(x1, y1, x2, y2, kUiItemEditorFieldFill, kUiItemEditorFieldInk, label, std::move(run));
    button->SetTextAlign(1);
    return button;
}

// The tick shows the state at the time of building. The handler just changes the record and
// returns false, and the next pass draws the new tick.
void CItemEditor::Check(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t labelResId,
                        bool ticked, std::function<void()> flip) {
    CButton* button = Add(x1, y1, x2, y2, kUiOptionFill, kUiOptionInk, Res(labelResId), [flip] {
        flip();
        return false;
    });
    button->SetCheckImage(ticked ? 1 : 0);
}

// Decodes menu x 100 + page + 1: 205 is page 4 of menu 2, and 100 is page 99 of menu 0. The value
// is not range-checked here, so callers first test it against the menu count.
const char* CItemEditor::PageName(int32_t value) const {
    const int32_t menu = (value - 1) / 100;
    if (g_menuPageTables[menu] == nullptr)
        return "";
    return g_menuPageTables[menu]->GetNameAt((value - 1) % 100);
}

// The sign carries the modifier mark set in BuildLinks: -205 shows the name of page 205 with "* "
// before it. Zero and pages beyond the configured menus show as none.
const char* CItemEditor::RemarkText(int32_t value) const {
    const int32_t limit = g_settings.GetMenuCount() * 100;
    if (value >= 1 && value <= limit)
        return PageName(value);
    if (value <= -1 && value >= -limit)
        return Format("* %s%s", PageName(-value), "");
    return Res(kResNone);
}

const char* CItemEditor::PrinterText(int32_t value) {
    if (value >= 1 && value <= CLogicalPrinterTable::kCount)
        return m_printers->GetNameAt(value - 1);
    if (value == kPrinterReceipt)
        return Res(kResReceipt877);
    return Res(kResNone);
}

// "None" (when asked) and every page in use of the current menu, as
// menu x 100 + page + 1; -1 when the list was left.
int32_t CItemEditor::PickPage(bool withNone) {
    CPickList list(kResYourChoice, 2, 10);
    if (withNone)
        list.AddEntry(Res(kResNone), 0, 0, nullptr);
    CMenuPageTable* pages = g_menuPageTables[m_menu];
    // A menu without a page table gives a list with no pages, which holds at most "None".
    if (pages != nullptr)
        for (int32_t p = 0; p < CMenuPageTable::kPageCount; ++p)
            if (pages->IsUsed(p))
                list.AddEntry(pages->GetNameAt(p), m_menu * 100 + p + 1, 0, nullptr);
    return list.Run(0);
}

// A press just changes m_tab; the next pass of Run then builds the other tab. The order of the
// labels must match the switch in Run, where 0 is the configuration and 3 the beat clock.
void CItemEditor::BuildTabRow() {
    const uint32_t labels[kTabCount] = {kResConfig, kResLinks, kResOptions, kResBeatClock};
    for (int32_t t = 0; t < kTabCount; ++t) {
        const bool current = t == m_tab;
        Add(kColumns4[t], kRows[0], kColumns4[t + 1], kRows[1],
            current ? kUiItemEditorCurrentTabFill : kUiItemEditorTabFill,
            current ? kUiItemEditorCurrentTabInk : kUiItemEditorTabInk, Res(labels[t]), [this, t] {
                m_tab = t;
                return false;
            });
    }
}

void CItemEditor::BuildBottomRow() {
    // A new item has nothing stored that could be deleted, so its first column stays empty.
    if (m_id >= 0)
        Add(kColumns3[0], kRows[10], kColumns3[1], kRows[11], kUiItemEditorDeleteFill,
            kUiItemEditorDeleteInk, Res(kResDelete), [this] { return Delete(); });
    Add(kColumns3[1], kRows[10], kColumns3[2], kRows[11], kUiItemEditorSaveFill,
        kUiItemEditorSaveInk, Res(kResSave), [this] { return Save(); });
    // Leaves without a question and without sending anything; the caller's item keeps the edited
    // record.
    Add(kColumns3[2], kRows[10], kColumns3[3], kRows[11], kUiExitFill, kUiExitInk, Res(kResExit),
        [] { return true; });
}

void CItemEditor::BuildConfig() {
    // Painted first, because the labels and price cells drawn later lie on top of it.
    m_window->FillRect(3, 145, 236, 288, GetUiColor(kUiItemEditorPricesFill), 0);
    struct TextField {
        int32_t row;
        uint32_t label;
        size_t offset;
        size_t size;
        int32_t maxLength;
    };
    const TextField texts[] = {
        {1, kResDescription, ItemRecord::kName, ItemRecord::kNameSize, 24},
        {2, kResSecondName, ItemRecord::kSecondName, ItemRecord::kSecondNameSize, 24},
        {3, kResPlu, ItemRecord::kCode, ItemRecord::kCodeSize, 19},
    };
    for (const TextField& f : texts) {
        // Holds the longest of the three texts, 24 characters, and its end mark.
        char value[32];
        m_record.CopyText(f.offset, static_cast<size_t>(f.maxLength), value, sizeof value);
        // The handler runs from Run, after this method has returned, so it must hold its own copy
        // of f. A reference into the local table would dangle. The same holds for the offsets and
        // levels captured below.
        Field(3, kRows[f.row], 119, kRows[f.row + 1], Format("%s:\r%s", Res(f.label), value),
              [this, f] {
                  char typed[300];
                  if (AskText(Res(f.label), f.maxLength, typed, sizeof typed)) {
                      char cut[32];
                      // Cuts the text again to the field's limit, so the record gets no more than
                      // maxLength characters whatever the entry box returned.
                      std::snprintf(cut, sizeof cut, "%.*s", f.maxLength, typed);
                      m_record.SetText(f.offset, f.size, cut);
                  }
                  return false;
              });
    }
    // The position in the resource list is itself the stored type, so reordering the names would
    // change the meaning of existing records.
    Field(3, kRows[4], 119, kRows[5],
          Format("%s:\r%s", Res(kResType),
                 GetResListItem(kResItemTypeNames, m_record.GetUInt8(ItemRecord::kType))),
          [this] {
              CPickList list(kResYourChoice, 2, 10);
              const int32_t count = GetResListCount(kResItemTypeNames);
              for (int32_t k = 0; k < count; ++k)
                  list.AddEntry(GetResListItem(kResItemTypeNames, k), k, 0, nullptr);
              const int32_t choice = list.Run(0);
              // A negative choice means the list was left, and the old value stays. The other
              // pickers on these tabs follow the same rule.
              if (choice >= 0)
                  m_record.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(choice));
              return false;
          });
    // The division is stored as its plain number from 0, unlike the printers, countdowns and
    // popups, which store number + 1 to keep 0 for none.
    Field(119, kRows[1], 236, kRows[2],
          Format("%s:\r%s", Res(kResDivision),
                 g_divisionTable.GetNameAt(m_record.GetUInt8(ItemRecord::kDivision))),
          [this] {
              const int32_t choice = g_divisionTable.PickFromList(kResYourChoice, 0, 0, 0);
              if (choice >= 0)
                  m_record.SetUInt8(ItemRecord::kDivision, static_cast<uint8_t>(choice));
              return false;
          });
    // The seven strips share the space from 60 to 145. The 7 is written out in the Edge calls, so
    // it must follow any change of kPrinterCount.
    for (int32_t i = 0; i < static_cast<int32_t>(ItemRecord::kPrinterCount); ++i) {
        const size_t offset = ItemRecord::kPrinters + static_cast<size_t>(i);
        char label[128];
        std::snprintf(label, sizeof label, "#%ld: %s", static_cast<long>(i) + 1,
                      PrinterText(m_record.GetUInt8(offset)));
        CButton* button =
            Field(119, Edge(60, 145, 7, static_cast<float>(i)), 236,
                  Edge(60, 145, 7, static_cast<float>(i + 1)), label, [this, offset] {
                      CPickList list(kResYourChoice, 2, 10);
                      list.AddEntry(Res(kResNone), 0, 0, nullptr);
                      // Unused printers are left out, but the entry still carries p + 1, so the
                      // third printer is stored as 3 even if the second is not in use.
                      for (int32_t p = 0; p < CLogicalPrinterTable::kCount; ++p)
                          if (m_printers->IsUsed(p))
                              list.AddEntry(m_printers->GetNameAt(p), p + 1, 0, nullptr);
                      list.AddEntry(Res(kResReceipt877), kPrinterReceipt, 0, nullptr);
                      const int32_t choice = list.Run(0);
                      if (choice >= 0)
                          m_record.SetUInt8(offset, static_cast<uint8_t>(choice));
                      return false;
                  });
        button->SetFontSize(3);
    }
    // Written directly, without EnterItemPrice, so a change here leaves the prices of the grid as
    // they are.
    CButton* regular = Field(
        3, kRows[5], 61, kRows[6],
        Format("%s:\r%s", Res(kResRegPrice),
               Money(m_record.GetFloat(ItemRecord::kRegularPrice), 1)),
        [this] {
            CKeypadBox pad(static_cast<int32_t>(kResRegularPriceTitle), "");
            float value = 0;
            if (AskAmount(pad, true, m_record.GetFloat(ItemRecord::kRegularPrice), false, &value))
                m_record.SetFloat(ItemRecord::kRegularPrice, value);
            return false;
        });
    regular->SetFontSize(3);

    // At least one column is shown and at most four. The width is a quarter of the grid in any
    // case, so with fewer levels the right part stays empty.
    const int32_t levels = ClampInt(1, g_settings.GetPriceLevelCount(), kLevels);
    const float w = (236.0f - 61.0f) / 4.0f;
    const float h = (288.0f - 174.0f) / 4.0f;
    for (int32_t level = 0; level < levels; ++level) {
        for (int32_t mode = 0; mode < kModes; ++mode) {
            const size_t offset = ItemRecord::PriceOffset(level, mode);
            // Edges are computed from the exact sizes, 43.75 by 28.5, and then truncated, so cells
            // meet without gaps. Level 1, mode 2 covers x 104 to 148 and y 231 to 259.
            CButton* cell = Add(61 + static_cast<int32_t>(static_cast<float>(level) * w),
                                174 + static_cast<int32_t>(static_cast<float>(mode) * h),
                                61 + static_cast<int32_t>(static_cast<float>(level + 1) * w),
                                174 + static_cast<int32_t>(static_cast<float>(mode + 1) * h),
                                kUiItemEditorFieldFill, kUiItemEditorFieldInk,
                                Money(m_record.GetFloat(offset), 1), [this, level, mode] {
                                    CKeypadBox pad(static_cast<int32_t>(kResPrice), "");
                                    const float current =
                                        m_record.GetFloat(ItemRecord::PriceOffset(level, mode));
                                    float value = 0;
                                    // Goes through EnterItemPrice because a price for mode 0 may
                                    // also fill the other modes and the regular price. The next
                                    // pass shows those cells changed as well.
                                    if (AskAmount(pad, true, current, false, &value))
                                        EnterItemPrice(m_record, level, mode, value);
                                    return false;
                                });
            cell->SetFontSize(3);
        }
        // A single column needs no number. With more, each is centred in the strip above the grid:
        // level 0 at x 61 + 21 = 82, y 145 + 14 = 159.
        if (levels > 1) {
            char number[16];
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(level) + 1);
            m_window->DrawTextCentred(
                61 + static_cast<int32_t>((static_cast<float>(level) + 0.5f) * w),
                145 + static_cast<int32_t>(h / 2), 5, GetUiColor(kUiItemEditorText), number, -1, 0);
        }
    }
    // The names stand level with the middle of their rows, mode 0 at y 174 + 14 = 188, in the
    // space to the left of the price cells.
    for (int32_t mode = 0; mode < kModes; ++mode)
        m_window->DrawText(5, 174 + static_cast<int32_t>((static_cast<float>(mode) + 0.5f) * h), 5,
                           GetUiColor(kUiItemEditorText), g_priceModeTable.GetNameAt(mode), -1, 0,
                           0);
}

void CItemEditor::BuildLinks() {
    m_window->FillRect(3, 174, 236, 288, GetUiColor(kUiItemEditorPricesFill), 0);
    // Each entry is a 16-bit number, hence the step of 2 bytes. The space is split into five
    // strips by a literal 5, which has to agree with kRemarkPageCount.
    for (int32_t i = 0; i < static_cast<int32_t>(ItemRecord::kRemarkPageCount); ++i) {
        const size_t offset = ItemRecord::kRemarkPages + 2 * static_cast<size_t>(i);
        char label[160];
        std::snprintf(label, sizeof label, "%s#%ld:\r%s", Res(kResRemark), static_cast<long>(i) + 1,
                      RemarkText(m_record.GetInt16(offset)));
        Field(3, Edge(31, 174, 5, static_cast<float>(i)), 119,
              Edge(31, 174, 5, static_cast<float>(i + 1)), label, [this, offset] {
                  int32_t choice = PickPage(true);
                  if (choice < 0)
                      return false;
                  // A modifier is stored as the negated number. "None" is not asked about, since 0
                  // has no sign to carry the answer.
                  if (choice != 0 && AskYes(kResIsModifier))
                      choice = -choice;
                  m_record.SetInt16(offset, static_cast<int16_t>(choice));
                  return false;
              });
    }
    for (int32_t i = 0; i < 2; ++i) {
        // One signed byte: popup number + 1, negated for a modifier. Popup 6 is stored as 7, or as
        // -7 when marked. The magnitude has to fit 127, which limits how many popups can be
        // stored.
        const size_t offset = ItemRecord::kPopups + static_cast<size_t>(i);
        const int32_t value = m_record.GetInt8(offset);
        const char* text = Res(kResNone);
        if (value >= 1 && value <= CPopupTable::kCount)
            text = g_popupTable.GetNameAt(value - 1);
        else if (value <= -1 && value >= -CPopupTable::kCount)
            text = Format("* %s%s", g_popupTable.GetNameAt(-value - 1), "");
        char label[160];
        std::snprintf(label, sizeof label, "%s#%ld:\r%s", Res(kResPopup), static_cast<long>(i) + 1,
                      text);
        Field(119, Edge(31, 88, 2, static_cast<float>(i)), 236,
              Edge(31, 88, 2, static_cast<float>(i + 1)), label, [this, offset] {
                  CPickList list(kResYourChoice, 2, 10);
                  list.AddEntry(Res(kResNone), 0, 0, nullptr);
                  for (int32_t p = 0; p < CPopupTable::kCount; ++p)
                      if (g_popupTable.IsUsed(p))
                          list.AddEntry(g_popupTable.GetNameAt(p), p + 1, 0, nullptr);
                  int32_t choice = list.Run(0);
                  if (choice < 0)
                      return false;
                  if (choice != 0 && AskYes(kResIsModifier))
                      choice = -choice;
                  m_record.SetInt8(offset, static_cast<int8_t>(choice));
                  return false;
              });
    }
    // Uses the page numbering of the remark pages but without a modifier mark, so a negative value
    // is shown as none and the handler does not ask.
    const int32_t next = m_record.GetInt16(ItemRecord::kNextScreen);
    Field(119, kRows[3], 236, kRows[4],
          Format("%s:\r%s", Res(kResNextScreen),
                 next >= 1 && next <= g_settings.GetMenuCount() * 100 ? PageName(next)
                                                                      : Res(kResNone)),
          [this] {
              const int32_t choice = PickPage(true);
              if (choice >= 0)
                  m_record.SetInt16(ItemRecord::kNextScreen, static_cast<int16_t>(choice));
              return false;
          });
    Field(119, kRows[4], 236, kRows[5],
          Format("%s:\r%s", Res(kResOrderStatus),
                 GetResListItem(kResOrderStatusNames, m_record.GetUInt8(ItemRecord::kOrderStatus))),
          [this] {
              CPickList list(kResYourChoice, 2, 10);
              // Three states are offered, fixed here rather than taken from the length of the name
              // list as for the item type.
              for (int32_t k = 0; k < 3; ++k)
                  list.AddEntry(GetResListItem(kResOrderStatusNames, k), k, 0, nullptr);
              const int32_t choice = list.Run(0);
              if (choice >= 0)
                  m_record.SetUInt8(ItemRecord::kOrderStatus, static_cast<uint8_t>(choice));
              return false;
          });
    // Countdown number + 1, with 0 for none. A value beyond the table also shows as none, which
    // keeps the name lookup in range.
    const int32_t countdown = m_record.GetUInt8(ItemRecord::kCountdown);
    Field(119, kRows[5], 236, kRows[6],
          Format("%s:\r%s", Res(kResCountdowns),
                 countdown >= 1 && countdown <= CCountdownTable::kCount
                     ? g_countdownTable.GetNameAt(countdown - 1)
                     : Res(kResNone)),
          [this] {
              CPickList list(kResYourChoice, 2, 10);
              list.AddEntry(Res(kResNone), 0, 0, nullptr);
              for (int32_t c = 0; c < CCountdownTable::kCount; ++c)
                  if (g_countdownTable.IsUsed(c))
                      list.AddEntry(g_countdownTable.GetNameAt(c), c + 1, 0, nullptr);
              const int32_t choice = list.Run(0);
              if (choice >= 0)
                  m_record.SetUInt8(ItemRecord::kCountdown, static_cast<uint8_t>(choice));
              return false;
          });
    const int32_t levels = ClampInt(1, g_settings.GetPriceLevelCount(), kLevels);
    const float h = (288.0f - 174.0f) / 4.0f;
    // One byte per price level, holding the list number + 1. Rows are a quarter of the area high
    // however many levels are in use: level 1 lies between y 202 and 231.
    for (int32_t level = 0; level < levels; ++level) {
        const size_t offset = ItemRecord::kRemarkQuantities + static_cast<size_t>(level);
        const int32_t value = m_record.GetUInt8(offset);
        const int32_t y1 = 174 + static_cast<int32_t>(static_cast<float>(level) * h);
        const int32_t y2 = 174 + static_cast<int32_t>(static_cast<float>(level + 1) * h);
        char caption[128];
        std::snprintf(caption, sizeof caption, "%s %s", Res(kResQuantityRemark),
                      g_settings.GetPriceLevelName(level, 1));
        m_window->DrawText(5, (y1 + y2) / 2, 5, GetUiColor(kUiItemEditorText), caption, -1, 0, 0);
        Field(80, y1, 236, y2,
              value >= 1 && value <= CRemarkQuantityTable::kCount
                  ? g_remarkQuantityTable.GetNameAt(value - 1)
                  : Res(kResNone),
              [this, offset] {
                  CPickList list(static_cast<int32_t>(kResQuantityRemark), 2, 10);
                  list.AddEntry(Res(kResNone), 0, 0, nullptr);
                  for (int32_t l = 0; l < CRemarkQuantityTable::kCount; ++l)
                      if (g_remarkQuantityTable.IsUsed(l))
                          list.AddEntry(g_remarkQuantityTable.GetNameAt(l), l + 1, 0, nullptr);
                  const int32_t choice = list.Run(0);
                  if (choice >= 0)
                      m_record.SetUInt8(offset, static_cast<uint8_t>(choice));
                  return false;
              });
    }
}

void CItemEditor::BuildOptions() {
    // One tick box, described as data so that a single loop can draw and flip them all. Bytes
    // without a bit are treated as plain on/off values.
    struct Box {
        int32_t column; // of the three-column grid
        int32_t row;
        uint32_t label;
        size_t offset;
        uint8_t bit;    // 0 = the whole byte flips between 0 and 1
        // For options whose stored value means "off". Here 0 shows a tick, and a press stores 1 or
        // sets the bit, which removes the tick.
        bool whenClear; // ticked when the byte is 0 or the bit is clear
    };
    const Box boxes[] = {
        {0, 1, kResAvailable, ItemRecord::kAvailable, 0, false},
        {0, 2, kResOnReport, ItemRecord::kOnReport, 0, true},
        {0, 3, kResOnInvoice, ItemRecord::kOnInvoice, 0, true},
        {0, 4, kResOnInvoice, ItemRecord::kSecondInvoiceOption, 0, false},
        {0, 5, kResCompile, ItemRecord::kCompile, 0, false},
        {0, 6, kResDoubleWidth, ItemRecord::kDoubleWidth, 0, false},
        {0, 7, kResRed, ItemRecord::kOptions, 0x01, false},
        {0, 8, kResDecimalQuantity, ItemRecord::kDecimalQuantity, 0, false},
        {0, 9, kResAskQuantity, ItemRecord::kAskQuantity, 0, false},
        {1, 1, kResTip, ItemRecord::kTipOptions, 0x01, true},
        {1, 2, kResTipDeclaration, ItemRecord::kTipOptions, 0x02, true},
        {1, 3, kResRound, ItemRecord::kOptions, 0x08, true},
        {1, 4, kResNoBatchPrint, ItemRecord::kNoBatchPrint, 0x01, false},
        {1, 5, kResInventoryLink, ItemRecord::kOptions, 0x20, false},
        {1, 6, kResPackage, ItemRecord::kOptions, 0x40, false},
        {1, 7, kResFullSizeInvoice, ItemRecord::kOptions, 0x10, false},
    };
    for (const Box& b : boxes) {
        const uint8_t byte = m_record.GetUInt8(b.offset);
        // A byte of 0 gives set = false; with whenClear true the two differ and the box is ticked.
        // A new option needs just a line in the table, as long as its grid cell is free.
        const bool set = b.bit == 0 ? byte != 0 : (byte & b.bit) != 0;
        Check(kColumns3[b.column], kRows[b.row], kColumns3[b.column + 1], kRows[b.row + 1], b.label,
              set != b.whenClear, [this, b] {
                  if (b.bit == 0)
                      FlipByte(b.offset);
                  else
                      FlipBit(b.offset, b.bit);
              });
    }
    // Each tax gets 40 units of height, 20 for its name and 20 for its quantity box, so the space
    // from 31 to 231 holds five.
    const float h = (231.0f - 31.0f) / 5.0f;
    int32_t row = 0;
    for (int32_t t = 0; t < static_cast<int32_t>(ItemRecord::kTaxCount); ++t) {
        if (!g_taxTable.IsDefined(t))
            continue;
        // The place in the record follows the tax number, the place on the screen the count of
        // defined taxes. If taxes 0 and 2 are defined, tax 2 is drawn in row 1, from y 71 to 111,
        // and still edits the byte of tax 2.
        const size_t offset = ItemRecord::kTaxFlags + static_cast<size_t>(t);
        const uint8_t flags = m_record.GetUInt8(offset);
        const float top = 31.0f + static_cast<float>(row) * h;
        const int32_t y0 = static_cast<int32_t>(top);
        const int32_t y1 = static_cast<int32_t>(top + 0.5f * h);
        const int32_t y2 = static_cast<int32_t>(top + h);
        // Built with Add because Check takes a resource id, while this label is the tax's own
        // name.
        CButton* name = Add(159, y0, 236, y1, kUiOptionFill, kUiOptionInk, g_taxTable.GetNameAt(t),
                            [this, offset] {
                                FlipBit(offset, 0x01);
                                return false;
                            });
        name->SetCheckImage((flags & 0x01) != 0 ? 1 : 0);
        Check(159, y1, 236, y2, kResTaxQuantity, (flags & 0x02) != 0,
              [this, offset] { FlipBit(offset, 0x02); });
        ++row;
    }
    char label[128];
    // The byte holds the number of items minus one, so a stored 0 is shown as 1.
    // StoreItemTaxQuantity makes the opposite step.
    std::snprintf(label, sizeof label, "%d %s", m_record.GetUInt8(ItemRecord::kTaxQuantity) + 1,
                  Res(kResItemsPerTax));
    Add(159, kRows[8], 236, kRows[9], kUiOptionFill, kUiOptionInk, label, [this] {
        int32_t typed = 0;
        if (AskInteger(kResItemsPerTax, 3, &typed))
            StoreItemTaxQuantity(m_record, typed);
        return false;
    });
    // A switch of its own, so turning it off does not lose the number of items entered above.
    Check(159, kRows[9], 236, kRows[10], kResActivateTaxQuantity,
          (m_record.GetUInt8(ItemRecord::kTaxQuantityOn) & 0x01) != 0,
          [this] { FlipBit(ItemRecord::kTaxQuantityOn, 0x01); });
}

void CItemEditor::BuildBeatClock() {
    Check(3, kRows[1], 236, kRows[2], kResUseBeatClock,
          (m_record.GetUInt8(ItemRecord::kTimePriceOn) & 0x01) != 0,
          [this] { FlipBit(ItemRecord::kTimePriceOn, 0x01); });
    const struct {
        int32_t x1, x2;
        uint32_t label;
        size_t offset;
    } times[] = {{3, 119, kResFrom, ItemRecord::kTimeFrom},
                 {119, 236, kResTo, ItemRecord::kTimeTo}};
    for (const auto& t : times) {
        // Minutes since midnight: 1110 is shown as 18:30, and 65 as 1:05 through the two-digit
        // minute format.
        const int32_t v = m_record.GetInt16(t.offset);
        char label[128];
        std::snprintf(label, sizeof label, "%s: %ld:%02ld", Res(t.label), static_cast<long>(v / 60),
                      static_cast<long>(v % 60));
        // Copied out of the loop's table so that the handler can hold the values after this method
        // has returned.
        const size_t offset = t.offset;
        const uint32_t labelResId = t.label;
        Field(t.x1, kRows[2], t.x2, kRows[3], label, [this, offset, labelResId] {
            int32_t minutes = 0;
            if (AskTimeOfDay(labelResId, &minutes))
                m_record.SetInt16(offset, static_cast<int16_t>(minutes));
            return false;
        });
    }
    const struct {
        int32_t row;
        uint32_t label;
        size_t offset;
    } amounts[] = {{3, kResStartPrice, ItemRecord::kStartPrice},
                   {4, kResVariance, ItemRecord::kVariance}};
    for (const auto& a : amounts) {
        const size_t offset = a.offset;
        const uint32_t labelResId = a.label;
        Field(3, kRows[a.row], 236, kRows[a.row + 1],
              Format("%s: %s", Res(a.label), Money(m_record.GetFloat(offset), 0)),
              [this, offset, labelResId] {
                  CKeypadBox pad(TitleOf(labelResId), "");
                  float value = 0;
                  // Both amounts may be negative, so the "Negative" button is offered here, while
                  // the price keypads go without it. The current amount is not offered, hence the
                  // unused 0.
                  if (AskAmount(pad, false, 0, true, &value))
                      m_record.SetFloat(offset, value);
                  return false;
              });
    }
    char label[128];
    std::snprintf(label, sizeof label, "%s: %ld", Res(kResMinutes),
                  static_cast<long>(m_record.GetInt16(ItemRecord::kStepMinutes)));
    Field(3, kRows[5], 236, kRows[6], label, [this] {
        int32_t typed = 0;
        // Four digits give at most 9999, which fits the 16-bit field.
        if (AskInteger(kResMinutes, 4, &typed))
            m_record.SetInt16(ItemRecord::kStepMinutes, static_cast<int16_t>(typed));
        return false;
    });
}

// Saves after a confirmation and closes the screen. A "no" returns false, so the screen goes on
// with the edits intact.
bool CItemEditor::Save() {
    if (!AskYes(kResDoYouAcceptThisTransaction))
        return false;
    // A record without a name is still sent, but without its state being set to 1 here.
    if (m_item.HasName()) {
        m_record.SetInt32(ItemRecord::kState, 1);
        // A new item has no number yet, so the record itself carries the menu it was created for.
        if (m_id < 0)
            m_record.SetUInt8(ItemRecord::kNewItemMenu, static_cast<uint8_t>(m_menu));
    }
    // The screen closes in every case; a refusal is said first, so that the
    // manager knows the item was not stored.
    if (m_item.PutItem(m_id, m_position) == 0)
        ShowMessageRes(kResNotAvailable, 0);
    // Comes after the item was sent, so that the download can bring the result back; it also runs
    // when the item was refused.
    g_referenceData.Download(0, 0);
    return true;
}

bool CItemEditor::Delete() {
    if (!AskYes(kResDoYouAcceptThisTransaction))
        return false;
    // An item opened from a place on a menu is deleted through that place, given as the position
    // within its menu and then the menu number. Otherwise the item number is used, which is not
    // negative because the button is missing for new items.
    if (InRange(0, m_position, CItemTable::kPositionCount - 1) != 0)
        m_item.DeleteItemFromScreen(m_position % CItemTable::kPositionsPerMenu,
                                    m_position / CItemTable::kPositionsPerMenu);
    else
        m_item.DeleteItem(m_id);
    g_referenceData.Download(0, 0);
    return true;
}

// Each pass builds a window and its buttons, waits for one input, carries out at most one handler
// and discards everything again. Handlers therefore need not redraw: they change the record or
// m_tab and return. The result is 1 however the screen was ended.
int32_t CItemEditor::Run() {
    m_printers = std::make_unique<CLogicalPrinterTable>();
    for (;;) {
        m_window = std::make_unique<CScreenWindow>(0, 1, 0, 0);
        // The background must come before the Build methods, which paint their areas and texts at
        // once. The buttons are merely collected there and drawn after the whole tab is ready.
        m_window->FillRect(3, 31, 236, 288, GetUiColor(kUiItemEditorBackground), 0);
        switch (m_tab) {
        case 0:
            BuildConfig();
            break;
        case 1:
            BuildLinks();
            break;
        case 2:
            BuildOptions();
            break;
        default:
            BuildBeatClock();
            break;
        }
        BuildTabRow();
        BuildBottomRow();
        for (Action& a : m_actions)
            a.button->Draw();
        WaitForInput(1, 0);
        bool ended = false;
        for (Action& a : m_actions) {
            if (a.button->IsClicked()) {
                // The handler belongs to an entry of m_actions, so it must not add or clear
                // actions while it runs. The loop stops after it, so one input sets off one
                // handler.
                ended = a.run();
                break;
            }
        }
        // The buttons refer to the window, so they are deleted before it.
        m_actions.clear();
        m_window.reset();
        if (ended)
            return 1;
    }
}

} // namespace

// Stores a price and, for the first price of a level, spreads it. If 5.00 is entered for mode 0
// while modes 1 to 3 are 0, all three become 5.00, and so does a regular price of 0. If mode 2
// already holds 4.50, just mode 0 changes.
void EnterItemPrice(ItemRecord& record, int32_t level, int32_t mode, float price) {
    level = ClampInt(0, level, kLevels - 1);
    mode = ClampInt(0, mode, kModes - 1);
    record.SetFloat(ItemRecord::PriceOffset(level, mode), price);
    if (mode != 0)
        return;
    // All other modes are checked before any is written: a single price already set stops the
    // spreading, so prices entered by hand are not overwritten.
    for (int32_t m = 1; m < kModes; ++m)
        if (record.GetFloat(ItemRecord::PriceOffset(level, m)) != 0.0f)
            return;
    for (int32_t m = 1; m < kModes; ++m)
        record.SetFloat(ItemRecord::PriceOffset(level, m), price);
    // Reached only after a spread, and an existing regular price is kept.
    if (record.GetFloat(ItemRecord::kRegularPrice) == 0.0f)
        record.SetFloat(ItemRecord::kRegularPrice, price);
}

// Clamping before the subtraction keeps the result within a byte: 12 is stored as 11, 255 as 254,
// and 0 or a negative number as 0, which stands for one item.
void StoreItemTaxQuantity(ItemRecord& record, int32_t typed) {
    record.SetUInt8(ItemRecord::kTaxQuantity, static_cast<uint8_t>(ClampInt(1, typed, 255) - 1));
}

// Opens an existing item by number, or a new one for a position or menu, and returns 1 once the
// screen was left. A result of 0 means it was not opened. A valid id takes precedence, and code is
// then ignored.
int32_t EditItemScreen(CSaleItem& item, int32_t id, int32_t position, int32_t menu,
                       const char* code) {
    if (InRange(0, id, CItemTable::kItemCount - 1) != 0) {
        g_itemTable.GetItem(id, item);
    } else if (InRange(0, position, CItemTable::kPositionCount - 1) != 0 ||
               InRange(0, menu, 15) != 0) {
        item.ResetRecord();
        // An empty record has not been fetched from anywhere, so it is marked as loaded by hand;
        // without this the check below would refuse new items.
        item.SetLoaded();
        if (code != nullptr) {
            char cut[24];
            // Keeps the code to the 19 characters that the PLU field of the screen allows.
            std::snprintf(cut, sizeof cut, "%.19s", code);
            item.Record().SetText(ItemRecord::kCode, ItemRecord::kCodeSize, cut);
        }
    } else {
        return 0;
    }
    // Concerns existing items: the lookup by number may have left the item without data.
    if (!item.IsLoaded())
        return 0;
    CItemEditor editor(item, id, position, menu);
    // Items on a protected page are changed only with the right to edit them.
    const int32_t menuCount = g_settings.GetMenuCount();
    // The upper bound is the number of menus in use, which keeps m below that number when it
    // indexes the page tables. An item without a position has no page to look up.
    if (InRange(0, position, menuCount * CItemTable::kPositionsPerMenu - 1) != 0) {
        const int32_t m = position / CItemTable::kPositionsPerMenu;
        const int32_t page = (position % CItemTable::kPositionsPerMenu) / CItemTable::kSlotsPerPage;
        if (g_menuPageTables[m] != nullptr && g_menuPageTables[m]->IsByte27Set(page) &&
            !g_employeeTable.MayEditItems(CEmployeeTable::kCurrent)) {
            ShowMessageRes(kResNotAvailable, 0);
            return 0;
        }
    }
    return editor.Run();
}
