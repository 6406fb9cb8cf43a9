// The change vector's moves and splits, and which lines a column lists.
#include "tables/PercentSplit.h"

#include "order/OrderDocument.h"
#include "tables/LineItem.h"

#include <cmath>

namespace {

// Quantities at or below this count as nothing left. Entries hold floats, so taking several shares
// from a line can leave a tiny rest instead of an exact 0.
constexpr double kNothing = 0.001;

} // namespace

CPercentSplit::CPercentSplit(COrderDocument& order) : m_order(order) {}

// The order keeps its full quantity throughout, so what is left is that quantity less every entry
// taken from the line. A line of 2 with two entries of 0.5 has 1 left.
double CPercentSplit::Remaining(int32_t bill, int32_t line) const {
    double q = m_order.GetQuantity(bill, line);
    for (int32_t e = 0; e < ChangeVectorRecord::kEntries; ++e)
        if (!m_vector.IsFree(e) && m_vector.GetSourceBill(e) == bill &&
            m_vector.GetSourceLine(e) == line)
            q -= m_vector.GetQuantity(e);
    return q;
}

bool CPercentSplit::ItemFound(int32_t bill, int32_t line) const {
    CSaleItem item;
    return LoadLineItem(m_order, bill, line, item);
}

// Popup choices, lines with flag 32, messages and remarks belong to the main line above them and
// open no group.
bool CPercentSplit::IsMainLine(int32_t bill, int32_t line) const {
    if (m_order.IsLineFlag32(bill, line) || m_order.IsLineFlag64(bill, line))
        return false;
    CSaleItem item;
    LoadLineItem(m_order, bill, line, item);
    return !item.IsMessage() && !item.IsMiscMessage() && !item.IsRemark();
}

bool CPercentSplit::IsLinkedMain(int32_t bill, int32_t line) const {
    CSaleItem item;
    return LoadLineItem(m_order, bill, line, item) && item.IsClientLinked();
}

// Lists the bill's own lines first and then the entries moved to it. The row's index is a line
// number in the first part and an entry number in the second.
std::vector<CPercentSplit::Row> CPercentSplit::ListRows(int32_t bill,
                                                        int32_t& entryGroupCounter) const {
    std::vector<Row> rows;
    int32_t group = 0;
    bool linked = false;
    for (int32_t l = 0; l < kLines; ++l) {
        if (!m_order.HasQuantity(bill, l))
            continue;
        // The group is opened before the test for what remains. A main line that has moved away
        // completely still separates its leftover modifiers from the group before it.
        if (IsMainLine(bill, l)) {
            ++group;
            linked = IsLinkedMain(bill, l);
        }
        if (!ItemFound(bill, l) || std::fabs(Remaining(bill, l)) <= kNothing)
            continue;
        rows.push_back({false, l, group, linked});
    }
    // The entries' groups share one counter across the columns, which moves
    // on at each column so that no group runs from one column into the next.
    ++entryGroupCounter;
    for (int32_t e = 0; e < ChangeVectorRecord::kEntries; ++e) {
        if (m_vector.IsFree(e) || m_vector.GetTargetBill(e) != bill)
            continue;
        const int32_t sb = m_vector.GetSourceBill(e);
        const int32_t sl = m_vector.GetSourceLine(e);
        if (std::fabs(m_vector.GetQuantity(e)) <= kNothing || !ItemFound(sb, sl))
            continue;
        // A main line's entry opens a group; its modifiers' entries join it.
        if (IsMainLine(sb, sl))
            ++entryGroupCounter;
        rows.push_back({true, e, entryGroupCounter, IsLinkedMain(sb, sl)});
    }
    return rows;
}

int32_t CPercentSplit::CountTargeting(int32_t bill) const {
    int32_t n = 0;
    for (int32_t e = 0; e < ChangeVectorRecord::kEntries; ++e)
        if (!m_vector.IsFree(e) && m_vector.GetTargetBill(e) == bill)
            ++n;
    return n;
}

int32_t CPercentSplit::CountSelected() const {
    int32_t n = 0;
    for (bool s : m_lineSelected)
        n += s ? 1 : 0;
    for (bool s : m_entrySelected)
        n += s ? 1 : 0;
    return n;
}

// Gives the whole group the new state of the chosen row instead of inverting each member, so a
// group that was partly selected becomes uniform. The rows must come from the same ListRows call
// as the row, since group numbers mean nothing outside it.
bool CPercentSplit::ToggleRow(int32_t bill, const Row& row, const std::vector<Row>& rows) {
    if (!row.entry && row.linked)
        return false;
    const bool on = row.entry ? !m_entrySelected[row.index] : !m_lineSelected[row.index];
    for (const Row& other : rows) {
        // Lines and entries are numbered separately, so line group 1 and entry group 1 are
        // unrelated.
        if (other.entry != row.entry || other.group != row.group)
            continue;
        if (other.entry)
            m_entrySelected[other.index] = on;
        else
            m_lineSelected[other.index] = on;
    }
    // The selection flags carry no bill number; m_source alone says whose lines they are. Rows of
    // another bill must not be toggled while a selection stands.
    m_source = CountSelected() > 0 ? bill : -1;
    return true;
}

bool CPercentSplit::SelectAll(int32_t bill) {
    int32_t counter = 0;
    const std::vector<Row> rows = ListRows(bill, counter);
    // All rows are checked before the first is selected, so a refusal leaves the selection as it
    // was.
    for (const Row& row : rows)
        if (!row.entry && row.linked)
            return false;
    for (const Row& row : rows) {
        if (row.entry)
            m_entrySelected[row.index] = true;
        else
            m_lineSelected[row.index] = true;
    }
    m_source = bill;
    return true;
}

void CPercentSplit::DropSelection() {
    m_source = -1;
    for (bool& s : m_lineSelected)
        s = false;
    for (bool& s : m_entrySelected)
        s = false;
}

bool CPercentSplit::MoveSelection(int32_t target) {
    // Every selected row counts as one more entry on the target: 150 there and 51 selected are
    // refused before anything moves.
    if (CountTargeting(target) + CountSelected() > kMaxTargeting)
        return false;
    for (int32_t l = 0; l < kLines; ++l) {
        if (!m_lineSelected[l])
            continue;
        const int32_t e = m_vector.FindFree();
        if (e < 0)
            continue;
        // Only what remains is moved, so parts of the line already given to other bills stay
        // there.
        m_vector.Set(e, m_source, l, target, static_cast<float>(Remaining(m_source, l)));
    }
    for (int32_t e = 0; e < ChangeVectorRecord::kEntries;) {
        if (!m_entrySelected[e] || m_vector.IsFree(e)) {
            ++e;
            continue;
        }
        if (m_vector.GetSourceBill(e) == target) {
            // Back to its own bill: the entry goes, and the later ones (with
            // their selection) move down into its place.
            m_vector.Remove(e);
            for (int32_t k = e; k < ChangeVectorRecord::kEntries - 1; ++k)
                m_entrySelected[k] = m_entrySelected[k + 1];
            m_entrySelected[ChangeVectorRecord::kEntries - 1] = false;
            // The index stays put because the next entry has just moved into it; stepping on would
            // skip that entry.
            continue;
        }
        // Source and quantity are kept, so what remains on the source line doesn't change.
        m_vector.SetTargetBill(e, target);
        ++e;
    }
    DropSelection();
    return true;
}

void CPercentSplit::EnterSplitMode() {
    m_splitMode = true;
    for (int32_t b = 0; b < kBills; ++b) {
        m_marked[b] = false;
        m_forced[b] = 0;
    }
    // The source starts out marked, so it takes a share unless it is unmarked.
    if (m_source >= 0)
        m_marked[m_source] = true;
}

bool CPercentSplit::ToggleMark(int32_t bill) {
    // The limit applies only to marking; a mark can be removed at any time.
    if (!m_marked[bill] && CountTargeting(bill) + CountSelected() > kMaxTargeting)
        return false;
    m_marked[bill] = !m_marked[bill];
    return true;
}

int32_t CPercentSplit::FreeShare(int32_t bill) const {
    // Starting from 99 leaves at least 1 percent unforced, as long as each forced value is kept
    // within this result. With 30 and 20 forced on other bills, 49 is free.
    int32_t share = 99;
    for (int32_t b = 0; b < kBills; ++b)
        if (b != bill)
            share -= m_forced[b];
    return share;
}

// Marked bills without a forced value share the rest equally: with 40 forced on one and two others
// marked, those get 30 each, and a quantity of 2 divides into 0.8, 0.6 and 0.6.
void CPercentSplit::Split() {
    double shares[kBills] = {};
    int32_t rest = 100;
    int32_t unforced = 0;
    for (int32_t b = 0; b < kBills; ++b) {
        if (!m_marked[b])
            continue;
        if (m_forced[b] != 0) {
            shares[b] = m_forced[b] / 100.0;
            rest -= m_forced[b];
        } else {
            ++unforced;
        }
    }
    if (rest > 0 && unforced > 0)
        for (int32_t b = 0; b < kBills; ++b)
            if (m_marked[b] && m_forced[b] == 0)
                shares[b] = static_cast<double>(rest) / unforced / 100.0;
    for (int32_t l = 0; l < kLines; ++l) {
        if (!m_lineSelected[l])
            continue;
        // Read once before any entry is set, because each new entry lowers what Remaining gives
        // and would shrink the later shares.
        const double q = Remaining(m_source, l);
        for (int32_t b = 0; b < kBills; ++b) {
            // The source's own share needs no entry: it is what the others leave on the line. Any
            // percentage given to no bill stays there as well.
            if (shares[b] == 0.0 || b == m_source)
                continue;
            const int32_t e = m_vector.FindFree();
            if (e < 0)
                continue;
            m_vector.Set(e, m_source, l, b, static_cast<float>(q * shares[b]));
        }
    }
    // Clears m_source, so it must come after the loop that uses it. The forced values stay until
    // EnterSplitMode resets them.
    DropSelection();
    for (bool& m : m_marked)
        m = false;
    m_splitMode = false;
}
