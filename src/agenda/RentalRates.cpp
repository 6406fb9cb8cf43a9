// Rates of a rental item as its bill prints them (least forms: no rate
// slot, the hours all charged as extra hours at no amount).
#include "agenda/RentalTable.h"

int32_t CRentalTable::ChooseRateSlot(int32_t, double, int32_t) {
    return -1;
}

double CRentalTable::GetSlotPrice(int32_t, int32_t, int32_t) {
    return 0;
}

const char* CRentalTable::GetSlotName(int32_t, int32_t) {
    return "";
}

int32_t CRentalTable::IsTaxed(int32_t) {
    return 0;
}

double CRentalTable::GetExtraHours(int32_t, double hours, int32_t) {
    return hours;
}

double CRentalTable::GetHourlyRate(int32_t, int32_t) {
    return 0;
}
