#pragma once
// The settlement screen's helpers that ask nothing: the part of a bill that
// earns fidelity points, the lines handed to the promotion-card
// accumulation, and the write-back of a bill's payments into the record the
// bill came from.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;
struct SettlementState;

// The sum of the bill's lines whose division takes part in fidelity, less
// the fidelity smart-card payments when the card context says so; never
// negative. With collect the card context's pending list receives the lines.
double GetFidelityEligibleAmount(const CBill& bill, int32_t collect);

// 1 when the bill has an item line with an amount; with collect the club
// member's item lines receive them.
int32_t CollectPromoCardLines(const CBill& bill, int32_t collect);

// Writes the bill's payments, card flags, discount and room charge back into
// the order's bill record (mode 0) or the current rental (mode 1). Returns 1.
int32_t SavePaymentLines(const CBill& bill, SettlementMode mode, int32_t billIndex);

// 1 when a used payment slot of the bill holds a payment that an outside
// party approved (a card, a gift card, a room or a member charge, the
// member's prepaid amount).
bool HoldsOutsideCharge(const CBill& bill);

// After a payment that an outside party approved or voided (a card, a gift
// card, a room or a member charge, the member's prepaid amount) was written
// into the bill, the record the bill came from is stored on the server at
// once, so that an end of the program before the settlement ends forgets no
// charge: the order's bill record (mode 0) in the order saved locked and
// without kitchen orders, the current rental (mode 1) saved and taken again,
// a recalled invoice (mode 6) sent again as it stands. A training bill is not
// stored. Returns 1 when nothing was to be stored or the request went out.
int32_t SaveChargedPayment(const SettlementState& s, int32_t paymentMode);
