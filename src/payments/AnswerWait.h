#pragma once
// The wait between two polls of a request that an outside system answers
// later (the front desk, the member accounts). The server may never report
// the work done, so after every 180 s without an answer the user is asked
// whether to keep waiting; the notice of the request stays on the screen
// otherwise.
#include <cstdint>

class CAnswerWait {
public:
    static constexpr uint32_t kPatienceMillis = 180000;

    // questionResId: the YES/NO question; noticeResId: the notice shown again
    // after the question.
    CAnswerWait(uint32_t questionResId, uint32_t noticeResId);

    // Sleeps milliseconds of (virtual) time; 1 to poll again, 0 when the
    // user chose to stop waiting.
    int32_t Wait(uint32_t milliseconds);

private:
    uint32_t m_question;
    uint32_t m_notice;
    uint32_t m_waited = 0;
    uint32_t m_patience = kPatienceMillis;
};
