// The tip declaration screen, its slip and the tip team screen against the
// test server: what each key does to the declaration sent, the shared-sales
// cases, the team declaration with its read-only team, the slip's shares,
// and the team screen's members, shares, removal and save.
#include "ReadingTestSupport.h"
#include "data/Settings.h"
#include "manager/TipTeam.h"
#include "sampledata/SampleTips.h"

namespace {

// Extra button i (0..7) of the keypad box.
std::string KeypadExtra(int i) {
    // The buttons stand 27 pixels apart in one column: button 4 is tapped at y = 107 + 108 = 215.
    return Tap(185, 107 + 27 * i);
}
const std::string kAdd = KeypadExtra(0);
const std::string kSubstract = KeypadExtra(1);
const std::string kAdjust = KeypadExtra(2);
const std::string kPercent = KeypadExtra(3);
const std::string kGive = KeypadExtra(4);
const std::string kNegativeGive = KeypadExtra(5);
const std::string kSales = KeypadExtra(6);
// The same key confirms an entry, answers a question with yes, closes a message and accepts the
// screen, so a script has one kAccept for each of these steps.
const std::string kAccept = "key ENTER\n";
// Leaves the screen, or answers NO when a question is open.
const std::string kCancel = "key ESC\n";
// Amounts and percentages are typed with two implied decimals: "500" is 5.00 and "1500" is 15.00.
// An employee number such as "1001" is taken as it is.
std::string Type(const std::string& digits) {
    return "type " + digits + "\n";
}
// The Accept and Exit buttons of the tip team screen.
const std::string kTeamSave = Tap(119, 302);
const std::string kTeamExit = Tap(198, 302);

// The fixture restores the settings its tests change and runs DeclareTips from a script. What was
// sent is read from the server's notes: Puts marks how many there are, and LastPut then reports a
// newer one or "none".
class TipScreens : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        // Each settings byte written by a test of this fixture has to be in this list, or its
        // value would leak into later tests.
        for (int32_t i : {27, 70, 130, 133})
            m_settings.emplace_back(i, g_settings.GetData()[i]);
    }
    void TearDown() override {
        for (const auto& [at, v] : m_settings)
            g_settings.GetData()[at] = v;
        ReadingTest::TearDown();
    }
    // DeclareTips for the employee with the reading's amounts.
    int32_t Declare(int32_t employee, const std::string& script, double sales = 200.0,
                    double noContribution = 20.0, double charged = 10.0, double discount = 0.0) {
        // The script has to be ready before the call, which takes its input from it. The default
        // amounts leave 200.00 - 20.00 = 180.00 of sales as the base for Percent.
        Script(script);
        m_reading = std::make_unique<CReading>();
        return RunCall([&] {
            return m_reading->DeclareTips(employee, sales, noContribution, charged, discount,
                                          nullptr);
        });
    }
    // While Puts has not been called, m_putsSeen is 0 and this is simply the newest note.
    std::string LastPut() {
        const std::vector<std::string> notes = NotesOf("PUTDECLARATION");
        return notes.size() > m_putsSeen ? notes.back() : std::string("none");
    }
    // To be called before the Declare under test; called after it, the new note would count as
    // seen and LastPut would answer "none".
    size_t Puts() {
        m_putsSeen = NotesOf("PUTDECLARATION").size();
        return m_putsSeen;
    }
    std::vector<std::pair<int32_t, uint8_t>> m_settings;
    std::unique_ptr<CReading> m_reading;
    size_t m_putsSeen = 0;
};

TEST_F(TipScreens, KeysChangeTheDeclarationSent) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_settings.GetData()[130] = 1; // gifts name no receiver
    // The part that all the cases share, as no key used in them changes the sales.
    const std::string fields = "sales 200.00 nocontrib 20.00 cash ";
    const struct {
        const char* what;
        // A different employee for each case, so that a declaration sent by one cannot be the
        // starting point of the next.
        int32_t employee;
        std::string script;
        std::string put;
    } cases[] = {
        {"empty Add and Substract change nothing", kSampleCashier,
         Type("500") + kAdd + kAdd + kSubstract + kAccept,
         fields + "5.00 charged 0.00 out 0.00 declared 0 discount 0.00"},
        {"empty Adjust sets 0", kSampleDeliveryWaiter, Type("500") + kAdd + kAdjust + kAccept,
         fields + "0.00 charged 0.00 out 0.00 declared 0 discount 0.00"},
        {"Substract", kSampleOtherStation, Type("1000") + kAdd + Type("250") + kSubstract + kAccept,
         fields + "7.50 charged 0.00 out 0.00 declared 0 discount 0.00"},
        {"Percent 15 of 180.00 less 10.00 charged", kSampleBartender,
         kPercent + Type("1500") + kAccept + kAccept,
         fields + "17.00 charged 0.00 out 0.00 declared 0 discount 0.00"},
        {"Negative to give without receivers", kSampleNoAccess, Type("500") + kNegativeGive + kAccept,
         fields + "0.00 charged 0.00 out -5.00 declared 0 discount 0.00"},
    };
    // In the first case the second Add finds an empty entry and leaves 5.00, not 10.00. Percent
    // gives 15 percent of 180.00 = 27.00, and less the 10.00 charged that is 17.00. Its script
    // accepts twice, once for the percentage and once for the declaration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Puts();
        EXPECT_EQ(Declare(c.employee, c.script), 1);
        EXPECT_EQ(LastPut(), "employee " + std::to_string(c.employee) + " " + c.put);
    }
    // Cancel sends nothing.
    Puts();
    // The call answers 1 after Cancel just as after a declaration sent, so the server's notes have
    // to tell the two apart.
    EXPECT_EQ(Declare(kSampleTrainee, Type("500") + kAdd + kCancel), 1);
    EXPECT_EQ(LastPut(), "none");
}

TEST_F(TipScreens, GiftToAnEmployee) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // With 0 the give keys ask for a receiver, so the scripts below type an employee number after
    // the amount.
    g_settings.GetData()[130] = 0;
    // The three Accepts confirm the employee number, the question and the declaration, in that
    // order.
    EXPECT_EQ(Declare(kSampleCashier, "shot tip_declaration\n" + Type("500") + kNegativeGive +
                                          Type("1001") + kAccept + kAccept + kAccept),
              1);
    ExpectShotIn("manager", "tip_declaration");
    // The typed number 1001 becomes employee id 0 in the entry "to0". The amount is negative both
    // there and in the "out" field.
    EXPECT_EQ(LastPut(), "employee 2 sales 200.00 nocontrib 20.00 cash 0.00 charged 0.00 out "
                         "-5.00 declared 0 discount 0.00 to0 -5.00");
    // NO to the question changes nothing.
    EXPECT_EQ(Declare(kSampleOtherStation,
                      Type("500") + kGive + Type("1001") + kAccept + kCancel + kAccept),
              1);
    // Without the yes the amount is dropped as a whole: "out" is 0.00 and there is no receiver
    // entry.
    EXPECT_EQ(LastPut(), "employee 4 sales 200.00 nocontrib 20.00 cash 0.00 charged 0.00 out "
                         "0.00 declared 0 discount 0.00");
}

TEST_F(TipScreens, SharedSales) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Selects the shared-sales handling, in which the record value 170 of an employee names the
    // pool.
    g_settings.GetData()[70] = 2;
    // Marie's record names herself: her own pool sends the received sales
    // and prints no slip.
    ASSERT_EQ(g_employeeTable.GetRecordValue170(kSampleWaiter), kSampleWaiter);
    const int32_t before = SpooledRecords();
    EXPECT_EQ(Declare(kSampleWaiter, Type("300") + kAdd + kAccept), 1);
    // The 640.25 comes from the sales received and replaces the 200.00 passed in, while the 20.00
    // without contribution is kept.
    EXPECT_EQ(LastPut(), "employee 0 sales 640.25 nocontrib 20.00 cash 3.00 charged 0.00 out "
                         "0.00 declared 0 discount 0.00");
    EXPECT_EQ(SpooledRecords(), before);
    // Attached: no charged tips, no no-contribution sales, and the Sales key.
    EXPECT_EQ(Declare(kSampleCashier, Type("30000") + kSales + kAccept), 1);
    // The 300.00 typed for the Sales key is sent twice: as the employee's sales and, negated, in
    // the entry "to200".
    EXPECT_EQ(LastPut(), "employee 2 sales 300.00 nocontrib 0.00 cash 0.00 charged 0.00 out "
                         "0.00 declared 0 discount 0.00 to200 -300.00");
    // The start count still holds here, because the first declaration spooled nothing.
    EXPECT_GT(SpooledRecords(), before);
}

TEST_F(TipScreens, ChargedTipsAndDiscountByTheSettings) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Set explicitly, so that the shared-sales handling cannot change the amounts this test is
    // about.
    g_settings.GetData()[70] = 0;
    g_settings.GetData()[27] = 0x2E;
    g_settings.GetData()[133] = 1;
    // Accept alone: the charged tips and the discount come from the arguments and not from a key.
    // The 10.004 appears as 10.00 in the note.
    EXPECT_EQ(Declare(kSampleCashier, kAccept, 200.0, 20.0, 10.004, 30.0), 1);
    EXPECT_EQ(LastPut(), "employee 2 sales 200.00 nocontrib 20.00 cash 0.00 charged 10.00 out "
                         "0.00 declared 0 discount 30.00");
}

TEST_F(TipScreens, TeamDeclarationAfterTheTeamAndOnlyOnce) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Exit from the team returns to the screen; Accept there sends.
    EXPECT_EQ(Declare(kSampleManager, Type("1001") + kAdjust + kAccept + kTeamExit + kAccept +
                                          "shot tip_team_view\n" + kTeamSave),
              1);
    ExpectShotIn("manager", "tip_team_view");
    // Adjust set the cash to 10.01. The value 1 after "declared" marks the team declaration, where
    // the others in these tests have 0.
    EXPECT_EQ(LastPut(), "employee 5 sales 200.00 nocontrib 20.00 cash 10.01 charged 10.00 out "
                         "0.00 declared 1 discount 0.00");
    EXPECT_TRUE(NotesOf("PUTTIPTEAM").empty()) << "the read-only team is not saved";
    EXPECT_TRUE(MatchesManagerGolden(MarkupLines(PrintedMarkup()), "tip_slip_team"));
    // The team declaration is made: the screen is not available again.
    RecordingButton::Texts().clear();
    // The refusal answers 0, unlike a cancelled screen, which answers 1.
    EXPECT_EQ(Declare(kSampleManager, kAccept), 0);
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"Not available"});
}

TEST_F(TipScreens, LoneSlip) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    // Adjust replaces the cash amount with the entry, so the slip is printed for 20.00 in cash.
    EXPECT_EQ(Declare(kSampleWaiter, Type("2000") + kAdjust + kAccept, 200.0, 20.0, 10.0, 0.0), 1);
    EXPECT_TRUE(MatchesManagerGolden(MarkupLines(PrintedMarkup()), "tip_slip_lone"));
}

TEST_F(TipScreens, DeclarationThatCannotBeFetched) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    // The result is kept and checked later, so that the link is free again before any check.
    const int32_t result = Declare(kSampleCashier, "");
    g_serverLink->CloseRequest();
    EXPECT_EQ(result, 0) << "no screen, no message";
    EXPECT_TRUE(RecordingButton::Texts().empty());
}

TEST_F(TipScreens, DeclarationThatCannotBeSavedSaysSo) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    g_settings.GetData()[130] = 1;
    // Works together with the kIdle steps of the scripts: the first one takes the link, so the
    // next Accept cannot send, and a second one frees it again.
    IdleLinkHold hold;
    const struct {
        const char* what;
        std::string after; // once the message is gone, back on the screen
        std::string put;
        bool slip;
    } cases[] = {
        {"cancelled after the message", kCancel, "none", false},
        {"accepted again with the link free", kIdle + kAccept,
         "employee 2 sales 200.00 nocontrib 20.00 cash 5.00 charged 0.00 out 0.00 declared 0 "
         "discount 0.00",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Puts();
        // The keyword list goes on growing through the cases, so the start position is kept to
        // compare this case's part alone.
        const size_t sentBefore = KeywordsSent().size();
        const int32_t spooled = SpooledRecords();
        RecordingButton::Texts().clear();
        // The second kAccept closes the error message; c.after then acts on the declaration
        // screen, which is still open with its 5.00.
        EXPECT_EQ(Declare(kSampleCashier, Type("500") + kAdd + kIdle + kAccept + kAccept + c.after),
                  1);
        // The cancelled case has a single kIdle and ends with the link still held. Without the
        // release the next case could not fetch its declaration.
        hold.Release();
        EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"Internal error"});
        EXPECT_EQ(LastPut(), c.put);
        EXPECT_EQ(SpooledRecords() > spooled, c.slip) << "a slip only for a declaration sent";
        const std::vector<std::string> sent = KeywordsSent();
        std::vector<std::string> expected{"GETDECLARATION"};
        // The failed attempt leaves no keyword, so even the case that accepts twice expects one
        // PUTDECLARATION.
        if (c.slip)
            expected.push_back("PUTDECLARATION");
        EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(sentBefore),
                                           sent.end()),
                  expected);
    }
}

TEST_F(TipScreens, TeamThatCannotBeSavedSaysSo) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    IdleLinkHold hold;
    CReading reading;
    const size_t sentBefore = KeywordsSent().size();
    RecordingButton::Texts().clear();
    // The tap picks a member and the first kAccept confirms the removal. The idle step then takes
    // the link, so the save fails, and the last kAccept closes the message.
    Script(Tap(40, 15) + kAccept + kIdle + kTeamSave + kAccept);
    // The answer is 1 although nothing was saved; the message is what tells the user.
    EXPECT_EQ(RunCall([&] { return reading.RunTipTeam(kSampleWaiter, 1); }), 1);
    hold.Release();
    EXPECT_EQ(RecordingButton::Texts(), std::vector<std::string>{"Internal error"});
    const std::vector<std::string> sent = KeywordsSent();
    // The two fetches are there and no PUTTIPTEAM follows.
    EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(sentBefore),
                                       sent.end()),
              (std::vector<std::string>{"GETTIPTEAMSETUPS", "GETTIPTEAM"}));
    // The server still keeps the team with its three members.
    Script(kTeamSave);
    EXPECT_EQ(RunCall([&] { return reading.RunTipTeam(kSampleWaiter, 0); }), 1);
    // Running the screen again fetched the team anew, so the removal made in memory above is gone.
    EXPECT_EQ(ListTipTeamMembers(reading.GetTipTeamRecord(), true).members.size(), 3u);
}

TEST_F(TipScreens, TeamMembersAndShares) {
    // A slot holds the employee id plus 1, so that 0 can mean a free slot. The points belong to a
    // group, and a member's group comes from the employee's profile.
    TipTeamRecord team;
    for (int32_t g = 0; g < 3; ++g)
        team.SetPoints(g, 1);
    // Marie, Sophie and the manager, in the groups 0, 1 and 2 of their
    // profiles, a free slot between, and an id beyond the table.
    team.SetSlot(0, kSampleWaiter + 1);
    team.SetSlot(2, kSampleCashier + 1);
    team.SetSlot(3, kSampleManager + 1);
    // Stands for id 200, one past the last employee id of 199; the list has to leave it out.
    team.SetSlot(4, 201);
    // The second argument says whether members of groups without points are listed as well.
    TipTeamMembers listed = ListTipTeamMembers(team, true);
    EXPECT_EQ(listed.members, (std::vector<int32_t>{kSampleWaiter, kSampleCashier, kSampleManager}));
    EXPECT_EQ(listed.total, 3);
    EXPECT_EQ(TipTeamShare(listed.points[0], listed.total), 33) << "truncated, not rounded";
    // A group without points: listed on the screen, left out of the slip.
    team.SetPoints(1, 0);
    EXPECT_EQ(ListTipTeamMembers(team, true).members.size(), 3u);
    // Sophie is the member of group 1, whose points have just been set to 0.
    EXPECT_EQ(ListTipTeamMembers(team, false).members,
              (std::vector<int32_t>{kSampleWaiter, kSampleManager}));
    const struct {
        int32_t points, total, share;
    } shares[] = {{1, 3, 33}, {2, 4, 50}, {0, 4, 0}, {1, 0, 0}, {3, 3, 100}};
    // A total of 0 gives a share of 0 instead of a division by zero.
    for (const auto& s : shares)
        EXPECT_EQ(TipTeamShare(s.points, s.total), s.share) << s.points << "/" << s.total;
}

TEST_F(TipScreens, SlipSharesByGroupPoints) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    const struct {
        const char* what;
        std::vector<int32_t> points; // waiters, cashiers, managers
        std::vector<int32_t> slots;  // employee id + 1
        // The cash amounts in slip order: one for each member's section, then the full amount in
        // the last section.
        std::vector<std::string> cash;
    } cases[] = {
        {"2, 1, 1", {2, 1, 1}, {1, 3, 6}, {"$5.01", "$2.50", "$2.50", "$10.01"}},
        {"one member", {2, 1, 1}, {3}, {"$10.01", "$10.01"}},
        {"a group without points", {2, 0, 1}, {1, 3, 6}, {"$6.67", "$3.34", "$10.01"}},
    };
    // Points 2, 1, 1 split 10.01 into 5.005, 2.5025 and 2.5025, printed as 5.01, 2.50 and 2.50.
    // With 2, 0, 1 the cashier has no section and the total is 3: 6.67 and 3.34. The truncated
    // shares of 66 and 33 percent would give less, so the amounts come from the points themselves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TipTeamRecord team;
        for (size_t g = 0; g < c.points.size(); ++g)
            team.SetPoints(static_cast<int32_t>(g), c.points[g]);
        for (size_t s = 0; s < c.slots.size(); ++s)
            team.SetSlot(static_cast<int32_t>(s), c.slots[s]);
        // Stores the team on the server under this employee as leader, because the slip is printed
        // for the same employee and takes the team from there.
        ASSERT_TRUE(g_serverLink->OpenRequest("PUTTIPTEAM", 0, kSampleNoRights));
        g_serverLink->SendBlock(team.Bytes(), TipTeamRecord::kSize);
        g_serverLink->CloseRequest();
        CReading reading;
        // Makes this a team declaration, so that the slip is divided among the members.
        reading.GetDeclarationRecord().SetInt8(DeclarationRecord::kTeamFlag, 1);
        reading.GetDeclarationRecord().SetCashTips(10.01f);
        ASSERT_TRUE(reading.PrintDeclarationSlip(kSampleNoRights, 0.0));
        const std::string markup = PrintedMarkup();
        std::vector<std::string> cash;
        const std::string label = "[ST]Cash tips:[/ST]";
        for (size_t at = markup.find(label); at != std::string::npos;
             at = markup.find(label, at + 1)) {
            // The amount is the text between the end of the label and the next tag.
            const size_t from = at + label.size();
            cash.push_back(markup.substr(from, markup.find('[', from) - from));
        }
        EXPECT_EQ(cash, c.cash);
        size_t signatures = 0;
        for (size_t at = markup.find("[ST]X _"); at != std::string::npos;
             at = markup.find("[ST]X _", at + 1))
            ++signatures;
        EXPECT_EQ(signatures, 1u) << "the signature is in the last section only";
    }
}

TEST_F(TipScreens, TeamScreenRemovesAndSaves) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    CReading reading;
    Script("shot tip_team_edit\n" + Tap(40, 15) + kAccept + kTeamSave);
    EXPECT_EQ(RunCall([&] { return reading.RunTipTeam(kSampleWaiter, 1); }), 1);
    ExpectShotIn("manager", "tip_team_edit");
    // The members are written as slot values, id plus 1: 3 is the cashier and 6 the manager. The
    // waiter's 1 is gone, and the points of all three groups are sent unchanged.
    EXPECT_EQ(NotesOf("PUTTIPTEAM").back(), "leader 0 members 3 6 points 0:2 1:1 2:1");
    // Exit sends nothing and answers 0.
    Script(Tap(40, 15) + kAccept + kTeamExit);
    EXPECT_EQ(RunCall([&] { return reading.RunTipTeam(kSampleWaiter, 1); }), 0);
    // Still the one save from the first run.
    EXPECT_EQ(NotesOf("PUTTIPTEAM").size(), 1u);
    // Read-only: members take no touch, Accept answers 1 and sends nothing.
    Script(Tap(40, 15) + kTeamSave);
    // The 0 makes the screen read-only, so the tap does nothing and the script needs no kAccept
    // for a question.
    EXPECT_EQ(RunCall([&] { return reading.RunTipTeam(kSampleWaiter, 0); }), 1);
    EXPECT_EQ(NotesOf("PUTTIPTEAM").size(), 1u);
    // A team that cannot be fetched shows no screen.
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    Script("");
    // The empty script shows that no screen waits for input; the answer is 0, as after Exit.
    EXPECT_EQ(RunCall([&] { return reading.RunTipTeam(kSampleWaiter, 1); }), 0);
    g_serverLink->CloseRequest();
}

} // namespace
