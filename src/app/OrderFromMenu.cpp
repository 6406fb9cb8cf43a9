#include "app/MenuActions.h"
#include "display/MessageBox.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

// Opening an order from the menu is not available yet: the pass shows so and
// opens nothing.
void OpenOrderFromMenu(MenuPass& pass) {
    (void)pass;
    ShowMessageRes(kResNotAvailable, -1);
}
