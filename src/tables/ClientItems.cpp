// The current client's last order copied into a new order. Least form until
// the table order operations are built: nothing is copied.
#include "order/OrderDocument.h"

int32_t COrderDocument::LoadClientItems() {
    return 0;
}
