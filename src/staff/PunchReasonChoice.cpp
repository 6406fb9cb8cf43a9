// The choice list of the punch reasons.
#include "staff/PunchReasonTable.h"

#include "resources/StringIds.h"
#include "widgets/PickList.h"

int32_t CPunchReasonTable::ChooseReason() {
    CPickList list(kResSelectReason, 2, 10);
    for (int32_t p = 0; p < kCount; ++p) {
        if (IsUsed(p))
            list.AddEntry(GetNameAt(p), p, 0, nullptr);
    }
    return list.Run(0);
}
