#pragma once
// The layouts of the member requests: the member record, the result block of
// every answer, the search results and the report entries.
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// One member's file as the server keeps it; the bytes not named are carried
// unchanged.
class MemberRecord : public CByteRecord<1711> {
public:
    static constexpr size_t kCode = 0; // 20 bytes, at most 19 characters
    static constexpr size_t kCodeSize = 20;
    static constexpr size_t kName = 21; // 40
    static constexpr size_t kNameSize = 40;
    static constexpr size_t kAddress = 61; // 3 x 25
    static constexpr size_t kAddressLineSize = 25;
    static constexpr size_t kEmail = 136; // 40
    static constexpr size_t kEmailSize = 40;
    static constexpr size_t kWebPage = 176; // 40
    static constexpr size_t kGrade = 216;   // 20
    static constexpr size_t kCompany = 236; // 25
    static constexpr size_t kCompanySize = 25;
    static constexpr size_t kTelephone = 261; // 10 digits
    static constexpr size_t kTelephoneSize = 11;
    static constexpr size_t kCreditLimit = 285;
    static constexpr size_t kBalance = 289;
    static constexpr size_t kComments = 311; // 6 x 25
    static constexpr size_t kDiscountValue = 461;
    static constexpr size_t kBenefitDays = 465; // 5
    static constexpr size_t kBenefitMode = 470;
    static constexpr size_t kExpiry = 483;
    static constexpr size_t kCreditWarning = 487;
    static constexpr size_t kBenefitDiscounts = 491; // 3 x uint8
    static constexpr size_t kBenefitUses = 494;      // 3 x int16
    static constexpr size_t kBenefitMaxima = 500;    // 3 x int16
    static constexpr size_t kBlocked = 518;
    static constexpr size_t kPrepaidBalance = 1160;
    static constexpr size_t kPrepaidDivisions = 1164; // 13
    static constexpr size_t kPrepaidFlags = 1177;
    static constexpr size_t kPin = 1178; // 6, stored form
    static constexpr size_t kPinSize = 6;
    static constexpr size_t kFormPriceLevel = 1184;
    static constexpr size_t kVisitorItem = 1205;
    static constexpr size_t kVisitorPrice = 1207;
    static constexpr size_t kVisitorPriced = 1211;
    static constexpr size_t kCategory = 1573;
    static constexpr size_t kChargeFields = 1574; // 4 x ChargeFieldDef
    static constexpr size_t kBirthDate = 1683;    // 10
    static constexpr size_t kBirthDateSize = 10;
    static constexpr size_t kDiscountNumber = 1693;
    static constexpr size_t kFormCreditLimit = 1694;
    static constexpr size_t kPriceLevel = 1698;
};
static_assert(MemberRecord::kSize == 1711);

// One charge reference field of a member: label, entry kind, length.
struct ChargeFieldDef {
    static constexpr size_t kSize = 27;
    static constexpr size_t kLabel = 0; // 25 bytes
    static constexpr size_t kLabelSize = 25;
    static constexpr size_t kEntryKind = 25; // 0 keyboard, other keypad
    static constexpr size_t kLength = 26;    // int8, 0..47
    static constexpr int32_t kCount = 4;
};
static_assert(ChargeFieldDef::kSize * ChargeFieldDef::kCount == 108);

// The block every member answer carries; only the status is read.
class MemberResultBlock : public CByteRecord<100438> {
public:
    static constexpr size_t kStatus = 100289;
    static constexpr int32_t kRefused = -3;
};
static_assert(MemberResultBlock::kSize == 100438);

// One member found by a search.
class MemberSearchResult : public CByteRecord<73> {
public:
    static constexpr size_t kCode = 0; // 21
    static constexpr size_t kCodeSize = 21;
    static constexpr size_t kName = 21; // 26
    static constexpr size_t kNameSize = 26;
    static constexpr size_t kOther = 47; // 26
    static constexpr size_t kOtherSize = 26;
    static constexpr int32_t kMaxResults = 500;
};
static_assert(MemberSearchResult::kSize == 73);
static_assert(MemberSearchResult::kSize * MemberSearchResult::kMaxResults == 36500);

// One line of a member's account report.
class MemberReportEntry : public CByteRecord<18> {
public:
    static constexpr int32_t kMaxEntries = 1000;
    static constexpr size_t kCode = 0;      // int32: 1 payment, 994..998, 1000+ invoice
    static constexpr size_t kAmount = 4;    // float
    static constexpr size_t kKind = 8;      // uint16: 0 account, item + 1, 65535 prepaid
    static constexpr size_t kQuantity = 10; // float
    static constexpr size_t kTime = 14;     // int32
    static constexpr int32_t kPrepaidLine = 65535;
};
static_assert(MemberReportEntry::kSize == 18);
static_assert(MemberReportEntry::kSize * MemberReportEntry::kMaxEntries == 18000);

// The attached member as the order, the settlement and the bill print read
// it. Held in memory only, never stored or sent.
struct MemberSummary {
    char code[20];
    char name[40];
    uint8_t benefitDiscounts[3];
    int16_t benefitUses[3];
    int16_t benefitMaxima[3];
    int32_t memberId;
    uint8_t chargeFields[ChargeFieldDef::kSize * ChargeFieldDef::kCount];
    float discountValue;
    uint8_t discountNumber;
    uint8_t benefitDays[5];
    uint8_t benefitMode;
    float balance;
    float prepaidBalance;
    float creditWarning;
    char telephone[12];
    uint8_t blocked;
    uint8_t expired;
    uint8_t valid;
    uint8_t prepaidDivisions[13];
    uint8_t prepaidFlags;
    char address[3][25];
    char company[25];
    uint8_t pin[6];
    uint8_t priceLevel;
};
