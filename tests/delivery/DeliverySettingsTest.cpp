/*
 * Checks how the 341-byte delivery settings record is turned into answers. The tests write raw
 * bytes through GetData() and then call the accessors, so an offset, a sign or a clamp that
 * changes shows up as a wrong value. Single fields go through one table; rules that join several
 * bytes, phone formatting, labels and printed header lines have tests of their own. Each case
 * builds its own settings object and counts on its unwritten bytes being zero. The caller ID test
 * also changes the shared commerce setup and must put it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CommerceSetup.h"
#include "delivery/DeliverySettings.h"
#include "printing/PrintJob.h"

namespace {

using Read = std::function<double(CDeliverySettings&)>;

// The float's bytes in memory order. Fields such as the ones at 9 and 18 are not aligned for a
// float, so the values are placed as bytes and not through a pointer.
std::vector<uint8_t> F32(float value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}
// Low byte first: 0x0100 becomes 0x00, 0x01. HasWord28 must answer 1 for it although the first
// byte is zero, which shows that both bytes are read.
std::vector<uint8_t> U16(uint16_t value) {
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}

// One field written at its offset (more bytes follow it) and an accessor's answer.
struct FieldCase {
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* name;
    // Flags, counts and amounts are all widened to double, so one table and one comparison cover
    // them.
    Read read;
    double expected;
};

// Expands to two initialisers, the call's own text and a lambda making that call, which fill name
// and read. The name printed on a failure thus cannot drift from the call made.
#define ACCESSOR(call) #call, [](CDeliverySettings & s) { return static_cast<double>(s.call); }

// Some fields are changed on the way out. GetByte4Index gives the stored number less one, from 0
// to 99, so 5 gives 4 and 200 gives 99. Delays such as byte 39 are multiplied by 60, so 5 gives
// 300. Byte 36 is signed: 0xF6 is -10 and reads 0. A phone digit count of 11 falls back to 7.
// UsesDriverStatusFilter returns the byte itself, 5, not 1. The row at 52 with fifteen bytes
// reaches byte 66: it sets 52 to 1 and 66 to 7, and the answer becomes 0.
const FieldCase kFields[] = {
    {3, {1}, ACCESSOR(IsByte3Clear()), 0},
    {4, {5}, ACCESSOR(GetByte4Index()), 4},
    {4, {0}, ACCESSOR(GetByte4Index()), 0},
    {4, {200}, ACCESSOR(GetByte4Index()), 99},
    {7, {1}, ACCESSOR(IsByte7Clear()), 0},
    {8, {5}, ACCESSOR(GetDiscountNumber()), 5},
    {8, {30}, ACCESSOR(GetDiscountNumber()), 29},
    {9, F32(7.125f), ACCESSOR(GetFloat9()), 7.13},
    {13, {150}, ACCESSOR(GetByte13()), 99},
    {14, {1}, ACCESSOR(IsByte14Clear()), 0},
    {16, {1}, ACCESSOR(IsDriverAssignMode()), 1},
    {16, {1}, ACCESSOR(IsByte16Two()), 0},
    {16, {2}, ACCESSOR(IsByte16Two()), 1},
    {16, {3}, ACCESSOR(IsDriverAssignMode()), 0},
    {17, {1}, ACCESSOR(IsByte17One()), 1},
    {18, F32(3.5f), ACCESSOR(GetDefaultFee()), 3.5},
    {22, {1}, ACCESSOR(AsksClientForQuickService()), 1},
    {22, {1}, ACCESSOR(AsksClientForTables()), 1},
    {22, {2}, ACCESSOR(AsksClientForTables()), 0},
    {22, {3}, ACCESSOR(AsksClientForQuickService()), 0},
    {22, {3}, ACCESSOR(IsClientLookupOn()), 1},
    {23, {1}, ACCESSOR(IsDriverListMode()), 1},
    {23, {1}, ACCESSOR(IsDispatchMode()), 0},
    {23, {2}, ACCESSOR(IsDispatchMode()), 1},
    {25, {0xFF}, ACCESSOR(GetByte25()), -1},
    {26, {1}, ACCESSOR(IsByte26ZeroOrTwo()), 0},
    {26, {1}, ACCESSOR(IsByte26OneOrTwo()), 1},
    {26, {2}, ACCESSOR(IsByte26ZeroOrTwo()), 1},
    {28, U16(0x0100), ACCESSOR(HasWord28()), 1},
    {31, {1}, ACCESSOR(IsByte31NotOne()), 0},
    {32, {1}, ACCESSOR(IsByte32Two()), 0},
    {32, {2}, ACCESSOR(IsByte32Two()), 1},
    {32, {2}, ACCESSOR(IsByte32Set()), 1},
    {35, {2}, ACCESSOR(TestByte35Bit1()), 0},
    {35, {3}, ACCESSOR(TestByte35Bit1()), 1},
    {36, {0xF6}, ACCESSOR(GetRefreshDelay()), 0},
    {36, {30}, ACCESSOR(GetRefreshDelay()), 30},
    {39, {5}, ACCESSOR(GetBeeperDelay()), 300},
    {42, {2}, ACCESSOR(TestByte42Bit1()), 0},
    {42, {2}, ACCESSOR(TestByte42Bit2()), 1},
    {47, {1}, ACCESSOR(IsByte47One()), 1},
    {52, {0xFD}, ACCESSOR(GetByte52()), -3},
    {54, {1}, ACCESSOR(IsByte54One()), 1},
    {57, {1}, ACCESSOR(IsByte57NotOne()), 0},
    {57, {1}, ACCESSOR(IsByte57One()), 1},
    {58, {1}, ACCESSOR(IsByte58One()), 1},
    {59, {1}, ACCESSOR(IsByte59Clear()), 0},
    {60, {1}, ACCESSOR(IsByte60NotOne()), 0},
    {61, {2}, ACCESSOR(GetStartDelay()), 120},
    {62, {3}, ACCESSOR(GetReturnDelay()), 180},
    {64, {1}, ACCESSOR(IsByte64One()), 1},
    {65, {1}, ACCESSOR(IsByte65One()), 1},
    {66, {7}, ACCESSOR(GetByte66Unless52()), 7},
    {52, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, ACCESSOR(GetByte66Unless52()), 0},
    {67, {4}, ACCESSOR(GetAutoStartDelay()), 240},
    {68, {1}, ACCESSOR(IsByte68One()), 1},
    {71, {0xFF}, ACCESSOR(GetByte71()), -1},
    {73, {5}, ACCESSOR(UsesDriverStatusFilter()), 5},
    {74, {1}, ACCESSOR(IsByte74One()), 1},
    {205, {3}, ACCESSOR(HasOrderCycle()), 1},
    {205, {0xFE}, ACCESSOR(HasOrderCycle()), 0},
    {205, {0xFE}, ACCESSOR(GetOrderCycle()), -2},
    {206, {1}, ACCESSOR(IsByte206One()), 1},
    {207, {1}, ACCESSOR(TestByte207Bit1()), 1},
    {207, {2}, ACCESSOR(TestByte207Bit2()), 1},
    {207, {4}, ACCESSOR(IsByte207Bit4Clear()), 0},
    {238, {0, 0x0F}, ACCESSOR(TestInfoLineFlag(1)), 1},
    {238, {0, 0x0F}, ACCESSOR(TestInfoLineFlag8(1)), 1},
    {238, {0, 0, 0x04}, ACCESSOR(TestInfoLineFlag4(9)), 1}, // index clamped to 2
    {238, {0x02}, ACCESSOR(TestInfoLineFlag2(-4)), 1},      // and to 0
    {238, {0x02}, ACCESSOR(TestInfoLineFlag(0)), 0},
    {242, {10}, ACCESSOR(GetPhoneDigits()), 10},
    {242, {10}, ACCESSOR(HasNoAreaCode()), 0},
    {242, {11}, ACCESSOR(GetPhoneDigits()), 7},
    {242, {0xFF}, ACCESSOR(HasNoAreaCode()), 1},
    {257, {2}, ACCESSOR(PrintsPostalCode()), 1},
    {258, U16(5), ACCESSOR(GetFeeItemIndex()), 4},
    {258, U16(64500), ACCESSOR(GetFeeItemIndex()), 63998},
    {260, {200}, ACCESSOR(GetByte260()), 200},
    {260, {200}, ACCESSOR(HasByte260()), 1},
};

#undef ACCESSOR

// Copies without a bounds check; the offset plus the number of bytes must stay within the record's
// 341.
void Write(CDeliverySettings& settings, size_t offset, const std::vector<uint8_t>& bytes) {
    std::memcpy(settings.GetData() + offset, bytes.data(), bytes.size());
}

} // namespace

TEST(DeliverySettings, EveryFieldIsReadAtItsOffset) {
    for (const FieldCase& c : kFields) {
        // Many rows share an offset or an accessor, so both are needed to tell which row failed.
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.offset));
        // Fresh for each row. The row that writes just byte 66 reads 7 because byte 52 is still
        // zero here.
        CDeliverySettings settings;
        EXPECT_EQ(settings.GetDataSize(), 341);
        Write(settings, c.offset, c.bytes);
        // Allows for the last bits of a double: 7.125 rounded to 7.13 has no exact binary form.
        // The tolerance is far too small to accept 7.13 held as a float.
        EXPECT_DOUBLE_EQ(c.read(settings), c.expected);
    }
}

// Zero bytes do not mean 0 everywhere. Accessors that ask whether a byte is clear, or is not one,
// answer 1, and a missing phone digit count means seven digits without an area code.
TEST(DeliverySettings, ZeroedRecordSwitchesEveryOptionOff) {
    CDeliverySettings settings;
    EXPECT_EQ(settings.IsDispatchMode(), 0);
    EXPECT_EQ(settings.IsDriverListMode(), 0);
    EXPECT_EQ(settings.IsClientLookupOn(), 0);
    EXPECT_EQ(settings.IsDriverAssignMode(), 0);
    EXPECT_EQ(settings.CountCallerIdLines(), 0);
    EXPECT_EQ(settings.GetPhoneDigits(), 7);
    EXPECT_EQ(settings.HasNoAreaCode(), 1);
    EXPECT_STREQ(settings.FormatPhone("5551234", 0, 0), "555-1234");
    // The stored number less one, with nothing holding it at 0, unlike GetByte4Index below, which
    // stays 0 for a stored 0.
    EXPECT_EQ(settings.GetFeeItemIndex(), -1);
    EXPECT_EQ(settings.GetDiscountNumber(), 0);
    EXPECT_EQ(settings.GetByte4Index(), 0);
    EXPECT_EQ(settings.IsByte3Clear(), 1);
    EXPECT_EQ(settings.IsByte31NotOne(), 1);
    EXPECT_EQ(settings.IsByte26ZeroOrTwo(), 1);
    // The flags answer 1 here because the mode byte is not 2; the other conditions matter in
    // dispatch mode.
    EXPECT_EQ(settings.TestDispatchOrderFlags(), 1);
    EXPECT_EQ(settings.HasDispatchByte41(), 0);
    EXPECT_EQ(settings.GetByte50Code(), 0);
    EXPECT_STREQ(settings.GetInfoLineLabel(0), "");
    EXPECT_EQ(settings.GetRelayBuffer(), nullptr);
}

// Values up to 49 are the code itself. From 50 to 99 the code is the value less 49, so 50 gives 1
// and 99 gives 50, and IsByte50Above49 answers 1. At 100 and for 0xFF both answers are 0, whatever
// that accessor's name suggests.
TEST(DeliverySettings, ReadingCopiesCode) {
    const struct {
        uint8_t byte;
        int32_t code;
        int32_t prompts;
    } cases[] = {{49, 49, 0}, {50, 1, 1}, {99, 50, 1}, {100, 0, 0}, {0, 0, 0}, {0xFF, 0, 0}};
    for (const auto& c : cases) {
        CDeliverySettings settings;
        settings.GetData()[50] = c.byte;
        EXPECT_EQ(settings.GetByte50Code(), c.code) << int(c.byte);
        EXPECT_EQ(settings.IsByte50Above49(), c.prompts) << int(c.byte);
    }
}

// In mode 2 the order flags are 0 when bit 1 of byte 207 is clear and byte 41 is zero; either one
// being set gives 1, and so does mode 1. HasDispatchByte41 needs mode 2, that bit clear and byte
// 41 above 0 as a signed value, so 0xFF counts for the first answer but not for the second.
TEST(DeliverySettings, DispatchOrderFlagsReadModeFlagsAndOption) {
    const struct {
        uint8_t mode;
        uint8_t flags207;
        uint8_t byte41;
        int32_t orderFlags;
        int32_t byte41Rule;
    } cases[] = {
        {1, 0, 0, 1, 0}, {2, 0, 0, 0, 0}, {2, 1, 0, 1, 0},
        {2, 0, 3, 1, 1}, {2, 1, 3, 1, 0}, {2, 0, 0xFF, 1, 0}, // -1: not above 0
    };
    for (const auto& c : cases) {
        CDeliverySettings settings;
        settings.GetData()[23] = c.mode;
        settings.GetData()[207] = c.flags207;
        settings.GetData()[41] = c.byte41;
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.flags207) + " " +
                     std::to_string(c.byte41));
        EXPECT_EQ(settings.TestDispatchOrderFlags(), c.orderFlags);
        EXPECT_EQ(settings.HasDispatchByte41(), c.byte41Rule);
    }
}

// With seven digits the number is shown as three, a dash and four, each part padded: "55" becomes
// " 55-    ". The raw form leaves out the dash.
TEST(DeliverySettings, PhoneNumbersFollowTheDigitCount) {
    // A two-character number held in a buffer of exactly its size: the
    // second part of the dashed form is never read past its end.
    static const char kShort[3] = "55";
    // When a number is too long, keepTail decides which end survives: 15145551234 gives 555-1234
    // from its tail and 151-4555 from its head. With ten digits there is no dash and the same
    // choice applies. A number shorter than a count of 4 is shown as it is, without padding.
    const struct {
        uint8_t digits;
        const char* phone;
        int32_t raw;
        int32_t keepTail;
        const char* shown;
    } cases[] = {
        {0, "5551234", 0, 0, "555-1234"},        {0, "15145551234", 0, 1, "555-1234"},
        {0, "15145551234", 0, 0, "151-4555"},    {0, "15145551234", 1, 0, "1514555"},
        {0, kShort, 0, 0, " 55-    "},           {0, "", 0, 0, "   -    "},
        {10, "5145551234", 0, 0, "5145551234"},  {10, "15145551234", 0, 1, "5145551234"},
        {10, "15145551234", 0, 0, "1514555123"}, {4, "555", 0, 1, "555"},
    };
    for (const auto& c : cases) {
        CDeliverySettings settings;
        settings.GetData()[242] = c.digits;
        EXPECT_STREQ(settings.FormatPhone(c.phone, c.raw, c.keepTail), c.shown)
            << int(c.digits) << " " << c.phone << " " << c.raw << c.keepTail;
    }
}

TEST(DeliverySettings, CallerIdLinesCountTheMaskedLines) {
    // The mask lives in the global commerce setup, which other tests share, so its value is kept
    // for the end.
    uint32_t savedMask = 0;
    std::memcpy(&savedMask, g_commerceSetup.GetData() + 928, 4);
    const struct {
        uint8_t on;
        uint8_t lastLine;
        uint32_t mask;
        int32_t count;
    } cases[] = {
        {0, 5, 0xFFFF, 0}, {1, 20, 0xFFFF, 16}, // a line count above 15 considers 16 lines
        {1, 2, 0x0005, 2}, {1, 0, 0x0002, 0},   {1, 15, 0x8001, 2},
    };
    // The checks in this loop are not fatal, so a failing case still reaches the line that
    // restores the mask.
    for (const auto& c : cases) {
        CDeliverySettings settings;
        settings.GetData()[250] = c.on;
        settings.GetData()[251] = c.lastLine;
        // Written before the count is asked for, since CountCallerIdLines combines it with the
        // settings' own two bytes.
        std::memcpy(g_commerceSetup.GetData() + 928, &c.mask, 4);
        EXPECT_EQ(settings.CountCallerIdLines(), c.count)
            << int(c.on) << " " << int(c.lastLine) << " " << c.mask;
    }
    // Without this, later tests would run with the last case's mask, 0x8001.
    std::memcpy(g_commerceSetup.GetData() + 928, &savedMask, 4);
}

// The block of 672 bytes is larger than the settings record itself, so it is given and read back
// through its own two methods.
TEST(DeliverySettings, GivenCallerIdLinesAreKeptAsReceived) {
    CDeliverySettings settings;
    // Filled below with a pattern in which neighbouring bytes differ and which repeats only after
    // 256 bytes, so a block shifted by a few bytes or cut short would not compare equal.
    std::vector<uint8_t> lines(672);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = static_cast<uint8_t>(i * 13 + 1);
    EXPECT_EQ(settings.LoadCallerIdLines(lines.data()), 1);
    EXPECT_EQ(std::memcmp(settings.GetCallerIdLines(), lines.data(), 672), 0);
}

TEST(DeliverySettings, AmountThresholdComparesRoundedAmounts) {
    const struct {
        float threshold;
        double amount;
        int32_t reached;
    } cases[] = {{25.0f, 24.995, 1}, {25.0f, 24.994, 0}, {25.0f, 31.0, 1}, {0.0f, 0.0, 1}};
    for (const auto& c : cases) {
        CDeliverySettings settings;
        std::memcpy(settings.GetData() + 76, &c.threshold, 4);
        EXPECT_EQ(settings.ReachesAmountThreshold(c.amount), c.reached)
            << c.threshold << " " << c.amount;
    }
}

// Three labels of ten bytes lie one after another from 208. An index outside 0 to 2 is held to the
// nearest label, so -1 gives the first and 3 the last.
TEST(DeliverySettings, InfoLineLabelIsATerminatedCopyOfItsTenBytes) {
    CDeliverySettings settings;
    std::memcpy(settings.GetData() + 208, "Etage", 5);
    // Read straight from the record, this label would run on into the next one at 228.
    std::memcpy(settings.GetData() + 218, "ABCDEFGHIJ", 10); // no room for a NUL
    std::memcpy(settings.GetData() + 228, "CodeXXXXXX", 10);
    // Not zero, so a last label copied one byte too far would end in an extra character.
    settings.GetData()[238] = 0x55; // the flags right behind the last label
    EXPECT_STREQ(settings.GetInfoLineLabel(0), "Etage");
    EXPECT_STREQ(settings.GetInfoLineLabel(1), "ABCDEFGHIJ");
    EXPECT_STREQ(settings.GetInfoLineLabel(2), "CodeXXXXXX");
    EXPECT_STREQ(settings.GetInfoLineLabel(-1), "Etage");
    EXPECT_STREQ(settings.GetInfoLineLabel(3), "CodeXXXXXX");
    // The record itself keeps what the server sent.
    EXPECT_EQ(settings.GetRecord().GetUInt8(227), 'J');
}

// Five lines of 25 bytes start at 80. A leading & selects large print and is not printed itself.
// Large lines are brought to 16 characters and the others to 25, by padding on the right or by
// cutting; an empty line prints nothing.
TEST(DeliverySettings, HeaderLinesPrintCentredLargeWhenMarked) {
    CDeliverySettings settings;
    uint8_t* record = settings.GetData();
    std::memcpy(record + 80, "&Bienvenue", 10);
    // Line 1 stays empty; line 2 fills its 25 bytes without a terminator,
    // and so does line 3, marked large.
    std::memset(record + 130, 'x', 25);
    // The mark and 24 letters fill the field exactly. Large print keeps the first 16 letters, A to
    // P, and reading must stop at the field's end, as the next line follows directly.
    std::memcpy(record + 155, "&ABCDEFGHIJKLMNOPQRSTUVWX", 25);
    std::memcpy(record + 180, "Livraison", 9);
    auto job = std::make_unique<CPrintJob>();
    EXPECT_EQ(settings.PrintHeaderLines(job.get()), 1);
    // Built from the job's text and its length, so the comparison does not need a terminator in
    // the job.
    const std::string text(reinterpret_cast<const char*>(job->GetText()),
                           static_cast<size_t>(job->GetTextLength()));
    // The lines come out in record order, each closed by its own [CR][LF]. "Bienvenue" has 9
    // letters and gets 7 spaces, "Livraison" gets 16.
    EXPECT_EQ(text, "[LARGE][CENTER][ST]Bienvenue       [/ST][/CENTER][/LARGE][CR][LF]"
                    "[CENTER][ST]" +
                        std::string(25, 'x') +
                        "[/ST][/CENTER][CR][LF]"
                        "[LARGE][CENTER][ST]ABCDEFGHIJKLMNOP[/ST][/CENTER][/LARGE][CR][LF]"
                        "[CENTER][ST]Livraison                [/ST][/CENTER][CR][LF]");
    // Without a job there is nothing to print into, and the answer is 0 instead of 1.
    EXPECT_EQ(settings.PrintHeaderLines(nullptr), 0);
}

// The mark alone makes a line count as filled: it prints 16 spaces in large type, where a line of
// zero bytes is skipped.
TEST(DeliverySettings, LoneMarkPrintsAnEmptyLargeLine) {
    CDeliverySettings settings;
    // The first byte of the second line, 80 plus 25. The other four lines stay empty, so this one
    // is all the job contains.
    settings.GetData()[105] = '&';
    auto job = std::make_unique<CPrintJob>();
    EXPECT_EQ(settings.PrintHeaderLines(job.get()), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(job->GetText()),
                          static_cast<size_t>(job->GetTextLength())),
              "[LARGE][CENTER][ST]" + std::string(16, ' ') + "[/ST][/CENTER][/LARGE][CR][LF]");
}
