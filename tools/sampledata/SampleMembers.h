#pragma once
// The sample club: its options (sent with "GETPRINTER"), the hotel room link
// (the fourth record of "GETCOMMERCE"), the member categories and the
// members the test server keeps.
#include "payments/MemberRecords.h"

#include <cstdint>
#include <vector>

class ClubOptionsRecord;
class RoomLinkConfigRecord;

// Members, by id. Codes start with the club's prefix "M".
constexpr int32_t kSampleMemberId = 42;        // "M1001" Jean Tremblay, owes 40.00, no PIN
constexpr int32_t kSamplePinMemberId = 43;     // "M1002" Marie Lavoie, PIN "1234"
constexpr int32_t kSampleExpiredMemberId = 44; // "M1003", expired in 2020
constexpr int32_t kSampleBlockedMemberId = 45; // "M1004", blocked
constexpr int32_t kSampleFieldsMemberId = 46;  // "M1005", charge fields of 10 and 5
constexpr int32_t kSampleBadFieldsMemberId = 47; // "M1006", charge fields of 20, 20 and 7
constexpr const char* kSampleMemberCode = "M1001";
constexpr const char* kSamplePin = "1234";
constexpr int32_t kSamplePinKey = 183; // the PIN mapping's default constant

struct SampleMember {
    int32_t id;
    MemberRecord record;
};

// PINs are stored in their mapped form under key.
void BuildSampleMembers(std::vector<SampleMember>& out, int32_t key);
// The stored form of a PIN text under key (6 bytes).
void EncodeSamplePin(const char* pin, int32_t key, uint8_t* stored);
// Prefix "M", typed codes on the keyboard, PIN asked, member charges on
// payment mode 36.
void BuildSampleClubOptions(ClubOptionsRecord& options);
// Interface kind 1: the front desk answers later, folio and guest numbers
// asked, the guest chosen from the names returned.
void BuildSampleRoomLink(RoomLinkConfigRecord& config);
// Categories 0 "Regulier" and 7 "Corporatif" of the 40 (1,000 bytes).
void BuildSampleMemberCategories(uint8_t* names);

// Table 16 (order 116), served by the sample waiter: a steak and a salmon on
// one bill that carries the demo member Jean Tremblay.
constexpr int32_t kSampleMemberTable = 116;
class COrderDocument;
void BuildSampleMemberTableOrder(COrderDocument& order);
