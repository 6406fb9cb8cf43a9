// A bill that carries a club member, through the real program on the sample
// share, and the charge the club's server keeps in step with it: the
// member's table printed and settled charges his account once
// ("CHARGECLUBMEMBER"); his closed bill
// recalled and reprinted unchanged sends nothing to the club, and once
// changed (its cash payment moved to his account) the charge is changed
// with the amounts charged before ("CHGCHARGECLUBMEMBER"), after which the
// member-charge payment keeps the bill out of the synchronisation. The
// recalled bill stripped of its payments and given a discount is charged
// again once at its settlement, with what was charged before.
#include "SampleOrderFlow.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleMembers.h"
#include "sampledata/SampleStaff.h"
#include "staff/JobProfileTable.h"

#include <string>
#include <vector>

namespace {

// The club sends its options, and bills keep the member they carry when
// they are made again.
const std::string kClub = "club-on 1\nclub-byte 51 1\n";
const std::string kCashierLogin =
    "type " + std::string(kSampleCashierPin) + "\nkey ENTER\nwait 300\n";
// The member's table (16) typed at the menu, the order screen's Print, the
// settlement's Exit and All cash.
const std::string kMemberTable = "type 16\nkey ENTER\nwait 800\n";
const std::string kPrint = "tap 148 304\nwait 800\n";
const std::string kSettlementExit = "tap 206 302\nwait 800\n";
const std::string kAllCash = "tap 90 215\nwait 800\nkey ENTER\nwait 800\n";
// The cashier recalls the sample's closed invoice (paid 20.00 by card and
// 23.31 in cash) at the menu and reprints it; the cash payment selected
// and cancelled.
const std::string kRecallAndReprint = kCashierLogin + "type " +
                                      std::to_string(kSampleClosedInvoice) +
                                      "\nkey ENTER\nwait 800\ntap 206 273\nwait 800\n";
const std::string kCancelCash = "tap 80 65\nwait 300\ntap 206 245\nwait 800\nkey ENTER\nwait 800\n";
// What a change of the recalled bill was charged before: the bill as it
// was recalled, no payment.
const std::string kChargedAsRecalled = "previous subtotal 37.50 taxes 1.88 3.93 0.00 0.00 0.00 "
                                       "discount 0.00 adjustment 0.00 payment 0.00";

bool IsClubCharge(const std::string& keyword) {
    return keyword == "CHARGECLUBMEMBER" || keyword == "CHGCHARGECLUBMEMBER" ||
           keyword == "VOIDCHARGECLUBMEMBER";
}

class MemberTableFlow : public SampleOrderFlow {
protected:
    // The club charges and the bill saves, in order, each with its note.
    std::vector<LoggedRequest> ChargesAndSaves() const {
        std::vector<LoggedRequest> out;
        for (const LoggedRequest& r : Log())
            if (IsClubCharge(r.keyword) || r.keyword.rfind("PUT", 0) == 0)
                out.push_back(r);
        return out;
    }
    // The script on the sample's closed invoice, which carries the member.
    TerminalRun RunOnMemberInvoice(const std::string& script) {
        return Run(script,
                   kClub + "closed-invoice-member " + std::to_string(kSampleMemberId) + "\n");
    }
    static std::vector<std::string> Keywords(const std::vector<LoggedRequest>& requests) {
        std::vector<std::string> out;
        for (const LoggedRequest& r : requests)
            out.push_back(r.keyword);
        return out;
    }
};

} // namespace

TEST_F(MemberTableFlow, TableIsChargedToTheMemberOnceWhenSettled) {
    // The sample waiter serves table 16; this one may settle. He prints it
    // and settles it in cash.
    PatchStationByte("emplcfg.dat", int64_t{kSampleProfileWaiter} * JobProfileRecord::kSize + 30,
                     1);
    TerminalRun run = Run(kWaiterLogin + kMemberTable + kPrint + kAllCash + kExitCode, kClub);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<LoggedRequest> requests = ChargesAndSaves();
    EXPECT_EQ(Keywords(requests),
              (std::vector<std::string>{"PUTTABLE", "CHARGECLUBMEMBER", "PUTTABLEUNLOCK"}));
    std::string note;
    for (const LoggedRequest& r : requests)
        if (r.keyword == "CHARGECLUBMEMBER")
            note = r.note;
    // The whole bill, as it stands: no payment, no reference text, no PIN.
    EXPECT_NE(note.find("member " + std::to_string(kSampleMemberId) +
                        " discount 0 subtotal 41.50 taxes 2.08 4.35 0.00 0.00 0.00 discount 0.00 "
                        "payment 0.00 adjustment 0.00 bill " +
                        std::to_string(kSampleNextInvoice) + " department 0 employee " +
                        std::to_string(kSampleWaiter) + " text '' askpin 0"),
              std::string::npos)
        << note;
}

TEST_F(MemberTableFlow, ClosedBillReprintedUnchangedThenChanged) {
    // The cashier recalls the member's closed invoice and reprints it; then
    // she cancels the cash payment and charges the balance to the member's
    // account (Yes, Complete, Ok), and leaves.
    const std::string script =
        kRecallAndReprint + "key ENTER\nwait 800\n" + kCancelCash +
        "tap 30 245\nwait 800\nkey ENTER\nwait 1500\n" // Member charge, Yes
        "tap 185 107\nwait 300\nkey ENTER\nwait 1500\nkey ENTER\nwait 1500\n" +
        kSettlementExit + kExitCode;
    TerminalRun run = RunOnMemberInvoice(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<LoggedRequest> requests = ChargesAndSaves();
    // The reprint stores the bill again and sends the club nothing; the
    // change is one request; the bill then holds a member-charge payment,
    // stored at once and again when it is completed, and its saves send
    // nothing to the club.
    ASSERT_EQ(Keywords(requests), (std::vector<std::string>{"PUTCLOSEDTABLE", "CHGCHARGECLUBMEMBER",
                                                            "PUTCLOSEDTABLE", "PUTCLOSEDTABLE"}));
    EXPECT_NE(requests[0].note.find("slot1 0:23.31:0"), std::string::npos) << requests[0].note;
    const std::string& change = requests[1].note;
    EXPECT_NE(change.find("member " + std::to_string(kSampleMemberId) +
                          " discount 0 subtotal 37.50 taxes 1.88 3.93 0.00 0.00 0.00 discount "
                          "0.00 payment 23.31 adjustment 0.00 bill " +
                          std::to_string(kSampleClosedInvoice)),
              std::string::npos)
        << change;
    EXPECT_NE(change.find(kChargedAsRecalled), std::string::npos) << change;
    for (size_t i : {size_t{2}, size_t{3}})
        EXPECT_NE(requests[i].note.find("slot1 36:23.31:0"), std::string::npos) << requests[i].note;
}

TEST_F(MemberTableFlow, RecalledBillGivenADiscountIsChargedAgainOnce) {
    // The cashier recalls the member's closed invoice and reprints it; she
    // cancels its cash payment and its card payment (the terminal voids
    // transaction 77), gives the bill the 10 % discount and settles it all
    // in cash. She recalls it once more and reprints it. After the cash:
    // the card payment cancelled (Yes); Discounts, 10 %, Accept; Cash,
    // Complete.
    const std::string script =
        kRecallAndReprint + "key ENTER\nwait 800\n" + kCancelCash +
        "tap 206 245\nwait 800\nkey ENTER\nwait 1500\n"
        "tap 90 245\nwait 800\ntap 59 177\nwait 500\ntap 121 300\nwait 1500\n"
        "tap 55 131\nwait 800\ntap 185 107\nwait 1500\n" +
        kRecallAndReprint + kSettlementExit + kExitCode;
    TerminalRun run = RunOnMemberInvoice(script);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string voided;
    for (const LoggedRequest& r : Log())
        if (r.keyword == "EFTQUERY" && r.note.rfind("op 14 ", 0) == 0)
            voided = r.note;
    EXPECT_EQ(voided.rfind("op 14 card 0019 amount 20.00 0.00 second 0.00 bill " +
                               std::to_string(kSampleClosedInvoice),
                           0),
              0u)
        << voided;
    EXPECT_NE(voided.find(" ref 77 "), std::string::npos) << voided;
    // The first reprint stores the bill as it came; the voided card payment
    // is stored at once, with no payment left; the settled change is one
    // request to the club, and the bill is stored discounted and paid in
    // cash; the reprint of the stored bill sends the club nothing.
    const std::vector<LoggedRequest> requests = ChargesAndSaves();
    ASSERT_EQ(Keywords(requests),
              (std::vector<std::string>{"PUTCLOSEDTABLE", "PUTCLOSEDTABLE", "CHGCHARGECLUBMEMBER",
                                        "PUTCLOSEDTABLE", "PUTCLOSEDTABLE"}));
    EXPECT_NE(requests[1].note.find("slot0 0:0.00:0 slot1 0:0.00:0"), std::string::npos)
        << requests[1].note;
    const std::string& change = requests[2].note;
    EXPECT_NE(change.find("member " + std::to_string(kSampleMemberId) +
                          " discount 1 subtotal 37.50 taxes 1.88 3.93 0.00 0.00 0.00 discount "
                          "3.75 payment 0.00 adjustment 0.00 bill " +
                          std::to_string(kSampleClosedInvoice) + " department 1 employee " +
                          std::to_string(kSampleClosedEmployee) + " text '' askpin 0"),
              std::string::npos)
        << change;
    EXPECT_NE(change.find(kChargedAsRecalled), std::string::npos) << change;
    for (size_t i : {size_t{3}, size_t{4}})
        EXPECT_NE(requests[i].note.find("slot0 0:39.56:0 slot1 0:0.00:0"), std::string::npos)
            << requests[i].note;
}
