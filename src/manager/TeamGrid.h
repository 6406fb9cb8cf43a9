#pragma once
// The buttons of the team screens: member i in column i / 10 and row i % 10
// of a 3 x 10 grid over x 3..236, y 3..259, left-aligned; and the commands.
#include <cstdint>
#include <memory>

class CButton;
class CPanel;

constexpr int32_t kTeamGridMembers = 30;

// Builds and draws the button of member i (0..29).
std::unique_ptr<CButton> MakeTeamMemberButton(int32_t i, const char* label, CPanel* parent);
// Builds a command button of the team screens in UI colours 290 / 291, drawn
// when shown, else hidden.
std::unique_ptr<CButton> MakeTeamCommandButton(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                               const char* label, bool shown, CPanel* parent);
