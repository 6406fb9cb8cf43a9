#pragma once
// The programmable key pages of one menu: 100 pages of up to 10 columns by 20
// rows of keys, where a key may cover a block of cells. The pages come with
// the menu download, are cached in "file12NN.dat" (NN = the menu) and are read
// by the order-taking screen and the key editors through the accessors below.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CImage;

// One key cell; the offsets are relative to the cell's start in its page.
class KeyCellRecord : public CByteRecord<110> {
public:
    static constexpr size_t kLine1 = 0;  // 25 bytes
    static constexpr size_t kLine2 = 25; // 25 bytes
    static constexpr size_t kLineSize = 25;
    static constexpr size_t kAvailable = 50;   // 1 = usable
    static constexpr size_t kColourIndex = 51; // int8: 0..15 palette, else custom
    static constexpr size_t kShowIcon = 52;    // 1 = show the icon named by the text
    static constexpr size_t kActionKind = 53;
    static constexpr size_t kValue = 54; // uint16
    static constexpr size_t kText = 56;  // 25 bytes: icon name, amount or "NOPASS"
    static constexpr size_t kTextSize = 25;
    static constexpr size_t kPosition = 81;    // int16
    static constexpr size_t kAgendaDay = 83;   // int32
    static constexpr size_t kAgendaEntry = 91; // int16, entry + 1
    static constexpr size_t kSpan = 93;        // rows - 1 (high nibble), columns - 1 (low)
    static constexpr size_t kFlags = 94;       // bits 0-1 icon placement, 0x04, 0x08
    static constexpr size_t kFontSizeTenths = 95;
    static constexpr size_t kCustomColour = 96; // 0x00BBGGRR
    static constexpr size_t kAutoItem = 100;

    static constexpr uint8_t kFlagObligatory = 0x04;
    static constexpr uint8_t kFlagForcedDescription = 0x08;
};
static_assert(sizeof(KeyCellRecord) == 110, "KeyCellRecord is 110 bytes");

// One key page; its cells are column-major.
class KeyPageRecord : public CByteRecord<22059> {
public:
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kRows = 20;
    static constexpr size_t kName = 0; // 25 bytes; empty = the page is not in use
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kCells = 25;
    static constexpr size_t kRowsUsed = 22025;    // int8, read as 1..20
    static constexpr size_t kColumnsUsed = 22026; // int8, read as 1..10
    static constexpr size_t kInvoiceAssign = 22027;
    static constexpr size_t kObligatoryCount = 22030; // read as 0..10

    // The start of the cell of column c and row r (both in range).
    static constexpr size_t CellOffset(int32_t column, int32_t row) {
        return kCells + static_cast<size_t>(kRows * column + row) * KeyCellRecord::kSize;
    }
};
static_assert(sizeof(KeyPageRecord) == 22059, "KeyPageRecord is 22,059 bytes");
static_assert(KeyPageRecord::CellOffset(9, 19) + KeyCellRecord::kSize == KeyPageRecord::kRowsUsed);

// What a key does, decoded from its action kind and value.
enum KeyAction : int32_t {
    KeyActionNone = 0,
    KeyActionMenuItem = 1,
    KeyActionMenuScreen = 2,
    KeyActionEmployeeSelection = 3,
    KeyActionComment = 4,
    KeyActionServiceSelection = 5,
    KeyActionOpenCashDrawer = 6,
    KeyActionNextItemPromo = 7,
    KeyActionGroupSelection = 8,
    KeyActionGroupJump = 9,
    KeyActionPaymentButton = 10,
    KeyActionReceiptButton = 11,
    KeyActionPromoModeToggle = 12,
    KeyActionModeSelection = 13,
    KeyActionPromoPlusModeToggle = 14,
    KeyActionReservationAgendaLink = 15,
    KeyActionDateSelection = 16,
    KeyActionInsertModeToggle = 17,
    KeyActionMemberFileButton = 18,
    KeyActionItemPriceChange = 19,
    KeyActionPriceLevelChange = 20,
    KeyActionShowCurrentMode = 21,
    KeyActionShowCurrentPriceLevel = 22,
    KeyActionBarSize = 23,
    KeyActionBarMemory = 24,
    KeyActionSaveOrder = 25,
    KeyActionLoadOrder = 26,
    KeyActionCurrentScreen = 27,
    KeyActionRemarkPopup = 28,
    KeyActionScreenRemarkPopup = 29,
    KeyActionBalanceTracked = 30,
    KeyActionMemberInvoice = 31,
    KeyActionBalanceFidelityCard = 32,
    KeyActionBalanceSmartCard = 33,
    KeyActionBalancePromoCard = 34,
};

class CKeyPageSet : public CRecordTable {
public:
    static constexpr int32_t kPageCount = 100;
    static constexpr int32_t kRecordSize = KeyPageRecord::kSize;
    static constexpr int32_t kDataSize = kPageCount * kRecordSize; // 2,205,900

    explicit CKeyPageSet(int32_t setIndex);
    ~CKeyPageSet() override;

    uint8_t* GetRecord(int32_t page) override;
    int32_t GetRecordSize() const override { return kRecordSize; }
    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override;
    // Write or read the whole array to or from "file12NN.dat"; a missing file
    // loads as empty pages and Save creates it.
    void Save() override;
    void Load() override;
    const char* GetName(int32_t page) override;

    int32_t GetSetIndex() const { return m_setIndex; }
    // "file1200.dat" .. "file1215.dat".
    const char* GetFileName() const { return m_fileName; }
    // The page record, page clamped, for the editors that write it.
    KeyPageRecord& Page(int32_t page);

    int32_t GetRowsUsed(int32_t page);
    int32_t GetColumnsUsed(int32_t page);
    bool IsInvoiceAssignPage(int32_t page);
    // The page's obligatory count when it has an uncovered obligatory key in
    // its used cells, else 0.
    int32_t GetObligatoryCount(int32_t page);

    // Cell accessors: page, column and row are clamped into the page.
    int32_t GetCellAction(int32_t page, int32_t column, int32_t row);
    int32_t GetCellArgument(int32_t page, int32_t column, int32_t row);
    int32_t GetLastArgument() const { return m_lastArgument; }
    // The caption, from the scratch ring; with resolve an item or menu-page
    // key without its own second line names its target.
    const char* GetCellCaption(int32_t page, int32_t column, int32_t row, int32_t resolve);
    int32_t GetCellColour(int32_t page, int32_t column, int32_t row);
    float GetCellFontSize(int32_t page, int32_t column, int32_t row);
    int32_t GetCellRowSpan(int32_t page, int32_t column, int32_t row);
    int32_t GetCellColumnSpan(int32_t page, int32_t column, int32_t row);
    bool IsCellCovered(int32_t page, int32_t column, int32_t row);
    bool IsCellAvailable(int32_t page, int32_t column, int32_t row);
    bool IsCellObligatory(int32_t page, int32_t column, int32_t row);
    bool HasForcedDescription(int32_t page, int32_t column, int32_t row);
    bool HasCellIcon(int32_t page, int32_t column, int32_t row);
    CImage* GetCellIcon(int32_t page, int32_t column, int32_t row);
    int32_t GetCellIconPlacement(int32_t page, int32_t column, int32_t row);
    double GetCellAmount(int32_t page, int32_t column, int32_t row);
    int32_t GetCellPosition(int32_t page, int32_t column, int32_t row);
    bool NeedsPassword(int32_t page, int32_t column, int32_t row);
    int32_t GetCellAgendaDay(int32_t page, int32_t column, int32_t row);
    int32_t GetCellAgendaEntry(int32_t page, int32_t column, int32_t row);
    int32_t GetCellAutoItem(int32_t page, int32_t column, int32_t row);

    // The key page editor of page 0..99 of this set's menu: 0 at once for
    // another page, else 1 when it closes by Save (the page goes to the
    // server with "PUTSUBMENU") or by Exit (the page is put back).
    int32_t EditPageScreen(int32_t page, int32_t menu);
    // The key editor of one cell (column and row clamped): 0 at once for a
    // page outside 0..99, else 1 when it closes by Delete, Accept or Exit
    // (the page is put back as it was when the editor opened).
    int32_t EditKeyScreen(int32_t menu, int32_t page, int32_t column, int32_t row);
    // A payment or price key's amount as the key keeps it in its text: the
    // 200000.00 markers cut to 8 characters, any other amount whole.
    void SetCellAmount(int32_t page, int32_t column, int32_t row, double amount);

private:
    // The cell's start in its page, column and row clamped.
    static size_t Cell(int32_t column, int32_t row);
    // The cell's text field copied within its 25 bytes.
    const char* CellText(int32_t page, size_t cell, size_t field);
    // Marks the cells that lie under a larger key of the page's used area.
    void MarkCovered(int32_t page, bool covered[KeyPageRecord::kColumns][KeyPageRecord::kRows]);

    int32_t m_lastArgument = 0;
    int32_t m_setIndex;
    ZeroedRecords<KeyPageRecord> m_pages;
    char m_fileName[24];
};

// One set per menu; created with the reference data at start-up.
extern CKeyPageSet* g_keyPageSets[16];
