/*
 * Gives typed access to a reservation's bytes. Each field is a constant byte offset, with a width
 * for texts, and its getter and setter share those constants, so reading and writing reach the
 * same bytes. Numbers cross the interface as int32_t even where the record keeps one or two bytes,
 * so setters narrow them. Text getters hand out copies and leave the record as it is. The layout
 * has to match what the server sends, so an offset can't be moved here alone.
 */
#pragma once
// One reservation of any kind (table period, golf start, room) as it travels
// between the terminal and the server: 553 bytes, sent back whole. Bytes the
// terminal does not read come back unchanged. Texts are read within their
// fields.
#include "link/ByteRecord.h"

#include <cstdint>

// The fields are offsets and not data members, so new accessors can be added freely. A data member
// or a virtual function would change the size and trip the assertion below the class.
class ReservationRecord : public CByteRecord<553> {
public:
    // Kinds as the record stores them.
    static constexpr int32_t kGolfStart = 0;
    static constexpr int32_t kTablePeriod = 1;
    static constexpr int32_t kRoom = 2;
    // Compared with GetStatus, which returns the stored byte as a character.
    static constexpr char kVoided = 'c';

    static constexpr size_t kName = 0;
    static constexpr size_t kNameSize = 40;
    // The block from 40 to the remark at 115 is 75 bytes, room for three lines of 25: 40, 65 and
    // 90.
    static constexpr size_t kAddress = 40;
    static constexpr size_t kAddressSize = 25;
    static constexpr size_t kRemark = 115;
    static constexpr size_t kRemarkSize = 51;
    static constexpr size_t kPhone = 166;
    static constexpr size_t kPhoneSize = 11;
    static constexpr size_t kEmail = 177;
    static constexpr size_t kEmailSize = 40;
    static constexpr size_t kBirthDate = 217;
    static constexpr size_t kBirthDateSize = 10;
    static constexpr size_t kCreatedAt = 227;
    // Four-byte times lie at 227, 231 and 235, none a multiple of 4. They go through GetInt32 and
    // SetInt32, because reading them through a cast pointer would be misaligned.
    static constexpr size_t kStartTime = 231;
    static constexpr size_t kEndTime = 235;
    static constexpr size_t kPersons = 239;
    // For a room reservation this field carries the price level of the stay, see PrepareOpened in
    // the room form.
    static constexpr size_t kPlace = 241;
    // For a room reservation this field carries the room type, 0..99.
    static constexpr size_t kCourse = 243;
    static constexpr size_t kKind = 245;
    static constexpr size_t kDepositMember = 246;
    static constexpr size_t kDepositRoom = 250;
    static constexpr size_t kDepositRoomSize = 5;
    static constexpr size_t kDepositGuest = 255;
    static constexpr size_t kDepositFolio = 256;
    static constexpr size_t kDepositGuestName = 257;
    static constexpr size_t kDepositGuestNameSize = 16;
    // Ends at 277. The 48 bytes from there to the status at 325 have no field here, so code that
    // builds a record from an existing one has to copy the whole block to keep them.
    static constexpr size_t kDepositBill = 273;
    static constexpr size_t kStatus = 325;
    static constexpr size_t kCreatedBy = 326;
    static constexpr size_t kDeposit = 327;
    static constexpr size_t kDepositMode = 331;
    static constexpr size_t kChangedAt = 333;
    static constexpr size_t kChangedBy = 337;
    static constexpr size_t kNumber = 338;
    static constexpr size_t kDepositClosed = 342;
    // For rooms the two slots hold the day parts of arrival and departure.
    static constexpr size_t kStartSlot = 343;
    static constexpr size_t kEndSlot = 344;
    static constexpr size_t kLanguage = 345;
    static constexpr size_t kLevel = 346;
    static constexpr size_t kParticipant = 347;
    static constexpr size_t kParticipantSize = 40;
    static constexpr size_t kDepositDepartment = 387;
    // The 143 bytes from 388 to the flags at 531 hold at most three whole names of 40, ending at
    // 508.
    static constexpr size_t kPlayers = 388;
    static constexpr size_t kPlayerSize = 40;
    static constexpr size_t kGolfFlags = 531;

    // This and the other text getters return scratch memory, so the text is for immediate use.
    // Code that keeps it longer needs its own copy, and a later setter call does not show in it.
    const char* GetName() const { return Text(kName, kNameSize); }
    const char* GetAddress(int32_t line) const { return Text(AddressAt(line), kAddressSize); }
    const char* GetRemark() const { return Text(kRemark, kRemarkSize); }
    const char* GetPhone() const { return Text(kPhone, kPhoneSize); }
    const char* GetEmail() const { return Text(kEmail, kEmailSize); }
    const char* GetBirthDate() const { return Text(kBirthDate, kBirthDateSize); }
    int32_t GetCreatedAt() const { return GetInt32(kCreatedAt); }
    int32_t GetStartTime() const { return GetInt32(kStartTime); }
    int32_t GetEndTime() const { return GetInt32(kEndTime); }
    // Two signed bytes in the record, so what comes back lies within -32768..32767.
    int32_t GetPersons() const { return GetInt16(kPersons); }
    int32_t GetPlace() const { return GetInt16(kPlace); }
    int32_t GetCourse() const { return GetInt16(kCourse); }
    int32_t GetKind() const { return GetInt8(kKind); }
    int32_t GetDepositMember() const { return GetInt32(kDepositMember); }
    const char* GetDepositRoom() const { return Text(kDepositRoom, kDepositRoomSize); }
    int32_t GetDepositGuest() const { return GetInt8(kDepositGuest); }
    int32_t GetDepositFolio() const { return GetInt8(kDepositFolio); }
    const char* GetDepositGuestName() const {
        return Text(kDepositGuestName, kDepositGuestNameSize);
    }
    int32_t GetDepositBill() const { return GetInt32(kDepositBill); }
    char GetStatus() const { return static_cast<char>(GetUInt8(kStatus)); }
    int32_t GetCreatedBy() const { return GetInt8(kCreatedBy); }
    // Kept in single precision, so a sum can be slightly off. HoldsDeposit rounds to cents before
    // it compares: 0.004 counts as no deposit.
    float GetDeposit() const { return GetFloat(kDeposit); }
    // The deposit rounded to cents is above 0.
    bool HoldsDeposit() const;
    int32_t GetDepositMode() const { return GetInt16(kDepositMode); }
    int32_t GetChangedAt() const { return GetInt32(kChangedAt); }
    int32_t GetChangedBy() const { return GetInt8(kChangedBy); }
    int32_t GetNumber() const { return GetInt32(kNumber); }
    int32_t GetDepositClosed() const { return GetInt8(kDepositClosed); }
    int32_t GetStartSlot() const { return GetInt8(kStartSlot); }
    int32_t GetEndSlot() const { return GetInt8(kEndSlot); }
    int32_t GetLanguage() const { return GetInt8(kLanguage); }
    int32_t GetLevel() const { return GetInt8(kLevel); }
    const char* GetParticipant() const { return Text(kParticipant, kParticipantSize); }
    int32_t GetDepositDepartment() const { return GetInt8(kDepositDepartment); }
    const char* GetPlayer(int32_t n) const { return Text(PlayerAt(n), kPlayerSize); }
    // Read unsigned, so that a set top bit gives 128 or more and not a negative number.
    int32_t GetGolfFlags() const { return GetUInt8(kGolfFlags); }
    // Bit 0 alone marks a tournament, so flags 3 and 1 both count and 2 does not.
    bool IsTournament() const { return (GetGolfFlags() & 1) != 0; }

    void SetName(const char* t) { SetText(kName, kNameSize, t); }
    void SetAddress(int32_t line, const char* t) { SetText(AddressAt(line), kAddressSize, t); }
    void SetRemark(const char* t) { SetText(kRemark, kRemarkSize, t); }
    void SetPhone(const char* t) { SetText(kPhone, kPhoneSize, t); }
    void SetEmail(const char* t) { SetText(kEmail, kEmailSize, t); }
    void SetBirthDate(const char* t) { SetText(kBirthDate, kBirthDateSize, t); }
    void SetCreatedAt(int32_t v) { SetInt32(kCreatedAt, v); }
    void SetStartTime(int32_t v) { SetInt32(kStartTime, v); }
    void SetEndTime(int32_t v) { SetInt32(kEndTime, v); }
    // The cast keeps the low 16 bits: 70000 would be stored as 4464. Callers bound the value
    // first, as the room form does with 1..9999.
    void SetPersons(int32_t v) { SetInt16(kPersons, static_cast<int16_t>(v)); }
    void SetPlace(int32_t v) { SetInt16(kPlace, static_cast<int16_t>(v)); }
    void SetCourse(int32_t v) { SetInt16(kCourse, static_cast<int16_t>(v)); }
    // One signed byte: the cast turns 200 into -56. The same holds for the other setters that go
    // through SetInt8.
    void SetKind(int32_t v) { SetInt8(kKind, static_cast<int8_t>(v)); }
    void SetDepositMember(int32_t v) { SetInt32(kDepositMember, v); }
    void SetDepositRoom(const char* t);
    void SetDepositGuest(int32_t v) { SetInt8(kDepositGuest, static_cast<int8_t>(v)); }
    void SetDepositFolio(int32_t v) { SetInt8(kDepositFolio, static_cast<int8_t>(v)); }
    void SetDepositGuestName(const char* t);
    void SetDepositBill(int32_t v) { SetInt32(kDepositBill, v); }
    void SetStatus(char c) { SetUInt8(kStatus, static_cast<uint8_t>(c)); }
    void SetCreatedBy(int32_t v) { SetInt8(kCreatedBy, static_cast<int8_t>(v)); }
    void SetDeposit(float v) { SetFloat(kDeposit, v); }
    void SetDepositMode(int32_t v) { SetInt16(kDepositMode, static_cast<int16_t>(v)); }
    void SetChangedAt(int32_t v) { SetInt32(kChangedAt, v); }
    void SetChangedBy(int32_t v) { SetInt8(kChangedBy, static_cast<int8_t>(v)); }
    void SetNumber(int32_t v) { SetInt32(kNumber, v); }
    void SetDepositClosed(int32_t v) { SetInt8(kDepositClosed, static_cast<int8_t>(v)); }
    void SetStartSlot(int32_t v) { SetInt8(kStartSlot, static_cast<int8_t>(v)); }
    void SetEndSlot(int32_t v) { SetInt8(kEndSlot, static_cast<int8_t>(v)); }
    void SetLanguage(int32_t v) { SetInt8(kLanguage, static_cast<int8_t>(v)); }
    void SetLevel(int32_t v) { SetInt8(kLevel, static_cast<int8_t>(v)); }
    void SetParticipant(const char* t) { SetText(kParticipant, kParticipantSize, t); }
    void SetDepositDepartment(int32_t v) {
        SetInt8(kDepositDepartment, static_cast<int8_t>(v));
    }
    void SetPlayer(int32_t n, const char* t) { SetText(PlayerAt(n), kPlayerSize, t); }
    // Replaces the whole byte. To change one flag, read the flags, alter the bit and write the
    // result back, or the other bits are lost.
    void SetGolfFlags(int32_t v) { SetUInt8(kGolfFlags, static_cast<uint8_t>(v)); }

private:
    // Turns a line number into a byte offset for both GetAddress and SetAddress, so the two can't
    // disagree on where a line lies. PlayerAt does the same for the players.
    static size_t AddressAt(int32_t line);
    static size_t PlayerAt(int32_t n);
    // The field copied into a scratch buffer, read within its width.
    const char* Text(size_t offset, size_t size) const;
    // Stores exactly size bytes of t (NUL-padded, not cut short by a
    // terminator) for the fields copied from a bill.
    void SetRaw(size_t offset, size_t size, const char* t);
};
// Stops the build when the size changes, since a longer or shorter record would shift whatever
// follows it in an exchange with the server.
static_assert(sizeof(ReservationRecord) == 553, "reservations travel whole");
