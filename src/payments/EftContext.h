#pragma once
// The card-payment context: everything the station keeps about card payments
// between two requests. The station's EFT configuration (received with the
// reference data, never stored in a file), the card text that was swiped or
// typed with its parsed fields, the last replies of the card and smart-card
// servers, the terminal receipt text gathered for the bill and the bill lines
// that smart-card charges send along. The payment terminal itself is driven by
// the back-office server; the station only sends requests. One global,
// g_eftContext. UI thread only.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

// The station's EFT configuration; the bytes not named are the server's and
// are carried unread.
class EftConfigRecord : public CByteRecord<721> {
public:
    static constexpr size_t kInterfaceKind = 21;       // int8
    static constexpr size_t kPreAuthKind0 = 22;        // uint8, bills of kind 0
    static constexpr size_t kCompletionTolerance = 27; // float32, percent
    static constexpr size_t kPreAuthKind1 = 53;        // then kinds 2 and 3 at 54, 55
    static constexpr size_t kSmartCardInterface = 92;
    static constexpr size_t kFidelityInterface = 93;
    static constexpr size_t kKind5Options = 96;
    static constexpr size_t kFlags = 639;
    static constexpr size_t kDeviceNumber = 644; // uint16

    int32_t GetInterfaceKind() const { return GetInt8(kInterfaceKind); }
    // The pre-authorisation byte of bill kind 0..3; 0 for any other kind.
    int32_t GetPreAuthByte(int32_t billKind) const;
    float GetCompletionTolerance() const { return GetFloat(kCompletionTolerance); }
    int32_t GetSmartCardInterface() const { return GetUInt8(kSmartCardInterface); }
    int32_t GetFidelityInterface() const { return GetUInt8(kFidelityInterface); }
    int32_t GetKind5Options() const { return GetUInt8(kKind5Options); }
    int32_t GetFlags() const { return GetUInt8(kFlags); }
    uint16_t GetDeviceNumber() const { return GetUInt16(kDeviceNumber); }
};
static_assert(EftConfigRecord::kSize == 721);

class CEftContext : public CFixedRecord {
public:
    static constexpr int32_t kConfigSize = EftConfigRecord::kSize;
    static constexpr int32_t kEftReplySize = 563;
    static constexpr int32_t kSmartCardReplySize = 441;
    static constexpr int32_t kCardTextSize = 999;
    static constexpr int32_t kCardFieldSize = 99;
    static constexpr int32_t kReceiptTextSize = 49995;
    static constexpr int32_t kAttachmentSize = 99999;
    static constexpr int32_t kMaxPending = 200;
    // Offsets the context reads in the raw replies: the request id, which is
    // also the transaction id, of a card reply and of a smart-card reply.
    static constexpr size_t kEftReplyRequestId = 156;
    static constexpr size_t kSmartCardReplyRequestId = 160;

    CEftContext();
    ~CEftContext() override = default;

    // The configuration, received whole by the download; never saved or loaded.
    int32_t GetDataSize() const override { return kConfigSize; }
    uint8_t* GetData() override { return m_config.Bytes(); }
    void Save() override {}
    void Load() override {}
    const EftConfigRecord& GetConfig() const { return m_config; }

    // Prepares a new card operation: empties the receipt text, the card
    // fields and the pending lines, keeps the collect-receipt flag and
    // forgets the receipt's bill number. Always 1.
    int32_t ResetForOperation(int32_t collectReceipt);

    // Card fields of the last parse; valid until the next one.
    const char* GetCardText() const { return m_cardText; }
    const char* GetCardNumber() const { return m_cardNumber; }
    const char* GetCardExpiry() const { return m_expiry; }
    const char* GetServiceCode() const { return m_serviceCode; }
    int32_t IsPosPadRequired() const { return m_posPadRequired; }
    int32_t IsManualEntry() const { return m_manualEntry; }
    // Stores the card text (at most 998 characters) with emptied card fields
    // and finds its payment mode: 1..39, or 0 when no mode accepts it. The
    // track parsing and the mode search are not available yet, so every text
    // answers 0.
    int32_t ParseCardSwipe(const char* text, int32_t preferredMode);

    // Results of the last card reply.
    int16_t GetLastTransactionId() const;
    int32_t GetTerminalPaymentMode() const { return m_terminalPaymentMode; }
    int32_t HasTerminalPaymentMode() const;
    int32_t HasAdjustedAmount() const { return m_adjustedAmountSet; }
    double GetAdjustedAmount() const;
    int16_t GetLastSmartCardTrxId() const;
    // The last replies as received, for the request engines.
    uint8_t* GetLastEftReply() { return m_lastEftReply.Bytes(); }
    uint8_t* GetLastSmartCardReply() { return m_lastSmartCardReply.Bytes(); }

    // Terminal receipt texts gathered for the bill.
    int32_t CollectsReceipt() const { return m_collectReceipt; }
    int32_t GetReceiptBillNumber() const { return m_receiptBillNumber; }
    int32_t GetReceiptLength() const { return m_receiptLength; }
    const uint8_t* GetReceiptText() const { return m_receiptText; }
    // The buffer that receives reply attachments other than record lists.
    uint8_t* GetAttachmentBuffer() { return m_attachment; }
    // 0 for a null buffer; else frees a buffer made with new[] (never the
    // context's own attachment buffer) and returns 1.
    int32_t ReleaseAttachment(uint8_t* buffer);

    // The station's EFT device number, 1..51; every request carries it.
    uint16_t GetDeviceNumber() const;

    // Bill lines sent with smart-card charges.
    int32_t ClearPending();
    // Appends one line while fewer than 200 are held; always 0.
    int32_t AddPending(int16_t item, float quantity, float amount);
    int32_t GetPendingCount() const { return m_pendingCount; }
    int16_t GetPendingItem(int32_t i) const;
    float GetPendingQuantity(int32_t i) const;
    float GetPendingAmount(int32_t i) const;

    // Predicates of the configuration.
    int32_t IsEftConfigured() const;
    int32_t GetEftInterfaceKind() const;
    int32_t GetSmartCardInterface() const;
    int32_t GetFidelityInterface() const;
    int32_t IsKind6To8() const;
    int32_t IsKind1Or2Or5() const;
    int32_t IsKindNot6() const;

    // The card utilities of the manager functions (EftUtilities.cpp). Least
    // forms until the card reports and pre-authorisations are built: each
    // shows "Not available" and returns 0.
    int32_t RequestInterfaceStatus(int32_t employee);
    int32_t ReprintLastTransaction();
    int32_t CloseBatch(int32_t employee);
    int32_t CompletePreAuthFromList();
    int32_t CompletePreAuthByReference(int32_t employee, int32_t listEntry);
    int32_t VoidPreAuthorization(int32_t employee);
    int32_t PrintIncompletePreAuths(int32_t employee);
    // The report of count incomplete pre-authorisation records of 60 bytes
    // (employee filter -99 for everybody); 1 after printing, also when count
    // is below 1 and nothing is printed; 0 when the job did not start.
    int32_t PrintIncompleteList(int32_t employeeFilter, int32_t count, const uint8_t* records);
    int32_t PrintBatchTransactions(int32_t employee);
    int32_t PrintBatchBalance(int32_t employee);
    int32_t IsKind8() const;
    int32_t IsKind5WithOption1() const;
    int32_t IsKind5Option4() const;
    int32_t IsKind5Option8() const;
    // The bill of the last card payment, and its terminal receipt text for
    // the printed bill: least forms until the card requests are built (no
    // bill, nothing appended, 0).
    int32_t GetLastBillNumber() const;
    int32_t PrintReceiptText(class CPrintJob& job) const;
    int32_t AcceptsCardType(int32_t billKind) const;
    int32_t TestConfigFlag4() const;
    int32_t TestConfigFlag8() const;
    int32_t IsConfigFlag10Clear() const;
    int32_t TestConfigFlag20() const;
    int32_t TestConfigFlag40() const;
    int32_t GetAuthNumberMaxLength() const;

    // Card operations (EftOperations.cpp). Each returns 1 when the payment
    // server accepted the operation, else 0. The requests to the payment
    // server are not available yet: each one tells the user so and fails.
    int32_t Purchase(int32_t employee, double amount, double secondAmount, int32_t billNumber,
                     int32_t paymentMode, int32_t flag, int32_t typedAuthorisation,
                     int32_t notSent1 = 0, int32_t notSent2 = 0);
    int32_t ReverseTransaction(int32_t employee, double amount, double secondAmount,
                               int32_t billNumber, int32_t paymentMode);
    int32_t PreAuthorize(int32_t employee, double amount, double secondAmount, int32_t billNumber,
                         int32_t paymentMode, int32_t typedAuthorisation, int32_t deliveryFlag);
    int32_t CompleteTransaction(int32_t employee, int16_t transactionId, double amount,
                                int32_t billNumber);
    int32_t ReprintTransaction(int32_t transactionId, int32_t billNumber, int32_t reset);
    // With ask 0 nothing is shown.
    int32_t VoidTransaction(int32_t employee, int16_t transactionId, int32_t billNumber,
                            int32_t ask);
    // What the payment screen calls instead of Purchase and
    // ReverseTransaction for interface kinds 6 to 8: -1, nothing sent.
    int32_t SaleWithoutCardEntry(int32_t employee = 0, double amount = 0, double secondAmount = 0,
                                 int32_t billNumber = 0, int32_t paymentMode = 0, int32_t flag = 0,
                                 int32_t typedAuthorisation = 0, int32_t notSent1 = 0,
                                 int32_t notSent2 = 0) const;
    // What it calls instead of CompleteTransaction for kinds 6 to 8: 0, after
    // "Illegal data" for an amount not above 0 with those kinds.
    int32_t RejectsNonPositiveAmount(int32_t employee, int16_t transactionId, double amount,
                                     int32_t billNumber) const;
    // 1 to go on with a completion, 0 to stop: asks when the completion
    // exceeds the authorised amount beyond the configured tolerance
    // (EftPrompts.cpp).
    int32_t ConfirmCompletionLimit(int32_t employee, double authorised, double completion,
                                   const char* description) const;

    // Smart-card operations (EftOperations.cpp): 1 when approved, else 0.
    // Not available yet: each tells the user so and fails.
    int32_t ActivateGiftCard(int32_t employee, int32_t billNumber, double amount,
                             int32_t paymentMode);
    int32_t LoadGiftCard(int32_t employee, int32_t billNumber, double amount, int32_t paymentMode);
    int32_t PaySmartCard(int32_t employee, double amount, double tip, int32_t billNumber,
                         int32_t paymentMode, double* amountOut);
    int32_t RefundSmartCard(int32_t employee, double amount, double tip, int32_t billNumber,
                            int32_t paymentMode);
    int32_t InquireGiftCardBalance(int32_t employee, int32_t paymentMode, int32_t* approved,
                                   double* balance, int32_t quiet);
    int32_t InquireFidelityBalance(const char* cardText, int32_t employee, int32_t* approved,
                                   double* balance, int32_t quiet);
    int32_t AccumulateFidelity(const char* cardText, int32_t employee, double amount,
                               double subtotal, int32_t billNumber, int32_t* result);
    int32_t ReprintSmartCardTrx(int32_t transactionId, int32_t billNumber, int32_t reset);
    // With ask 0 nothing is shown.
    int32_t VoidSmartCardTrx(int32_t employee, int16_t transactionId, int32_t billNumber,
                             int32_t ask);

private:
    void ClearCardFields();

    int32_t m_receiptBillNumber = -1;
    EftConfigRecord m_config;
    CByteRecord<kEftReplySize> m_lastEftReply;
    CByteRecord<kSmartCardReplySize> m_lastSmartCardReply;
    char m_cardText[kCardTextSize] = {};
    char m_serviceCode[kCardFieldSize] = {};
    int32_t m_posPadRequired = 0;
    char m_cardNumber[kCardFieldSize] = {};
    int32_t m_manualEntry = 0;
    char m_expiry[kCardFieldSize] = {};
    uint8_t m_receiptText[kReceiptTextSize] = {};
    int32_t m_receiptLength = 0;
    uint8_t m_attachment[kAttachmentSize] = {};
    int32_t m_collectReceipt = 0;
    int32_t m_adjustedAmountSet = 0;
    double m_adjustedAmount = 0;
    int32_t m_terminalPaymentMode = 0;
    int16_t m_pendingItems[kMaxPending] = {};
    float m_pendingQuantities[kMaxPending] = {};
    float m_pendingAmounts[kMaxPending] = {};
    int16_t m_pendingCount = 0;
};

extern CEftContext g_eftContext;
