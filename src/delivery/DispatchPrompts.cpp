// The dispatch memory's answer about an order, and the prompt before an
// order on the dispatch is printed.
#include "delivery/Dispatch.h"

#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/MessageBoxDialog.h"

namespace {
constexpr int16_t kInMemory = 0;
constexpr int16_t kDelivered = -1;
// The answer a reply leaves unchanged: not on the dispatch.
constexpr int16_t kNotOnDispatch = 99;

// The "ISDISPATCH" answer; false when the request cannot be opened.
bool AskDispatch(int32_t orderNumber, int16_t* answer) {
    *answer = kNotOnDispatch;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("ISDISPATCH", static_cast<int16_t>(orderNumber), 0) == 0)
        return false;
    g_serverLink->ReceiveBlock(answer, sizeof *answer);
    g_serverLink->CloseRequest();
    return true;
}
} // namespace

int32_t IsOrderOnDispatch(int32_t orderNumber) {
    int16_t answer = kNotOnDispatch;
    return AskDispatch(orderNumber, &answer) && answer == kInMemory ? 1 : 0;
}

int32_t ShowDispatchPrompt(int32_t orderNumber, int32_t mayForce) {
    int16_t answer = kNotOnDispatch;
    if (!AskDispatch(orderNumber, &answer))
        return 0;
    if (answer == kDelivered) {
        ShowMessageRes(kResAlreadyDelivered, -1);
        return 0;
    }
    if (answer != kInMemory)
        return 1;
    if (mayForce == 0) {
        ShowMessageRes(kResInMemory, -1);
        return 0;
    }
    CMessageBox box(0, kResPrintAnyway);
    if (box.Run() == 1 && g_serverLink != nullptr &&
        g_serverLink->OpenRequest("FORCEDPRINT", static_cast<int16_t>(orderNumber), 0) != 0)
        g_serverLink->CloseRequest();
    return 0;
}
