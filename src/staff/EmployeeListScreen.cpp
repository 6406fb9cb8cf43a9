#include "staff/EmployeeListScreen.h"

#include <cstdio>
#include <cstring>

#include "base/Numbers.h"

CEmployeeListScreen::CEmployeeListScreen(const char* title) : CScreenWindow(0, 1, 0, 0) {
    std::snprintf(m_title, sizeof m_title, "%.998s", title != nullptr ? title : "");
}

CEmployeeListScreen::~CEmployeeListScreen() = default;

void CEmployeeListScreen::SetFilter(const uint8_t* block) {
    for (int32_t n = 0; n < kStatusBlockSize; ++n)
        m_filter[n] = block[n] == 1 ? 1 : 0;
}

bool CEmployeeListScreen::IsInFilter(int32_t employee) const {
    return m_filter[ClampInt(0, employee, kStatusBlockSize - 1)] == 1;
}

int32_t CEmployeeListScreen::BuildCandidates(int32_t* /*out*/) const {
    return 0;
}

void CEmployeeListScreen::FetchStatus() {}

int32_t CEmployeeListScreen::FetchBlock(const char* /*command*/) {
    return 0;
}

int32_t CEmployeeListScreen::FillColourFor(int32_t /*employee*/) const {
    return 0;
}

int32_t CEmployeeListScreen::Run(int32_t /*showExit*/) {
    return -1;
}
