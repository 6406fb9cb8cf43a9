// The keywords of the payments topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Binds the payment keywords to the functions that answer them, for bank cards, smart cards, rooms
// and club members. The handlers are declared here by hand and defined elsewhere, so a changed
// parameter list shows up at link time. The constant array pairs each keyword with a handler's
// address, and the exported table is built from that array.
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
bool HandleCheckRoom(CSession& session);
bool HandleRoomResult(CSession& session);
bool HandleChargeRoom(CSession& session);
bool HandleGetClubMember(CSession& session);
bool HandlePutClubMember(CSession& session);
bool HandleChangeMemberCode(CSession& session);
// Declared outside the unnamed namespace below: inside it, this would name a different function,
// local to this file, and the link would fail.
bool HandlePayClubMember(CSession& session);
bool HandleTransferPrepaid(CSession& session);
bool HandleMemberReport(CSession& session);
bool HandleSearchMembers(CSession& session);
bool HandleChargeClubMember(CSession& session);
bool HandlePrepaidClubMember(CSession& session);
// Four result keywords share this one handler, so a change to it reaches the check, member, report
// and search polls alike.
bool HandleMemberPoll(CSession& session);
bool HandleMemberCategories(CSession& session);

namespace {

// Keywords and handlers are not one to one: CHARGECLUBMEMBER, CHGCHARGECLUBMEMBER and
// VOIDCHARGECLUBMEMBER all reach HandleChargeClubMember, which gets only the session as its
// argument. A new keyword needs its row here, and a new handler a declaration above as well.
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
    {"CHECKCHAMBRE", HandleCheckRoom},
    {"GETCHAMBRERESULT", HandleRoomResult},
    {"CHARGECHAMBRE", HandleChargeRoom},
    {"GETCLUBMEMBER", HandleGetClubMember},
    {"PUTCLUBMEMBER", HandlePutClubMember},
    {"CHGMEMBERID", HandleChangeMemberCode},
    {"PAYCLUBMEMBER", HandlePayClubMember},
    {"PAYPREPAIDCLUBMEMBER", HandlePayClubMember},
    {"PAYPREPAIDTRANSFERMEMBER", HandleTransferPrepaid},
    {"RAPPORTPERIODEMEMBRE", HandleMemberReport},
    {"RECHERCHEMEMBRE", HandleSearchMembers},
    {"CHARGECLUBMEMBER", HandleChargeClubMember},
    {"CHGCHARGECLUBMEMBER", HandleChargeClubMember},
    {"VOIDCHARGECLUBMEMBER", HandleChargeClubMember},
    {"PREPAIDCLUBMEMBER", HandlePrepaidClubMember},
    {"VOIDPREPAIDCLUBMEMBER", HandlePrepaidClubMember},
    {"GETMEMBRECHECKRESULT", HandleMemberPoll},
    {"GETMEMBRERESULT", HandleMemberPoll},
    {"GETMEMBREREPORTRESULT", HandleMemberPoll},
    {"GETMEMBRESEARCHRESULT", HandleMemberPoll},
    {"GETCATEGMEMBRES", HandleMemberCategories},
};

} // namespace

// A namespace-scope const is local to its file unless an earlier declaration makes it extern.
const CommandTable g_paymentsCommands = MakeCommandTable(kCommands);
