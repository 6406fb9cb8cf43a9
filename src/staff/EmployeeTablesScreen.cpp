#include "staff/EmployeeTablesScreen.h"

#include "display/MessageBox.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

CEmployeeTablesScreen::CEmployeeTablesScreen(const char* /*title*/, int32_t /*employee*/) {}

int32_t CEmployeeTablesScreen::Run(int32_t* /*autoExit*/, int32_t /*takeOut*/, int32_t /*view*/,
                                   char* nameOut) {
    if (nameOut != nullptr)
        nameOut[0] = 0;
    ShowMessageRes(kResNotAvailable, -1);
    return -1;
}
