/*
 * Fills tip and work team records with fixed sample data. Each builder clears the caller's record
 * before writing, then sets values by employee, so the same arguments give the same contents. The
 * two list builders also return how many entries they placed, since the entries are packed from
 * position 0.
 */
#include "sampledata/SampleTips.h"

#include "sampledata/SampleStaff.h"

#include <initializer_list>

void BuildSampleDeclaration(int32_t employee, DeclarationRecord& r) {
    r.Clear();
    // The unused runs: 0..11, 40..47, 50..57 and 62..64.
    for (int32_t i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 44, 45, 46, 47, 50, 51, 52, 53, 54, 55,
                      56, 57, 62, 63, 64})
        r.SetUInt8(static_cast<size_t>(i), static_cast<uint8_t>(0xA0 + i));
    // These four bytes complete the run 40..47 that the pattern above starts only at 44.
    r.SetFloat(40, 3.5f);
    r.SetFloat(DeclarationRecord::kNetSales, kSampleDeclarationNetSales);
    if (employee == kSampleWaiter)
        r.SetFloat(DeclarationRecord::kTransfersIn, kSampleDeclarationTransfersIn);
    if (employee == kSampleWaiterWithPassword)
        r.SetInt32(DeclarationRecord::kTime, kSampleDeclarationTime);
    if (employee == kSampleManager)
        r.SetInt8(DeclarationRecord::kTeamFlag, 1);
}

void BuildSampleTipTeam(int32_t leader, TipTeamRecord& team) {
    team.Clear();
    team.SetPoints(kSampleGroupWaiters, 2);
    team.SetPoints(kSampleGroupCashiers, 1);
    team.SetPoints(kSampleGroupManagers, 1);
    // The cast keeps the low eight bits: byte 480 holds 0xE0, and the values restart from 0 at
    // byte 512.
    for (int32_t i = 480; i < TipTeamRecord::kSize; ++i)
        team.SetUInt8(static_cast<size_t>(i), static_cast<uint8_t>(i));
    if (leader != kSampleWaiter && leader != kSampleManager)
        return;
    // Slots hold the employee number plus one, unlike the work team below, which stores plain
    // numbers.
    team.SetSlot(0, kSampleWaiter + 1);
    team.SetSlot(1, kSampleCashier + 1);
    team.SetSlot(2, kSampleManager + 1);
}

int32_t BuildSampleWorkTeam(AssignedTeamRecord& team) {
    team.Clear();
    int32_t count = 0;
    for (int32_t id : {kSampleWaiter, kSampleCashier, kSampleBartender})
        team.SetMember(count++, id);
    // These flags are indexed by employee number, not by position in the team.
    for (int32_t id : {kSampleWaiter, kSampleWaiterWithPassword, kSampleDeliveryWaiter})
        team.SetLastTeamFlag(id, 1);
    team.SetRedirection(2);
    return count;
}

int32_t BuildSampleAssignableEmployees(TeamIdBlock& ids) {
    ids.Clear();
    int32_t count = 0;
    for (int32_t id : {kSampleWaiter, kSampleWaiterWithPassword, kSampleCashier,
                       kSampleDeliveryWaiter, kSampleOtherStation, kSampleBartender,
                       kSampleTrainee, kSampleDriver})
        ids.SetId(count++, id);
    return count;
}
