// The work teams of the team operators. The server keeps one team per
// operator for its whole run, starting from the sample's (the manager's) or
// empty. "GETASSIGNEDEMPLOYEES" (0, operator) answers the kept team;
// (operator, -1) the employees he may assign. "ASSIGNEMPLOYEE" notes every
// field and keeps the members.
// Switches: "assigned-team N" answers a team of N members (ids 0, 1, ...;
// N may lie outside 0..200 to try the station's bounds), "assignable-count
// N" the count of the assignable list, "assign-failed N" the failed byte.
#include "Commands.h"
#include "Session.h"
#include "sampledata/SampleStaff.h"
#include "sampledata/SampleTips.h"

#include <map>
#include <string>

namespace {

struct KeptTeam {
    int32_t count = 0;
    AssignedTeamRecord block;
};

KeptTeam& Kept(int32_t op) {
    static std::map<int32_t, KeptTeam> kept;
    auto found = kept.find(op);
    if (found == kept.end()) {
        found = kept.emplace(op, KeptTeam()).first;
        if (op == kSampleManager)
            found->second.count = BuildSampleWorkTeam(found->second.block);
    }
    return found->second;
}

} // namespace

bool HandleGetAssignedEmployees(CSession& session) {
    if (session.B() == -1) {
        TeamIdBlock ids;
        int16_t count = static_cast<int16_t>(BuildSampleAssignableEmployees(ids));
        count = static_cast<int16_t>(session.Switch("assignable-count", count));
        session.Note("assignable of " + std::to_string(session.A()) + " count " +
                     std::to_string(count));
        return session.SendField(&count, 2) && session.SendField(ids.Bytes(), TeamIdBlock::kSize);
    }
    KeptTeam team = Kept(session.B());
    const int64_t size = session.Switch("assigned-team", -1);
    if (size != -1) {
        team.count = static_cast<int32_t>(size);
        for (int32_t i = 0; i < AssignedTeamRecord::kSlots; ++i)
            team.block.SetMember(i, i < size ? i : 0);
    }
    int16_t count = static_cast<int16_t>(team.count);
    session.Note("team of " + std::to_string(session.B()) + " count " + std::to_string(count) +
                 " redirection " + std::to_string(team.block.GetRedirection()));
    return session.SendField(&count, 2) &&
           session.SendField(team.block.Bytes(), AssignedTeamRecord::kSize);
}

bool HandleAssignEmployee(CSession& session) {
    TeamIdBlock members;
    int16_t fields[4] = {};
    if (!session.ReceiveField(members.Bytes(), TeamIdBlock::kSize))
        return false;
    for (int16_t& f : fields)
        if (!session.ReceiveField(&f, 2))
            return false;
    const int32_t count = session.A();
    std::string note =
        "operator " + std::to_string(session.B()) + " count " + std::to_string(count) + " members";
    for (int32_t i = 0; i < count && i < TeamIdBlock::kSlots; ++i)
        note += " " + std::to_string(members.GetId(i));
    note += " department " + std::to_string(fields[0]) + " redirection " +
            std::to_string(fields[1]) + " last " + std::to_string(fields[2]) + " location " +
            std::to_string(fields[3]);
    session.Note(note);
    if (session.B() >= 0 && session.B() < 200 && count >= 0 && count <= 200) {
        KeptTeam& team = Kept(session.B());
        team.count = count;
        for (int32_t i = 0; i < TeamIdBlock::kSlots; ++i)
            team.block.SetMember(i, members.GetId(i));
        if (fields[1] >= 0)
            team.block.SetRedirection(fields[1]);
    }
    const uint8_t failed = static_cast<uint8_t>(session.Switch("assign-failed", 0));
    return session.SendField(&failed, 1);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kWorkTeamSwitches[] = {
    {"assigned-team", "N", "the work team's lists and failure byte"},
    {"assignable-count", "N", nullptr},
    {"assign-failed", "N", nullptr},
};
const CSwitchRegistration kWorkTeamSwitchesRegistration("CmdWorkTeam", kWorkTeamSwitches);
