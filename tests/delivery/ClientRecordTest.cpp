// The client record and the current client without a server: the layout
// (one field at a time), the clamps of the last-order columns, the coupon
// cycle on the record's 16-bit counter, the fixed delivery fees, the
// formatted lines and the client sheet's markup.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Text.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "printing/PrintJob.h"

namespace {

using R = ClientRecord;

// The delivery settings put back after each test.
class ClientRecordTest : public ::testing::Test {
protected:
    // The settings live in one global record, so each test works on a zeroed copy. The bytes are
    // saved before the memset, and TearDown copies them back; swapping the two steps would lose
    // the original settings for later tests.
    void SetUp() override {
        std::memcpy(m_saved, g_deliverySettings.GetData(), sizeof m_saved);
        std::memset(g_deliverySettings.GetData(), 0, sizeof m_saved);
        // The expected texts such as "Near ", "City " and "Postal code" depend on this language
        // value of 1. TearDown takes the source away again.
        SetStationLanguageSource(+[] { return 1; });
    }
    void TearDown() override {
        std::memcpy(g_deliverySettings.GetData(), m_saved, sizeof m_saved);
        SetStationLanguageSource(nullptr);
    }
    static void SetByte(size_t offset, uint8_t value) { g_deliverySettings.GetData()[offset] = value; }
    // The value is copied byte by byte because the settings are a plain byte array, where an
    // offset need not be aligned for a float.
    static void SetFloat(size_t offset, float value) {
        std::memcpy(g_deliverySettings.GetData() + offset, &value, sizeof value);
    }
    // The record stores the item number plus one, which leaves 0 free to mean that there is no fee
    // item: 60 stands for item 59.
    static void SetFeeItem(uint16_t itemPlusOne) {
        std::memcpy(g_deliverySettings.GetData() + DeliverySettingsRecord::kFeeItem, &itemPlusOne, 2);
    }
    // Its size also sets the length of the copies and of the memset in SetUp and TearDown, so it
    // must stay the size of the whole settings record.
    uint8_t m_saved[DeliverySettingsRecord::kSize];
};

} // namespace

// The sizes are written as numbers, so a changed constant fails here instead of moving the
// expectation with it. A client just constructed has the id -1.
TEST_F(ClientRecordTest, RecordsHaveTheirSizes) {
    EXPECT_EQ(R::kSize, 4704);
    EXPECT_EQ(ClientMatchEntry::kSize, 204);
    EXPECT_EQ(StreetMatchEntry::kSize, 30);
    CClient client;
    EXPECT_EQ(client.GetRecordSize(), 4704);
    EXPECT_EQ(client.GetClientId(), -1);
}

// Each field written alone at its offset reads back through its accessor.
TEST_F(ClientRecordTest, EachFieldIsReadAtItsOffset) {
    // Both sides go through functions, and the value read is turned into a string, so text,
    // integers, floats and flags fit in one table.
    struct Case {
        const char* name;
        std::function<void(R&)> put;
        std::function<std::string(CClient&)> read;
        std::string expected;
    };
    // Copies the characters without a terminating NUL and relies on the zeros of a fresh record to
    // end the text. Capturing the pointer is fine for string literals, which outlive the lambda.
    auto text = [](size_t offset, const char* t) {
        return [=](R& r) { std::memcpy(r.Bytes() + offset, t, std::strlen(t)); };
    };
    const std::vector<Case> cases = {
        {"name", text(0, "Lavoie Marie"), [](CClient& c) { return std::string(c.GetName()); },
         "Lavoie Marie"},
        {"phone of 10 digits", text(25, "5145550187"),
         [](CClient& c) { return std::string(c.GetPhone()); }, "5145550187"},
        {"street number and street", [](R& r) { r.SetInt32(35, 125); std::memcpy(r.Bytes() + 43, "Rue Haute", 9); },
         [](CClient& c) { return std::string(c.FormatStreetLine()); }, "125 Rue Haute"},
        {"apartment", text(68, "4B"), [](CClient& c) { return std::string(c.FormatApartmentLine()); },
         "Appt 4B"},
        {"near", text(73, "Parc"), [](CClient& c) { return std::string(c.FormatNearLine()); },
         "Near Parc"},
        {"postal code", text(98, "H2X1Y4"), [](CClient& c) { return std::string(c.GetPostalCode()); },
         "H2X1Y4"},
        {"information line 2", text(155, "Code 1234"),
         [](CClient& c) { return std::string(c.GetInfoLine(2)); }, "Code 1234"},
        {"information line clamped", text(155, "Code 1234"),
         [](CClient& c) { return std::string(c.GetInfoLine(7)); }, "Code 1234"},
        {"order count", [](R& r) { r.SetInt32(196, 17); },
         [](CClient& c) { return std::to_string(c.GetRecordInt196()); }, "17"},
        {"city", text(4659, "Saint-Lin"), [](CClient& c) { return std::string(c.FormatCityLine()); },
         "City Saint-Lin"},
        {"discount to cents", [](R& r) { r.SetFloat(4684, 2.499f); },
         [](CClient& c) { return std::to_string(c.GetRecordFloat4684()); }, std::to_string(2.5)},
        {"segment 1 is the first", [](R& r) { r.SetUInt8(4701, 1); },
         [](CClient& c) { return std::to_string(c.HasByte4701()) + "," + std::to_string(c.GetSegmentIndex()); },
         "1,0"},
        {"segment 101 is none", [](R& r) { r.SetUInt8(4701, 101); },
         [](CClient& c) { return std::to_string(c.HasByte4701()) + "," + std::to_string(c.GetSegmentIndex()); },
         "0,99"},
        {"item of line 3", [](R& r) { r.SetUInt16(204 + 6, 42); },
         [](CClient& c) { return std::to_string(c.GetHistoryItem(3)); }, "42"},
        {"quantity of line 3", [](R& r) { r.SetFloat(604 + 12, 1.5f); },
         [](CClient& c) { return std::to_string(c.GetHistoryFloat604(3)); }, std::to_string(1.5)},
        {"block of line 3", [](R& r) { r.SetInt8(1404 + 3, 7); },
         [](CClient& c) { return std::to_string(c.GetHistoryByte1404(3)); }, "7"},
        {"price of line 3", [](R& r) { r.SetFloat(1604 + 12, 12.5f); },
         [](CClient& c) { return std::to_string(c.GetHistoryFloat1604(3)); }, std::to_string(12.5)},
        {"popup of line 3", [](R& r) { r.SetUInt8(2404 + 3, 9); },
         [](CClient& c) { return std::to_string(c.GetHistoryByte2404(3)); }, "9"},
        {"flags of line 3", [](R& r) { r.SetUInt8(2604 + 3, 0x05); },
         [](CClient& c) {
             // 0x05 has bits 1 and 4 set and bit 2 clear, hence "101"; reading a wrong bit would
             // change the string.
             return std::to_string(c.TestHistoryFlag1(3)) + std::to_string(c.TestHistoryFlag2(3)) +
                    std::to_string(c.TestHistoryFlag4(3));
         },
         "101"},
    };
    for (const Case& k : cases) {
        // A new client for each case keeps the bytes put by one case from satisfying the read of
        // another.
        auto client = std::make_unique<CClient>();
        k.put(client->Record());
        EXPECT_EQ(k.read(*client), k.expected) << k.name;
    }
}

TEST_F(ClientRecordTest, FieldsEndWithinTheirSize) {
    auto client = std::make_unique<CClient>();
    R& r = client->Record();
    // With no NUL left anywhere in the record, an accessor that relied on a terminator would run
    // into the next fields. The lengths below show that each one stops at its own field.
    std::memset(r.Bytes(), 'x', R::kSize);
    EXPECT_EQ(std::strlen(client->GetName()), 24u);
    EXPECT_EQ(std::string(client->GetPhone()), std::string(10, 'x'));
    EXPECT_EQ(std::string(client->FormatApartmentLine()), "Appt xxxx");
    EXPECT_EQ(std::strlen(client->FormatNearLine()), std::strlen("Near ") + 24);
    EXPECT_EQ(std::strlen(client->FormatCityLine()), std::strlen("City ") + 24);
    EXPECT_EQ(std::strlen(client->GetInfoLine(0)), 24u);
    // The street is cut at 24 characters whatever the record holds.
    r.SetInt32(R::kStreetNumber, 7);
    // The street number had to be set first: four 'x' bytes would read as the number 2021161080.
    EXPECT_EQ(std::string(client->FormatStreetLine()), "7 " + std::string(24, 'x'));
}

TEST_F(ClientRecordTest, FreshClientHasEmptyLines) {
    auto client = std::make_unique<CClient>();
    EXPECT_EQ(std::string(client->GetName()), "");
    EXPECT_EQ(std::string(client->FormatApartmentLine()), "");
    EXPECT_EQ(std::string(client->FormatNearLine()), "");
    EXPECT_EQ(std::string(client->FormatCityLine()), "");
    // The street line has no empty form: the number is written even when it is 0, followed by the
    // space, while the lines above drop their label along with the empty text.
    EXPECT_EQ(std::string(client->FormatStreetLine()), "0 ");
    // Each line has its own buffer: the five can be used together.
    client->Record().SetText(R::kCity, R::kCitySize, "Laval");
    // The pointer is kept across the two calls that follow and read only after them, so a buffer
    // shared between the lines would show up as a wrong city.
    const char* city = client->FormatCityLine();
    client->FormatStreetLine();
    client->FormatNearLine();
    EXPECT_EQ(std::string(city), "City Laval");
}

TEST_F(ClientRecordTest, HistoryColumnsClampOrGiveZeroOutsideTheirLines) {
    auto client = std::make_unique<CClient>();
    R& r = client->Record();
    r.SetUInt16(R::kHistoryItem + 2 * 199, 65000);
    r.SetFloat(R::kHistoryQuantity + 4 * 199, 2.0f);
    r.SetInt8(R::kHistoryBlock + 199, 120);
    r.SetFloat(R::kHistoryPrice + 4 * 199, 9.0f);
    r.SetUInt8(R::kHistoryPopup + 199, 4);
    r.SetUInt8(R::kHistoryFlags + 199, 0x07);
    r.SetUInt16(R::kHistoryItem, 12);
    r.SetInt8(R::kHistoryBlock, -5);
    struct Case {
        int32_t line;
        int32_t item, block, popup, flags;
        double quantity, price;
    };
    const std::vector<Case> cases = {
        // Line 250 reads line 199 where the column clamps, 0 where it does not.
        {250, 63999, 99, 0, 0, 2.0, 0.0},
        {199, 63999, 99, 4, 3, 2.0, 9.0},
        {-1, 12, 0, 0, 0, 0.0, 0.0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(client->GetHistoryItem(k.line), k.item) << k.line;
        EXPECT_EQ(client->GetHistoryByte1404(k.line), k.block) << k.line;
        EXPECT_EQ(client->GetHistoryByte2404(k.line), k.popup) << k.line;
        EXPECT_EQ(client->TestHistoryFlag1(k.line) + client->TestHistoryFlag2(k.line) +
                      client->TestHistoryFlag4(k.line),
                  k.flags)
            << k.line;
        EXPECT_DOUBLE_EQ(client->GetHistoryFloat604(k.line), k.quantity) << k.line;
        EXPECT_DOUBLE_EQ(client->GetHistoryFloat1604(k.line), k.price) << k.line;
    }
}

TEST_F(ClientRecordTest, FeeLineOfTheLastOrderIsNeverUsed) {
    SetFeeItem(60); // item 59
    auto client = std::make_unique<CClient>();
    R& r = client->Record();
    for (int32_t line = 0; line < 3; ++line)
        r.SetFloat(R::kHistoryQuantity + 4 * static_cast<size_t>(line), line == 2 ? 0.0f : 3.0f);
    r.SetUInt16(R::kHistoryItem, 8);
    r.SetUInt16(R::kHistoryItem + 2, 59);
    r.SetUInt16(R::kHistoryItem + 4, 8);
    EXPECT_EQ(client->IsHistoryLineUsed(0), 1);
    EXPECT_EQ(client->IsHistoryLineUsed(1), 0); // the fee item, whatever its quantity
    EXPECT_EQ(client->IsHistoryLineUsed(2), 0); // quantity 0
    // One past the last line, 199, counts as unused.
    EXPECT_EQ(client->IsHistoryLineUsed(200), 0);
}

// The orders left are the cycle minus the counter modulo the cycle. With a cycle of 5, counter 12
// leaves 5 - 2 = 3, and counter 10 leaves a full 5, not 0. Counter 14 leaves 1, and the next order
// starts over at 5. A cycle of 0 or below gives -1.
TEST_F(ClientRecordTest, CouponCycleCountsTheSixteenBitCounter) {
    struct Case {
        int8_t cycle;
        uint16_t counter;
        int32_t left, leftAfterOne;
    };
    const std::vector<Case> cases = {
        {5, 10, 5, 4}, {5, 12, 3, 2}, {5, 14, 1, 5}, {0, 12, -1, -1}, {-3, 12, -1, -1},
        // 65,535 + 1 wraps to 0, the start of a cycle.
        {7, 65535, 7 - 65535 % 7, 7},
    };
    for (const Case& k : cases) {
        // The cycle is a signed byte: -3 is stored as 253 and has to be read back as negative to
        // give -1.
        SetByte(DeliverySettingsRecord::kOrderCycle, static_cast<uint8_t>(k.cycle));
        auto client = std::make_unique<CClient>();
        client->Record().SetUInt16(R::kCouponCounter, k.counter);
        // The number of orders at 196 is the server's statistic, not the cycle.
        client->Record().SetInt32(R::kOrderCount, 3);
        EXPECT_EQ(client->GetOrdersToCycleEnd(), k.left) << k.counter;
        // Only the coupon counter moves. From 65535 it wraps to 0, which leaves 7 of a cycle of 7;
        // a wider counter would reach 65536 and leave 5.
        client->IncrementOrderCount();
        EXPECT_EQ(client->GetOrdersToCycleEnd(), k.leftAfterOne) << k.counter;
        // The addition is done in int, so the cast is needed to bring 65536 back to 0.
        EXPECT_EQ(client->Record().GetUInt16(R::kCouponCounter),
                  static_cast<uint16_t>(k.counter + 1));
        EXPECT_EQ(client->GetRecordInt196(), 3);
    }
}

// None of these fees is negative, so GetDeliveryFee answers without opening a question, which this
// fixture has no screen for. The fee item is decisive: without one, even a quoted 3.75 gives 0.
TEST_F(ClientRecordTest, FixedFeesNeedNoQuestion) {
    struct Case {
        uint16_t feeItem;
        float quoted, defaultFee;
        double expected;
    };
    const std::vector<Case> cases = {
        {0, 3.75f, 2.5f, 0.0},   // no fee item: no fee
        {60, 0.0f, 2.5f, 2.5},   // the default for a client without a fee
        {60, 3.754f, 2.5f, 3.75}, // the client's fee, to cents
        {60, 0.0f, 0.0f, 0.0},
    };
    for (const Case& k : cases) {
        SetFeeItem(k.feeItem);
        SetFloat(DeliverySettingsRecord::kDefaultFee, k.defaultFee);
        auto client = std::make_unique<CClient>();
        client->SetQuote(k.quoted, 0, 0);
        EXPECT_DOUBLE_EQ(client->GetDeliveryFee(), k.expected) << k.quoted;
    }
}

namespace {
// The start is taken after ResetText, so anything the reset itself puts in the text is left out of
// the comparison. The check is an EXPECT because an ASSERT can't be used in a function that
// returns a value.
std::string SheetOf(CClient& client, const char* employee) {
    auto job = std::make_unique<CPrintJob>();
    job->ResetText(nullptr);
    const int32_t start = job->GetTextLength();
    EXPECT_EQ(PrintClientSheet(client, *job, employee), 1);
    return std::string(reinterpret_cast<const char*>(job->GetText()) + start,
                       static_cast<size_t>(job->GetTextLength() - start));
}
const std::string kRule = "*************************************************";
} // namespace

TEST_F(ClientRecordTest, ClientSheetMarkup) {
    struct Case {
        const char* name;
        std::function<void(CClient&)> setUp;
        std::string expected;
    };
    // Shared by all the cases, postal code included, so that whether the code is printed depends
    // on the settings alone. The phone's 7 digits are copied without a NUL and come out as
    // 555-0187.
    auto base = [](CClient& c) {
        R& r = c.Record();
        r.SetText(R::kName, R::kNameSize, "Lavoie Marie");
        std::memcpy(r.Bytes() + R::kPhone, "5550187", 7);
        r.SetInt32(R::kStreetNumber, 125);
        r.SetText(R::kStreet, R::kStreetSize, "Rue des Erables");
        r.SetText(R::kPostalCode, R::kPostalCodeSize, "H2X1Y4");
    };
    // The sheet is split in three because the postal code goes between head and body, and the
    // phone and optional lines between body and tail.
    const std::string head = "[RESET][ST]" + kRule + "[/ST][CR][LF]";
    const std::string body = "[ST]Lavoie Marie[/ST][CR][LF]"
                             "[MAXSIZE][ST]125 Rue des Erables[/ST][/MAXSIZE][CR][LF][RESET]";
    const std::string tail = "[ST]" + kRule + "[/ST]";
    const std::vector<Case> cases = {
        {"plain client, postal code off", base,
         head + body + "[ST]Tel 555-0187[/ST][CR][LF]" + tail + "[CR][LF]"},
        {"postal code on",
         [&](CClient& c) {
             base(c);
             SetByte(DeliverySettingsRecord::kClientPrintFlags, 0x02);
         },
         head + "[ST]Postal code H2X1Y4[/ST][CR][LF]" + body + "[ST]Tel 555-0187[/ST][CR][LF]" +
             tail + "[CR][LF]"},
        {"postal code on but empty",
         [&](CClient& c) {
             base(c);
             c.Record().SetText(R::kPostalCode, R::kPostalCodeSize, "");
             SetByte(DeliverySettingsRecord::kClientPrintFlags, 0x02);
         },
         head + body + "[ST]Tel 555-0187[/ST][CR][LF]" + tail + "[CR][LF]"},
        {"apartment, near, city and printed lines",
         [&](CClient& c) {
             // The apartment shares the phone's line, and the information lines come between
             // "Near" and the city. In the typed text "[CUTTER]" the opening bracket becomes "(",
             // so that it can't form a tag like [ST].
             base(c);
             R& r = c.Record();
             r.SetText(R::kApartment, R::kApartmentSize, "4B");
             r.SetText(R::kNear, R::kNearSize, "Parc");
             r.SetText(R::kCity, R::kCitySize, "Saint-Lin");
             r.SetText(R::kInfoLines, R::kLineSize, "Chien [CUTTER]");
             std::memcpy(g_deliverySettings.GetData() + DeliverySettingsRecord::kInfoLineLabels,
                         "Note", 4);
             SetByte(DeliverySettingsRecord::kInfoLineFlags, 0x07);     // label printed
             SetByte(DeliverySettingsRecord::kInfoLineFlags + 1, 0x03); // empty: skipped
             SetByte(DeliverySettingsRecord::kInfoLineFlags + 2, 0x01); // not printed
         },
         head + body + "[ST]Appt 4B Tel 555-0187[/ST][CR][LF][ST]Near Parc[/ST][CR][LF]"
                       "[ST]Note Chien (CUTTER][/ST][CR][LF][ST]City Saint-Lin[/ST][CR][LF]" +
             tail + "[CR][LF]"},
        {"an empty line printed with bit 0x08",
         [&](CClient& c) {
             base(c);
             // Labels lie 10 bytes apart, so this is the label of the second information line. Its
             // text stays empty, which leaves "Code " with its trailing space.
             std::memcpy(g_deliverySettings.GetData() + DeliverySettingsRecord::kInfoLineLabels +
                             10,
                         "Code", 4);
             SetByte(DeliverySettingsRecord::kInfoLineFlags + 1, 0x0F);
         },
         head + body + "[ST]Tel 555-0187[/ST][CR][LF][ST]Code [/ST][CR][LF]" + tail +
             "[CR][LF]"},
        {"employee after the rule with byte 64 = 1",
         [&](CClient& c) {
             base(c);
             // The name follows the closing rule on the same line, its "[" replaced as in the
             // information lines. The other cases pass the same name and must not print it.
             SetByte(DeliverySettingsRecord::kEmployeeOnSheet, 1);
         },
         head + body + "[ST]Tel 555-0187[/ST][CR][LF]" + tail + "Julie (B][CR][LF]"},
    };
    for (const Case& k : cases) {
        // The cases write into the global settings, so they are cleared before each setUp;
        // otherwise the flags of one case would print lines in the next.
        std::memset(g_deliverySettings.GetData(), 0, DeliverySettingsRecord::kSize);
        auto client = std::make_unique<CClient>();
        k.setUp(*client);
        EXPECT_EQ(SheetOf(*client, "Julie [B]"), k.expected) << k.name;
    }
}
