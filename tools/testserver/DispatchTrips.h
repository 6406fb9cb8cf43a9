#pragma once
// The drivers' trips the test server records: a departure puts its orders
// on the road with the driver and the time, an arrival brings the driver's
// orders back delivered. They live in the durable store (Store.h), and the
// dispatch board's views follow them: an order on the road leaves the
// Orders view and the pre-orders and is listed in the Not delivered and
// Drivers views with its driver and start; a delivered one leaves those and
// is listed in the Delivered view.
#include <cstdint>
#include <vector>

class CSession;

// The answer of a departure when the control file names none: -2 when one
// of the orders is on the road already (nothing recorded), else 1 with the
// orders recorded as started by driver at now.
int16_t DepartDriver(CSession& session, int32_t driver, const std::vector<int32_t>& orders);
// Marks driver's orders on the road as arrived at now. The count to answer
// when the control file names none: -2 when the driver has trips recorded
// and none on the road (he has arrived already), else 0.
int16_t ArriveDriver(CSession& session, int32_t driver);
// The time the sample's deliveries were ordered: the server's clock less
// the sample's age when the board was first asked, kept in the store so
// that their age moves on with the server's clock (and across a restart).
int32_t SampleDeliveryTime(CSession& session);
// Applies the recorded trips to a board reply of header words a and b (80
// deliveries of 640 bytes).
void ApplyDriverTrips(int16_t a, int16_t b, uint8_t* reply);
