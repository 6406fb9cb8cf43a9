#pragma once
// Money taken in without a sale (a paid-in, a reservation deposit, a gift
// card sold or loaded): recorded as a bill whose slot 0 holds the paid-in
// mode with minus the amount and whose other slots hold how it was paid,
// sent raw to the server with "AJOUTEFACTURE" and printed as a slip.
#include <cstdint>

class CBill;

// "NUMEROFACTURES": a new invoice number in *number; 0 when the request
// could not be opened (*number is then -1).
int32_t RequestInvoiceNumber(int32_t* number);

// Sets the bill's department from employee and sends the bill with
// "AJOUTEFACTURE". The server's status: 0 accepted, 1 the reference exists
// (message 402), 2 internal error (message 398, also when the request could
// not be opened).
int32_t AddPaidInInvoice(CBill& bill, int32_t employee, int32_t lookupFlag);

// bill: cleared and filled with the recorded paid-in (null: a bill of the
// run's own). mode: the paid-in payment mode, -1 none. takeOver: record the
// payment already in slot 0 of bill. extra: for a gift-card mode an int32_t
// whose value 1 asks to activate a new card; for mode 33 the reservation
// record (ReservationRecord) whose number becomes the payment's reference;
// else null. 0 when the user gave up, else 1 (also when nothing was
// recorded).
int32_t RunPaidIn(CBill* bill, int32_t mode, int32_t takeOver, void* extra);

// The slip of a recorded paid-in, printed on g_printJob.
void PrintPaidInSlip(const CBill& bill, int32_t mode);
