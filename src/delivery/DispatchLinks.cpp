// Least forms until the dispatch board and the client header are built: no
// order is on the board and the client has no telephone line to show.
#include "delivery/Client.h"
#include "delivery/Dispatch.h"

int32_t IsOrderOnDispatch(int32_t /*orderNumber*/) {
    return 0;
}

const char* CClient::FormatPhoneLine() {
    return "";
}
