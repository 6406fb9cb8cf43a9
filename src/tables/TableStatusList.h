#pragma once
// The floor plan screen's list of open tables, kept inside the floor plan
// table between cycles: up to 1001 entries as parallel columns, their names
// and, for reservations, the minutes since each reservation time.
//
// On the wire an entry (TableStatusRecord, 11 bytes) is sent column by
// column: for a count c, c owners (int16), c tables (int16), c states, c
// colour values, c stations, c guests (one byte each), c linked tables
// (int16) and c flags (one byte), at offsets 0, 2c, 4c, 5c, 6c, 7c, 8c and
// 10c of the block.
#include <cstddef>
#include <cstdint>

struct TableStatusColumns {
    static constexpr int32_t kEntrySize = 11;
    // Offsets of the columns in a received block of count entries.
    static constexpr size_t Owner(size_t) { return 0; }
    static constexpr size_t Table(size_t c) { return 2 * c; }
    static constexpr size_t State(size_t c) { return 4 * c; }
    static constexpr size_t Colour(size_t c) { return 5 * c; }
    static constexpr size_t Station(size_t c) { return 6 * c; }
    static constexpr size_t Guests(size_t c) { return 7 * c; }
    static constexpr size_t Linked(size_t c) { return 8 * c; }
    static constexpr size_t Flags(size_t c) { return 10 * c; }
};

class TableStatusList {
public:
    static constexpr int32_t kEntries = 1001;
    static constexpr int32_t kNameSize = 10;
    static constexpr int32_t kMinuteEntries = 240;

    int16_t owner[kEntries] = {};
    int16_t table[kEntries] = {};
    uint8_t state[kEntries] = {};
    uint8_t colourValue[kEntries] = {};
    uint8_t station[kEntries] = {};
    uint8_t guests[kEntries] = {};
    int16_t linkedTable[kEntries] = {};
    uint8_t flags[kEntries] = {};
    char names[kEntries][kNameSize] = {};
    int32_t minutes[kMinuteEntries] = {};

    // Empties every column, the names and the minutes.
    void Clear();
    // Copies the first min(count, 1001) entries of each column out of a
    // block that holds count whole entries laid out by column; gives the
    // number kept. A negative count keeps nothing.
    int32_t StoreColumns(const uint8_t* block, int32_t count);
    // Copies the first min(count, 1001) names out of count names of 10 bytes.
    void StoreNames(const uint8_t* block, int32_t count);
};
