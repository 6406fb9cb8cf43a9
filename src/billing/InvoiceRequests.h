#pragma once
// The requests that move bills between the handheld and the server: a
// settled or recalled bill sent back, a bill fetched by its invoice number,
// a redistribution and a cancelled bill recorded. One request each, on the
// UI thread; a broken transfer ends the program inside the server link.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;

// Sends a closed bill (mode 6, "PUTCLOSEDTABLE") or a recalled or queue-lane
// invoice (modes 7 and 8, "PUTINVOICE"); other modes send nothing. 1 when
// the bill was sent, 0 when nothing was sent (the request did not open).
int32_t SendBill(CBill& bill, SettlementMode mode);

// "GETTABLEBYFACTURE": 1 the closed bill is unpacked into bill, 2 the invoice
// belongs to an open order (now in the order document), 3 the table is held
// elsewhere, 0 failed or not found.
int32_t FetchBillByInvoice(CBill& bill, int32_t invoiceNumber, int32_t employee);

// "ADDREDISTRIBUEE" with a 400-byte table; 1 sent, 0 request not opened.
int32_t SendRedistribution(const CBill* bill, int32_t invoiceNumber, const uint8_t* table400,
                           int32_t value, int32_t ownerEmployee, int32_t lastEmployee,
                           int32_t trainee);

// "ADDCANCELLED" for the bill; 1 sent, 0 request not opened.
int32_t SendCancelledBill(const CBill& bill, int32_t value);
