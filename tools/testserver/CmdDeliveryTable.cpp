// The keywords of the delivery topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Binds each delivery keyword to the function that carries out its exchange on the session. The
// handlers are declared here by hand, so a signature that drifts from the definition in parameters
// shows up only at link time. They stay outside the unnamed namespace, since inside it they would
// name different functions, local to this file.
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
bool HandleGetDispatch(CSession& session);
bool HandleReleaseDispatch(CSession& session);
bool HandleTagUntag(CSession& session);
bool HandleSetZone(CSession& session);
bool HandleSetTime(CSession& session);
bool HandleSearchDeliveryList(CSession& session);
bool HandleSearchDispatchNumber(CSession& session);
bool HandleGetZones(CSession& session);
bool HandlePutDispatch(CSession& session);
bool HandleCancelDriver(CSession& session);
bool HandleRebuildDelivery(CSession& session);
bool HandleDepartDriver(CSession& session);
bool HandleArriveDriver(CSession& session);

namespace {

// The string is what selects a row, and it need not resemble the handler's name: "RECHERCHERUE"
// runs HandleSearchStreet and "GETZONAGE" runs HandleGetZones. A handler can be renamed freely,
// but a changed string changes the protocol.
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
    {"GETDISPATCH", HandleGetDispatch},
    {"RELEASEDISPATCH", HandleReleaseDispatch},
    {"TAGUNTAG", HandleTagUntag},
    {"SETZONE", HandleSetZone},
    {"SETTIME", HandleSetTime},
    {"SEARCHDELIVERYLIST", HandleSearchDeliveryList},
    {"SEARCHDISPATCHNUMERO", HandleSearchDispatchNumber},
    {"GETZONAGE", HandleGetZones},
    {"PUTDISPATCH", HandlePutDispatch},
    {"CANCELCHAUFFEUR", HandleCancelDriver},
    {"REBUILDDELIVERY", HandleRebuildDelivery},
    {"DEPARTCHAUFFEUR", HandleDepartDriver},
    {"ARRIVEECHAUFFEUR", HandleArriveDriver},
};

} // namespace

// A const at namespace scope is local to its file unless an extern declaration comes first, so
// other files can link to this table only with such a declaration in sight here.
const CommandTable g_deliveryCommands = MakeCommandTable(kDeliveryCommands);
