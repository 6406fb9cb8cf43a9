// What was in flight when a step broke is finished, or said, at the next
// start, through the real program against the test server. The cashier pays
// 3.00 of table 1's bill (3.15) by each kind of outside payment, and the
// program ends at its approval: killed while it waits for the save after the
// approval, the save dropped, or the approval's reply cut in a field. After
// the restart she opens the table again: an approval the station read is on
// the bill silently, a card request with its id is looked up, and one the
// station never read the end of is put to her with its amount (Yes: the
// payment terminal shows it). Each time she pays only the rest in cash, the
// outside party was asked once and the settled bill holds both payments. A
// gift card's charge voided on the card, killed before the save that takes
// it off, leaves the bill to be paid whole in cash. A cash settlement whose closing save was
// dropped, and a waiter's send that was dropped, are sent again by the next start: the sale counts
// once and the line reaches the table.
#include "CashierSettlement.h"
#include "DrawnText.h"
#include "LaunchedTerminal.h"
#include "data/StationJournal.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The journal holds nothing but saves that went whole with no reply.
bool OnlySavesSentWhole(const std::string& bytes) {
    using J = CStationJournal;
    std::vector<J::Entry> entries;
    uint32_t next = 0;
    if (!J::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), &entries, &next))
        return false;
    for (const J::Entry& e : entries)
        if (e.kind != J::Kind::Save || e.state != J::State::Sent)
            return false;
    return true;
}

// All cash for the rest of the bill, No to the receipt.
const std::string kRestInCash = "tap 90 216\nwait 500\ntap 60 185\nwait 500\n";
const std::string kGiftCardTender =
    "type ;6011000000001234?\nwait 500\ntype 300\nkey ENTER\nwait 500\nkey ENTER\nwait 3000\n";
// The sample's fidelity card swiped on the settlement, 3.00 of the bill on
// its points, Yes to the charge.
const std::string kFidelityTender =
    "type ;6016000000009012?\nwait 500\ntype 300\nkey ENTER\nwait 500\nkey ENTER\nwait 3000\n";
// The gift card's 3.00, then Cancel payment and Yes: the charge is voided on
// the card.
const std::string kGiftCardVoid = kGiftCardTender + "tap 205 245\nwait 500\nkey ENTER\nwait 3000\n";
const std::string kRoomTender =
    "tap 30 273\nwait 300\nkey ENTER\nwait 300\ntype 214\nkey ENTER\n"
    "wait 1500\ntype 1\nkey ENTER\nwait 300\ntype 77\nkey ENTER\n"
    "wait 500\ntype 300\nkey ENTER\nwait 300\nkey ENTER\nwait 1500\nkey ENTER\nwait 500\n";
const std::string kMemberTender = "tap 30 245\nwait 500\nscan 1001\nwait 500\n"
                                  "tap 182 185\nwait 500\ntype 300\nkey ENTER\nwait 500\n"
                                  "key ENTER\nwait 1000\n";
// Sophie opens table 1 again (the lunch price mode), and Print opens the
// settlement.
const std::string kReopenAndSettle = "type 1003\nkey ENTER\nwait 300\ntap 185 107\nwait 500\n"
                                     "tap 45 53\nwait 500\ntap 185 107\nwait 500\n"
                                     "tap 148 304\nwait 500\n";

enum class Fault { Killed, SaveDropped, ReplyCut };
// What the reopened bill does with what was in flight.
enum class Road { Silent, LookedUp, Asked };

struct InFlightCase {
    const char* name;
    const std::string* tender;
    const char* approval; // the request whose reply gives the outcome
    const char* paid;     // the settled bill's payments as the save notes them
    const char* control;  // the switches of the outside party
    // The request and the count after whose answers the terminal is killed,
    // once it reads the outcome.
    const char* held;
    Fault fault;
    Road road;
    size_t asked = 1; // requests of the approving keyword: the charge (and its void)
};

void PrintTo(const InFlightCase& c, std::ostream* out) {
    *out << c.name;
}

class InFlightPaymentFlow : public LaunchedTerminalFlow,
                            public ::testing::WithParamInterface<InFlightCase> {};

TEST_P(InFlightPaymentFlow, ReopenedBillHoldsTheApprovalOnceAndAsksOnlyForTheRest) {
    const InFlightCase& c = GetParam();
    const std::string approval = c.approval;
    if (c.fault == Fault::Killed) {
        // Once the approval was answered the server takes no connection:
        // the terminal waits for the save after it, and is killed there.
        const std::string held = std::string("hold-after ") + c.held + "\n";
        WriteControl(std::string(c.control) + held);
        ASSERT_TRUE(StartServer({"--server-time", Noon()}));
        Launch(kCashierTableSettlement + *c.tender + kRestInCash);
        ASSERT_TRUE(WaitUntil([&] { return RequestsOf(LogPath(), approval).size() >= 1; }, 60000))
            << m_dir.ReadFile("terminal.err");
        // The save's connection waits in the listen queue.
        ASSERT_TRUE(WaitUntil([&] { return IsRequestOpen(); }, 20000));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(m_terminal, SIGKILL);
        AwaitEnd(10000);
        WriteControl(std::string(c.control) + held + "hold-after off\n");
    } else {
        const std::string fault = c.fault == Fault::SaveDropped
                                      ? "drop PUTTABLENOCOMMAND\n"
                                      : "close-in-field " + approval + "\n";
        WriteControl(c.control + fault);
        ASSERT_TRUE(StartServer({"--server-time", Noon()}));
        const TerminalRun first =
            RunTerminal(kCashierTableSettlement + *c.tender + kRestInCash, 90);
        EXPECT_NE(first.status, 0) << first.errors;
        ASSERT_TRUE(WaitUntil([&] { return RequestsOf(LogPath(), approval).size() >= 1; }, 10000));
        WriteControl(c.control);
    }
    // The look-up tells its outcome; the question is answered Yes.
    const std::string answer =
        c.road == Road::Silent ? "" : "shot in_flight\nkey ENTER\nwait 500\n";
    const TerminalRun second = RunTerminal(kReopenAndSettle + answer + kRestInCash, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;

    // The outside party was asked once, and the bill closed with its
    // approval and the rest in cash.
    size_t asked = 0;
    for (const LoggedRequest& r : ParseLog(LogPath()))
        asked += r.keyword == approval ? 1 : 0;
    EXPECT_EQ(asked, c.asked);
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_NE(settled[0].note.find(std::string("bills [3001] paid 0") + c.paid + " "),
              std::string::npos)
        << settled[0].note;
    // A question shows the amount asked.
    if (c.road == Road::Asked) {
        EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/in_flight.png", "$3.00"));
    }
    // Nothing is left in flight: the station's journal keeps only the
    // closing save, sent whole, until a start checks its table's lock.
    EXPECT_TRUE(OnlySavesSentWhole(ReadWhole(Station("journal.dat"))));
}

const char* const kRoom = "room-link-on 1\nroom_polls 1\n";
const char* const kClub = "club-on 1\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, InFlightPaymentFlow,
    ::testing::Values(
        InFlightCase{"CardKilled", &kTypedCardTender, "EFTQUERY", "{7:3.00}{0:0.15}", "",
                     "EFTQUERY 1", Fault::Killed, Road::LookedUp},
        // Killed once the order was saved with the request and the card
        // approved it, before the save of the payment: the bill's own
        // look-up takes it, and the journal's approval is not paid besides.
        InFlightCase{"CardKilledAfterItsRequestWasSaved", &kTypedCardTender, "EFTQUERY",
                     "{7:3.00}{0:0.15}", "", "PUTTABLENOCOMMAND 1", Fault::Killed, Road::LookedUp},
        InFlightCase{"CardSaveDropped", &kTypedCardTender, "EFTQUERY", "{7:3.00}{0:0.15}", "", "",
                     Fault::SaveDropped, Road::LookedUp},
        InFlightCase{"CardReplyCut", &kTypedCardTender, "EFTQUERY", "{7:3.00}{0:0.15}", "", "",
                     Fault::ReplyCut, Road::Asked},
        InFlightCase{"GiftCardKilled", &kGiftCardTender, "SMARTCARDCHARGEQUERY", "{4:3.00}{0:0.15}",
                     "", "SMARTCARDCHARGEQUERY 1", Fault::Killed, Road::LookedUp},
        InFlightCase{"GiftCardSaveDropped", &kGiftCardTender, "SMARTCARDCHARGEQUERY",
                     "{4:3.00}{0:0.15}", "", "", Fault::SaveDropped, Road::LookedUp},
        InFlightCase{"GiftCardReplyCut", &kGiftCardTender, "SMARTCARDCHARGEQUERY",
                     "{4:3.00}{0:0.15}", "", "", Fault::ReplyCut, Road::Asked},
        InFlightCase{"RoomKilled", &kRoomTender, "CHARGECHAMBRE", "{35:3.00}{0:0.15}", kRoom,
                     "GETCHAMBRERESULT 2", Fault::Killed, Road::Silent},
        InFlightCase{"RoomSaveDropped", &kRoomTender, "CHARGECHAMBRE", "{35:3.00}{0:0.15}", kRoom,
                     "", Fault::SaveDropped, Road::Silent},
        InFlightCase{"RoomReplyCut", &kRoomTender, "CHARGECHAMBRE", "{35:3.00}{0:0.15}", kRoom, "",
                     Fault::ReplyCut, Road::Asked},
        InFlightCase{"MemberKilled", &kMemberTender, "CHARGECLUBMEMBER", "{36:3.00}{0:0.15}", kClub,
                     "CHARGECLUBMEMBER 1", Fault::Killed, Road::Silent},
        InFlightCase{"MemberSaveDropped", &kMemberTender, "CHARGECLUBMEMBER", "{36:3.00}{0:0.15}",
                     kClub, "", Fault::SaveDropped, Road::Silent},
        InFlightCase{"MemberReplyCut", &kMemberTender, "CHARGECLUBMEMBER", "{36:3.00}{0:0.15}",
                     kClub, "", Fault::ReplyCut, Road::Asked},
        InFlightCase{"FidelityKilled", &kFidelityTender, "SMARTCARDCHARGEQUERY", "{6:3.00}{0:0.15}",
                     "", "SMARTCARDCHARGEQUERY 1", Fault::Killed, Road::LookedUp},
        InFlightCase{"FidelitySaveDropped", &kFidelityTender, "SMARTCARDCHARGEQUERY",
                     "{6:3.00}{0:0.15}", "", "", Fault::SaveDropped, Road::LookedUp},
        InFlightCase{"FidelityReplyCut", &kFidelityTender, "SMARTCARDCHARGEQUERY",
                     "{6:3.00}{0:0.15}", "", "", Fault::ReplyCut, Road::Asked},
        // The gift card's charge voided again on the card: killed once the
        // void was approved, before the save that takes the charge off.
        InFlightCase{"GiftCardVoidKilled", &kGiftCardVoid, "SMARTCARDCHARGEQUERY", "{0:3.15}", "",
                     "SMARTCARDCHARGEQUERY 2", Fault::Killed, Road::Silent, 2}),
    [](const ::testing::TestParamInfo<InFlightCase>& info) { return info.param.name; });

class InFlightSaveFlow : public LaunchedTerminalFlow {
protected:
    // Marie orders a cola on table 1 and sends it; the send is dropped,
    // which ends the program.
    void DropTheWaitersSend() {
        WriteControl("drop PUTTABLEUNLOCK\n");
        ASSERT_TRUE(StartServer({"--server-time", Noon()}));
        const TerminalRun first = RunTerminal(kWaiterLogin + "wait 300\ntap 185 107\nwait 500\n"
                                                             "tap 45 53\nwait 500\n"
                                                             "type 401\nkey ENTER\nwait 300\n"
                                                             "tap 90 304\nwait 500\n",
                                              90);
        EXPECT_NE(first.status, 0) << first.errors;
        ASSERT_TRUE(
            WaitUntil([&] { return RequestsOf(LogPath(), "PUTTABLEUNLOCK").size() >= 1; }, 10000));
    }
};

TEST_F(InFlightSaveFlow, DroppedCashSettlementIsSentAgainOnceByTheNextStart) {
    WriteControl("drop PUTTABLEUNLOCK\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun first = RunTerminal(kCashierTableSettlement + kRestInCash, 90);
    EXPECT_NE(first.status, 0) << first.errors;
    ASSERT_TRUE(
        WaitUntil([&] { return RequestsOf(LogPath(), "PUTTABLEUNLOCK").size() >= 1; }, 10000));
    WriteControl("");
    // The start alone: the cashier has nothing to settle again.
    const TerminalRun second = RunTerminal("", 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_EQ(settled[0].result, "dropped");
    EXPECT_EQ(settled[1].result, "ok");
    EXPECT_NE(settled[1].note.find("bills [3001] paid 0{0:3.15} "), std::string::npos)
        << settled[1].note;
    EXPECT_NE(settled[1].note.find("closed"), std::string::npos) << settled[1].note;
    // One invoice number was taken.
    EXPECT_EQ(RequestsOf(LogPath(), "NUMEROFACTURES").size(), 1u);
}

TEST_F(InFlightSaveFlow, DroppedSendOfTheWaiterReachesTheTableAtTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(DropTheWaitersSend());
    WriteControl("");
    // After the start, the cashier opens the table: the cola is on it.
    const TerminalRun second = RunTerminal(kReopenAndSettle + kRestInCash, 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    const std::vector<LoggedRequest> saves = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].result, "dropped");
    EXPECT_EQ(saves[1].result, "ok");
    EXPECT_NE(saves[2].note.find("bills [3001] paid 0{0:3.15} "), std::string::npos)
        << saves[2].note;
}

TEST_F(InFlightSaveFlow, DroppedSendOfATableHeldElsewhereSinceIsNotSentAndSaid) {
    // The waiter's send dropped; before the restart another station opened
    // the table: the save would undo what that station does, so the start
    // sends nothing and says so.
    ASSERT_NO_FATAL_FAILURE(DropTheWaitersSend());
    WriteControl("reply 101 TABLEOPENED 2 5\n");
    const TerminalRun second = RunTerminal("shot not_sent\nkey ENTER\nwait 300\n", 90);
    m_server.Stop();
    EXPECT_EQ(second.status, 3) << second.errors;
    EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/not_sent.png", "Table#1"));
    EXPECT_EQ(RequestsOf(LogPath(), "PUTTABLEUNLOCK").size(), 1u);
    EXPECT_EQ(ReadWhole(Station("journal.dat")).size(), 12u);
}

// The waiter's send reaches the server, which stops before it keeps it (its
// store takes no write): a save with no reply cannot tell the terminal. The
// table is still held by this station when the terminal starts again, so
// the save goes again, once, and the cashier settles the cola. Once the
// table is closed, a further start finds it let go and sends nothing.
TEST_F(InFlightSaveFlow, SendTheServerNeverKeptGoesAgainWhileItsTableIsHeldHere) {
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    Launch(kWaiterLogin + "wait 300\ntap 185 107\nwait 500\ntap 45 53\nwait 500\n"
                          "type 401\nkey ENTER\nwait 2500\ntap 90 304\nwait 500\n");
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(LogPath(), "GETTABLE").size() >= 1; }, 30000))
        << m_dir.ReadFile("terminal.err");
    WriteControl("store-readonly 1\n");
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<LoggedRequest> saves = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
            return !saves.empty() && saves[0].result == "store_failed";
        },
        30000))
        << m_dir.ReadFile("terminal.err");
    // The terminal looks for the stopped server until it is switched off.
    kill(m_terminal, SIGKILL);
    AwaitEnd(10000);
    m_server.Kill();
    WriteControl("");
    m_server.keepStore = true;
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    m_server.keepStore = false;

    const TerminalRun second = RunTerminal(kReopenAndSettle + kRestInCash, 90);
    EXPECT_EQ(second.status, 3) << second.errors;
    std::vector<LoggedRequest> saves = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].result, "store_failed");
    EXPECT_EQ(saves[1].result, "ok");
    EXPECT_NE(saves[2].note.find("bills [3001] paid 0{0:3.15} "), std::string::npos)
        << saves[2].note;

    const TerminalRun third = RunTerminal("", 90);
    m_server.Stop();
    EXPECT_EQ(third.status, 3) << third.errors;
    EXPECT_EQ(RequestsOf(LogPath(), "PUTTABLEUNLOCK").size(), 3u);
    EXPECT_EQ(ReadWhole(Station("journal.dat")).size(), 12u);
}

} // namespace

namespace {

// Credit, the test card typed with its expiry, 3.65 typed on the 3.15 bill
// (0.50 of it the tip) and Yes to the charge.
const std::string kTypedCardWithTipTender =
    "tap 205 215\nwait 300\ntap 60 159\nwait 500\n"
    "type 4111111111111111\nkey ENTER\nwait 300\ntype 1228\nkey ENTER\nwait 300\n"
    "type 365\nkey ENTER\nwait 500\nshot tip_confirm\ntap 182 185\nwait 3000\n";

} // namespace

class InFlightTipFlow : public LaunchedTerminalFlow {};

// The whole bill paid by card with a tip, and the terminal killed once the
// card approved the 3.65, before any save carried it. After the restart the
// cashier opens the bill: the look-up finds the approval, and the bill is
// saved with it before she is told (a terminal switched off while the
// message waits for her keeps it). Opened once more, the bill settles on
// the one card payment, its tip kept apart: no cash is given back, and the
// card was asked once.
TEST_F(InFlightTipFlow, ApprovalFoundAfterAKillIsSavedOnceWithItsTipBeforeItIsSaid) {
    const std::string held = "hold-after EFTQUERY 1\n";
    WriteControl(held);
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    Launch(kCashierTableSettlement + kTypedCardWithTipTender);
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(LogPath(), "EFTQUERY").size() >= 1; }, 60000))
        << m_dir.ReadFile("terminal.err");
    ASSERT_TRUE(WaitUntil([&] { return IsRequestOpen(); }, 20000));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(m_terminal, SIGKILL);
    AwaitEnd(10000);
    WriteControl(held + "hold-after off\n");
    const std::string charged = RequestsOf(LogPath(), "EFTQUERY")[0].note;
    ASSERT_NE(charged.find("amount 3.65 "), std::string::npos) << charged;

    // The bill opened again, its look-up's message left unanswered.
    auto savedWithTheCard = [&] {
        for (const LoggedRequest& r : RequestsOf(LogPath(), "PUTTABLENOCOMMAND"))
            if (r.note.find("paid 0{7:3.65}(tip 0.50) ") != std::string::npos)
                return true;
        return false;
    };
    Launch(kReopenAndSettle + "wait 5000\n");
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(LogPath(), "GETEFTTRX").size() >= 1; }, 60000))
        << m_dir.ReadFile("terminal.err");
    EXPECT_TRUE(WaitUntil(savedWithTheCard, 5000));
    kill(m_terminal, SIGKILL);
    AwaitEnd(10000);

    const TerminalRun third =
        RunTerminal(kReopenAndSettle + "shot in_flight\nkey ENTER\nwait 500\n" + kRestInCash, 90);
    m_server.Stop();
    size_t asked = 0;
    for (const LoggedRequest& r : ParseLog(LogPath()))
        asked += r.keyword == "EFTQUERY" ? 1 : 0;
    EXPECT_EQ(asked, 1u);
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 1u) << third.errors;
    EXPECT_NE(settled[0].note.find("bills [3001] paid 0{7:3.65}(tip 0.50) end"), std::string::npos)
        << settled[0].note;
}

// The same charge with its reply cut in a field: the terminal ends on the
// broken transfer without the request's id. Reopened, the bill asks the
// cashier whether the card took the 3.65; her Yes puts it on the bill once,
// its 0.50 of tip kept apart, and the bill settles on it.
TEST_F(InFlightTipFlow, CutApprovalSaidDoneIsOnTheBillOnceWithItsTip) {
    WriteControl("close-in-field EFTQUERY\n");
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    const TerminalRun first = RunTerminal(kCashierTableSettlement + kTypedCardWithTipTender, 90);
    EXPECT_NE(first.status, 0) << first.errors;
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(LogPath(), "EFTQUERY").size() >= 1; }, 10000));
    WriteControl("");
    const TerminalRun second =
        RunTerminal(kReopenAndSettle + "shot in_flight\nkey ENTER\nwait 500\n" + kRestInCash, 90);
    m_server.Stop();
    EXPECT_TRUE(ShotShowsText(ShotsFolder() + "/in_flight.png", "$3.65"));
    EXPECT_EQ(RequestsOf(LogPath(), "EFTQUERY").size(), 1u);
    const std::vector<LoggedRequest> settled = RequestsOf(LogPath(), "PUTTABLEUNLOCK");
    ASSERT_EQ(settled.size(), 1u) << second.errors;
    EXPECT_NE(settled[0].note.find("bills [3001] paid 0{7:3.65}(tip 0.50) end"), std::string::npos)
        << settled[0].note;
}
