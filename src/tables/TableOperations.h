#pragma once
// The server requests that hand out table and running-bill numbers and
// create a running bill.
#include <cstdint>

class COrderDocument;

// "GETAUTOTABLENUMBER" (0, group): the table number, -1 when the request
// could not be opened.
int32_t RequestAutoTableNumber(COrderDocument* doc, int32_t group);
// "GETRUNNINGBILLNUMBER" (0, 0): the number, -1 when not opened.
int32_t RequestRunningBillNumber();
// "NEWTABLE" (number, employee): 1 created; 0 when it exists already
// (after "Already exist"), on another status or when not opened.
int32_t RequestNewTable(COrderDocument* doc, int32_t number, int32_t employee);
