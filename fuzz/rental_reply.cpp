// Fuzzes the "GETLOCATION" reply (a status, then the rental when it is 0, cut
// wherever the input ends) and the "GETALLLOCATION" times from the same
// bytes, then every time rule and record accessor of the rentals.
#include "agenda/RentalTable.h"

#include <cstring>

namespace {

struct InputSource {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int32_t operator()(void* buffer, int32_t count) {
        if (count < 0 || at + static_cast<size_t>(count) > size)
            return 0;
        std::memcpy(buffer, data + at, static_cast<size_t>(count));
        at += static_cast<size_t>(count);
        return 1;
    }
};

// Each value wrapped into 32 bits before it is added, so that adding many
// values read from the input cannot overflow.
template <typename... T> uint32_t Sum(T... values) {
    return (static_cast<uint32_t>(values) + ... + 0u);
}

uint32_t Positive(double value) {
    return value > 0 ? 1u : 0u;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CRentalTable rentals;
    int32_t index = size > 0 ? static_cast<int8_t>(data[size - 1]) * 3 : 0;
    InputSource source{data, size};
    volatile uint32_t sink = Sum(rentals.ReceiveRental(index, source), rentals.GetCurrentIndex());
    std::memcpy(rentals.GetTimes(0).Bytes(), data, size < 1000 ? size : 1000);
    for (int32_t i = -1; i <= CRentalTable::kCount; i += 3)
        sink = sink + Sum(rentals.IsHeld(i), rentals.HasStarted(i), rentals.HasEnded(i),
                          rentals.GetElapsedSeconds(i), rentals.RoundStartTime(i),
                          rentals.RoundEndTime(i));
    const RentalRecord& r = rentals.GetCurrent();
    sink = sink + Sum(r.GetStart(), r.GetEnd(), r.GetBillEmployee(), r.GetInvoiceNumber(),
                      r.GetRentalNumber(), r.GetServiceNumber(), r.GetMemberNumber(),
                      r.GetBillTime(), r.GetPrintCount(), r.IsClosed(), r.GetDiscountNumber(),
                      r.GetPrintFlag(), r.GetOptionBits(), r.GetBillValue(), r.GetPrintValue1(),
                      r.GetPrintValue2(), Positive(r.GetDiscountRate() + r.GetEnteredDiscount()),
                      std::strlen(r.GetDiscountReference()), std::strlen(r.GetRoomNumber()),
                      std::strlen(r.GetGuestNumber()), std::strlen(r.GetFolioNumber()),
                      std::strlen(r.GetGuestName()));
    for (int32_t slot = -1; slot <= 5; ++slot)
        sink = sink + Sum(r.GetPaymentMode(slot), r.GetPaymentReference(slot),
                          r.GetPaymentSlotValue(slot),
                          Positive(r.GetPaymentAmount(slot) + r.GetTaxAmount(slot) +
                                   r.GetTaxBase(slot) + r.GetTaxOnTax(slot, 5 - slot)));
    (void)sink;
    return 0;
}
