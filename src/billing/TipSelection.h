#pragma once
// The choosers of the settlement's Tip and Segment buttons: the tip line of
// the settings that applies to a bill, and the bill's customer segment.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;

// Tip line 1..5 or 0 for none on Accept (or the only line a member allows),
// -1 on Exit. The bill holds its entry tip line again at every return.
int32_t RunTipSelection(CBill& bill, SettlementMode mode, int32_t billIndex);
// Segment 0..99, -1 on Exit; mandatory hides Exit.
int32_t RunSegmentSelection(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t mandatory);
