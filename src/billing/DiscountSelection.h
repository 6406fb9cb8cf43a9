#pragma once
// A discount on a whole bill: the chooser of the settlement's Discounts
// button with its per-item sub-screen, the discount set without a screen,
// and the benefits of the club member attached to the bill.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;

// The weekday 0 (Sunday) .. 6 of the bill's time, from the local calendar,
// and the service 0..4 of the bill's first line.
int32_t GetBillDiscountDay(const CBill& bill);
int32_t GetBillDiscountService(const CBill& bill);

// 1 when discount (0-based) may be chosen for the bill today by the current
// employee: it is defined, its day mask leaves the bill's weekday open for
// the bill's service, and it is open to all or the employee's role is 5 or 9.
int32_t IsDiscountOffered(const CBill& bill, int32_t discount);

// The accepted discount number 0..29 (the bill carries it), or -1 on Exit
// (the bill carries its discount of entry again). mode is the settlement
// mode; billIndex the bill's index in g_orderDoc (mode 0).
int32_t RunDiscountSelection(CBill& bill, SettlementMode mode, int32_t billIndex);

// The amount a per-item discount (type 3, 0-based) takes off the units the
// user picks, rounded to cents; 0 on Exit. The bill is not changed.
double RunItemDiscountSelection(CBill& bill, int32_t discount);

// What a per-item discount takes off units[i] units of bill line lines[i]
// (count entries), rounded to cents: the line's unit price with its billable
// modifiers, in full, at the discount's value or at the division's rate.
double ComputeItemDiscountAmount(const CBill& bill, int32_t discount, const int32_t* lines,
                                 const int32_t* units, int32_t count);

// Sets discount number (1-based, 0 removes it) with amount, rebuilds the
// bill and prints the authorization form; *changed becomes 1 when a form
// was printed. Returns 1.
int32_t ApplyBillDiscount(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t number,
                          double amount, int32_t* changed);

// Applies the held club member's price level, benefit or standing discount
// and tip rules to the bill. 1 when anything changed, else 0; *changed
// becomes 1 when the caller must save or print again.
int32_t ApplyMemberBenefits(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t* changed);
