// The "READING" exchange against the test server: the header arguments and
// the six fields as they travel, what a failed status or a failed
// allocation leaves, and what each status of a reading does.
#include <cstdio>
#include <new>

#include "ReadingTestSupport.h"

namespace {

// While set, the nothrow allocation of a reading record fails, as it would
// on a station short of memory.
bool g_failReadingBuffer = false;

} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failReadingBuffer && size == sizeof(ReadingRecord))
        return nullptr;
    // The ordinary allocation, so that every delete matches it.
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

namespace {

using Readings = ReadingTest;

TEST_F(Readings, RequestArgumentsAndFields) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const std::string me = std::to_string(kSampleManager);
    const struct {
        const char* what;
        int32_t kind, employee, department, modeCode, back, value1, value2;
        std::string note;
    } cases[] = {
        {"global, all", 3, 1, 0, 0, 0, 0, 0,
         "kind 3 arg 0 back 0 employee 1 by " + me + " values 0 0 shifts 0 status 0"},
        {"close of shift of 17", 0, 17, 3, 13, 0, 0, 0,
         "kind 0 arg 17 back 0 employee 17 by " + me + " values 0 0 shifts 0 status 0"},
        {"modes 1 and 3 of department 3", 3, 1, 3, 13, 0, 0, 0,
         "kind 3 arg 653 back 0 employee 1 by " + me + " values 0 0 shifts 0 status 0"},
        {"department 5, modes 12", 3, 1, 5, 12, 0, 0, 0,
         "kind 3 arg 605 back 0 employee 1 by " + me + " values 0 0 shifts 0 status 0"},
        {"260 days back in one byte", 3, 1, 0, 0, 260, 0, 0,
         "kind 3 arg 0 back 4 employee 1 by " + me + " values 0 0 shifts 0 status 0"},
        {"time gap", 105, kSampleManager, 0, 0, 0, kSampleReadingPeriodStart,
         kSampleReadingPeriodEnd,
         "kind 105 arg 0 back 0 employee " + me + " by " + me + " values " +
             std::to_string(kSampleReadingPeriodStart) + " " +
             std::to_string(kSampleReadingPeriodEnd) + " shifts 0 status 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CReading reading;
        EXPECT_EQ(reading.RequestReading(c.kind, c.employee, c.department, c.modeCode, c.back,
                                         c.value1, c.value2),
                  0);
        EXPECT_EQ(ReadingNotes().back(), c.note);
        EXPECT_EQ(reading.GetReadingRecord()->GetShiftNumber(), kSampleReadingShift);
        EXPECT_EQ(reading.GetTotals().GetTotal(6), 700.0);
    }
    // The fields as bytes: days back, employee, current employee, the two
    // values and the shift-count flag.
    CReading reading;
    reading.RequestReading(2, 17, 0, 0, 2, 0x01020304, -1);
    const std::vector<std::string> fields = FieldsIn("READING");
    ASSERT_GE(fields.size(), 6u);
    const std::vector<std::string> last(fields.end() - 6, fields.end());
    char current[3];
    std::snprintf(current, sizeof current, "%02x", static_cast<unsigned>(kSampleManager));
    EXPECT_EQ(last,
              (std::vector<std::string>{"02", "1100", current, "04030201", "ffffffff", "00"}));

    // The shift count is asked only for the employee readings, and only
    // when the current profile wants it.
    g_employeeTable.GetProfileTable().At(kSampleProfileManager).SetUInt8(147, 0x01);
    // (A verification: the shift of 17 was closed above, and the server
    // refuses a second close.)
    reading.RequestReading(1, 17, 0, 0, 0, 0, 0);
    EXPECT_EQ(ReadingNotes().back(),
              "kind 1 arg 17 back 0 employee 17 by " + me + " values 0 0 shifts 1 status 0");
    reading.RequestReading(8, 17, 0, 0, 0, 0, 0);
    EXPECT_EQ(ReadingNotes().back(),
              "kind 8 arg 0 back 0 employee 17 by " + me + " values 0 0 shifts 0 status 0");
}

TEST_F(Readings, FailedStatusAndFailedAllocationLeaveEverything) {
    StartServer("reading-status -99\n", LocalTime(2026, 12, 15, 12, 0));
    CReading reading;
    std::memset(reading.GetReadingRecord()->Bytes(), 0xAB, ReadingRecord::kSize);
    EXPECT_EQ(reading.RequestReading(1, 1, 0, 0, 0, 0, 0), -99);
    const uint8_t* bytes = reading.GetReadingRecord()->Bytes();
    int32_t changed = 0;
    for (int32_t i = 0; i < ReadingRecord::kSize; ++i)
        changed += bytes[i] != 0xAB;
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(reading.GetTotals().GetTotal(0), 0.0);
    EXPECT_EQ(ReadingNotes().size(), 1u);

    // No reading buffer: -99 at once, nothing sent, and a reading says so.
    g_failReadingBuffer = true;
    auto poor = std::make_unique<CReading>();
    g_failReadingBuffer = false;
    ASSERT_FALSE(poor->HasReadingBuffer());
    EXPECT_EQ(poor->RequestReading(3, 0, 0, 0, 0, 0, 0), -99);
    EXPECT_EQ(ReadingNotes().size(), 0u);
}

TEST_F(Readings, StatusOfTheReading) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const std::string marie = g_employeeTable.GetNameAt(kSampleWaiter);
    const struct {
        const char* what;
        const char* status;
        std::string script;
        int32_t result;
        std::vector<std::string> messages;
        int32_t spooled;
        // The reading buffer cannot be had: no request is made at all.
        bool noBuffer = false;
    } cases[] = {
        {"opened tables", "-1", kEnter + kTapViewExit, 0, {"There are opened tables\r" + marie}, 0},
        {"pre-authorisations",
         "-3",
         kEnter,
         0,
         {"There are\rincomplete pre-authorisation\r" + marie},
         1},
        // The server's -99 is its refusal (a shift closed again with
        // nothing sold since); a request that could not be made is an
        // internal error.
        {"refused by the server", "-99", kEnter, 0, {"Refused by the server\r" + marie}, 0},
        {"not sent", "0", kEnter, 0, {"Internal error"}, 0, true},
        {"a reading", "7", "", 1, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteControl(std::string("server-time ") + std::to_string(LocalTime(2026, 12, 15, 12, 0)) +
                     "\nreading-status " + c.status + "\n");
        RecordingButton::Texts().clear();
        const int32_t before = SpooledRecords();
        g_failReadingBuffer = c.noBuffer;
        EXPECT_EQ(Read(kSampleWaiter, 1, 1, 0, c.script), c.result);
        g_failReadingBuffer = false;
        EXPECT_EQ(RecordingButton::Texts(), c.messages);
        EXPECT_EQ(SpooledRecords() > before ? 1 : 0, c.spooled);
    }
    // The list of pre-authorisations came before the message, and is the
    // list, not a reading.
    WriteControl(std::string("server-time ") + std::to_string(LocalTime(2026, 12, 15, 12, 0)) +
                 "\nreading-status -3\n");
    Read(kSampleWaiter, 1, 1, 0, kEnter);
    EXPECT_NE(PrintedMarkup().find("A1234"), std::string::npos);
    EXPECT_EQ(PrintedMarkup().find("Verif. of"), std::string::npos);
}

} // namespace
