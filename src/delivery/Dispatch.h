#pragma once
// What the dispatch memory says of an order ("ISDISPATCH"), and the
// question asked before an order on the dispatch is printed.
#include <cstdint>
#include <string>
#include <vector>

// 1 when the order is in the dispatch memory (not yet delivered); 0 for any
// other answer or when the request cannot be opened. Nothing is shown.
int32_t IsOrderOnDispatch(int32_t orderNumber);
// 1 when the caller may go on with the order. An order already delivered,
// or in the memory, is refused with a message; with mayForce the user may
// have the server print it anyway ("FORCEDPRINT"), and the caller still
// does not.
int32_t ShowDispatchPrompt(int32_t orderNumber, int32_t mayForce);

class CDelivery;

// The dispatch reply of "GETDELIVERYINFO": 80 delivery slots and the
// 200-entry driver queue. One function sends it for the board and for the
// driver's own screen.
constexpr int32_t kDispatchSlots = 80;
constexpr int32_t kDispatchSlotsSize = kDispatchSlots * 640;
constexpr int32_t kDriverQueueSize = 400;
// Both buffers zeroed, then filled; false when the request cannot be opened.
bool FetchDeliveryInfo(int16_t a, int16_t b, uint8_t* slots, uint8_t* queue);

// The board's views, left to right.
enum : int32_t {
    kViewDelivered = 0,
    kViewNotDelivered = 1,
    kViewDrivers = 2,
    kViewPreOrders = 3,
    kViewOrders = 4,
};
// The header words of the board's request for a view, page and employee.
void DispatchHeaderWords(int32_t view, int32_t page, int32_t employee, int16_t* a, int16_t* b);
// A span of seconds as whole minutes "h:mm", in brackets when negative.
const char* FormatDispatchSpan(int32_t seconds);
// The delivery number a search text names: above 10,000 divided by 10,
// else above 1,000 less 1,000.
int32_t DispatchSearchNumber(const char* text);

// What one pass of the board takes from the reply: the driver list (the
// queue's employees, at most 15), the batch of the Orders view (slot
// numbers, at most 20), the slot of each row of the page, the slot of the
// remembered delivery (-1 none) and whether an automatic start is due.
struct DispatchScan {
    std::vector<int32_t> drivers;
    std::vector<int32_t> batch;
    std::vector<int32_t> rowSlots;
    int32_t selected = -1;
    bool rememberedFound = false;
    bool autoStartDue = false;
};
// The slots listed: those from 78 hold the per-driver extra return times.
constexpr int32_t kDispatchListedSlots = 78;
constexpr int32_t kDispatchRowsPerPage = 15;
// Reads the driver queue into scan.drivers.
void ReadDriverQueue(const uint8_t* queue, DispatchScan& scan);
// Scans the slots of a reply for view and page; mayAutoStart tells that a
// late batch may start by itself (drivers waiting, dispatcher station, the
// board opened for a driver, no failed start just before).
void ScanDispatchSlots(const uint8_t* slots, int32_t view, int32_t page, int32_t remembered,
                       bool mayAutoStart, int32_t now, DispatchScan& scan);
// The five cells of a delivery's row in view, at now.
void FormatDispatchRow(const uint8_t* slots, int32_t slot, int32_t view, int32_t now,
                       std::string* cells);

// The dispatch board: "GETDISPATCH" for the dispatcher station, the board,
// then "RELEASEDISPATCH". -1 exit (or no dispatch reachable); 1 void,
// 2 review, 3 reprint, with the delivery number as the picked number of
// delivery (DispatchBoard.cpp).
int32_t RunDispatchBoard(CDelivery& delivery, int32_t initialView);
int32_t ShowDispatchBoard(CDelivery& delivery, int32_t initialView, int32_t dispatcherStation);

// What the driver departure takes from the board's pass: the reply's slots,
// the batch (slot numbers in list order) and the driver list (employee
// numbers in queue order).
struct DispatchBatch {
    const uint8_t* slots = nullptr;
    const int32_t* batch = nullptr;
    int32_t batchCount = 0;
    const int32_t* drivers = nullptr;
    int32_t driverCount = 0;
};
// Sends a driver off with the batch ("DEPARTCHAUFFEUR") and prints his
// departure ticket; automatic takes the first driver of the list. 1 when
// the driver left (DispatchDrivers.cpp).
int32_t StartDriver(const DispatchBatch& pass, int32_t automatic);
// Records a driver's return ("ARRIVEECHAUFFEUR"); with the sales recorder
// in use, the invoices the server names are printed and sent closed. 1
// when the server took the return.
int32_t RecordDriverArrival();
// The departure ticket of the batch for driver; 0 when the job cannot
// begin.
int32_t PrintDepartureTicket(const DispatchBatch& pass, int32_t driver);
