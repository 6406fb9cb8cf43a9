#pragma once
// The settlement helpers that ask the user: the fidelity and promotion cards
// of a paid bill, the club member's prepaid amount offered on a bill, and the
// look-up of a past payment by its reference.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;

// Asks the fidelity card and sends it with the eligible amount; 1 when the
// card was assigned to the bill.
int32_t AssignFidelityCard(CBill& bill);
// Asks the promotion card and accumulates the bill's lines on it; 1 when the
// card was assigned to the bill.
int32_t AssignPromoCard(CBill& bill);
// Offers the club member's usable prepaid amount; 1 when a prepaid payment
// was added to the bill.
int32_t OfferMemberPrepaid(CBill& bill, SettlementMode mode);
// Asks a payment reference (or an invoice number) and shows the payment the
// server finds with "GETAMOUNTBYREFERENCE".
void ShowAmountByReference();
