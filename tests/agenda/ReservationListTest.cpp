// The list entries against their bytes and the merge of the web's
// reservations into a day's list.
#include <gtest/gtest.h>

#include "agenda/ReservationLists.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The values show a wrong width or byte order: the time 0x01020304 must put its low byte 0x04
// first, at 57, and table 512, which is 0x0200, must give 0 at 63 and 2 at 64.
TEST(ReservationListTest, EntriesKeepTheirOffsets) {
    TablePeriodEntry t;
    t.SetPersons(4);
    t.SetPhone("5551234567");
    t.SetName("N");
    t.SetId(-999999);
    t.SetTime(0x01020304);
    t.SetPeriod(39);
    t.SetTable(512);
    const uint8_t* b = t.Bytes();
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[2], '5');
    EXPECT_EQ(b[13], 'N');
    EXPECT_EQ(b[57], 0x04);
    EXPECT_EQ(b[61], 39);
    EXPECT_EQ(b[63], 0);
    EXPECT_EQ(b[64], 2);
    GolfStartEntry g;
    g.SetStart(99);
    g.SetCourse(5);
    EXPECT_EQ(g.Bytes()[61], 99);
    EXPECT_EQ(g.Bytes()[62], 5);
    auto block = std::make_unique<WebAgendaBlock>();
    block->SetSpan(10, 20);
    block->SetTicket(7);
    block->SetResult(0xFD);
    EXPECT_EQ(block->GetSpanEnd(), 20);
    EXPECT_EQ(block->Bytes()[38], 7);
    EXPECT_EQ(block->Bytes()[40], 0xFD);
    // The text is read within its 40 bytes, the count within what fits.
    std::fill(block->Bytes() + 41, block->Bytes() + 100, 'x');
    EXPECT_EQ(std::string(block->GetMessage()), std::string(40, 'x'));
    // Counts are held within 0 to 307: 5000 reads back as 307 and -3 as 0.
    block->SetReservationCount(5000);
    EXPECT_EQ(block->GetReservationCount(), 307);
    block->SetReservationCount(-3);
    EXPECT_EQ(block->GetReservationCount(), 0);
}

TEST(ReservationListTest, WebReservationsGoInTimeOrderWithinTheList) {
    const int32_t h = 3600;
    // The merge grows the list in place past the count passed in, here from 2 to 5, so the array
    // needs room beyond its used entries.
    std::vector<TablePeriodEntry> list(TablePeriodEntry::kListCount);
    list[0].SetTime(19 * h);
    list[1].SetTime(20 * h);
    auto block = std::make_unique<WebAgendaBlock>();
    const int32_t web[] = {18 * h, 19 * h + 1800, 21 * h};
    for (int32_t i = 0; i < 3; ++i) {
        TablePeriodEntry e;
        e.SetTime(web[i]);
        // The entries go in with ids 1, 2 and 3, yet each must come out with kWebId, by which the
        // check below tells them from the list's own.
        e.SetId(i + 1);
        block->SetReservation(i, e);
    }
    block->SetReservationCount(3);
    ASSERT_EQ(MergeWebReservations(list.data(), 2, *block), 5);
    const int32_t times[] = {18 * h, 19 * h, 19 * h + 1800, 20 * h, 21 * h};
    const bool isWeb[] = {true, false, true, false, true};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(list[static_cast<size_t>(i)].GetTime(), times[i]) << i;
        EXPECT_EQ(list[static_cast<size_t>(i)].GetId() == TablePeriodEntry::kWebId, isWeb[i]) << i;
    }
    // A full list takes none.
    EXPECT_EQ(MergeWebReservations(list.data(), 240, *block), 240);
    // One place is left for three web entries: one goes in, two are dropped, and the count stops
    // at 240.
    EXPECT_EQ(MergeWebReservations(list.data(), 239, *block), 240);
}

} // namespace
