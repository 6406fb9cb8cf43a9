// The test server's open tables: voids, links, a table let go, the lock's
// station and a split's moved quantities.
#include "StoreFixture.h"

TEST_F(ServerStoreFlow, VoidedAndLinkedTablesChangeWhatTheServerHolds) {
    Start();
    PutTable(116, ColasOrder(116, 0, {}));
    PutTable(117, ColasOrder(117, 0, {}));
    PutTable(118, ColasOrder(118, 0, {}));

    // Linking 116 to 117: both are there, owned by the cashier; 116's seat
    // joins 117's order after its own.
    ASSERT_NE(g_serverLink->OpenRequest("TRANSFERTABLELOCKSRV", 116, 117), 0);
    int16_t words[6] = {};
    for (int16_t& word : words)
        g_serverLink->ReceiveBlock(&word, sizeof word);
    g_serverLink->CloseRequest();
    EXPECT_EQ(words[0], kSampleCashier);
    EXPECT_EQ(words[3], kSampleCashier);
    ASSERT_NE(g_serverLink->OpenRequest("COMBINETABLEEXECUTE", 116, 117), 0);
    const int16_t employee = kSampleCashier;
    g_serverLink->SendBlock(&employee, sizeof employee);
    g_serverLink->CloseRequest();

    KillAndRestart();
    EXPECT_EQ(OpenedSeats(117), "0:1 1:1");
    EXPECT_EQ(OpenedSeats(116), "");

    // Voiding 118: done, then gone, then "no longer exists".
    const auto voidTable = [](int16_t table) {
        EXPECT_NE(g_serverLink->OpenRequest("ANNULETABLE", table, kSampleCashier), 0);
        int16_t result = 0, region = 0;
        g_serverLink->ReceiveBlock(&result, sizeof result);
        g_serverLink->ReceiveBlock(&region, sizeof region);
        g_serverLink->CloseRequest();
        return result;
    };
    // Held by another station (it opened it last) it is refused.
    AsStation(kOtherStation);
    OpenedSeats(118);
    AsStation(kStation);
    EXPECT_EQ(voidTable(118), -2);
    AsStation(kOtherStation);
    EXPECT_EQ(voidTable(118), 1);
    EXPECT_EQ(OpenedSeats(118), "");
    EXPECT_EQ(voidTable(118), -1);

    // The sample's own table voided stays voided: a restart does not bring
    // the sample's state back over what the store holds.
    // Its two seats are answered as the customers voided.
    ASSERT_EQ(OpenedSeats(kSampleOrderTable), "0:3 1:1");
    EXPECT_EQ(voidTable(static_cast<int16_t>(kSampleOrderTable)), 2);
    KillAndRestart();
    EXPECT_EQ(OpenedSeats(kSampleOrderTable), "");
}

// A table let go with every seat settled is closed: its next opening starts
// a new order (a waiter's next party), while one let go with a seat still
// open comes back as it was.
TEST_F(ServerStoreFlow, SettledTableLetGoOpensEmptyAgain) {
    Start();
    PutTable(116, ColasOrder(116, 0, {}));
    EXPECT_EQ(OpenedSeats(116), "0:1");
    PutTable(116, ColasOrder(116, NextInvoiceNumber(), {{kSampleModeCash, 6.90f}}));
    EXPECT_EQ(OpenedSeats(116), "");
    KillAndRestart();
    EXPECT_EQ(OpenedSeats(116), "");
}

// The sample lists table 115 as held at station 9; once a terminal saved it
// and let it go, no station holds it, and a lock shows its own station.
TEST_F(ServerStoreFlow, OpenTablesShowTheStationOfTheLockOnly) {
    Start();
    ASSERT_EQ(ListedStation(kSampleColasTable), 9);
    OpenedSeats(kSampleColasTable);
    EXPECT_EQ(ListedStation(kSampleColasTable), kStation);
    PutTable(kSampleColasTable, ColasOrder(kSampleColasTable, 0, {}));
    EXPECT_EQ(ListedStation(kSampleColasTable), 0);
    KillAndRestart();
    EXPECT_EQ(ListedStation(kSampleColasTable), 0);
}

TEST_F(ServerStoreFlow, SplitChangeVectorMovesQuantitiesBetweenTheStoredSeats) {
    Start();
    // Seat 1 (block 0) holds the sample's two colas.
    PutTable(116, ColasOrder(116, 0, {}));
    const auto sendVector = [](int16_t table, const ChangeVectorRecord& vector) {
        ASSERT_NE(g_serverLink->OpenRequest("VECTORCHANGES", table, 0), 0);
        const int16_t employee = kSampleCashier;
        g_serverLink->SendBlock(vector.Bytes(), ChangeVectorRecord::kSize);
        g_serverLink->SendBlock(&employee, sizeof employee);
        g_serverLink->CloseRequest();
    };
    ChangeVectorRecord vector;
    // One cola to seat 2, half of one to seat 3 and half to seat 2 after a
    // free entry; entries that name a line the seat does not have, a seat
    // without lines or the source itself as target move nothing.
    vector.Set(0, 0, 0, 1, 1.0f);
    vector.Set(1, 0, 0, 2, 0.5f);
    vector.Set(3, 0, 0, 1, 0.5f);
    vector.Set(4, 0, 1, 1, 1.0f);
    vector.Set(5, 0, 0, 0, 1.0f);
    vector.Set(6, 5, 0, 1, 1.0f);
    sendVector(116, vector);
    KillAndRestart();
    EXPECT_EQ(OpenedSeats(116, true), "0:0.00 1:1.00,0.50 2:0.50");

    // A vector that moves nothing, or one for a table without an order,
    // leaves the store as it was.
    ChangeVectorRecord nothing;
    nothing.Set(0, 0, 7, 1, 1.0f);
    sendVector(116, nothing);
    sendVector(118, vector);
    EXPECT_EQ(OpenedSeats(116, true), "0:0.00 1:1.00,0.50 2:0.50");
    EXPECT_EQ(OpenedSeats(118), "");
}

// A delivery voided on a terminal (its order saved with every quantity
// taken off) leaves the delivery lists, also after a kill; one whose void
// failed (saved with its lines) stays.
TEST_F(ServerStoreFlow, VoidedDeliveryLeavesTheDeliveryLists) {
    Start();
    // The keys of a delivery list ("GETEMPLOYETABLES" of who).
    auto listed = [](int16_t who) {
        EXPECT_NE(g_serverLink->OpenRequest("GETEMPLOYETABLES", 3, who), 0);
        int16_t n = 0;
        g_serverLink->ReceiveBlock(&n, sizeof n);
        std::vector<uint8_t> entries(static_cast<size_t>(n) * 11);
        g_serverLink->ReceiveBlock(entries.data(), static_cast<int32_t>(entries.size()));
        g_serverLink->CloseRequest();
        std::string keys;
        for (int32_t i = 0; i < n; ++i) {
            int16_t key = 0;
            std::memcpy(&key, entries.data() + 2 * n + 2 * i, 2);
            keys += (keys.empty() ? "" : " ") + std::to_string(key);
        }
        return keys;
    };
    auto voided = [](COrderDocument& order) {
        OrderDataRecord& d = order.LiveData();
        for (int32_t b = 0; b < OrderDataRecord::kBlocks; ++b)
            for (int32_t l = 0; l < OrderLineBlock::kLines; ++l)
                d.SetLineQuantity(b, l, 0.0f);
    };
    for (const int16_t who : {-1, -2, -3})
        EXPECT_EQ(listed(who), "23 -17 9") << who;
    // The void of delivery 17 failed: its order is saved as it was.
    PutTable(-17, ColasOrder(-17, 0, {}));
    PutTable(-9, ColasOrder(-9, 0, {}, true, 0, 0, 0, voided));
    for (const int16_t who : {-1, -2, -3})
        EXPECT_EQ(listed(who), "23 -17") << who;
    KillAndRestart();
    EXPECT_EQ(listed(-1), "23 -17");
}
