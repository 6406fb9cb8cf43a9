#include "base/MessageHook.h"

#include <cstdio>

namespace {
ShowMessageHook g_showMessage = nullptr;
}

void SetShowMessageHook(ShowMessageHook hook) {
    g_showMessage = hook;
}

int32_t ShowBaseMessage(const char* text, int32_t timeoutSeconds) {
    if (g_showMessage != nullptr)
        return g_showMessage(text, timeoutSeconds);
    // No message box yet (before the display starts, or in tools): the text
    // still reaches whoever runs the program.
    std::fprintf(stderr, "%s\n", text != nullptr ? text : "");
    return 1;
}
