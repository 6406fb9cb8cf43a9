#pragma once
// The hotel room link: the room interface's configuration (the fourth record
// of the commerce setup's reply, never stored in a file) and the guests of
// the last room check. The front desk is reached only through the server.
// One global, g_roomLink. UI thread only.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class CBill;
class CKeypadBox;

// The room interface's configuration; the bytes not named are the server's.
class RoomLinkConfigRecord : public CByteRecord<41> {
public:
    static constexpr size_t kInterfaceKind = 0; // int8: 1..4 = a room interface
    static constexpr size_t kNoWaiting = 2;     // 0 = poll for the front desk's answer
    static constexpr size_t kAskFolio = 3;
    static constexpr size_t kAskGuest = 5;
    static constexpr size_t kGuestFromList = 9;
    static constexpr size_t kEntryAndForm = 30;  // 0x01 text keyboard, 0x02 blank charge lines
    static constexpr size_t kBlankTipLines = 31; // one bit per bill kind 0..3, 0x10 every bill

    int32_t GetInterfaceKind() const { return GetInt8(kInterfaceKind); }
};
static_assert(RoomLinkConfigRecord::kSize == 41);

class CRoomLink : public CFixedRecord {
public:
    static constexpr int32_t kGuestNames = 8;
    static constexpr int32_t kGuestNameSize = 30;
    static constexpr int32_t kRoomNumberSize = 17;

    CRoomLink();
    ~CRoomLink() override = default;

    int32_t GetDataSize() const override { return RoomLinkConfigRecord::kSize; }
    uint8_t* GetData() override { return m_config.Bytes(); }
    void Save() override {}
    void Load() override {}
    const RoomLinkConfigRecord& GetConfig() const { return m_config; }

    // Configuration tests.
    int32_t IsEnabled() const;
    int32_t WaitsForAnswer() const;
    int32_t AsksFolioNumber() const;
    int32_t AsksGuestNumber() const;
    int32_t PicksGuestFromList() const;
    int32_t PrintsRoomChargeForm() const;
    int32_t TestByte31Bit(int32_t billKind) const;
    int32_t TestByte31Bit4() const;

    // Guests of the last room check: name index (clamped to the guest count
    // and to the eighth entry), at most 29 characters.
    const char* GetGuestName(int32_t index);
    int32_t GetGuestCount() const { return m_guestCount; }

    // The room check (RoomOperations.cpp): with countOnly 1 for an available
    // room (its guest count kept), else the guest number chosen (1..8) or 0.
    int32_t CheckRoom(int32_t titleResId, const char* roomNumber, double amount, int32_t countOnly);
    // The prompts (RoomPrompts.cpp). textOut takes at most 17 bytes.
    int32_t PromptRoomNumber(char* textOut);
    int32_t PromptGuestNumber();
    int32_t PromptFolioNumber(); // -1 when cancelled
    // Posts (or with isVoid cancels) a charge; 1 when the front desk took it.
    int32_t ChargeRoom(int32_t negateBillNumber, double amount, const char* roomNumber,
                       int32_t guestNumber, int32_t folioNumber, const char* guestName,
                       const CBill& bill, int32_t employee, double tip, int32_t paymentLine,
                       int32_t isVoid);

private:
    // The guest chooser after a room check; the guest number or 0.
    int32_t ChooseGuest(int32_t titleResId, const char* roomNumber, int32_t listed);
    // One button per non-empty name among the first listed; guestOf[k - 1]
    // takes the guest number of button k. The number of buttons.
    int32_t AddGuestButtons(CKeypadBox& pad, int32_t listed, int32_t* guestOf);
    const char* GetNameField(int32_t i);
    int32_t U8(size_t offset) const { return m_config.GetUInt8(offset); }

    RoomLinkConfigRecord m_config;
    char m_guestNames[kGuestNames][kGuestNameSize] = {};
    int32_t m_guestCount = 0;
};

extern CRoomLink g_roomLink;
