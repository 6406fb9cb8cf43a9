#pragma once
// The members of a tip team with the points of their job-profile groups, as
// the tip team screen and the declaration slip count them.
#include "manager/TipRecords.h"

#include <cstdint>
#include <vector>

struct TipTeamMembers {
    std::vector<int32_t> members; // employee ids, in slot order
    std::vector<int32_t> points;  // the points of each member's group
    int32_t total = 0;
};

// The members of the used slots; withoutPoints keeps those whose group has no
// points (the screen lists them, the slip gives them no section).
TipTeamMembers ListTipTeamMembers(const TipTeamRecord& team, bool withoutPoints);
// A member's share in whole percent, truncated; 0 when the total is 0.
int32_t TipTeamShare(int32_t points, int32_t total);
// The tip percentage of a declaration: "%.01f%%" of the cash and charged tips
// over the net sales less the no-contribution sales and discount (in
// float32), "- - -" when that base is 0.
const char* FormatTipPercentage(const DeclarationRecord& record, double chargedTips);
