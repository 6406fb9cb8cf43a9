// The staff slips and requests of the manager's functions: the meal and
// cash-advance slips, the charged tip transfer with its three blocks and
// slip, the weather text, and the driver's delivery screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StaffScreensTestSupport.h"
#include "delivery/Delivery.h"
#include "staff/DeliveryInfo.h"
#include "staff/Weather.h"

namespace {

std::string TapExtra(int i) {
    return "tap 185 " + std::to_string(107 + 27 * i) + "\n";
}
// Entry i of a pick list of 2 columns and 10 rows.
std::string TapEntry2(int i) {
    return Tap(3 + static_cast<int>((i / 10 + 0.5f) * 233.0f / 2),
               15 + static_cast<int>((i % 10 + 0.5f) * 273.0f / 10));
}
std::string TapDelivery(int k) {
    return TapCell(k, 3, 31, 233.0f / 3, 143.0f / 5);
}
const std::string kGoBack = Tap(119, 302);
const std::string kExit = Tap(197, 302);

class StaffSlips : public StaffScreensTest {
protected:
    // Tip lines: 0 "POURB" 15 %, 1 without a rate, 2 shared, 3 "Bar" 5 %.
    void SetTipLines() {
        uint8_t* s = g_settings.GetData();
        const float rates[5] = {15, 0, 10, 5, 0};
        for (int i = 0; i < 5; ++i)
            std::memcpy(s + 35 + 4 * i, &rates[i], 4);
        std::memcpy(s + 75, "POURB", 5);
        std::memcpy(s + 75 + 30, "Bar", 3);
        s[125 + 2] |= 0x02;
    }
    // The receiving employee's prompt answered with the trainee's number.
    static std::string ToTrainee() {
        return "type " + std::to_string(kSampleTrainee + 1) + "\nkey ENTER\n";
    }
    int32_t Transfer(int32_t employee, const std::string& script) {
        Script(script);
        return RunCall([&] { return g_employeeTable.TransferChargedTips(employee); });
    }
};

} // namespace

TEST_F(StaffSlips, MealAndCashAdvanceSlips) {
    struct Case {
        const char* golden;
        bool meal;
        int32_t bill;
    };
    for (const Case& c : {Case{"meal_slip", true, 0}, Case{"meal_slip_bill", true, 4711},
                          Case{"cash_advance_slip", false, 0}}) {
        g_printJob.ResetText(nullptr);
        const int32_t printed =
            c.meal ? g_employeeTable.PrintMealSlip(kSampleManager, kSampleWaiter, kSampleCashier,
                                                   12.5, c.bill)
                   : g_employeeTable.PrintCashAdvanceSlip(kSampleManager, kSampleWaiter,
                                                          kSampleCashier, 40);
        EXPECT_EQ(printed, 1);
        EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), c.golden));
    }
    // A name cannot open a tag on the slip.
    g_employeeTable.GetEmployee(kSampleCashier)
        .SetText(EmployeeRecord::kName, EmployeeRecord::kNameSize, "Julie [CUTTER]");
    g_printJob.ResetText(nullptr);
    g_employeeTable.PrintMealSlip(kSampleManager, kSampleWaiter, kSampleCashier, 1, 0);
    EXPECT_NE(PrintedMarkup().find("[ST]Julie (CUTTER][/ST]"), std::string::npos);
    // A job that cannot begin prints nothing.
    g_printJob.SetEnabled(0);
    EXPECT_EQ(g_employeeTable.PrintMealSlip(0, 1, 2, 5, 0), 0);
    EXPECT_EQ(g_employeeTable.PrintCashAdvanceSlip(0, 1, 2, 5), 0);
}

TEST_F(StaffSlips, TipTransferBetweenOthersWithNegative) {
    SetTipLines();
    g_employeeTable.GetProfileTable().At(kSampleProfileManager).SetUInt8(52, 0x08);
    g_employeeTable.SetCurrent(kSampleManager);
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // From the waiter to the trainee, by their keypad numbers.
    const std::string script = "type " + std::to_string(kSampleWaiter + 1) + "\nkey ENTER\n" +
                               "type " + std::to_string(kSampleTrainee + 1) + "\nkey ENTER\n" +
                               TapEntry2(1) +                      // "Bar"
                               "type 1250\n" + TapExtra(0) + kYes; // Negative
    EXPECT_EQ(Transfer(CEmployeeTable::kCurrent, script), 1);
    const int16_t by = static_cast<int16_t>(kSampleManager);
    EXPECT_EQ(FieldsIn("CHARGEDTIPTRANSFER"),
              (std::vector<std::string>{Hex(reinterpret_cast<const uint8_t*>(&by), 2), "0300",
                                        "000048c1"}));
    EXPECT_EQ(NotesOf("CHARGEDTIPTRANSFER"),
              (std::vector<std::string>{"from " + std::to_string(kSampleWaiter) + " to " +
                                        std::to_string(kSampleTrainee) + " by " +
                                        std::to_string(kSampleManager) + " line 3 amount -12.50"}));
    EXPECT_TRUE(MatchesStaffGolden(PrintedMarkup(), "tip_transfer_negative"));
}

TEST_F(StaffSlips, TipTransferOfOnesOwnTips) {
    SetTipLines();
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // No right over others' tips: he gives his own without a "From" prompt,
    // and is asked who receives them.
    EXPECT_EQ(Transfer(kSampleWaiter, ToTrainee() + TapEntry2(0) + "type 500\nkey ENTER\n" + kYes),
              1);
    const std::string waiter = std::to_string(kSampleWaiter);
    EXPECT_EQ(NotesOf("CHARGEDTIPTRANSFER"),
              (std::vector<std::string>{"from " + waiter + " to " +
                                        std::to_string(kSampleTrainee) + " by " + waiter +
                                        " line 0 amount 5.00"}));
    const int16_t by = static_cast<int16_t>(kSampleWaiter);
    EXPECT_EQ(FieldsIn("CHARGEDTIPTRANSFER").at(0),
              Hex(reinterpret_cast<const uint8_t*>(&by), 2));
}

TEST_F(StaffSlips, TipTransferThatEndsEarly) {
    SetTipLines();
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    struct Case {
        const char* what;
        std::string script;
    };
    const std::vector<Case> cases = {
        {"no receiver", "key ESC\n"},
        {"amount 0", ToTrainee() + TapEntry2(0) + "key ENTER\n"},
        {"amount cancelled", ToTrainee() + TapEntry2(0) + "type 100\nkey ESC\n"},
        {"not confirmed", ToTrainee() + TapEntry2(0) + "type 100\nkey ENTER\n" + kNo},
        {"no tip line", ToTrainee() + kExit},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transfer(kSampleWaiter, c.script), 0) << c.what;
    // Without a line with a rate that is not shared the list offers nothing.
    std::memset(g_settings.GetData() + 35, 0, 20);
    EXPECT_EQ(Transfer(kSampleWaiter, ToTrainee()), 0);
    // A request that cannot be opened sends and prints nothing.
    SetTipLines();
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    EXPECT_EQ(Transfer(kSampleWaiter, ToTrainee() + TapEntry2(0) + "type 100\nkey ENTER\n" + kYes),
              0);
    g_serverLink->CloseRequest();
    EXPECT_EQ(SpooledRecords(), 0);
    EXPECT_EQ(NotesOf("CHARGEDTIPTRANSFER").size(), 0u);
}

TEST_F(StaffSlips, WeatherKeepsTheBytesAfterTheTypedText) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const auto enter = [](const std::string& script) {
        Script(script);
        RunCall([] {
            EnterWeather();
            return 0;
        });
    };
    // The server's text fills all ten bytes: the title shows nine.
    enter("type pluie\nshot weather_entry\nkey ENTER\n");
    ExpectShotIn("staff", "weather_entry");
    enter("key ENTER\n"); // an empty text: a terminator first
    enter("type neige\nkey ESC\n");
    EXPECT_EQ(
        FieldsIn("PUTMETEO"),
        (std::vector<std::string>{Hex(reinterpret_cast<const uint8_t*>("PLUIE\0ille"), 10),
                                  Hex(reinterpret_cast<const uint8_t*>("\0LUIE\0ille"), 10)}));
    EXPECT_EQ(KeywordsSent(), (std::vector<std::string>{"GETMETEO", "PUTMETEO", "GETMETEO",
                                                        "PUTMETEO", "GETMETEO"}));
    uint8_t buffer[10] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
    StoreWeatherText(buffer, "0123456789ab");
    EXPECT_EQ(Hex(buffer, 10), Hex(reinterpret_cast<const uint8_t*>("012345678\0"), 10));
}

TEST_F(StaffSlips, DeliveryScreenShowsFifteenInSlotOrder) {
    const std::vector<uint8_t> reply = BuildSampleDeliveryInfo(kSampleDriver, 1797330000);
    int32_t slots[kDeliveriesShown] = {};
    ASSERT_EQ(SelectDeliverySlots(reply.data(), slots), 15);
    EXPECT_EQ((std::vector<int32_t>(slots, slots + 5)), (std::vector<int32_t>{3, 6, 9, 15, 18}));
    EXPECT_EQ(slots[14], 57);
    // A record whose phone and address fill their fields reads within them.
    std::vector<uint8_t> full = MakeSampleDelivery(-301, 5000, 12.5f, "5145550199",
                                                   "123456789012345678901234567890", 1797330000);
    full[175] = 'X';
    CDelivery delivery;
    delivery.SetRecord(full.data());
    EXPECT_STREQ(delivery.GetAddress(), "123456789012345678901234567890");
    std::string lines[kDeliveryDetailLines];
    FormatDeliveryDetails(delivery, lines);
    EXPECT_EQ(lines[0], "(301)");
    EXPECT_EQ(lines[3], "#5000");
}

TEST_F(StaffSlips, DriverSeesHisDeliveriesEveryFiveSeconds) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Touch the second delivery: its details show on the next pass; Go back
    // declined keeps the screen; then 12 s pass and the driver leaves.
    const std::string script =
        TapDelivery(1) + "shot delivery_info_details\n" + kGoBack + kNo + "wait 12000\n" + kExit;
    Script(script);
    EXPECT_EQ(RunCall([] { return g_employeeTable.ShowDeliveryInfo(kSampleDriver); }), 0);
    ExpectShotIn("staff", "delivery_info_details");
    const std::vector<std::string> notes = NotesOf("GETDELIVERYINFO");
    // The first pass, one after each touch (the delivery, Go back) and one
    // after each 5 s without input (at 6 s and 12 s of the wait).
    EXPECT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes.front(), "driver " + std::to_string(kSampleDriver));
    EXPECT_EQ(NotesOf("CLEARDELIVERYINFO").size(), 0u);

    Script(kGoBack + kYes);
    EXPECT_EQ(RunCall([] { return g_employeeTable.ShowDeliveryInfo(CEmployeeTable::kCurrent); }),
              1);
    EXPECT_EQ(NotesOf("CLEARDELIVERYINFO"), (std::vector<std::string>{"driver " + std::to_string(kSampleWaiter) + " back"}));
}

TEST_F(StaffSlips, DeliveryScreenEndsWhenTheListCannotBeFetched) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    EXPECT_EQ(g_employeeTable.ShowDeliveryInfo(kSampleDriver), 0);
    g_serverLink->CloseRequest();
}
