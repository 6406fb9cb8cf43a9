#pragma once
// The club's member categories, named by the server at the moment a table is
// built (it takes no part in the start-up download). Built on the stack by
// whoever needs the names.
#include "data/RecordTable.h"

#include <cstdint>

class CMemberCategoryTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 40;
    static constexpr int32_t kNameSize = 25;
    static constexpr int32_t kDataSize = kCount * kNameSize;

    // Fetches the names ("GETCATEGMEMBRES"); they stay empty when the server
    // cannot be reached.
    CMemberCategoryTable();

    int32_t GetRecordSize() const override { return kNameSize; }
    void Load() override;
    // The name of position 0..39 (clamped), empty when there is none.
    const char* GetName(int32_t position) override;
    // Lets the user choose a named category: its position, -1 for Exit.
    int32_t PickCategory();

private:
    uint8_t m_names[kDataSize] = {};
};
