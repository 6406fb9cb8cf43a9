// The delivery record read one field at a time with its clamps, the
// dispatch memory's answers and the delivery summary's lines and buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../staff/StaffScreensTestSupport.h"
#include "delivery/Delivery.h"
#include "delivery/Dispatch.h"

namespace {
using R = DeliveryRecord;
} // namespace

// Each case writes raw bytes into a record at fixed offsets and reads them back through the
// accessor of the delivery that holds it. Answers are compared as text so that counts, amounts and
// strings fit one table.
TEST(DeliveryRecordFields, EachFieldIsReadAtItsOffsetWithItsClamp) {
    EXPECT_EQ(R::kSize, 640);
    struct Case {
        const char* name;
        std::function<void(R&)> put;
        std::function<std::string(CDelivery&)> read;
        std::string expected;
    };
    // Both sides of an amount go through this conversion, so 41.5f read from the record and the
    // literal 41.5 both become "41.500000". The amounts used are exact in binary, so no rounding
    // can separate them.
    auto n = [](auto v) { return std::to_string(v); };
    // Items take four bytes each, number first and quantity two bytes later: item 3 is at 12 and
    // 14, and index 25 is held to 19, which is at 76. The note starts at 80 and gives 20
    // characters though 22 are written. Part amounts start at 232, so index 150 is held to 99 and
    // read at 628, the last four bytes before the order time at 632.
    const std::vector<Case> cases = {
        {"item 3", [](R& r) { r.SetUInt16(12, 48); r.SetInt16(14, -2); },
         [&](CDelivery& d) { return n(d.GetItemNumber(3)) + "x" + n(d.GetItemQuantity(3)); }, "48x-2"},
        {"item index clamped to 19", [](R& r) { r.SetUInt16(76, 9); },
         [&](CDelivery& d) { return n(d.GetItemNumber(25)); }, "9"},
        {"note ended at 100", [](R& r) { std::memset(r.Bytes() + 80, 'n', 22); },
         [](CDelivery& d) { return std::string(d.GetNote()); }, std::string(20, 'n')},
        {"item count 30 reads 20", [](R& r) { r.SetInt8(101, 30); },
         [&](CDelivery& d) { return n(d.GetItemCount()); }, "20"},
        {"item count -4 reads 0", [](R& r) { r.SetInt8(101, -4); },
         [&](CDelivery& d) { return n(d.GetItemCount()); }, "0"},
        {"delivery number", [](R& r) { r.SetInt16(102, -17); },
         [&](CDelivery& d) { return n(d.GetDeliveryNumber()); }, "-17"},
        {"order number", [](R& r) { r.SetInt32(104, 12345); },
         [&](CDelivery& d) { return n(d.GetOrderNumber()); }, "12345"},
        {"total", [](R& r) { r.SetFloat(112, 41.5f); },
         [&](CDelivery& d) { return n(d.GetTotal()); }, n(41.5)},
        {"times", [](R& r) { r.SetInt32(130, 1); r.SetInt32(134, 2); r.SetInt32(138, 3); r.SetInt32(215, 4); r.SetInt32(632, 5); },
         [&](CDelivery& d) {
             // Five different digits joined in a fixed order: if two of the times swapped offsets,
             // the text would no longer be "12345".
             return n(d.GetReadyTime()) + n(d.GetStartTime()) + n(d.GetArrivalTime()) +
                    n(d.GetPreOrderTime()) + n(d.GetOrderTime());
         },
         "12345"},
        {"driver 150", [](R& r) { r.SetUInt8(142, 150); }, [&](CDelivery& d) { return n(d.GetDriver()); }, "150"},
        {"driver 250 reads 199", [](R& r) { r.SetUInt8(142, 250); }, [&](CDelivery& d) { return n(d.GetDriver()); }, "199"},
        {"batch", [](R& r) { r.SetInt8(144, -3); }, [&](CDelivery& d) { return n(d.GetBatchNumber()); }, "-3"},
        {"address within 30", [](R& r) { std::memset(r.Bytes() + 145, 'a', 31); },
         [](CDelivery& d) { return std::string(d.GetAddress()); }, std::string(30, 'a')},
        {"landmark within 26", [](R& r) { std::memset(r.Bytes() + 175, 'b', 27); },
         [](CDelivery& d) { return std::string(d.GetNearText()); }, std::string(26, 'b')},
        {"tag", [](R& r) { r.SetUInt8(201, 7); }, [&](CDelivery& d) { return n(d.IsTagged()); }, "1"},
        {"part count 0 reads 1", [](R& r) { r.SetInt8(206, 0); }, [&](CDelivery& d) { return n(d.GetPartCount()); }, "1"},
        {"part count 120 reads 100", [](R& r) { r.SetInt8(206, 120); }, [&](CDelivery& d) { return n(d.GetPartCount()); }, "100"},
        {"zone", [](R& r) { r.SetInt16(219, 4); }, [&](CDelivery& d) { return n(d.GetZone()); }, "4"},
        {"flags 0x03", [](R& r) { r.SetUInt8(230, 3); },
         [&](CDelivery& d) { return n(d.IsByte230Bit1Clear()) + n(d.TestByte230Bit2()); }, "01"},
        {"part 99 and index 150", [](R& r) { r.SetFloat(232 + 4 * 99, 8.25f); },
         [&](CDelivery& d) { return n(d.GetPartAmount(150)); }, n(8.25)},
    };
    // A new delivery for each case keeps the bytes written by one case out of the next.
    for (const Case& k : cases) {
        CDelivery d;
        // The bytes go into the delivery's own record through the reference Record() returns, so
        // the accessor below reads what was just written.
        k.put(d.Record());
        EXPECT_EQ(k.read(d), k.expected) << k.name;
    }
    // A delivery nobody has written to has no note, is no pre-order, has not started and carries 0
    // as its picked number.
    CDelivery empty;
    EXPECT_EQ(empty.HasNote(), 0);
    EXPECT_EQ(empty.IsPreOrder(), 0);
    EXPECT_EQ(empty.HasStarted(), 0);
    EXPECT_EQ(empty.GetPickedNumber(), 0);
}

namespace {

// Fixture for the calls that ask the server about an order. The server's clock is fixed at noon
// and its reply to ISDISPATCH is chosen through the control file.
class DispatchPrompts : public StaffScreensTest {
protected:
    void SetUp() override {
        StaffScreensTest::SetUp();
        StartServer("", LocalTime(2026, 12, 15, 12, 0));
    }
    // Sets what the server replies to the next ISDISPATCH requests. The time is written along with
    // it, the same noon the server was started with.
    void Answer(int32_t answer) {
        WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 12, 0)) +
                     "\nisdispatch " + std::to_string(answer) + "\n");
    }
};

} // namespace

// The order is asked about twice in each case, once directly and once by the prompt, hence two
// ISDISPATCH keywords per case. Answering YES to the forced print adds FORCEDPRINT.
TEST_F(DispatchPrompts, AnswersOfTheDispatchMemory) {
    struct Case {
        int32_t answer;
        int32_t mayForce;
        std::string script;
        // What IsOrderOnDispatch and ShowDispatchPrompt must return. The first is 1 for answer 0
        // alone; the second is 1 for the positive answers 99 and 5, and 0 for -1 and 0.
        int32_t onDispatch, prompt;
        std::vector<std::string> messages;
        std::vector<std::string> keywords;
    };
    // Positive answers show nothing and need no script. Answer -1 shows its message even when
    // forcing is allowed, and ENTER closes it. Answer 0 shows a message when forcing is not
    // allowed and otherwise asks a question, answered YES at x 175 and NO at x 60.
    const std::vector<Case> cases = {
        {99, 0, "", 0, 1, {}, {"ISDISPATCH", "ISDISPATCH"}},
        {5, 1, "", 0, 1, {}, {"ISDISPATCH", "ISDISPATCH"}},
        {-1, 1, "key ENTER\n", 0, 0, {"Order already delivered"}, {"ISDISPATCH", "ISDISPATCH"}},
        {0, 0, "key ENTER\n", 1, 0, {"Order in memory"}, {"ISDISPATCH", "ISDISPATCH"}},
        // Forced: YES has the server print it; the caller still does not.
        {0, 1, Tap(175, 185), 1, 0, {}, {"ISDISPATCH", "ISDISPATCH", "FORCEDPRINT"}},
        {0, 1, Tap(60, 185), 1, 0, {}, {"ISDISPATCH", "ISDISPATCH"}},
    };
    // Number of keywords already checked. KeywordsSent() returns the list from its start, so each
    // case compares just the tail: after the first case this is 2, and the second case compares
    // from index 2.
    size_t seen = 0;
    for (const Case& k : cases) {
        Answer(k.answer);
        // The recorded texts pile up across calls, so they are emptied before each case.
        RecordingButton::Texts().clear();
        EXPECT_EQ(IsOrderOnDispatch(321), k.onDispatch) << k.answer;
        // The direct question above needs no input; the script is for the prompt, which would
        // otherwise wait for a key or a tap.
        Script(k.script);
        EXPECT_EQ(RunCall([&] { return ShowDispatchPrompt(321, k.mayForce); }), k.prompt)
            << k.answer;
        EXPECT_EQ(RecordingButton::Texts(), k.messages) << k.answer;
        const std::vector<std::string> all = KeywordsSent();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(seen), all.end()),
                  k.keywords)
            << k.answer;
        seen = all.size();
    }
    // The server's notes show that the order number reached it and which answer it gave. The first
    // note belongs to the first case, answer 99.
    const std::vector<std::string> notes = NotesOf("ISDISPATCH");
    // A fatal check, because notes[0] below would read outside an empty list.
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0], "order 321 answer 99");
}

// Fills a delivery by hand, compares the summary with its reference picture, then taps along the
// button row as two employees and checks the action returned.
TEST_F(DispatchPrompts, SummaryShowsTheDeliveryAndReturnsTheAction) {
    CDelivery d;
    R& r = d.Record();
    r.SetInt16(R::kDeliveryNumber, 17);
    // Seven digits copied without a terminator.
    std::memcpy(r.Bytes() + R::kPhone, "5550187", 7);
    // Ordered twenty minutes before the server's noon; the start time below is five minutes after
    // it.
    r.SetInt32(R::kOrderTime, LocalTime(2026, 12, 15, 11, 40));
    r.SetInt32(R::kStartTime, LocalTime(2026, 12, 15, 12, 5));
    r.SetUInt8(R::kDriver, kSampleWaiter);
    r.SetInt32(R::kOrderNumber, 4321);
    r.SetFloat(R::kTotal, 41.5f);
    r.SetText(R::kAddress, R::kAddressSize, "125 Rue des Erables");
    r.SetText(R::kNear, R::kNearSize, "Parc");
    // The picture is taken before the tap, since the tap closes the summary.
    Script("shot delivery_summary\n" + Tap(100, 300));
    const int32_t result = RunCall([&] { return ShowDeliverySummary(d); });
    ExpectShotIn("delivery", "delivery_summary");
    EXPECT_EQ(result, 3);
    // Who is signed in, where the button row is tapped, and the action number that must come back.
    struct Case {
        int32_t employee;
        int32_t x;
        int32_t expected;
    };
    // Three buttons for the waiter, four with Void for the manager.
    const std::vector<Case> cases = {
        {kSampleWaiter, 20, -1}, {kSampleWaiter, 200, 4}, {kSampleManager, 20, -1},
        {kSampleManager, 100, 3}, {kSampleManager, 150, 4}, {kSampleManager, 210, 5},
    };
    for (const Case& k : cases) {
        // Set before the summary opens, because its buttons depend on the current employee.
        g_employeeTable.SetCurrent(k.employee);
        Script(Tap(k.x, 300));
        EXPECT_EQ(RunCall([&] { return ShowDeliverySummary(d); }), k.expected)
            << k.employee << " " << k.x;
    }
}
