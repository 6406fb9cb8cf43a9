// The keywords of the billing topic that the test server answers. Each
// handler sits in the Cmd file of its topic; this table lists them.
#include "Commands.h"

// Ties each billing keyword to its own handler and publishes the pairs as g_billingCommands. A new
// request needs both a declaration here and a row in kCommands; a declaration alone leaves the
// keyword out of the table.
bool HandlePutClosedTable(CSession& session);
bool HandlePutInvoice(CSession& session);
bool HandleTableByInvoice(CSession& session);
bool HandleAddRedistribution(CSession& session);
bool HandleAddCancelled(CSession& session);
bool HandleItemRemarks(CSession& session);
bool HandleAmountByReference(CSession& session);
bool HandleIncreaseCopy(CSession& session);
bool HandleTableEmployee(CSession& session);
bool HandleTransferDestination(CSession& session);
bool HandleGetInvoice(CSession& session);
bool HandleOrderChrono(CSession& session);
bool HandleInvoiceChrono(CSession& session);
bool HandleTransferPayment(CSession& session);
bool HandlePutPaidOut(CSession& session);
bool HandleInvoiceNumber(CSession& session);
bool HandleAddPaidIn(CSession& session);
bool HandleLastInvoices(CSession& session);
bool HandleInvoiceByCmd(CSession& session);

namespace {

// The rows are in alphabetical order, which makes a duplicate keyword easy to spot; the agenda's
// rows are not, and go through the same MakeCommandTable. Keyword and handler names do not always
// match: AJOUTEFACTURE goes to HandleAddPaidIn, while PUTINVOICE goes to HandlePutInvoice.
constexpr CommandEntry kCommands[] = {
    {"ADDCANCELLED", HandleAddCancelled},
    {"ADDREDISTRIBUEE", HandleAddRedistribution},
    {"AJOUTEFACTURE", HandleAddPaidIn},
    {"GET50LASTINVOICES", HandleLastInvoices},
    {"GETAMOUNTBYREFERENCE", HandleAmountByReference},
    {"GETCOMPLEMENTARYITEMINFO", HandleItemRemarks},
    {"GETFACTURECHRONO", HandleInvoiceChrono},
    {"GETFACTURECMD", HandleInvoiceByCmd},
    {"GETINVOICE", HandleGetInvoice},
    {"GETORDERCHRONO", HandleOrderChrono},
    {"GETTABLEBYFACTURE", HandleTableByInvoice},
    {"INCREASECOPIECLOSEDFACTURE", HandleIncreaseCopy},
    {"NUMEROFACTURES", HandleInvoiceNumber},
    {"PUTCLOSEDTABLE", HandlePutClosedTable},
    {"PUTINVOICE", HandlePutInvoice},
    {"PUTPAIDOUT", HandlePutPaidOut},
    {"QUELEMPLOYETABLE", HandleTableEmployee},
    {"TRANSFERPAYMENT", HandleTransferPayment},
    {"TRANSFERTPAIEMENTDESTINATION", HandleTransferDestination},
};

} // namespace

// Defined outside the unnamed namespace, as a name inside it could not be shared with other files.
const CommandTable g_billingCommands = MakeCommandTable(kCommands);
