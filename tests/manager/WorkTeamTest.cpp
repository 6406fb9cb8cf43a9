// The work team of a team operator: the reply's bounds, the team's rules
// (removal, last team, room for more), the redirection rule, who may be
// added, and the screen against the test server: what "ASSIGNEMPLOYEE"
// sends for each combination of the operator's rights.
#include "manager/WorkTeam.h"
#include "ReadingTestSupport.h"

namespace {

// The widths and heights give a grid of 3 columns by 8 rows, each cell about 77.67 by 34.13, after
// margins are taken off. The employee picker is tapped with both; the member grid shares the width
// but has lower rows.
constexpr float kCellW = (236.0f - 3.0f) / 3.0f;
constexpr float kCellH = (288.0f - 15.0f) / 8.0f;
const std::string kTapLastTeam = Tap(41, 273);
const std::string kTapRedirection = Tap(158, 273);
const std::string kTapAdd = Tap(41, 302);
const std::string kTapSave = Tap(119, 302);
const std::string kTapExit = Tap(197, 302);
// Member i of the 3 x 10 grid.
std::string TapMember(int i) {
    // Members run down a column before moving right. The integer division and remainder come
    // first, then the half that aims at the middle of the cell: member 0 is tapped at 41, 15 and
    // member 10, the top of the second column, at 119, 15.
    return Tap(3 + static_cast<int>((i / 10 + 0.5f) * kCellW),
               3 + static_cast<int>((i % 10 + 0.5f) * 25.6f));
}

// Members fill the slots from 0 in the order given, while the last team is a set of flags indexed
// by employee id. Passing {2, 7} therefore flags employees 2 and 7, not the second and seventh
// member.
AssignedTeamRecord Block(std::initializer_list<int32_t> members,
                         std::initializer_list<int32_t> lastTeam = {}) {
    AssignedTeamRecord r;
    int32_t i = 0;
    for (int32_t m : members)
        r.SetMember(i++, m);
    for (int32_t id : lastTeam)
        r.SetLastTeamFlag(id, 1);
    return r;
}

// Slots past the count are left out, so a comparison also checks the count.
std::vector<int32_t> Members(const WorkTeam& team) {
    return std::vector<int32_t>(team.members, team.members + team.count);
}

// Members are two-byte values, low byte first, so slot 3 starts at byte 6. The flags follow from
// byte 400, two bytes apart, which puts employee 5 at 410, and the redirection comes after both at
// 800, where -1 reads as two 0xFF bytes.
TEST(WorkTeamRecords, Offsets) {
    AssignedTeamRecord r;
    r.SetMember(3, 0x0102);
    r.SetLastTeamFlag(5, 1);
    r.SetRedirection(-1);
    EXPECT_EQ(r.Bytes()[6], 0x02);
    EXPECT_EQ(r.Bytes()[7], 0x01);
    EXPECT_EQ(r.Bytes()[410], 1);
    EXPECT_EQ(r.Bytes()[800], 0xFF);
    EXPECT_EQ(r.Bytes()[801], 0xFF);
    EXPECT_EQ(r.GetMember(200), 0) << "outside the block reads nothing";
    TeamIdBlock ids;
    ids.SetId(199, 7);
    EXPECT_EQ(ids.Bytes()[398], 7);
}

// Take brings the reply within bounds before the rest of the screen uses it: a negative count
// becomes 0, a count above 200 becomes 200, and an id is pulled to the nearest of 0 and 199, so
// 250 turns into 199 and -5 into 0.
TEST(WorkTeamRules, ReceivedTeamIsBounded) {
    const struct {
        const char* what;
        int32_t count;
        AssignedTeamRecord block;
        std::vector<int32_t> members;
    } cases[] = {
        {"as received", 3, Block({4, 0, 9}), {4, 0, 9}},
        {"empty", 0, Block({4, 0, 9}), {}},
        {"a negative count", -3, Block({4}), {}},
        {"ids out of range", 2, Block({250, -5}), {199, 0}},
    };
    for (const auto& c : cases) {
        WorkTeam team;
        team.Take(c.count, c.block);
        EXPECT_EQ(Members(team), c.members) << c.what;
    }
    WorkTeam full;
    full.Take(600, Block({}));
    EXPECT_EQ(full.count, 200) << "a count above 200 reads the 200 slots only";
    EXPECT_FALSE(full.Add(3)) << "no room for a 201st member";
    EXPECT_EQ(full.count, 200);
}

TEST(WorkTeamRules, RemoveLastTeamAndAdd) {
    WorkTeam team;
    team.Take(3, Block({4, 0, 9}, {2, 7}));
    // Remove takes a position in the list, not an employee id: position 0 drops employee 4 and
    // keeps employee 0. The later members move up one slot.
    team.Remove(0);
    EXPECT_EQ(Members(team), (std::vector<int32_t>{0, 9}));
    EXPECT_EQ(team.members[2], 0) << "the freed slot is cleared";
    team.Remove(5);
    EXPECT_EQ(team.count, 2) << "a member past the count removes nothing";
    EXPECT_TRUE(team.Add(11));
    EXPECT_EQ(Members(team), (std::vector<int32_t>{0, 9, 11}));
    // The flagged employees replace the whole team, including the 11 just added, and come in
    // ascending id order because the flags carry no other order.
    team.UseLastTeam();
    EXPECT_EQ(Members(team), (std::vector<int32_t>{2, 7}));
    WorkTeam noLast;
    noLast.Take(2, Block({1, 2}));
    noLast.UseLastTeam();
    EXPECT_EQ(noLast.count, 0) << "no flag set empties the team";
}

// The arguments are the right, the default redirection 5, the member count and the redirection
// received. Without the right the answer is -1 before anything else counts. An empty team ignores
// what it received, and 0 is a real choice, so it must not be mistaken for nothing received.
TEST(WorkTeamRules, Redirection) {
    const struct {
        const char* what;
        bool may;
        int32_t count, received, expected;
    } cases[] = {
        {"without the right", false, 3, 2, -1}, {"an empty team takes the default", true, 0, 2, 5},
        {"the team's own", true, 3, 2, 2},      {"the workstation", true, 3, 0, 0},
        {"none received", true, 3, -1, 5},      {"out of range", true, 3, 32, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseTeamRedirection(c.may, 5, c.count, c.received), c.expected) << c.what;
}

TEST(WorkTeamRules, EmployeesOffered) {
    WorkTeam team;
    team.Take(2, Block({1, 4}));
    TeamIdBlock assignable;
    // The first three ids are 1, 3 and 300, and the 8s after them lie beyond the count of 3.
    // Employee 8 turning up among those offered would mean that the count was not respected.
    for (int32_t i = 0; i < 200; ++i)
        assignable.SetId(i, i < 3 ? std::vector<int32_t>{1, 3, 300}[static_cast<size_t>(i)] : 8);
    // The array starts uninitialised and is reused for three builds, so BuildAddFilter has to
    // write each entry. The second build would otherwise still show employees 3 and 199 from the
    // first.
    uint8_t filter[200];
    BuildAddFilter(team, true, 3, assignable, filter);
    std::vector<int32_t> offered;
    for (int32_t e = 0; e < 200; ++e)
        if (filter[e] == 1)
            offered.push_back(e);
    EXPECT_EQ(offered, (std::vector<int32_t>{3, 199})) << "members left out, 300 read as 199";
    BuildAddFilter(team, true, -4, assignable, filter);
    EXPECT_EQ(std::count(filter, filter + 200, 1), 0);
    // With the restriction off, the assignable list and its count of 0 do not matter: 200
    // employees less the two members leave 198.
    BuildAddFilter(team, false, 0, assignable, filter);
    EXPECT_EQ(std::count(filter, filter + 200, 1), 198) << "everybody but the members";
}

// The fixture works on the global employee table. It keeps copies of the rights byte and the
// manager's record, because tests change both in place and later tests would otherwise start from
// altered rights.
class WorkTeamScreen : public ReadingTest {
protected:
    void SetUp() override {
        ReadingTest::SetUp();
        m_rights = Profile().GetUInt8(27);
        m_record = g_employeeTable.GetEmployee(kSampleManager);
    }
    // The copies go back before the base class tears down, the reverse of the order in SetUp.
    void TearDown() override {
        Profile().SetUInt8(27, m_rights);
        g_employeeTable.GetEmployee(kSampleManager) = m_record;
        ReadingTest::TearDown();
    }
    JobProfileRecord& Profile() {
        return g_employeeTable.GetProfileTable().At(kSampleProfileManager);
    }
    // Runs the screen; with the link free, the notes logged so far are
    // counted first, so that Saved and Fetched give this run's only.
    void Run(const std::string& script, bool linkFree = true) {
        if (linkFree) {
            m_savedBefore = NotesOf("ASSIGNEMPLOYEE").size();
            m_fetchedBefore = NotesOf("GETASSIGNEDEMPLOYEES").size();
        }
        Script(script);
        RunCall([] {
            g_employeeTable.RunTeamAssignment(CEmployeeTable::kCurrent);
            return 0;
        });
    }
    // Notes are only appended during a run, so skipping the number counted beforehand leaves those
    // of the run.
    std::vector<std::string> After(const std::string& keyword, size_t before) {
        const std::vector<std::string> all = NotesOf(keyword);
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before),
                                        all.end());
    }
    std::vector<std::string> Saved() { return After("ASSIGNEMPLOYEE", m_savedBefore); }
    std::vector<std::string> Fetched() { return After("GETASSIGNEDEMPLOYEES", m_fetchedBefore); }
    size_t m_savedBefore = 0;
    size_t m_fetchedBefore = 0;
    uint8_t m_rights = 0;
    EmployeeRecord m_record;
};

TEST_F(WorkTeamScreen, SaveSendsWhatTheRightsAllow) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    EmployeeRecord& manager = g_employeeTable.GetEmployee(kSampleManager);
    manager.SetInt8(EmployeeRecord::kDepartment, 3);        // department 2
    manager.SetInt8(EmployeeRecord::kInventoryLocation, 2); // location 1
    // This is the operator's default and is used for an empty team. The sample team has three
    // members and its own redirection 2, which is why the saves below send 2 and not 1.
    manager.SetInt8(EmployeeRecord::kRedirection, 1);
    // Compared with 0x2F, the value 0x0D lacks bits 0x02 and 0x20, and department and location go
    // out as -1. The value 0x23 lacks 0x04 and 0x08, and there the redirection and the last-team
    // flag become -1. The member list is the same in each case.
    const struct {
        const char* what;
        uint8_t bits;
        const char* fields;
    } cases[] = {
        {"every right", 0x2F, "department 2 redirection 2 last 1 location 1"},
        {"no department, no location", 0x0D, "department -1 redirection 2 last 1 location -1"},
        {"no redirection, everybody offered", 0x23,
         "department 2 redirection -1 last -1 location 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Profile().SetUInt8(27, c.bits);
        Run(kTapSave);
        const std::vector<std::string> notes = Saved();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0], std::string("operator 5 count 3 members 0 2 6 ") + c.fields);
    }
    // The exact fields of the last case: the 400-byte members, then
    // department, redirection, last-team flag and location as int16.
    Profile().SetUInt8(27, 0x2F);
    Run(kTapSave);
    const std::vector<std::string> all = FieldsIn("ASSIGNEMPLOYEE");
    ASSERT_GE(all.size(), 5u);
    // The five fields are taken from the end, so the result does not depend on whether fields of
    // the earlier saves precede them.
    const std::vector<std::string> fields(all.end() - 5, all.end());
    // Each group of four digits is a two-byte id, low byte first: 0, 2, 6, then an empty slot. The
    // 800 digits are 400 bytes, which means that the 200 slots travel whatever the count.
    EXPECT_EQ(fields[0].substr(0, 16), "0000020006000000");
    EXPECT_EQ(fields[0].size(), 800u);
    EXPECT_EQ(fields[1], "0200");
    EXPECT_EQ(fields[2], "0200");
    EXPECT_EQ(fields[3], "0100");
    EXPECT_EQ(fields[4], "0100");
}

TEST_F(WorkTeamScreen, EditsTheTeam) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Profile().SetUInt8(27, 0x2F);
    Run("shot team_assignment\n" + kTapExit);
    ExpectShotIn("manager", "team_assignment");
    EXPECT_TRUE(Saved().empty()) << "Exit saves nothing";
    // Every script ends with Save, so the outcome is read from what reaches the server. Removing a
    // member and taking the last team ask for confirmation first, and refusing leaves 0 2 6
    // intact. A new employee is appended, so Paul's 1 comes after 6 and is not sorted in.
    const struct {
        const char* what;
        std::string script;
        const char* saved;
    } cases[] = {
        {"first of three removed", TapMember(0) + kYes + kTapSave, "count 2 members 2 6 "},
        {"removal refused", TapMember(0) + kNo + kTapSave, "count 3 members 0 2 6 "},
        {"last team", kTapLastTeam + kYes + kTapSave, "count 3 members 0 1 3 "},
        // Offered: the assignable list less the members, Paul (1) first.
        {"an employee added", kTapAdd + TapCell(0, 3, 15, kCellW, kCellH) + kTapSave,
         "count 4 members 0 2 6 1 "},
        {"redirection Pizza", kTapRedirection + TapPick2(2) + kTapSave,
         "count 3 members 0 2 6 department 4 redirection 3 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the sample's team.
        StartServer("", LocalTime(2026, 12, 15, 12, 0));
        Run(c.script);
        const std::vector<std::string> notes = Saved();
        ASSERT_EQ(notes.size(), 1u);
        const std::string expected = std::string("operator 5 ") + c.saved;
        // Only the start of the note is compared, up to what the case is about. The space that
        // ends the expected text closes the last id, so "2 6 " cannot match a note with 2 60.
        EXPECT_EQ(notes[0].substr(0, expected.size()), expected);
    }
}

// The server is told what size of team to send. The screen shows fewer members than a team may
// have, so the 45-member case guards against saving just the visible ones, and the 600-member case
// checks that Add does nothing once 200 slots are taken.
TEST_F(WorkTeamScreen, TeamsAsTheServerSendsThem) {
    g_employeeTable.GetEmployee(kSampleManager).SetInt8(EmployeeRecord::kRedirection, 1);
    std::string members45;
    for (int32_t i = 0; i < 45; ++i)
        members45 += " " + std::to_string(i);
    const struct {
        const char* what;
        const char* control;
        uint8_t bits;
        std::string script;
        std::string saved;
    } cases[] = {
        {"45 members: 30 shown, all saved", "assigned-team 45\n", 0x2F, kTapSave,
         "count 45 members" + members45 + " department"},
        {"an empty team takes the default redirection", "assigned-team 0\n", 0x2F, kTapSave,
         "count 0 members department 4 redirection 1 "},
        {"no redirection right: hidden and -1", "", 0x2B, kTapRedirection + kTapSave,
         "count 3 members 0 2 6 department 4 redirection -1 "},
        {"600 received, 200 kept, no Add", "assigned-team 600\n", 0x2F, kTapAdd + kTapSave,
         "count 200 members 0 1 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartServer(c.control, LocalTime(2026, 12, 15, 12, 0));
        Profile().SetUInt8(27, c.bits);
        Run(c.script);
        // One fetch per run is expected, even where the script taps Add on a full team.
        EXPECT_EQ(Fetched().size(), 1u) << "no list asked";
        const std::vector<std::string> notes = Saved();
        ASSERT_EQ(notes.size(), 1u);
        const std::string expected = "operator 5 " + c.saved;
        EXPECT_EQ(notes[0].substr(0, expected.size()), expected);
    }
}

TEST_F(WorkTeamScreen, AssignmentThatCannotBeOpenedKeepsTheScreen) {
    StartServer("", LocalTime(2026, 12, 15, 12, 0));
    Profile().SetUInt8(27, 0x2F);
    IdleLinkHold hold;
    // The list of button texts is shared between tests. Emptying it first lets the check after the
    // run prove that the refused Save put up no message.
    RecordingButton::Texts().clear();
    // The first Save cannot open its request; the screen stays, and the
    // second Save, with the link free again, sends the team once.
    Run(kIdle + kTapSave + "shot team_assignment\n" + kIdle + kTapSave);
    ExpectShotIn("manager", "team_assignment");
    EXPECT_TRUE(RecordingButton::Texts().empty());
    const std::vector<std::string> notes = Saved();
    ASSERT_EQ(notes.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a test for a
    // prefix.
    EXPECT_EQ(notes[0].rfind("operator 5 count 3 members 0 2 6 ", 0), 0u) << notes[0];
}

TEST_F(WorkTeamScreen, FailedAssignmentAndUnopenedRequests) {
    StartServer("assign-failed 1\n", LocalTime(2026, 12, 15, 12, 0));
    Profile().SetUInt8(27, 0x2F);
    // Enter answers the failure message. The request itself did reach the server, so one save is
    // noted although the assignment failed.
    Run(kTapSave + kEnter);
    ASSERT_EQ(RecordingButton::Texts().size(), 1u);
    EXPECT_EQ(RecordingButton::Texts()[0].rfind("Assignation ", 0), 0u) << "Assignation failed";
    EXPECT_EQ(Saved().size(), 1u);
    // A team that cannot be fetched ends the screen at once.
    RecordingButton::Texts().clear();
    // Run is called below with the link taken and skips its counting, so both counters are set
    // here, before the request is opened.
    m_savedBefore = NotesOf("ASSIGNEMPLOYEE").size();
    m_fetchedBefore = NotesOf("GETASSIGNEDEMPLOYEES").size();
    ASSERT_EQ(g_serverLink->OpenRequest("TESTECHO", 1, 2), 1);
    // The script is empty because the screen must end without any input when its team cannot be
    // fetched.
    Run("", false);
    g_serverLink->CloseRequest();
    EXPECT_TRUE(RecordingButton::Texts().empty());
    EXPECT_TRUE(Fetched().empty());
    EXPECT_TRUE(Saved().empty());
}

} // namespace
