#pragma once
// The entries of the reservations lists as the server sends them: one table
// reservation of a period or day list (65 bytes), one golf reservation
// (63 bytes), and the block exchanged with the web agenda (20,085 bytes).
// Counts read from a reply are clamped to what the buffers hold.
#include "link/ByteRecord.h"

#include <cstdint>

class TablePeriodEntry : public CByteRecord<65> {
public:
    static constexpr int32_t kListCount = 240;
    // The id of a reservation taken on the web.
    static constexpr int32_t kWebId = -999999;
    static constexpr size_t kPhone = 2;
    static constexpr size_t kPhoneSize = 11;
    static constexpr size_t kName = 13;
    static constexpr size_t kNameSize = 40;
    static constexpr size_t kId = 53;
    static constexpr size_t kTime = 57;
    static constexpr size_t kPeriod = 61;
    static constexpr size_t kTable = 63;

    // 0 or less: a continuation line without reservation data of its own.
    int32_t GetPersons() const { return GetInt16(0); }
    const char* GetPhone() const;
    const char* GetName() const;
    int32_t GetId() const { return GetInt32(kId); }
    int32_t GetTime() const { return GetInt32(kTime); }
    int32_t GetPeriod() const { return GetInt16(kPeriod); }
    int32_t GetTable() const { return GetInt16(kTable); }
    void SetPersons(int32_t v) { SetInt16(0, static_cast<int16_t>(v)); }
    void SetPhone(const char* t) { SetText(kPhone, kPhoneSize, t); }
    void SetName(const char* t) { SetText(kName, kNameSize, t); }
    void SetId(int32_t v) { SetInt32(kId, v); }
    void SetTime(int32_t v) { SetInt32(kTime, v); }
    void SetPeriod(int32_t v) { SetInt16(kPeriod, static_cast<int16_t>(v)); }
    void SetTable(int32_t v) { SetInt16(kTable, static_cast<int16_t>(v)); }
};
static_assert(sizeof(TablePeriodEntry) == 65, "table entries are received back to back");

class GolfStartEntry : public CByteRecord<63> {
public:
    static constexpr int32_t kListCount = 240;

    int32_t GetPersons() const { return GetInt16(0); }
    const char* GetPhone() const;
    const char* GetName() const;
    int32_t GetId() const { return GetInt32(53); }
    int32_t GetTime() const { return GetInt32(57); }
    int32_t GetStart() const { return GetUInt8(61); }
    int32_t GetCourse() const { return GetInt8(62); }
    void SetPersons(int32_t v) { SetInt16(0, static_cast<int16_t>(v)); }
    void SetPhone(const char* t) { SetText(2, 11, t); }
    void SetName(const char* t) { SetText(13, 40, t); }
    void SetId(int32_t v) { SetInt32(53, v); }
    void SetTime(int32_t v) { SetInt32(57, v); }
    void SetStart(int32_t v) { SetUInt8(61, static_cast<uint8_t>(v)); }
    void SetCourse(int32_t v) { SetInt8(62, static_cast<int8_t>(v)); }
};
static_assert(sizeof(GolfStartEntry) == 63, "golf entries are received back to back");

class WebAgendaBlock : public CByteRecord<20085> {
public:
    static constexpr int32_t kMaxReservations = 307; // that fit between 81 and 20081
    static constexpr int32_t kResultPresent = 0;
    static constexpr int32_t kResultInvalid = 0xFF;
    static constexpr int32_t kResultMessage = 0xFE;
    static constexpr int32_t kResultNotice = 0xFD;

    int32_t GetSpanStart() const { return GetInt32(10); }
    int32_t GetSpanEnd() const { return GetInt32(18); }
    int32_t GetTicket() const { return GetInt16(38); }
    int32_t GetResult() const { return GetUInt8(40); }
    // The message of results 0xFE and 0xFD, read within its 40 bytes.
    const char* GetMessage() const;
    // The number of web reservations, clamped to 0..307.
    int32_t GetReservationCount() const;
    TablePeriodEntry GetReservation(int32_t n) const;
    void SetSpan(int32_t start, int32_t end) {
        SetInt32(10, start);
        SetInt32(18, end);
    }
    void SetTicket(int32_t v) { SetInt16(38, static_cast<int16_t>(v)); }
    void SetResult(int32_t v) { SetUInt8(40, static_cast<uint8_t>(v)); }
    void SetMessage(const char* t) { SetText(41, 40, t); }
    void SetReservation(int32_t n, const TablePeriodEntry& entry);
    void SetReservationCount(int32_t v) { SetInt32(20081, v); }
};
static_assert(sizeof(WebAgendaBlock) == 20085, "the web block travels whole");

// Inserts the web reservations (ids set to the web id) into list, which
// holds count entries of at most 240, each before the first entry whose time
// is later than its own; returns the new count.
int32_t MergeWebReservations(TablePeriodEntry* list, int32_t count, const WebAgendaBlock& block);

// "GETTABLEPERIODDETAIL": the reservations of a period (index 0..39) or of a
// day from time (9999, 10000, or the floor plan's own code), with the
// telephone searched for (or null). Fills entries (240) and *holder (the
// station that holds the period, 0 none); the count 0..240, or -1 when the
// request could not be opened.
int32_t FetchTablePeriodDetail(int32_t time, int32_t index, const char* phone,
                               TablePeriodEntry* entries, int32_t* holder);
