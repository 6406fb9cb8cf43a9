#pragma once
// The club member attached to the current order or bill, the club options
// that the server sends with the printers' reply (never stored in a file),
// the member last fetched and the bill totals last charged to the member.
// Every member operation is a request to the server, which keeps the
// accounts. One global, g_clubMember. UI thread only.
// The screens (lookup, file form, account, report) live in their own files
// and include the widgets; this header includes none.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"
#include "order/PromoCard.h"
#include "payments/MemberRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CBill;
class CMemberCategoryTable;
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
    static constexpr int32_t kPinScratchSize = 99;
    static constexpr int32_t kMessageSize = 99;
    static constexpr int32_t kLineSize = 999;

    CClubMember();
    ~CClubMember() override;

    int32_t GetDataSize() const override { return ClubOptionsRecord::kSize; }
    uint8_t* GetData() override { return m_options.Bytes(); }
    void Save() override {}
    void Load() override {}
    const ClubOptionsRecord& GetOptions() const { return m_options; }

    // Options tests.
    int32_t GetOptionByte7Plus1() const;
    int32_t IsMode1() const;
    int32_t IsMode2() const;
    int32_t IsMode3() const;
    int32_t IsMode4() const;
    int32_t TestOptionByte13Bit2() const;
    int32_t TestOptionByte13Bit1Clear() const;
    int32_t IsOptionByte18Clear() const;
    // The title from byte 19, at most 31 characters, without a leading '&'.
    const char* GetOptionTitle() const;
    int32_t IsOptionTitleMarked() const;
    int32_t IsOptionByte51Set() const;
    int32_t TestOptionByte52Bit1() const;
    int32_t GetReceiptCopies() const;
    int32_t HasChargePayMode() const;
    int32_t GetChargePayModeIndex() const;
    int32_t TestOptionByte78Bit(int32_t index) const;
    int32_t TestOptionByte78Bit16() const;
    int32_t IsPinRequired() const;
    int32_t IsPinMandatory() const;
    int32_t TestOptionByte79Bit4() const;
    int32_t IsIdReadRequired() const;
    int32_t TestOptionByte79Bit32() const;
    int32_t IsGetMemberFlagSet() const;
    int32_t TestOptionByte273Bit1() const;
    int32_t TestOptionByte273Bit2() const;

    // Attaching. SetFromRecord attaches the member of record (none when
    // memberId < 0); a member whose expiry has passed is attached blocked and
    // not valid. LoadById fetches a member by id: 1 when attached, 0 when the
    // id is already attached (force 0) or the fetch failed (no member then).
    int32_t SetFromRecord(const MemberRecord& record, int32_t memberId);
    int32_t LoadById(int32_t memberId, int32_t force, int32_t keepRecord);
    // Forgets the member PIN verification.
    void Detach();
    void SaveBackup();
    void RestoreBackup();
    MemberRecord& GetMemberRecord() { return m_record; }
    const MemberSummary& GetSummary() const { return m_summary; }

    // The attached member.
    const char* GetCode() const;
    const char* GetName() const;
    const char* GetAddressLine(int32_t i) const;
    const char* GetText236() const;
    int32_t GetMemberId() const;
    int32_t IsActive() const;
    int32_t IsValid() const;
    double GetBalance() const;
    double GetPrepaidBalance() const;
    double GetDiscountValue() const;
    int32_t GetDiscountNumber() const;
    int32_t HasBenefitByte1177Bit2Clear() const;
    double GetRecordFloat285() const;
    double GetFloat285LessBalance() const;
    int32_t WouldExceedCreditLimit(double amount) const;

    // The member screens. RunLookupScreen finds a member by code or name,
    // attaches him and returns his id (-1 when the user leaves); in account
    // mode it opens his account. The file form edits record in place; the
    // account screen updates memberId whenever it fetches the member again.
    int32_t RunLookupScreen(int32_t accountMode, int32_t unused1, int32_t unused2, int32_t unused3);
    void RunMemberFileForm(MemberRecord& record, int32_t memberId);
    // The file form's PIN change: the old PIN checked, the new one asked
    // twice and saved at once.
    void ChangeMemberPin(MemberRecord& record, int32_t memberId);
    void RunAccountScreen(MemberRecord& record, int32_t& memberId);
    // The balance ticket and the payment receipt of the account screen.
    void PrintBalanceTicket(const MemberRecord& record);
    void PrintPaymentReceipt(const MemberRecord& record, int32_t prepaid, double amount,
                             double change);
    // The account report of flags 0 (summary), 1 (detailed), 2 (items) or
    // 10 (invoice); AppendPeriodReport writes a received report into the
    // print job and returns 1 when its 1,000 entries were all used.
    void PrintPeriodReport(const MemberRecord& record, int32_t flags);
    struct PeriodReport;
    int32_t AppendPeriodReport(const MemberRecord& record, int32_t flags, int32_t start,
                               int32_t end, const PeriodReport& report);

    // The promotion card's statement: asked and fetched when card is null,
    // else printed from card.
    void ShowPromoCardStatement(const PromoCardRecord* card, int32_t noHeader);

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
    int32_t GetItemLineCount() const { return m_itemCount; }

    // The member PIN (MemberPin.cpp). Both map the 6 bytes into the PIN
    // scratch and return it; VerifyMemberPin gives 1 when accepted or not
    // needed.
    const char* EncodePin(const char* pin);
    const char* DecodePin(const uint8_t* stored);
    int32_t VerifyMemberPin(int32_t allowNoPin, int32_t memberId, int32_t billNumber);
    // The PIN byte mapping's constant, a setting shared with the server.
    static int32_t GetPinKey();

    // Charges to the member's account (ClubMemberCharge.cpp, the prompt in
    // MemberPrompts.cpp). PromptChargeFields fills the 50-byte text; 0 when
    // a field was refused or the definitions are wrong.
    int32_t PromptChargeFields(char* text);
    // Field n (1..4) as "label:value" from the bill's charge text, null when
    // field n is not defined.
    const char* FormatChargeFields(int32_t n, const char* text);
    void SnapshotBillTotals(const CBill& bill, int32_t clear);
    // 1 when totals were charged for the open bill.
    int32_t HasChargedLines() const { return m_chargedFlag; }
    void SyncBillCharge(const CBill& bill);

    // The member requests (ClubOperations.cpp): each returns its failure
    // value after a refusal (the server's message shown) or when the server
    // cannot be reached ("Not available").
    int32_t FetchMember(const char* code, MemberRecord* recordOut, int32_t flag);
    int32_t SaveMember(int32_t memberId, const MemberRecord& record);
    int32_t ChangeMemberCode(int32_t memberId, const char* code);
    int32_t PayAccount(int32_t memberId, double amount, int32_t employee);
    int32_t PayPrepaid(int32_t memberId, double amount, int32_t employee);
    int32_t TransferPrepaid(int32_t memberId, int32_t otherMemberId, double amount,
                            int32_t employee);
    // The report's own fields, as the answer gives them.
    struct PeriodReport {
        int16_t count = 0;
        uint8_t entries[MemberReportEntry::kSize * MemberReportEntry::kMaxEntries] = {};
        double discount = 0;
        double taxes[5] = {};
        double purchases = 0;
        double startBalance = 0;
    };
    int32_t RequestPeriodReport(const char* code, int32_t start, int32_t end, int32_t flags,
                                PeriodReport* report);
    // count out is bounded to 0..500; results takes 36,500 bytes.
    int32_t SearchMembers(const char* text, int32_t* countOut, uint8_t* results);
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
    int32_t AddPrepaid(int32_t memberId, double amount, int32_t billNumber, int32_t employee);
    int32_t VoidPrepaid(int32_t memberId, double amount, int32_t billNumber, int32_t employee,
                        int32_t flag);

private:
    int32_t U8(size_t offset) const { return m_options.GetUInt8(offset); }
    void ClearSummary();

    // One member request: the command and its header, the fields already
    // sent by send, the own reply fields received by receive (null: none).
    struct Exchange;
    int32_t RunRequest(Exchange& exchange);
    // RunRequest for a charge, posting or void on a member's account, with
    // its entry in the station's journal: the amount it moves (negative
    // when it gives back) and the request's kind.
    int32_t RunMoneyRequest(Exchange& exchange, int32_t operation, double amount);
    bool m_requestOpened = false;
    void ReceiveOwnFields(Exchange& exchange, int32_t done);
    // An account or prepaid payment (the same fields).
    int32_t Pay(const char* command, int32_t memberId, double amount, int32_t employee);

    int32_t m_pinBillNumber = 0;
    int32_t m_pinMemberId = -1;
    char m_pinText[kPinScratchSize] = {};
    MemberRecord m_record;
    MemberRecord m_recordBackup;
    MemberSummary m_summary = {};
    MemberSummary m_summaryBackup = {};
    char m_chargeLine[kLineSize] = {};
    ClubOptionsRecord m_options;
    // The bill totals last charged for the open bill.
    float m_chargedAdjustment = 0;
    float m_chargedDiscount = 0;
    float m_chargedTaxes[5] = {};
    float m_chargedSubtotal = 0;
    uint8_t m_chargedFlag = 0;
    // The item lines of a promotion-card accumulation.
    static constexpr int32_t kMaxItemLines = 1000;
    uint16_t m_itemIds[kMaxItemLines] = {};
    int16_t m_itemQuantities[kMaxItemLines] = {};
    float m_itemAmounts[kMaxItemLines] = {};
    uint8_t m_itemServices[kMaxItemLines] = {};
    uint8_t m_itemPriceLevel = 0;
    int16_t m_itemCount = 0;
    std::unique_ptr<MemberResultBlock> m_result;
    char m_message[kMessageSize + 1] = {};
};

extern CClubMember g_clubMember;

// A text field of a member record, read within its size.
std::string ReadMemberText(const MemberRecord& record, size_t offset, size_t size);
// One entry of the lookup's search list from a 73-byte search result, its
// texts read within their fields (a scratch buffer).
const char* FormatSearchResult(const uint8_t* result);
// The lookup's confirmation of a found member by option byte 8 (1 or more).
std::string FormatMemberConfirmation(const ClubOptionsRecord& options, const MemberRecord& record);
// An account payment of tendered on owed: the amount paid into the account
// and the change. Change is given only where the club asks it (givesChange)
// and only for what is owed: a member who owes nothing or is in credit has
// the whole tender paid in.
double SplitAccountTender(double owed, double tendered, int32_t givesChange, double* change);
// The expiry stored for a day the file form's picker gave: its last second,
// local time.
int32_t GetMemberExpiryTime(int32_t day);
// Row 0..20 of the member file form: its label and its value as shown.
std::string FormatMemberFileLabel(int32_t row);
std::string FormatMemberFileRow(const MemberRecord& record, int32_t row,
                                CMemberCategoryTable* categories);
