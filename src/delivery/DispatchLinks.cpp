// Least form until the dispatch board is built: no order is on the board.
#include "delivery/Dispatch.h"

int32_t IsOrderOnDispatch(int32_t /*orderNumber*/) {
    return 0;
}
