// The dispatch board: the header words of each view, time spans and search
// numbers, and the board against the test server (views, tags, zone and
// time changes, the picked delivery).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DeliveryTestSupport.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "delivery/Dispatch.h"
#include "sampledata/SampleDelivery.h"

TEST(DispatchRules, HeaderWordsPerView) {
    struct Case {
        int32_t view, page, employee;
        int16_t a, b;
    };
    const std::vector<Case> cases = {
        {kViewDelivered, 0, 3, -1, -4},    {kViewDelivered, 7, 3, -2, -4},
        {kViewNotDelivered, 4, 0, 0, -1},  {kViewNotDelivered, 5, 0, 1, -1},
        {kViewDrivers, 10, 5, 2, 2005},    {kViewPreOrders, 0, 199, 0, 1199},
        {kViewOrders, 9, 10, 1, 10},
    };
    for (const Case& k : cases) {
        int16_t a = 0;
        int16_t b = 0;
        DispatchHeaderWords(k.view, k.page, k.employee, &a, &b);
        EXPECT_EQ(a, k.a) << k.view << " " << k.page;
        EXPECT_EQ(b, k.b) << k.view << " " << k.page;
    }
}

TEST(DispatchRules, SpansAndSearchNumbers) {
    struct Span {
        int32_t seconds;
        const char* text;
    };
    for (const Span& k : std::vector<Span>{{0, "0:00"},
                                           {59, "0:00"},
                                           {61, "0:01"},
                                           {3725, "1:02"},
                                           {-59, "0:00"},
                                           {-61, "(0:01)"},
                                           {-7260, "(2:01)"}})
        EXPECT_EQ(std::string(FormatDispatchSpan(k.seconds)), k.text) << k.seconds;
    struct Search {
        const char* text;
        int32_t number;
    };
    for (const Search& k : std::vector<Search>{{"123456", 12345},
                                               {"10001", 1000},
                                               {"10000", 9000},
                                               {"1007", 7},
                                               {"1000", 1000},
                                               {"7", 7},
                                               {"0", 0},
                                               {"", 0}})
        EXPECT_EQ(DispatchSearchNumber(k.text), k.number) << k.text;
}

namespace {

// A reply of deliveries numbered from 301 in slots 0.., with their batch
// numbers and part counts.
std::vector<uint8_t> Reply(const std::vector<int>& batches, const std::vector<int>& parts = {}) {
    std::vector<uint8_t> slots(kDispatchSlotsSize, 0);
    for (size_t i = 0; i < batches.size(); ++i) {
        DeliveryRecord r;
        r.SetInt16(DeliveryRecord::kDeliveryNumber, static_cast<int16_t>(301 + i));
        r.SetInt8(DeliveryRecord::kBatch, static_cast<int8_t>(batches[i]));
        r.SetInt8(DeliveryRecord::kPartCount, static_cast<int8_t>(i < parts.size() ? parts[i] : 1));
        r.SetInt32(DeliveryRecord::kOrderTime, 1797330000);
        std::memcpy(slots.data() + i * DeliveryRecord::kSize, r.Bytes(), DeliveryRecord::kSize);
    }
    return slots;
}

} // namespace

TEST(DispatchRules, BatchByNumberOrByTheFirstBatch) {
    struct Case {
        std::vector<int> batches;
        uint8_t byte207;
        std::vector<int32_t> batch;
    };
    const std::vector<Case> cases = {
        // Bit 0x01 clear: the first delivery's batch number, until another starts.
        {{1, 1, 2, 3}, 0, {0, 1}},
        {{2, 1, 1}, 0, {0}},
        {{3, 3, 3, 1}, 0, {0, 1, 2}},
        // Set: batch number 1, until another number starts after one.
        {{1, 1, 2, 3}, 1, {0, 1}},
        {{2, 1, 1}, 1, {1, 2}},
        {{1, 2, 1}, 1, {0}},
    };
    const uint8_t kept = g_deliverySettings.GetData()[207];
    for (const Case& k : cases) {
        g_deliverySettings.GetData()[207] = k.byte207;
        const std::vector<uint8_t> slots = Reply(k.batches);
        DispatchScan scan;
        ScanDispatchSlots(slots.data(), kViewOrders, 0, 0, false, 1797330000, scan);
        EXPECT_EQ(scan.batch, k.batch) << int(k.byte207) << " " << k.batches.size();
        // Other views have no batch.
        ScanDispatchSlots(slots.data(), kViewNotDelivered, 0, 0, false, 1797330000, scan);
        EXPECT_TRUE(scan.batch.empty());
    }
    // Twenty at most.
    g_deliverySettings.GetData()[207] = 0;
    const std::vector<uint8_t> many = Reply(std::vector<int>(25, 1));
    DispatchScan scan;
    ScanDispatchSlots(many.data(), kViewOrders, 0, 0, false, 1797330000, scan);
    EXPECT_EQ(scan.batch.size(), 20u);
    g_deliverySettings.GetData()[207] = kept;
}

TEST(DispatchRules, LinesPagesSelectionAndAutomaticStart) {
    // Eighteen deliveries, the second of three parts: twenty lines in the
    // Orders view, eighteen in the others.
    std::vector<int> parts(18, 1);
    parts[1] = 3;
    std::vector<uint8_t> slots = Reply(std::vector<int>(18, 1), parts);
    // Slot 78 holds a driver's extra time where a delivery number would be.
    const int16_t extra = 600;
    std::memcpy(slots.data() + 78 * DeliveryRecord::kSize + DeliveryRecord::kDeliveryNumber, &extra, 2);
    DispatchScan scan;
    ScanDispatchSlots(slots.data(), kViewOrders, 0, 303, false, 1797330000, scan);
    EXPECT_EQ(scan.rowSlots,
              (std::vector<int32_t>{0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(scan.selected, 2);
    EXPECT_TRUE(scan.rememberedFound);
    ScanDispatchSlots(slots.data(), kViewOrders, 1, 0, false, 1797330000, scan);
    EXPECT_EQ(scan.rowSlots, (std::vector<int32_t>{13, 14, 15, 16, 17}));
    EXPECT_EQ(scan.selected, -1);
    // Page 5 is the first sub-page of the next block.
    ScanDispatchSlots(slots.data(), kViewDrivers, 5, 0, false, 1797330000, scan);
    EXPECT_EQ(scan.rowSlots.size(), 15u);
    ScanDispatchSlots(slots.data(), kViewDrivers, 1, 0, false, 1797330000, scan);
    EXPECT_EQ(scan.rowSlots, (std::vector<int32_t>{15, 16, 17}));

    // Due when allowed, the delay set and a batch delivery older than it.
    const uint8_t kept = g_deliverySettings.GetData()[DeliverySettingsRecord::kAutomaticStart];
    struct Start {
        uint8_t minutes;
        bool allowed;
        int32_t now;
        bool due;
    };
    for (const Start& k : std::vector<Start>{{5, true, 1797330000 + 301, true},
                                             {5, true, 1797330000 + 300, false},
                                             {5, false, 1797330000 + 3600, false},
                                             {0, true, 1797330000 + 3600, false}}) {
        g_deliverySettings.GetData()[DeliverySettingsRecord::kAutomaticStart] = k.minutes;
        ScanDispatchSlots(slots.data(), kViewOrders, 0, 0, k.allowed, k.now, scan);
        EXPECT_EQ(scan.autoStartDue, k.due) << int(k.minutes) << " " << k.now;
    }
    g_deliverySettings.GetData()[DeliverySettingsRecord::kAutomaticStart] = kept;
}

TEST(DispatchRules, RowCellsPerView) {
    std::vector<uint8_t> slots(kDispatchSlotsSize, 0);
    DeliveryRecord r;
    const int32_t now = 1797330000 + 3600;
    r.SetInt16(DeliveryRecord::kDeliveryNumber, 301);
    r.SetInt32(DeliveryRecord::kOrderTime, 1797330000);
    r.SetInt32(DeliveryRecord::kReadyTime, 1797330000 + 600);
    r.SetInt32(DeliveryRecord::kStartTime, 1797330000 + 1200);
    r.SetInt16(DeliveryRecord::kZone, 2);
    r.SetUInt8(DeliveryRecord::kDriver, 7);
    std::memcpy(slots.data(), r.Bytes(), DeliveryRecord::kSize);
    // Driver 7 has 5 minutes more to come back.
    const int16_t extra = 300;
    std::memcpy(slots.data() + 49920 + 2 * 7, &extra, 2);
    std::string cells[5];
    FormatDispatchRow(slots.data(), 0, kViewDrivers, now, cells);
    EXPECT_EQ(cells[1], "1:00");
    EXPECT_EQ(cells[2], "0:40");
    // No start or return delay configured: 5 minutes less the 40 on the road.
    EXPECT_EQ(cells[3], "(0:35)");
    EXPECT_EQ(cells[4], "3");
    // Elsewhere: started is starred except in the Orders view, where the tag is.
    FormatDispatchRow(slots.data(), 0, kViewNotDelivered, now, cells);
    EXPECT_EQ(cells[2], "0:50");
    EXPECT_EQ(cells[3], "");
    EXPECT_EQ(cells[4], "3*");
    FormatDispatchRow(slots.data(), 0, kViewOrders, now, cells);
    EXPECT_EQ(cells[4], "3");
}

namespace {

std::string TapTab(int view) {
    return Tap(view * 48 + 24, 10);
}
std::string TapRow(int row) {
    return Tap(120, 36 + row * 14 + 7);
}
const std::string kForHeader = Tap(165, 27);
const std::string kZoneHeader = Tap(215, 27);
const std::string kTagButton = Tap(120, 268);
const std::string kReview = Tap(82, 302);
const std::string kReprint = Tap(127, 302);
const std::string kExitBoard = Tap(217, 302);
const std::string kYesAnswer = Tap(175, 185);

class DispatchBoard : public DeliveryScreensTest {
protected:
    void SetUp() override {
        DeliveryScreensTest::SetUp();
        g_deliverySettings.GetData()[DeliverySettingsRecord::kDeliveryMode] = 2;
        StartAtNoon();
    }
    int32_t Board(int32_t view, const std::string& script) {
        Script(script);
        return RunCall([&] { return RunDispatchBoard(m_picked, view); });
    }
    CDelivery m_picked;
};

} // namespace

TEST_F(DispatchBoard, EachViewAsksItsOwnWordsAndTheDispatchIsReleased) {
    g_employeeTable.SetCurrent(kSampleManager);
    const std::string script = "shot dispatch_board\n" + TapTab(0) + TapTab(2) +
                               "shot dispatch_drivers\n" + TapTab(3) + TapTab(4) +
                               "shot dispatch_orders\n" + kExitBoard;
    EXPECT_EQ(Board(kViewNotDelivered, script), -1);
    ExpectShotIn("delivery", "dispatch_drivers");
    ExpectShotIn("delivery", "dispatch_orders");
    const std::string m = std::to_string(kSampleManager);
    EXPECT_EQ(NewRequests(), (std::vector<std::string>{
                                 "GETDISPATCH 0 0", "GETDELIVERYINFO 0 -" + std::to_string(kSampleManager + 1),
                                 "GETDELIVERYINFO -1 -" + std::to_string(kSampleManager + 1),
                                 "GETDELIVERYINFO 0 " + std::to_string(kSampleManager + 2000),
                                 "GETDELIVERYINFO 0 " + std::to_string(kSampleManager + 1000),
                                 "GETDELIVERYINFO 0 " + m, "RELEASEDISPATCH 0 0"}));
    EXPECT_EQ(m_picked.GetPickedNumber(), 0);
}

TEST_F(DispatchBoard, PickedDeliveryGoesBackWithTheResult) {
    struct Case {
        std::string script;
        int32_t result;
        int32_t picked;
    };
    const std::vector<Case> cases = {
        // The board's views carry the delivery numbers negated.
        {TapRow(1) + kReview, 2, -302},
        {TapRow(0) + kReprint, 3, -301},
        // Review is hidden until a row is tapped: the tap falls on nothing.
        {kReview + kExitBoard, -1, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Board(kViewNotDelivered, k.script), k.result) << k.script;
        EXPECT_EQ(m_picked.GetPickedNumber(), k.picked) << k.script;
    }
}

TEST_F(DispatchBoard, TagZoneAndTimeChanges) {
    // Tag mode, then a row: TAGUNTAG with its order; tag mode ends.
    EXPECT_EQ(Board(kViewOrders, kTagButton + TapRow(2) + TapRow(3) + kExitBoard), -1);
    std::vector<std::string> requests = NewRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "TAGUNTAG 0 0"), 1);
    // Row 2 is the second line of the second delivery (three parts): of
    // batch 1 and not tagged, its order goes negated.
    EXPECT_EQ(NotesOf("TAGUNTAG"), std::vector<std::string>{"order -5001"});

    // Zone of the selected delivery: typed 3 is position 2.
    EXPECT_EQ(Board(kViewOrders,
                    TapRow(0) + kZoneHeader + "type 3\nkey ENTER\n" + kYesAnswer + kExitBoard),
              -1);
    requests = NewRequests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "SETZONE -301 2"), 1);

    // Without a selected row the zone is not available.
    RecordingButton::Texts().clear();
    EXPECT_EQ(Board(kViewOrders, kZoneHeader + "key ENTER\n" + kExitBoard), -1);
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"Not available"});
}

TEST_F(DispatchBoard, ForTimeTakesTheDateOfTheDelivery) {
    // The delivery was ordered in the night the clocks go back; the typed
    // 19:30 is that day's evening, in winter time.
    const int32_t ordered = LocalTime(2026, 10, 25, 1, 30);
    WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 12, 0)) +
                 "\ndelivery-time " + std::to_string(ordered) + "\n");
    EXPECT_EQ(Board(kViewOrders, TapRow(0) + kForHeader + kYesAnswer + "type 1930\nkey ENTER\n" +
                                     kYesAnswer + kExitBoard),
              -1);
    EXPECT_EQ(NotesOf("SETTIME"),
              std::vector<std::string>{"delivery -301 time " +
                                       std::to_string(LocalTime(2026, 10, 25, 19, 30))});
    // The order cannot be accessed: the board says so and stays.
    WriteControl("server-time " + std::to_string(LocalTime(2026, 12, 15, 12, 0)) +
                 "\nsettime-answer -1\n");
    RecordingButton::Texts().clear();
    EXPECT_EQ(Board(kViewOrders, TapRow(0) + kForHeader + kYesAnswer + "type 1930\nkey ENTER\n" +
                                     kYesAnswer + "key ENTER\n" + kExitBoard),
              -1);
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"Can't access order"});
}

TEST_F(DispatchBoard, SearchOnlyInTheOrdersView) {
    RecordingButton::Texts().clear();
    // 1302 names delivery 302, which the view carries as -302: found; 1399
    // names none; in another view the search is not available.
    EXPECT_EQ(Board(kViewOrders, "type 1302\nkey ENTER\nkey ENTER\n" + kExitBoard), -1);
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{});
    EXPECT_EQ(Board(kViewOrders, "type 1399\nkey ENTER\nkey ENTER\n" + kExitBoard), -1);
    EXPECT_EQ(Board(kViewNotDelivered, "type 7\nkey ENTER\nkey ENTER\n" + kExitBoard), -1);
    EXPECT_EQ(RecordingButton::Texts(),
              (std::vector<std::string>{"Order not found", "Not available"}));
}

namespace {
std::string ConfigRow(int i) {
    return Tap(120, 4 + i * 23 + 11);
}
const std::string kConfigSave = Tap(120, 302);
const std::string kConfigExit = Tap(197, 302);
const std::string kNoAnswer = Tap(60, 185);
} // namespace

TEST_F(DispatchBoard, ConfigurationSendsTheTwelveValuesInOrder) {
    CDeliverySettings& s = g_deliverySettings;
    s.GetData()[33] = 3;
    s.GetData()[34] = 4;
    s.GetData()[69] = 200; // read unsigned
    RecordingButton::Texts().clear();
    const std::string script =
        // Beeper frequency 1,250: stored as 12.
        ConfigRow(4) + "type 1250\nkey ENTER\n" +
        // Orders per batch 11: refused, 4 stays.
        ConfigRow(1) + "type 11\nkey ENTER\nkey ENTER\n" +
        // NO on the refresh delay.
        ConfigRow(2) + Tap(200, 107) +
        // Sector: zone position 2, "Port".
        ConfigRow(9) + Tap(60, 15 + 27 * 2 + 13) + "shot dispatch_config\n" +
        // Save, NO: the screen stays with the edits; Save, YES.
        kConfigSave + kNoAnswer + kConfigSave + kYesAnswer;
    s.GetData()[36] = 9;
    Script(script);
    EXPECT_EQ(RunCall([] { return g_deliverySettings.RunDispatchConfigScreen(); }), 1);
    ExpectShotIn("delivery", "dispatch_config");
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"Minimum=0\rMaximum=10"});
    const std::vector<std::string> sent = FieldsIn("PUTDISPATCH");
    ASSERT_EQ(sent.size(), 1u);
    // Record bytes 33 34 36 48 38 39 61 62 63 40 67 69, one byte each.
    EXPECT_EQ(sent[0], "030400000c000000000300c8");
}

TEST_F(DispatchBoard, ConfigurationExitSendsNothing) {
    Script(ConfigRow(0) + "type 5\nkey ENTER\n" + kConfigExit);
    EXPECT_EQ(RunCall([] { return g_deliverySettings.RunDispatchConfigScreen(); }), 0);
    EXPECT_EQ(g_deliverySettings.GetData()[33], 0);
    const std::vector<std::string> requests = NewRequests();
    EXPECT_EQ(requests, std::vector<std::string>{"GETZONAGE 0 0"});
}

TEST_F(DispatchBoard, RebuildAsksFirst) {
    Script(kNoAnswer);
    EXPECT_EQ(RunCall([] { return g_deliverySettings.RebuildDispatch(); }), 0);
    g_employeeTable.SetCurrent(kSampleManager);
    Script(kYesAnswer);
    EXPECT_EQ(RunCall([] { return g_deliverySettings.RebuildDispatch(); }), 1);
    EXPECT_EQ(NewRequests(),
              std::vector<std::string>{"REBUILDDELIVERY 0 " + std::to_string(kSampleManager)});
}
