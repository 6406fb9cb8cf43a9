// The rates of a rental item: the fixed-price slot that fits a duration, the
// time beyond its threshold charged by the hour in whole minutes, and the
// charge of the duration. Every amount is rounded to the cent.
#include "agenda/RentalTable.h"

#include "base/Numbers.h"
#include "catalogue/TaxTable.h"

namespace {

constexpr int32_t kLevels = RentalItemRecord::kHourlyRateLevels;
constexpr int32_t kSlots = RentalItemRecord::kSlotCount;
// Less extra time than this is none.
constexpr double kLeastExtraHours = 0.01;
constexpr double kMostExtraHours = 596523.0; // INT32_MAX seconds, in whole hours

} // namespace

int32_t CRentalTable::IsRateSlotDefined(int32_t position, int32_t slot) {
    return GetItem(ClampInt(0, position, kCount - 1))
                       .GetSlotName(ClampInt(0, slot, kSlots - 1))[0] != 0
               ? 1
               : 0;
}

double CRentalTable::GetSlotThreshold(int32_t position, int32_t slot, int32_t /*level*/) {
    return GetItem(ClampInt(0, position, kCount - 1))
        .GetSlotThreshold(ClampInt(0, slot, kSlots - 1));
}

double CRentalTable::GetSlotPrice(int32_t position, int32_t slot, int32_t /*level*/) {
    return RoundMoney(
        GetItem(ClampInt(0, position, kCount - 1)).GetSlotPrice(ClampInt(0, slot, kSlots - 1)));
}

const char* CRentalTable::GetSlotName(int32_t position, int32_t slot) {
    return GetItem(ClampInt(0, position, kCount - 1)).GetSlotName(ClampInt(0, slot, kSlots - 1));
}

double CRentalTable::GetHourlyRate(int32_t position, int32_t level) {
    return RoundMoney(
        GetItem(ClampInt(0, position, kCount - 1)).GetHourlyRate(ClampInt(0, level, kLevels - 1)));
}

int32_t CRentalTable::IsTaxedBy(int32_t position, int32_t tax) {
    const int32_t exemptions = GetItem(ClampInt(0, position, kCount - 1)).GetTaxExemptions();
    return (exemptions & (1 << ClampInt(0, tax, CTaxTable::kCount - 1))) == 0 ? 1 : 0;
}

int32_t CRentalTable::IsTaxed(int32_t position) {
    for (int32_t tax = 0; tax < CTaxTable::kCount; ++tax)
        if (g_taxTable.IsDefined(tax) && IsTaxedBy(position, tax) != 0)
            return 1;
    return 0;
}

int32_t CRentalTable::ChooseRateSlot(int32_t position, double hours, int32_t level) {
    // The highest defined slot whose threshold is reached, whatever the
    // order of the thresholds; below every one, the first defined slot.
    int32_t first = -1;
    int32_t chosen = -1;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        if (IsRateSlotDefined(position, slot) == 0)
            continue;
        if (first == -1)
            first = slot;
        if (hours >= GetSlotThreshold(position, slot, level))
            chosen = slot;
    }
    return chosen != -1 ? chosen : first;
}

double CRentalTable::GetExtraHours(int32_t position, double hours, int32_t level) {
    const int32_t slot = ChooseRateSlot(position, hours, level);
    if (slot == -1)
        return hours;
    const double extra = hours - GetSlotThreshold(position, slot, level);
    // A threshold the server sent as anything (NaN, beyond every duration)
    // gives no extra time, or at most what 32-bit seconds hold.
    if (!(extra >= kLeastExtraHours))
        return 0;
    const int32_t seconds = extra < kMostExtraHours ? static_cast<int32_t>(extra * 3600)
                                                    : static_cast<int32_t>(kMostExtraHours * 3600);
    const int32_t minutes = (seconds + 1) / 60;
    return minutes / 60.0;
}

double CRentalTable::ComputeCharge(int32_t position, double hours, int32_t level) {
    const int32_t slot = ChooseRateSlot(position, hours, level);
    double charge = 0;
    if (slot != -1)
        charge = GetSlotPrice(position, slot, level) +
                 RoundMoney(GetHourlyRate(position, level) * GetExtraHours(position, hours, level));
    else
        charge = RoundMoney(GetHourlyRate(position, level) * hours);
    return RoundMoney(charge);
}
