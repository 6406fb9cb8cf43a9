/*
 * Keeps each order's trip as a whole delivery record in a stored topic keyed by order number, and
 * rewrites board replies from those records. A departure checks its orders, then stores records
 * with a start time and an arrival time of zero; an arrival fills that time in. A zero arrival
 * time is therefore what marks an order as still on the road, and the board code reads it to
 * decide which views list the order.
 */
#include "DispatchTrips.h"

#include "Session.h"
#include "Store.h"
#include "delivery/Delivery.h"
#include "sampledata/SampleDelivery.h"
#include "sampledata/SampleStaffScreens.h"

#include <climits>
#include <cstring>

namespace {

using D = DeliveryRecord;
constexpr int32_t kSlots = 80;
// The last two slots hold the drivers' extra times in the Drivers view.
// (The other views use all 80.)
constexpr int32_t kDeliverySlots = 78;

// Each trip is its order's delivery record, driver, start and arrival set.
serverstore::CTopic& Trips() {
    static serverstore::CTopic trips("dispatch-trips", [] { return serverstore::Rows(); });
    return trips;
}

// The order's delivery as the sample's board lists it, or a bare one.
D DeliveryOf(int32_t order, int32_t driver, int32_t time) {
    // Searches the sample's dispatch view first, then its delivery info, and copies the first slot
    // with this order number and a non-zero delivery number. The view buffer holds 80 slots of 640
    // bytes, 51200 in all, plus 400 more.
    D found;
    std::vector<uint8_t> view(51200 + 400, 0);
    BuildSampleDispatchView(0, -1, time, view.data());
    const std::vector<uint8_t> orders = BuildSampleDeliveryInfo(driver, time);
    for (const uint8_t* reply : {static_cast<const uint8_t*>(view.data()), orders.data()})
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            const uint8_t* at = reply + static_cast<size_t>(slot) * D::kSize;
            int32_t number = 0;
            std::memcpy(&number, at + D::kOrderNumber, 4);
            int16_t delivery = 0;
            std::memcpy(&delivery, at + D::kDeliveryNumber, 2);
            if (number == order && delivery != 0) {
                std::memcpy(found.Bytes(), at, D::kSize);
                return found;
            }
        }
    found.SetInt32(D::kOrderNumber, order);
    // A zero delivery number marks an empty slot, so the 1 is added to keep a positive order's
    // number between 1 and 1000: order 12345 gets 346.
    found.SetInt16(D::kDeliveryNumber, static_cast<int16_t>(order % 1000 + 1));
    return found;
}

D TripOf(const serverstore::Bytes& bytes) {
    D trip;
    // A row of another size is not copied, and the record stays as constructed.
    if (bytes.size() == D::kSize)
        std::memcpy(trip.Bytes(), bytes.data(), D::kSize);
    return trip;
}

} // namespace

int32_t SampleDeliveryTime(CSession& session) {
    constexpr int64_t kUnset = INT64_MIN;
    // INT64_MIN stands for "not stored yet". The clock is read only in that case; later calls
    // return the stored time.
    int64_t time = serverstore::Number("sample-delivery-time", kUnset);
    if (time == kUnset) {
        time = session.ServerNow() - kSampleDeliveryAgeSeconds;
        serverstore::SetNumber("sample-delivery-time", time);
    }
    return static_cast<int32_t>(time);
}

int16_t DepartDriver(CSession& session, int32_t driver, const std::vector<int32_t>& orders) {
    // Checks all the orders before storing anything, so a refusal leaves no order departed. An
    // order whose trip has arrived passes and gets a fresh trip below.
    for (int32_t order : orders) {
        const serverstore::Bytes* trip = order != 0 ? Trips().Find(order) : nullptr;
        if (trip != nullptr && TripOf(*trip).GetInt32(D::kArrivalTime) == 0)
            return -2;
    }
    const int32_t now = session.ServerNow();
    const auto time =
        static_cast<int32_t>(session.Switch("delivery-time", SampleDeliveryTime(session)));
    for (int32_t order : orders) {
        if (order == 0)
            continue;
        D trip = DeliveryOf(order, driver, time);
        trip.SetUInt8(D::kDriver, static_cast<uint8_t>(driver));
        trip.SetInt32(D::kStartTime, now);
        trip.SetInt32(D::kArrivalTime, 0);
        trip.SetUInt8(D::kTag, 0);
        Trips().Put(order, serverstore::Bytes(trip.Bytes(), trip.Bytes() + D::kSize));
    }
    return 1;
}

int16_t ArriveDriver(CSession& session, int32_t driver) {
    bool any = false;
    bool onTheRoad = false;
    // A copy, because the Put below writes to the same topic while the loop runs.
    const serverstore::Rows all = Trips().All();
    for (const auto& [order, bytes] : all) {
        D trip = TripOf(bytes);
        if (trip.GetUInt8(D::kDriver) != driver)
            continue;
        any = true;
        if (trip.GetInt32(D::kArrivalTime) != 0)
            continue;
        onTheRoad = true;
        trip.SetInt32(D::kArrivalTime, session.ServerNow());
        Trips().Put(order, serverstore::Bytes(trip.Bytes(), trip.Bytes() + D::kSize));
    }
    // A driver with no trips gets 0, just like one whose trips were marked in this call; -2 needs
    // trips that had all arrived before.
    return any && !onTheRoad ? -2 : 0;
}

void ApplyDriverTrips(int16_t a, int16_t b, uint8_t* reply) {
    const serverstore::Rows& all = Trips().All();
    if (all.empty())
        return;
    const int32_t view = SampleDispatchViewOf(a, b);
    // Orders not in the sample's lists go to a view's first block.
    const bool firstBlock = view == 0 ? a == -1 : a == 0;
    const int32_t slots = view == 2 ? kDeliverySlots : kSlots;
    auto slotAt = [reply](int32_t slot) { return reply + static_cast<size_t>(slot) * D::kSize; };
    for (const auto& [order, bytes] : all) {
        const D trip = TripOf(bytes);
        const bool arrived = trip.GetInt32(D::kArrivalTime) != 0;
        // Whether the view lists the order: on the road in the Not
        // delivered and Drivers views, back in the Delivered view.
        const bool listed = (view == 0 && arrived) || ((view == 1 || view == 2) && !arrived);
        bool shown = false;
        for (int32_t slot = 0; slot < slots; ++slot) {
            uint8_t* at = slotAt(slot);
            int32_t number = 0;
            std::memcpy(&number, at + D::kOrderNumber, 4);
            int16_t delivery = 0;
            std::memcpy(&delivery, at + D::kDeliveryNumber, 2);
            if (delivery == 0 || number != order)
                continue;
            if (!listed) {
                // Zeroing the slot also clears its delivery number, which frees it for an order
                // added later in the loop.
                std::memset(at, 0, D::kSize);
                continue;
            }
            // Driver, start and arrival come from the trip; the other fields stay as the reply had
            // them.
            at[D::kDriver] = trip.GetUInt8(D::kDriver);
            std::memcpy(at + D::kStartTime, trip.Bytes() + D::kStartTime, 4);
            std::memcpy(at + D::kArrivalTime, trip.Bytes() + D::kArrivalTime, 4);
            shown = true;
        }
        if (!listed || shown || !firstBlock)
            continue;
        // An order the view should list but lacks takes the first empty slot. When none is empty,
        // it is left out of the reply.
        for (int32_t slot = 0; slot < slots; ++slot) {
            int16_t delivery = 0;
            std::memcpy(&delivery, slotAt(slot) + D::kDeliveryNumber, 2);
            if (delivery == 0) {
                std::memcpy(slotAt(slot), trip.Bytes(), D::kSize);
                break;
            }
        }
    }
}
