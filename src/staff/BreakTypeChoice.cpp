// The choice list of the break types.
#include "staff/BreakTypeTable.h"

#include "resources/StringIds.h"
#include "widgets/PickList.h"

int32_t CBreakTypeTable::ChooseBreak() {
    CPickList list(kResSelectBreak, 2, 10);
    for (int32_t p = 0; p < kCount; ++p) {
        if (IsUsed(p))
            list.AddEntry(m_names[p], p, 0, nullptr);
    }
    return list.Run(0);
}
