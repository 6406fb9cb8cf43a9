#pragma once
// The sample restaurant's rentals as the server keeps them: rental 0 free,
// rental 1 running since 15 December 2026 09:00 UTC, rental 2 ended (07:00 to
// 08:15 the same day), every other rental free.
#include <cstdint>

class CAgendaConfig;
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

// The agenda configuration of the "GETAGENDACFG" reply: table reservations
// on, golf starts and rooms off, everything else unset.
void BuildSampleAgendaConfig(CAgendaConfig& config);
// Two room types: "STD" Standard (95.00 a night, 15.00 per extra person,
// two persons included) and "SUP" Superieure (140.00, 20.00, two persons).
void BuildSampleRoomTypes(CRoomTypeTable& table);
