#pragma once
// The open tables of the installation as the server reports them for one
// employee ("GETEMPLOYETABLES"): view 0 is the tables grid, from which an open
// table, a free table number or a new take-out number is chosen; views 1..11
// are the paged lists of open tables, deliveries, batch orders and running
// bills (EmployeeTablesLists.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "widgets/ScreenWindow.h"

class CButton;

// The received entries, held by column as the reply lays them out. At most
// kCapacity entries are kept.
struct TableEntryList {
    static constexpr int32_t kCapacity = 1001;
    static constexpr int32_t kEntrySize = 11; // bytes of one entry on the wire
    static constexpr int32_t kNameSize = 10;

    int32_t count = 0;
    int16_t employee[kCapacity] = {};
    int16_t key[kCapacity] = {};
    uint8_t status[kCapacity] = {};
    uint8_t minutes[kCapacity] = {};
    uint8_t station[kCapacity] = {};
    uint8_t extra1[kCapacity] = {};
    int16_t extra2[kCapacity] = {};
    uint8_t extra3[kCapacity] = {};
    char name[kCapacity][kNameSize] = {};

    // Reads one "GETEMPLOYETABLES" reply of the request already open on the
    // server link: the count, all its entries by column (the first kCapacity
    // of each column kept), then for withNames the name count and all names
    // (the first kCapacity kept). Names not received stay empty.
    void Receive(int32_t withNames);
    // Parses the same reply from a buffer, for tests and fuzzing; the bytes
    // missing at the end read as zeros. Returns the bytes consumed.
    size_t Parse(const uint8_t* data, size_t size, int32_t withNames);
    // The entry's name as a terminated text (at most 10 characters).
    void GetName(int32_t i, char* out11) const;
    void Swap(int32_t i, int32_t j);
    void Remove(int32_t i);
    // The exchange sort on the absolute key, on the signed key, or on the
    // text key of the lists (tables before running bills, those by name).
    void SortBySignedKey();
    void SortByAbsoluteKey();
    void SortByTextKey();
};

class CEmployeeTablesScreen : public CScreenWindow {
public:
    static constexpr int32_t kSelectionSize = 999;
    static constexpr int32_t kTitleSize = 999;
    static constexpr int32_t kGridPerPage = 12;
    static constexpr int32_t kListPerPage = 15;

    // The title (8-bit text) and the employee whose view this is.
    CEmployeeTablesScreen(const char* title, int32_t employee);
    ~CEmployeeTablesScreen() override;

    int32_t SetSection(int32_t section) {
        m_currentSection = section;
        return 1;
    }
    int32_t GetSection() const { return m_currentSection; }

    // autoExit points to the caller's flag, takeOut is 0 or 1, view 0..11
    // (10 as 9), nameOut null or a caller buffer (list views only). The grid
    // gives a table number, a free or new number (GetResult 1), -1 Exit, -2
    // Functions or -3 Quick service; the lists give what their view returns.
    int32_t Run(int32_t* autoExit, int32_t takeOut, int32_t view, char* nameOut);
    // 1 when the number Run gave is a new one.
    int32_t GetResult() const { return m_resultIsNew; }
    // The selection the multi-select lists leave behind.
    int32_t GetCount() const;
    int32_t GetEntry(int32_t i) const;
    // 1 when the delivery may be selected (asks the server and the user).
    int32_t ConfirmDelivery(int32_t number, int32_t forVoid);

    // The grid's lists, rebuilt from the received entries for the current
    // section (exposed for tests and the benchmark).
    void BuildGridLists(int32_t takeOut);
    const TableEntryList& GetEntries() const { return *m_entries; }
    TableEntryList& GetEntries() { return *m_entries; }
    int32_t GetShownCount() const { return m_shownCount; }
    int32_t GetShownIndex(int32_t k) const { return m_shownIndex[k]; }
    int32_t GetFreeCount() const { return m_freeCount; }
    int32_t GetFreeNumber(int32_t k) const { return m_freeNumbers[k]; }

    // How the grid shows entry i: the label, the fill and whether it can be
    // chosen (exposed for tests).
    struct GridEntryLook {
        char label[199] = {};
        int32_t fill = 0;
        bool choosable = true;
    };
    void DescribeGridEntry(int32_t i, GridEntryLook& look) const;
    // Whether the grid lists entry i for the viewer and the current section.
    bool IsShownInGrid(int32_t i, int32_t takeOut) const;
    // The label of entry i in a list view, and whether the view marks it as
    // selected (exposed for tests).
    void FormatListLabel(int32_t view, int32_t i, char* out, size_t size, int32_t namesShown) const;

    // The list view's sort and removal on the received entries.
    void PrepareList(int32_t view);
    // Prints the view-1 list of the received entries.
    void PrintTablesList();

private:
    static constexpr int32_t kStay = -100000;
    // An entry's label wider than its button at the window's size (an
    // owner's name of eleven letters, a delivery number with its "billed"
    // status) is drawn smaller, down to this size, instead of losing its end.
    static constexpr int32_t kSmallestEntrySize = 3;

    bool IsShownInGrid(int32_t i, int32_t takeOut, bool manager) const;

    // "GETEMPLOYETABLES": 1 when the request opened.
    int32_t Fetch(int32_t kind, int32_t who);
    int32_t RunGrid(int32_t* autoExit, int32_t takeOut);
    int32_t RunList(int32_t takeOut, int32_t view, char* nameOut);
    // The number the server hands out for a new take-out order or a new
    // running bill; -1 when it could not be asked.
    static int32_t RequestNewNumber(bool runningBill);
    // The entry's value when a list returns it: the table number for table
    // keys, the key itself for running bills.
    int32_t EntryValue(int32_t i) const;
    void ToggleSelection(int32_t view, int32_t value);
    bool IsSelected(int32_t value) const;
    static void FormatOwnerLabel(int32_t a, const char* shortText, char* out, size_t size);
    static std::unique_ptr<CButton> MakeArrow(CPanel* window, int32_t x1, int32_t y1, int32_t x2,
                                              int32_t y2, bool up, bool shown);
    static const char* StatusText(uint8_t status);

    int32_t m_resultIsNew = 0;
    std::unique_ptr<TableEntryList> m_entries;
    int16_t m_shownIndex[TableEntryList::kCapacity] = {};
    int16_t m_freeNumbers[TableEntryList::kCapacity] = {};
    int32_t m_shownCount = 0;
    int32_t m_freeCount = 0;
    int32_t m_namesReceived = 0;
    int32_t m_viewedEmployee = 0;
    int32_t m_currentSection = -1;
    char m_title[kTitleSize] = {};
    int32_t m_selection[kSelectionSize] = {};
    int32_t m_selectionCount = 0;
};
