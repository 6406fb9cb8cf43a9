// The requests of the room screens and the days and columns they show.
#include "agenda/RoomRequests.h"

#include "agenda/AgendaGrids.h"
#include "agenda/ReservationRecord.h"
#include "agenda/RoomTypeTable.h"
#include "base/Numbers.h"
#include "link/ServerLink.h"

#include <cstring>
#include <ctime>

namespace {

constexpr int32_t kLastRoomType = 99;
// A hundred years of 365.25 days.
constexpr int32_t kMaxDays = 36525;

// a before b, by day then part.
bool Before(int32_t dayA, int32_t partA, int32_t dayB, int32_t partB) {
    // The part decides only within the same day, and equal slots are not before each other. Days
    // compare correctly because both are noon of their date.
    return dayA < dayB || (dayA == dayB && partA < partB);
}

} // namespace

int32_t LocalNoon(int32_t t, int32_t days) {
    const time_t when = t;
    struct tm local {};
    localtime_r(&when, &local);
    // A count of days from the server is any int32: held to a hundred years
    // either way, which keeps the day of the month from overflowing.
    local.tm_mday += days < -kMaxDays ? -kMaxDays : (days > kMaxDays ? kMaxDays : days);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out whether daylight time applies on the new date. With the flag of the old
    // date, a move across a change would land on 11:00 or 13:00.
    local.tm_isdst = -1;
    // mktime carries days outside the month over: 30 April plus 3 is day 33, which becomes 3 May.
    return static_cast<int32_t>(mktime(&local));
}

int32_t FetchRoomStays(int16_t a, int16_t b, int32_t time, const char* phone,
                       RoomStayEntry* stays, bool patient) {
    if (g_serverLink == nullptr)
        return -1;
    // Patient callers wait for the server; the others try once, so their screen is not held up.
    if (patient ? !OpenPatiently("GETRESERVATIONSCHAMBRE", a, b)
                : g_serverLink->OpenRequest("GETRESERVATIONSCHAMBRE", a, b) == 0)
        return -1;
    // Zeroed and one byte longer than the longest number, so it is terminated, and sent as 11
    // bytes even without a telephone.
    char key[11] = {};
    if (phone != nullptr)
        std::memcpy(key, phone, strnlen(phone, 10));
    int32_t count = 0;
    g_serverLink->SendBlock(&time, sizeof time);
    g_serverLink->SendBlock(key, sizeof key);
    g_serverLink->ReceiveBlock(&count, sizeof count);
    // The block is received at full size whatever the count, so the caller's array must hold 100
    // entries.
    g_serverLink->ReceiveBlock(stays, kRoomStayCount * RoomStayEntry::kSize);
    g_serverLink->CloseRequest();
    // Callers index stays up to this count, so a count from the server outside 0..100 must not get
    // through.
    return ClampInt(0, count, kRoomStayCount);
}

bool FetchRoomLimit(const RoomStayEntry& stay, int32_t roomType, int32_t* limitDay,
                    int32_t* limitPart) {
    roomType = ClampInt(0, roomType, kLastRoomType);
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETMAXRESERVATIONDATECHAMBRE", static_cast<int16_t>(roomType),
                                  static_cast<int16_t>(stay.GetArrivalPart())) == 0)
        return false;
    const int32_t arrival = stay.GetArrival();
    const int32_t id = stay.GetReservationId();
    g_serverLink->SendBlock(&arrival, sizeof arrival);
    g_serverLink->SendBlock(&id, sizeof id);
    // The part travels as two bytes, so it is received in an int16_t and widened afterwards. The
    // outputs are left alone when the request can't be opened.
    int32_t limit = 0;
    int16_t part = 0;
    g_serverLink->ReceiveBlock(&limit, sizeof limit);
    g_serverLink->ReceiveBlock(&part, sizeof part);
    g_serverLink->CloseRequest();
    *limitDay = limit;
    *limitPart = part;
    return true;
}

bool StayFits(const RoomStayEntry& stay, int32_t limitDay, int32_t limitPart) {
    // With a limit of part 2 on a day, leaving that day in part 2 fits and in part 3 does not;
    // leaving the day before fits in any part.
    return stay.GetDeparture() < limitDay ||
           (stay.GetDeparture() == limitDay && stay.GetDeparturePart() <= limitPart);
}

bool FetchRoomReservation(const RoomStayEntry& stay, int32_t* id, ReservationRecord* record) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETRESERVATIONCHAMBRE", 0, 0) == 0)
        return false;
    *id = -1;
    g_serverLink->SendBlock(stay.Bytes(), RoomStayEntry::kSize);
    g_serverLink->ReceiveBlock(id, sizeof *id);
    g_serverLink->ReceiveBlock(record->Bytes(), ReservationRecord::kSize);
    g_serverLink->CloseRequest();
    return true;
}

void ComputeRoomColumns(int32_t t0, int32_t offset, int32_t parts,
                        RoomColumn columns[kRoomGridColumns]) {
    // Also keeps the divisions below from dividing by 0.
    parts = ClampInt(1, parts, 4);
    const int32_t noon = LocalNoon(t0);
    for (int32_t c = 0; c < kRoomGridColumns; ++c) {
        // In 64 bits, so that adding the column can't overflow at the ends of the offset's range.
        const int64_t s = static_cast<int64_t>(offset) + c;
        int64_t d = s / parts;
        // Division rounds toward zero, so negative slots inside a day need one less. With 3 parts,
        // slot -1 gives day 0, corrected to -1, and part 2; slot -3 divides evenly and stays day
        // -1, part 0.
        if (s % parts != 0 && s < 0)
            --d;
        columns[c].day = LocalNoon(noon, static_cast<int32_t>(d));
        columns[c].part = static_cast<int32_t>(s - d * parts);
    }
}

bool FindBarColumns(const RoomStayEntry& stay, const RoomColumn columns[kRoomGridColumns],
                    int32_t* first, int32_t* last) {
    const RoomColumn& head = columns[0];
    const RoomColumn& tail = columns[kRoomGridColumns - 1];
    int32_t from = -1;
    // A stay that began before the first column is cut at the left edge.
    if (Before(stay.GetArrival(), stay.GetArrivalPart(), head.day, head.part)) {
        from = 0;
    } else {
        for (int32_t c = 0; c < kRoomGridColumns && from < 0; ++c)
            if (columns[c].day == stay.GetArrival() && columns[c].part == stay.GetArrivalPart())
                from = c;
    }
    int32_t to = -1;
    // A stay that goes on past the last column fills the row to the right edge.
    if (Before(tail.day, tail.part, stay.GetDeparture(), stay.GetDeparturePart())) {
        to = kRoomGridColumns - 1;
    } else {
        // The departure part itself is free.
        for (int32_t c = 1; c < kRoomGridColumns && to < 0; ++c)
            if (columns[c].day == stay.GetDeparture() && columns[c].part == stay.GetDeparturePart())
                to = c - 1;
    }
    // An arrival at column 1 and a departure at column 3 give 1 to 2. A departure at or before the
    // first column leaves to at -1, and equal arrival and departure give from above to; neither
    // has a bar.
    if (from < 0 || to < 0 || from > to)
        return false;
    *first = from;
    *last = to;
    return true;
}
