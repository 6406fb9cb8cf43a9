#pragma once
// The sample restaurant's open tables, deliveries, messages and delivery
// slots, as the staff screens receive them, with the encoders the test
// server uses to send them.
#include <cstdint>
#include <string>
#include <vector>

class CNumberRangeTable;

// Table sections: 1 "Salle" 0..49, 2 "Bar" 50..59, 3 "Terrasse" 60..99, and
// range 30 (position 29) "Emporter" 500..599 for take-out numbers.
void BuildSampleNumberRanges(CNumberRangeTable& table);

// The entries of a "GETEMPLOYETABLES" reply before they are laid out by column.
struct SampleTableRows {
    struct Row {
        int16_t employee = 0;
        int16_t key = 0;
        uint8_t status = 0;
        uint8_t minutes = 0;
        uint8_t station = 0;
        uint8_t extra1 = 0;
        int16_t extra2 = 0;
        uint8_t extra3 = 0;
        std::string name; // up to 10 bytes travel
    };
    std::vector<Row> rows;
    // The names sent when the reply carries names; empty = one per row.
    std::vector<std::string> names;
    bool separateNames = false;
};

// The sample's answer to (kind, who): for 998 and employee numbers the open
// tables of the house (the waiter's, the manager's, one open on station 9,
// take-out orders, and running bills: Paul's "Bar" and the manager's);
// for -1, -2, -3 the delivery lists.
SampleTableRows BuildSampleEmployeeTables(int32_t kind, int32_t who);
// 1,200 entries with keys 1200 down to 1 (as table keys 100..), and 1,100 names.
SampleTableRows BuildManyEmployeeTables();
// The reply bytes: count, the columns, then with withNames the name count and
// the 10-byte names.
std::vector<uint8_t> EncodeEmployeeTables(const SampleTableRows& rows, bool withNames);

// How long before the server's clock the sample's deliveries were ordered:
// the dispatch board and the driver's screen count minutes from the server's
// own time (40 minutes: ready, then on the road for 25 minutes).
constexpr int32_t kSampleDeliveryAgeSeconds = 2400;

// A delivery record of 640 bytes with its number, order, total, phone,
// address and order time.
std::vector<uint8_t> MakeSampleDelivery(int16_t number, int32_t order, float total,
                                        const char* phone, const char* address, int32_t time);
// The 51,200 + 400 bytes of "GETDELIVERYINFO" for a driver: 20 deliveries
// spread with gaps over the 80 slots, numbers 301.. in slot order.
std::vector<uint8_t> BuildSampleDeliveryInfo(int32_t driver, int32_t baseTime);
