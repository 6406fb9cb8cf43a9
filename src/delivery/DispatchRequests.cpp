// The dispatch board's requests and the pure rules of its lines: header
// words per view, what a pass reads of the reply, row texts, time spans and
// search numbers.
#include "delivery/Dispatch.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "delivery/Delivery.h"
#include "delivery/DeliverySettings.h"
#include "link/ServerLink.h"
#include "printing/PrintMarkup.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <climits>

// Clears both buffers before trying the link, so a failed call leaves zeros and not the previous
// reply; ReadDriverQueue skips zero entries. The reply is read as two blocks in a fixed order,
// slots first and queue second, and both buffers must have room for their full constant sizes.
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

// Packs view, page and employee into the two words FetchDeliveryInfo sends. A block covers five
// pages, and ScanDispatchSlots later picks the page within it. For page 7 and employee 3,
// delivered gives -2 and -4, not delivered 1 and -4, drivers 1 and 2003, pre-orders 1 and 1003.
void DispatchHeaderWords(int32_t view, int32_t page, int32_t employee, int16_t* a, int16_t* b) {
    const int32_t block = page / 5;
    int32_t first = block;
    int32_t second = employee;
    switch (view) {
    case kViewDelivered:
        // The extra minus one keeps block 0 distinguishable, since plain negation would leave it
        // 0; block 0 becomes -1 and block 1 becomes -2.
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

// Shows hours and minutes, with negative spans in parentheses: 3725 gives 1:02 and -3725 gives
// (1:02). Division truncates toward zero, so anything under a minute either way shows 0:00. The
// text sits in a scratch buffer, so copy it if it must last.
const char* FormatDispatchSpan(int32_t seconds) {
    char* out = NextScratchBuffer();
    const long m = seconds / 60;
    if (m < 0)
        std::snprintf(out, kScratchBufferSize, "(%ld:%02ld)", -m / 60, -m % 60);
    else
        std::snprintf(out, kScratchBufferSize, "%ld:%02ld", m / 60, m % 60);
    return out;
}

// Applies at most one reduction: 12345 loses its last digit and becomes 1234, while 1234 loses its
// thousand and becomes 234. Both bounds are strict, so 1000 stays as it is and 10000 becomes 9000.
// Null or non-numeric text gives 0.
int32_t DispatchSearchNumber(const char* text) {
    long n = std::atol(text != nullptr ? text : "");
    if (n > 10000)
        n /= 10;
    else if (n > 1000)
        n -= 1000;
    return static_cast<int32_t>(n);
}

namespace {
constexpr int32_t kMaxBatch = 20;
constexpr int32_t kMaxDrivers = 15;
// The per-driver extra return times sit in the space of slots 78 and 79.
constexpr int32_t kExtraTimeOffset = 49920;

// Does no range check on the slot; callers must keep it inside the buffer.
CDelivery SlotOf(const uint8_t* slots, int32_t slot) {
    CDelivery d;
    d.SetRecord(slots + static_cast<size_t>(slot) * DeliveryRecord::kSize);
    return d;
}

// A span in seconds held to the int32 range, for times the server may send
// far apart.
int32_t SpanSeconds(int64_t seconds) {
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, seconds)));
}
} // namespace

// Turns the 1-based queue entries into 0-based indexes in queue order. Entries outside 1..200 are
// skipped without ending the read, so 5, 0, 7 gives 4, 6.
void ReadDriverQueue(const uint8_t* queue, DispatchScan& scan) {
    scan.drivers.clear();
    for (int32_t i = 0; i < kDriverQueueSize / 2 && scan.drivers.size() < kMaxDrivers; ++i) {
        int16_t v = 0;
        std::memcpy(&v, queue + 2 * i, 2);
        if (v >= 1 && v <= 200)
            scan.drivers.push_back(v - 1);
    }
}

void ScanDispatchSlots(const uint8_t* slots, int32_t view, int32_t page, int32_t remembered,
                       bool mayAutoStart, int32_t now, DispatchScan& scan) {
    scan.selected = -1;
    scan.rememberedFound = false;
    scan.autoStartDue = false;
    scan.batch.clear();
    scan.rowSlots.clear();
    const bool byTag = g_deliverySettings.TestByte207Bit1() != 0;
    const int32_t delay = g_deliverySettings.GetAutoStartDelay();
    bool otherBatchStarted = false;
    bool havePrevious = false;
    int32_t previousBatch = 0;
    int32_t line = 0;
    // The reply holds a five-page block, so only the page's place within it counts: page 7 starts
    // at two pages of rows. Negative pages count as 0.
    const int32_t first = (std::max(page, 0) % 5) * kDispatchRowsPerPage;
    for (int32_t slot = 0; slot < kDispatchListedSlots; ++slot) {
        const CDelivery d = SlotOf(slots, slot);
        if (d.GetDeliveryNumber() == 0)
            continue;
        // A remembered number of 0 means none. The selection is a slot index and is set even when
        // that slot is not on the shown page.
        if (remembered != 0 && !scan.rememberedFound && d.GetDeliveryNumber() == remembered) {
            scan.selected = slot;
            scan.rememberedFound = true;
        }
        if (view == kViewOrders) {
            const int32_t batch = d.GetBatchNumber();
            bool joins = false;
            // By tag, only batch number 1 joins; otherwise the first listed order opens the batch
            // and those directly after it with the same number follow.
            if (static_cast<int32_t>(scan.batch.size()) < kMaxBatch && !otherBatchStarted)
                joins = byTag ? batch == 1 : (!havePrevious || batch == previousBatch);
            if (joins) {
                scan.batch.push_back(slot);
                if (mayAutoStart && delay > 0 &&
                    static_cast<int64_t>(now) - d.GetOrderTime() > delay)
                    scan.autoStartDue = true;
            } else if (havePrevious && batch != previousBatch) {
                // Closes the batch for good: with numbers 4, 4, 7, 4 and no tag rule, only the
                // first two slots join.
                otherBatchStarted = true;
            }
            previousBatch = batch;
            havePrevious = true;
        }
        // In the orders view an order takes one line per part, so its slot can repeat in rowSlots
        // or run over onto the next page. With no parts it gets no line but can still join the
        // batch.
        const int32_t lines = view == kViewOrders ? d.GetPartCount() : 1;
        for (int32_t k = 0; k < lines; ++k, ++line)
            if (line >= first && line < first + kDispatchRowsPerPage)
                scan.rowSlots.push_back(slot);
    }
}

// Needs room for five strings in cells; a slot out of range is clamped to the nearest listed one.
void FormatDispatchRow(const uint8_t* slots, int32_t slot, int32_t view, int32_t now,
                       std::string* cells) {
    const CDelivery d = SlotOf(slots, ClampInt(0, slot, kDispatchListedSlots - 1));
    auto span = [now](int32_t since) -> std::string {
        return IsValidTime(since) != 0 ? FormatDispatchSpan(SpanSeconds(int64_t{now} - since))
                                       : "";
    };
    for (int32_t c = 0; c < 5; ++c)
        cells[c].clear();
    char text[64];
    const long zone = static_cast<long>(d.GetZone()) + 1;
    if (view == kViewDrivers) {
        std::snprintf(text, sizeof text, "%.8s", g_employeeTable.GetNameAt(d.GetDriver()));
        cells[0] = PrintSafeText(text, sizeof text);
        cells[1] = span(d.GetOrderTime());
        cells[2] = span(d.GetStartTime());
        if (d.HasStarted() != 0) {
            int16_t extra = 0;
            std::memcpy(&extra, slots + kExtraTimeOffset + 2 * d.GetDriver(), 2);
            // Time left until the driver is due back: the allowances less the time since the
            // start. Allowances of 300, 900 and 60 with 1500 seconds gone leave -240, shown as
            // (0:04).
            const int64_t due = int64_t{g_deliverySettings.GetStartDelay()} +
                                g_deliverySettings.GetReturnDelay() + extra -
                                (int64_t{now} - d.GetStartTime());
            cells[3] = FormatDispatchSpan(SpanSeconds(due));
        }
        std::snprintf(text, sizeof text, d.IsTagged() != 0 ? "%ld*" : "%ld", zone);
        cells[4] = text;
        return;
    }
    cells[0] = d.FormatPhone();
    cells[1] = span(d.GetOrderTime());
    cells[2] = span(d.GetReadyTime());
    if (d.IsPreOrder() != 0) {
        std::snprintf(text, sizeof text, d.IsByte230Bit1Clear() == 0 ? "!%s" : "%s",
                      FormatTime(d.GetPreOrderTime(), 0));
        cells[3] = text;
    }
    // The star marks a tagged order in the orders view, but a started one in the other views that
    // reach this line.
    const bool star = view == kViewOrders ? d.IsTagged() != 0 : d.HasStarted() != 0;
    std::snprintf(text, sizeof text, star ? "%ld*" : "%ld", zone);
    cells[4] = text;
}
