#pragma once
// Lets the user choose a date, a date and time, or a period on a month
// calendar, with arrows to the previous and next month, the days as buttons
// and the start and end date and time as buttons below the calendar.
#include <cstdint>

class CDateTimePicker {
public:
    static constexpr int32_t kMaxChoices = 2;
    // Mode bits.
    static constexpr int32_t kDates = 1;
    static constexpr int32_t kTimes = 2;
    static constexpr int32_t kPeriod = 4;

    // Title from a resource string (none for 0) or given as text. The times
    // propose the current business day: its start, and now as the end.
    explicit CDateTimePicker(int32_t titleResId);
    explicit CDateTimePicker(const char* title);

    void SetMode(int32_t bits) { m_mode = static_cast<uint8_t>(bits & 0xFF); }
    void SetTimes(int32_t start, int32_t roundUpToHour, int32_t end);
    int AddChoice(int32_t labelResId, int32_t value);
    void HideAcceptButton() { m_acceptOffered = 0; }
    // 13 accepted, -1 "Exit", or the value of the extra button touched.
    int Run(int32_t initialTime, int32_t setBoth);

    int32_t GetStartTime() const { return m_start; }
    int32_t GetEndTime() const { return m_end; }
    // The start moved back to 00:00:00 of its day.
    int32_t GetStartDay() const;

private:
    void Init(const char* title);

    int32_t m_acceptOffered = 1;
    int32_t m_start = 0;
    int32_t m_end = 0;
    char m_title[99] = {};
    uint8_t m_mode = 7;
    char m_choiceLabels[kMaxChoices][99] = {};
    int8_t m_choiceValues[kMaxChoices] = {};
    int8_t m_choiceCount = 0;
};
