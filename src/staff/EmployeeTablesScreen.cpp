#include "staff/EmployeeTablesScreen.h"

#include <cstdio>

#include "base/Numbers.h"
#include "display/MessageBox.h"
#include "staff/EmployeeTable.h"

namespace {
constexpr uint32_t kResNotAvailable = 176;
} // namespace

void TableEntryList::Receive(int32_t) {
    count = 0;
}
size_t TableEntryList::Parse(const uint8_t*, size_t, int32_t) {
    count = 0;
    return 0;
}
void TableEntryList::GetName(int32_t, char* out11) const {
    out11[0] = 0;
}
void TableEntryList::Swap(int32_t, int32_t) {}
void TableEntryList::Remove(int32_t) {}
void TableEntryList::SortBySignedKey() {}
void TableEntryList::SortByAbsoluteKey() {}
void TableEntryList::SortByTextKey() {}

CEmployeeTablesScreen::CEmployeeTablesScreen(const char* title, int32_t employee)
    : CScreenWindow(0, 0, 0, 1), m_entries(std::make_unique<TableEntryList>()) {
    SetNoRestore(1);
    std::snprintf(m_title, sizeof m_title, "%.998s", title != nullptr ? title : "");
    m_currentSection = g_employeeTable.GetSection(CEmployeeTable::kCurrent);
    m_viewedEmployee = employee;
}

CEmployeeTablesScreen::~CEmployeeTablesScreen() = default;

int32_t CEmployeeTablesScreen::GetCount() const {
    return ClampInt(0, m_selectionCount, 999);
}

int32_t CEmployeeTablesScreen::GetEntry(int32_t i) const {
    const int32_t count = GetCount();
    if (count == 0)
        return m_selection[0];
    return m_selection[ClampInt(0, i, count - 1)];
}

int32_t CEmployeeTablesScreen::ConfirmDelivery(int32_t, int32_t) {
    return 0;
}

void CEmployeeTablesScreen::BuildGridLists(int32_t) {}

int32_t CEmployeeTablesScreen::RunGrid(int32_t*, int32_t) {
    return -1;
}
int32_t CEmployeeTablesScreen::RunList(int32_t, int32_t, char*) {
    return -1;
}

int32_t CEmployeeTablesScreen::Run(int32_t* /*autoExit*/, int32_t /*takeOut*/, int32_t /*view*/,
                                   char* nameOut) {
    m_selectionCount = 0;
    m_resultIsNew = 0;
    if (nameOut != nullptr)
        nameOut[0] = 0;
    ShowMessageRes(kResNotAvailable, -1);
    return -1;
}
