// The keywords of the delivery topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetCallerIdLines(CSession& session);
bool HandleGetClient(CSession& session);
bool HandleCheckClient(CSession& session);
bool HandleFindClientMulti(CSession& session);
bool HandleNewClient(CSession& session);
bool HandlePutClient(CSession& session);
bool HandleSearchStreet(CSession& session);
bool HandleCentralRequest(CSession& session);
bool HandleCentralQuery(CSession& session);
bool HandleIsDispatch(CSession& session);
bool HandleForcedPrint(CSession& session);

namespace {

constexpr CommandEntry kDeliveryCommands[] = {
    {"GETCALLERIDLINES", HandleGetCallerIdLines},
    {"GETCLIENT", HandleGetClient},
    {"CHECKCLIENT", HandleCheckClient},
    {"FINDCLIENTMULTI", HandleFindClientMulti},
    {"NEWCLIENT", HandleNewClient},
    {"PUTCLIENT", HandlePutClient},
    {"RECHERCHERUE", HandleSearchStreet},
    {"DELIVERYCENTRALREQUEST", HandleCentralRequest},
    {"DELIVERYCENTRALQUERY", HandleCentralQuery},
    {"ISDISPATCH", HandleIsDispatch},
    {"FORCEDPRINT", HandleForcedPrint},
};

} // namespace

const CommandTable g_deliveryCommands = MakeCommandTable(kDeliveryCommands);
