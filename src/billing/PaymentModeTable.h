#pragma once
// The 40 payment modes of the business (cash, cards, foreign currencies, gift
// and fidelity cards, room and member charges ...). The server defines them;
// they arrive as the third table of "GETPAYMODES" and are cached in the
// section at offset 2001 of divers.dat. A mode number outside 0..39 reads
// mode 0 or 39, so no accessor fails.
#include "data/RecordTable.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class CImage;

class PaymentModeRecord : public CByteRecord<364> {
public:
    static constexpr size_t kName = 0; // char[25]
    static constexpr size_t kNameSize = 25;
    static constexpr size_t kAmountCeiling = 25; // char[22], decimal text
    static constexpr size_t kAmountCeilingSize = 22;
    static constexpr size_t kDefaultAmount = 47; // uint8
    static constexpr size_t kExchangeRate = 48;  // int16
    static constexpr size_t kRestriction = 50;   // uint8
    static constexpr size_t kCardRanges = 51;    // 10 x 22 bytes
    static constexpr size_t kCardRangeSize = 22;
    static constexpr size_t kCardRangeTextSize = 16; // bound text, NUL within
    static constexpr size_t kCardRangeLength = 16;   // uint8 within an entry
    static constexpr int32_t kCardRangeEntries = 10;
    static constexpr size_t kAsksCardNumber = 271; // uint8
    static constexpr size_t kAsksCardExpiry = 272; // uint8
    static constexpr size_t kReceipt = 273;        // int8
    static constexpr size_t kReprintsBill = 274;   // uint8
    static constexpr size_t kEftMode = 279;        // uint8
    static constexpr size_t kPosPad = 280;         // uint8
    static constexpr size_t kPaidInMode = 281;     // uint8
    static constexpr size_t kQuickPaidIn = 282;    // uint8
    static constexpr size_t kChangeRule = 283;     // int8
    static constexpr size_t kTipFeePercent = 284;  // float
    static constexpr size_t kTwoCopies = 288;      // uint8
    static constexpr size_t kCardKind = 289;       // int8
    static constexpr size_t kOptions290 = 290;     // uint8 bits
    static constexpr size_t kOptions293 = 293;     // uint8 bits
    static constexpr size_t kCurrencySymbol = 294; // char[4]
    static constexpr size_t kCurrencySymbolSize = 4;
    static constexpr size_t kDecimals = 298; // uint8, decimals + 1
    static constexpr size_t kIconName = 299; // char[25]
    static constexpr size_t kIconNameSize = 25;
    static constexpr size_t kFiscalCategory = 324; // uint8
};

static_assert(sizeof(PaymentModeRecord) == 364, "PaymentModeRecord is 364 bytes");
static_assert(sizeof(PaymentModeRecord[40]) == 14560, "40 records lie end to end");

class CPaymentModeTable : public CRecordTable {
public:
    static constexpr int32_t kModes = 40;
    static constexpr int32_t kCash = 0;
    static constexpr int32_t kTransferMode = 27;
    static constexpr int32_t kQueueLaneMode = 28;
    static constexpr int32_t kStartDifferenceMode = 30; // a drawer's start count against its float
    static constexpr int32_t kCloseDifferenceMode = 31; // a drawer's or shift's close count
    static constexpr int32_t kDepositMode = 33;
    static constexpr int32_t kMemberAccountMode = 34;
    static constexpr int32_t kRoomChargeMode = 35;
    static constexpr int32_t kMemberChargeMode = 36;
    static constexpr int32_t kEmployeeMealMode = 37;
    static constexpr int32_t kPaidOutMode = 38;
    static constexpr int32_t kEmployeeDepositMode = 39;
    static constexpr double kWholeBalance = 999999999.0;

    CPaymentModeTable();

    // Record table slots.
    uint8_t* GetRecord(int32_t mode) override;
    int32_t GetRecordSize() const override { return PaymentModeRecord::kSize; }
    int32_t GetDataSize() const override { return kModes * PaymentModeRecord::kSize; }
    uint8_t* GetData() override;
    // Writes the section to divers.dat, showing "PAYMODES" meanwhile.
    void Save() override;
    // Reads the section back; a missing file leaves the modes zeroed.
    void Load() override;
    // The mode's name, read within its 25 bytes.
    const char* GetName(int32_t mode) override;

    // The record of the mapped mode.
    PaymentModeRecord& Record(int32_t mode);
    const PaymentModeRecord& Record(int32_t mode) const;

    bool IsActive(int32_t mode) const;
    bool IsForeignCurrency(int32_t mode) const;
    bool HasCurrencySymbol(int32_t mode) const;
    const char* GetCurrencySymbol(int32_t mode);
    bool HasOwnDecimals(int32_t mode) const;
    int32_t GetDecimals(int32_t mode) const;
    double ConvertAmount(int32_t mode, double amount, int32_t toForeign) const;
    bool HasIcon(int32_t mode) const;
    // The icon's name within its 25 bytes ("" when none).
    const char* GetIconName(int32_t mode) const;
    // The icon of the icon library, null when the mode has none.
    CImage* GetIcon(int32_t mode) const;
    int32_t GetIconPlacement(int32_t mode) const;
    bool HasOption293Bit4(int32_t mode) const;
    bool GivesNoChange(int32_t mode) const;
    bool IsCappedAtBalance(int32_t mode) const;
    double ComputeTipFee(int32_t mode, double amount) const;
    bool IsEftMode(int32_t mode) const;
    // A room or member charge, the club's member-prepaid mode or a card
    // mode: a payment that an outside party approves.
    bool IsChargedOutside(int32_t mode) const;
    bool IsEftKind12Or15Or16(int32_t mode) const;
    bool IsEftKind12(int32_t mode) const;
    bool IsEftKind15(int32_t mode) const;
    bool IsEftKind16(int32_t mode) const;
    bool UsesPosPad(int32_t mode) const;
    bool IsKind13WithoutPosPad(int32_t mode) const;
    bool IsKind14WithoutPosPad(int32_t mode) const;
    bool MatchesCard(int32_t mode, const char* cardText) const;
    bool RequiresUniqueReference(int32_t mode) const;
    bool HasOption293Bit1(int32_t mode) const;
    bool IsTransferable(int32_t mode) const;
    bool IsListedWhenZero(int32_t mode) const;
    bool IsInPaymentTransactions(int32_t mode) const;
    bool AsksCardNumber(int32_t mode) const;
    bool AsksCardExpiry(int32_t mode) const;
    bool PrintsReceipt(int32_t mode) const;
    bool AsksReceipt(int32_t mode) const;
    bool ReprintsBillAsReceipt(int32_t mode) const;
    bool PrintsTwoCopies(int32_t mode) const;
    bool IsOption281Set(int32_t mode) const;
    bool IsQuickPaidIn(int32_t mode) const;
    static bool IsPaidOutMode(int32_t mode) { return mode == kPaidOutMode; }
    double GetDefaultAmount(int32_t mode) const;
    bool HasDefaultAmount(int32_t mode) const { return GetDefaultAmount(mode) > 0; }
    double GetAmountCeiling(int32_t mode) const;
    bool HasAmountCeiling(int32_t mode) const { return GetAmountCeiling(mode) > 0; }
    int32_t GetFiscalCategory(int32_t mode) const;
    // Reports an amount moved from one mode to another for an employee with
    // "TRANSFERPAYMENT" (PaymentTransfer.cpp); 0 when the request did not open.
    static int32_t TransferPayment(CPaymentModeTable& table, int32_t fromMode, int32_t toMode,
                                   int32_t tag, int32_t operatorEmployee, int32_t employee,
                                   double tip, double amount, int32_t negate, int32_t extra);

private:
    static int32_t Map(int32_t mode);
    int32_t CardKind(int32_t mode) const;

    PaymentModeRecord m_records[kModes];
};

extern CPaymentModeTable g_paymentModes;
