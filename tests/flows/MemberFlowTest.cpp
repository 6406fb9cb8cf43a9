// Club members through the real program on the sample share: the cashier
// taps Member on the main menu, the demo member's card is read, his account
// opens and she takes his payment in cash, which the club books, the
// station records and the receipt prints; the order screen's "Membres" key
// opens the same lookup; and a bill is charged to a hotel room.
#include "SampleOrderFlow.h"

#include "sampledata/SampleMembers.h"
#include "sampledata/SampleStaff.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The main menu's Member button (the keypad's sixth extra button).
const std::string kMemberButton = "tap 185 242\nwait 300\n";
// The demo card's label: the code after the club's prefix, which the
// code box already holds.
const std::string kReadDemoCard = "scan 1001\nwait 500\n";
const std::string kAccountPayment = "tap 120 216\nwait 500\n";
const std::string kAccountExit = "tap 198 302\nwait 300\n";
const std::string kClub = "club-on 1\n";
const std::string kCashierLogin =
    "type " + std::string(kSampleCashierPin) + "\nkey ENTER\nwait 300\n";

class MemberFlow : public SampleOrderFlow {
protected:
    std::vector<std::string> Keywords() const {
        std::vector<std::string> out;
        for (const LoggedRequest& r : Log())
            out.push_back(r.keyword);
        return out;
    }
    std::string NoteOf(const std::string& keyword) const {
        std::string note;
        for (const LoggedRequest& r : Log())
            if (r.keyword == keyword)
                note = r.note;
        return note;
    }
    std::string Spool() const {
        std::ifstream in(Share() + "/file93.dat", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

std::vector<std::string> From(const std::vector<std::string>& all, const std::string& first) {
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == first)
            return std::vector<std::string>(all.begin() + static_cast<long>(i), all.end());
    return {};
}

} // namespace

TEST_F(MemberFlow, MemberButtonOpensTheAccountAndTakesAPayment) {
    std::ofstream(Share() + "/file93.dat").close();
    TerminalRun run =
        Run(kCashierLogin + kMemberButton + kReadDemoCard + "shot flow_member_account\n" +
                kAccountPayment + "tap 60 130\nwait 300\ntype 4000\nkey ENTER\nwait 1000\n" +
                kAccountExit + kExitCode,
            kClub);
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_member_account");
    const std::vector<std::string> exchange = From(Keywords(), "GETCLUBMEMBER");
    ASSERT_GE(exchange.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(exchange.begin(), exchange.begin() + 4),
              (std::vector<std::string>{"GETCLUBMEMBER", "PAYCLUBMEMBER", "TRANSFERPAYMENT",
                                        "GETCLUBMEMBER"}));
    EXPECT_NE(NoteOf("PAYCLUBMEMBER")
                  .find("id 42 amount 40.00 employee " + std::to_string(kSampleCashier)),
              std::string::npos)
        << NoteOf("PAYCLUBMEMBER");
    // The card was read, so its code reached the log masked.
    EXPECT_NE(NoteOf("GETCLUBMEMBER").find("code ...1001 id 42"), std::string::npos);
    const std::string spool = Spool();
    EXPECT_NE(spool.find("[ST]CODE: M1001[/ST]"), std::string::npos) << spool.size();
}

TEST_F(MemberFlow, OrderScreenMembersKeyOpensTheLookup) {
    // Table 1, the Fonctions page, "Membres": the card read opens the
    // account; Exit goes back to the order, which is left as it came.
    TerminalRun run = Run(kCashierLogin +
                              "tap 185 107\nwait 500\ntap 45 53\nwait 500\n"
                              "tap 185 107\nwait 500\ntap 198 162\nwait 300\n"
                              "tap 148 173\nwait 300\n" +
                              kReadDemoCard + kAccountExit + "tap 207 281\nwait 500\n" + kExitCode,
                          kClub);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(NoteOf("GETCLUBMEMBER").find("code ...1001 id 42"), std::string::npos);
}

TEST_F(MemberFlow, CashierChargesTheBillToAHotelRoom) {
    // Sophie opens table 12 at the lunch prices; Print opens the settlement
    // (No to making the bills again); Yes to the room charge, room 214, the
    // front desk's guest 1, folio 77, Complete for the whole balance, Ok.
    const std::string script =
        kCashierLogin +
        "tap 185 107\nwait 500\ntap 205 98\nwait 500\ntap 185 107\nwait 500\n"
        "tap 148 304\nwait 500\ntap 60 185\nwait 500\ntap 30 273\nwait 300\n"
        "key ENTER\nwait 300\ntype 214\nkey ENTER\nwait 1500\ntype 1\nkey ENTER\n"
        "wait 300\ntype 77\nkey ENTER\nwait 500\ntap 185 107\nwait 300\nkey ENTER\n"
        "wait 1500\nshot flow_room_charge\nkey ENTER\nwait 500\n" +
        kExitCode;
    TerminalRun run = Run(script, "room-link-on 1\nclub-on 1\nroom_polls 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ExpectShot("flow_room_charge");
    const std::vector<std::string> exchange = From(Keywords(), "CHECKCHAMBRE");
    ASSERT_FALSE(exchange.empty());
    bool polled = false;
    bool charged = false;
    for (const std::string& k : exchange) {
        polled = polled || k == "GETCHAMBRERESULT";
        charged = charged || k == "CHARGECHAMBRE";
    }
    EXPECT_TRUE(polled);
    EXPECT_TRUE(charged);
    EXPECT_NE(NoteOf("CHARGECHAMBRE").find("214"), std::string::npos)
        << "[" << NoteOf("CHARGECHAMBRE") << "]";
}

TEST_F(MemberFlow, AccountPaymentGivesChangeOnALargerNoteAndTakesAllFromAMemberInCredit) {
    // Jean owes 40.00. A 50.00 note pays 40.00 and gives 10.00 back (the
    // change message is dismissed); owing nothing, 5.00 puts him in credit;
    // in credit by 5.00, 20.00 is paid into his account whole.
    std::ofstream(Share() + "/file93.dat").close();
    const std::string cash = "tap 60 130\nwait 300\n";
    TerminalRun run =
        Run(kCashierLogin + kMemberButton + kReadDemoCard + kAccountPayment + cash +
                "type 5000\nkey ENTER\nwait 1000\nshot flow_member_change\n"
                "key ENTER\nwait 500\n" +
                kAccountPayment + cash + "type 500\nkey ENTER\nwait 1000\n" + kAccountPayment +
                cash + "type 2000\nkey ENTER\nwait 1000\n" + kAccountExit + kExitCode,
            kClub);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> payments;
    std::vector<std::string> transfers;
    for (const LoggedRequest& r : Log()) {
        if (r.keyword == "PAYCLUBMEMBER")
            payments.push_back(r.note);
        if (r.keyword == "TRANSFERPAYMENT")
            transfers.push_back(r.note);
    }
    const std::string by = " employee " + std::to_string(kSampleCashier);
    ASSERT_EQ(payments.size(), 3u);
    EXPECT_NE(payments[0].find("id 42 amount 40.00" + by), std::string::npos) << payments[0];
    EXPECT_NE(payments[1].find("id 42 amount 5.00" + by), std::string::npos) << payments[1];
    EXPECT_NE(payments[2].find("id 42 amount 20.00" + by), std::string::npos) << payments[2];
    // The payment from cash (mode 0) into the account (mode 34), then the
    // change out of it; the later payments have no change.
    ASSERT_EQ(transfers.size(), 4u);
    EXPECT_NE(transfers[0].find("from 34 to 0 amount 40.00"), std::string::npos) << transfers[0];
    EXPECT_NE(transfers[1].find("from 0 to 34 amount 10.00"), std::string::npos) << transfers[1];
    EXPECT_NE(transfers[2].find("amount 5.00"), std::string::npos) << transfers[2];
    EXPECT_NE(transfers[3].find("amount 20.00"), std::string::npos) << transfers[3];
    // Message 338: 50.00 tendered, 10.00 change.
    ExpectShot("flow_member_change");
    const std::string spool = Spool();
    EXPECT_NE(spool.find("REMISE DE"), std::string::npos) << spool.size();
}
