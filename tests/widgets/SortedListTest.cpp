/*
 * Checks CSortedIdList, which keeps an id for each text or number key and reorders the ids when
 * Sort is called. The tests add keys, sort with 1 for ascending or 0 for descending, and read the
 * ids back by position. Ids are chosen so that they reveal the key they belong to, since only ids
 * are read back here.
 */
#include "widgets/SortedIdList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int32_t> Ids(const CSortedIdList& list) {
    std::vector<int32_t> ids;
    for (int32_t p = 0; p < list.GetCount(); ++p)
        ids.push_back(list.GetId(p));
    return ids;
}

// A requested capacity of 3 is raised to 10. Text and number keys share that room, and a refused
// add returns 0 and leaves the count alone.
TEST(SortedList, CapacityIsAtLeastTenAndFixed) {
    CSortedIdList list(3);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(list.AddText("x", i), 1);
    EXPECT_EQ(list.AddText("x", 10), 0);
    EXPECT_EQ(list.AddNumber(1, 10), 0);
    EXPECT_EQ(list.GetCount(), 10);
}

// With kOwnPosition the id is the position at which the key was added. A position outside the list
// also reads as 0, so callers cannot tell it from a real id 0 without checking the count.
TEST(SortedList, OwnPositionIdAndOutOfRangePositions) {
    CSortedIdList list(10);
    for (int i = 0; i < 5; ++i)
        list.AddText("k", CSortedIdList::kOwnPosition);
    EXPECT_EQ(list.GetId(0), 0);
    EXPECT_EQ(list.GetId(4), 4);
    EXPECT_EQ(list.GetId(5), 0);
    EXPECT_EQ(list.GetId(-1), 0);
}

// Ascending byte order is "", 0x42, 0x61, 0x62, 0xE9. Compared as signed characters, 0xE9 would be
// -23 and come before the letters.
TEST(SortedList, TextKeysSortByUnsignedBytes) {
    // Ids name the keys: 0 "b", 1 "B", 2 "a", 3 "", 4 "\xe9" (Latin-1 e acute).
    const char* keys[] = {"b", "B", "a", "", "\xe9"};
    CSortedIdList up(10);
    CSortedIdList down(10);
    for (int32_t i = 0; i < 5; ++i) {
        up.AddText(keys[i], i);
        down.AddText(keys[i], i);
    }
    EXPECT_EQ(up.Sort(1, -9999, -9999), 1);
    EXPECT_EQ(Ids(up), (std::vector<int32_t>{3, 1, 2, 0, 4}));
    EXPECT_EQ(down.Sort(0, -9999, -9999), 1);
    EXPECT_EQ(Ids(down), (std::vector<int32_t>{4, 0, 2, 1, 3}));
}

TEST(SortedList, NumberKeys) {
    struct Case {
        std::vector<int32_t> numbers;
        std::vector<int32_t> ascendingOrder; // the numbers themselves, in sorted order
    };
    // The second case fixes the order of negative numbers: they come before zero, but -5 comes
    // before -12, the smaller magnitude first.
    const Case cases[] = {
        {{42, 7, 100}, {7, 42, 100}},
        {{3, -12, 0, -5}, {-5, -12, 0, 3}},
        {{2147483647, 0, 1}, {0, 1, 2147483647}},
    };
    for (const Case& c : cases) {
        CSortedIdList list(10);
        for (int32_t n : c.numbers)
            list.AddNumber(n, n);
        list.Sort(1, -9999, -9999);
        EXPECT_EQ(Ids(list), c.ascendingOrder);
    }
}

TEST(SortedList, LongTextsCompareOnTheirFirst98Characters) {
    const std::string common(98, 'm');
    CSortedIdList list(10);
    list.AddText((common + "zzzz").c_str(), 0);
    list.AddText((common + "aaaa").c_str(), 1);
    list.AddText(std::string(97, 'm').c_str(), 2);
    list.Sort(1, -9999, -9999);
    // The 97-character prefix sorts first; the two long texts are equal keys.
    EXPECT_EQ(list.GetId(0), 2);
    const std::vector<int32_t> ids = Ids(list);
    // Either order of the two equal keys is accepted, so nothing may rely on ties keeping the
    // order in which they were added.
    EXPECT_TRUE((ids == std::vector<int32_t>{2, 0, 1}) || (ids == std::vector<int32_t>{2, 1, 0}));
}

// Sort returns 0 when there are fewer than two entries, and a single entry stays readable.
TEST(SortedList, NothingToSort) {
    CSortedIdList empty(0);
    EXPECT_EQ(empty.Sort(1, -9999, -9999), 0);
    CSortedIdList one(0);
    one.AddText("only", 7);
    EXPECT_EQ(one.Sort(1, -9999, -9999), 0);
    EXPECT_EQ(one.GetId(0), 7);
}

TEST(SortedList, LargeListWithDuplicatesEndsSorted) {
    CSortedIdList list(500);
    // The keys run through all 61 remainders, so each occurs 8 or 9 times among 500 entries. The
    // checks compute the key again from the id, because the order of ids within equal keys is
    // open.
    for (int32_t i = 0; i < 500; ++i)
        list.AddNumber((i * 7919) % 61, i);
    ASSERT_EQ(list.Sort(1, -9999, -9999), 1);
    for (int32_t p = 1; p < 500; ++p)
        EXPECT_LE((list.GetId(p - 1) * 7919) % 61, (list.GetId(p) * 7919) % 61);
    // Sorts the already ascending list the other way, so a second Sort on the same list is covered
    // too.
    list.Sort(0, -9999, -9999);
    for (int32_t p = 1; p < 500; ++p)
        EXPECT_GE((list.GetId(p - 1) * 7919) % 61, (list.GetId(p) * 7919) % 61);
}

} // namespace
