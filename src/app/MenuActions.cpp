#include "app/MenuActions.h"
#include "display/MessageBox.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

// The menu actions are not available yet: the pass shows so and its choice
// becomes 0, so that a pass taken for the employee then logs him out.
void RunMenuAction(MenuPass& pass) {
    ShowMessageRes(kResNotAvailable, -1);
    pass.choice = kChoiceNone;
}
