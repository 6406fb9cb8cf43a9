// The driver's choice of script for a new run of a step, its account of
// the share's disk held full by overlapping faults, and settlements struck
// by a fault, run with the real programs: a room charge whose closing save
// is dropped, finished by the terminal's journal when it starts again, and
// outside payments whose terminal is killed once they are approved or whose
// approval's reply is cut, each paid once.
#include "ServiceRun.h"
#include "ServiceChecks.h"
#include "ServicePlan.h"
#include "ServiceShare.h"

#include "billing/PaymentModeTable.h"
#include "data/StationJournal.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace service;

TEST(ServiceRerun, PaidModesAreReadFromASavesNote) {
    struct Case {
        const char* note;
        std::vector<int32_t> modes;
    };
    const Case cases[] = {
        {"order 169 header-owner 0 owner 2 number 169 seats 0:9/0 bills [1] end 30 msg []", {}},
        {"order 169 owner 2 number 169 seats 0:9/0 bills [1] paid 0{35:47.34} end 30 msg []", {35}},
        {"order 130 seats 0:7/0 bills [3001] paid 0{7:1.00}{0:55.58} end 30 msg [] unlocked",
         {7, 0}},
        {"order 130 seats 0:1/0 1:1/0 bills [1] [2] paid 0{4:3.00} 1{35:9.10} end 30", {4, 35}},
        // A message after the end holds no payment.
        {"order 130 seats 0:1/0 bills [1] paid 0{7:1.00} end 30 msg [{9:x}]", {7}},
        {"order 130 seats 0:1/0 bills [1] end 30 msg [ paid {9:x}]", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaidModesOf(c.note), c.modes) << c.note;
}

TEST(ServiceRerun, ItemChunksAreReadFromAMenuDownloadsNote) {
    struct Case {
        const char* note;
        int32_t chunks;
    };
    const Case cases[] = {
        {"menus 2 items 100 positions 80 keypages 20", 100},
        {"menus 2 items 0 positions 0 keypages 0", 0},
        {"menus 2 items", -1},
        {"employees 3", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemChunksOf(c.note), c.chunks) << c.note;
}

// A new run of a settlement reads what its table's saves carried: a payment
// of its whole mode only opens it again (it then settles at once); a card
// part already paid leaves the rest in cash; else it runs whole.
TEST(ServiceRerun, ASettlementRunsAgainOnlyWhatTheStoreDoesNotHold) {
    const int32_t room = CPaymentModeTable::kRoomChargeMode;
    enum Which { Whole, Reopen, Rest };
    struct Case {
        Payment payment;
        std::vector<int32_t> paid;
        Which which;
    };
    const Case cases[] = {
        {Payment::Room, {}, Whole},         {Payment::Room, {room}, Reopen},
        {Payment::Room, {4, room}, Reopen}, {Payment::CardTip, {7}, Reopen},
        {Payment::CardApproved, {}, Whole}, {Payment::CardApproved, {7}, Rest},
        {Payment::GiftCard, {4}, Rest},     {Payment::GiftCard, {7}, Whole},
        {Payment::Cash, {room}, Whole},
    };
    for (const Case& c : cases) {
        Step step;
        step.terminal = 2;
        step.kind = StepKind::Settle;
        step.table = 80; // on the terrace
        step.payment = c.payment;
        WriteScripts(&step);
        const std::string& script = ScriptOfRun(step, c.paid);
        const Which which = &script == &step.reopenScript ? Reopen
                            : &script == &step.restScript ? Rest
                                                          : Whole;
        EXPECT_EQ(which, c.which) << static_cast<int>(c.payment) << " with " << c.paid.size()
                                  << " modes";
        if (c.which == Whole)
            continue;
        // Both make the settlement's own touches up to Imprim; the
        // reopening then the exit code, the rest no card again.
        const size_t bill = step.script.find("shot 1-bill\n");
        ASSERT_NE(bill, std::string::npos);
        EXPECT_EQ(script.substr(0, bill + 12), step.script.substr(0, bill + 12));
        if (c.which == Reopen)
            EXPECT_EQ(script.substr(bill + 12), "type 6142\nkey ENTER\n");
        else
            for (const char* card : {"4111111111111111", "6011000000001234"})
                EXPECT_EQ(script.find(card), std::string::npos) << script;
    }
}

// The tables the server holds open from the start are other employees':
// the floor plan refuses them as a move's target, and no party opens one.
// Seed 101 once moved a party onto one of them.
TEST(ServicePlanTables, NoStepIsOnATableHeldFromTheStart) {
    const std::set<int32_t> held = OpenAtStart();
    ASSERT_FALSE(held.empty());
    for (const uint64_t seed : {101ull, 20261217ull, 1ull, 2ull, 77ull}) {
        const Plan plan = MakePlan(seed, 200, false);
        int32_t moves = 0;
        for (const Step& step : plan.steps) {
            EXPECT_EQ(held.count(step.table), 0u) << "seed " << seed << " step " << step.index;
            EXPECT_EQ(held.count(step.moveTo), 0u) << "seed " << seed << " step " << step.index;
            moves += step.moveTo != 0 ? 1 : 0;
        }
        EXPECT_GT(moves, 0) << "seed " << seed;
    }
}

// A settlement by seat needs its party's first round on the table: that
// round never runs together with the other waiter's, one of which is
// refused the table. The faults of a settlement's outside payment strike
// only a settlement that has one, and only on their own.
TEST(ServicePlanTables, SettlementsBySeatAndApprovalFaultsFitTheirSteps) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        const Plan plan = MakePlan(seed, 200, false);
        std::map<int32_t, int32_t> firstRoundOf; // by table the party settles on
        for (const Step& step : plan.steps) {
            if (step.kind == StepKind::Round) {
                firstRoundOf.emplace(step.table, step.index);
                if (step.moveTo != 0)
                    firstRoundOf.emplace(step.moveTo, firstRoundOf[step.table]);
            }
            if (step.fault == Fault::KilledAfterApproval || step.fault == Fault::ApprovalCut) {
                EXPECT_NE(ApprovalKeyword(step.payment), nullptr)
                    << "seed " << seed << " step " << step.index;
            }
            if (!step.bySeat)
                continue;
            const Step& first = plan.steps[static_cast<size_t>(firstRoundOf[step.table])];
            EXPECT_TRUE(first.seatTwo) << "seed " << seed << " step " << step.index;
            EXPECT_FALSE(first.contended) << "seed " << seed << " step " << step.index;
        }
    }
}

// Two disk-full faults of different terminals that overlap: the disk stays
// full until the last is lifted, and a run started meanwhile sees it full.
TEST(ServiceRerun, OverlappingDiskFullFaultsHoldTheDiskUntilTheLastIsLifted) {
    int32_t fills = 0, frees = 0;
    CShareFill fill([&] { ++fills; }, [&] { ++frees; });
    EXPECT_FALSE(fill.Now().full);
    fill.Strike();
    fill.Strike();
    fill.Lift();
    const CShareFill::State between = fill.Now();
    EXPECT_TRUE(between.full);
    EXPECT_EQ(between.struck, 2);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(frees, 0);
    fill.Lift();
    EXPECT_FALSE(fill.Now().full);
    EXPECT_EQ(frees, 1);
    // A lift with nothing struck frees nothing.
    fill.Lift();
    EXPECT_EQ(frees, 1);
    fill.Strike();
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(fill.Now().struck, 3);
}

// One round of two colas on table 40, the cashier's drawer started, the
// settlement paid as given under the fault given, the drawer closed and the
// end of day.
Plan SettledUnderAFault(Payment payment, Fault fault) {
    Plan plan;
    plan.byTerminal.resize(kTerminals);
    Step round;
    round.table = 40;
    round.items[kColaItem] = 2;
    Step drawer;
    drawer.index = 1;
    drawer.terminal = 2;
    drawer.kind = StepKind::DrawerStart;
    Step settle;
    settle.index = 2;
    settle.terminal = 2;
    settle.kind = StepKind::Settle;
    settle.table = 40;
    settle.after = {0};
    settle.payment = payment;
    settle.fault = fault;
    Step close;
    close.index = 3;
    close.terminal = 2;
    close.kind = StepKind::DrawerClose;
    close.after = {0};
    Step closing;
    closing.index = 4;
    closing.terminal = 2;
    closing.kind = StepKind::EndOfDay;
    closing.after = {0};
    for (Step step : {round, drawer, settle, close, closing}) {
        WriteScripts(&step);
        plan.byTerminal[static_cast<size_t>(step.terminal)].push_back(step.index);
        plan.steps.push_back(step);
    }
    return plan;
}

TEST(ServiceRerun, RoomSettlementWhoseClosingSaveIsDroppedIsFinishedByItsJournal) {
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteServiceShare(QUORIN_BUILD_DIR, dir.Path(), false, &error)) << error;
    const Plan plan = SettledUnderAFault(Payment::Room, Fault::ReplyDropped);
    const RunResult run = RunPlan(plan, QUORIN_BUILD_DIR, dir.Path());
    const CheckResult checked = CheckService(plan, run, dir.Path());
    for (const std::string& failure : checked.failures)
        ADD_FAILURE() << failure;
    for (const std::string& note : checked.notes)
        EXPECT_EQ(note.find("locked"), std::string::npos) << note;
    // The terminal started again sends the save its journal holds, which
    // settles the table: the cashier does not open it again.
    const std::vector<Attempt>& settle = run.steps[2].attempts;
    ASSERT_EQ(settle.size(), 2u);
    EXPECT_TRUE(settle.front().faulted);
    EXPECT_EQ(settle.front().end, End::BrokenLink);
    EXPECT_TRUE(settle.back().resumed);
    EXPECT_EQ(settle.back().end, End::Done);
    EXPECT_EQ(checked.figures.openTables, 0);
    EXPECT_EQ(checked.figures.invoices, 1);
}

// A settlement whose terminal is killed once the outside party approved its
// payment, or whose approval's reply is cut: the terminal's next start
// finishes it (looked up, or OUI to its question), the rest is paid once,
// and the checks find every approval on one payment, no table locked.
TEST(ServiceRerun, SettlementStruckAtItsApprovalIsFinishedOnce) {
    struct Case {
        Payment payment;
        Fault fault;
    };
    const Case cases[] = {
        {Payment::CardApproved, Fault::KilledAfterApproval},
        {Payment::CardApproved, Fault::ApprovalCut},
        {Payment::Room, Fault::KilledAfterApproval},
        {Payment::GiftCard, Fault::ApprovalCut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FaultName(c.fault)) + ", payment " +
                     std::to_string(static_cast<int>(c.payment)));
        CTempDir dir;
        std::string error;
        ASSERT_TRUE(WriteServiceShare(QUORIN_BUILD_DIR, dir.Path(), false, &error)) << error;
        const Plan plan = SettledUnderAFault(c.payment, c.fault);
        const RunResult run = RunPlan(plan, QUORIN_BUILD_DIR, dir.Path());
        const CheckResult checked = CheckService(plan, run, dir.Path());
        for (const std::string& failure : checked.failures)
            ADD_FAILURE() << failure;
        for (const std::string& note : checked.notes)
            ADD_FAILURE() << "listed: " << note;
        const std::vector<Attempt>& settle = run.steps[2].attempts;
        ASSERT_FALSE(settle.empty());
        EXPECT_TRUE(settle.front().faulted);
        if (c.fault == Fault::KilledAfterApproval) {
            ASSERT_GE(settle.size(), 2u);
            EXPECT_TRUE(settle[1].resumed);
        } else {
            // The cut strikes the approval's reply alone; the terminal may
            // finish the payment in that same run (its look-up or the
            // cashier's OUI) or at its next start.
            std::ifstream log(dir.Path() + "/server.log");
            const std::string text((std::istreambuf_iterator<char>(log)),
                                   std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("closed_in_field"), std::string::npos);
            EXPECT_TRUE(settle.back().end == End::Done) << static_cast<int>(settle.back().end);
        }
        EXPECT_EQ(checked.figures.invoices, 1);
        EXPECT_EQ(checked.figures.approvals, 1);
    }
}

// A settlement run again after its payment request went unanswered (the
// server killed before it handled it): the terminal's journal holds the
// payment asked, so the terminal asks the cashier about it. The driver
// answers NON, as the payment terminal shows nothing done, and the payment
// is taken again; a run whose journal holds no such payment, or one it looks
// up silently, runs the whole script.
TEST(ServiceRerun, AnUnansweredPaymentRequestIsDeniedToTheTerminalsQuestion) {
    using J = CStationJournal;
    constexpr int32_t kKey = 175;
    J::Entry asked;
    asked.id = 1;
    asked.kind = J::Kind::Card;
    asked.order = kKey;
    asked.mode = 7;
    asked.amount = 73.57;
    struct Case {
        const char* what;
        J::Entry entry;
        bool asks;
    };
    J::Entry other = asked;
    other.order = kKey + 1;
    J::Entry approved = asked;
    approved.state = J::State::Approved;
    J::Entry withId = asked;
    withId.requestId = 9;
    J::Entry room = withId;
    room.kind = J::Kind::RoomCharge;
    J::Entry save = asked;
    save.kind = J::Kind::Save;
    const Case cases[] = {
        {"asked with no request id", asked, true},
        {"on another table", other, false},
        {"approved, written in silently", approved, false},
        {"looked up by its request id", withId, false},
        {"a room charge, always asked", room, true},
        {"a save", save, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        std::filesystem::create_directories(dir.Path() + "/share/" + StationFolderName(2));
        const std::vector<uint8_t> bytes = J::Encode({c.entry}, 2);
        std::ofstream(dir.Path() + "/share/" + StationFolderName(2) + "/" + J::kFileName,
                      std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(JournalAsksPayment(dir.Path(), 2, kKey), c.asks);
        EXPECT_FALSE(JournalAsksPayment(dir.Path(), 1, kKey));
    }

    // The denied script taps NON where the question shows its buttons, then
    // goes on as the whole script does after the opening.
    for (const Payment payment : {Payment::CardApproved, Payment::CardTip, Payment::CardRefused,
                                  Payment::GiftCard, Payment::Room}) {
        Step step;
        step.terminal = 2;
        step.kind = StepKind::Settle;
        step.table = 75;
        step.payment = payment;
        WriteScripts(&step);
        const std::string non = "shot 2-asked\ntap 60 185\nwait 1000\n";
        const size_t at = step.deniedScript.find(non);
        ASSERT_NE(at, std::string::npos) << step.deniedScript;
        EXPECT_EQ(step.deniedScript.substr(0, at), step.script.substr(0, at));
        EXPECT_EQ(step.deniedScript.substr(at + non.size()), step.script.substr(at));
    }
    Step cash;
    cash.terminal = 2;
    cash.kind = StepKind::Settle;
    cash.table = 75;
    cash.payment = Payment::Cash;
    WriteScripts(&cash);
    EXPECT_TRUE(cash.deniedScript.empty());
}

} // namespace
