#pragma once
// The sample tip declarations the test server keeps, one per employee. The
// bytes the station does not use hold a pattern so that an echo can be told
// from zeros. Marie has not declared and has 12.00 received from others;
// Paul declared at kSampleDeclarationTime; the manager declares for a tip
// team. The tip teams of Marie and of the manager hold Marie (waiters' group
// 0, 2 points), Sophie (cashiers' group 1, 1 point) and the manager (group
// 2, 1 point); every other leader's team is empty with the same points.
#include "manager/TipRecords.h"
#include "manager/WorkTeam.h"

#include <cstdint>

constexpr int32_t kSampleDeclarationTime = 1797300000;
constexpr float kSampleDeclarationTransfersIn = 12.00f;
constexpr float kSampleDeclarationNetSales = 640.25f;

constexpr int32_t kSampleGroupWaiters = 0;
constexpr int32_t kSampleGroupCashiers = 1;
constexpr int32_t kSampleGroupManagers = 2;

void BuildSampleDeclaration(int32_t employee, DeclarationRecord& record);
void BuildSampleTipTeam(int32_t leader, TipTeamRecord& team);

// The manager's work team: Marie, Sophie and Sam, redirected to "Bar
// principal" (2); his last team was Marie, Paul and Luc. Returns the count.
int32_t BuildSampleWorkTeam(AssignedTeamRecord& team);
// The employees an operator may assign: every named employee but the
// managers and those never identified. Returns the count.
int32_t BuildSampleAssignableEmployees(TeamIdBlock& ids);
