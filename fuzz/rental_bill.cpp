// Fuzzes the rental's bill: a held rental record, the rate items and the
// taxes and discounts laid from the input, whatever their amounts, slots,
// thresholds, exemptions, rental number, discount number and payments; the
// bill is built and its amounts read back, with the charge of durations the
// input gives.
#include "agenda/RentalTable.h"
#include "catalogue/DiscountTable.h"
#include "catalogue/TaxTable.h"

#include <cstring>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Copies the next count bytes (zeros past the end).
    void Take(void* out, size_t count) {
        std::memset(out, 0, count);
        const size_t n = at < size ? (size - at < count ? size - at : count) : 0;
        if (n > 0)
            std::memcpy(out, data + at, n);
        at += count;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CRentalTable rentals;
    Reader in{data, size};
    RentalRecord record;
    in.Take(record.Bytes(), RentalRecord::kSize);
    // The item of the rental number and its neighbours: the first items.
    in.Take(rentals.GetData(), 4 * RentalItemRecord::kSize);
    in.Take(g_taxTable.GetData(), CTaxTable::kDataSize);
    in.Take(g_discountTable.GetData(), 2 * sizeof(DiscountRecord));
    int32_t index = 0;
    in.Take(&index, 1);
    index = static_cast<int8_t>(index);
    bool status = true;
    rentals.ReceiveRental(index, [&](void* buffer, int32_t count) {
        if (status) {
            std::memset(buffer, 0, static_cast<size_t>(count));
            status = false;
        } else {
            std::memcpy(buffer, record.Bytes(), static_cast<size_t>(count));
        }
        return 1;
    });
    uint32_t sum = 0;
    const CBill* bill = rentals.BuildRentalBill();
    if (bill != nullptr) {
        sum += bill->GetSubtotal(0, 0) > 0 ? 1u : 0u;
        for (int32_t tax = 0; tax < 5; ++tax)
            sum += bill->GetTaxAmount(tax) > 0 ? 1u : 0u;
        sum += bill->GetDiscountRate() > 0 ? 1u : 0u;
    }
    double hours = 0;
    in.Take(&hours, sizeof hours);
    for (int32_t pos = 0; pos < 4; ++pos) {
        sum += static_cast<uint32_t>(rentals.ChooseRateSlot(pos, hours, pos));
        sum += rentals.GetExtraHours(pos, hours, pos) > 0 ? 1u : 0u;
        sum += rentals.ComputeCharge(pos, hours, pos) > 0 ? 1u : 0u;
    }
    volatile uint32_t sink = sum;
    (void)sink;
    std::memset(g_taxTable.GetData(), 0, CTaxTable::kDataSize);
    std::memset(g_discountTable.GetData(), 0, 2 * sizeof(DiscountRecord));
    return 0;
}
