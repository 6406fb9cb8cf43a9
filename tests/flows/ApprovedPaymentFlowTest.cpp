// A payment that an outside party approved during a settlement is on the
// server before anything else can fail, through the real program against the
// test server: the cashier pays part of table 1's bill (3.15) by card or gift
// card, then the program ends before the bill is sent (the save of the
// settled table dropped, or the program ended and the server killed and
// started again on its store). Killed, after the restart she reopens the
// table: the approved part is paid, the settlement asks only for the rest,
// which she takes in cash. Dropped, the next start sends the settled save
// again from the station's journal. Either way the card was asked once, and
// the settled bill carries both payments. The same for a room charge, a club
// member's account and his prepaid amount (in the club's member charge mode
// or in a plain mode), and for the prepaid when the member charge asked after
// it breaks (that charge is put to her, and she answers No). A card or gift
// card request still polling when the program is killed was recorded on the
// order: the reopened bill looks it up instead of asking the card again, and
// says whether it was approved, refused or unknown; one approved whose save
// broke is on the bill at once. A card payment voided before the end is not
// kept. A member's table posted to his account and settled in cash, whose
// settled save was dropped, is closed by the next start without a second
// posting.
#include "CashierSettlement.h"
#include "DrawnText.h"
#include "LaunchedTerminal.h"
#include "SampleOrderFlow.h"

#include "sampledata/SampleBilling.h"
#include "sampledata/SampleMembers.h"
#include "sampledata/SampleStaff.h"
#include "staff/JobProfileTable.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// All cash for the rest of the bill, No to the receipt.
const std::string kRestInCash = "tap 90 216\nwait 500\ntap 60 185\nwait 500\n";
// The sample's sold gift card (50.00) swiped on the settlement, 3.00 of the
// bill on it, Yes to the charge.
const std::string kGiftCardTender =
    "type ;6011000000001234?\nwait 500\ntype 300\nkey ENTER\nwait 500\nkey ENTER\nwait 3000\n";
// Room charge, Yes, room 214, the front desk's guest 1, folio 77, 3.00 of
// the bill, Yes to the charge.
const std::string kRoomTender =
    "tap 30 273\nwait 300\nkey ENTER\nwait 300\ntype 214\nkey ENTER\n"
    "wait 1500\ntype 1\nkey ENTER\nwait 300\ntype 77\nkey ENTER\n"
    "wait 500\ntype 300\nkey ENTER\nwait 300\nkey ENTER\nwait 1500\nkey ENTER\nwait 500\n";
// Member charge, the demo member's card read, Yes to him, 3.00 of the bill,
// Yes to the charge.
const std::string kMemberTender = "tap 30 245\nwait 500\nscan 1001\nwait 500\n"
                                  "tap 182 185\nwait 500\ntype 300\nkey ENTER\nwait 500\n"
                                  "key ENTER\nwait 1000\n";
// Assign member, the demo member's card read, Yes to him, Yes to the 3.00
// of his prepaid balance the bill may take.
const std::string kPrepaidTender = "tap 148 216\nwait 500\nscan 1001\nwait 500\n"
                                   "tap 182 185\nwait 500\ntap 182 185\nwait 1000\n";
// The club's options, the Assign member button, and 3.00 on the demo
// member's prepaid account; the club's prepaid mode is its member charge
// mode (36) unless a plain mode is named.
const char* const kPrepaidClub = "club-on 1\nclub-byte 51 1\nmember_prepaid 42 3.00\n";
const char* const kPrepaidClubPlainMode =
    "club-on 1\nclub-byte 51 1\nclub-byte 77 35\nmember_prepaid 42 3.00\n";
// Sophie opens table 1 again (the lunch price mode), and Print opens the
// settlement.
const std::string kReopenAndSettle = "type 1003\nkey ENTER\nwait 300\ntap 185 107\nwait 500\n"
                                     "tap 45 53\nwait 500\ntap 185 107\nwait 500\n"
                                     "tap 148 304\nwait 500\n";

struct ApprovedCase {
    const char* name;
    const std::string* tender; // from the settlement to the approval
    const char* approval;      // the keyword of the approving request
    const char* paid;          // the approved payment as the save notes it
    bool killServer;           // else the settled table's save is dropped
    const char* control = "";  // the switches of the outside party
};

void PrintTo(const ApprovedCase& c, std::ostream* out) {
    *out << c.name;
}

// The same once count of them are logged (10 s at most): the server logs a
// dropped request after it closed the connection, so the terminal may end
// before the line is written.
std::vector<LoggedRequest> AwaitRequests(const std::string& log, const std::string& keyword,
                                         size_t count) {
    std::vector<LoggedRequest> out = RequestsOf(log, keyword);
    for (int i = 0; i < 1000 && out.size() < count; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        out = RequestsOf(log, keyword);
    }
    return out;
}

class ApprovedPaymentFlow : public SampleOrderFlow,
                            public ::testing::WithParamInterface<ApprovedCase> {
protected:
    std::vector<LoggedRequest> Requests(const std::string& keyword) const {
        return RequestsOf(LogPath(), keyword);
    }
};

TEST_P(ApprovedPaymentFlow, ReopenedBillHoldsTheApprovedPaymentAndAsksOnlyForTheRest) {
    const ApprovedCase& c = GetParam();
    WriteControl(std::string(c.control) + (c.killServer ? "" : "drop PUTTABLEUNLOCK\n"));
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    // Killed: the program ends at the approval (the script used up), then
    // the server. Dropped: the rest is paid and the settled table's save
    // breaks the link, which ends the program.
    const TerminalRun first =
        RunTerminal(kCashierTableSettlement + *c.tender + (c.killServer ? "" : kRestInCash), 90);
    EXPECT_NE(first.status, 0) << first.errors;
    if (c.killServer) {
        m_server.Kill();
        m_server.keepStore = true;
        ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    } else {
        const std::vector<LoggedRequest> dropped = AwaitRequests(LogPath(), "PUTTABLEUNLOCK", 1);
        ASSERT_EQ(dropped.size(), 1u);
        EXPECT_EQ(dropped[0].result, "dropped");
        WriteControl(c.control);
    }
    // Dropped, the settled table's save is in the station's journal: the
    // next start sends it again and the table is closed before she comes.
    const TerminalRun second = RunTerminal(c.killServer ? kReopenAndSettle + kRestInCash : "", 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;

    // One approval, saved on the order before the screen went on.
    const std::vector<LoggedRequest> approvals = Requests(c.approval);
    ASSERT_EQ(approvals.size(), 1u);
    const std::vector<LoggedRequest> kept = Requests("PUTTABLENOCOMMAND");
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(kept.back().note.find(std::string("bills [1] paid 0") + c.paid + " "),
              std::string::npos)
        << kept.back().note;
    // The reopened table came back with it, and the settlement took only the
    // rest in cash: the settled bill holds both.
    // Sent again, the save holds what the dropped one held.
    const std::vector<LoggedRequest> opened = Requests("GETTABLE");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[1].note.find(std::string("paid 0") + c.paid + " "), std::string::npos)
        << opened[1].note;
    const std::vector<LoggedRequest> settled = Requests("PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), c.killServer ? 1u : 2u);
    EXPECT_NE(settled.back().note.find(std::string("bills [3001] paid 0") + c.paid + "{0:0.15} "),
              std::string::npos)
        << settled.back().note;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ApprovedPaymentFlow,
    ::testing::Values(
        ApprovedCase{"CardThenSaveDropped", &kTypedCardTender, "EFTQUERY", "{7:3.00}", false},
        ApprovedCase{"CardThenServerKilled", &kTypedCardTender, "EFTQUERY", "{7:3.00}", true},
        ApprovedCase{"GiftCardThenSaveDropped", &kGiftCardTender, "SMARTCARDCHARGEQUERY",
                     "{4:3.00}", false},
        ApprovedCase{"GiftCardThenServerKilled", &kGiftCardTender, "SMARTCARDCHARGEQUERY",
                     "{4:3.00}", true},
        ApprovedCase{"RoomChargeThenSaveDropped", &kRoomTender, "CHARGECHAMBRE", "{35:3.00}", false,
                     "room-link-on 1\nroom_polls 1\n"},
        ApprovedCase{"RoomChargeThenServerKilled", &kRoomTender, "CHARGECHAMBRE", "{35:3.00}", true,
                     "room-link-on 1\nroom_polls 1\n"},
        ApprovedCase{"MemberChargeThenSaveDropped", &kMemberTender, "CHARGECLUBMEMBER", "{36:3.00}",
                     false, "club-on 1\n"},
        ApprovedCase{"MemberChargeThenServerKilled", &kMemberTender, "CHARGECLUBMEMBER",
                     "{36:3.00}", true, "club-on 1\n"},
        ApprovedCase{"MemberPrepaidThenSaveDropped", &kPrepaidTender, "PREPAIDCLUBMEMBER",
                     "{36:3.00}", false, kPrepaidClub},
        ApprovedCase{"MemberPrepaidThenServerKilled", &kPrepaidTender, "PREPAIDCLUBMEMBER",
                     "{36:3.00}", true, kPrepaidClub},
        ApprovedCase{"MemberPrepaidOnAPlainModeThenServerKilled", &kPrepaidTender,
                     "PREPAIDCLUBMEMBER", "{34:3.00}", true, kPrepaidClubPlainMode}),
    [](const ::testing::TestParamInfo<ApprovedCase>& info) { return info.param.name; });

using WhollyChargedFlow = SampleOrderFlow;

TEST_F(WhollyChargedFlow, ReopenedBillPaidWholeByARoomChargeIsSettledAtOnce) {
    // The whole 3.15 charged to room 214, then the settled table's save
    // dropped: the reopened bill has nothing left to take, so its settlement
    // ends as when the charge was taken, without asking anything more.
    const char* const kRoom = "room-link-on 1\nroom_polls 1\n";
    WriteControl(std::string(kRoom) + "drop PUTTABLEUNLOCK\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    std::string whole = kRoomTender;
    whole.replace(whole.find("type 300"), 8, "type 315");
    const TerminalRun first = RunTerminal(kCashierTableSettlement + whole, 90);
    EXPECT_NE(first.status, 0) << first.errors;
    WriteControl(kRoom);
    const TerminalRun second = RunTerminal(kReopenAndSettle + "tap 60 185\nwait 500\n", 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    ASSERT_EQ(RequestsOf(LogPath(), "CHARGECHAMBRE").size(), 1u);
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(settled[1].result, "ok");
    EXPECT_NE(settled[1].note.find("bills [3001] paid 0{35:3.15} "), std::string::npos)
        << settled[1].note;
}

using PrepaidThenChargeFlow = SampleOrderFlow;

TEST_F(PrepaidThenChargeFlow, PrepaidIsKeptWhenTheMemberChargeAfterItBreaks) {
    // Member charge on the demo member, Yes to 3.00 of his prepaid balance,
    // then the charge of the rest (0.15) breaks the link, which ends the
    // program: the prepaid was on the order before the charge was asked.
    WriteControl(std::string(kPrepaidClub) + "drop CHARGECLUBMEMBER\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun first = RunTerminal(
        kCashierTableSettlement + "tap 30 245\nwait 500\nscan 1001\nwait 500\n"
                                  "tap 182 185\nwait 500\ntap 182 185\nwait 1000\n"
                                  "type 15\nkey ENTER\nwait 500\nkey ENTER\nwait 1000\n",
        90);
    EXPECT_NE(first.status, 0) << first.errors;
    ASSERT_EQ(AwaitRequests(LogPath(), "CHARGECLUBMEMBER", 1).size(), 1u);
    WriteControl(kPrepaidClub);
    // The charge of the rest, left without its answer, is put to her when
    // she opens the bill: No, the club never had it.
    const TerminalRun second = RunTerminal(
        kReopenAndSettle + "shot journal_member_question\ntap 60 185\nwait 500\n" + kRestInCash,
        90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    ASSERT_EQ(RequestsOf(LogPath(), "PREPAIDCLUBMEMBER").size(), 1u);
    EXPECT_TRUE(RequestsOf(LogPath(), "VOIDPREPAIDCLUBMEMBER").empty());
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NE(settled[0].note.find("bills [3001] paid 0{36:3.00}{0:0.15} "), std::string::npos)
        << settled[0].note;
}

using VoidedPaymentFlow = SampleOrderFlow;

TEST_F(VoidedPaymentFlow, CardPaymentVoidedBeforeTheProgramEndsIsNotKept) {
    // The card's 3.00 approved, then Cancel payment and Yes: the terminal
    // voids it, and the order on the server loses it at once. The program
    // ends there; the reopened bill asks for the whole 3.15.
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun first = RunTerminal(kCashierTableSettlement + kTypedCardTender +
                                              "tap 205 245\nwait 500\nkey ENTER\nwait 3000\n",
                                          90);
    EXPECT_EQ(first.status, 3) << first.errors;
    const TerminalRun second = RunTerminal(kReopenAndSettle + kRestInCash, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    const std::vector<LoggedRequest> cards = RequestsOf(LogPath(), "EFTQUERY");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1].note.rfind("op 14 ", 0), 0u) << cards[1].note;
    const std::vector<LoggedRequest> saves = RequestsOf(LogPath(), "PUTTABLENOCOMMAND");
    // The request, its approval, its void; and the void's save once more at
    // the next start, which finds the table still held here (a save with no
    // reply cannot tell whether the server kept it).
    ASSERT_EQ(saves.size(), 4u);
    EXPECT_NE(saves[1].note.find("paid 0{7:3.00} "), std::string::npos) << saves[1].note;
    EXPECT_EQ(saves[2].note.find("paid"), std::string::npos) << saves[2].note;
    EXPECT_EQ(saves[3].note, saves[2].note);
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NE(settled[0].note.find("bills [3001] paid 0{0:3.15} "), std::string::npos)
        << settled[0].note;
}

using PostedMemberTableFlow = SampleOrderFlow;

TEST_F(PostedMemberTableFlow, BillPostedBeforeItsSaveBrokeIsClosedByTheNextStart) {
    // The sample waiter, who may settle here, prints the member's table 16
    // and pays it all in cash: the bill is posted to the member's account,
    // then its settled save is dropped, which ends the program. The next
    // start sends the settled save again from the station's journal: the
    // bill is closed without a second posting.
    PatchStationByte("emplcfg.dat", int64_t{kSampleProfileWaiter} * JobProfileRecord::kSize + 30,
                     1);
    const std::string kClub = "club-on 1\nclub-byte 51 1\n";
    const std::string kSettleInCash =
        kWaiterLogin +
        "type 16\nkey ENTER\nwait 800\ntap 148 304\nwait 800\ntap 90 215\nwait 800\n";
    WriteControl(kClub + "drop PUTTABLEUNLOCK\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun first = RunTerminal(kSettleInCash + "key ENTER\nwait 800\n", 90);
    EXPECT_NE(first.status, 0) << first.errors;
    const std::vector<LoggedRequest> dropped = AwaitRequests(LogPath(), "PUTTABLEUNLOCK", 1);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].result, "dropped");
    WriteControl(kClub);
    const TerminalRun second = RunTerminal(kExitCode, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 0) << second.errors;

    // One posting, with the bill number kept on the order.
    const std::vector<LoggedRequest> posted = RequestsOf(LogPath(), "CHARGECLUBMEMBER");
    ASSERT_EQ(posted.size(), 1u);
    const std::string charged = "member " + std::to_string(kSampleMemberId) +
                                " discount 0 subtotal 41.50 taxes 2.08 4.35 0.00 0.00 0.00 "
                                "discount 0.00 payment 0.00 adjustment 0.00 bill " +
                                std::to_string(kSampleNextInvoice) + " ";
    EXPECT_NE(posted[0].note.find(charged), std::string::npos) << posted[0].note;
    EXPECT_NE(posted[0].note.find(" status 1"), std::string::npos) << posted[0].note;
    // Settled in cash, closed and the table unlocked.
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(settled[1].result, "ok");
    EXPECT_NE(settled[1].note.find("bills [3001] paid 0{0:47.93} "), std::string::npos)
        << settled[1].note;
    EXPECT_NE(settled[1].note.find(" unlocked closed"), std::string::npos) << settled[1].note;
}

// How a request reaches the outside party that approves it: the payment
// terminal for a card, the card interface for a gift card.
struct CardLink {
    const char* name;
    const std::string* tender; // from the settlement to the charge
    const char* query;
    const char* poll;
    const char* stored;   // the look-up of a stored transaction
    const char* switches; // the prefix of the test server's switches
    const char* paid;     // the approved payment as the save notes it
};

const CardLink kCardLink{"Card", &kTypedCardTender, "EFTQUERY", "GETEFTRESULT", "GETEFTTRX",
                         "eft_", "{7:3.00}"};
const CardLink kGiftCardLink{"GiftCard",
                             &kGiftCardTender,
                             "SMARTCARDCHARGEQUERY",
                             "GETSMARTCARDCHARGERESULT",
                             "GETSMARTCARDCHARGETRX",
                             "sc_",
                             "{4:3.00}"};

struct PendingCase {
    std::string name;
    const CardLink* link;
    // The outside party's switches when the bill is reopened, without their
    // prefix.
    std::vector<std::string> control;
    const char* firstLine; // of the message that tells the outcome
    bool approved;         // else the whole 3.15 is paid in cash
    // Else the program is killed while it polls: the request is approved at
    // the next poll and the save of the approval is dropped, which ends the
    // program as a broken transfer does.
    bool approvalSaveDropped = false;
};

void PrintTo(const PendingCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<PendingCase> PendingCases() {
    std::vector<PendingCase> cases;
    for (const CardLink* link : {&kCardLink, &kGiftCardLink}) {
        const std::string n = link->name;
        cases.push_back({n + "Approved",
                         link,
                         {"finish 1"},
                         "Carte approuv\xE9"
                         "e",
                         true});
        cases.push_back({n + "Refused",
                         link,
                         {"finish 1", "answer decline"},
                         "Carte refus\xE9"
                         "e",
                         false});
        cases.push_back({n + "Unknown", link, {"forget 1"}, "Demande de carte inconnue", false});
        cases.push_back({n + "ApprovedThenItsSaveDropped", link, {}, "", true, true});
    }
    return cases;
}

class PendingCardFlow : public LaunchedTerminalFlow,
                        public ::testing::WithParamInterface<PendingCase> {
protected:
    std::string Switches(const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines)
            text += GetParam().link->switches + line + "\n";
        return text;
    }
};

TEST_P(PendingCardFlow, ReopenedBillLooksUpTheRequestLeftInFlight) {
    // The card's 3.00 asked, the outside party answers "not yet" to every
    // poll, and the program is killed while it polls (or ends at the
    // question whether to keep waiting, had it come first); or the request
    // is approved and the save that holds the approval breaks.
    const PendingCase& c = GetParam();
    const CardLink& link = *c.link;
    WriteControl(Switches({"polls -1"}));
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    Launch(kCashierTableSettlement + *link.tender);
    EXPECT_TRUE(WaitUntil([&] { return RequestsOf(LogPath(), link.poll).size() >= 2; }, 60000));
    if (c.approvalSaveDropped) {
        WriteControl(Switches({"polls -1", "finish 1"}) + "drop PUTTABLENOCOMMAND\n");
        EXPECT_GT(AwaitEnd(60000), 0);
    } else {
        kill(m_terminal, SIGKILL);
        AwaitEnd(10000);
    }
    // The request was recorded on the order before its first poll.
    const size_t saves = c.approvalSaveDropped ? 2 : 1;
    const std::vector<LoggedRequest> recorded =
        AwaitRequests(LogPath(), "PUTTABLENOCOMMAND", saves);
    ASSERT_EQ(recorded.size(), saves);
    EXPECT_EQ(recorded[0].result, "ok");
    if (c.approvalSaveDropped) {
        EXPECT_EQ(recorded[1].result, "dropped");
    }
    const size_t polledBefore = RequestsOf(LogPath(), link.poll).size();

    WriteControl(Switches(c.control));
    // A dropped save of the approval is in the station's journal: the next
    // start sends it again, and the reopened bill holds the approval with
    // nothing to look up or tell.
    const std::string told = c.approvalSaveDropped ? "" : "shot looked_up\nkey ENTER\nwait 300\n";
    const TerminalRun second = RunTerminal(kReopenAndSettle + told + kRestInCash, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    if (!c.approvalSaveDropped) {
        EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/looked_up.png", c.firstLine)) << c.name;
    }
    // No second card request: the first one was looked up.
    const std::vector<LoggedRequest> cards = RequestsOf(LogPath(), link.query);
    ASSERT_EQ(cards.size(), 1u);
    // A request still running is polled again; a finished one is found
    // among the stored transactions.
    const std::vector<LoggedRequest> polls = RequestsOf(LogPath(), link.poll);
    if (c.approvalSaveDropped) {
        EXPECT_EQ(polls.size(), polledBefore);
        EXPECT_TRUE(RequestsOf(LogPath(), link.stored).empty());
    } else {
        ASSERT_GT(polls.size(), polledBefore);
        EXPECT_EQ(polls.back().note, "poll 1");
    }
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 1u);
    const std::string payments = c.approved ? std::string(link.paid) + "{0:0.15}" : "{0:3.15}";
    EXPECT_NE(settled[0].note.find("bills [3001] paid 0" + payments + " "), std::string::npos)
        << settled[0].note;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PendingCardFlow, ::testing::ValuesIn(PendingCases()),
                         [](const ::testing::TestParamInfo<PendingCase>& info) {
                             return info.param.name;
                         });

} // namespace
