// The work team's rules and its two requests.
#include "manager/WorkTeam.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"

#include <cstring>
#include <initializer_list>

namespace {

// Out-of-range ids are moved to the nearest end, not rejected: -1 becomes 0 and 250 becomes 199.
int32_t ClampId(int32_t id) {
    return ClampInt(0, id, WorkTeam::kMax - 1);
}

int32_t ClampCount(int32_t count) {
    return ClampInt(0, count, WorkTeam::kMax);
}

} // namespace

// The count is bounded first because the loop uses it to zero the slots past the last member. The
// last-team flags are indexed by employee id, so all 200 are taken whatever the count.
void WorkTeam::Take(int32_t receivedCount, const AssignedTeamRecord& block) {
    count = ClampCount(receivedCount);
    for (int32_t i = 0; i < kMax; ++i) {
        members[i] = static_cast<int16_t>(i < count ? ClampId(block.GetMember(i)) : 0);
        lastTeam[i] = static_cast<int16_t>(block.GetLastTeamFlag(i));
    }
}

void WorkTeam::Remove(int32_t i) {
    if (i < 0 || i >= count)
        return;
    // Stops one short of the end so that k + 1 stays inside the array; removing index 0 from 4, 7,
    // 9 leaves 7, 9, 0.
    for (int32_t k = i; k + 1 < kMax; ++k)
        members[k] = members[k + 1];
    members[kMax - 1] = 0;
    --count;
}

void WorkTeam::UseLastTeam() {
    count = 0;
    std::memset(members, 0, sizeof members);
    for (int32_t id = 0; id < kMax; ++id)
        if (lastTeam[id] == 1)
            members[count++] = static_cast<int16_t>(id);
}

// Does not look for duplicates; BuildAddFilter is what takes present members out of the choice.
bool WorkTeam::Add(int32_t id) {
    if (count >= kMax)
        return false;
    members[count++] = static_cast<int16_t>(ClampId(id));
    return true;
}

// Unused entries stay 0, which is also a valid employee id, so only the count sent with the
// request tells them apart.
void WorkTeam::FillMembers(TeamIdBlock& out) const {
    out.Clear();
    for (int32_t i = 0; i < count; ++i)
        out.SetId(i, members[i]);
}

int32_t ChooseTeamRedirection(bool mayRedirect, int32_t operatorDefault, int32_t receivedCount,
                              int32_t received) {
    if (!mayRedirect)
        return -1;
    // With 3 members a received 12 is used; with no members, or a received 32, the operator's
    // default applies.
    if (receivedCount > 0 && received >= 0 && received <= 31)
        return received;
    return operatorDefault;
}

void BuildAddFilter(const WorkTeam& team, bool onlyAssignable, int32_t assignableCount,
                    const TeamIdBlock& assignable, uint8_t* filter) {
    std::memset(filter, onlyAssignable ? 0 : 1, WorkTeam::kMax);
    if (onlyAssignable) {
        const int32_t n = ClampCount(assignableCount);
        for (int32_t i = 0; i < n; ++i)
            filter[ClampId(assignable.GetId(i))] = 1;
    }
    // Runs last so that a member is excluded even when the assignable ids name them.
    for (int32_t i = 0; i < team.count; ++i)
        filter[ClampId(team.members[i])] = 0;
}

namespace {

// "GETASSIGNEDEMPLOYEES" (a, b): the count, then the block.
bool ReceiveAssigned(int32_t a, int32_t b, int32_t& count, uint8_t* block, int32_t size) {
    // Both outputs are emptied before the link is tried, so a failed request leaves no old data
    // behind.
    count = 0;
    std::memset(block, 0, static_cast<size_t>(size));
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETASSIGNEDEMPLOYEES", static_cast<int16_t>(a),
                                  static_cast<int16_t>(b)) == 0)
        return false;
    int16_t received = 0;
    g_serverLink->ReceiveBlock(&received, 2);
    g_serverLink->ReceiveBlock(block, size);
    g_serverLink->CloseRequest();
    // Passed on as received, possibly negative or above 200; Take and BuildAddFilter bound it
    // before use.
    count = received;
    return true;
}

} // namespace

bool FetchWorkTeam(int32_t operatorId, int32_t& count, AssignedTeamRecord& block) {
    return ReceiveAssigned(0, operatorId, count, block.Bytes(), AssignedTeamRecord::kSize);
}

bool FetchAssignableEmployees(int32_t operatorId, int32_t& count, TeamIdBlock& ids) {
    return ReceiveAssigned(operatorId, -1, count, ids.Bytes(), TeamIdBlock::kSize);
}

// The count travels in the request itself, then come the member block, the four fields and the
// one-byte reply, in that fixed order.
int32_t SendWorkTeam(int32_t operatorId, const WorkTeam& team, const TeamAssignment& fields) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("ASSIGNEMPLOYEE", static_cast<int16_t>(team.count),
                                  static_cast<int16_t>(operatorId)) == 0)
        return -1;
    TeamIdBlock members;
    team.FillMembers(members);
    g_serverLink->SendBlock(members.Bytes(), TeamIdBlock::kSize);
    for (int32_t v :
         {fields.department, fields.redirection, fields.lastTeamFlag, fields.inventoryLocation}) {
        // Narrowed first because exactly two bytes of each field are sent; -1 remains -1.
        const int16_t field = static_cast<int16_t>(v);
        g_serverLink->SendBlock(&field, 2);
    }
    uint8_t failed = 0;
    g_serverLink->ReceiveBlock(&failed, 1);
    g_serverLink->CloseRequest();
    // The byte is unsigned, so a reply is 0..255 and cannot be mistaken for the -1 of an unopened
    // request.
    return failed;
}
