#include "inventory/SupplierTable.h"

CSupplierTable::CSupplierTable() = default;

int32_t CSupplierTable::PickSupplier() {
    return -1;
}

const char* CSupplierTable::GetName(int32_t) const {
    return "";
}

bool CSupplierTable::HasFlag1(int32_t) const {
    return false;
}

bool CSupplierTable::HasFlag2(int32_t) const {
    return false;
}

bool CSupplierTable::IsTaxApplied(int32_t, int32_t) const {
    return false;
}
