// The columns of the open-table list, read out of the server's block by
// column, so that a count above what the list keeps still finds every
// column where it starts.
#include "tables/TableStatusList.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename T> void CopyColumn(T* into, const uint8_t* from, int32_t kept) {
    std::memcpy(into, from, sizeof(T) * static_cast<size_t>(kept));
}

} // namespace

void TableStatusList::Clear() {
    *this = TableStatusList{};
}

int32_t TableStatusList::StoreColumns(const uint8_t* block, int32_t count) {
    if (count <= 0 || block == nullptr)
        return 0;
    const size_t c = static_cast<size_t>(count);
    const int32_t kept = std::min(count, kEntries);
    using W = TableStatusColumns;
    CopyColumn(owner, block + W::Owner(c), kept);
    CopyColumn(table, block + W::Table(c), kept);
    CopyColumn(state, block + W::State(c), kept);
    CopyColumn(colourValue, block + W::Colour(c), kept);
    CopyColumn(station, block + W::Station(c), kept);
    CopyColumn(guests, block + W::Guests(c), kept);
    CopyColumn(linkedTable, block + W::Linked(c), kept);
    CopyColumn(flags, block + W::Flags(c), kept);
    return kept;
}

void TableStatusList::StoreNames(const uint8_t* block, int32_t count) {
    if (count <= 0 || block == nullptr)
        return;
    const int32_t kept = std::min(count, kEntries);
    std::memcpy(names, block, static_cast<size_t>(kept) * kNameSize);
}
