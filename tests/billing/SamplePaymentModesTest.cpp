// The sample's payment modes as its printouts and screens use them: every
// mode a slip, a reading or a transfer books to prints its name, and the
// card modes give no cash change, so that what a card pays above the bill is
// the guest's tip.
#include <gtest/gtest.h>

#include "billing/PaymentModeTable.h"
#include "sampledata/SampleBilling.h"

#include <memory>
#include <string>

namespace {

TEST(SamplePaymentModes, EveryModeThatIsBookedToHasAName) {
    auto table = std::make_unique<CPaymentModeTable>();
    BuildSamplePaymentModes(*table);
    const struct {
        int32_t mode;
        const char* use;
    } booked[] = {
        {kSampleModeCash, "cash"},
        {kSampleModeTransfer, "transfers between bills"},
        {kSampleModeQueueLane, "a queue-lane bill's placeholder"},
        {kSampleModeStartDifference, "the drawer start slip's difference"},
        {kSampleModeCloseDifference, "the drawer close slip's and the readings' difference"},
        {kSampleModeDeposit, "reservation deposits"},
        {kSampleModeMemberAccount, "member account payments"},
        {kSampleModeRoom, "room charges"},
        {kSampleModeMember, "member charges"},
        {kSampleModeMeal, "employee meals"},
        {kSampleModePaidOut, "paid-outs"},
        {kSampleModeEmployeeDeposit, "employee deposits"},
    };
    for (const auto& b : booked)
        EXPECT_NE(std::string(table->GetNameAt(b.mode)), "") << b.mode << " " << b.use;
}

TEST(SamplePaymentModes, CardModesGiveNoChange) {
    auto table = std::make_unique<CPaymentModeTable>();
    BuildSamplePaymentModes(*table);
    for (int32_t mode = 0; mode < CPaymentModeTable::kModes; ++mode)
        if (table->IsEftMode(mode) && !table->IsEftKind12Or15Or16(mode)) {
            EXPECT_TRUE(table->GivesNoChange(mode)) << table->GetNameAt(mode);
        }
}

} // namespace
