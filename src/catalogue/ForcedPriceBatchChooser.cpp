// The pick list from which a manager chooses a forced price batch to switch
// on or off.
#include "catalogue/ForcedPriceBatchTable.h"

#include "resources/StringIds.h"
#include "widgets/PickList.h"

int32_t CForcedPriceBatchTable::ChooseBatch() {
    CPickList list(kResChooseBatch, 2, 10);
    list.SetSortOrder(1);
    for (int32_t b = 0; b < kCount; ++b)
        if (IsUsed(b))
            list.AddEntry(GetNameAt(b), b, 0, nullptr);
    return list.Run(0);
}
