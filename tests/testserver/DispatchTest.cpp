// The test server's dispatch board: its views follow the drivers'
// departures and arrivals.
#include "StoreFixture.h"

#include "sampledata/SampleStaffScreens.h"

// The drivers' trips: what the dispatch board's views list after a start
// and an arrival, across a kill, and the second start or arrival refused.
TEST_F(ServerStoreFlow, DriverDepartureAndArrivalMoveOrdersBetweenTheBoardsViews) {
    Start();
    const int16_t manager = static_cast<int16_t>(kSampleManager);
    struct View {
        const char* name;
        int16_t a;
        int16_t b;
    };
    const View orders{"orders", 0, manager};
    const View notDelivered{"not delivered", 0, static_cast<int16_t>(-manager - 1)};
    const View drivers{"drivers", 0, static_cast<int16_t>(manager + 2000)};
    const View delivered{"delivered", -1, static_cast<int16_t>(-manager - 1)};
    // "order:driver:started:arrived" for each listed order of 5000, 5001.
    auto listed = [](const View& view) {
        std::vector<uint8_t> reply(51200 + 400);
        EXPECT_NE(g_serverLink->OpenRequest("GETDELIVERYINFO", view.a, view.b), 0);
        g_serverLink->ReceiveBlock(reply.data(), 51200);
        g_serverLink->ReceiveBlock(reply.data() + 51200, 400);
        g_serverLink->CloseRequest();
        std::string out;
        for (size_t slot = 0; slot < 80; ++slot) {
            DeliveryRecord d;
            std::memcpy(d.Bytes(), reply.data() + slot * DeliveryRecord::kSize,
                        DeliveryRecord::kSize);
            const int32_t order = d.GetInt32(DeliveryRecord::kOrderNumber);
            if (d.GetInt16(DeliveryRecord::kDeliveryNumber) == 0 ||
                (order != 5000 && order != 5001))
                continue;
            out += (out.empty() ? "" : " ") + std::to_string(order) + ":" +
                   std::to_string(d.GetUInt8(DeliveryRecord::kDriver)) + ":" +
                   (d.GetInt32(DeliveryRecord::kStartTime) == 1797264000 ? "started" : "-") + ":" +
                   (d.GetInt32(DeliveryRecord::kArrivalTime) == 1797264000 ? "arrived" : "-");
        }
        return out;
    };
    auto depart = [](const std::vector<int32_t>& batch) {
        int32_t sent[20] = {};
        std::copy(batch.begin(), batch.end(), sent);
        int16_t answer = 0;
        EXPECT_NE(
            g_serverLink->OpenRequest("DEPARTCHAUFFEUR", 0, static_cast<int16_t>(kSampleDriver)),
            0);
        g_serverLink->SendBlock(sent, sizeof sent);
        g_serverLink->ReceiveBlock(&answer, 2);
        g_serverLink->CloseRequest();
        return answer;
    };
    auto arrive = [] {
        int16_t count = 0;
        EXPECT_NE(
            g_serverLink->OpenRequest("ARRIVEECHAUFFEUR", 0, static_cast<int16_t>(kSampleDriver)),
            0);
        g_serverLink->ReceiveBlock(&count, 2);
        g_serverLink->CloseRequest();
        return count;
    };
    const std::string d = std::to_string(kSampleDriver);
    struct Expect {
        View view;
        std::string listed;
    };
    auto check = [&](const char* when, const std::vector<Expect>& cases) {
        for (const Expect& c : cases)
            EXPECT_EQ(listed(c.view), c.listed) << when << ", " << c.view.name;
    };
    // The sample's board: both in the Orders view; in Not delivered 5000
    // ready and 5001 on the road with the sample's driver since earlier.
    check("before", {{orders, "5000:0:-:- 5001:0:-:-"},
                     {notDelivered, "5000:0:-:- 5001:" + d + ":-:-"},
                     {drivers, ""},
                     {delivered, ""}});

    EXPECT_EQ(depart({5000, 5001}), 1);
    check("started", {{orders, ""},
                      {notDelivered, "5000:" + d + ":started:- 5001:" + d + ":started:-"},
                      {drivers, "5000:" + d + ":started:- 5001:" + d + ":started:-"},
                      {delivered, ""}});
    // On the road: a second start of one of them is refused.
    EXPECT_EQ(depart({5001}), -2);

    KillAndRestart();
    EXPECT_EQ(depart({5000}), -2);
    check("after the kill",
          {{orders, ""}, {drivers, "5000:" + d + ":started:- 5001:" + d + ":started:-"}});
    EXPECT_EQ(arrive(), 0);
    check("back", {{orders, ""},
                   {notDelivered, ""},
                   {drivers, ""},
                   {delivered, "5000:" + d + ":started:arrived 5001:" + d + ":started:arrived"}});
    // Nothing on the road any more: the second arrival is refused.
    EXPECT_EQ(arrive(), -2);
}

// The sample's deliveries were ordered at one time: once the server's clock
// moves on, the board reads them older by as much, in each view and in the
// delivery looked up by its number, and a restart keeps their time.
TEST_F(ServerStoreFlow, SampleDeliveriesAgeWithTheServersClock) {
    Start();
    const int16_t manager = static_cast<int16_t>(kSampleManager);
    // The earliest order time of a board view's deliveries.
    auto ordered = [](int16_t a, int16_t b) {
        std::vector<uint8_t> reply(51200 + 400);
        EXPECT_NE(g_serverLink->OpenRequest("GETDELIVERYINFO", a, b), 0);
        g_serverLink->ReceiveBlock(reply.data(), 51200);
        g_serverLink->ReceiveBlock(reply.data() + 51200, 400);
        g_serverLink->CloseRequest();
        int32_t earliest = 0;
        for (size_t slot = 0; slot < 78; ++slot) {
            DeliveryRecord d;
            std::memcpy(d.Bytes(), reply.data() + slot * DeliveryRecord::kSize,
                        DeliveryRecord::kSize);
            const int32_t time = d.GetInt32(DeliveryRecord::kOrderTime);
            if (d.GetInt16(DeliveryRecord::kDeliveryNumber) != 0 &&
                (earliest == 0 || time < earliest))
                earliest = time;
        }
        return earliest;
    };
    auto lookedUp = [] {
        std::vector<uint8_t> record(640);
        EXPECT_NE(g_serverLink->OpenRequest("SEARCHDISPATCHNUMERO", 1, 0), 0);
        g_serverLink->ReceiveBlock(record.data(), 640);
        g_serverLink->CloseRequest();
        DeliveryRecord d;
        std::memcpy(d.Bytes(), record.data(), DeliveryRecord::kSize);
        return d.GetInt32(DeliveryRecord::kOrderTime);
    };
    const int32_t taken = 1797264000 - kSampleDeliveryAgeSeconds;
    const std::pair<int16_t, int16_t> views[] = {{-1, static_cast<int16_t>(-manager - 1)},
                                                 {0, static_cast<int16_t>(-manager - 1)},
                                                 {0, static_cast<int16_t>(manager + 2000)}};
    for (const auto& [a, b] : views)
        EXPECT_EQ(ordered(a, b), taken) << a << " " << b;
    EXPECT_EQ(lookedUp(), taken);

    std::ofstream(ControlPath(), std::ios::app) << "advance 1800\n";
    for (const auto& [a, b] : views)
        EXPECT_EQ(ordered(a, b), taken) << a << " " << b;
    EXPECT_EQ(lookedUp(), taken);
    KillAndRestart();
    EXPECT_EQ(ordered(0, static_cast<int16_t>(-manager - 1)), taken);
}
