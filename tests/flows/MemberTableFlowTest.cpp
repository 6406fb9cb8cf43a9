// A bill that carries a club member, through the real program on the sample
// share, and the charge the club's server keeps in step with it: the
// member's table printed and settled charges his account once
// ("CHARGECLUBMEMBER"); his closed bill
// recalled and reprinted unchanged sends nothing to the club, and once
// changed (its cash payment moved to his account) the charge is changed
// with the amounts charged before ("CHGCHARGECLUBMEMBER"), after which the
// member-charge payment keeps the bill out of the synchronisation.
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
    // The cashier recalls the member's closed invoice (paid 20.00 by card
    // and 23.31 in cash) and reprints it; then she cancels the cash payment
    // and charges the balance to the member's account (Yes, Complete, Ok),
    // and leaves.
    const std::string script =
        kCashierLogin + "type " + std::to_string(kSampleClosedInvoice) +
        "\nkey ENTER\nwait 800\n"
        "tap 206 273\nwait 500\nkey ENTER\nwait 800\n"            // Reprint; no card copy
        "tap 80 65\nwait 300\ntap 206 245\nwait 800\nkey ENTER\n" // the cash payment cancelled
        "wait 800\ntap 30 245\nwait 800\nkey ENTER\nwait 1500\n"  // Member charge, Yes
        "tap 185 107\nwait 300\nkey ENTER\nwait 1500\nkey ENTER\nwait 1500\n" +
        kSettlementExit + kExitCode;
    TerminalRun run =
        Run(script, kClub + "closed-invoice-member " + std::to_string(kSampleMemberId) + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<LoggedRequest> requests = ChargesAndSaves();
    // The reprint stores the bill again and sends the club nothing; the
    // change is one request; the bill then holds a member-charge payment
    // and its last save sends nothing to the club.
    ASSERT_EQ(Keywords(requests), (std::vector<std::string>{"PUTCLOSEDTABLE", "CHGCHARGECLUBMEMBER",
                                                            "PUTCLOSEDTABLE"}));
    EXPECT_NE(requests[0].note.find("slot1 0:23.31:0"), std::string::npos) << requests[0].note;
    const std::string& change = requests[1].note;
    EXPECT_NE(change.find("member " + std::to_string(kSampleMemberId) +
                          " discount 0 subtotal 37.50 taxes 1.88 3.93 0.00 0.00 0.00 discount "
                          "0.00 payment 23.31 adjustment 0.00 bill " +
                          std::to_string(kSampleClosedInvoice)),
              std::string::npos)
        << change;
    // What was charged before: the bill as it was recalled, no payment.
    EXPECT_NE(change.find("previous subtotal 37.50 taxes 1.88 3.93 0.00 0.00 0.00 discount 0.00 "
                          "adjustment 0.00 payment 0.00"),
              std::string::npos)
        << change;
    EXPECT_NE(requests[2].note.find("slot1 36:23.31:0"), std::string::npos) << requests[2].note;
}
