// The card request engine against the test server's payment terminal:
// queries, polls on the virtual clock, the terminal's questions, receipts,
// attachments, the bounded wait, refusals and the card data in the log.
#include "EftFlowFixture.h"

#include "base/Text.h"

#include <cstring>

// A final first reply ends the exchange at once: the log holds the query and no GETEFTRESULT.
TEST_F(EftEngineFlow, FinalFirstReplyNeedsNoPollAndNoIdIsAnInternalError) {
    StartWith("eft_first_id 7\n");
    EftReplyRecord reply;
    EXPECT_EQ(Send(&reply), 1);
    EXPECT_EQ(reply.GetRequestId(), 7);
    EXPECT_EQ(Keywords(1), (Words{"EFTQUERY"}));
    EXPECT_EQ(JsonField(WaitLog(1)[0], "a"), "1");
    // The response code fills an empty authorisation number.
    char auth[26];
    reply.CopyAuthNumber(auth, sizeof auth);
    EXPECT_STREQ(auth, "0");
    EXPECT_EQ(m_eft->GetLastTransactionId(), 7);
}

TEST_F(EftEngineFlow, ReplyWithoutIdShowsInternalError) {
    StartWith("eft_answer noid\n");
    // The message box opens inside Send, so the key that closes it has to be scripted beforehand.
    // The same holds for the other scripts in these tests.
    PlatLoadScript("key ENTER\n");
    EftReplyRecord reply;
    EXPECT_EQ(Send(&reply), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], GetResText(398));
}

TEST_F(EftEngineFlow, PollsEveryHalfSecondUntilFinal) {
    StartWith("eft_polls 3\neft_first_id 70000\n");
    const uint32_t before = PlatGetTickCount();
    EftReplyRecord reply;
    EXPECT_EQ(Send(&reply), 1);
    // Three polls at 500 ms each make 1500 ms. The pause comes before a poll, so even the first
    // one costs half a second, and none is added after the final reply.
    EXPECT_EQ(PlatGetTickCount() - before, 1500u);
    EXPECT_EQ(Keywords(4), (Words{"EFTQUERY", "GETEFTRESULT", "GETEFTRESULT", "GETEFTRESULT"}));
    // The poll carries the whole 32-bit id. Shortening it to 16 bits for the payment line must not
    // affect the polling.
    EXPECT_EQ(JsonField(WaitLog(2)[1], "note"), "poll 70000");
    // The id kept for the payment line is its low 16 bits.
    EXPECT_EQ(m_eft->GetLastTransactionId(), 4464);
}

// Status -4 asks a question inside the exchange, and ENTER answers yes. The same request then goes
// out a second time with b275 changed from 0 to 1, which tells the server that the operator
// confirmed.
TEST_F(EftEngineFlow, ConfirmQuestionAnsweredYesResendsConfirmed) {
    {
        // The receipt is asked again on the repetition.
        StartWith("eft_question -4\n");
        // Collecting receipts is what makes b274 1 in both requests. After ResetForOperation(0) it
        // is sent as 0.
        m_eft->ResetForOperation(1);
        PlatLoadScript("key ENTER\n");
        EftReplyRecord reply;
        EXPECT_EQ(Send(&reply), 1);
        const std::vector<std::string> log = WaitLog(2);
        EXPECT_NE(JsonField(log[0], "note").find("b274 1 b275 0"), std::string::npos);
        EXPECT_NE(JsonField(log[1], "note").find("b274 1 b275 1"), std::string::npos);
    }
}

// ESC answers no to the question of status -5: the call fails and nothing is sent after the first
// query.
TEST_F(EftEngineFlow, RepeatQuestionAnsweredNoFails) {
    {
        StartWith("eft_question -5\n");
        PlatLoadScript("key ESC\n");
        EftReplyRecord reply;
        EXPECT_EQ(Send(&reply), 0);
        EXPECT_EQ(Keywords(1), (Words{"EFTQUERY"}));
    }
}

TEST_F(EftEngineFlow, ReceiptsOfOneBillAccumulateAndPrint) {
    StartWith("eft_receipt 600\n");
    m_eft->ResetForOperation(1);
    EftReplyRecord reply;
    EXPECT_EQ(Send(&reply), 1);
    EXPECT_EQ(m_eft->GetReceiptLength(), 600);
    // The receipt text has been joined to the context's buffer, and the attachment it arrived in
    // has already been released.
    EXPECT_EQ(m_eft->GetReplyAttachment().data, nullptr);
    // The temporary stream is closed at the end of this statement, so the new switch is on disk
    // before the next request goes out.
    std::ofstream(m_share.Join("control.txt")) << "eft_receipt 700\n";
    EXPECT_EQ(Send(&reply), 1);
    // The second receipt goes behind the first with a four-character separator, 600 + 4 + 700 =
    // 1304. The separator is the literal text [LF] and not a line feed character.
    EXPECT_EQ(m_eft->GetReceiptLength(), 600 + 4 + 700);
    EXPECT_EQ(std::memcmp(m_eft->GetReceiptText() + 600, "[LF]", 4), 0);
}

// The message of 120 characters is shown as its first 89, and a message alone does not make the
// operation fail: the result is still 1.
TEST_F(EftEngineFlow, LongTerminalMessageIsShownCut) {
    StartWith("eft_message_length 120\n");
    PlatLoadScript("key ENTER\n");
    EftReplyRecord reply;
    EXPECT_EQ(Send(&reply), 1);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], std::string(89, 'A'));
}

// With -1 the terminal never gives a final answer, so the question about waiting is what ends the
// exchange. ENTER grants another full period, ESC gives up, hence one period for ESC alone and two
// for ENTER followed by ESC. The time passes on the virtual clock, so the test does not really
// wait.
TEST_F(EftEngineFlow, SilentTerminalAsksWhetherToKeepWaiting) {
    {
        SCOPED_TRACE("NO after 180 s");
        StartWith("eft_polls -1\n");
        PlatLoadScript("key ESC\n");
        const uint32_t before = PlatGetTickCount();
        EftReplyRecord reply;
        EXPECT_EQ(Send(&reply), 0);
        EXPECT_EQ(PlatGetTickCount() - before, CEftContext::kPatienceMillis);
        // Called by hand to give the second block a new server, context and message list. It has
        // to end with SetUp, because the framework calls TearDown once more after the test.
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("YES waits 180 s more");
        StartWith("eft_polls -1\n");
        PlatLoadScript("key ENTER\nkey ESC\n");
        const uint32_t before = PlatGetTickCount();
        EftReplyRecord reply;
        EXPECT_EQ(Send(&reply), 0);
        EXPECT_EQ(PlatGetTickCount() - before, 2 * CEftContext::kPatienceMillis);
    }
}

TEST_F(EftEngineFlow, DeclinedOperationShowsTheTerminalsMessageAndFails) {
    StartWith("eft_answer decline\n");
    PlatLoadScript("key ENTER\n");
    // Reprinting the last transaction is operation 30 with the reference -1, which stands in for a
    // transaction number.
    EXPECT_EQ(m_eft->ReprintLastTransaction(), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "REFUSE");
    EXPECT_NE(JsonField(WaitLog(1)[0], "note").find("op 30"), std::string::npos);
    EXPECT_NE(JsonField(WaitLog(1)[0], "note").find("ref -1"), std::string::npos);
}

TEST_F(EftEngineFlow, PurchaseSendsTheCardButTheLogShowsOnlyItsLastDigits) {
    StartWith("\n");
    // The leading M reaches the server as the word manual and is not part of the number.
    m_eft->ParseCardSwipe("M4111111111111111=1228101", -1);
    // The employee 250 is sent as 199 and 12.345 is rounded to 12.35. The third argument, 99, does
    // not appear: the second amount stays 0.00.
    EXPECT_EQ(m_eft->Purchase(250, 12.345, 99, 1001, 1, 1, 0), 1);
    const std::string line = WaitLog(1)[0];
    EXPECT_NE(line.find("card 1111 manual"), std::string::npos);
    EXPECT_NE(line.find("amount 12.35 12.35 second 0.00 bill 1001 employee 199 mode 1"),
              std::string::npos);
    EXPECT_NE(line.find("flag200 1"), std::string::npos);
    // Neither the full number nor the expiry 1228 may appear in the line. Its last four digits,
    // 1111, are the part that is logged.
    EXPECT_EQ(line.find("4111111111111111"), std::string::npos);
    EXPECT_EQ(line.find("1228"), std::string::npos);
    // The context's copy of the reply keeps no card text.
    EXPECT_EQ(m_eft->GetLastEftReply()[EftReplyRecord::kCardText], 0);
}

TEST_F(EftEngineFlow, MacFailureIsReportedByThePurchase) {
    StartWith("eft_answer mac\n");
    PlatLoadScript("key ENTER\nkey ENTER\n");
    m_eft->ParseCardSwipe("4111111111111111=2812101", -1);
    // Two messages follow one another, the engine's general 398 and then the purchase's own 1229,
    // which is why the script holds two ENTER keys.
    EXPECT_EQ(m_eft->Purchase(3, 10, 0, 1001, 1, 0, 0), 0);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[0], GetResText(398));
    EXPECT_EQ(g_messages[1], GetResText(1229));
}

TEST_F(EftEngineFlow, BatchCloseWithoutRecordsReadsTheBalanceOnlyWhenPolled) {
    {
        SCOPED_TRACE("direct type 43 with 0 records reads nothing");
        StartWith("eft_batch_records 0\n");
        PlatLoadScript("key ENTER\nkey ENTER\nkey ENTER\n");
        EXPECT_EQ(m_eft->CloseBatch(3), 0);
        EXPECT_EQ(m_eft->GetReplyAttachment().data, nullptr);
        TearDown();
        SetUp();
    }
    {
        SCOPED_TRACE("polled type 43 with 0 records reads the 100-byte balance");
        // The one poll makes the final reply arrive through GETEFTRESULT, and on that path the
        // balance is read whatever the number of records.
        StartWith("eft_batch_records 0\neft_polls 1\n");
        EftRequestRecord request;
        request.SetInt32(EftRequestRecord::kOperation, 49);
        EftReplyRecord reply;
        // Sending the request directly leaves the attachment with the context, where the test can
        // look at it. The test then has to release it, and releasing also clears the pointer in
        // GetReplyAttachment.
        EXPECT_EQ(m_eft->SendEftRequest(&request, &reply), 1);
        EXPECT_EQ(reply.GetType(), 43);
        ASSERT_NE(m_eft->GetReplyAttachment().data, nullptr);
        EXPECT_EQ(m_eft->GetReplyAttachment().bytes, 100);
        m_eft->ReleaseAttachment(m_eft->GetReplyAttachment().data);
        EXPECT_EQ(m_eft->GetReplyAttachment().data, nullptr);
    }
}

// A size that is not accepted does not fail the operation: the call returns 1, nothing is joined
// to the receipt and no attachment is left behind.
TEST_F(EftEngineFlow, AttachmentsAreReadOnlyFromFinalRepliesOfAcceptedSizes) {
    const struct {
        const char* name;
        const char* switches;
        int32_t operation;
        int32_t receipt; // receipt bytes joined
    } cases[] = {
        // The running reply announces 26 bytes and sends none; the final one
        // sends them.
        {"status 0 reads nothing", "eft_polls 1\neft_attach_size 26\n", CEftContext::kOpReceiptCopy,
         26},
        {"size 0", "eft_receipt 40\neft_attach_size 0\n", CEftContext::kOpReceiptCopy, 0},
        {"size -1", "eft_receipt 40\neft_attach_size -1\n", CEftContext::kOpReceiptCopy, 0},
        {"size 100,000", "eft_receipt 40\neft_attach_size 100000\n", CEftContext::kOpReceiptCopy,
         0},
        {"list of 1001 records", "eft_attach_size 1001\n", 42, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.switches);
        m_eft->ResetForOperation(1);
        EftRequestRecord request;
        request.SetInt32(EftRequestRecord::kOperation, c.operation);
        EftReplyRecord reply;
        EXPECT_EQ(m_eft->SendEftRequest(&request, &reply), 1);
        EXPECT_EQ(m_eft->GetReceiptLength(), c.receipt);
        EXPECT_EQ(m_eft->GetReplyAttachment().data, nullptr);
        // The link is still in step: the next receipt arrives whole.
        std::ofstream(m_share.Join("control.txt")) << "eft_receipt 30\n";
        EXPECT_EQ(Send(&reply), 1);
        // The separator is added only behind text that is already there: 26 + 4 + 30 = 60 after
        // the first case, and plain 30 after the others. Bytes left unread on the link would spoil
        // this second receipt.
        EXPECT_EQ(m_eft->GetReceiptLength(), c.receipt + (c.receipt > 0 ? 4 : 0) + 30);
        TearDown();
        SetUp();
    }
}

TEST_F(EftEngineFlow, QueryThatCannotOpenIsAnInternalErrorAndSendsNothing) {
    StartWith("");
    // Another request held open: "EFTQUERY" cannot open.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 0, 0), 1);
    PlatLoadScript("key ENTER\n");
    EftReplyRecord reply;
    EXPECT_EQ(Send(&reply), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], GetResText(398));
    EXPECT_EQ(m_eft->GetReplyAttachment().data, nullptr);
    int32_t size = 0;
    // An empty block completes the held request before it is closed, so the log shows it, and
    // shows that no EFTQUERY went out beside it.
    g_serverLink->SendBlock(&size, sizeof size);
    g_serverLink->CloseRequest();
    EXPECT_EQ(Keywords(1), (Words{"TESTECHO"}));
}
