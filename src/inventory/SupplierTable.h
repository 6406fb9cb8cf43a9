#pragma once
// The suppliers a paid-out may be made to, fetched from the server when the
// table is built. The supplier download is not available yet: the table
// holds no supplier, so none can be picked and none applies a tax.
#include <cstdint>

class CSupplierTable {
public:
    CSupplierTable();

    // The chosen supplier 0..254, -1 when none was chosen.
    int32_t PickSupplier();
    const char* GetName(int32_t supplier) const;
    bool HasFlag1(int32_t supplier) const;
    bool HasFlag2(int32_t supplier) const;
    bool IsTaxApplied(int32_t supplier, int32_t tax) const;
};
