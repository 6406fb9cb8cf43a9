// The drawer and deposit records against their exact bytes, and the
// arithmetic of the count: totals, count texts and the screen's lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "manager/CashCount.h"
#include "manager/DrawerRecords.h"
#include "platform/Clock.h"

namespace {

// Fills record buffers byte by byte at fixed offsets and checks what the getters make of them,
// then calls the methods that write and checks the bytes left behind. The count tests take the
// same amounts on to totals, count texts and pixel rows. Each test builds its own records, and
// several lean on a new record starting out as zeros. Values go in through memcpy because offsets
// such as 1, 323 and 331 are not aligned for a double.
template <typename T> void Put(uint8_t* bytes, size_t offset, T value) {
    std::memcpy(bytes + offset, &value, sizeof value);
}

TEST(DrawerRecords, FieldsSitAtTheirOffsets) {
    DrawerRecord drawer;
    Put(drawer.Bytes(), 1, 100.0);
    drawer.Bytes()[36] = 1;
    EXPECT_EQ(drawer.GetLastAmount(), 100.0);
    EXPECT_TRUE(drawer.IsInactive());
    drawer.Bytes()[36] = 2; // only 1 means inactive
    EXPECT_FALSE(drawer.IsInactive());

    DrawerSummaryRecord summary;
    // Mode amounts are doubles from byte 2, so number 39 sits at 2 + 312 = 314 and ends at 321,
    // just short of the start amount at 323.
    Put(summary.Bytes(), 2 + 8 * 39, 7.0);
    Put(summary.Bytes(), 323, 100.0);
    Put(summary.Bytes(), 331, 200.0);
    summary.Bytes()[339] = 1;
    // Read through a signed byte, 200 would come back as -56.
    summary.Bytes()[340] = 200; // unsigned
    summary.Bytes()[341] = 1;
    EXPECT_EQ(summary.GetModeAmount(39), 7.0);
    EXPECT_EQ(summary.GetStartAmount(), 100.0);
    EXPECT_EQ(summary.GetDepositsTotal(), 200.0);
    EXPECT_TRUE(summary.IsDrawerOpen());
    EXPECT_EQ(summary.GetDrawerNumber(), 200);
    EXPECT_TRUE(summary.IsInactive());

    DepositListEntry entry;
    Put(entry.Bytes(), 50, int32_t{42});
    Put(entry.Bytes(), 54, int32_t{1797325800});
    Put(entry.Bytes(), 58, 85.4);
    // No zero byte is copied, so the text ends after "REF" only because the rest of a new entry is
    // zero.
    std::memcpy(entry.Bytes(), "REF", 3);
    std::memcpy(entry.Bytes() + 25, "Marie", 5);
    EXPECT_EQ(entry.GetNumber(), 42);
    EXPECT_EQ(entry.GetTime(), 1797325800);
    EXPECT_EQ(entry.GetAmount(), 85.4);
    EXPECT_EQ(entry.GetReference(), "REF");
    EXPECT_EQ(entry.GetEmployeeName(), "Marie");

    AutoPaidOutRecord preset;
    // The six add up to about 12.254; the expected 12.25 shows that fractions of a cent do not
    // survive in the total.
    const float amounts[6] = {10.0f, 1.5f, 0.75f, 0, 0, 0.004f};
    std::memcpy(preset.Bytes(), amounts, sizeof amounts);
    EXPECT_DOUBLE_EQ(preset.GetTotal(), 12.25);
}

TEST(DrawerRecords, SummaryAmountsAreRoundedAndStoredBack) {
    struct Case {
        double received;
        double used;
    };
    // Half a cent moves away from zero on both sides, and 0.004 disappears.
    const Case cases[] = {{12.345, 12.35}, {-12.345, -12.35}, {0.004, 0.0}, {250.0, 250.0}};
    for (const Case& c : cases) {
        DrawerSummaryRecord summary;
        Put(summary.Bytes(), 2 + 8 * 5, c.received);
        Put(summary.Bytes(), 323, c.received);
        Put(summary.Bytes(), 331, c.received);
        summary.RoundAmounts();
        double stored = 0;
        // Read from the bytes and not through a getter: the rounding must change the record
        // itself.
        std::memcpy(&stored, summary.Bytes() + 2 + 8 * 5, 8);
        EXPECT_DOUBLE_EQ(stored, c.used) << c.received;
        EXPECT_DOUBLE_EQ(summary.GetStartAmount(), c.used);
        EXPECT_DOUBLE_EQ(summary.GetDepositsTotal(), c.used);
    }
}

TEST(DrawerRecords, CompletedDepositKeepsTheBytesTheStationDoesNotWrite) {
    DepositRecord record;
    // Neighbouring bytes differ and none is zero, so a stray write, a cleared byte or a shifted
    // block shows up in the comparisons below.
    for (int32_t i = 0; i < DepositRecord::kSize; ++i)
        record.Bytes()[i] = static_cast<uint8_t>(0xA0 + i % 16);
    const DepositRecord received = record;
    // The clock takes milliseconds and the record keeps seconds; the product needs 64 bits.
    PlatSetUtcMillis(int64_t{1797325800} * 1000);
    record.Complete(3, "Sophie Morel with a name longer than the field", 148.5, -1.5);

    int16_t position = 0;
    int32_t time = 0;
    double counted = 0;
    double difference = 0;
    std::memcpy(&position, record.Bytes() + 197, 2);
    std::memcpy(&time, record.Bytes() + 174, 4);
    std::memcpy(&counted, record.Bytes() + 180, 8);
    std::memcpy(&difference, record.Bytes() + 188, 8);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(time, 1797325800);
    EXPECT_EQ(counted, 148.5);
    EXPECT_EQ(difference, -1.5);
    // The name field holds 24 characters and a closing zero at byte 49. Byte 50 still has the
    // fill, so a missing zero would make this string longer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.Bytes() + 25)),
              "Sophie Morel with a name");
    // Reference, number, amounts, byte 178, the status and the tail as received.
    EXPECT_EQ(std::memcmp(record.Bytes(), received.Bytes(), 25), 0);
    // 50 + 124 = 174, where the time begins.
    EXPECT_EQ(std::memcmp(record.Bytes() + 50, received.Bytes() + 50, 124), 0);
    EXPECT_EQ(record.Bytes()[178], received.Bytes()[178]);
    EXPECT_EQ(record.Bytes()[196], received.Bytes()[196]);
    EXPECT_EQ(std::memcmp(record.Bytes() + 199, received.Bytes() + 199, 89), 0);
}

TEST(DrawerRecords, TextsWithoutZeroByteStayWithinTheirWidth) {
    DepositRecord record;
    std::memset(record.Bytes(), 'R', 25);
    std::memset(record.Bytes() + 25, 'N', 25);
    // These four bytes read as "AAAA", so a name read past its 25 bytes would show them.
    Put(record.Bytes(), 50, int32_t{0x41414141});
    EXPECT_EQ(record.GetReference(), std::string(25, 'R'));
    EXPECT_EQ(record.GetEmployeeName(), std::string(25, 'N'));
    EXPECT_EQ(record.Bytes()[24], 'R'); // reading did not cut the field

    DepositListReply list;
    // kCount serves as a byte length here: it fills the entries and leaves the packed count alone.
    std::memset(list.Bytes(), 'X', DepositListReply::kCount);
    EXPECT_EQ(list.GetEntry(0).GetReference(), std::string(25, 'X'));
    EXPECT_EQ(list.GetEntry(199).GetEmployeeName(), std::string(25, 'X'));
    EXPECT_EQ(list.GetEntry(200).GetReference(), ""); // beyond the list: empty
}

TEST(DrawerRecords, ListCountSplitsIntoTransactionsAndDeposits) {
    struct Case {
        int32_t packed;
        int32_t transactions;
        int32_t deposits;
    };
    // The packed number is transactions * 100000 + deposits: 1200005 gives 12 and 5. Deposits stop
    // at 199, so 300 becomes 199, and a negative number gives zero for both.
    const Case cases[] = {{1200005, 12, 5}, {300, 0, 199}, {0, 0, 0},
                          {100000, 1, 0},   {199, 0, 199}, {-3, 0, 0}};
    for (const Case& c : cases) {
        DepositListReply list;
        Put(list.Bytes(), 13200, c.packed);
        EXPECT_EQ(list.GetTransactions(), c.transactions) << c.packed;
        EXPECT_EQ(list.GetDeposits(), c.deposits) << c.packed;
    }
}

TEST(CashCount, CountedTotalRoundsEachAmountAndCountsEveryDenomination) {
    DepositRecord record;
    // Products such as 0.05 * 7 carry binary noise. Rounded one by one, the amounts give 0.35 +
    // 0.30 + 5.00 + 0.00 = 5.65; left unrounded, 0.004 would make it 5.654.
    record.SetAmount(0, 0.05 * 7);
    record.SetAmount(1, 0.10 * 3);
    record.SetAmount(14, 5.00); // no denomination 14 is defined: still counted
    record.SetAmount(8, 0.004);
    EXPECT_DOUBLE_EQ(record.GetCountedTotal(), 5.65);
}

TEST(CashCount, CountTextAndRowLabel) {
    struct Case {
        double value;
        double amount;
        const char* text;
    };
    // The count is amount / value, 100 / 20 = 5. A value of 0 has no count, so the text is empty
    // and nothing is divided by zero.
    const Case cases[] = {{0.05, 0.05 * 7, "(7)"},
                          {0.10, 0.10 * 3, "(3)"},
                          {0.25, 0, "(0)"},
                          {20.0, 100.0, "(5)"},
                          {0.0, 12.50, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(cashcount::CountText(c.value, c.amount), c.text) << c.value << " " << c.amount;
    // In doubles 0.35 / 0.05 falls just under 7, so cutting off the decimals would show (6). The
    // count starts at column 13, after the padded label.
    EXPECT_EQ(cashcount::RowLabel("0.05", 0.05, 0.35).substr(0, 16),
              "0.05" + std::string(9, ' ') + "(7)");
    EXPECT_EQ(cashcount::RowLabel("Rouleau", 0, 12.5).substr(0, 16),
              "Rouleau" + std::string(9, ' '));
}

TEST(CashCount, HeaderAndRowLines) {
    // The steps are 14, 14 and 15 pixels: the spacing is not a whole number, and adding a fixed 14
    // would drift.
    const int32_t headers[] = {17, 31, 45, 60};
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(cashcount::HeaderY(k), headers[k]) << k;
    // Row 15 lies 214 pixels below row 0, where steps of 14 would give 210.
    const int32_t rows[][2] = {{0, 74}, {1, 88}, {2, 102}, {7, 173}, {14, 273}, {15, 288}};
    for (const auto& row : rows)
        EXPECT_EQ(cashcount::RowTop(row[0]), row[1]) << row[0];
}

} // namespace
