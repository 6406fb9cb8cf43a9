#pragma once
// Amounts moved between payment modes in the server's accounts: the plain
// forwarder of the request and the manager's transfer screen with its slip.
#include <cstdint>

class CPaymentModeTable;

// CPaymentModeTable::TransferPayment on g_paymentModes with tag 0, not
// negated.
int32_t TransferPayment(int32_t fromMode, int32_t toMode, double amount, double tip,
                        int32_t employee, int32_t operatorEmployee, int32_t extra);

// The manager's transfer of an amount between two modes for employee: 1
// when it was made (or, for a trainee, simulated) and its slip printed.
int32_t RunPaymentTransferScreen(CPaymentModeTable& table, int32_t employee);
