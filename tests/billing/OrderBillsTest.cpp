// The order's records of earlier invoices and the compaction of its bills.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "order/OrderDocument.h"

namespace {

using D = OrderDataRecord;
using L = OrderLineBlock;
using R = OrderBillRecord;

// The two times differ, so a test can tell which record a listed print came from.
constexpr int32_t kT1 = 1797325200; // valid print times
constexpr int32_t kT2 = 1797328800;

// The tests share the global g_orderDoc, cleared before and after each one. The helpers write
// straight into its live data, so a test can set up any state of seats, bills and tables without
// going through the document's own calls.
class OrderBillsTest : public ::testing::Test {
protected:
    void SetUp() override { g_orderDoc.Clear(); }
    void TearDown() override { g_orderDoc.Clear(); }

    static D& Data() { return g_orderDoc.LiveData(); }

    // The seat counts from 0 here, while a bill entry names it plus one: seat 0 is entry 1.
    static void SetSeatPrint(int32_t seat, int32_t invoice, int32_t time, float amount) {
        const size_t at = D::BlockAt(seat);
        Data().SetInt32(at + L::kSettledId, invoice);
        Data().SetInt32(at + L::kSettledTime, time);
        Data().SetFloat(at + L::kSettledAmount, amount);
    }
    static void SetOwnPrint(int32_t bill, int32_t invoice, int32_t time, float amount) {
        Data().SetBillInt32(bill, R::kInvoiceNumber, invoice);
        // The print time of the bill's own invoice lies in kValue353.
        Data().SetBillInt32(bill, R::kValue353, time);
        Data().SetBillFloat(bill, R::kAmount357, amount);
    }
    // Entries count from 1, because a line's reference of 0 means none. Entry 4 is element 3, at
    // byte 12 of each array.
    static void SetLineTableEntry(int32_t entry, int32_t invoice, int32_t time, float amount) {
        const size_t i = static_cast<size_t>(entry - 1);
        Data().SetInt32(D::kSettledRefId + 4 * i, invoice);
        Data().SetInt32(D::kSettledRefTime + 4 * i, time);
        Data().SetFloat(D::kSettledRefAmount + 4 * i, amount);
    }
    // The owner is the bill's index plus one, and 0 marks a free entry. The owners are single
    // bytes, the other arrays hold four bytes per entry, hence the two kinds of offset.
    static void SetTableEntry(int32_t i, uint8_t owner, int32_t invoice, int32_t time) {
        Data().SetUInt8(D::kBillRefOwner + i, owner);
        Data().SetInt32(D::kBillRefValue + 4 * static_cast<size_t>(i), invoice);
        Data().SetInt32(D::kBillRefTime + 4 * static_cast<size_t>(i), time);
        Data().SetFloat(D::kBillRefAmount + 4 * static_cast<size_t>(i), 1.5f);
    }
    static uint8_t Owner(int32_t i) { return Data().GetUInt8(D::kBillRefOwner + i); }
    static int32_t TableInvoice(int32_t i) {
        return Data().GetInt32(D::kBillRefValue + 4 * static_cast<size_t>(i));
    }
    // Also marks the seat's block as used, with 1 for a seat that is not settled.
    static void PutLine(int32_t seat, int32_t line, uint16_t item, float quantity) {
        Data().SetLineItem(seat, line, item);
        Data().SetLineQuantity(seat, line, quantity);
        Data().SetBlockUsed(seat, 1);
    }

    // Parallel lists, zeroed at the start. A time of 0 makes StoreBillReferences pass over an
    // entry.
    struct Lists {
        int32_t invoices[100] = {};
        int32_t times[100] = {};
        double amounts[100] = {};
    };
};

TEST_F(OrderBillsTest, EarlierInvoicesOfTheSeatsAndLinesAreGatheredOnce) {
    SetOwnPrint(0, 900, kT2, 50.0f);
    Data().SetBillEntry(0, 0, 1);
    // A settled entry is 3000 plus the plain one: 3002 is entry 2, thus seat 1. With entries 1 and
    // 3 the bill covers seats 0, 1 and 2.
    Data().SetBillEntry(0, 1, 3002); // a settled mark on seat 1
    Data().SetBillEntry(0, 2, 3);
    SetSeatPrint(0, 800, kT1, 20.0f); // listed, then cleared
    SetSeatPrint(1, 800, kT1, 20.0f); // the same invoice: cleared, not listed twice
    SetSeatPrint(2, 900, kT2, 50.0f); // the bill's own print: cleared, not listed
    SetSeatPrint(3, 777, 0, 9.0f);    // time 0: neither listed nor cleared (seat 3 not in bill)
    SetLineTableEntry(4, 700, kT1, 5.5f);
    SetLineTableEntry(5, 701, 12, 6.5f); // not a valid time
    // Two lines on different seats point to entry 4, so its invoice 700 must be listed once. The
    // third points to entry 5, whose time is not valid.
    Data().SetLineSettledRef(0, 3, 4);
    Data().SetLineSettledRef(1, 0, 4);
    Data().SetLineSettledRef(2, 9, 5);

    Lists l;
    // One invoice is in the list already. Collecting starts behind it and returns the total: 1 +
    // 800, 700 and 900 = 4.
    l.invoices[0] = 1;
    l.times[0] = kT1;
    l.amounts[0] = 1;
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(0, 1, l.invoices, l.times, l.amounts, 2), 4);
    EXPECT_EQ(l.invoices[1], 800);
    EXPECT_EQ(l.invoices[2], 700);
    EXPECT_DOUBLE_EQ(l.amounts[2], 5.5);
    EXPECT_EQ(l.invoices[3], 900); // mode 2 and something gathered: the own print last
    // The seats' times are cleared even where the invoice was a duplicate or the bill's own, so a
    // second call would not find them again.
    for (int32_t seat : {0, 1, 2})
        EXPECT_EQ(Data().GetInt32(D::BlockAt(seat) + L::kSettledTime), 0) << seat;
    EXPECT_EQ(Data().GetLineSettledRef(0, 3), 0);
    EXPECT_EQ(Data().GetLineSettledRef(1, 0), 0);
    EXPECT_EQ(Data().GetLineSettledRef(2, 9), 0); // cleared although not listed

    // Seat 3 with time 0, asked for by a second bill: untouched.
    Data().SetBillEntry(1, 0, 4);
    Lists other;
    EXPECT_EQ(
        g_orderDoc.CollectEarlierInvoices(1, 0, other.invoices, other.times, other.amounts, 2), 0);
    EXPECT_EQ(Data().GetInt32(D::BlockAt(3) + L::kSettledId), 777);
}

TEST_F(OrderBillsTest, TheOwnPrintIsAddedInMode1EvenAloneAndInMode2OnlyAfterOthers) {
    SetOwnPrint(0, 900, kT2, 50.0f);
    Data().SetBillEntry(0, 0, 1);
    Lists l;
    // Mode 2 adds the own print only behind other invoices, so here the list stays empty; mode 1
    // adds it even alone.
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(0, 0, l.invoices, l.times, l.amounts, 2), 0);
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(0, 0, l.invoices, l.times, l.amounts, 1), 1);
    EXPECT_EQ(l.invoices[0], 900);
    // Already listed: not again.
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(0, 1, l.invoices, l.times, l.amounts, 1), 1);
    // Out of range or missing lists: the count comes back.
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(100, 3, l.invoices, l.times, l.amounts, 1), 3);
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(0, 101, l.invoices, l.times, l.amounts, 1), 101);
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(0, 0, nullptr, l.times, l.amounts, 1), 0);
    // A full list takes nothing more, but the seat is cleared.
    SetSeatPrint(0, 800, kT1, 20.0f);
    // The count stays 100, so neither the seat's invoice 800 nor the bill's own 900 is written
    // past the end.
    EXPECT_EQ(g_orderDoc.CollectEarlierInvoices(0, 100, l.invoices, l.times, l.amounts, 1), 100);
    EXPECT_EQ(Data().GetInt32(D::BlockAt(0) + L::kSettledTime), 0);
}

// Storing works on the whole table: the bill's old entries go, the others close up, and the new
// ones follow behind them.
TEST_F(OrderBillsTest, StoredReferencesReplaceTheBillsEntries) {
    // Owner 2 is bill 1. Its two entries stand next to each other because a removal that moves on
    // after closing the gap would skip the second.
    SetTableEntry(0, 2, 11, kT1);
    SetTableEntry(1, 2, 12, kT1); // two in a row of the same bill
    SetTableEntry(2, 3, 13, kT1);
    Lists l;
    // Places 4 and 6 leave gaps in the lists, which must not reach the table.
    l.invoices[4] = 55;
    l.times[4] = kT2;
    l.amounts[4] = 7.25;
    l.invoices[6] = 66;
    l.times[6] = 0; // not a valid time: not stored
    EXPECT_EQ(g_orderDoc.StoreBillReferences(1, l.invoices, l.times, l.amounts), 1);
    // The entry of owner 3 moved from place 2 to place 0, and the new one took place 1 behind it.
    EXPECT_EQ(Owner(0), 3);
    EXPECT_EQ(TableInvoice(0), 13);
    EXPECT_EQ(Owner(1), 2);
    EXPECT_EQ(TableInvoice(1), 55);
    EXPECT_EQ(Owner(2), 0);

    Lists back;
    back.invoices[1] = -7; // left as it was
    // Loading fills the lists from the front, whatever places were used when storing: 55 came from
    // place 4 and returns at place 0. Places beyond the found entries are not touched.
    EXPECT_EQ(g_orderDoc.LoadBillReferences(1, back.invoices, back.times, back.amounts), 1);
    EXPECT_EQ(back.invoices[0], 55);
    EXPECT_EQ(back.times[0], kT2);
    EXPECT_DOUBLE_EQ(back.amounts[0], 7.25);
    EXPECT_EQ(back.invoices[1], -7);
    EXPECT_EQ(g_orderDoc.LoadBillReferences(1, nullptr, back.times, back.amounts), 0);
    EXPECT_EQ(g_orderDoc.StoreBillReferences(100, l.invoices, l.times, l.amounts), 0);

    // Times all 0 only remove the bill's entries.
    Lists none;
    g_orderDoc.StoreBillReferences(1, none.invoices, none.times, none.amounts);
    EXPECT_EQ(Owner(0), 3);
    EXPECT_EQ(Owner(1), 0);

    g_orderDoc.ClearBillReferenceTable();
    EXPECT_EQ(Owner(0), 0);
    EXPECT_EQ(TableInvoice(0), 0);
}

TEST_F(OrderBillsTest, AFullReferenceTableDropsWhatDoesNotFit) {
    // Fills places 0 to 248 for another bill, so that only place 249 is left for the three
    // references.
    for (int32_t i = 0; i < 249; ++i)
        SetTableEntry(i, 9, 1000 + i, kT1);
    Lists l;
    for (int32_t k = 0; k < 3; ++k) {
        l.invoices[k] = 50 + k;
        l.times[k] = kT2;
    }
    // The result is 1 although two of the three references found no room.
    EXPECT_EQ(g_orderDoc.StoreBillReferences(0, l.invoices, l.times, l.amounts), 1);
    EXPECT_EQ(Owner(249), 1);
    EXPECT_EQ(TableInvoice(249), 50);
    Lists back;
    g_orderDoc.LoadBillReferences(0, back.invoices, back.times, back.amounts);
    EXPECT_EQ(back.invoices[0], 50);
    EXPECT_EQ(back.invoices[1], 0);
}

TEST_F(OrderBillsTest, EmptyLinesSeatReferencesAndBillsGo) {
    PutLine(0, 0, 10, 1);
    PutLine(0, 1, 11, 0); // no quantity: removed
    PutLine(0, 2, 12, 2);
    Data().SetLinePrice(0, 2, 4.5f);
    PutLine(1, 0, 13, 0);         // a seat without quantity
    Data().SetBillEntry(0, 0, 2); // seat 1: removed from the bill
    Data().SetBillEntry(0, 1, 1);
    // Entry 10000 names no seat, so the check for empty seats leaves it alone, and bill 2 still
    // counts as in use.
    Data().SetBillEntry(2, 0, 10000); // bill 1 is free: bill 2 moves down
    EXPECT_EQ(g_orderDoc.RemoveEmptyLines(), 1);
    EXPECT_EQ(Data().GetLineItem(0, 1), 12);
    EXPECT_FLOAT_EQ(Data().GetLinePrice(0, 1), 4.5f);
    EXPECT_EQ(Data().GetLineItem(0, 2), 0);
    EXPECT_EQ(Data().GetLineItem(1, 0), 13); // a seat without quantity keeps its lines
    // Entry 2 named the seat without quantity. It goes, and entry 1 moves to the front.
    EXPECT_EQ(Data().GetBillEntry(0, 0), 1);
    EXPECT_EQ(Data().GetBillEntry(0, 1), 0);
    EXPECT_EQ(Data().GetBillEntry(1, 0), 10000);
    EXPECT_EQ(Data().GetBillEntry(2, 0), 0);
}

// Each case builds three seats with a bill and a table entry apiece, the first one settled, and
// compacts. Whether the settled seat goes depends on the order's number, mode and name.
TEST_F(OrderBillsTest, CompactionRemovesSettledSeatsAndRenumbersTheOwners) {
    struct Case {
        const char* name;
        int16_t orderNumber;
        int8_t orderMode;
        const char* orderName;
        bool removed;
    };
    const Case cases[] = {
        {"table", 105, 0, "", true},
        {"delivery in mode 3", -5, 3, "Dupont", false},
        {"delivery in mode 3 with the marker", -5, 3, COrderDocument::kTextMarker, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_orderDoc.Clear();
        Data().SetOrderNumber(c.orderNumber);
        Data().SetOrderMode(c.orderMode);
        Data().SetText(D::kOrderName, D::kOrderNameSize, c.orderName);
        for (int32_t seat = 0; seat < 3; ++seat)
            PutLine(seat, 0, static_cast<uint16_t>(20 + seat), 1);
        Data().SetBlockUsed(0, 3001); // settled
        Data().SetBlockUsed(1, 3000); // exactly 3000: stays
        // Bill 0 holds nothing but the settled seat 0, entry 3000 + 1, so the bill goes with the
        // seat.
        Data().SetBillEntry(0, 0, 3001);
        Data().SetBillEntry(1, 0, 2);
        Data().SetBillEntry(2, 0, 3);
        SetTableEntry(0, 1, 100, kT1);
        SetTableEntry(1, 2, 200, kT1);
        SetTableEntry(2, 3, 300, kT1);

        // The result is 1 also in the case where nothing is removed.
        EXPECT_EQ(g_orderDoc.CompactBills(), 1);
        if (c.removed) {
            EXPECT_EQ(Data().GetLineItem(0, 0), 0);
            EXPECT_EQ(Data().GetBlockUsed(0), 0);
            // The bills move down one place, but their entries still say 2 and 3, because the
            // seats keep their numbers.
            EXPECT_EQ(Data().GetBillEntry(0, 0), 2);
            EXPECT_EQ(Data().GetBillEntry(1, 0), 3);
            EXPECT_EQ(Data().GetBillEntry(2, 0), 0);
            EXPECT_EQ(TableInvoice(0), 200);
            // An owner must follow its bill: 2 becomes 1 and 3 becomes 2. The entry of owner 1,
            // invoice 100, leaves with its bill.
            EXPECT_EQ(Owner(0), 1);
            EXPECT_EQ(Owner(1), 2);
            EXPECT_EQ(Owner(2), 0);
        } else {
            EXPECT_EQ(Data().GetLineItem(0, 0), 20);
            EXPECT_EQ(Data().GetBillEntry(0, 0), 3001);
            EXPECT_EQ(Owner(0), 1);
        }
        EXPECT_EQ(Data().GetLineItem(1, 0), 21);
        // Line counts and sent quantities hold for the remaining seats after the compaction, and
        // the document does not count as modified.
        EXPECT_EQ(g_orderDoc.GetLineCount(1), 1);
        EXPECT_FLOAT_EQ(g_orderDoc.GetSentQuantity(2, 0), 1);
        EXPECT_FALSE(g_orderDoc.IsModified());
    }
}

} // namespace
