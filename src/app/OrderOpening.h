#pragma once
// The steps of opening an order from the main menu, for the menu pass and
// its tests: reading an invoice number, opening and preparing the order, and
// the loop that runs the order screen and acts on each result.
#include "app/MenuPass.h"

#include <cstdint>
#include <functional>

class CBill;

// The keypad text read as an invoice, before anything is opened; 1 when it was
// (the choice then tells what follows), 0 when the text is no invoice.
int32_t ReadInvoiceEntry(MenuPass& pass);
// The rights, the opening, the client or section, the price mode and the
// first key page; 1 with the order open, 0 when the pass ends (an order
// this pass opened is released).
int32_t OpenAndPrepareOrder(MenuPass& pass);
// The lines of a closed invoice copied negated into the open order's bills,
// with its remarks as the order's names; 0 when bill 99 is full.
int32_t CopyVoidedInvoice(const CBill& bill);

// Runs the order screen on a bill and gives its result.
using OrderScreenRunner = std::function<int32_t(int32_t bill)>;
// The order-screen loop over the results until the order is saved, billed,
// voided or released.
void RunOrderLoop(MenuPass& pass, const OrderScreenRunner& runScreen);
