#pragma once
// The requests of the cash drawers and deposits, one function per keyword.
// Each returns 0 when the request could not be opened (nothing was sent or
// received), else 1; every reply field is received whole.
#include "manager/DrawerRecords.h"

#include <cstdint>

// "GETDRAWER": the drawer record and the drawer status for the employee.
int32_t RequestDrawer(int32_t drawer, int32_t position, DrawerRecord& record, int16_t& status);
// "SETDRAWER": the counted amount the drawer starts with.
int32_t SendDrawerStart(int32_t drawer, int32_t position, double counted);
// "WHOSWORKING": the 200-byte block of the employees with an open shift.
int32_t RequestWorking(uint8_t (&block)[kWorkingBlockSize]);
// "VOIRDEPOT": the employee's drawer summary, its amounts rounded to cents.
int32_t RequestDrawerSummary(int32_t position, DrawerSummaryRecord& summary);
// "PRISEDEPOT": the record; the number the server gives it is stored in it.
int32_t SendNewDeposit(int32_t a, int32_t b, DepositRecord& record);
// "GETDEPOSIT": status 1 = found; the record is received in both cases.
int32_t RequestDeposit(int32_t number, DepositRecord& record, int16_t& status);
// "PUTDEPOSIT": status 1 = accepted.
int32_t SendEditedDeposit(const DepositRecord& record, int16_t& status);
// "DEPARTEMENTDEPOT": the deposits total of a department (0 = none, else
// its position + 1).
int32_t RequestDepartmentDeposits(int32_t position, int32_t department, double& total);
// "GETAUTOENTR": the preset of the supplier's automatic paid-out.
int32_t RequestAutoPaidOut(int32_t supplier, AutoPaidOutRecord& record);
// "RAPPORTDEPOT": the deposits list of the batch.
int32_t RequestDepositList(int32_t position, DepositListReply& reply);
// "CLOSERAPPORTDEPOT": closes the deposits batch on the server.
int32_t CloseDepositBatch(int32_t position);
// "EMPLOYEPAYMODE": the employee's 40 totals by payment mode.
int32_t RequestEmployeeTotals(int32_t employee, float (&totals)[40]);
