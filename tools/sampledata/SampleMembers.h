#pragma once
// The sample club: its options (sent with "GETPRINTER"), the hotel room link
// (the fourth record of "GETCOMMERCE"), the member categories and the
// members the test server keeps.
#include "payments/MemberRecords.h"

#include <cstdint>
#include <vector>

class ClubOptionsRecord;
class PromoCardRecord;
class RoomLinkConfigRecord;

// Members, by id. Codes start with the club's prefix "M".
constexpr int32_t kSampleMemberId = 42;          // "M1001" Jean Tremblay, owes 40.00, no PIN
constexpr int32_t kSamplePinMemberId = 43;       // "M1002" Marie Lavoie, PIN "1234"
constexpr int32_t kSampleExpiredMemberId = 44;   // "M1003", expired in 2020
constexpr int32_t kSampleBlockedMemberId = 45;   // "M1004", blocked
constexpr int32_t kSampleFieldsMemberId = 46;    // "M1005", charge fields of 10 and 5
constexpr int32_t kSampleBadFieldsMemberId = 47; // "M1006", charge fields of 20, 20 and 7
constexpr const char* kSampleMemberCode = "M1001";
constexpr const char* kSamplePin = "1234";
constexpr int32_t kSamplePinKey = 183; // the PIN mapping's default constant

// The demo member's visitor: each visitor he brings is charged as a soup
// at 3.50.
constexpr float kSampleVisitorPrice = 3.5f;

// The sample promotion card: two steaks left (expiring 31 December 2026),
// a dessert division and the first combo to take, a row of id 70000 and a
// row with nothing left (both print nothing), and the automatic promotion
// "a free salmon every 10" at 3 of 10.
constexpr const char* kSamplePromoCard = "P2026001";
void BuildSamplePromoCard(PromoCardRecord& card);

// The demo member's account report as the server sends it: 14 entries with
// every code (an adjustment in the middle, an item line and two prepaid
// lines), or, with full set, 1,000 invoices; then the figures.
struct SampleMemberReport {
    int32_t count = 0;
    std::vector<uint8_t> entries; // 18,000 bytes
    double discount = 0;
    double taxes[5] = {};
    double purchases = 0;
    double startBalance = 0;
};
void BuildSampleMemberReport(SampleMemberReport& report, bool full);

struct SampleMember {
    int32_t id;
    MemberRecord record;
};

// PINs are stored in their mapped form under key.
void BuildSampleMembers(std::vector<SampleMember>& out, int32_t key);
// The stored form of a PIN text under key (6 bytes).
void EncodeSamplePin(const char* pin, int32_t key, uint8_t* stored);
// Prefix "M", typed codes on the keyboard, PIN asked, member charges on
// payment mode 36; the lookup confirms with the balance, an account payment
// proposes the balance and gives change, and receipts print twice.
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
