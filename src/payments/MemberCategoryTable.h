#pragma once
// The club's member categories, named by the server. The category download
// is not available yet: the table holds no category, and every name is
// empty.
#include <cstdint>

class CMemberCategoryTable {
public:
    static constexpr int32_t kCount = 40;

    CMemberCategoryTable() = default;

    // The name of category position 0..39; empty when there is none.
    const char* GetName(int32_t) const { return ""; }
};
