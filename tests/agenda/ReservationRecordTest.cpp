// The reservation record against its bytes, and the ticket number with its
// date prefix on the Paris calendar.
#include <gtest/gtest.h>

#include "agenda/AgendaConfig.h"
#include "agenda/ReservationRecord.h"
#include "catalogue/CatalogueTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

// One field written alone: the bytes it must land on.
struct FieldCase {
    // Printed when the comparison fails, since all cases share one loop.
    const char* name;
    std::function<void(ReservationRecord&)> write;
    // Counted in bytes from the start of the record; offset plus the length of bytes must stay
    // within kSize, as the test copies there unchecked.
    size_t offset;
    std::vector<uint8_t> bytes;
};

// Gives the low width bytes of v, lowest first: Le(0x0102, 2) is {0x02, 0x01}. Negative values
// come out in two's complement, so Le(-2, 2) is {0xFE, 0xFF}.
std::vector<uint8_t> Le(int64_t v, int width) {
    std::vector<uint8_t> out;
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    return out;
}

// Leaves out the terminating zero, so a text that fills its whole field can be expected without a
// byte spilling into the next one.
std::vector<uint8_t> Chars(const char* t) {
    return std::vector<uint8_t>(t, t + std::strlen(t));
}

// Takes the float's bytes as they lie in memory, without conversion, to match a record that stores
// the number raw.
std::vector<uint8_t> FloatBytes(float f) {
    uint8_t b[4];
    std::memcpy(b, &f, 4);
    return {b, b + 4};
}

// Compares the whole record after each single write, not just the field, so a setter that also
// touches a neighbour fails. This relies on a new record being all zeros.
TEST(ReservationRecordTest, EveryFieldLandsOnItsOffsetAndNowhereElse) {
    // Offsets must stay as they are, since each one is a fixed place in the byte layout. Two texts
    // fill their fields exactly: the room "12345" takes 250 to 254 with the guest byte at 255, and
    // the 16-letter guest name takes 257 to 272 with the bill at 273. A terminator written after
    // either would land in the next field and show up here.
    const std::vector<FieldCase> cases = {
        {"Name", [](ReservationRecord& r) { r.SetName("AB"); }, 0, Chars("AB")},
        {"Address 1", [](ReservationRecord& r) { r.SetAddress(0, "a"); }, 40, Chars("a")},
        {"Address 3", [](ReservationRecord& r) { r.SetAddress(2, "c"); }, 90, Chars("c")},
        {"Remark", [](ReservationRecord& r) { r.SetRemark("r"); }, 115, Chars("r")},
        {"Phone", [](ReservationRecord& r) { r.SetPhone("55"); }, 166, Chars("55")},
        {"Email", [](ReservationRecord& r) { r.SetEmail("e"); }, 177, Chars("e")},
        {"BirthDate", [](ReservationRecord& r) { r.SetBirthDate("b"); }, 217, Chars("b")},
        {"CreatedAt", [](ReservationRecord& r) { r.SetCreatedAt(0x01020304); }, 227,
         Le(0x01020304, 4)},
        {"StartTime", [](ReservationRecord& r) { r.SetStartTime(0x05060708); }, 231,
         Le(0x05060708, 4)},
        {"EndTime", [](ReservationRecord& r) { r.SetEndTime(7); }, 235, Le(7, 4)},
        {"Persons", [](ReservationRecord& r) { r.SetPersons(0x0102); }, 239, Le(0x0102, 2)},
        {"Place", [](ReservationRecord& r) { r.SetPlace(-2); }, 241, Le(-2, 2)},
        {"Course", [](ReservationRecord& r) { r.SetCourse(5); }, 243, Le(5, 2)},
        {"Kind", [](ReservationRecord& r) { r.SetKind(2); }, 245, {2}},
        {"DepositMember", [](ReservationRecord& r) { r.SetDepositMember(9); }, 246, Le(9, 4)},
        {"DepositRoom", [](ReservationRecord& r) { r.SetDepositRoom("12345"); }, 250,
         Chars("12345")},
        {"DepositGuest", [](ReservationRecord& r) { r.SetDepositGuest(3); }, 255, {3}},
        {"DepositFolio", [](ReservationRecord& r) { r.SetDepositFolio(4); }, 256, {4}},
        {"DepositGuestName",
         [](ReservationRecord& r) { r.SetDepositGuestName("ABCDEFGHIJKLMNOP"); }, 257,
         Chars("ABCDEFGHIJKLMNOP")},
        {"DepositBill", [](ReservationRecord& r) { r.SetDepositBill(9001); }, 273, Le(9001, 4)},
        {"Status", [](ReservationRecord& r) { r.SetStatus('c'); }, 325, {'c'}},
        {"CreatedBy", [](ReservationRecord& r) { r.SetCreatedBy(8); }, 326, {8}},
        {"Deposit", [](ReservationRecord& r) { r.SetDeposit(12.5f); }, 327, FloatBytes(12.5f)},
        {"DepositMode", [](ReservationRecord& r) { r.SetDepositMode(36); }, 331, Le(36, 2)},
        {"ChangedAt", [](ReservationRecord& r) { r.SetChangedAt(11); }, 333, Le(11, 4)},
        {"ChangedBy", [](ReservationRecord& r) { r.SetChangedBy(6); }, 337, {6}},
        {"Number", [](ReservationRecord& r) { r.SetNumber(-1); }, 338, Le(-1, 4)},
        {"DepositClosed", [](ReservationRecord& r) { r.SetDepositClosed(1); }, 342, {1}},
        {"StartSlot", [](ReservationRecord& r) { r.SetStartSlot(2); }, 343, {2}},
        {"EndSlot", [](ReservationRecord& r) { r.SetEndSlot(3); }, 344, {3}},
        {"Language", [](ReservationRecord& r) { r.SetLanguage(1); }, 345, {1}},
        {"Level", [](ReservationRecord& r) { r.SetLevel(2); }, 346, {2}},
        {"Participant", [](ReservationRecord& r) { r.SetParticipant("p"); }, 347, Chars("p")},
        {"DepositDepartment", [](ReservationRecord& r) { r.SetDepositDepartment(39); }, 387, {39}},
        {"Player 1", [](ReservationRecord& r) { r.SetPlayer(0, "x"); }, 388, Chars("x")},
        {"Player 3", [](ReservationRecord& r) { r.SetPlayer(2, "z"); }, 468, Chars("z")},
        {"GolfFlags", [](ReservationRecord& r) { r.SetGolfFlags(1); }, 531, {1}},
    };
    for (const FieldCase& c : cases) {
        // A fresh record per case, so that bytes from the case before cannot hide or cause a
        // difference.
        ReservationRecord record;
        c.write(record);
        std::vector<uint8_t> expected(ReservationRecord::kSize, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + c.offset);
        std::vector<uint8_t> actual(record.Bytes(), record.Bytes() + ReservationRecord::kSize);
        EXPECT_EQ(actual, expected) << c.name;
    }
}

// Filling the record with 'X' removes every zero byte, so a getter that looked for a terminator
// would run on into the next field. Each text must stop at its width instead: the phone at 166
// ends before the e-mail at 177, which gives 11 characters.
TEST(ReservationRecordTest, TextsAreReadWithinTheirFields) {
    ReservationRecord record;
    std::memset(record.Bytes(), 'X', ReservationRecord::kSize);
    EXPECT_EQ(std::string(record.GetPhone()), std::string(11, 'X'));
    EXPECT_EQ(std::string(record.GetName()), std::string(40, 'X'));
    EXPECT_EQ(std::string(record.GetDepositRoom()), "XXXXX");
    // A deposit rounding to 0 is no deposit.
    record.SetDeposit(0.004f);
    EXPECT_FALSE(record.HoldsDeposit());
    // One cent is the other side of the rounding: 0.004 counts as nothing, 0.01 as a deposit.
    record.SetDeposit(0.01f);
    EXPECT_TRUE(record.HoldsDeposit());
}

// The prefix is month times 100 plus day, placed above five digits of number: 29 March gives 329,
// and 329 * 100000 + 42 = 32900042. Option 1 takes the date from the start time, option 2 from the
// creation time; options 0 and 3 leave the number bare.
TEST(ReservationRecordTest, DisplayNumberCarriesTheDayAndMonthOfTheChosenDate) {
    // Built before the first Local call and alive to the end of the test, so the times in the
    // table and the dates worked out from them share one calendar.
    ParisClock paris;
    auto Local = [](int year, int month, int day, int hour, int minute) {
        return static_cast<int32_t>(ParisClock::LocalSeconds(year, month, day, hour, minute));
    };
    struct Case {
        int option;
        int32_t start;
        int32_t created;
        int32_t number;
        int32_t expected;
    };
    // 29 March 2026 is the night the clocks go forward; 00:30 on 1 April is
    // still 31 March in UTC.
    const Case cases[] = {
        {0, Local(2026, 3, 29, 19, 0), 0, 42, 42},
        {1, Local(2026, 3, 29, 19, 0), 0, 42, 32900042},
        {1, Local(2026, 4, 1, 0, 30), 0, 7, 40100007},
        {2, Local(2026, 3, 29, 19, 0), Local(2026, 12, 16, 9, 0), 42, 121600042},
        {2, Local(2026, 3, 29, 19, 0), 0, 42, 42}, // creation time not valid: no prefix
        {3, Local(2026, 3, 29, 19, 0), Local(2026, 12, 16, 9, 0), 42, 42},
    };
    for (const Case& c : cases) {
        CAgendaConfig config;
        // The option is one byte of the configuration data, written directly at its offset 148.
        config.GetData()[148] = static_cast<uint8_t>(c.option);
        ReservationRecord record;
        record.SetStartTime(c.start);
        record.SetCreatedAt(c.created);
        record.SetNumber(c.number);
        EXPECT_EQ(config.GetDisplayNumber(&record), c.expected) << "option " << c.option;
    }
    CAgendaConfig config;
    // A null record is accepted and gives 0 rather than being read.
    EXPECT_EQ(config.GetDisplayNumber(nullptr), 0);
}

} // namespace
