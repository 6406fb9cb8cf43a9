#pragma once
// The club member attached to the current order or bill, and the club
// options that the server sends with the printers' reply (never stored in a
// file). Every member operation is a request to the server, which keeps the
// accounts. One global, g_clubMember. UI thread only.
//
// The member requests, the member summary and the member screens are not
// available yet: no member is ever attached, so the member accessors answer
// as for no member (empty code and name, zero amounts, no benefits), the
// bookkeeping calls keep nothing, and every request and prompt tells the
// user that it is not available and fails. The option tests read the
// options record.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class CBill;
class COrderDocument;
class MemberRecord;

// The club options; the bytes not named are the server's.
class ClubOptionsRecord : public CByteRecord<297> {
public:
    static constexpr size_t kCodePrefix = 1; // 5 characters
    static constexpr size_t kCodeEntry = 6;
    static constexpr size_t kPrintCount = 7;
    static constexpr size_t kLookupConfirmation = 8;
    static constexpr size_t kPaymentProposesBalance = 11;
    static constexpr size_t kMemberMode = 12;
    static constexpr size_t kFlags13 = 13;
    static constexpr size_t kByte18 = 18;
    static constexpr size_t kTitle = 19; // 32 bytes
    static constexpr size_t kTitleSize = 32;
    static constexpr size_t kByte51 = 51;
    static constexpr size_t kFlags52 = 52;
    static constexpr size_t kReceiptCopies = 76;
    static constexpr size_t kChargePayMode = 77;
    static constexpr size_t kFlags78 = 78;
    static constexpr size_t kFlags79 = 79;
    static constexpr size_t kGetMemberFlag = 271;
    static constexpr size_t kFlags273 = 273;
};
static_assert(ClubOptionsRecord::kSize == 297);

class CClubMember : public CFixedRecord {
public:
    static constexpr int32_t kChargeTextSize = 50;

    CClubMember();
    ~CClubMember() override = default;

    int32_t GetDataSize() const override { return ClubOptionsRecord::kSize; }
    uint8_t* GetData() override { return m_options.Bytes(); }
    void Save() override {}
    void Load() override {}
    const ClubOptionsRecord& GetOptions() const { return m_options; }

    // Options tests.
    int32_t IsOptionByte18Clear() const;
    int32_t IsOptionByte51Set() const;
    int32_t TestOptionByte52Bit1() const;
    int32_t TestOptionByte79Bit4() const;
    int32_t TestOptionByte79Bit32() const;
    int32_t TestOptionByte273Bit1() const;
    int32_t TestOptionByte273Bit2() const;
    int32_t HasChargePayMode() const;
    int32_t GetChargePayModeIndex() const;

    // Attaching. LoadById fetches the member from the server: 1 when loaded.
    int32_t LoadById(int32_t memberId, int32_t force, int32_t keepRecord);
    // Forgets the member PIN verification.
    void Detach();
    // The member search screen: the chosen member's id, -1 when left.
    int32_t RunLookupScreen(int32_t accountMode, int32_t unused1, int32_t unused2, int32_t unused3);
    // The statement of the member's promo card, from the order screen.
    void ShowPromoCardStatement(int32_t unused1, int32_t unused2);
    // The member's visitor-charge item (item id + 1, 0 = none) and its price
    // (ClubMemberCharge.cpp); least forms until the member requests are
    // built: no charge item.
    int32_t GetChargeItem() const;
    int32_t HasChargePrice() const;
    double GetChargePrice() const;
    void SaveBackup();
    void RestoreBackup();

    // The attached member.
    int32_t IsValid() const;
    int32_t IsActive() const;
    const char* GetCode() const;
    const char* GetName() const;
    int32_t GetMemberId() const;
    double GetPrepaidBalance() const;
    double GetRecordFloat285() const;
    double GetFloat285LessBalance() const;
    int32_t HasBenefitByte1177Bit2Clear() const;
    int32_t GetDiscountNumber() const;
    double GetDiscountValue() const;
    // What the printed bill reads of the club options and the member
    // (ClubMemberPrint.cpp). The member's own texts and amounts are empty and
    // 0 until the member requests are built.
    int32_t GetOptionByte7Plus1() const;
    int32_t TestOptionByte78Bit(int32_t billKind) const;
    int32_t TestOptionByte78Bit16() const;
    int32_t TestOptionByte13Bit2() const;
    int32_t IsOptionByte13Bit1Clear() const;
    int32_t IsMode1() const;
    int32_t IsMode2() const;
    int32_t IsMode3() const;
    int32_t IsMode4() const;
    const char* GetOptionTitle() const;
    int32_t IsTitleLarge() const;
    const char* GetAddressLine(int32_t i) const;
    double GetBalance() const;
    int32_t WouldExceedCreditLimit(double amount) const;
    // Charge field i (0..3) of the member charge text, "label:value"; null
    // when the club uses fewer fields.
    const char* FormatChargeFields(int32_t i, const char* values) const;

    // Benefits, prepaid share and visitors.
    int32_t GetBenefitDiscount(int32_t day, int32_t period) const;
    int32_t IsBenefitMode2() const;
    int32_t HasBenefitMode() const;
    int32_t IsBenefitDay(int32_t i) const;
    int32_t ApplyPriceLevel(COrderDocument& order, int32_t bill);
    double GetPrepaidPayableAmount(const CBill* bill) const;
    int32_t GetVisitorItem() const;
    int32_t HasVisitorPrice() const;
    double GetVisitorPrice() const;

    // Promotion-card item lines and accumulation.
    int32_t ClearItemLines();
    int32_t AddItemLine(int32_t itemId, float quantity, float amount, int32_t service,
                        int32_t priceLevel);
    int32_t AccumulatePromoCardPoints(const char* cardNumber, int32_t employee);

    // Charges to the member's account.
    int32_t PromptChargeFields(char* text); // 50 bytes; 0 when cancelled
    void SnapshotBillTotals(const CBill& bill, int32_t clear);
    // 1 when the totals last charged hold lines (SettlementClub.cpp).
    int32_t HasChargedLines() const;
    // 1 when the member's plan allows tip line 0..4 (SettlementClub.cpp).
    int32_t AllowsTipLine(int32_t line) const;
    void SyncBillCharge(const CBill& bill);
    int32_t ChargeAccount(int32_t memberId, int32_t discountNumber, double subtotal,
                          const double taxes[5], double discount, double payment, double adjustment,
                          int32_t billNumber, int32_t department, int32_t employee,
                          const char* chargeText, int32_t askPin);
    int32_t ChangeCharge(int32_t memberId, int32_t discountNumber, double subtotal,
                         const double taxes[5], double discount, double payment, double adjustment,
                         int32_t billNumber, int32_t department, int32_t employee,
                         const char* chargeText, int32_t askPin, double previousSubtotal,
                         const double previousTaxes[5], double previousDiscount,
                         double previousAdjustment, double previousPayment);
    int32_t VoidCharge(int32_t memberId, int32_t discountNumber, double subtotal,
                       const double taxes[5], double discount, double payment, double adjustment,
                       int32_t billNumber, int32_t department, int32_t employee, int32_t flag);

    // The member whose code is code ("GETCLUBMEMBER"): its id (0 or more)
    // with out filled, -1 when no member has the code, another negative
    // value when the lookup failed (ClubMemberLookup.cpp).
    int32_t FetchMember(const char* code, MemberRecord* out, int32_t flag);
    // Saves the member under id (-1 a new one) ("PUTCLUBMEMBER").
    int32_t SaveMember(int32_t id, const MemberRecord& record);

    // Prepaid account.
    int32_t AddPrepaid(int32_t memberId, double amount, int32_t billNumber, int32_t employee);
    int32_t VoidPrepaid(int32_t memberId, double amount, int32_t billNumber, int32_t employee,
                        int32_t flag);
    int32_t TransferPrepaid(int32_t memberId, int32_t otherMemberId, double amount,
                            int32_t employee);

private:
    int32_t U8(size_t offset) const { return m_options.GetUInt8(offset); }

    int32_t m_pinBillNumber = 0;
    int32_t m_pinMemberId = -1;
    ClubOptionsRecord m_options;
};

extern CClubMember g_clubMember;
