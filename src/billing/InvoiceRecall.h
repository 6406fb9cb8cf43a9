#pragma once
// The loops that fetch closed invoices back from the server and show them
// one after another in the settlement screen: a queue lane's invoices, an
// employee's latest closed invoices, and closed invoices in time order.
#include <cstdint>

class CBill;

// 0 when there is no invoice to show (or the request could not be opened),
// 1 done. resultFlag (may be null) becomes 1 when the invoice was voided.
int32_t RecallQueueLaneBill(CBill& bill, int32_t employee, int32_t* resultFlag);
int32_t RecallClosedBill(CBill& bill, int32_t employee, int32_t* resultFlag);
// invoiceNumber 0 browses every invoice; else the invoices of its order.
int32_t BrowseClosedBills(CBill& bill, int32_t employee, int32_t invoiceNumber);
