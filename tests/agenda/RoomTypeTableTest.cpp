// Room types and room stays against their bytes, and the price of a stay.
#include <gtest/gtest.h>

#include "agenda/RoomTypeTable.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies byte by byte because many fields sit at odd offsets, such as 51 or 61, where a direct
// typed store would be misaligned. The type of value sets how many bytes are written, so callers
// spell it out, as in int16_t{4}.
template <typename T> void Put(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

constexpr int32_t kDay = 1797336000; // 15 December 2026 12:00 UTC

} // namespace

// The table is 100 records of 1190 bytes, 119000 in all. Indexes past the end are held to the last
// valid one: type 150 reads record 99, text 7 reads the third line and level 12 reads level 9.
TEST(RoomTypeRecords, FieldsSitAtTheirOffsets) {
    auto table = std::make_unique<CRoomTypeTable>();
    EXPECT_EQ(table->GetDataSize(), 119000);
    // Room type 99, so that the record stride counts.
    uint8_t* r = table->GetData() + 99 * 1190;
    std::memcpy(r + 0, "DBLX", 4);
    std::memcpy(r + 5, "Double vue mer", 14);
    std::memcpy(r + 30, "Ligne A", 7);
    std::memcpy(r + 55, "Ligne B", 7);
    std::memcpy(r + 80, "Ligne C", 7);
    r[105] = 16;
    // Level 9 is the last of ten 4-byte rates: 106 + 36 = 142, right before the extra-person rates
    // at 146. Those end at 185, before the included persons at 186.
    Put(r, 106 + 4 * 9, 150.5f);
    Put(r, 146 + 4 * 9, 25.25f);
    Put(r, 186, int32_t{3});
    EXPECT_EQ(std::string(table->GetCode(99)), "DBLX");
    EXPECT_EQ(std::string(table->GetDescription(150)), "Double vue mer");
    EXPECT_EQ(std::string(table->GetNameAt(99)), "Double vue mer");
    EXPECT_EQ(std::string(table->GetText(99, 0)), "Ligne A");
    EXPECT_EQ(std::string(table->GetText(99, 1)), "Ligne B");
    EXPECT_EQ(std::string(table->GetText(99, 7)), "Ligne C");
    EXPECT_EQ(table->GetColour(99), 16);
    EXPECT_EQ(table->GetType(99).GetNightlyRate(9), 150.5f);
    EXPECT_EQ(table->GetType(99).GetExtraPersonRate(12), 25.25f);
    EXPECT_EQ(table->GetIncludedPersons(99), 3);
    // The record before must still read zero, so nothing written for type 99 was placed one stride
    // too low.
    EXPECT_EQ(table->GetType(98).GetNightlyRate(9), 0.0f);

    // Texts full to the brim show 4 and 24 characters.
    std::memset(r, 'C', 30);
    EXPECT_EQ(std::string(table->GetCode(99)), "CCCC");
    EXPECT_EQ(std::string(table->GetDescription(99)), std::string(24, 'C'));

    // A code alone defines a room type; its name still reads empty.
    uint8_t* first = table->GetData();
    std::memcpy(first, "STD", 3);
    // Defined and used differ: a code or a description makes a type defined, but the one with only
    // a code is not used. Type 1 has a description and no code, and counts as both.
    EXPECT_TRUE(table->IsDefined(0));
    EXPECT_FALSE(table->IsUsed(0));
    EXPECT_EQ(std::string(table->GetNameAt(0)), "");
    EXPECT_FALSE(table->IsDefined(1));
    std::memcpy(first + 1190 + 5, "Suite", 5);
    EXPECT_TRUE(table->IsDefined(1));
    EXPECT_TRUE(table->IsUsed(1));
}

TEST(RoomTypeRecords, StayFieldsSitAtTheirOffsets) {
    RoomStayEntry stay;
    uint8_t* b = stay.Bytes();
    std::memcpy(b + 0, "5145550123", 10);
    std::memcpy(b + 11, "Martin", 6);
    Put(b, 51, int32_t{42});
    b[55] = 7;
    Put(b, 56, kDay);
    b[60] = 2;
    Put(b, 61, kDay + 86400);
    b[65] = 3;
    // A negative id must survive the round trip, so the field is read as signed.
    Put(b, 66, int32_t{-1});
    Put(b, 70, int16_t{4});
    EXPECT_EQ(std::string(stay.GetPhone()), "5145550123");
    EXPECT_EQ(std::string(stay.GetGuestName()), "Martin");
    EXPECT_EQ(stay.GetRoomType(), 42);
    EXPECT_EQ(stay.GetPriceLevel(), 7);
    EXPECT_EQ(stay.GetArrival(), kDay);
    EXPECT_EQ(stay.GetArrivalPart(), 2);
    EXPECT_EQ(stay.GetDeparture(), kDay + 86400);
    EXPECT_EQ(stay.GetDeparturePart(), 3);
    EXPECT_EQ(stay.GetReservationId(), -1);
    EXPECT_EQ(stay.GetPersons(), 4);
    // A full 40-byte name is read within its field.
    std::memset(b + 11, 'N', 40);
    EXPECT_EQ(std::string(stay.GetGuestName()), std::string(40, 'N'));
}

// The price is nights times the nightly rate plus the extra rate for each person above those
// included. Three persons with two included, over three nights: 3 * (100 + 20 * 1) = 360. A stay
// counts at least one night, and fewer persons than included give no reduction.
TEST(RoomTypeTable, StayPriceCountsNightsAndExtraPersons) {
    auto table = std::make_unique<CRoomTypeTable>();
    RoomTypeRecord& type = table->GetType(4);
    type.SetTexts("DBL", "Double");
    type.SetRates(2, 100.0f, 20.0f);
    type.SetRates(9, 80.0f, 10.0f);
    type.SetIncludedPersons(2);
    // Gives type 0 a price of its own, so the case with room type -5 shows that it was priced as
    // type 0.
    table->GetType(0).SetRates(0, 55.0f, 0.0f);
    struct Case {
        const char* name;
        int32_t roomType;
        int32_t level;
        int32_t persons;
        int32_t arrival;
        int32_t departure;
        double price;
        int32_t storedType;
        int32_t storedLevel;
    };
    // Nights are whole days after adding 4000 s: 172800 - 4000 + 4000 is 2 days, while one second
    // less gives 1. The largest span, 4294967295 s, gives 49710 nights.
    const Case cases[] = {
        {"three persons, three nights", 4, 2, 3, kDay, kDay + 3 * 86400, 360.00, 4, 2},
        {"two persons", 4, 2, 2, kDay, kDay + 3 * 86400, 300.00, 4, 2},
        {"one night", 4, 2, 3, kDay, kDay + 86400, 120.00, 4, 2},
        {"departure not chosen", 4, 2, 3, kDay, 0, 120.00, 4, 2},
        {"departure before arrival", 4, 2, 2, kDay, kDay - 5 * 86400, 100.00, 4, 2},
        {"fewer persons than included", 4, 2, 1, kDay, kDay + 2 * 86400, 200.00, 4, 2},
        // Up to 4,000 s short of whole days still counts every night.
        {"4000 s short", 4, 2, 2, kDay, kDay + 2 * 86400 - 4000, 200.00, 4, 2},
        {"4001 s short", 4, 2, 2, kDay, kDay + 2 * 86400 - 4001, 100.00, 4, 2},
        {"level 12 is level 9", 4, 12, 4, kDay, kDay + 2 * 86400, 200.00, 4, 9},
        {"room type -5 is 0", -5, 0, 1, kDay, kDay + 86400, 55.00, 0, 0},
        // The nights of server times far apart are counted in 64 bits: in
        // 32 bits the difference would wrap into thousands of nights.
        {"times 4e9 s apart", 4, 2, 2, 2000000000, -2000000000, 100.00, 4, 2},
        {"largest span", 4, 2, 2, INT32_MIN, INT32_MAX, 100.00 * 49710, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomStayEntry stay;
        stay.SetRoomType(c.roomType);
        stay.SetPriceLevel(c.level);
        stay.SetPersons(c.persons);
        stay.SetArrival(c.arrival, 0);
        stay.SetDeparture(c.departure, 0);
        EXPECT_DOUBLE_EQ(table->ComputeStayPrice(stay), c.price);
        // Read back after pricing: the stay itself must now hold the indexes used, type 0 for -5
        // and level 9 for 12.
        EXPECT_EQ(stay.GetRoomType(), c.storedType);
        EXPECT_EQ(stay.GetPriceLevel(), c.storedLevel);
    }
    // The extra-person product is taken in float precision, then rounded.
    type.SetRates(3, 0.0f, 0.1f);
    RoomStayEntry stay;
    stay.SetRoomType(4);
    stay.SetPriceLevel(3);
    stay.SetPersons(5);
    // Five persons less two included leaves three extra at 0.1 for one night, as no dates are set.
    // Without the rounding, the float product would miss 0.30 by more than this comparison allows.
    EXPECT_DOUBLE_EQ(table->ComputeStayPrice(stay), 0.30);
}
