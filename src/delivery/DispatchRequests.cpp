// The dispatch board's requests and the pure rules of its lines: header
// words per view, time spans and search numbers.
#include "delivery/Dispatch.h"

#include "base/Text.h"
#include "link/ServerLink.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool FetchDeliveryInfo(int16_t a, int16_t b, uint8_t* slots, uint8_t* queue) {
    std::memset(slots, 0, kDispatchSlotsSize);
    std::memset(queue, 0, kDriverQueueSize);
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETDELIVERYINFO", a, b) == 0)
        return false;
    g_serverLink->ReceiveBlock(slots, kDispatchSlotsSize);
    g_serverLink->ReceiveBlock(queue, kDriverQueueSize);
    g_serverLink->CloseRequest();
    return true;
}

void DispatchHeaderWords(int32_t view, int32_t page, int32_t employee, int16_t* a, int16_t* b) {
    const int32_t block = page / 5;
    int32_t first = block;
    int32_t second = employee;
    switch (view) {
    case kViewDelivered:
        first = -block - 1;
        second = -employee - 1;
        break;
    case kViewNotDelivered:
        second = -employee - 1;
        break;
    case kViewDrivers:
        second = employee + 2000;
        break;
    case kViewPreOrders:
        second = employee + 1000;
        break;
    default:
        break;
    }
    *a = static_cast<int16_t>(first);
    *b = static_cast<int16_t>(second);
}

const char* FormatDispatchSpan(int32_t seconds) {
    char* out = NextScratchBuffer();
    const long m = seconds / 60;
    if (m < 0)
        std::snprintf(out, kScratchBufferSize, "(%ld:%02ld)", -m / 60, -m % 60);
    else
        std::snprintf(out, kScratchBufferSize, "%ld:%02ld", m / 60, m % 60);
    return out;
}

int32_t DispatchSearchNumber(const char* text) {
    long n = std::atol(text != nullptr ? text : "");
    if (n > 10000)
        n /= 10;
    else if (n > 1000)
        n -= 1000;
    return static_cast<int32_t>(n);
}
