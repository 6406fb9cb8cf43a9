#include "catalogue/PriceModeTable.h"

#include "base/Numbers.h"
#include "catalogue/DiversFile.h"
#include "data/CommerceSetup.h"
#include "data/IdStore.h"
#include "platform/Clock.h"
#include "staff/EmployeeTable.h"

CPriceModeTable::CPriceModeTable() : CRecordTable(0, kCount, 0) {}

PriceModeRecord& CPriceModeTable::Record(int32_t mode) {
    return m_records[MapIndex(mode, 0, 0)];
}

uint8_t* CPriceModeTable::GetRecord(int32_t mode) {
    return Record(mode).Bytes();
}

void CPriceModeTable::Save() {
    SaveToDataFile(divers::kFileName, kStatusWord, divers::kPriceModesOffset, divers::kFileSize);
}

void CPriceModeTable::Load() {
    LoadFromDataFile(divers::kFileName, divers::kPriceModesOffset);
}

const char* CPriceModeTable::GetName(int32_t mode) {
    return NameFromField(Record(mode).Bytes() + PriceModeRecord::kName, PriceModeRecord::kNameSize);
}

int32_t CPriceModeTable::GetCurrentMode() const {
    return ClampInt(0, m_currentMode, kCount - 1);
}

int32_t CPriceModeTable::GetModeWeekday() const {
    return ClampInt(0, m_weekday, 6);
}

int32_t CPriceModeTable::TodayWeekday() {
    PlatCalendar local{};
    if (!PlatUtcSecondsToLocal(GetNowSeconds(), &local))
        return 0;
    return local.weekday;
}

int32_t CPriceModeTable::SetCurrentMode(int32_t mode) {
    m_weekday = TodayWeekday();
    m_currentMode = ClampInt(0, mode, kCount - 1);
    return 1;
}

int32_t CPriceModeTable::GetStationValue(int32_t mode) {
    const int32_t s = ClampInt(0, g_idStore.GetStationNumber() - 1, PriceModeRecord::kStations - 1);
    return Record(mode).GetStationValue(s);
}

int32_t CPriceModeTable::GetEffectiveEnd(int32_t m, int32_t s, int32_t w) {
    const PriceModeRecord& mode = m_records[m];
    if ((mode.GetNextModeMask(s) & (1u << w)) == 0)
        return mode.GetEndTime(s, w);
    // The next mode of the last one is the first mode of the next weekday.
    if (m < kCount - 1)
        return m_records[m + 1].GetStartTime(s, w);
    return m_records[0].GetStartTime(s, (w + 1) % 7);
}

void CPriceModeTable::ApplySchedule() {
    // The schedule has slots for stations 1..31 only; any other station has
    // no schedule rather than another station's times.
    const int32_t station = g_idStore.GetStationNumber();
    if (station < 1 || station > PriceModeRecord::kStations)
        return;
    const int32_t s = station - 1;
    PlatCalendar local{};
    if (!PlatUtcSecondsToLocal(GetNowSeconds(), &local))
        return;
    const int32_t t = local.hour * 100 + local.minute;
    const int32_t d = local.weekday;
    // The calendar day before today, also on the day after a 23-hour day.
    const int32_t y = (d + 6) % 7;

    // Pass 1: yesterday's periods that run past midnight.
    for (int32_t m = 0; m < kCount; ++m) {
        if (!IsUsed(m))
            continue;
        const int32_t end = GetEffectiveEnd(m, s, y);
        if (end >= t && end < m_records[m].GetStartTime(s, y)) {
            m_currentMode = m;
            m_weekday = y;
        }
    }
    // Pass 2: today's periods that run past midnight (an end of 0 is none).
    for (int32_t m = 0; m < kCount; ++m) {
        if (!IsUsed(m))
            continue;
        const int32_t start = m_records[m].GetStartTime(s, d);
        const int32_t end = GetEffectiveEnd(m, s, d);
        if (start <= t && end < start && end != 0) {
            m_currentMode = m;
            m_weekday = d;
        }
    }
    const int32_t crossing = m_currentMode;
    const int32_t crossingDay = m_weekday;
    // Pass 3: today's periods inside the day.
    for (int32_t m = 0; m < kCount; ++m) {
        if (!IsUsed(m))
            continue;
        const int32_t start = m_records[m].GetStartTime(s, d);
        const int32_t end = GetEffectiveEnd(m, s, d);
        if (start == 0 && end == 0)
            continue;
        if (start <= t && t <= end) {
            m_currentMode = m;
            m_weekday = d;
        }
    }
    // Between a period that crosses midnight and one inside the day, the
    // higher mode wins.
    if (crossing >= 0 && crossing < kCount && crossing > m_currentMode) {
        m_currentMode = crossing;
        m_weekday = crossingDay;
    }
}

int32_t CPriceModeTable::UpdateModeBySchedule(int32_t orderKind, int32_t employee) {
    m_weekday = TodayWeekday();
    m_currentMode = g_employeeTable.GetPriceMode(employee);
    if ((m_currentMode < 0 || m_currentMode >= kCount) && orderKind != -1)
        m_currentMode = g_commerceSetup.GetPriceModeForOrderType(orderKind);
    if (m_currentMode < 0 || m_currentMode >= kCount)
        ApplySchedule();
    return 1;
}
