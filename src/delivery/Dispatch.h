#pragma once
// What the dispatch memory says of an order ("ISDISPATCH"), and the
// question asked before an order on the dispatch is printed.
#include <cstdint>

// 1 when the order is in the dispatch memory (not yet delivered); 0 for any
// other answer or when the request cannot be opened. Nothing is shown.
int32_t IsOrderOnDispatch(int32_t orderNumber);
// 1 when the caller may go on with the order. An order already delivered,
// or in the memory, is refused with a message; with mayForce the user may
// have the server print it anyway ("FORCEDPRINT"), and the caller still
// does not.
int32_t ShowDispatchPrompt(int32_t orderNumber, int32_t mayForce);
