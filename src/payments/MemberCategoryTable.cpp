/*
 * Fetches the category names as one block of fixed-width fields when the table is built, then
 * serves them by position and offers them in a pick list.
 */
#include "payments/MemberCategoryTable.h"

#include "resources/StringIds.h"
#include "widgets/PickList.h"

#include <cstring>

CMemberCategoryTable::CMemberCategoryTable() : CRecordTable(0, kCount, 0) {
    Load();
}

void CMemberCategoryTable::Load() {
    FetchByRequest("GETCATEGMEMBRES", m_names, kDataSize);
}

const char* CMemberCategoryTable::GetName(int32_t position) {
    return NameFromField(m_names + MapIndex(position, 0, 0) * kNameSize, kNameSize);
}

int32_t CMemberCategoryTable::PickCategory() {
    CPickList list(kResCategoryTitle, 2, 10);
    for (int32_t p = 0; p < kCount; ++p) {
        const char* name = GetName(p);
        // Unnamed positions are skipped, but an entry carries its position, not its place in the
        // list.
        if (name[0] != 0)
            list.AddEntry(name, p, 0, nullptr);
    }
    return list.Run(0);
}
