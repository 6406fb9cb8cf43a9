#pragma once
// The reservation agenda configuration that the back office defines: which
// kinds of reservation exist (table periods, golf starts, rooms), the day's
// table periods, the golf starts with their letters, colours, capacities and
// green-fee items, the courses and player levels, the room day parts and
// price levels, and the options of the forms. Beside the 1,270-byte record
// the object keeps what the agenda screens hand back to their callers: the
// picked-entry slot and the picked value and start. Filled only by the
// versioned download; all zero until then, which switches every kind off.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstdint>

class ReservationRecord;
class RoomStayEntry;
class WebAgendaBlock;

class CAgendaConfig : public CFixedRecord {
public:
    static constexpr int32_t kSize = 1270;
    static constexpr int32_t kPickedSlotSize = 72;
    static constexpr int32_t kPeriodCount = 40;
    static constexpr int32_t kStartCount = 100;
    static constexpr int32_t kCourseCount = 6;
    static constexpr int32_t kLevelCount = 4;
    static constexpr int32_t kDayPartCount = 4;
    static constexpr int32_t kPriceLevelCount = 10;
    // The value of every capacity and free-places count without a limit.
    static constexpr int32_t kNoLimit = 29999;
    // Kind arguments.
    static constexpr int32_t kTablePeriods = 0;
    static constexpr int32_t kGolfStarts = 1;
    static constexpr int32_t kRooms = 2;

    CAgendaConfig() = default;

    int32_t GetDataSize() const override { return kSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }

    // Kinds and options.
    bool IsTableReservationOn() const { return Bits(150, 1); }
    bool IsGolfReservationOn() const { return Bits(150, 2); }
    bool IsRoomReservationOn() const { return Bits(150, 4); }
    int32_t IsConfirmationOn() const { return U8(109); }
    // Records how many persons of an arrival of the list came (kind 0
    // tables, 1 golf; ReservationConfirm.cpp); 1 when sent.
    int32_t ConfirmReservation(int32_t kind);
    bool IsDepositLookupOn() const { return U8(146) > 0; }
    bool IsDepositLookupAutomatic() const { return U8(146) == 1; }
    bool IsDepositLookupForMembers() const { return U8(146) == 3; }
    // The operations on one reservation (ReservationOps.cpp).
    // The guest's key (the telephone) typed on the text keyboard or the
    // telephone keypad; empty when the entry was left without ENTER.
    const char* AskReservationKey();
    // Makes sure the record has a number (asked of the server when it has
    // none); 0 only when the request could not be opened.
    int32_t GetReservationNumber(ReservationRecord* record);
    // Saves the record under id (-1 a new one, numbered first); 1 when sent.
    int32_t PutReservation(int32_t id, ReservationRecord* record);
    // The number printed on the ticket: the number with a day-and-month
    // prefix when the option asks one.
    int32_t GetDisplayNumber(const ReservationRecord* record) const;
    // Takes a deposit on the reservation, or voids the one it holds.
    // hideExitOut (may be null) is set as the form must hide its Exit.
    void RunDeposit(ReservationRecord* record, int32_t heldAtOpen, int32_t* hideExitOut);
    // Finds a reservation by its number (keyKind 0) or telephone (1) and
    // marks its deposit used: the amount to pay with, 0 when none is used,
    // -1 when not found or its date is refused. quiet leaves out the
    // refusals' messages.
    double MarkReservationDeposit(int32_t quiet, const char* keyText, int32_t keyKind,
                                  int32_t* numberOut);
    // The table of a reservation chosen on the reservation floor plan; 0
    // when none applies or nothing was chosen.
    int32_t PickTable(int32_t day, int32_t period, int32_t spare, int32_t persons,
                      int32_t currentTable, int32_t tableAtOpen);
    // The reservations list of a period or start (index 0..39 / 0..99), a
    // telephone (9998), a day from time (9999, with the web's reservations
    // for tables) or the arrivals (10000); the picked-entry slot holding the
    // chosen entry (all zero for the new-reservation line), or null.
    uint8_t* PickReservation(int32_t kind, int32_t show, int32_t time, int32_t index,
                             int32_t course, const char* telephone);
    // Posts the web agenda block and polls for its answer; 1 when it holds a
    // usable answer.
    int32_t PostWebAgenda(WebAgendaBlock* block);
    // Moves a room stay to another room type; the save's result.
    int32_t ChangeRoomType(const RoomStayEntry& stay, int32_t roomType);
    // A deposit is used only when the reservation starts within a day.
    bool IsDepositLimitedToOneDay() const { return U8(149) != 0; }
    bool IsKeyTypedAsText() const { return U8(152) == 1; }
    bool IsMemberLookupOn() const { return U8(113) != 0; }
    bool IsMemberWriteBackOn() const { return U8(113) == 2; }
    int32_t AsksParticipant() const { return U8(61); }
    int32_t AsksLanguage() const { return U8(62); }
    int32_t AsksOtherPlayers() const { return U8(63); }
    bool IsBirthDatePicked() const { return U8(862) == 1; }
    bool AlwaysOffersDeposit() const { return U8(359) == 0; }
    bool PrintsTicketOnCreate() const { return U8(145) == 1; }
    // 1 the reservation's start, 2 its creation time, other no date prefix.
    int32_t GetDisplayDateKind() const { return U8(148); }
    bool HasReservationsListButton(int32_t kind) const;
    int32_t GetLookBackMinutes(int32_t kind) const;
    // Where today's lists start: now with the seconds cleared less the
    // look-back, on the local clock; today's midnight without a look-back.
    int32_t GetLookBackStart(int32_t kind) const;
    int32_t IsBeyondMarkLimit(int32_t minutes) const;
    // The current employee's floor plan plus 1 when the table of a
    // reservation is chosen on it, else 0 (no table choice).
    int32_t GetTablePlanNumber() const;
    // The 5-character default area code of the telephone entry.
    const char* GetAreaCode() const;

    // Table periods.
    int32_t GetOverlapMinutes() const { return I16(64); }
    // Length in minutes of period 0..39: positive open, negative closed, 0 unused.
    int32_t GetPeriodLength(int32_t period) const;
    int32_t GetPeriodCapacity(int32_t period) const;
    // Minutes after midnight at which the period starts: the lengths of the
    // periods before it, capped at 23:59 after every addition.
    int32_t GetPeriodStartOffset(int32_t period) const;
    // Places still free in the period (29999 unlimited) with booked[40] the
    // persons booked per period; *freeOut (may be null) 1 when nothing is
    // booked within the overlap window.
    int32_t GetPeriodRemaining(int32_t period, const int16_t* booked, int32_t* freeOut) const;
    bool IsPeriodShown(int32_t period) const;
    // query non-zero with io: *io (a period) becomes its free places, 1 when
    // answered, 0 when the server could not be reached for a minute. query
    // 0: the period grid (Period chosen 0..39, -1 Exit, -2 the list).
    int32_t ShowTablePeriods(int32_t query, int32_t day, int32_t* io);
    // Seconds of the local date of day at the start of the period; day itself
    // when it is not a valid time or the period is not used.
    int32_t GetPeriodStartTime(int32_t day, int32_t period) const;

    // Golf starts.
    bool IsStartDefined(int32_t start) const;
    // Minutes after midnight of start 0..99 (clamped).
    int32_t GetStartMinutes(int32_t start) const;
    const char* FormatStartTime(int32_t start) const;
    const char* GetStartLetter(int32_t start) const;
    int32_t GetStartCapacity(int32_t start) const;
    // Green-fee item number (1..64000 = an item) and colour (palette index
    // minus 1) of start 0..99 (clamped).
    int32_t GetGreenFeeItem(int32_t start) const;
    int32_t GetStartColour(int32_t start) const;
    // Places still free on the start (29999 unlimited); *freeOut (may be
    // null) is only cleared, when players are booked on it.
    int32_t GetStartRemaining(int32_t start, const int16_t* booked, int32_t* freeOut) const;
    // The free places from the start on (over every following start when
    // they run on).
    int32_t GetStartRemainingFrom(int32_t start, const int16_t* booked) const;
    // With io: *io (a start) becomes its free places and *sumOut those from
    // it on; query non-zero answers 1 (0 when the server could not be
    // reached for a minute). query 0: the start grid.
    int32_t ShowGolfStarts(int32_t query, int32_t day, int32_t* io, int32_t* sumOut,
                           int32_t course);
    // The free places of a start run on over the following starts.
    bool ArePlacesCarriedOver() const { return U8(360) != 0; }
    int32_t GetCourseCount() const;
    const char* GetCourseName(int32_t course) const;
    int32_t GetLevelCount() const;
    const char* GetLevelName(int32_t level) const;

    // Rooms.
    const char* GetDayPartName(int32_t part) const;
    int32_t GetDayPartCount() const;
    const char* GetPriceLevelName(int32_t level) const;
    bool IsPriceLevelUsable(int32_t level) const;
    int32_t GetDefaultPriceLevel() const;

    // What the agenda screens hand to their callers: the picked entry (72
    // bytes, all zero for a new reservation), the picked quantity and item.
    uint8_t* GetPickedSlot() { return m_pickedSlot.Bytes(); }
    float GetPickedValue() const;
    int32_t GetPickedStart() const { return m_pickedStart; }
    void SetPickedResults(float value, int32_t itemNumber);
    // The reservation agenda (AgendaHub.cpp): kind -1 asks it (0 tables, 1
    // golf, 2 rooms); index a period or start booked directly; a valid time
    // works on that day for one pass. The picked start and value tell the
    // order screen what a golf form booked.
    void ShowAgenda(int32_t kind, int32_t index, int32_t time);
    // The persons of a new table reservation, within the places free in the
    // period; -1 when left.
    int32_t AskPartySize(int32_t day, int32_t period);

    // The reservation forms: 1 when the reservation was saved.
    int32_t EditTableReservation(int32_t day, int32_t reservationId, int32_t period,
                                 int32_t persons, int32_t table, const char* phoneKey,
                                 int32_t spare);
    int32_t EditGolfReservation(int32_t day, int32_t reservationId, int32_t start,
                                int32_t course, const char* phoneKey, int32_t spare1,
                                int32_t spare2);
    int32_t EditRoomReservation(const RoomStayEntry& stay);
    // The room grid of the day: the picked-entry slot holding the accepted
    // stay, or null for Exit.
    uint8_t* ShowRoomGrid(int32_t day);

private:
    // The period and start grids (AgendaGrids.cpp).
    int32_t RunPeriodGrid(int32_t day, int32_t* io);
    int32_t RunStartGrid(int32_t day, int32_t* io, int32_t* sumOut, int32_t course);

    uint8_t U8(int32_t offset) const { return m_record.GetUInt8(static_cast<size_t>(offset)); }
    int8_t S8(int32_t offset) const { return m_record.GetInt8(static_cast<size_t>(offset)); }
    int16_t I16(int32_t offset) const { return m_record.GetInt16(static_cast<size_t>(offset)); }
    bool Bits(int32_t offset, int32_t mask) const { return (U8(offset) & mask) != 0; }
    // The text field copied into a scratch buffer, read within its width.
    const char* Text(int32_t offset, int32_t width) const;

    CByteRecord<kSize> m_record;
    CByteRecord<kPickedSlotSize> m_pickedSlot;
    int32_t m_pickedValue = 0; // float32 bits
    int32_t m_pickedStart = 0;
};

extern CAgendaConfig g_agendaConfig;
