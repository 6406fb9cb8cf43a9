// A card request that a reopened bill holds in flight, looked up against the
// test server's payment terminal: a finished one is found among the stored
// transactions without a poll; one the terminal never gave is polled once
// and unknown. The look-up itself shows nothing, so that its caller saves an
// approval before the message waits; told, the cashier reads the outcome.
#include "EftFlowFixture.h"

#include "base/Text.h"
#include "sampledata/SampleBilling.h"

namespace {

using EftPendingFlow = EftEngineFlow;

TEST_F(EftPendingFlow, FinishedRequestIsFoundAmongTheStoredTransactions) {
    StartWith("\n");
    PlatLoadScript("key ENTER\n"); // the outcome's message
    double amount = -1;
    int16_t transaction = 0;
    const int32_t outcome =
        m_eft->LookUpPendingRequest(kSampleModeCard, kSampleClosedCardTrx, &amount, &transaction);
    EXPECT_EQ(outcome, CEftContext::kPendingApproved);
    EXPECT_DOUBLE_EQ(amount, kSampleClosedCardAmount);
    EXPECT_EQ(transaction, kSampleClosedCardTrx);
    EXPECT_EQ(Keywords(1), (Words{"GETEFTTRX"}));
    EXPECT_TRUE(g_messages.empty());
    CEftContext::TellPendingOutcome(outcome);
    EXPECT_EQ(g_messages, (std::vector<std::string>{GetResText(1524)}));
}

TEST_F(EftPendingFlow, RequestTheTerminalNeverGaveIsUnknown) {
    StartWith("\n");
    PlatLoadScript("key ENTER\n"); // the outcome's message
    double amount = -1;
    int16_t transaction = 0;
    const int32_t outcome =
        m_eft->LookUpPendingRequest(kSampleModeCard, 901, &amount, &transaction);
    EXPECT_EQ(outcome, CEftContext::kPendingUnknown);
    EXPECT_EQ(amount, -1);
    EXPECT_EQ(transaction, 0);
    EXPECT_EQ(Keywords(2), (Words{"GETEFTTRX", "GETEFTRESULT"}));
    EXPECT_EQ(NotesOf("GETEFTRESULT", 2), (std::vector<std::string>{"poll 901"}));
    EXPECT_TRUE(g_messages.empty());
    CEftContext::TellPendingOutcome(outcome);
    EXPECT_EQ(g_messages, (std::vector<std::string>{GetResText(1526)}));
}

} // namespace
