#pragma once
// A sample table that no request changes, built at its first use and kept
// for the run: one of each, shared by every handler that reads it.
template <typename Table, void (*Build)(Table&)> Table& Kept() {
    static Table* const table = [] {
        auto* made = new Table;
        Build(*made);
        return made;
    }();
    return *table;
}
