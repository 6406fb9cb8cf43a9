/*
 * Keeps the key pages of one menu as fixed-size records and reads the properties of their cells
 * straight from the record bytes. The cell getters find the page through Page and the cell's
 * offset through Cell, then add the offset of the field. GetCellAction decodes what a key does and
 * leaves the argument in m_lastArgument, shared by the whole set, so it has to be read before
 * another cell is decoded. Spans are cut to the used area of the page, and MarkCovered builds on
 * that to find the cells hidden under larger keys.
 */
#include "catalogue/KeyPageSet.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PriceModeTable.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "order/OrderDocument.h"
#include "widgets/IconLibrary.h"

#include <cstdio>
#include <cstring>

namespace {

// The argument of the promotion keys: a percentage 1..99, 0 meaning 100.
int32_t PromoPercent(int32_t value) {
    // 0 gives 100, 15 stays 15 and 150 becomes 99.
    return value == 0 ? 100 : ClampInt(1, value, 99);
}

} // namespace

// The index is clamped before it goes into the file name, so each set keeps to one of sixteen
// files: set 3 uses file1203.dat.
CKeyPageSet::CKeyPageSet(int32_t setIndex)
    : CRecordTable(0, kPageCount, 0), m_setIndex(ClampInt(0, setIndex, 15)),
      m_pages(MakeZeroedRecords<KeyPageRecord>(kPageCount)) {
    std::snprintf(m_fileName, sizeof m_fileName, "file12%02ld.dat", static_cast<long>(m_setIndex));
}

CKeyPageSet::~CKeyPageSet() = default;

// Returns a reference into the stored pages, so writing through it changes the set itself.
KeyPageRecord& CKeyPageSet::Page(int32_t page) {
    return m_pages[MapIndex(page, 0, 0)];
}

uint8_t* CKeyPageSet::GetRecord(int32_t page) {
    return Page(page).Bytes();
}

// Gives the start of the first record. Save writes kDataSize bytes from here, which relies on the
// records lying one after another in memory.
uint8_t* CKeyPageSet::GetData() {
    return m_pages[0].Bytes();
}

void CKeyPageSet::Save() {
    SaveCacheFileLater(m_fileName, GetData(), kDataSize);
}

void CKeyPageSet::Load() {
    LoadFromDataFile(m_fileName);
}

const char* CKeyPageSet::GetName(int32_t page) {
    return NameFromField(Page(page).Bytes() + KeyPageRecord::kName, KeyPageRecord::kNameSize);
}

// Gives the cell's byte offset from the start of the page record. A column or row outside the grid
// is moved to the nearest edge cell, so the offset stays inside the record.
size_t CKeyPageSet::Cell(int32_t column, int32_t row) {
    return KeyPageRecord::CellOffset(ClampInt(0, column, KeyPageRecord::kColumns - 1),
                                     ClampInt(0, row, KeyPageRecord::kRows - 1));
}

// The text is returned in a scratch buffer that later calls may reuse; copy it if it has to be
// kept.
const char* CKeyPageSet::CellText(int32_t page, size_t cell, size_t field) {
    char* out = NextScratchBuffer();
    Page(page).CopyText(cell + field, KeyCellRecord::kTextSize, out, kScratchBufferSize);
    return out;
}

// A page that is still all zeros counts as one row, so callers can divide by the result.
int32_t CKeyPageSet::GetRowsUsed(int32_t page) {
    return ClampInt(1, Page(page).GetInt8(KeyPageRecord::kRowsUsed), KeyPageRecord::kRows);
}

int32_t CKeyPageSet::GetColumnsUsed(int32_t page) {
    return ClampInt(1, Page(page).GetInt8(KeyPageRecord::kColumnsUsed), KeyPageRecord::kColumns);
}

bool CKeyPageSet::IsInvoiceAssignPage(int32_t page) {
    return Page(page).GetUInt8(KeyPageRecord::kInvoiceAssign) == 1;
}

// Turns the cell's kind byte and 16-bit value into an action. Kinds that stand for a numbered
// choice put that number in m_lastArgument, and others pass the stored value on.
int32_t CKeyPageSet::GetCellAction(int32_t page, int32_t column, int32_t row) {
    const KeyPageRecord& record = Page(page);
    const size_t cell = Cell(column, row);
    const int32_t k = record.GetUInt8(cell + KeyCellRecord::kActionKind);
    const int32_t v = record.GetUInt16(cell + KeyCellRecord::kValue);
    // Cleared first, so that an action without an argument does not leave the one of the cell
    // decoded before.
    m_lastArgument = 0;
    if (k == 0) {
        if (v == 0)
            return KeyActionNone;
        // Kind 0 shares one value between two targets. 1 to 63999 is an item index plus one, so 1
        // means item 0; from 64000 up it is a menu screen, so 64205 gives the argument 205.
        if (v < 64000) {
            m_lastArgument = v - 1;
            return KeyActionMenuItem;
        }
        m_lastArgument = v - 64000;
        return KeyActionMenuScreen;
    }
    // Ten kinds give the selections 0 to 9: kind 5 is selection 2.
    if (k >= 3 && k <= 12) {
        m_lastArgument = k - 3;
        return KeyActionServiceSelection;
    }
    if (k >= 20 && k <= 23) {
        m_lastArgument = k - 20;
        return KeyActionModeSelection;
    }
    // These two ranges are turned into actions by adding an offset, so the matching KeyAction
    // values must stay consecutive and in this order. Kind 27 is the agenda link action plus 2.
    if (k >= 25 && k <= 29)
        return KeyActionReservationAgendaLink + (k - 25);
    if (k >= 35 && k <= 44)
        return KeyActionSaveOrder + (k - 35);
    switch (k) {
    case 1:
        m_lastArgument = v;
        return KeyActionEmployeeSelection;
    case 2:
        return KeyActionComment;
    case 13:
        return KeyActionOpenCashDrawer;
    case 14:
        m_lastArgument = PromoPercent(v);
        return KeyActionNextItemPromo;
    case 15:
        m_lastArgument = v;
        return KeyActionGroupSelection;
    case 16:
        m_lastArgument = v;
        return KeyActionGroupJump;
    case 17:
        return KeyActionPaymentButton;
    case 18:
        return KeyActionReceiptButton;
    case 19:
        m_lastArgument = PromoPercent(v);
        return KeyActionPromoModeToggle;
    case 24:
        m_lastArgument = PromoPercent(v);
        return KeyActionPromoPlusModeToggle;
    case 30:
        m_lastArgument = v;
        return KeyActionPriceLevelChange;
    case 31:
        return KeyActionShowCurrentMode;
    case 32:
        return KeyActionShowCurrentPriceLevel;
    case 33:
        m_lastArgument = v;
        return KeyActionBarSize;
    case 34:
        m_lastArgument = v;
        return KeyActionBarMemory;
    // An unknown kind acts as an empty key, with argument 0.
    default:
        return KeyActionNone;
    }
}

// Decodes the cell only for its side effect on m_lastArgument.
int32_t CKeyPageSet::GetCellArgument(int32_t page, int32_t column, int32_t row) {
    GetCellAction(page, column, row);
    return m_lastArgument;
}

// Picks the caption in order: both stored lines, then the current mode or price level, then the
// name of the item or menu page, and last the first line alone. A resolve of 0 skips the name
// lookup, as does a forced description.
const char* CKeyPageSet::GetCellCaption(int32_t page, int32_t column, int32_t row,
                                        int32_t resolve) {
    const KeyPageRecord& record = Page(page);
    const size_t cell = Cell(column, row);
    // A second line wins over everything: the key shows its two lines.
    if (!record.IsTextEmpty(cell + KeyCellRecord::kLine2)) {
        char* out = NextScratchBuffer();
        char line1[KeyCellRecord::kLineSize];
        char line2[KeyCellRecord::kLineSize];
        record.CopyText(cell + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, line1,
                        sizeof line1);
        record.CopyText(cell + KeyCellRecord::kLine2, KeyCellRecord::kLineSize, line2,
                        sizeof line2);
        std::snprintf(out, kScratchBufferSize, "%.24s\r%.24s", line1, line2);
        return out;
    }
    const int32_t action = GetCellAction(page, column, row);
    // Copied at once, because decoding another cell of this set would overwrite the member.
    const int32_t argument = m_lastArgument;
    if (action == KeyActionShowCurrentMode)
        return g_priceModeTable.GetNameAt(g_priceModeTable.GetCurrentMode());
    if (action == KeyActionShowCurrentPriceLevel)
        return g_settings.GetPriceLevelName(g_orderDoc.GetPriceLevel(), 0);
    if (resolve != 0 && !HasForcedDescription(page, column, row)) {
        if (action == KeyActionMenuItem)
            return g_itemTable.GetNameAt(argument);
        // Only the last two digits pick the page, so argument 205 shows the name of page 5, taken
        // from the table of this set's own menu. Without such a table the first line is used.
        if (action == KeyActionMenuScreen && m_setIndex < g_settings.GetMenuCount() &&
            g_menuPageTables[m_setIndex] != nullptr)
            return g_menuPageTables[m_setIndex]->GetNameAt(argument % 100);
    }
    char* out = NextScratchBuffer();
    record.CopyText(cell + KeyCellRecord::kLine1, KeyCellRecord::kLineSize - 1, out,
                    kScratchBufferSize);
    return out;
}

int32_t CKeyPageSet::GetCellColour(int32_t page, int32_t column, int32_t row) {
    const KeyPageRecord& record = Page(page);
    const size_t cell = Cell(column, row);
    // Read as a signed byte: 0 to 15 is a palette entry, and another value, such as -1, selects
    // the cell's custom colour, which is converted to the display's format.
    const int32_t index = record.GetInt8(cell + KeyCellRecord::kColourIndex);
    if (index >= 0 && index <= 15)
        return GetPaletteColor(index);
    return ColorRefToRgb565(record.GetInt32(cell + KeyCellRecord::kCustomColour));
}

// Stored in tenths, so 25 is 2.5. The editor takes 0 as a request for the page's default size.
float CKeyPageSet::GetCellFontSize(int32_t page, int32_t column, int32_t row) {
    return static_cast<float>(
               Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kFontSizeTenths)) /
           10.0f;
}

int32_t CKeyPageSet::GetCellRowSpan(int32_t page, int32_t column, int32_t row) {
    row = ClampInt(0, row, KeyPageRecord::kRows - 1);
    const int32_t span = Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kSpan);
    // The high four bits hold the rows beyond the first, so a span byte of 0x21 means 3 rows and 2
    // columns. The result is cut at the last used row: from row 3 of 5, at most 2 rows remain.
    return ClampInt(1, (span >> 4) + 1, GetRowsUsed(page) - row);
}

int32_t CKeyPageSet::GetCellColumnSpan(int32_t page, int32_t column, int32_t row) {
    column = ClampInt(0, column, KeyPageRecord::kColumns - 1);
    const int32_t span = Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kSpan);
    // The low four bits hold the columns beyond the first, cut at the last used column in the same
    // way.
    return ClampInt(1, (span & 0x0F) + 1, GetColumnsUsed(page) - column);
}

// Fills covered[column][row]. The key that spreads is not marked itself, and a covered cell's own
// span is ignored. On a 3 by 3 page, a span byte of 0x11 in cell (0,0) marks (0,1), (1,0) and
// (1,1).
void CKeyPageSet::MarkCovered(int32_t page,
                              bool covered[KeyPageRecord::kColumns][KeyPageRecord::kRows]) {
    // The size is spelled out because an array parameter is a pointer, and sizeof covered would
    // not give the size of the grid.
    std::memset(covered, 0, sizeof(bool) * KeyPageRecord::kColumns * KeyPageRecord::kRows);
    const int32_t columns = GetColumnsUsed(page);
    const int32_t rows = GetRowsUsed(page);
    // In column order, a key not under an earlier one spreads its block; the
    // spans are clamped to the used area, so the block stays inside it.
    for (int32_t c = 0; c < columns; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            if (covered[c][r])
                continue;
            const int32_t columnSpan = GetCellColumnSpan(page, c, r);
            const int32_t rowSpan = GetCellRowSpan(page, c, r);
            for (int32_t dc = 0; dc < columnSpan; ++dc)
                for (int32_t dr = 0; dr < rowSpan; ++dr)
                    if (dc != 0 || dr != 0)
                        covered[c + dc][r + dr] = true;
        }
    }
}

// Works out the whole page to answer for one cell; code that needs many cells, such as
// GetObligatoryCount, calls MarkCovered once instead.
bool CKeyPageSet::IsCellCovered(int32_t page, int32_t column, int32_t row) {
    bool covered[KeyPageRecord::kColumns][KeyPageRecord::kRows];
    MarkCovered(page, covered);
    return covered[ClampInt(0, column, KeyPageRecord::kColumns - 1)]
                  [ClampInt(0, row, KeyPageRecord::kRows - 1)];
}

// The stored count applies only when at least one visible key is marked obligatory. Otherwise the
// result is 0, even if the page holds a count, and a stored 12 is returned as 10.
int32_t CKeyPageSet::GetObligatoryCount(int32_t page) {
    bool covered[KeyPageRecord::kColumns][KeyPageRecord::kRows];
    MarkCovered(page, covered);
    const int32_t columns = GetColumnsUsed(page);
    const int32_t rows = GetRowsUsed(page);
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r)
            if (!covered[c][r] && IsCellObligatory(page, c, r))
                return ClampInt(0, Page(page).GetUInt8(KeyPageRecord::kObligatoryCount), 10);
    return 0;
}

bool CKeyPageSet::IsCellAvailable(int32_t page, int32_t column, int32_t row) {
    return Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kAvailable) == 1;
}

bool CKeyPageSet::IsCellObligatory(int32_t page, int32_t column, int32_t row) {
    return (Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kFlags) &
            KeyCellRecord::kFlagObligatory) != 0;
}

bool CKeyPageSet::HasForcedDescription(int32_t page, int32_t column, int32_t row) {
    return (Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kFlags) &
            KeyCellRecord::kFlagForcedDescription) != 0;
}

// An icon needs both the flag and a name in the text field.
bool CKeyPageSet::HasCellIcon(int32_t page, int32_t column, int32_t row) {
    const KeyPageRecord& record = Page(page);
    const size_t cell = Cell(column, row);
    return record.GetUInt8(cell + KeyCellRecord::kShowIcon) == 1 &&
           !record.IsTextEmpty(cell + KeyCellRecord::kText);
}

CImage* CKeyPageSet::GetCellIcon(int32_t page, int32_t column, int32_t row) {
    return g_iconLibrary.FindIcon(CellText(page, Cell(column, row), KeyCellRecord::kText));
}

// The placement is the low two bits, 0 to 3, of the byte that also holds the obligatory and forced
// description flags.
int32_t CKeyPageSet::GetCellIconPlacement(int32_t page, int32_t column, int32_t row) {
    return Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kFlags) & 0x03;
}

// Reads the same text field that names the icon, here as an amount, so its meaning depends on the
// kind of key.
double CKeyPageSet::GetCellAmount(int32_t page, int32_t column, int32_t row) {
    return ParseAmount(NarrowToWide(CellText(page, Cell(column, row), KeyCellRecord::kText)));
}

int32_t CKeyPageSet::GetCellPosition(int32_t page, int32_t column, int32_t row) {
    return ClampInt(0, Page(page).GetInt16(Cell(column, row) + KeyCellRecord::kPosition), 3999);
}

// Only the exact text NOPASS, in capitals, turns the password off.
bool CKeyPageSet::NeedsPassword(int32_t page, int32_t column, int32_t row) {
    return std::strcmp(CellText(page, Cell(column, row), KeyCellRecord::kText), "NOPASS") != 0;
}

int32_t CKeyPageSet::GetCellAgendaDay(int32_t page, int32_t column, int32_t row) {
    return Page(page).GetInt32(Cell(column, row) + KeyCellRecord::kAgendaDay);
}

// Stored one higher than the index returned: 1 gives entry 0, and 0 gives -1.
int32_t CKeyPageSet::GetCellAgendaEntry(int32_t page, int32_t column, int32_t row) {
    return Page(page).GetInt16(Cell(column, row) + KeyCellRecord::kAgendaEntry) - 1;
}

int32_t CKeyPageSet::GetCellAutoItem(int32_t page, int32_t column, int32_t row) {
    return Page(page).GetUInt8(Cell(column, row) + KeyCellRecord::kAutoItem);
}
