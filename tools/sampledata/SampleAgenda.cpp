/*
 * Fills caller-owned records and tables with fixed rentals, rental items, agenda settings,
 * reservations, room types and room stays. Each builder first clears what it fills, then writes
 * only the values that differ from empty, so a repeated call gives the same data. The
 * configuration is written by byte offset, the rest mostly through setters. The parts refer to
 * each other: reservation times match the configured periods and starts, and room stays name room
 * types and day parts by index.
 */
#include "sampledata/SampleAgenda.h"

#include "agenda/AgendaConfig.h"
#include "agenda/RentalRecords.h"
#include "agenda/RentalTable.h"
#include "agenda/ReservationRecord.h"
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"

#include <ctime>

#include <cstring>

#include "sampledata/SampleTaxes.h"

namespace {
// The byte of the reservation kinds (bit 0: tables) that the configuration
// reads.
constexpr int32_t kAgendaKindsByte = 150;
} // namespace

// The caller provides room for kSampleRentalCount records. The rental number is the index plus
// one, so the running rental at index 1 has number 2 and the ended one number 3.
void BuildSampleRentalRecords(RentalRecord* records) {
    for (int32_t i = 0; i < kSampleRentalCount; ++i)
        records[i].Clear();
    RentalRecord& running = records[kSampleRunningRental];
    running.SetStart(kSampleRunningStart);
    running.SetRentalNumber(kSampleRunningRental + 1);
    RentalRecord& ended = records[kSampleEndedRental];
    ended.SetStart(kSampleEndedStart);
    ended.SetEnd(kSampleEndedEnd);
    ended.SetRentalNumber(kSampleEndedRental + 1);
    ended.SetPrintCount(1);
    ended.SetDiscountNumber(3);
    ended.SetEnteredDiscount(2.5f);
    ended.SetPayment(0, 0, 12.0f, 0);
}

void BuildSampleRentalItems(CRentalTable& table) {
    // Items 1, 3, 4 and those after 5 stay undefined only because the whole table is zeroed first.
    std::memset(table.GetData(), 0, CRentalTable::kItemsSize);
    struct Item {
        int32_t index;
        const char* name;
        float rate;
    };
    static const Item kItems[] = {
        {0, "Pedalo", 10.0f}, {2, "Velo", 6.0f}, {5, "Court de tennis", 20.0f}};
    for (const Item& item : kItems) {
        RentalItemRecord& record = table.GetItem(item.index);
        record.SetName(item.name);
        // The same rate goes into every level, so the hourly price does not depend on which level
        // is in force.
        for (int32_t level = 0; level < RentalItemRecord::kHourlyRateLevels; ++level)
            record.SetHourlyRate(level, item.rate);
    }
    RentalItemRecord& pedalo = table.GetItem(0);
    pedalo.SetSlot(0, 15.0f, 1.0f, "1 heure");
    pedalo.SetSlot(1, 40.0f, 4.0f, "Demi-journee");
    // The exemptions are a bit mask with one bit per tax, so the tax index is shifted rather than
    // stored.
    pedalo.SetTaxExemptions(1 << kSampleTaxIncluded);
}

void BuildSampleAgendaConfig(CAgendaConfig& config) {
    uint8_t* r = config.GetData();
    std::memset(r, 0, CAgendaConfig::kSize);
    r[kAgendaKindsByte] = 0x07;
    // Copies the value as two bytes in the machine's own order. Offsets such as 865 are odd, so
    // writing through an int16_t pointer would be misaligned. Values must fit in 16 signed bits.
    auto put16 = [r](int32_t offset, int32_t v) {
        const int16_t w = static_cast<int16_t>(v);
        std::memcpy(r + offset, &w, sizeof w);
    };
    put16(64, 60);
    // Lengths in minutes from midnight, negative while closed. Six times 120 reaches 12:00 at
    // index 6; two of 90 reach 15:00; two closed ones reach 19:00 at index 10; three of 60 reach
    // 22:00. Changing a length moves every later period, and kSampleLunchPeriod and
    // kSampleDinnerPeriod must still match.
    static const int8_t kPeriods[] = {-120, -120, -120, -120, -120, -120, 90,
                                      90,   -120, -120, 60,   60,   60};
    std::memcpy(r + 66, kPeriods, sizeof kPeriods);
    r[106] = 1; // Reservations list button on the period grid
    put16(865, kSampleCapacity);
    // The texts are copied without their terminating zero; the zeroed buffer supplies it. This is
    // why the memset has to come first, and why each count must equal the length of its text.
    std::memcpy(r + 354, "555", 3); // area code
    r[145] = 1;                     // ticket after a new reservation
    r[148] = 1;                     // display number dated by the start
    r[153] = 255;                   // players per start
    r[360] = 1;                     // places run on
    r[867] = 1;                     // Reservations list button on the start grid
    r[869] = 1;                     // two courses
    std::memcpy(r + 870, "Parcours Nord", 13);
    std::memcpy(r + 885, "Parcours Sud", 12);
    for (int32_t i = 0; i < kSampleStartCount; ++i) {
        // Start times are minutes after midnight: start 0 is 480, or 08:00, and start 7 is 550, or
        // 09:10.
        put16(154 + 2 * i, 480 + 10 * i);
        r[361 + i] = static_cast<uint8_t>('A' + i);
        put16(461 + 2 * i, kSampleGreenFeeItem);
        r[662 + i] = i == kSampleUnlimitedStart ? 255 : 3;
        r[762 + i] = static_cast<uint8_t>(1 + i % 6);
    }
    // Rooms: two day parts, two price levels (the first by default).
    r[142] = 0x03;
    std::memcpy(r + 114, "Matin", 5);
    std::memcpy(r + 121, "Soir", 4);
    std::memcpy(r + 960, "Regulier", 8);
    std::memcpy(r + 985, "Corporatif", 10);
    r[1210] = 0x03;
    r[1211] = 0x01;
}

void BuildSampleReservations(ReservationRecord* records) {
    struct Sample {
        int32_t number;
        const char* name;
        const char* phone;
        int32_t kind;
        int32_t minutes;
        int32_t persons;
        int32_t place;
        float deposit;
    };
    static const Sample kSamples[kSampleReservationCount] = {
        {101, "DUPONT", "5555550101", ReservationRecord::kTablePeriod, 19 * 60, 4, 12, 20.0f},
        {102, "MARTIN", "5555550102", ReservationRecord::kTablePeriod, 12 * 60, 2, 0, 0.0f},
        {103, "LEBLANC", "5555550103", ReservationRecord::kGolfStart, 8 * 60 + 10, 3, 1, 0.0f},
    };
    // The start time is the day plus the minutes in seconds: 19 * 60 minutes add 68400 seconds,
    // which is 19:00 UTC. The golf reservation at 490 minutes, 08:10, falls on start 1 of the
    // sample configuration, so its place is 1.
    for (int32_t i = 0; i < kSampleReservationCount; ++i) {
        ReservationRecord& r = records[i];
        const Sample& s = kSamples[i];
        r.Clear();
        r.SetNumber(s.number);
        r.SetName(s.name);
        r.SetPhone(s.phone);
        r.SetKind(s.kind);
        r.SetStartTime(kSampleReservationDay + 60 * s.minutes);
        r.SetCreatedAt(kSampleReservationDay - 86400);
        r.SetPersons(s.persons);
        r.SetPlace(s.place);
        // Without a deposit, both the amount and the bill number stay as Clear left them, so no
        // bill is named for money that was not paid.
        if (s.deposit > 0) {
            r.SetDeposit(s.deposit);
            r.SetDepositBill(9001);
        }
    }
}

void BuildSampleRoomTypes(CRoomTypeTable& table) {
    std::memset(table.GetData(), 0, CRoomTypeTable::kDataSize);
    struct Type {
        const char* code;
        const char* description;
        float nightly;
        float extra;
        uint8_t colour;
    };
    // The \xE9 escape ends before the "r", which is not a hexadecimal digit. A letter from a to f
    // there would be taken into the escape.
    static const Type kTypes[] = {{"STD", "Standard", 95.00f, 15.00f, 10},
                                  {"SUP", "Sup\xE9rieure", 140.00f, 20.00f, 12}};
    for (int32_t i = 0; i < 2; ++i) {
        RoomTypeRecord& type = table.GetType(i);
        type.SetTexts(kTypes[i].code, kTypes[i].description);
        for (int32_t level = 0; level < RoomTypeRecord::kPriceLevels; ++level)
            type.SetRates(level, kTypes[i].nightly, kTypes[i].extra);
        type.SetIncludedPersons(2);
        type.SetUInt8(RoomTypeRecord::kColourOffset, kTypes[i].colour);
    }
}

// Writes from records[0] on; kSampleRoomStayFirstId is not added here, so the caller passes the
// address of the first stay.
void BuildSampleRoomStays(ReservationRecord* records) {
    struct Stay {
        int32_t number;
        const char* name;
        const char* phone;
        int32_t year, month, day, nights;
        int32_t arrivalPart, departurePart;
        int32_t type;
        int32_t persons;
    };
    static const Stay kStays[kSampleRoomStayCount] = {
        {201, "GAGNON", "5555550201", 2026, 3, 28, 1, 1, 0, 0, 2},
        {202, "ROY", "5555550202", 2026, 12, 16, 2, 0, 1, 1, 3},
    };
    for (int32_t i = 0; i < kSampleRoomStayCount; ++i) {
        const Stay& s = kStays[i];
        ReservationRecord& r = records[i];
        r.Clear();
        r.SetNumber(s.number);
        r.SetName(s.name);
        r.SetPhone(s.phone);
        r.SetKind(ReservationRecord::kRoom);
        // mktime reads these fields as local time, so the stored seconds depend on the time zone
        // of the machine. Years count from 1900 and months from 0, and tm_isdst = -1 lets the
        // library find out whether daylight saving applies.
        struct tm local {};
        local.tm_year = s.year - 1900;
        local.tm_mon = s.month - 1;
        local.tm_mday = s.day;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        const int32_t arrival = static_cast<int32_t>(mktime(&local));
        r.SetStartTime(arrival);
        r.SetStartSlot(s.arrivalPart);
        // Adding nights * 86400 would miss local noon by an hour whenever the clocks change during
        // the stay, as they do in much of Europe on 29 March 2026, the first stay's departure day.
        r.SetEndTime(LocalNoon(arrival, s.nights));
        r.SetEndSlot(s.departurePart);
        // For a room reservation the course field holds the index of the room type: 0 is "STD" and
        // 1 is "SUP".
        r.SetCourse(s.type);
        r.SetPersons(s.persons);
        r.SetCreatedAt(arrival - 7 * 86400);
    }
}
