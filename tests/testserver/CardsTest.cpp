// The test server's card payments, gift cards and room charges across a
// kill: a request still polling goes on where it was and is taken once.
#include "StoreFixture.h"

TEST_F(ServerStoreFlow, CardPaymentPollingAcrossAKillIsFoundAndApprovedOnce) {
    Start("eft_polls 3\neft_first_id 70\n");
    const EftReplyRecord first = Purchase("4111111111111111=2812", 30.02, 6001);
    const int32_t id = first.GetRequestId();
    ASSERT_EQ(id, 70);
    EXPECT_EQ(first.GetInt16(EftReplyRecord::kStatus), 0); // still running
    EXPECT_EQ(Poll(id).GetInt16(EftReplyRecord::kStatus), 0);

    KillAndRestart();
    // The poll in flight goes on where it was: one more running answer,
    // then the approval, once.
    EXPECT_EQ(Poll(id).GetInt16(EftReplyRecord::kStatus), 0);
    const EftReplyRecord approved = Poll(id);
    EXPECT_EQ(approved.GetInt16(EftReplyRecord::kStatus), 1);
    EXPECT_EQ(approved.GetUInt8(EftReplyRecord::kRefused), 0);
    EXPECT_DOUBLE_EQ(approved.GetDouble(EftReplyRecord::kAmount), 30.02);
    // A poll after the final answer knows nothing more: no second approval.
    EXPECT_EQ(Poll(id).GetUInt8(EftReplyRecord::kRefused), 1);
    // The next purchase takes the next id, not one handed out before.
    EXPECT_EQ(Purchase("4111111111111111=2812", 1.00, 6002).GetRequestId(), 71);

    KillAndRestart();
    EftReplyRecord stored;
    ASSERT_TRUE(StoredTransaction(id, &stored));
    EXPECT_DOUBLE_EQ(stored.GetDouble(EftReplyRecord::kAmount), 30.02);
    EXPECT_EQ(stored.GetInt32(EftReplyRecord::kBillNumber), 6001);
    // The file keeps the card's last four digits and nothing after them.
    EXPECT_EQ(CardOf(stored), "************1111");
    const std::string file = StoreBytes();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find("4111111111111111"), std::string::npos);
    EXPECT_EQ(file.find("2812"), std::string::npos);
}

TEST_F(ServerStoreFlow, GiftCardPaymentAcrossAKillIsTakenOnceAndVoidedAfterAnother) {
    Start("sc_polls 1\nsc_first_id 40\n");
    EXPECT_DOUBLE_EQ(GiftBalance(kSampleGiftCard), kSampleGiftBalance);
    const SmartCardReplyRecord running = CardQuery(3, kSampleGiftCard, 12.50);
    const int32_t id = running.GetInt32(SmartCardReplyRecord::kRequestId);
    EXPECT_EQ(running.GetInt16(SmartCardReplyRecord::kStatus), 0);

    KillAndRestart();
    const SmartCardReplyRecord paid = CardPoll(id);
    EXPECT_EQ(paid.GetInt16(SmartCardReplyRecord::kStatus), 1);
    EXPECT_EQ(paid.GetUInt8(SmartCardReplyRecord::kDeclined), 0);
    // A poll after the final answer takes nothing more from the card.
    EXPECT_EQ(CardPoll(id).GetUInt8(SmartCardReplyRecord::kDeclined), 1);
    EXPECT_DOUBLE_EQ(GiftBalance(kSampleGiftCard), kSampleGiftBalance - 12.50);

    // After another kill the payment is still known, and its void gives the
    // amount back to the card.
    KillAndRestart();
    EXPECT_EQ(CardFinal(7, kSampleGiftCard, 0, std::to_string(id).c_str())
                  .GetUInt8(SmartCardReplyRecord::kDeclined),
              0);
    EXPECT_DOUBLE_EQ(GiftBalance(kSampleGiftCard), kSampleGiftBalance);
    EXPECT_EQ(StoreBytes().find(kSampleGiftCard), std::string::npos);
}

// A room charge the front desk answers later: its poll after a kill goes on
// where it was, and the next request takes the next id.
TEST_F(ServerStoreFlow, RoomChargeStillPolledAfterAKillIsAnswered) {
    Start("room_polls 2\n");
    auto charge = [](const char* room, int32_t* id) {
        char roomField[17] = {};
        std::snprintf(roomField, sizeof roomField, "%s", room);
        const int16_t guest = 1;
        const int16_t folio = 0;
        const float amount = 23.45f;
        const int32_t bill = 7001;
        const float taxes[5] = {1.17f, 0, 0, 0, 0};
        const int16_t employee = static_cast<int16_t>(kSampleCashier);
        const float figures[3] = {22.28f, 0, 0}; // subtotal, discount, paid
        const int16_t customers = 2;
        const float tip = 3.0f;
        char name[16] = "Martin Gagnon";
        const uint8_t wait = 1;
        EXPECT_NE(g_serverLink->OpenRequest("CHARGECHAMBRE", 0, employee), 0);
        g_serverLink->SendBlock(roomField, 17);
        g_serverLink->SendBlock(&guest, 2);
        g_serverLink->SendBlock(&folio, 2);
        g_serverLink->SendBlock(&amount, 4);
        g_serverLink->SendBlock(&bill, 4);
        g_serverLink->SendBlock(taxes, 20);
        g_serverLink->SendBlock(&employee, 2);
        for (const float& f : figures)
            g_serverLink->SendBlock(&f, 4);
        g_serverLink->SendBlock(&customers, 2);
        g_serverLink->SendBlock(&tip, 4);
        g_serverLink->SendBlock(name, 16);
        g_serverLink->SendBlock(&wait, 1);
        int16_t status = -9;
        char message[40] = {};
        uint8_t done = 9;
        g_serverLink->ReceiveBlock(&status, 2);
        g_serverLink->ReceiveBlock(message, 40);
        g_serverLink->ReceiveBlock(id, 4);
        g_serverLink->ReceiveBlock(&done, 1);
        g_serverLink->CloseRequest();
        return std::to_string(done) + ":" + std::to_string(status);
    };
    // "done:status" of a poll.
    auto poll = [](int32_t id) {
        uint8_t done = 9;
        int16_t status = -9;
        std::vector<uint8_t> names(240);
        char message[40] = {};
        EXPECT_NE(g_serverLink->OpenRequest("GETCHAMBRERESULT", 0, 0), 0);
        g_serverLink->SendBlock(&id, 4);
        g_serverLink->ReceiveBlock(&done, 1);
        g_serverLink->ReceiveBlock(&status, 2);
        g_serverLink->ReceiveBlock(names.data(), 240);
        g_serverLink->ReceiveBlock(message, 40);
        g_serverLink->CloseRequest();
        return std::to_string(done) + ":" + std::to_string(status);
    };
    int32_t id = 0;
    EXPECT_EQ(charge("214", &id), "0:0");
    EXPECT_EQ(poll(id), "0:0");
    KillAndRestart();
    EXPECT_EQ(poll(id), "1:1"); // the second poll: posted
    EXPECT_EQ(poll(id), "1:0"); // done with: unknown since
    int32_t next = 0;
    EXPECT_EQ(charge("216", &next), "0:0");
    EXPECT_EQ(next, id + 1);
}
