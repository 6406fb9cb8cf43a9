// The keywords of the agenda topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Pairs request keywords with functions that take the session and return a bool, and exposes the
// pairs through g_agendaCommands. The handlers are declared by hand and stand outside the unnamed
// namespace, since a declaration inside it would name a separate function with no definition. A
// parameter list that differs from the definition is found by the linker, not the compiler.
bool HandleAllRentals(CSession& session);
bool HandleGetRental(CSession& session);
bool HandlePutRental(CSession& session);
bool HandleReservationNumber(CSession& session);
bool HandlePutReservation(CSession& session);
bool HandleReservationByNumber(CSession& session);
bool HandleMarkReservationDeposit(CSession& session);
bool HandleTablePeriods(CSession& session);
bool HandleGolfStarts(CSession& session);
bool HandleGolfStartsDetail(CSession& session);
bool HandlePostWebAgenda(CSession& session);
bool HandleWebAgendaResult(CSession& session);
bool HandleFindReservationTable(CSession& session);
bool HandleFindReservationGolf(CSession& session);
bool HandleUnlockReservation(CSession& session);
bool HandleArrivedPersons(CSession& session);
bool HandleRoomStays(CSession& session);
bool HandleRoomReservation(CSession& session);
bool HandleRoomLimit(CSession& session);

namespace {

// UNLOCKTABLEPERIODS and UNLOCKGOLFSTARTS share HandleUnlockReservation, so a change there alters
// both requests. GETRESERVATIONSCHAMBRE and GETRESERVATIONCHAMBRE differ by one S and reach
// different handlers.
constexpr CommandEntry kCommands[] = {
    {"GETALLLOCATION", HandleAllRentals},
    {"GETLOCATION", HandleGetRental},
    {"PUTLOCATION", HandlePutRental},
    {"GETRESERVATIONNUMBER", HandleReservationNumber},
    {"PUTRESERVATION", HandlePutReservation},
    {"GETRESERVATIONBYNUMBER", HandleReservationByNumber},
    {"MARKRESERVATIONDEPOSIT", HandleMarkReservationDeposit},
    {"GETTABLEPERIODS", HandleTablePeriods},
    {"GETGOLFSTARTS", HandleGolfStarts},
    {"GETGOLFSTARTSDETAIL", HandleGolfStartsDetail},
    {"POSTAGENDAWEB", HandlePostWebAgenda},
    {"GETAGENDAWEBRESULT", HandleWebAgendaResult},
    {"FINDRESERVATIONTABLE", HandleFindReservationTable},
    {"FINDRESERVATIONGOLF", HandleFindReservationGolf},
    {"UNLOCKTABLEPERIODS", HandleUnlockReservation},
    {"UNLOCKGOLFSTARTS", HandleUnlockReservation},
    {"NBPERSONNERESERVATION", HandleArrivedPersons},
    {"GETRESERVATIONSCHAMBRE", HandleRoomStays},
    {"GETRESERVATIONCHAMBRE", HandleRoomReservation},
    {"GETMAXRESERVATIONDATECHAMBRE", HandleRoomLimit},
};

} // namespace

// A const at namespace scope is visible to other files only when an extern declaration precedes
// it.
const CommandTable g_agendaCommands = MakeCommandTable(kCommands);
