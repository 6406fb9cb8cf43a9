/*
 * Reads the reservation agenda settings out of one fixed-size record, by byte offset and at each
 * call, so nothing is unpacked beforehand and a newly filled record takes effect at once. Most
 * indexes are clamped into range before they become an offset, which keeps a bad index inside its
 * own field. Texts come back in scratch buffers. Period starts are not stored: they are added up
 * from the period lengths and then set on a local calendar day. Apart from the record, the picked
 * value and start are kept here for the caller of a screen.
 */
#include "agenda/AgendaConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/Clock.h"
#include "staff/EmployeeTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The offsets are the layout of the downloaded record and cannot be moved alone. The arrays lie
// close together: 100 two-byte start times from 154 end just before the area code at 354, and 6
// course names of 15 bytes from 870 end just before 960.
constexpr int32_t kLevelNames = 0;
constexpr int32_t kLevelNameSize = 15;
constexpr int32_t kPeriods = 66;
constexpr int32_t kDayPartNames = 114;
constexpr int32_t kDayPartNameSize = 7;
constexpr int32_t kStartTimes = 154;
constexpr int32_t kAreaCode = 354;
constexpr int32_t kAreaCodeSize = 5;
constexpr int32_t kStartLetters = 361;
constexpr int32_t kGreenFeeItems = 461;
constexpr int32_t kStartPlayers = 662;
constexpr int32_t kStartColours = 762;
constexpr int32_t kCourseNames = 870;
constexpr int32_t kCourseNameSize = 15;
constexpr int32_t kPriceLevelNames = 960;
constexpr int32_t kPriceLevelNameSize = 25;
constexpr int32_t kPriceLevelFlags = 1210;
// The last minute of the day: period starts never pass it.
constexpr int32_t kLastMinute = 1439;

} // namespace

const char* CAgendaConfig::Text(int32_t offset, int32_t width) const {
    char* out = NextScratchBuffer();
    m_record.CopyText(static_cast<size_t>(offset), static_cast<size_t>(width), out,
                      kScratchBufferSize);
    return out;
}

bool CAgendaConfig::HasReservationsListButton(int32_t kind) const {
    if (kind == kTablePeriods)
        return U8(106) == 1;
    if (kind == kGolfStarts)
        return U8(867) == 1;
    return false;
}

int32_t CAgendaConfig::GetLookBackMinutes(int32_t kind) const {
    return kind == kTablePeriods ? U8(108) : 0;
}

int32_t CAgendaConfig::GetLookBackStart(int32_t kind) const {
    const int32_t now = GetNowSeconds();
    const int32_t back = GetLookBackMinutes(kind);
    if (back <= 0)
        return TruncateToMidnight(now);
    // Taken back on the local clock, so that just after midnight the list
    // reaches into the day before at its own hour.
    const time_t t = now;
    struct tm local {};
    localtime_r(&t, &local);
    local.tm_sec = 0;
    // The minutes may go negative; mktime carries them into the hour and date, so 00:10 less 30
    // becomes 23:40 of the day before.
    local.tm_min -= back;
    // Makes mktime work out daylight saving for the earlier time; the flag of the present moment
    // could put it an hour off.
    local.tm_isdst = -1;
    return static_cast<int32_t>(mktime(&local));
}

// A stored limit of 0 switches the mark off, and the limit itself is still within: with 15, only
// 16 and more are beyond.
int32_t CAgendaConfig::IsBeyondMarkLimit(int32_t minutes) const {
    return U8(107) != 0 && minutes > U8(107) ? 1 : 0;
}

int32_t CAgendaConfig::GetTablePlanNumber() const {
    if (U8(868) != 1)
        return 0;
    return g_employeeTable.GetFloorPlan(kCurrentEmployee) + 1;
}

const char* CAgendaConfig::GetAreaCode() const {
    return Text(kAreaCode, kAreaCodeSize);
}

int32_t CAgendaConfig::GetPeriodLength(int32_t period) const {
    return S8(kPeriods + ClampInt(0, period, kPeriodCount - 1));
}

// One figure serves all periods, so the argument is ignored; a stored value below 1 means no
// limit.
int32_t CAgendaConfig::GetPeriodCapacity(int32_t) const {
    int32_t persons = I16(865);
    return persons >= 1 ? persons : kNoLimit;
}

int32_t CAgendaConfig::GetPeriodStartOffset(int32_t period) const {
    period = ClampInt(0, period, kPeriodCount - 1);
    int32_t minutes = 0;
    // A closed period has a negative length but still takes up its time, hence the absolute value:
    // lengths 60, -30 and 45 make period 3 start at minute 135.
    for (int32_t p = 0; p < period; ++p)
        minutes = ClampInt(0, minutes + std::abs(GetPeriodLength(p)), kLastMinute);
    return minutes;
}

int32_t CAgendaConfig::GetPeriodStartTime(int32_t day, int32_t period) const {
    if (IsValidTime(day) == 0)
        return day;
    period = ClampInt(0, period, kPeriodCount - 1);
    if (GetPeriodLength(period) == 0)
        return day;
    const int32_t minutes = GetPeriodStartOffset(period);
    // The hour and minute are set on the local calendar day, so that a
    // daylight-saving change that day moves the start with the wall clock.
    PlatCalendar local{};
    if (!PlatUtcSecondsToLocal(day, &local))
        return day;
    // The offset is at most 1439, so the hour stays within 23 and the date is kept; 1110 gives
    // 18:30.
    local.hour = minutes / 60;
    local.minute = minutes % 60;
    local.second = 0;
    return static_cast<int32_t>(PlatLocalToUtcSeconds(local));
}

bool CAgendaConfig::IsStartDefined(int32_t start) const {
    // The range is tested first because GetStartMinutes clamps: start 100 would otherwise pass for
    // start 99. Minute 0 means undefined, so no start can be at midnight.
    return start >= 0 && start < kStartCount && GetStartMinutes(start) > 0;
}

int32_t CAgendaConfig::GetStartMinutes(int32_t start) const {
    return I16(kStartTimes + 2 * ClampInt(0, start, kStartCount - 1));
}

const char* CAgendaConfig::FormatStartTime(int32_t start) const {
    int32_t minutes = GetStartMinutes(start);
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "%2ldH%02ld", static_cast<long>(minutes / 60),
                  static_cast<long>(minutes % 60));
    return out;
}

const char* CAgendaConfig::GetStartLetter(int32_t start) const {
    char* out = NextScratchBuffer();
    out[0] = static_cast<char>(U8(kStartLetters + ClampInt(0, start, kStartCount - 1)));
    out[1] = 0;
    return out;
}

// The common byte decides first: 255 defers to the start's own byte, 254 means no limit, and other
// values are the players less one, so 3 allows 4. In the start's own byte only 255 means no limit.
int32_t CAgendaConfig::GetStartCapacity(int32_t start) const {
    int32_t players = U8(153);
    if (players == 255) {
        int32_t own = U8(kStartPlayers + ClampInt(0, start, kStartCount - 1));
        return own == 255 ? kNoLimit : own + 1;
    }
    if (players == 254)
        return kNoLimit;
    return players + 1;
}

int32_t CAgendaConfig::GetGreenFeeItem(int32_t start) const {
    // Read unsigned, as item numbers above 32767 would turn negative in a signed 16-bit read.
    return m_record.GetUInt16(
        static_cast<size_t>(kGreenFeeItems + 2 * ClampInt(0, start, kStartCount - 1)));
}

int32_t CAgendaConfig::GetStartColour(int32_t start) const {
    return S8(kStartColours + ClampInt(0, start, kStartCount - 1));
}

int32_t CAgendaConfig::GetCourseCount() const {
    // The record holds the count less one: 0 gives one course, 5 or more gives six.
    return ClampInt(0, U8(869), kCourseCount - 1) + 1;
}

const char* CAgendaConfig::GetCourseName(int32_t course) const {
    // Not clamped, so that a wrong course yields an empty name and not that of another course.
    if (course < 0 || course >= GetCourseCount())
        return Text(0, 0);
    return Text(kCourseNames + kCourseNameSize * course, kCourseNameSize);
}

int32_t CAgendaConfig::GetLevelCount() const {
    return ClampInt(0, U8(60), kLevelCount);
}

const char* CAgendaConfig::GetLevelName(int32_t level) const {
    int32_t count = GetLevelCount();
    // With no levels the upper bound would be -1, below the lower one, so level 0 is taken
    // directly.
    level = count == 0 ? 0 : ClampInt(0, level, count - 1);
    return Text(kLevelNames + kLevelNameSize * level, kLevelNameSize);
}

const char* CAgendaConfig::GetDayPartName(int32_t part) const {
    part = ClampInt(0, part, kDayPartCount - 1);
    // A part whose bit is clear counts as unnamed whatever text is stored; part 2 tests mask 4.
    if (!Bits(142, 1 << part))
        return Text(0, 0);
    return Text(kDayPartNames + kDayPartNameSize * part, kDayPartNameSize);
}

// Gives the position after the last named part, not the number of names: with parts 0 and 2 named
// it is 3, so indexes below it reach both.
int32_t CAgendaConfig::GetDayPartCount() const {
    int32_t count = 1;
    for (int32_t part = 0; part < kDayPartCount; ++part)
        if (GetDayPartName(part)[0] != 0)
            count = part + 1;
    return count;
}

const char* CAgendaConfig::GetPriceLevelName(int32_t level) const {
    level = ClampInt(0, level, kPriceLevelCount - 1);
    return Text(kPriceLevelNames + kPriceLevelNameSize * level, kPriceLevelNameSize);
}

bool CAgendaConfig::IsPriceLevelUsable(int32_t level) const {
    level = ClampInt(0, level, kPriceLevelCount - 1);
    return Bits(kPriceLevelFlags + level, 1) && GetPriceLevelName(level)[0] != 0;
}

// The first usable level with flag 2 wins; the 0 returned when there is none has not been tested
// for use.
int32_t CAgendaConfig::GetDefaultPriceLevel() const {
    for (int32_t level = 0; level < kPriceLevelCount; ++level)
        if (IsPriceLevelUsable(level) && Bits(kPriceLevelFlags + level, 2))
            return level;
    return 0;
}

float CAgendaConfig::GetPickedValue() const {
    float value = 0.0f;
    std::memcpy(&value, &m_pickedValue, sizeof value);
    return value;
}

void CAgendaConfig::SetPickedResults(float value, int32_t itemNumber) {
    // Copies the float's bits unchanged into the integer member; GetPickedValue must read them
    // back the same way, as a plain cast would convert the number.
    std::memcpy(&m_pickedValue, &value, sizeof value);
    m_pickedStart = itemNumber;
}
