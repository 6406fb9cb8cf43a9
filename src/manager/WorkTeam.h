#pragma once
// The work team of a team operator: the employees who serve under them, the
// last team's members and the redirection the team takes, as the server
// sends them with "GETASSIGNEDEMPLOYEES" and takes them back with
// "ASSIGNEMPLOYEE", and the rules of the team screen over them.
#include "link/ByteRecord.h"

#include <cstdint>

// The reply block of the current team: member ids, the last team's flag of
// every employee id and the team's redirection.
class AssignedTeamRecord : public CByteRecord<802> {
public:
    static constexpr int32_t kSlots = 200;
    static constexpr int32_t kLastTeam = 400;
    static constexpr int32_t kRedirection = 800;

    int32_t GetMember(int32_t i) const {
        return i < 0 || i >= kSlots ? 0 : GetInt16(static_cast<size_t>(i) * 2);
    }
    void SetMember(int32_t i, int32_t id) {
        if (i >= 0 && i < kSlots)
            SetInt16(static_cast<size_t>(i) * 2, static_cast<int16_t>(id));
    }
    int32_t GetLastTeamFlag(int32_t id) const {
        return id < 0 || id >= kSlots ? 0 : GetInt16(static_cast<size_t>(kLastTeam + id * 2));
    }
    void SetLastTeamFlag(int32_t id, int32_t flag) {
        if (id >= 0 && id < kSlots)
            SetInt16(static_cast<size_t>(kLastTeam + id * 2), static_cast<int16_t>(flag));
    }
    int32_t GetRedirection() const { return GetInt16(kRedirection); }
    void SetRedirection(int32_t v) { SetInt16(kRedirection, static_cast<int16_t>(v)); }
};
static_assert(AssignedTeamRecord::kSize == 802);

// The employee ids the operator may take into the team, and the 400-byte
// member block "ASSIGNEMPLOYEE" sends.
class TeamIdBlock : public CByteRecord<400> {
public:
    static constexpr int32_t kSlots = 200;

    int32_t GetId(int32_t i) const {
        return i < 0 || i >= kSlots ? 0 : GetInt16(static_cast<size_t>(i) * 2);
    }
    void SetId(int32_t i, int32_t id) {
        if (i >= 0 && i < kSlots)
            SetInt16(static_cast<size_t>(i) * 2, static_cast<int16_t>(id));
    }
};
static_assert(TeamIdBlock::kSize == 400);

// The team the screen edits. Counts stay within 0..200 and ids within
// 0..199, whatever the server sent, so that they can index names and flags.
struct WorkTeam {
    static constexpr int32_t kMax = 200;

    int32_t count = 0;
    int16_t members[kMax] = {};
    int16_t lastTeam[kMax] = {};
    int32_t redirection = -1;

    // Takes the received count and block; the redirection is left to
    // ChooseRedirection.
    void Take(int32_t receivedCount, const AssignedTeamRecord& block);
    // Removes member i; the following members move up and the last slot is
    // cleared.
    void Remove(int32_t i);
    // The members become every employee id whose last-team flag is 1, in id
    // order.
    void UseLastTeam();
    // Appends an employee (clamped into 0..199) while there is room.
    bool Add(int32_t id);
    // The members as "ASSIGNEMPLOYEE" sends them.
    void FillMembers(TeamIdBlock& out) const;
};

// The team's redirection: -1 without the operator's redirection right;
// otherwise the operator's default, or the received one when the team is
// not empty and it names a redirection (0..31).
int32_t ChooseTeamRedirection(bool mayRedirect, int32_t operatorDefault, int32_t receivedCount,
                              int32_t received);

// The 200-byte filter of the employee list: 1 for every employee the operator
// may add (the first count of the assignable ids, each clamped into 0..199,
// when onlyAssignable; everybody otherwise), less the team's members.
void BuildAddFilter(const WorkTeam& team, bool onlyAssignable, int32_t assignableCount,
                    const TeamIdBlock& assignable, uint8_t* filter);

// The fields "ASSIGNEMPLOYEE" sends after the members.
struct TeamAssignment {
    int32_t department = -1;
    int32_t redirection = -1;
    int32_t lastTeamFlag = -1;
    int32_t inventoryLocation = -1;
};

// "GETASSIGNEDEMPLOYEES" (0, operator): the received count (not yet bounded)
// and block. False when the request could not be opened.
bool FetchWorkTeam(int32_t operatorId, int32_t& count, AssignedTeamRecord& block);
// "GETASSIGNEDEMPLOYEES" (operator, -1): the ids the operator may assign.
// False when the request could not be opened (nobody is then offered).
bool FetchAssignableEmployees(int32_t operatorId, int32_t& count, TeamIdBlock& ids);
// "ASSIGNEMPLOYEE" (count, operator): the members and the four fields. The
// failed byte received (0 = done), or -1 when the request could not be
// opened.
int32_t SendWorkTeam(int32_t operatorId, const WorkTeam& team, const TeamAssignment& fields);
