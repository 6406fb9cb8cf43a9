#pragma once
// What the settlement does with the payments of a bill once they are taken:
// the reversal of one payment outside the terminal, and the receipts, meal
// vouchers and bill copies the payments call for.
#include <cstdint>

#include "billing/ReversedPayment.h"
#include "billing/SettlementMode.h"

class CBill;

// Reverses the card, smart-card, room, member-charge or member-prepaid
// transaction of the payment in slot after the user's confirmation; the
// bill is not changed. 0 nothing voided, 1 an empty slot or a mode that
// needs no reversal, else the reversal's result (non-zero = voided). mode is
// the caller's settlement mode.
int32_t VoidPayment(const CBill& bill, int32_t slot, SettlementMode mode);

// The refund of a closed invoice: every payment an outside party holds
// (card, gift card, room or member charge) is reversed by its own void, as
// the settlement voids a payment of an open bill; then the cashier is shown
// what goes back how, and what is left for the drawer. The reversed
// payments go to out (at most five); returns their count.
int32_t ReverseInvoicePayments(const CBill& invoice, ReversedPayment* out);

// Prints the meal vouchers and, after one question, the payment receipts or
// the bill as its receipt in one or two copies. With deferBill nothing but
// the vouchers is printed and *deferBill becomes 1 when the bill is to be
// reprinted as the receipt. 1 when receipts were wanted, else 0.
int32_t ReprintPaymentReceipts(CBill& bill, SettlementMode settlementMode, int32_t billIndex,
                               int32_t* deferBill, int32_t noQuestion);
