#include "manager/TablesList.h"

#include "display/MessageBox.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

int32_t ShowTablesList(CEmployeeTable&, int32_t) {
    ShowMessageRes(kResNotAvailable, -1);
    return 0;
}
