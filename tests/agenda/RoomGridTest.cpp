// The days and columns of the room screens under a zone with daylight time:
// 12:00 of local dates across the change of 29 March 2026, the grid's four
// columns by floor division of the day parts, the columns a stay's bar
// covers, and the rule by which a stay fits the server's limit.
#include <gtest/gtest.h>

#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "support/ParisZone.h"
#include "widgets/CalendarFields.h"

namespace {

class RoomDays : public ::testing::Test {
protected:
    int32_t Noon(int32_t month, int32_t day) const {
        return static_cast<int32_t>(MakeLocalTime(2026, month, day, 12, 0, 0));
    }
    ParisZone m_zone;
};

TEST_F(RoomDays, NoonMovesByCalendarDaysAcrossTheDaylightChange) {
    const int32_t march28 = Noon(3, 28);
    // 29 March 12:00 CEST, one hour less than a day after 28 March 12:00 CET.
    EXPECT_EQ(LocalNoon(march28, 1), 1774778400);
    EXPECT_EQ(LocalNoon(march28, 1) - march28, 86400 - 3600);
    // From any hour of the date, and backwards.
    EXPECT_EQ(LocalNoon(static_cast<int32_t>(MakeLocalTime(2026, 3, 29, 0, 30, 0))), 1774778400);
    EXPECT_EQ(LocalNoon(1774778400, -1), march28);
    EXPECT_EQ(LocalNoon(march28, 4), Noon(4, 1));
    // A server's day count of any size moves at most a hundred years.
    EXPECT_EQ(LocalNoon(march28, INT32_MAX), LocalNoon(march28, 36525));
    EXPECT_EQ(LocalNoon(march28, INT32_MIN), LocalNoon(march28, -36525));
}

TEST_F(RoomDays, ColumnsFollowTheDayPartsByFloorDivision) {
    const int32_t d = Noon(3, 28);
    struct Case {
        const char* what;
        int32_t offset;
        int32_t parts;
        RoomColumn expected[4];
    };
    const Case cases[] = {
        {"two parts from the day",
         0,
         2,
         {{d, 0}, {d, 1}, {Noon(3, 29), 0}, {Noon(3, 29), 1}}},
        {"two parts, offset -1: the day before's second part first",
         -1,
         2,
         {{Noon(3, 27), 1}, {d, 0}, {d, 1}, {Noon(3, 29), 0}}},
        {"one part: four days, across the change", 0, 1,
         {{d, 0}, {Noon(3, 29), 0}, {Noon(3, 30), 0}, {Noon(3, 31), 0}}},
        {"one part, four back", -4, 1,
         {{Noon(3, 24), 0}, {Noon(3, 25), 0}, {Noon(3, 26), 0}, {Noon(3, 27), 0}}},
        {"three parts, offset -4", -4, 3,
         {{Noon(3, 26), 2}, {Noon(3, 27), 0}, {Noon(3, 27), 1}, {Noon(3, 27), 2}}},
        {"no part named counts as one", 4, 0,
         {{Noon(4, 1), 0}, {Noon(4, 2), 0}, {Noon(4, 3), 0}, {Noon(4, 4), 0}}},
    };
    for (const Case& c : cases) {
        RoomColumn columns[kRoomGridColumns];
        // The caller's day may be any time of the date, here its midnight.
        ComputeRoomColumns(static_cast<int32_t>(MakeLocalTime(2026, 3, 28, 0, 0, 0)), c.offset,
                           c.parts, columns);
        for (int32_t k = 0; k < kRoomGridColumns; ++k) {
            EXPECT_EQ(columns[k].day, c.expected[k].day) << c.what << " column " << k;
            EXPECT_EQ(columns[k].part, c.expected[k].part) << c.what << " column " << k;
        }
    }
}

TEST_F(RoomDays, BarsRunFromTheArrivalToThePartBeforeTheDeparture) {
    const int32_t d = Noon(3, 28);
    RoomColumn columns[kRoomGridColumns];
    ComputeRoomColumns(d, 0, 2, columns); // 28/0, 28/1, 29/0, 29/1
    struct Case {
        const char* what;
        int32_t arrival, arrivalPart, departure, departurePart;
        bool shown;
        int32_t first, last;
    };
    const Case cases[] = {
        {"before column 0 to after column 3", Noon(3, 27), 1, Noon(3, 30), 0, true, 0, 3},
        {"the night of 28-29 March", d, 1, Noon(3, 29), 0, true, 1, 1},
        {"leaving in column 2's part", d, 0, Noon(3, 29), 0, true, 0, 1},
        {"arriving in column 0's day, an earlier part", d, 0, Noon(3, 29), 1, true, 0, 2},
        {"leaving on column 3's day in a later part", Noon(3, 29), 0, Noon(3, 29), 2, true, 2, 3},
        {"leaving at column 0", Noon(3, 27), 0, d, 0, false, 0, 0},
        {"arriving after column 3", Noon(3, 30), 0, Noon(3, 31), 0, false, 0, 0},
        {"departure before arrival", Noon(3, 29), 1, Noon(3, 29), 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        RoomStayEntry stay;
        stay.SetArrival(c.arrival, c.arrivalPart);
        stay.SetDeparture(c.departure, c.departurePart);
        int32_t first = -1;
        int32_t last = -1;
        ASSERT_EQ(FindBarColumns(stay, columns, &first, &last), c.shown) << c.what;
        if (c.shown) {
            EXPECT_EQ(first, c.first) << c.what;
            EXPECT_EQ(last, c.last) << c.what;
        }
    }
}

TEST_F(RoomDays, AStayFitsUpToTheLimitPart) {
    const int32_t d = Noon(3, 28);
    struct Case {
        int32_t days;
        int32_t part;
        int32_t limitDay;
        bool fits;
    };
    const int32_t limit = LocalNoon(d, 3);
    const Case cases[] = {
        {3, 1, limit, true},  // D+3 part 1 = the limit
        {3, 2, limit, false}, // a part later
        {2, 3, limit, true},  // the day before, any part
        {4, 0, limit, false},
        {1, 0, 0, false}, // a limit day of 0 refuses every stay
    };
    for (const Case& c : cases) {
        RoomStayEntry stay;
        stay.SetArrival(d, 1);
        stay.SetDeparture(LocalNoon(d, c.days), c.part);
        EXPECT_EQ(StayFits(stay, c.limitDay, 1), c.fits) << c.days << "/" << c.part;
    }
}

} // namespace
