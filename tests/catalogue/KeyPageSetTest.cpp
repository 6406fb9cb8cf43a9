// Key pages against the bytes of their records: the cell layout, the action
// codes, spans and covered cells, captions, the obligatory count, the cell
// accessors and the cache file of each menu.
#include "CatalogueTestSupport.h"
#include "support/DataFolder.h"

#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PriceModeTable.h"
#include "display/Colours.h"
#include "order/OrderDocument.h"
#include "sampledata/SampleItems.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Bytes of one page record: a 25-byte name, 200 cells of 110 bytes up to offset 22025, then the
// page's own fields. The tests spell the offsets out as numbers so that a changed record layout
// shows up as a failure.
constexpr size_t kPage = 22059;

// The raw bytes of cell (c, r) of a page, at the offsets of the file format.
uint8_t* CellBytes(CKeyPageSet& set, int32_t page, int32_t column, int32_t row) {
    // Cells are stored column by column, with 20 rows reserved per column however few are used:
    // cell (1, 0) starts at 25 + 20 x 110 = 2225. Nothing is clamped here, so callers must pass a
    // page, column and row that exist.
    return set.GetData() + kPage * page + 25 + (20 * column + row) * 110;
}

// Writes the action kind and its 16-bit value and leaves the other bytes of the cell alone. The
// value is copied bytewise because its address need not be aligned.
void SetCell(CKeyPageSet& set, int32_t page, int32_t column, int32_t row, uint8_t kind,
             uint16_t value) {
    uint8_t* cell = CellBytes(set, page, column, row);
    cell[53] = kind;
    std::memcpy(cell + 54, &value, 2);
}

// Takes columns before rows, while the record stores rows first, at 22025, and columns after them.
void SetUsed(CKeyPageSet& set, int32_t page, int32_t columns, int32_t rows) {
    set.GetData()[kPage * page + 22026] = static_cast<uint8_t>(columns);
    set.GetData()[kPage * page + 22025] = static_cast<uint8_t>(rows);
}

// Every test gets a new set for menu 1 and relies on its bytes starting as zeros.
class KeyPages : public ::testing::Test {
protected:
    std::unique_ptr<CKeyPageSet> set = std::make_unique<CKeyPageSet>(1);
};

TEST_F(KeyPages, LayoutOfPagesAndCells) {
    EXPECT_EQ(set->GetRecordSize(), 22059);
    // 100 pages of 22,059 bytes.
    EXPECT_EQ(set->GetDataSize(), 2205900);
    EXPECT_EQ(set->GetRecord(2), set->GetData() + 2 * kPage);
    // A page number past the end is clamped to the last page, 99.
    EXPECT_EQ(set->GetRecord(100), set->GetRecord(99));
    EXPECT_EQ(std::string(set->GetFileName()), "file1201.dat");
    // The file number is 1200 plus the menu, and a negative menu is taken as 0.
    EXPECT_EQ(std::string(CKeyPageSet(-3).GetFileName()), "file1200.dat");
    EXPECT_EQ(std::string(CKeyPageSet(15).GetFileName()), "file1215.dat");

    uint8_t* page = set->GetData() + 2 * kPage;
    // There is no terminator in the field, so the name has to be cut at 25 characters.
    std::memset(page, 'N', 25); // a page name that fills its field
    page[22025] = 6;
    page[22026] = 4;
    page[22027] = 1;
    page[22030] = 3;
    EXPECT_EQ(std::string(set->GetNameAt(2)), std::string(25, 'N'));
    EXPECT_TRUE(set->IsUsed(2));
    EXPECT_FALSE(set->IsUsed(3));
    EXPECT_EQ(set->GetRowsUsed(2), 6);
    EXPECT_EQ(set->GetColumnsUsed(2), 4);
    EXPECT_TRUE(set->IsInvoiceAssignPage(2));
    // Only the value 1 marks the page; other non-zero values do not count.
    page[22027] = 2;
    EXPECT_FALSE(set->IsInvoiceAssignPage(2));

    // Column 3, row 5: 25 + (20 x 3 + 5) x 110 = 7,175.
    uint8_t* cell = page + 7175;
    EXPECT_EQ(cell, CellBytes(*set, 2, 3, 5));
    cell[50] = 1;
    // 16 is the first index past the palette, so the colour comes from the four bytes at offset
    // 96.
    cell[51] = 16;
    cell[52] = 1;
    cell[53] = 17;
    // The 25 bytes at offset 56 serve several purposes: the same text is read below as the amount,
    // as the icon name and as the password marker.
    std::memcpy(cell + 56, "12.50", 6);
    const int16_t position = 7;
    std::memcpy(cell + 81, &position, 2);
    const int32_t day = 1797292800;
    std::memcpy(cell + 83, &day, 4);
    // Entries are stored counting from 1, so 4 reads back as 3 and a stored 0 reads as -1, meaning
    // none.
    const int16_t entry = 4;
    std::memcpy(cell + 91, &entry, 2);
    // Byte 93 holds the span and byte 94 the flags. In 0x0E the low two bits give placement 2, bit
    // 0x04 is the obligatory mark and bit 0x08 the forced description.
    cell[93] = 0x00;
    cell[94] = 0x0E; // placement 2, obligatory, forced description
    // The font size is kept in tenths: 125 is 12.5.
    cell[95] = 125;
    const int32_t custom = 0x00336699;
    std::memcpy(cell + 96, &custom, 4);
    cell[100] = 3;
    EXPECT_TRUE(set->IsCellAvailable(2, 3, 5));
    EXPECT_EQ(set->GetCellColour(2, 3, 5), ColorRefToRgb565(custom));
    EXPECT_TRUE(set->HasCellIcon(2, 3, 5));
    // HasCellIcon looks only at the flag and at whether a name is there, so it can be true while
    // the icon itself is not found.
    EXPECT_EQ(set->GetCellIcon(2, 3, 5), nullptr); // no such icon
    EXPECT_EQ(set->GetCellAction(2, 3, 5), KeyActionPaymentButton);
    EXPECT_DOUBLE_EQ(set->GetCellAmount(2, 3, 5), 12.50);
    EXPECT_EQ(set->GetCellPosition(2, 3, 5), 7);
    EXPECT_EQ(set->GetCellAgendaDay(2, 3, 5), day);
    EXPECT_EQ(set->GetCellAgendaEntry(2, 3, 5), 3);
    EXPECT_EQ(set->GetCellIconPlacement(2, 3, 5), 2);
    EXPECT_TRUE(set->IsCellObligatory(2, 3, 5));
    EXPECT_TRUE(set->HasForcedDescription(2, 3, 5));
    EXPECT_FLOAT_EQ(set->GetCellFontSize(2, 3, 5), 12.5f);
    EXPECT_EQ(set->GetCellAutoItem(2, 3, 5), 3);
    EXPECT_TRUE(set->NeedsPassword(2, 3, 5));
}

TEST_F(KeyPages, ActionCodesAndArguments) {
    // Kind 0 splits its value: 0 is no action, 1 to 63999 is an item counted from 1, and 64000
    // upwards is a menu screen, so 65535 gives 1535. Kinds 3 to 12 and 20 to 23 carry the argument
    // in the kind itself: 12 gives 12 - 3 = 9. For kinds 14, 19 and 24 a value of 0 means 100 and
    // larger values stop at 99. Kinds above 44 decode to no action.
    const struct {
        uint8_t kind;
        uint16_t value;
        int32_t code;
        // Kinds that take no argument must report 0 whatever value is stored, as with 9 for kind
        // 2.
        int32_t argument;
    } cases[] = {
        {0, 0, KeyActionNone, 0},
        {0, 1, KeyActionMenuItem, 0},
        {0, 63999, KeyActionMenuItem, 63998},
        {0, 64000, KeyActionMenuScreen, 0},
        {0, 65535, KeyActionMenuScreen, 1535},
        {1, 7, KeyActionEmployeeSelection, 7},
        {2, 9, KeyActionComment, 0},
        {3, 5, KeyActionServiceSelection, 0},
        {12, 0, KeyActionServiceSelection, 9},
        {13, 1, KeyActionOpenCashDrawer, 0},
        {14, 0, KeyActionNextItemPromo, 100},
        {14, 150, KeyActionNextItemPromo, 99},
        {14, 1, KeyActionNextItemPromo, 1},
        {15, 412, KeyActionGroupSelection, 412},
        {16, 3, KeyActionGroupJump, 3},
        {17, 4, KeyActionPaymentButton, 0},
        {18, 0, KeyActionReceiptButton, 0},
        {19, 0, KeyActionPromoModeToggle, 100},
        {19, 40, KeyActionPromoModeToggle, 40},
        {20, 0, KeyActionModeSelection, 0},
        {23, 9, KeyActionModeSelection, 3},
        {24, 50, KeyActionPromoPlusModeToggle, 50},
        {24, 65535, KeyActionPromoPlusModeToggle, 99},
        {25, 1, KeyActionReservationAgendaLink, 0},
        {26, 0, KeyActionDateSelection, 0},
        {27, 0, KeyActionInsertModeToggle, 0},
        {28, 0, KeyActionMemberFileButton, 0},
        {29, 0, KeyActionItemPriceChange, 0},
        {30, 2, KeyActionPriceLevelChange, 2},
        {31, 0, KeyActionShowCurrentMode, 0},
        {32, 0, KeyActionShowCurrentPriceLevel, 0},
        {33, 3, KeyActionBarSize, 3},
        {34, 1, KeyActionBarMemory, 1},
        {35, 0, KeyActionSaveOrder, 0},
        {36, 0, KeyActionLoadOrder, 0},
        {37, 0, KeyActionCurrentScreen, 0},
        {38, 0, KeyActionRemarkPopup, 0},
        {39, 0, KeyActionScreenRemarkPopup, 0},
        {40, 0, KeyActionBalanceTracked, 0},
        {41, 0, KeyActionMemberInvoice, 0},
        {42, 0, KeyActionBalanceFidelityCard, 0},
        {43, 0, KeyActionBalanceSmartCard, 0},
        {44, 9, KeyActionBalancePromoCard, 0},
        {45, 5, KeyActionNone, 0},
        {255, 5, KeyActionNone, 0},
    };
    for (const auto& c : cases) {
        SetCell(*set, 4, 2, 7, c.kind, c.value);
        // A decoding with an argument first: the argument must be reset.
        SetCell(*set, 4, 0, 0, 1, 77);
        // Leaves 77 behind as the last argument, so a decoding that forgets to set its own would
        // be caught on the next lines.
        EXPECT_EQ(set->GetCellArgument(4, 0, 0), 77);
        EXPECT_EQ(set->GetCellAction(4, 2, 7), c.code) << int(c.kind) << "/" << c.value;
        // Must be read straight after GetCellAction, since any later decoding replaces the value.
        EXPECT_EQ(set->GetLastArgument(), c.argument) << int(c.kind) << "/" << c.value;
        EXPECT_EQ(set->GetCellArgument(4, 2, 7), c.argument);
    }
    // Page, column and row are clamped into the page.
    SetCell(*set, 99, 9, 0, 16, 1234);
    // Page 150 becomes 99, column 12 becomes 9 and row -3 becomes 0, which is the cell just
    // written.
    EXPECT_EQ(set->GetCellAction(150, 12, -3), KeyActionGroupJump);
    EXPECT_EQ(set->GetLastArgument(), 1234);
}

TEST_F(KeyPages, UsedRowsAndColumnsAreClamped) {
    // The count is read as a signed byte: 200 is -56 and so becomes 1, like 0. The upper limits
    // differ, so a stored 12 stays 12 rows but gives 10 columns.
    const struct {
        uint8_t stored;
        int32_t rows;
        int32_t columns;
    } cases[] = {{0, 1, 1}, {7, 7, 7}, {12, 12, 10}, {25, 20, 10}, {200, 1, 1}};
    for (const auto& c : cases) {
        SetUsed(*set, 0, c.stored, c.stored);
        EXPECT_EQ(set->GetRowsUsed(0), c.rows) << int(c.stored);
        EXPECT_EQ(set->GetColumnsUsed(0), c.columns) << int(c.stored);
    }
}

TEST_F(KeyPages, SpansAndCoveredCells) {
    SetUsed(*set, 0, 10, 20);
    // The high four bits count the extra rows and the low four the extra columns: 0x21 is 2 + 1
    // rows by 1 + 1 columns.
    CellBytes(*set, 0, 0, 0)[93] = 0x21; // three rows, two columns
    EXPECT_EQ(set->GetCellRowSpan(0, 0, 0), 3);
    EXPECT_EQ(set->GetCellColumnSpan(0, 0, 0), 2);
    // Pairs are (column, row). The block's own first cell is missing because it is the key itself
    // and not a covered cell.
    const std::set<std::pair<int, int>> covered = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 20; ++r)
            EXPECT_EQ(set->IsCellCovered(0, c, r), covered.count({c, r}) == 1) << c << "," << r;

    // At the last column and row the spans are clamped to 1.
    CellBytes(*set, 0, 9, 5)[93] = 0x21;
    // Only the direction that runs off the grid is cut: column 9 has no neighbour to the right,
    // while rows 5 to 7 still fit.
    EXPECT_EQ(set->GetCellColumnSpan(0, 9, 5), 1);
    EXPECT_EQ(set->GetCellRowSpan(0, 9, 5), 3);
    CellBytes(*set, 0, 4, 19)[93] = 0x21;
    EXPECT_EQ(set->GetCellRowSpan(0, 4, 19), 1);
    EXPECT_EQ(set->GetCellColumnSpan(0, 4, 19), 2);
    EXPECT_TRUE(set->IsCellCovered(0, 5, 19));
    // And to the used area.
    SetUsed(*set, 0, 3, 4);
    // 0xFF asks for 16 x 16. With 3 columns and 4 rows in use, a key at (2, 2) has one column and
    // two rows left.
    CellBytes(*set, 0, 2, 2)[93] = 0xFF;
    EXPECT_EQ(set->GetCellColumnSpan(0, 2, 2), 1);
    EXPECT_EQ(set->GetCellRowSpan(0, 2, 2), 2);
    EXPECT_TRUE(set->IsCellCovered(0, 2, 3));
    EXPECT_FALSE(set->IsCellCovered(0, 9, 5)); // outside the used area: never marked
}

// Keys are taken column by column from the top, and a cell claimed by an earlier key loses its own
// span. This order decides who wins an overlap, so changing the scan would change which keys are
// visible.
TEST_F(KeyPages, FirstKeyInColumnOrderKeepsItsBlock) {
    SetUsed(*set, 0, 4, 4);
    CellBytes(*set, 0, 0, 0)[93] = 0x11; // 2 x 2
    CellBytes(*set, 0, 1, 1)[93] = 0x11; // inside the first block: ignored
    CellBytes(*set, 0, 0, 2)[93] = 0x01; // two columns below it
    EXPECT_TRUE(set->IsCellCovered(0, 1, 1));
    // Cell (1, 1) would have covered (2, 2) with its 0x11, but it lies inside the block of (0, 0).
    EXPECT_FALSE(set->IsCellCovered(0, 2, 2)); // the ignored key covers nothing
    EXPECT_FALSE(set->IsCellCovered(0, 1, 3));
    // This cell is covered by the key at (0, 2), which spans one more column, and not by the
    // ignored key above it.
    EXPECT_TRUE(set->IsCellCovered(0, 1, 2));
    EXPECT_FALSE(set->IsCellCovered(0, 0, 2));
    // A key met first spreads even over a key that starts later in a column.
    CellBytes(*set, 0, 2, 0)[93] = 0x30; // four rows in column 2
    CellBytes(*set, 0, 3, 0)[93] = 0x00;
    EXPECT_TRUE(set->IsCellCovered(0, 2, 3));
    EXPECT_FALSE(set->IsCellCovered(0, 3, 3));
}

TEST_F(KeyPages, ObligatoryCountCountsOnlyUncoveredKeys) {
    SetUsed(*set, 0, 3, 3);
    // A 2 x 2 block at (0, 0) sits on a page of 3 x 3. The page's stored count applies only if
    // some visible key has the obligatory flag: (2, 2) is visible, (1, 1) is under the block and
    // (5, 5) is off the used area. The count itself stops at 10.
    const struct {
        const char* what;
        int32_t column;
        int32_t row;
        uint8_t stored;
        int32_t expected;
    } cases[] = {
        {"uncovered", 2, 2, 3, 3},
        {"clamped", 2, 2, 15, 10},
        {"covered", 1, 1, 3, 0},
        {"outside the used cells", 5, 5, 3, 0},
    };
    for (const auto& c : cases) {
        // Wipes page 0 only, so the flag set by the previous case is gone before the next one is
        // placed.
        std::memset(set->GetData(), 0, kPage);
        SetUsed(*set, 0, 3, 3);
        CellBytes(*set, 0, 0, 0)[93] = 0x11;
        CellBytes(*set, 0, c.column, c.row)[94] = 0x04;
        set->GetData()[22030] = c.stored;
        EXPECT_EQ(set->GetObligatoryCount(0), c.expected) << c.what;
    }
    // No obligatory key: 0, whatever the page's count says.
    std::memset(set->GetData(), 0, kPage);
    // The sizes are zero too, which reads as one row and one column, and that single key carries
    // no flag.
    set->GetData()[22030] = 5;
    EXPECT_EQ(set->GetObligatoryCount(0), 0);
}

TEST_F(KeyPages, CellFieldsPasswordAmountsAndColours) {
    // Clears the whole field first, so a shorter text does not keep the tail of the one before.
    // The terminator is not copied, and the text must fit in 25 bytes.
    auto text = [&](const char* t) {
        uint8_t* cell = CellBytes(*set, 0, 1, 1);
        std::memset(cell + 56, 0, 25);
        std::memcpy(cell + 56, t, std::strlen(t));
    };
    // Only the exact text "NOPASS" lifts the password; lower case or a trailing space does not.
    // Amounts are rounded to two decimals, so 19.999 becomes 20.00, and text that is no number
    // gives 0.
    const struct {
        const char* text;
        bool needsPassword;
        double amount;
    } cases[] = {
        {"NOPASS", false, 0.0},        {"nopass", true, 0.0},
        {"NOPASS ", true, 0.0},        {"", true, 0.0},
        {"12.50", true, 12.50},        {"200000.0", true, 200000.0},
        {"-200000.", true, -200000.0}, {"0", true, 0.0},
        {"19.999", true, 20.00},
    };
    for (const auto& c : cases) {
        text(c.text);
        EXPECT_EQ(set->NeedsPassword(0, 1, 1), c.needsPassword) << c.text;
        EXPECT_DOUBLE_EQ(set->GetCellAmount(0, 1, 1), c.amount) << c.text;
    }
    // A text that fills its field is read within it.
    std::memset(CellBytes(*set, 0, 1, 1) + 56, '7', 25);
    // A non-zero byte directly behind the field, so the text has no terminator at its end.
    CellBytes(*set, 0, 1, 1)[81] = 0xFF; // the next field
    EXPECT_TRUE(set->NeedsPassword(0, 1, 1));

    uint8_t* cell = CellBytes(*set, 0, 2, 2);
    const int32_t custom = 0x000000FF; // red
    std::memcpy(cell + 96, &custom, 4);
    const struct {
        int8_t index;
        int32_t colour;
    } colours[] = {{0, GetPaletteColor(0)},
                   {15, GetPaletteColor(15)},
                   {16, ColorRefToRgb565(custom)},
                   {-1, ColorRefToRgb565(custom)}};
    for (const auto& c : colours) {
        // An index of -1 is stored as 0xFF and must not be taken for a palette entry.
        cell[51] = static_cast<uint8_t>(c.index);
        EXPECT_EQ(set->GetCellColour(0, 2, 2), c.colour) << int(c.index);
    }

    // Positions are limited to 0 to 3999 on reading; the stored bytes are not changed.
    const struct {
        int16_t stored;
        int32_t expected;
    } positions[] = {{-3, 0}, {0, 0}, {3999, 3999}, {5000, 3999}};
    for (const auto& p : positions) {
        std::memcpy(cell + 81, &p.stored, 2);
        EXPECT_EQ(set->GetCellPosition(0, 2, 2), p.expected);
    }
    // The entry bytes are still zero here, and zero less one gives the -1.
    EXPECT_EQ(set->GetCellAgendaEntry(0, 2, 2), -1);
    EXPECT_FLOAT_EQ(set->GetCellFontSize(0, 2, 2), 0.0f);
    // Sets the obligatory bit along with placement 3, which must not leak into the two placement
    // bits.
    cell[94] = 0x07;
    EXPECT_EQ(set->GetCellIconPlacement(0, 2, 2), 3);
    cell[52] = 1;
    EXPECT_FALSE(set->HasCellIcon(0, 2, 2)); // no name
    std::memcpy(cell + 56, "pizza", 6);
    EXPECT_TRUE(set->HasCellIcon(0, 2, 2));
    // The flag has to be exactly 1; with 2 the name is there but the icon does not count. The
    // availability byte below follows the same rule.
    cell[52] = 2;
    EXPECT_FALSE(set->HasCellIcon(0, 2, 2));
    EXPECT_FALSE(set->IsCellAvailable(0, 2, 2));
    cell[50] = 2;
    EXPECT_FALSE(set->IsCellAvailable(0, 2, 2));
}

// Captions resolve on the global item table, the menu's page table, the
// current price mode and the order's price level.
class KeyCaptions : public KeyPages {
protected:
    // Puts known names into the global tables that captions are resolved from, and keeps what it
    // replaces so that TearDown can put it back.
    void SetUp() override {
        std::memset(g_itemTable.GetData(), 0, CItemTable::kItemAreaSize);
        CSaleItem tarte = MakeLiveItem("Tarte aux pommes");
        // Stored at index 41 because item keys count from 1: the value 42 used in the cases leads
        // here.
        g_itemTable.StoreItem(tarte.Record().Bytes(), 41, -1);
        pages->Record(35).SetText(0, 26, "Vins rouges");
        keptPages = g_menuPageTables[1];
        g_menuPageTables[1] = pages.get();
        // The mode and the level are remembered so that TearDown writes the saved bytes back to
        // the same records, whatever is current by then.
        mode = g_priceModeTable.GetCurrentMode();
        std::memcpy(savedMode, g_priceModeTable.GetRecord(mode), sizeof savedMode);
        g_priceModeTable.Record(mode).SetName("Happy hour");
        level = g_orderDoc.GetPriceLevel();
        // Price level names are 25-byte fields in the settings, starting at offset 600; level 2,
        // for example, is at 650.
        std::memcpy(savedLevel, g_settings.GetData() + 600 + 25 * level, 25);
        std::memset(g_settings.GetData() + 600 + 25 * level, 0, 25);
        std::memcpy(g_settings.GetData() + 600 + 25 * level, "Terrasse", 8);
    }
    // The global pointer has to be put back here, because the page table it points to is destroyed
    // with the fixture right after.
    void TearDown() override {
        g_menuPageTables[1] = keptPages;
        std::memset(g_itemTable.GetData(), 0, CItemTable::kItemAreaSize);
        std::memcpy(g_priceModeTable.GetRecord(mode), savedMode, sizeof savedMode);
        std::memcpy(g_settings.GetData() + 600 + 25 * level, savedLevel, 25);
    }
    // Builds a complete key in cell (0, 0). The action is written last, as the memset at the start
    // would erase it, and each line must fit its 25 bytes.
    void Key(uint8_t kind, uint16_t value, const char* line1, const char* line2, uint8_t flags) {
        uint8_t* cell = CellBytes(*set, 0, 0, 0);
        std::memset(cell, 0, 110);
        std::memcpy(cell, line1, std::strlen(line1));
        std::memcpy(cell + 25, line2, std::strlen(line2));
        cell[94] = flags;
        SetCell(*set, 0, 0, 0, kind, value);
    }

    std::unique_ptr<CMenuPageTable> pages = std::make_unique<CMenuPageTable>(1);
    int32_t mode = 0;
    int32_t level = 0;
    CMenuPageTable* keptPages = nullptr;
    uint8_t savedMode[PriceModeRecord::kSize];
    uint8_t savedLevel[25];
};

TEST_F(KeyCaptions, CaptionCases) {
    // The set belongs to menu 1, so two menus must be in use for its page names to be looked up.
    MenuCountScope menus(2);
    const struct {
        const char* what;
        uint8_t kind;
        uint16_t value;
        const char* line1;
        const char* line2;
        uint8_t flags;
        // With 1, an item or menu page key shows the name from its table in place of its own text.
        // A second line or the forced flag keeps the key's own text. The current mode and price
        // level replace a single line even when this is 0.
        int32_t resolve;
        const char* expected;
    } cases[] = {
        {"item key resolved", 0, 42, "Maison", "", 0, 1, "Tarte aux pommes"},
        {"item key unresolved", 0, 42, "Maison", "", 0, 0, "Maison"},
        {"item key forced", 0, 42, "Maison", "", 0x08, 1, "Maison"},
        {"item key two lines", 0, 42, "Tarte", "maison", 0, 1, "Tarte\rmaison"},
        {"menu page 1535 names page 35", 0, 65535, "Vins", "", 0, 1, "Vins rouges"},
        {"plain key", 13, 0, "Tiroir", "", 0, 1, "Tiroir"},
        {"current mode", 31, 0, "Mode", "", 0, 0, "Happy hour"},
        {"current mode, two lines", 31, 0, "Mode", "actuel", 0, 1, "Mode\ractuel"},
        {"price level", 32, 0, "Niveau", "", 0, 0, "Terrasse"},
        {"empty", 0, 0, "", "", 0, 1, ""},
    };
    for (const auto& c : cases) {
        Key(c.kind, c.value, c.line1, c.line2, c.flags);
        EXPECT_EQ(std::string(set->GetCellCaption(0, 0, 0, c.resolve)), c.expected) << c.what;
    }
}

TEST_F(KeyCaptions, CaptionsStayWithinTheirFields) {
    MenuCountScope menus(2);
    uint8_t* cell = CellBytes(*set, 0, 0, 0);
    std::memset(cell, 'L', 50); // both lines fill their fields
    // A caption line shows at most 24 characters, one fewer than its field, and a carriage return
    // joins the two lines.
    EXPECT_EQ(std::string(set->GetCellCaption(0, 0, 0, 1)),
              std::string(24, 'L') + "\r" + std::string(24, 'L'));
    std::memset(cell + 25, 0, 25);
    // An empty second line adds no carriage return.
    EXPECT_EQ(std::string(set->GetCellCaption(0, 0, 0, 1)), std::string(24, 'L'));
}

TEST_F(KeyCaptions, MenuPageNamesOnlyForConfiguredMenus) {
    // Gives screen 135, which leads to page 35 just as 1535 does in the cases above: the last two
    // digits pick the page in the table of the set's own menu.
    Key(0, 64000 + 135, "Vins", "", 0);
    {
        // The inner block ends this scope before the next one sets the count to 1.
        MenuCountScope menus(2);
        EXPECT_EQ(std::string(set->GetCellCaption(0, 0, 0, 1)), "Vins rouges");
    }
    MenuCountScope menus(1); // set 1 is beyond the menus in use
    EXPECT_EQ(std::string(set->GetCellCaption(0, 0, 0, 1)), "Vins");
}

class KeyPageFiles : public DataFolderTest {
protected:
    std::unique_ptr<CKeyPageSet> set = std::make_unique<CKeyPageSet>(3);
};

TEST_F(KeyPageFiles, RoundTripAtTheFileSize) {
    // Dirties the start of the data, so the zeros checked below must come from Load and not from
    // the new set.
    std::memset(set->GetData(), 0x11, 100);
    set->Load(); // no file yet: empty pages
    EXPECT_EQ(set->GetData()[0], 0);
    EXPECT_FALSE(set->IsUsed(0));

    // The pattern repeats every 256 bytes, and a page is not a multiple of that, so data shifted
    // by a page would not compare equal.
    for (size_t i = 0; i < CKeyPageSet::kDataSize; ++i)
        set->GetData()[i] = static_cast<uint8_t>(i * 7 + 3);
    set->Save();
    const std::string file = Read("file1203.dat");
    ASSERT_EQ(file.size(), 2205900u);
    // The file is the plain memory of all pages, with no header.
    EXPECT_EQ(std::memcmp(file.data(), set->GetData(), file.size()), 0);

    auto reloaded = std::make_unique<CKeyPageSet>(3);
    reloaded->Load();
    EXPECT_EQ(std::memcmp(reloaded->GetData(), set->GetData(), CKeyPageSet::kDataSize), 0);
    // A short file loads what it holds; the rest reads as zeros.
    Write("file1203.dat", file.substr(0, 30000));
    // The object still holds the full pattern, whose byte at 30000 is 83, so the zeros below show
    // that Load clears what the file does not reach.
    reloaded->Load();
    EXPECT_EQ(std::memcmp(reloaded->GetData(), file.data(), 30000), 0);
    EXPECT_EQ(reloaded->GetData()[30000], 0);
    EXPECT_EQ(reloaded->GetData()[CKeyPageSet::kDataSize - 1], 0);
}

// Walks the visible keys of the used pages and collects their actions, so the sample data keeps
// offering at least one key for each code from 0 to 34. A key hidden under a larger one does not
// count, as nobody could press it.
TEST(SampleKeyPages, LunchPagesUseEveryAction) {
    auto set = std::make_unique<CKeyPageSet>(kSampleMenuLunch);
    BuildSampleKeyPages(*set);
    std::set<int32_t> codes;
    for (int32_t page = 0; page < 100; ++page) {
        if (!set->IsUsed(page))
            continue;
        for (int32_t c = 0; c < set->GetColumnsUsed(page); ++c)
            for (int32_t r = 0; r < set->GetRowsUsed(page); ++r)
                if (!set->IsCellCovered(page, c, r))
                    codes.insert(set->GetCellAction(page, c, r));
    }
    for (int32_t code = 0; code <= 34; ++code)
        EXPECT_EQ(codes.count(code), 1u) << "no key of action " << code;
    EXPECT_EQ(set->GetObligatoryCount(kSampleKeyPageSetMenu), 2);
    EXPECT_TRUE(set->IsInvoiceAssignPage(kSampleKeyPageBillA));
    // This sample key has to keep the exact "NOPASS" text.
    EXPECT_FALSE(set->NeedsPassword(kSampleKeyPageOrder, 0, 5));
}

} // namespace
