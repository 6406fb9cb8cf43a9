#pragma once
// The bills of the open order taken one after another to the settlement
// screen, the chooser of the next bill, and the bill prints around the
// separation: void copies and all bills of a delivery, and the sales
// recorder's print of a bill.
#include <cstdint>

class COrderDocument;

// invoice: -1, or the invoice number of the only bill to settle. firstNew:
// bills from this index on are settled; changedFlags (100 entries, or null)
// adds earlier bills whose payments are kept. Gives 1 every bill settled, 0
// left, 100..199 the settlement screen's way back to the order.
int32_t RunPrintAndSettleLoop(COrderDocument& order, int32_t invoice, int32_t firstNew,
                              int32_t useChooser, const int32_t* changedFlags);
// The bill index chosen, -1 Exit or no bill, -2 All cash.
int32_t RunBillChooser(COrderDocument& order);
// Prints the void copies of a delivery's bill (9999: every bill); 0 when the
// order is not a delivery.
int32_t PrintVoidBills(COrderDocument& order, int32_t bill, int32_t option);
int32_t PrintAllBills(COrderDocument& order);
// The sales recorder's print of a bill never printed through it; 1 printed.
int32_t PrintBillThroughRecorder(COrderDocument& order, int32_t bill);
// The title of an order by its kind, as the separation and the chooser show
// it.
const char* FormatOrderTitle(COrderDocument& order);
