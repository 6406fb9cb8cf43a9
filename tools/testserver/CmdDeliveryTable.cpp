// The keywords of the delivery topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetCallerIdLines(CSession& session);

namespace {

constexpr CommandEntry kDeliveryCommands[] = {
    {"GETCALLERIDLINES", HandleGetCallerIdLines},
};

} // namespace

const CommandTable g_deliveryCommands = MakeCommandTable(kDeliveryCommands);
