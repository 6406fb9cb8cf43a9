// Fuzzes the "GETDELIVERYINFO" reply through the driver's delivery screen:
// the choice of the shown slots, each button's phone and time, and the six
// detail lines of every delivery, with texts that fill their fields.
#include "delivery/Delivery.h"
#include "staff/DeliveryInfo.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> reply(static_cast<size_t>(kDeliverySlots) * DeliveryRecord::kSize, 0);
    // Short inputs are repeated over the slots, so that every slot is reached.
    for (size_t i = 0; size > 0 && i < reply.size(); ++i)
        reply[i] = data[i % size];
    int32_t shown[kDeliveriesShown];
    const int32_t count = SelectDeliverySlots(reply.data(), shown);
    if (count < 0 || count > kDeliveriesShown)
        std::abort();
    for (int32_t k = 0; k < count; ++k) {
        CDelivery delivery;
        delivery.SetRecord(reply.data() + static_cast<size_t>(shown[k]) * DeliveryRecord::kSize);
        if (delivery.GetDeliveryNumber() == 0)
            std::abort();
        std::string lines[kDeliveryDetailLines];
        FormatDeliveryDetails(delivery, lines);
        if (lines[5].size() > DeliveryRecord::kAddressSize)
            std::abort();
    }
    return 0;
}
