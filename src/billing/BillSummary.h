#pragma once
// The money summary of one bill written line by line into a panel that the
// calling screen has built and drawn: subtotal, discount, taxes, tip, total,
// payments and balance, or a single mark for a cancelled or redistributed
// bill. It only reads the bill.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;
class CButton;
class CPanel;

// mode: the settlement mode (screens outside the settlement pass 0).
// paymentButtons: null, or five entries that receive a new button (owned by
// the caller) for each used payment slot. selectedSlot: the 1-based slot
// drawn inverted, 0 or -1 for none. Returns 1.
int32_t ShowBillSummary(const CBill& bill, SettlementMode mode, CPanel& panel, int32_t showBalance,
                        CButton** paymentButtons, int32_t selectedSlot, int32_t showNumber);
