#pragma once
// The message box belongs to the display folder; base reaches it through this
// hook, which the application binds at start-up to ShowMessage. Unbound, the
// text goes to stderr.
#include <cstdint>

using ShowMessageHook = int32_t (*)(const char* text, int32_t timeoutSeconds);
void SetShowMessageHook(ShowMessageHook hook);

// Shows the text in the message box; timeoutSeconds <= 0 waits for the user.
int32_t ShowBaseMessage(const char* text, int32_t timeoutSeconds);
