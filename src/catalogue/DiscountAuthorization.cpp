// The discount authorization slip. The slip itself is not built yet: the
// call prints nothing and answers as when slips are switched off, so that
// applying a discount never fails on it.
#include "catalogue/DiscountTable.h"

int32_t CDiscountTable::PrintAuthorizationForm(int32_t, int32_t, double, int16_t, int32_t, int32_t,
                                               double, const CBill*, const char*) {
    return 1;
}
