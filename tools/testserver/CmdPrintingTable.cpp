// The keywords of the printing topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

bool HandleGetLogicalPrinters(CSession& session);
bool HandleGetTrackedPayModeSeq(CSession& session);
bool HandleIncreaseCouponCount(CSession& session);
bool HandleGetInvoiceAmount(CSession& session);
bool HandlePrintTickets(CSession& session);
bool HandleValidateTicket(CSession& session);

namespace {

constexpr CommandEntry kPrintingCommands[] = {
    {"GETFACTUREAMOUNT", HandleGetInvoiceAmount},
    {"GETIMPRIMANTELOGIQUE", HandleGetLogicalPrinters},
    {"GETTRACKEDPAYMODESEQ", HandleGetTrackedPayModeSeq},
    {"INCREASECOUPONCOUNTLIV", HandleIncreaseCouponCount},
    {"PRINTTICKETS", HandlePrintTickets},
    {"VALIDATETICKET", HandleValidateTicket},
};

} // namespace

const CommandTable g_printingCommands = MakeCommandTable(kPrintingCommands);
