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
#include "payments/EftRecords.h"
#include "payments/SmartCardRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CPrintJob;

// An attachment received with a card reply, kept beside the reply: the
// bytes (an allocated record list, or the context's own buffer), the reply
// type it came with, the reply's size field (records for types 42 and 43,
// bytes otherwise) and the number of bytes received.
struct EftAttachment {
    uint8_t* data = nullptr;
    int32_t type = 0;
    int32_t size = 0;
    int32_t bytes = 0;
};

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
    // The employee of a transaction list or report that covers everyone.
    static constexpr int32_t kAllEmployees = -99;
    static constexpr int32_t kConfigSize = EftConfigRecord::kSize;
    static constexpr int32_t kEftReplySize = EftReplyRecord::kSize;
    static constexpr int32_t kSmartCardReplySize = SmartCardReplyRecord::kSize;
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

    // The request engine (EftEngine.cpp). Sends the request with "EFTQUERY",
    // polls "GETEFTRESULT" until the terminal has finished, answers its
    // questions through the operator and gathers receipt texts. 1 when the
    // exchange ended with a final status (the reply holds the answer), 0 when
    // it failed or the operator said no.
    int32_t SendEftRequest(EftRequestRecord* request, EftReplyRecord* reply);
    // One record each way, scrambled on the wire; 0 for a null record.
    int32_t SendRequest(EftRequestRecord* request);
    int32_t ReceiveReply(EftReplyRecord* reply);
    // The attachment the last reply left for its caller (data null when
    // none); the caller gives it back once with ReleaseAttachment.
    const EftAttachment& GetReplyAttachment() const { return m_replyAttachment; }
    // How long the engine polls before it asks whether to keep waiting.
    static constexpr uint32_t kPollInterval = 500;
    static constexpr uint32_t kPatienceMillis = 180000;

    // The order's bill (0..99) and payment slot in which the next card
    // request is recorded once its query gives the request id: the slot then
    // holds the request's mode and id without an amount, and the order is
    // saved locked, so that a bill reopened after an end of the program
    // looks the request up. bill -1: none (EftPending.cpp).
    void SetPendingSlot(int32_t bill, int32_t slot);
    // The same in a payment slot of the held rental, which is then saved and
    // taken again; its invoicing looks the request up when it opens.
    void SetPendingRentalSlot(int32_t slot);
    // One payment slot of a bill record. Holding a card request in flight (a
    // card mode, the request's id as reference, no amount), it is looked up
    // (LookUpPendingRequest): approved, it takes the amount and the
    // transaction id; otherwise it is emptied; its reference is cleared.
    // False, and nothing asked, when the slot holds no such request. The
    // look-up's outcome is kept for the caller to tell once it has saved the
    // slot (TellPendingOutcome).
    struct PaymentSlot {
        int32_t mode;
        float amount;
        int32_t reference;
        int16_t transaction;
        int32_t outcome = 0;
    };
    bool ResolvePendingSlot(PaymentSlot& slot);
    // A card or smart-card request of the payment mode that a reopened bill
    // holds in flight: the stored transactions ("GETEFTTRX",
    // "GETSMARTCARDCHARGETRX"), else its polls ("GETEFTRESULT",
    // "GETSMARTCARDCHARGERESULT") until it is finished. Approved gives the
    // amount and the transaction id. The cashier is told the outcome only
    // once the caller saved it (TellPendingOutcome): a message waits for her
    // key, and an approval found must not wait on it unsaved.
    enum PendingOutcome { kPendingApproved = 1, kPendingRefused = 2, kPendingUnknown = 3 };
    int32_t LookUpPendingRequest(int32_t mode, int32_t requestId, double* amount,
                                 int16_t* transactionId);
    static void TellPendingOutcome(int32_t outcome);

    // Card fields of the last parse; valid until the next one.
    const char* GetCardText() const { return m_cardText; }
    const char* GetCardNumber() const { return m_cardNumber; }
    const char* GetCardExpiry() const { return m_expiry; }
    const char* GetServiceCode() const { return m_serviceCode; }
    int32_t IsPosPadRequired() const { return m_posPadRequired; }
    int32_t IsManualEntry() const { return m_manualEntry; }
    // Stores the card text (at most 998 characters), splits it into card
    // number, expiry and service code and finds its payment mode: 1..39, or
    // 0 when no mode accepts it (EftCards.cpp).
    int32_t ParseCardSwipe(const char* text, int32_t preferredMode);
    // 1 when the context holds card data for the mode (swiped, or typed now
    // with its expiry), 0 when the operator gave up or it was refused.
    int32_t EnterCardData(int32_t paymentMode);
    // What EnterCardData does with one answer of its card-number keypad:
    // 1 for a card read of the mode (the context holds it), 2 for a number
    // in the mode's card ranges, -1 to ask again.
    int32_t TakeCardEntry(int32_t result, const char* entry, int32_t paymentMode);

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
    // context's own attachment buffer) and returns 1. Releasing the reply's
    // attachment also forgets it, so that it is released once.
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

    int32_t IsKind8() const;
    int32_t IsKind5WithOption1() const;
    int32_t IsKind5Option4() const;
    int32_t IsKind5Option8() const;
    // The bill whose terminal receipt was gathered last (-1 for none), and
    // the gathered receipt texts appended to a printed bill: 0 when the
    // context does not collect receipts, else 1.
    int32_t GetLastBillNumber() const;
    int32_t PrintReceiptText(CPrintJob& job) const;
    int32_t AcceptsCardType(int32_t billKind) const;
    int32_t TestConfigFlag4() const;
    int32_t TestConfigFlag8() const;
    int32_t IsConfigFlag10Clear() const;
    int32_t TestConfigFlag20() const;
    int32_t TestConfigFlag40() const;
    int32_t GetAuthNumberMaxLength() const;

    // Operation codes of the request record.
    static constexpr int32_t kOpPurchase = 1;
    static constexpr int32_t kOpRefund = 2;
    static constexpr int32_t kOpPurchaseWithAuth = 3;
    static constexpr int32_t kOpPreAuth = 4;
    static constexpr int32_t kOpCompletion = 5;
    static constexpr int32_t kOpPreAuthWithAuth = 6;
    static constexpr int32_t kOpVoid = 14;
    static constexpr int32_t kOpReceiptCopy = 30;
    static constexpr int32_t kOpInterfaceStatus = 32;

    // Card operations (EftOperations.cpp). Each returns 1 when the payment
    // server accepted the operation, else 0. A purchase sends neither its
    // second amount nor its trailing words.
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

    // The manager's card functions (EftOperations.cpp, EftPreAuth.cpp).
    int32_t RequestInterfaceStatus(int32_t employee);
    int32_t ReprintLastTransaction();
    // 1 when the completion was sent and the bill told of it, else 0.
    int32_t CompletePreAuthByReference(int32_t employee, const char* reference);
    int32_t VoidPreAuthorization(int32_t employee);
    // The list of incomplete pre-authorisations to complete one, and its
    // printout (EftIncomplete.cpp).
    void CompletePreAuthFromList();
    int32_t PrintIncompletePreAuths(int32_t employee);
    int32_t PrintIncompleteList(int32_t employeeFilter, int32_t count, const uint8_t* records);
    // Batch reports and batch close (EftBatch.cpp).
    int32_t PrintBatchTransactions(int32_t employee);
    int32_t PrintBatchBalance(int32_t employee);
    int32_t CloseBatch(int32_t employee);
    int32_t PrintTransactionList(uint32_t terminal, int32_t employee, int32_t count,
                                 const uint8_t* records, int32_t jobStarted,
                                 const char* closingText);
    int32_t PrintBalanceSummary(uint32_t terminal, const EftBalanceSummary* block,
                                int32_t keepOpen);

    // The smart-card request engine (SmartCardEngine.cpp): sends the request
    // with "SMARTCARDCHARGEQUERY", polls "GETSMARTCARDCHARGERESULT" until the
    // card interface has finished, asks its questions and gathers its receipt
    // text. 1 when the exchange ended (the reply's declined byte tells the
    // approval), 0 when it failed or the operator said no.
    int32_t SendSmartCardRequest(SmartCardRequestRecord* request, SmartCardReplyRecord* reply,
                                 int32_t quiet);
    // Smart-card operations (SmartCardOperations.cpp, SmartCardVoid.cpp): 1
    // when approved, else 0; the status requests answer 1 when the interface
    // showed its message.
    int32_t RequestSmartCardStatus(int32_t employee);
    int32_t RequestFidelityStatus(int32_t employee);
    int32_t ReprintLastSmartCardTrx();
    // 0 when the fidelity interface takes no returns.
    int32_t AllowsFidelityRefund() const;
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
    void KeepOnlyCardText();
    int32_t SendSale(int32_t operation, int32_t employee, double amount, int32_t billNumber,
                     int32_t paymentMode, int32_t flag, int32_t typedAuthorisation);
    void PutCardText(EftRequestRecord* request) const;
    static void PutReference(EftRequestRecord* request, int32_t transactionId);
    int32_t AskAuthNumber(EftRequestRecord* request) const;
    // Receives the attachment announced by a reply; fromQuery is set for
    // the direct answer to "EFTQUERY".
    void ReceiveAttachment(EftReplyRecord* reply, int32_t fromQuery);
    // What one card request engine exchanges: its query and poll keywords,
    // the banner while it polls, and the steps on its own records.
    struct CardExchange {
        const char* query;
        const char* poll;
        // Kept here, not pointed at: a text of the string table is handed out
        // in a buffer that later look-ups of the exchange reuse.
        std::string notice;
        // Sends the request record.
        std::function<void()> sendRequest;
        // Receives one reply over the previous one, with what it attaches;
        // fromQuery is 1 for the direct answer to the query.
        std::function<void(int32_t fromQuery)> receiveReply;
        std::function<int32_t()> requestId;
        std::function<bool()> running;
        // Called with the request id once the query gave it (may be empty):
        // it records the request as pending, and the exchange forgets it
        // once the request finished.
        std::function<void(int32_t id)> started;
    };
    // The query, then the polls with the request id while the reply runs,
    // shared by the card and the smart-card engines. The server may never
    // report the work done, so after every 180 s without an answer the
    // operator is asked whether to keep waiting. 0 when the server took no
    // request (398 shown) or the operator stopped waiting.
    // Without a query keyword, the polls of the request id that requestId
    // gives already.
    int32_t RunCardExchange(const CardExchange& exchange);
    // The pending slot's record of a charge that went out (a card purchase
    // or pre-authorisation, a smart-card payment), and its end once the
    // request finished (the settlement then writes the slot).
    void RecordPendingRequest(const EftRequestRecord& request, int32_t id);
    void RecordPendingRequest(const SmartCardRequestRecord& request, int32_t id);
    void RecordPendingSlot(int32_t mode, int32_t id);
    void ForgetPendingRequest(int32_t id);
    // The outcome of a pending request as the reply of its stored
    // transaction, else of its polls, gives it.
    int32_t LookUpPendingEft(int32_t requestId, double* amount, int16_t* transactionId);
    int32_t LookUpPendingSmartCard(int32_t requestId, double* amount, int16_t* transactionId);
    // The terminal's text of a final reply, when it has one to show; and when
    // the operation was not approved and no text said why, a message that
    // says so: a card outcome is never left unsaid.
    static void ShowCardOutcome(const char* message, bool showMessage, bool approved);
    // One "EFTQUERY" exchange, then the polls; 0 when the operator gave up.
    int32_t QueryAndPoll(EftRequestRecord* request, EftReplyRecord* reply);
    void DropReplyAttachment();
    // Joins the reply's attachment to the receipt text ("[LF]" between two
    // texts) while the text stays below its limit; 1 when joined, the
    // attachment then given back and the bill kept as the receipt's.
    int32_t JoinReceipt(int32_t billNumber);
    void AppendReceipt(const EftReplyRecord& reply);
    // The smart-card engine's steps: the query and its polls (0 when it
    // failed), the attached text of each reply, and its place in the receipt.
    // Without a request, the polls of the request id the reply holds.
    int32_t QuerySmartCard(SmartCardRequestRecord* request, SmartCardReplyRecord* reply);
    void TakeSmartCardText(SmartCardReplyRecord* reply);
    void KeepSmartCardText(const SmartCardReplyRecord& reply);

    EftAttachment m_replyAttachment;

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
    int32_t m_pendingBill = -1;
    int32_t m_pendingSlot = 0;
    bool m_pendingRental = false;
};

extern CEftContext g_eftContext;

// The confirmation of an amount above what is due, the difference being the
// tip: the amount due, the tip on a line of its own, the total and the
// payment mode's name, each on its line so that none is cut (EftPrompts.cpp).
void FormatTipConfirmation(char* out, size_t size, double due, double amount, const char* name);

// 1 when a typed expiry is a date a card can carry: four digits, MMYY, of a
// month 01 to 12; else 0.
int32_t IsReadableCardExpiry(const char* mmyy);

// The card expiry keypad ("Expiration (MMYY)=>", four digits, hidden),
// asked again after "Invalid date" until a readable expiry is typed, which
// goes to expiry (five bytes). 0 when the operator leaves it (EftCards.cpp).
int32_t AskCardExpiry(char* expiry);

// An employee's name made safe for a printout; empty for a number outside
// the employee table.
const char* EmployeeNameOrEmpty(int32_t employee);

// "GETEFTPREAUTHORISATION" and "GETEFTTRX": an int32 found, then the stored
// transaction (scrambled). 0 when the request did not open, else 1 with
// *found set (EftPreAuth.cpp).
int32_t FetchStored(CEftContext& context, const char* keyword, const void* key, int32_t keySize,
                    int32_t* found, EftReplyRecord* stored);

// "GETSMARTCARDCHARGETRX": an int32 found, then the stored smart-card
// transaction (scrambled, given back plain). 0 when the request did not open,
// else 1 with *found set (SmartCardVoid.cpp).
int32_t FetchStoredSmartCard(int16_t transactionId, int32_t* found, SmartCardReplyRecord* stored);

// Runs work with the bill's table locked ("LOCKFACTURETABLE") and gives the
// lock back after it. 0 without running work when the lock cannot be asked
// for ("Not available" shown) or the table is in use elsewhere ("Table being
// accessed"); else work's result (EftPreAuth.cpp).
int32_t RunWithBillTableLocked(int32_t billNumber, const std::function<int32_t()>& work);
