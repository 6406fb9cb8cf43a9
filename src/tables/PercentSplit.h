#pragma once
// The working state of a split by percentage: the change vector, the
// selection of a source bill's lines and entries, the split marks and
// forced percentages, and the moves and splits that build the vector. It
// never changes the order document.
#include "tables/ChangeVector.h"

#include <cstdint>
#include <vector>

class COrderDocument;

class CPercentSplit {
public:
    static constexpr int32_t kBills = 100;
    static constexpr int32_t kLines = 200;
    static constexpr int32_t kMaxTargeting = 200;

    struct Row {
        bool entry = false; // a moved-in entry, else an own line
        int32_t index = 0;  // line or entry
        int32_t group = 0;
        bool linked = false; // its group is linked to a client
    };

    explicit CPercentSplit(COrderDocument& order);

    ChangeVectorRecord& Vector() { return m_vector; }
    const ChangeVectorRecord& Vector() const { return m_vector; }

    // What line l of bill b still holds on its own bill.
    double Remaining(int32_t bill, int32_t line) const;
    // The rows listed under bill b; groupCounter numbers the entry groups
    // across columns.
    std::vector<Row> ListRows(int32_t bill, int32_t& entryGroupCounter) const;
    int32_t CountTargeting(int32_t bill) const;
    int32_t CountSelected() const;

    // Selection.
    int32_t GetSource() const { return m_source; }
    bool IsLineSelected(int32_t line) const { return m_lineSelected[line]; }
    bool IsEntrySelected(int32_t e) const { return m_entrySelected[e]; }
    // Inverts a row and its group; false when the row's group is linked.
    bool ToggleRow(int32_t bill, const Row& row, const std::vector<Row>& rows);
    // Select All of a bill; false when one of its lines is linked.
    bool SelectAll(int32_t bill);
    void DropSelection();

    // The move of the selection to bill target; false when the target
    // would receive more than 200 entries.
    bool MoveSelection(int32_t target);

    // Split mode.
    bool IsSplitMode() const { return m_splitMode; }
    void EnterSplitMode();
    bool IsMarked(int32_t bill) const { return m_marked[bill]; }
    // false when marking would give the bill more than 200 entries.
    bool ToggleMark(int32_t bill);
    int32_t GetForced(int32_t bill) const { return m_forced[bill]; }
    void SetForced(int32_t bill, int32_t percent) { m_forced[bill] = static_cast<int8_t>(percent); }
    // 99 less the forced percentages of the other bills.
    int32_t FreeShare(int32_t bill) const;
    // Divides each selected line of the source between the marked bills.
    void Split();

private:
    bool IsMainLine(int32_t bill, int32_t line) const;
    bool IsLinkedMain(int32_t bill, int32_t line) const;
    bool ItemFound(int32_t bill, int32_t line) const;

    COrderDocument& m_order;
    ChangeVectorRecord m_vector;
    int32_t m_source = -1;
    bool m_lineSelected[kLines] = {};
    bool m_entrySelected[ChangeVectorRecord::kEntries] = {};
    bool m_splitMode = false;
    bool m_marked[kBills] = {};
    int8_t m_forced[kBills] = {};
};
