#pragma once
// The sample restaurant's rentals as the server keeps them: rental 0 free,
// rental 1 running since 15 December 2026 09:00 UTC, rental 2 ended (07:00 to
// 08:15 the same day), every other rental free.
#include <cstdint>

class CAgendaConfig;
class CRentalTable;
class CRoomTypeTable;
class RentalRecord;

constexpr int32_t kSampleRentalCount = 100;
constexpr int32_t kSampleRunningRental = 1;
constexpr int32_t kSampleEndedRental = 2;
constexpr int32_t kSampleRunningStart = 1797325200;
constexpr int32_t kSampleEndedStart = 1797318000;
constexpr int32_t kSampleEndedEnd = 1797322500;

// Fills the 100 rental records.
void BuildSampleRentalRecords(RentalRecord* records);
// The rental items of the "GETLOCATIONS" reply: item 0 "Pedalo" at 10.00 an
// hour with slot 0 "1 heure" 15.00 from 1 hour and slot 1 "Demi-journee"
// 40.00 from 4 hours, free of the included tax; item 2 "Velo" and item 5
// "Court de tennis" by the hour (6.00 and 20.00); the others undefined.
void BuildSampleRentalItems(CRentalTable& table);

// The agenda configuration of the "GETAGENDACFG" reply: table reservations,
// golf starts and rooms on (day parts "Matin" and "Soir", price levels
// "Regulier" by default and "Corporatif"). Table periods: closed until 12:00, lunch at
// 12:00 and 13:30, closed from 15:00, dinner at 19:00, 20:00 and 21:00, the
// closing slot at 22:00; 20 persons a period, overlap window 60 minutes.
// Golf: two courses, eight starts from 08:00 every 10 minutes, letters A..H,
// 4 players each except the last (unlimited), places running on, green fees
// of the daily special.
void BuildSampleAgendaConfig(CAgendaConfig& config);

constexpr int32_t kSampleCapacity = 20;
constexpr int32_t kSampleLunchPeriod = 6;  // 12:00
constexpr int32_t kSampleDinnerPeriod = 10; // 19:00
constexpr int32_t kSampleStartCount = 8;
constexpr int32_t kSampleUnlimitedStart = 7;
// The start the server marks (start flag bit 0).
constexpr int32_t kSampleFlaggedStart = 2;
constexpr int32_t kSampleGreenFeeItem = 6; // item number: item id 5, the daily special

class ReservationRecord;
constexpr int32_t kSampleReservationCount = 3;
// The sample's reservations, ids 0..2, on 16 December 2026 (local days):
// id 0 number 101 "DUPONT" 5555550101, 4 persons at 19:00 table 12 with a
// cash deposit of 20.00 (bill 9001); id 1 number 102 "MARTIN" 5555550102,
// 2 persons at 12:00, no deposit; id 2 number 103 "LEBLANC" 5555550103, golf,
// 3 players on course 0 start 1.
void BuildSampleReservations(ReservationRecord* records);
constexpr int32_t kSampleReservationDay = 1797379200; // 16 December 2026 00:00 UTC
// Two room types: "STD" Standard (95.00 a night, 15.00 per extra person,
// two persons included, palette colour 10) and "SUP" Superieure (140.00,
// 20.00, two persons, colour 12).
void BuildSampleRoomTypes(CRoomTypeTable& table);
// The room stays the server keeps from id 100 on, as room reservations:
// number 201 "GAGNON" 5555550201, 2 persons in a Standard from 28 March 2026
// "Soir" to 29 March "Matin" (12:00 local days); number 202 "ROY"
// 5555550202, 3 persons in a Superieure from 16 December 2026 "Matin" to 18
// December "Soir".
constexpr int32_t kSampleRoomStayCount = 2;
constexpr int32_t kSampleRoomStayFirstId = 100;
void BuildSampleRoomStays(ReservationRecord* records);
