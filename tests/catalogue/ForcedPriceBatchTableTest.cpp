// The forced price batches against their bytes, when a batch is active (by
// hand or by its windows of dates, weekday and minutes, in Paris and on both
// days of the daylight changes), which batch gives the price, and the batch
// chooser.
#include "PricingTestSupport.h"

#include "catalogue/ForcedPriceBatchTable.h"
#include "link/LinkScreenFixture.h"

#include <memory>
#include <vector>

namespace {

// Entries store the item number plus one, so this item appears in a batch as 121 and 0 can mean an
// empty entry.
constexpr int32_t kItem = 120;

// From and to are minutes since midnight, both included, and 0 with 0 means the whole day. Weekday
// 0 accepts any day; otherwise 1 is Sunday and 6 is Friday.
struct Window {
    int16_t from, to;
    uint8_t weekday;
    int64_t firstDay, lastDay; // times whose dates bound the window
};

struct Moment {
    int32_t year, month, day, hour, minute;
    bool active;
};

class ForcedPriceTest : public ::testing::Test {
protected:
    void SetUp() override { m_table = std::make_unique<CForcedPriceBatchTable>(); }

    // Returns the record inside the table, so windows and flags set on the result take effect at
    // once. The name matters: a batch with an empty one is never active.
    ForcedPriceBatchRecord& Batch(int32_t b, const char* name, float price) {
        ForcedPriceBatchRecord& r = m_table->Record(b);
        // The case loops reuse the same batch, so windows, flags and the manual end of the case
        // before must go first.
        r.Clear();
        r.SetName(name);
        r.SetEntry(0, kItem + 1, price);
        return r;
    }
    static void SetWindow(ForcedPriceBatchRecord& r, int32_t w, const Window& window) {
        ForcedPriceWindow record;
        record.SetFrom(window.from);
        record.SetTo(window.to);
        record.SetWeekday(window.weekday);
        record.SetFirstDay(static_cast<int32_t>(window.firstDay));
        record.SetLastDay(static_cast<int32_t>(window.lastDay));
        r.SetWindow(w, record);
    }
    // Moves the clock before asking, since the table judges the batches by the current time at
    // each call.
    bool ForcedAt(const Moment& m) {
        SetLocalClock(m.year, m.month, m.day, m.hour, m.minute);
        return m_table->IsItemForcedNow(kItem) == 1;
    }

    std::unique_ptr<CForcedPriceBatchTable> m_table;
};

// Only the date of a bound counts. Noon keeps it well away from midnight and from the hours in
// which the clocks change.
int64_t Noon(int32_t year, int32_t month, int32_t day) {
    return LocalSeconds(year, month, day, 12, 0);
}

} // namespace

TEST_F(ForcedPriceTest, RecordFieldsSitAtTheirOffsets) {
    ForcedPriceBatchRecord& r = m_table->Record(39);
    r.SetName("Happy");
    // The last of the 100 entries, with an item number too large for 16 signed bits, shows that
    // items take four bytes and that prices start right behind them at 425.
    r.SetEntry(99, 64000, 2.5f);
    r.SetFlags(ForcedPriceBatchRecord::kFlagManual);
    r.SetManualEnd(1800000000);
    ForcedPriceWindow w;
    // Negative values here and in the last day show that these fields are read back with their
    // sign.
    w.SetFrom(-3);
    w.SetTo(1439);
    w.SetWeekday(7);
    w.SetFirstDay(500000000);
    w.SetLastDay(-9);
    r.SetWindow(4, w);
    const uint8_t* b = r.Bytes();
    EXPECT_STREQ(reinterpret_cast<const char*>(b), "Happy");
    EXPECT_EQ(RawAt(b, 25 + 4 * 99, 4), 64000);
    EXPECT_EQ(RawFloatAt(b, 425 + 4 * 99), 2.5f);
    EXPECT_EQ(b[825], 1);
    // A window takes 13 bytes, so window 4 starts at 878 and ends where the manual end begins, at
    // 891. Its two dates sit at the odd offsets 5 and 9.
    const size_t window = 826 + 13 * 4;
    EXPECT_EQ(RawAt(b, window + 0, 2), -3);
    EXPECT_EQ(RawAt(b, window + 2, 2), 1439);
    EXPECT_EQ(b[window + 4], 7);
    EXPECT_EQ(RawAt(b, window + 5, 4), 500000000);
    EXPECT_EQ(RawAt(b, window + 9, 4), -9);
    EXPECT_EQ(RawAt(b, 891, 4), 1800000000);
    EXPECT_EQ(r.GetWindow(4).GetLastDay(), -9);
    EXPECT_EQ(m_table->GetData() + 39 * 1891, b);
    EXPECT_EQ(m_table->GetDataSize(), 75640);
    // Batch 77 does not exist: the 75640 bytes hold 40 records of 1891, and a number that is too
    // high reads the last one, 39.
    EXPECT_STREQ(m_table->GetNameAt(77), "Happy");
}

TEST_F(ForcedPriceTest, WindowsApplyByDateMinuteAndWeekdayInParis) {
    // Must come before the cases, because building them already turns local dates into seconds.
    ParisZone paris;
    struct Case {
        const char* name;
        Window window;
        std::vector<Moment> moments;
    };
    // The moments outside a window differ from it in one respect where possible: 27 February and 3
    // April are Fridays at 18:00, so only the date rules them out. When from is later than to, as
    // in 1320 to 120, the window covers both ends of the day. An invalid first or last day closes
    // the window instead of leaving it open. On 29 March, 03:31 is minute 211 by the wall clock
    // but only 151 minutes after midnight, so counting elapsed time would wrongly accept it.
    const Case cases[] = {
        // Fridays of March 2026, 17:00 to 19:00 both included.
        {"Friday evenings of March",
         {1020, 1140, 6, LocalSeconds(2026, 3, 1, 23, 0), LocalSeconds(2026, 3, 31, 0, 30)},
         {{2026, 3, 13, 17, 0, true},
          {2026, 3, 13, 19, 0, true},
          {2026, 3, 27, 18, 0, true},
          {2026, 3, 13, 16, 59, false},
          {2026, 3, 13, 19, 1, false},
          {2026, 3, 12, 18, 0, false},
          {2026, 2, 27, 18, 0, false},
          {2026, 4, 3, 18, 0, false}}},
        // Across midnight: at 01:00 the date of that very day is tested.
        {"22:00 to 02:00 in June",
         {1320, 120, 0, Noon(2026, 6, 1), Noon(2026, 6, 10)},
         {{2026, 6, 5, 23, 30, true},
          {2026, 6, 5, 1, 0, true},
          {2026, 6, 1, 1, 0, true},
          {2026, 6, 5, 3, 0, false},
          {2026, 6, 5, 21, 59, false},
          {2026, 6, 11, 1, 0, false}}},
        {"whole day",
         {0, 0, 0, Noon(2026, 6, 1), Noon(2026, 6, 10)},
         {{2026, 6, 5, 0, 0, true}, {2026, 6, 5, 12, 0, true}, {2026, 6, 5, 23, 59, true}}},
        {"over the new year",
         {0, 0, 0, Noon(2026, 12, 15), Noon(2027, 1, 15)},
         {{2026, 12, 31, 12, 0, true},
          {2027, 1, 2, 12, 0, true},
          {2027, 1, 16, 0, 0, false},
          {2026, 12, 14, 23, 59, false}}},
        {"first day not a valid time",
         {0, 0, 0, 399999999, Noon(2030, 1, 1)},
         {{2026, 6, 5, 12, 0, false}}},
        {"last day not a valid time", {0, 0, 0, Noon(2020, 1, 1), 0}, {{2026, 6, 5, 12, 0, false}}},
        // The spring change: the minutes are those of the wall clock.
        {"Sunday 29 March, 02:00 to 03:30",
         {120, 210, 1, Noon(2026, 3, 29), Noon(2026, 3, 29)},
         {{2026, 3, 29, 3, 15, true},
          {2026, 3, 29, 1, 59, false},
          {2026, 3, 29, 3, 31, false},
          {2026, 3, 29, 23, 59, false},
          {2026, 3, 30, 0, 0, false}}},
        {"the day of the spring change, all day",
         {0, 0, 0, Noon(2026, 3, 29), Noon(2026, 3, 29)},
         {{2026, 3, 29, 23, 59, true}, {2026, 3, 29, 0, 0, true}, {2026, 3, 30, 0, 0, false}}},
        // The autumn change.
        {"Sunday 25 October, 02:00 to 03:00",
         {120, 180, 1, Noon(2026, 10, 25), Noon(2026, 10, 25)},
         {{2026, 10, 25, 2, 30, true}, {2026, 10, 25, 3, 1, false}, {2026, 10, 26, 2, 30, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window goes into slot 2 while slots 0 and 1 stay cleared, so the search has to go
        // past unused windows.
        SetWindow(Batch(0, "Batch", 5.0f), 2, c.window);
        for (const Moment& m : c.moments)
            EXPECT_EQ(ForcedAt(m), m.active)
                << m.year << "-" << m.month << "-" << m.day << " " << m.hour << ":" << m.minute;
    }
}

TEST_F(ForcedPriceTest, SecondAutumnHourIsInsideTheSameWindow) {
    ParisZone paris;
    SetWindow(Batch(0, "Batch", 5.0f), 0, {120, 180, 1, Noon(2026, 10, 25), Noon(2026, 10, 25)});
    SetClockSeconds(1792891830); // 02:30 CET, the second time that day
    // By the wall clock this is minute 150, inside 120 to 180. Counted as time elapsed since
    // midnight it would be 210, because the hour from 02:00 is lived twice, and the window would
    // be missed.
    EXPECT_EQ(m_table->IsItemForcedNow(kItem), 1);
}

TEST_F(ForcedPriceTest, ManualSwitchOnUntilItsEnd) {
    ParisZone paris;
    SetLocalClock(2026, 6, 5, 12, 0);
    const int32_t now = static_cast<int32_t>(LocalSeconds(2026, 6, 5, 12, 0));
    struct Case {
        const char* name;
        int32_t end;
        bool withWindow; // a window that applies now
        bool active;
    };
    // An end of 0 or one that is not a valid time leaves the manual switch on without limit. Once
    // a valid end has passed, the switch no longer counts, but the windows of the batch are still
    // tested and can make it active.
    const Case cases[] = {
        {"no end", 0, false, true},
        {"end not a valid time", 2147000001, false, true},
        {"end later", now + 600, false, true},
        {"end passed, no window", now - 600, false, false},
        {"end passed, window applies", now - 600, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForcedPriceBatchRecord& r = Batch(0, "Manual", 3.0f);
        r.SetFlags(ForcedPriceBatchRecord::kFlagManual);
        r.SetManualEnd(c.end);
        if (c.withWindow)
            SetWindow(r, 4, {600, 1300, 0, Noon(2026, 6, 1), Noon(2026, 6, 30)});
        EXPECT_EQ(m_table->IsItemForcedNow(kItem) == 1, c.active);
    }
    // A batch without a name is never active.
    ForcedPriceBatchRecord& r = Batch(0, "", 3.0f);
    // The manual flag without an end would be enough to make the batch active, so the empty name
    // is the only reason for the 0 below.
    r.SetFlags(ForcedPriceBatchRecord::kFlagManual);
    EXPECT_EQ(m_table->IsItemForcedNow(kItem), 0);
}

TEST_F(ForcedPriceTest, FirstActiveBatchAndFirstEntryGiveTheRoundedPrice) {
    ParisZone paris;
    SetLocalClock(2026, 6, 5, 12, 0);
    const Window allDay = {0, 0, 0, Noon(2026, 1, 1), Noon(2026, 12, 31)};
    // This batch lists the item too and comes first in the table, but its window lies in 2025, so
    // the search has to move on to batch 3.
    SetWindow(Batch(1, "Inactive", 1.0f), 0, {0, 0, 0, Noon(2025, 1, 1), Noon(2025, 12, 31)});
    ForcedPriceBatchRecord& third = Batch(3, "Three", 4.995f);
    third.SetEntry(5, kItem + 1, 9.0f); // a later entry of the same item
    SetWindow(third, 0, allDay);
    // Also active and listing the item, but later in the table. Its price shows only after batch 3
    // has been cleared.
    SetWindow(Batch(7, "Seven", 7.0f), 0, allDay);
    ASSERT_EQ(m_table->IsItemForcedNow(kItem), 1);
    // 4.995 as a float32 is 4.99499988...: its cents fraction reaches the
    // rounding threshold.
    EXPECT_EQ(m_table->GetForcedPrice(), 5.00);
    // An item no batch lists keeps the last price found.
    EXPECT_EQ(m_table->IsItemForcedNow(kItem + 1), 0);
    // The price is left over from the last successful search, so a caller must look at the result
    // of IsItemForcedNow before using it.
    EXPECT_EQ(m_table->GetForcedPrice(), 5.00);
    // Empty entries (0) are not item -1.
    EXPECT_EQ(m_table->IsItemForcedNow(-1), 0);
    m_table->Record(3).Clear();
    ASSERT_EQ(m_table->IsItemForcedNow(kItem), 1);
    EXPECT_EQ(m_table->GetForcedPrice(), 7.00);
}

namespace {

class ForcedPriceScreen : public LinkScreen {
protected:
    PricingStrings m_strings;
};

} // namespace

TEST_F(ForcedPriceScreen, ChooseBatchListsNamedBatchesByName) {
    auto table = std::make_unique<CForcedPriceBatchTable>();
    // The record numbers do not follow the alphabet, so the third row of the sorted list, Happy
    // hour, must give its record number 5 and not its row.
    table->Record(2).SetName("Suggestion du chef");
    table->Record(5).SetName("Happy hour");
    table->Record(9).SetName("Brunch");
    table->Record(12).SetName("Apero");
    // Sorted: Apero, Brunch, Happy hour, Suggestion du chef (first column).
    Script("shot choose_batch\ntap 60 83\n");
    EXPECT_EQ(RunCall([&] { return table->ChooseBatch(); }), 5);
    ExpectShotIn("catalogue", "choose_batch");
    Script("tap 197 302\n"); // Exit
    // Leaving the list gives -1, because 0 is itself a valid batch number.
    EXPECT_EQ(RunCall([&] { return table->ChooseBatch(); }), -1);
    // No named batch: nothing to choose.
    CForcedPriceBatchTable empty;
    // No touches are supplied: with nothing to list, the chooser has to return by itself.
    Script("");
    EXPECT_EQ(RunCall([&] { return empty.ChooseBatch(); }), -1);
}
