/*
 * Checks how a room link and a club member read their raw option blocks, and what both answer
 * while no guest or member is loaded. The two table tests write one byte through GetData() of a
 * newly built object and put one question to it, so a failing case points at one offset. Building
 * the object anew per case keeps a byte set by one case out of the next. The other tests leave the
 * objects untouched and fix the empty answers, which are empty strings, zero amounts and zero
 * counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "payments/ClubMember.h"
#include "payments/RoomLink.h"

TEST(RoomLink, ConfigurationBytesAnswerTheirTests) {
    using Test = std::function<int32_t(const CRoomLink&)>;
    // The test column is a std::function, so a pointer to a const member function and a lambda
    // that supplies an argument fit side by side. The argument of TestByte31Bit is not a plain bit
    // number: 2 answers for 0x04, yet 7 answers for 0x08.
    const struct {
        size_t offset;
        uint8_t value;
        const char* name;
        Test test;
        int32_t expected;
    } cases[] = {
        {0, 1, "IsEnabled", &CRoomLink::IsEnabled, 1},
        {0, 5, "IsEnabled", &CRoomLink::IsEnabled, 1},
        {0, 0xFF, "IsEnabled", &CRoomLink::IsEnabled, 0}, // signed: -1
        {2, 1, "WaitsForAnswer", &CRoomLink::WaitsForAnswer, 0},
        {3, 1, "AsksFolioNumber", &CRoomLink::AsksFolioNumber, 1},
        {3, 2, "AsksFolioNumber", &CRoomLink::AsksFolioNumber, 0},
        {5, 1, "AsksGuestNumber", &CRoomLink::AsksGuestNumber, 1},
        {9, 1, "PicksGuestFromList", &CRoomLink::PicksGuestFromList, 1},
        {30, 0x01, "PrintsRoomChargeForm", &CRoomLink::PrintsRoomChargeForm, 0},
        {30, 0x02, "PrintsRoomChargeForm", &CRoomLink::PrintsRoomChargeForm, 1},
        {31, 0x04, "TestByte31Bit(2)", [](const CRoomLink& l) { return l.TestByte31Bit(2); }, 1},
        {31, 0x04, "TestByte31Bit(1)", [](const CRoomLink& l) { return l.TestByte31Bit(1); }, 0},
        {31, 0x08, "TestByte31Bit(7)", [](const CRoomLink& l) { return l.TestByte31Bit(7); }, 1},
        {31, 0x10, "TestByte31Bit4", &CRoomLink::TestByte31Bit4, 1},
    };
    // WaitsForAnswer reads its byte inverted: a block of zeros answers 1, and the case with byte 2
    // set to 1 answers 0.
    CRoomLink zeroed;
    EXPECT_EQ(zeroed.GetDataSize(), 41);
    EXPECT_EQ(zeroed.IsEnabled(), 0);
    EXPECT_EQ(zeroed.WaitsForAnswer(), 1);
    for (const auto& c : cases) {
        CRoomLink link;
        link.GetData()[c.offset] = c.value;
        EXPECT_EQ(c.test(link), c.expected)
            << c.name << " byte " << c.offset << " = " << int(c.value);
    }
}

// An index past the end (5) or below zero (-2) must give the same empty text as index 0, so that a
// caller may print the name without asking GetGuestCount first.
TEST(RoomLink, GuestNameOfNoRoomCheckIsTheEmptyFirstEntry) {
    CRoomLink link;
    EXPECT_EQ(link.GetGuestCount(), 0);
    EXPECT_STREQ(link.GetGuestName(0), "");
    EXPECT_STREQ(link.GetGuestName(5), "");
    EXPECT_STREQ(link.GetGuestName(-2), "");
}

TEST(ClubMember, OptionBytesAnswerTheirTests) {
    using Test = std::function<int32_t(const CClubMember&)>;
    // Byte 77 holds a pay mode counted from 1, and the index counts from 0: 1 gives 0 and 40 gives
    // 39. Above 40 HasChargePayMode answers 0 while the index stays bounded at 39, as 200 shows.
    // Byte 51 must equal 1, so 2 answers 0, whereas byte 52 is tested by bit, so 3 passes.
    const struct {
        size_t offset;
        uint8_t value;
        const char* name;
        Test test;
        int32_t expected;
    } cases[] = {
        {18, 1, "IsOptionByte18Clear", &CClubMember::IsOptionByte18Clear, 0},
        {51, 1, "IsOptionByte51Set", &CClubMember::IsOptionByte51Set, 1},
        {51, 2, "IsOptionByte51Set", &CClubMember::IsOptionByte51Set, 0},
        {52, 0x03, "TestOptionByte52Bit1", &CClubMember::TestOptionByte52Bit1, 1},
        {52, 0x02, "TestOptionByte52Bit1", &CClubMember::TestOptionByte52Bit1, 0},
        {79, 0x04, "TestOptionByte79Bit4", &CClubMember::TestOptionByte79Bit4, 1},
        {79, 0x20, "TestOptionByte79Bit32", &CClubMember::TestOptionByte79Bit32, 1},
        {79, 0x1B, "TestOptionByte79Bit32", &CClubMember::TestOptionByte79Bit32, 0},
        {273, 0x01, "TestOptionByte273Bit1", &CClubMember::TestOptionByte273Bit1, 1},
        {273, 0x01, "TestOptionByte273Bit2", &CClubMember::TestOptionByte273Bit2, 0},
        {273, 0x02, "TestOptionByte273Bit2", &CClubMember::TestOptionByte273Bit2, 1},
        {77, 1, "HasChargePayMode", &CClubMember::HasChargePayMode, 1},
        {77, 1, "GetChargePayModeIndex", &CClubMember::GetChargePayModeIndex, 0},
        {77, 40, "HasChargePayMode", &CClubMember::HasChargePayMode, 1},
        {77, 40, "GetChargePayModeIndex", &CClubMember::GetChargePayModeIndex, 39},
        {77, 41, "HasChargePayMode", &CClubMember::HasChargePayMode, 0},
        {77, 200, "GetChargePayModeIndex", &CClubMember::GetChargePayModeIndex, 39},
    };
    CClubMember zeroed;
    EXPECT_EQ(zeroed.GetDataSize(), 297);
    EXPECT_EQ(zeroed.IsOptionByte18Clear(), 1);
    EXPECT_EQ(zeroed.HasChargePayMode(), 0);
    // Index 0 is also the answer for byte value 1, so the index means something only after
    // HasChargePayMode has answered 1.
    EXPECT_EQ(zeroed.GetChargePayModeIndex(), 0);
    for (const auto& c : cases) {
        CClubMember member;
        member.GetData()[c.offset] = c.value;
        EXPECT_EQ(c.test(member), c.expected)
            << c.name << " byte " << c.offset << " = " << int(c.value);
    }
}

// With nobody attached the getters must still be callable: texts come back empty rather than null,
// amounts are 0, and the prepaid amount accepts a null bill.
TEST(ClubMember, NoMemberIsAttached) {
    CClubMember member;
    EXPECT_EQ(member.IsValid(), 0);
    EXPECT_STREQ(member.GetCode(), "");
    EXPECT_STREQ(member.GetName(), "");
    EXPECT_EQ(member.GetPrepaidBalance(), 0);
    EXPECT_EQ(member.GetPrepaidPayableAmount(nullptr), 0);
    EXPECT_EQ(member.GetFloat285LessBalance(), 0);
    EXPECT_EQ(member.GetDiscountNumber(), 0);
    EXPECT_EQ(member.GetBenefitDiscount(3, 1), 0);
    EXPECT_EQ(member.HasBenefitMode(), 0);
    // Without a benefit mode every tip line is allowed.
    for (int32_t line = 0; line < 5; ++line)
        EXPECT_EQ(member.IsBenefitDay(line), 1);
    EXPECT_EQ(member.GetVisitorItem(), 0);
    EXPECT_EQ(member.ClearItemLines(), 1);
    EXPECT_EQ(member.AddItemLine(4, 1, 9.5f, 0, 0), 0);
}
