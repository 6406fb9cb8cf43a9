#include "widgets/DialogBox.h"

#include <cstring>
#include <new>

#include "display/Draw.h"
#include "display/InputWait.h"

namespace {
bool g_failNextScreenCopy = false;
}

CDialogBox::CDialogBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fillColour)
    : CButton(x1, y1, x2, y2, fillColour, "", 0, nullptr, 0) {}

CDialogBox::~CDialogBox() {
    delete[] m_screenCopy;
}

void CDialogBox::FailNextScreenCopy() {
    g_failNextScreenCopy = true;
}

bool CDialogBox::BeginRun() {
    // A box that gave back the screen in an earlier run does so again.
    if (m_restoredScreen) {
        SetNoRestore(0);
        m_restoredScreen = false;
    }
    delete[] m_screenCopy;
    m_screenCopy = nullptr;
    if (g_failNextScreenCopy) {
        g_failNextScreenCopy = false;
    } else {
        m_screenCopy = new (std::nothrow) uint8_t[GetBackBufferSize()];
    }
    if (m_screenCopy == nullptr) {
        ResetTouch();
        return false;
    }
    if (GetNoRestore() == 0)
        SaveScreen(m_screenCopy);
    return true;
}

int32_t CDialogBox::EndRun(int32_t result) {
    if (GetNoRestore() == 0 && m_screenCopy != nullptr) {
        RestoreScreen(m_screenCopy);
        // The restored screen already shows what lay under the box: the
        // destructor must not erase the box area over it.
        SetNoRestore(1);
        m_restoredScreen = true;
    }
    delete[] m_screenCopy;
    m_screenCopy = nullptr;
    PumpMessages(1);
    ResetTouch();
    return result;
}
