// The keywords of the payments topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleEftQuery(CSession& session);
bool HandleEftResult(CSession& session);
bool HandleEftTrx(CSession& session);
bool HandleEftPreAuth(CSession& session);
bool HandleEftPreAuthSimple(CSession& session);
bool HandleEftIncomplete(CSession& session);
bool HandleLockBillTable(CSession& session);
bool HandleEftChangeInvoice(CSession& session);
bool HandleSmartCardQuery(CSession& session);
bool HandleSmartCardResult(CSession& session);
bool HandleSmartCardTrx(CSession& session);

namespace {

constexpr CommandEntry kCommands[] = {
    {"AFFECTEFTCHANGEINVOICE", HandleEftChangeInvoice},
    {"EFTQUERY", HandleEftQuery},
    {"GETEFTINCOMPLETETRX", HandleEftIncomplete},
    {"GETEFTPREAUTHORISATION", HandleEftPreAuth},
    {"GETEFTRESULT", HandleEftResult},
    {"GETEFTTRX", HandleEftTrx},
    {"GETSIMPLEEFTPREAUTVIAREF", HandleEftPreAuthSimple},
    {"GETSMARTCARDCHARGERESULT", HandleSmartCardResult},
    {"GETSMARTCARDCHARGETRX", HandleSmartCardTrx},
    {"LOCKFACTURETABLE", HandleLockBillTable},
    {"SMARTCARDCHARGEQUERY", HandleSmartCardQuery},
};

} // namespace

const CommandTable g_paymentsCommands = MakeCommandTable(kCommands);
