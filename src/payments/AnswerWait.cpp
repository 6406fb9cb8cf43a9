/*
 * Paces a polling loop: each call sleeps one interval, after asking whether to go on if the slept
 * total has reached the limit.
 */
#include "payments/AnswerWait.h"

#include "base/Text.h"
#include "display/MessageBox.h"
#include "platform/Clock.h"
#include "widgets/MessageBoxDialog.h"

CAnswerWait::CAnswerWait(uint32_t questionResId, uint32_t noticeResId)
    : m_question(questionResId), m_notice(noticeResId) {}

int32_t CAnswerWait::Wait(uint32_t milliseconds) {
    if (m_waited >= m_patience) {
        HideNotice();
        CMessageBox box(0, GetResText(m_question));
        if (box.Run() == 0)
            return 0;
        // m_waited keeps its total: questions fall at 180000, then 360000.
        m_patience += kPatienceMillis;
        ShowNoticeRes(m_notice);
    }
    PlatSleep(milliseconds);
    m_waited += milliseconds;
    return 1;
}
