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
    // Each cycle empties the list: clear in place rather than through a
    // temporary of the whole list.
    std::memset(owner, 0, sizeof owner);
    std::memset(table, 0, sizeof table);
    std::memset(state, 0, sizeof state);
    std::memset(colourValue, 0, sizeof colourValue);
    std::memset(station, 0, sizeof station);
    std::memset(guests, 0, sizeof guests);
    std::memset(linkedTable, 0, sizeof linkedTable);
    std::memset(flags, 0, sizeof flags);
    std::memset(names, 0, sizeof names);
    std::memset(minutes, 0, sizeof minutes);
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
