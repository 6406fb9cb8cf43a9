#pragma once
// The room types of a hotel installation (rooms are rented by type): code,
// description, three text lines, colour in the room grid, a nightly and an
// extra-person rate per price level, and the persons the nightly rate
// includes. Also the 72-byte room stay that every room screen passes around,
// and the price of a stay. Filled only by the agenda download; no data file.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstdint>

class RoomTypeRecord : public CByteRecord<1190> {
public:
    static constexpr int32_t kCodeOffset = 0;
    static constexpr int32_t kCodeSize = 5;
    static constexpr int32_t kDescriptionOffset = 5;
    static constexpr int32_t kTextSize = 25;
    static constexpr int32_t kLinesOffset = 30;
    static constexpr int32_t kLineCount = 3;
    static constexpr int32_t kColourOffset = 105;
    static constexpr int32_t kNightlyRatesOffset = 106;
    static constexpr int32_t kExtraRatesOffset = 146;
    static constexpr int32_t kIncludedOffset = 186;
    static constexpr int32_t kPriceLevels = 10;

    // Texts read within their fields (4, 24 and 24 characters shown).
    const char* GetCode() const;
    const char* GetDescription() const;
    const char* GetLine(int32_t line) const;
    int32_t GetColour() const { return GetUInt8(kColourOffset); }
    float GetNightlyRate(int32_t level) const;
    float GetExtraPersonRate(int32_t level) const;
    int32_t GetIncludedPersons() const { return GetInt32(kIncludedOffset); }

    void SetTexts(const char* code, const char* description);
    void SetRates(int32_t level, float nightly, float extraPerson);
    void SetIncludedPersons(int32_t persons) { SetInt32(kIncludedOffset, persons); }
};
static_assert(sizeof(RoomTypeRecord) == 1190, "room types are stored back to back");

// One room stay as the server lists it and the room screens build it.
class RoomStayEntry : public CByteRecord<72> {
public:
    static constexpr int32_t kPhoneOffset = 0;
    static constexpr int32_t kPhoneSize = 11;
    static constexpr int32_t kNameOffset = 11;
    static constexpr int32_t kNameSize = 40;

    const char* GetPhone() const;
    const char* GetGuestName() const;
    int32_t GetRoomType() const { return GetInt32(51); }
    int32_t GetPriceLevel() const { return GetInt8(55); }
    int32_t GetArrival() const { return GetInt32(56); }
    int32_t GetArrivalPart() const { return GetInt8(60); }
    // 0 while the departure is not chosen.
    int32_t GetDeparture() const { return GetInt32(61); }
    int32_t GetDeparturePart() const { return GetInt8(65); }
    // -1 for a new stay.
    int32_t GetReservationId() const { return GetInt32(66); }
    int32_t GetPersons() const { return GetInt16(70); }

    void SetPhone(const char* phone) { SetText(kPhoneOffset, kPhoneSize, phone); }
    void SetGuestName(const char* name) { SetText(kNameOffset, kNameSize, name); }
    void SetRoomType(int32_t type) { SetInt32(51, type); }
    void SetPriceLevel(int32_t level) { SetInt8(55, static_cast<int8_t>(level)); }
    void SetArrival(int32_t day, int32_t part);
    void SetDeparture(int32_t day, int32_t part);
    void SetReservationId(int32_t id) { SetInt32(66, id); }
    void SetPersons(int32_t persons) { SetInt16(70, static_cast<int16_t>(persons)); }
};

class CRoomTypeTable : public CRecordTable {
public:
    static constexpr int32_t kCount = 100;
    static constexpr int32_t kDataSize = kCount * RoomTypeRecord::kSize;

    CRoomTypeTable() : CRecordTable(0, kCount, 0) {}

    int32_t GetDataSize() const override { return kDataSize; }
    uint8_t* GetData() override { return m_records[0].Bytes(); }
    // The description.
    const char* GetName(int32_t position) override;

    // Room type i, clamped to 0..99.
    RoomTypeRecord& GetType(int32_t i);
    // The code or the description is not empty.
    bool IsDefined(int32_t i);
    const char* GetCode(int32_t i) { return GetType(i).GetCode(); }
    const char* GetDescription(int32_t i) { return GetType(i).GetDescription(); }
    const char* GetText(int32_t i, int32_t line) { return GetType(i).GetLine(line); }
    int32_t GetColour(int32_t i) { return GetType(i).GetColour(); }
    int32_t GetIncludedPersons(int32_t i) { return GetType(i).GetIncludedPersons(); }
    // The price of the stay, rounded to cents; the room type and price level
    // are clamped and written back into the stay.
    double ComputeStayPrice(RoomStayEntry& stay);
    // The popup that checks a stay picked on the room grid against the date
    // up to which its room type is free (RoomStayEditor.cpp); the stay is
    // changed in place. 1 when accepted, 0 for Exit, without a stay or when
    // the server could not be asked.
    int32_t EditRoomStay(RoomStayEntry* stay);

private:
    RoomTypeRecord m_records[kCount];
};

extern CRoomTypeTable g_roomTypes;
