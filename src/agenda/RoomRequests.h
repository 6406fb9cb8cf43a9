#pragma once
// The room stays as the server lists them, the date up to which a room type
// is free, the reservation of a stay, and the days and day parts the room
// screens work on. Days of stays are 12:00 of a local date.
#include <cstdint>

class ReservationRecord;
class RoomStayEntry;

constexpr int32_t kRoomStayCount = 100;
constexpr int32_t kRoomGridColumns = 4;

// 12:00 of the local date of t moved by days calendar days (a daylight
// change between them does not move the hour).
int32_t LocalNoon(int32_t t, int32_t days = 0);

// "GETRESERVATIONSCHAMBRE" with the header (a, b): the day, the telephone
// (up to 10 characters, or null), then the count and 100 stays into stays.
// The count 0..100, or -1 when the request could not be opened; patient
// asks again for up to a minute first (then 1209 was shown).
int32_t FetchRoomStays(int16_t a, int16_t b, int32_t time, const char* phone,
                       RoomStayEntry* stays, bool patient);

// "GETMAXRESERVATIONDATECHAMBRE" for the stay moved to roomType (clamped to
// 0..99): the last day and day part the type is free from the stay's
// arrival. False when the request could not be opened.
bool FetchRoomLimit(const RoomStayEntry& stay, int32_t roomType, int32_t* limitDay,
                    int32_t* limitPart);
// The stay ends before the limit day, or on it in a part not after the
// limit part.
bool StayFits(const RoomStayEntry& stay, int32_t limitDay, int32_t limitPart);

// "GETRESERVATIONCHAMBRE": the reservation of the stay (*id -1 for none yet,
// with a blank record). False when the request could not be opened.
bool FetchRoomReservation(const RoomStayEntry& stay, int32_t* id, ReservationRecord* record);

// A column of the room grid: a day (12:00) and a day part.
struct RoomColumn {
    int32_t day = 0;
    int32_t part = 0;
};
// The four columns from slot offset on, for parts day parts a day (1..4)
// from the day of t0: slot s is part s mod parts of day s / parts, both by
// floor division, so that negative slots reach the days before.
void ComputeRoomColumns(int32_t t0, int32_t offset, int32_t parts,
                        RoomColumn columns[kRoomGridColumns]);
// The columns a stay's bar covers, from its arrival to the part before its
// departure; false when it shows in none.
bool FindBarColumns(const RoomStayEntry& stay, const RoomColumn columns[kRoomGridColumns],
                    int32_t* first, int32_t* last);
