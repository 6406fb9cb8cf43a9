// The places still free in the table periods and golf starts of a day, from
// the persons the server counts as booked, and the quiet checks that the hub
// and the forms run before they create or enlarge a reservation.
#include "agenda/AgendaConfig.h"
#include "agenda/AgendaGrids.h"
#include "base/Numbers.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "platform/Clock.h"
#include "resources/StringIds.h"

#include <cstdlib>

namespace {

// A request that cannot be opened is asked again after a short pause; after
// a minute without an answer the user is told and the caller gives up, so
// that the screen is never held for ever.
constexpr uint32_t kGiveUpMs = 60000;
constexpr uint32_t kRetryPauseMs = 100;

} // namespace

// Opens the request, again and again until it opens or the minute is over
// (then message 1209).
bool OpenPatiently(const char* keyword, int16_t a, int16_t b) {
    if (g_serverLink == nullptr)
        return false;
    const uint32_t started = PlatGetTickCount();
    while (g_serverLink->OpenRequest(keyword, a, b) == 0) {
        if (PlatGetTickCount() - started >= kGiveUpMs) {
            ShowMessageRes(kResCommunicationError, -1);
            return false;
        }
        PlatSleep(kRetryPauseMs);
    }
    return true;
}

bool FetchTablePeriods(int32_t day, int16_t* booked) {
    if (!OpenPatiently("GETTABLEPERIODS"))
        return false;
    uint8_t unused[40];
    g_serverLink->SendBlock(&day, sizeof day);
    g_serverLink->ReceiveBlock(booked, CAgendaConfig::kPeriodCount * 2);
    g_serverLink->ReceiveBlock(unused, sizeof unused);
    g_serverLink->CloseRequest();
    return true;
}

bool FetchGolfStarts(int32_t day, int32_t course, int16_t* booked, uint8_t* flags) {
    if (!OpenPatiently("GETGOLFSTARTS"))
        return false;
    const uint8_t courseByte = static_cast<uint8_t>(course);
    g_serverLink->SendBlock(&day, sizeof day);
    g_serverLink->SendBlock(&courseByte, sizeof courseByte);
    g_serverLink->ReceiveBlock(booked, CAgendaConfig::kStartCount * 2);
    g_serverLink->ReceiveBlock(flags, CAgendaConfig::kStartCount);
    g_serverLink->CloseRequest();
    return true;
}

int32_t CAgendaConfig::GetPeriodRemaining(int32_t period, const int16_t* booked,
                                          int32_t* freeOut) const {
    period = ClampInt(0, period, kPeriodCount - 1);
    int32_t capacity = GetPeriodCapacity(period);
    if (freeOut != nullptr)
        *freeOut = booked[period] == 0 ? 1 : 0;
    if (capacity == kNoLimit)
        return kNoLimit;
    const int32_t start = GetPeriodStartOffset(period);
    const int32_t window = GetOverlapMinutes();
    for (int32_t j = 0; j < kPeriodCount; ++j) {
        const int32_t offset = GetPeriodStartOffset(j);
        if (offset < start - window || offset > start + window)
            continue;
        capacity -= booked[j];
        if (booked[j] != 0 && freeOut != nullptr)
            *freeOut = 0;
    }
    return capacity;
}

bool CAgendaConfig::IsPeriodShown(int32_t period) const {
    period = ClampInt(0, period, kPeriodCount - 1);
    const int32_t length = GetPeriodLength(period);
    if (length > 0)
        return true;
    return length == 0 && period > 0 && GetPeriodLength(period - 1) != 0;
}

int32_t CAgendaConfig::GetStartRemaining(int32_t start, const int16_t* booked,
                                         int32_t* freeOut) const {
    start = ClampInt(0, start, kStartCount - 1);
    int32_t capacity = GetStartCapacity(start);
    if (capacity != kNoLimit)
        capacity -= booked[start];
    if (booked[start] != 0 && freeOut != nullptr)
        *freeOut = 0;
    return capacity;
}

int32_t CAgendaConfig::GetStartRemainingFrom(int32_t start, const int16_t* booked) const {
    start = ClampInt(0, start, kStartCount - 1);
    const int32_t end = ArePlacesCarriedOver() ? kStartCount : start + 1;
    int32_t sum = 0;
    bool first = true;
    for (int32_t j = start; j < end; ++j) {
        if (!IsStartDefined(j))
            continue;
        const int32_t v = GetStartRemaining(j, booked, nullptr);
        if (v == kNoLimit)
            return first ? kNoLimit : sum;
        sum += v;
        first = false;
    }
    return sum;
}

int32_t CAgendaConfig::ShowTablePeriods(int32_t query, int32_t day, int32_t* io) {
    int16_t booked[kPeriodCount] = {};
    if (query == 0 || io == nullptr)
        return RunPeriodGrid(day, io);
    if (!FetchTablePeriods(day, booked))
        return 0;
    *io = GetPeriodRemaining(*io, booked, nullptr);
    return 1;
}

int32_t CAgendaConfig::ShowGolfStarts(int32_t query, int32_t day, int32_t* io, int32_t* sumOut,
                                      int32_t course) {
    if (query == 0)
        return RunStartGrid(day, io, sumOut, course);
    if (course < 0 || course >= kCourseCount)
        course = 0;
    int16_t booked[kStartCount] = {};
    uint8_t flags[kStartCount] = {};
    if (!FetchGolfStarts(day, course, booked, flags))
        return 0;
    if (io != nullptr) {
        const int32_t start = *io;
        *io = GetStartRemaining(start, booked, nullptr);
        if (sumOut != nullptr)
            *sumOut = GetStartRemainingFrom(start, booked);
    }
    return 1;
}
