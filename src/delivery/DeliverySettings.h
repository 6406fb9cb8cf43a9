#pragma once
// The delivery and dispatch options of the installation: one 341-byte record
// that the server sends with the reference data (and again with a dispatch
// change), the caller-ID lines kept exactly as received, and the text that
// FormatPhone writes into. Every reader asks through a one-line accessor;
// a zeroed record switches every option off. No data file keeps them.
#include "data/FixedRecord.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class CPrintJob;

// The record's layout; bytes not named here are the server's and stay as
// received. "s" marks a byte the accessors read as signed.
class DeliverySettingsRecord : public CByteRecord<341> {
public:
    static constexpr size_t kSpoolFlagPrinter3 = 3;
    static constexpr size_t kBillCopies = 4;
    static constexpr size_t kSettledLater = 7;
    static constexpr size_t kDiscountNumber = 8;
    static constexpr size_t kDiscountValue = 9; // f32
    static constexpr size_t kDiscountCycle = 13;
    static constexpr size_t kNoDrawer = 14;
    static constexpr size_t kAskDiscount = 15;
    static constexpr size_t kDriverAssignment = 16;
    static constexpr size_t kStreetCodeEntry = 17;
    static constexpr size_t kDefaultFee = 18; // f32
    static constexpr size_t kClientLookup = 22;
    static constexpr size_t kDeliveryMode = 23;
    static constexpr size_t kDriverPassword = 25; // s
    static constexpr size_t kHeadingPlacement = 26;
    static constexpr size_t kZoneShown = 28; // i16
    static constexpr size_t kAssignAfterOrder = 31;
    static constexpr size_t kClientDiscount = 32;
    static constexpr size_t kFlags35 = 35;
    static constexpr size_t kRefreshDelay = 36;        // s
    static constexpr size_t kBeeperDelay = 39;         // s
    static constexpr size_t kDispatchOrderOption = 41; // s
    static constexpr size_t kBarcodeFlags = 42;
    static constexpr size_t kFirstDriverOnly = 47;
    static constexpr size_t kReadingCopies = 50;   // s
    static constexpr size_t kDepositOverride = 52; // s
    static constexpr size_t kOrderScreenOption = 54;
    static constexpr size_t kClientSheetPlacement = 57;
    static constexpr size_t kPlainHeading = 58;
    static constexpr size_t kFreeDispatchEdits = 59;
    static constexpr size_t kReadingOption = 60;
    static constexpr size_t kStartDelay = 61;  // s
    static constexpr size_t kReturnDelay = 62; // s
    static constexpr size_t kEmployeeOnSheet = 64;
    static constexpr size_t kVoidBillsOnReseparation = 65;
    static constexpr size_t kAutomaticEntries = 66; // s
    static constexpr size_t kAutomaticStart = 67;   // s
    static constexpr size_t kGuardedDriverStatus = 68;
    static constexpr size_t kDelayWarning = 69;
    static constexpr size_t kLastNumber = 71;         // s
    static constexpr size_t kDriverStatusFilter = 73; // s
    static constexpr size_t kClientsPerPhone = 74;
    static constexpr size_t kAmountThreshold = 76; // f32
    static constexpr size_t kHeaderLines = 80;     // 5 x 25
    static constexpr size_t kHeaderLineSize = 25;
    static constexpr int32_t kHeaderLineCount = 5;
    static constexpr size_t kOrderCycle = 205; // s
    static constexpr size_t kCouponWarning = 206;
    static constexpr size_t kDispatchFlags = 207;
    static constexpr size_t kInfoLineLabels = 208; // 3 x 10
    static constexpr size_t kInfoLineLabelSize = 10;
    static constexpr size_t kInfoLineFlags = 238; // 3 x u8
    static constexpr size_t kPhoneDigits = 242;   // s
    static constexpr size_t kCallerId = 250;
    static constexpr size_t kCallerIdLineCount = 251;
    static constexpr size_t kClientPrintFlags = 257;
    static constexpr size_t kFeeItem = 258; // u16
    static constexpr size_t kDelayThreshold = 260;
};
static_assert(DeliverySettingsRecord::kSize == 341);

// The twelve dispatch values in the order the dispatch configuration sends
// them.
struct DispatchBlock {
    static constexpr int32_t kSize = 12;
    uint8_t bytes[kSize] = {};
};

class CDeliverySettings : public CFixedRecord {
public:
    static constexpr int32_t kRecordSize = DeliverySettingsRecord::kSize;
    static constexpr int32_t kCallerIdLinesSize = 672;
    static constexpr int32_t kPhoneTextSize = 99;

    CDeliverySettings();
    ~CDeliverySettings() override;

    // The record, received whole by the download; never saved or loaded.
    int32_t GetDataSize() const override { return kRecordSize; }
    uint8_t* GetData() override { return m_record.Bytes(); }
    void Save() override {}
    void Load() override {}
    const DeliverySettingsRecord& GetRecord() const { return m_record; }

    // Bills, drawers and discounts.
    int32_t IsByte3Clear() const;
    int32_t GetByte4Index() const;
    int32_t IsByte7Clear() const;
    int32_t GetDiscountNumber() const;
    double GetFloat9() const;
    int32_t GetByte13() const;
    int32_t IsByte14Clear() const;
    // Asks "Apply a discount?" when the record says so: 0 no, 1 yes, 2 go
    // back; 0 without asking otherwise.
    int32_t AskApplyDiscount() const;

    // Drivers, clients and the delivery mode.
    int32_t IsDriverAssignMode() const;
    int32_t IsByte16Two() const;
    int32_t IsByte17One() const;
    double GetDefaultFee() const;
    int32_t IsClientLookupOn() const;
    int32_t AsksClientForQuickService() const;
    int32_t AsksClientForTables() const;
    int32_t IsDriverListMode() const;
    int32_t IsDispatchMode() const;
    // The dispatch functions of the manager menu (DispatchFunctions.cpp):
    // the configuration screen (1 when saved), the cancellation of a
    // driver's start (1 when the server took it) and the dispatch rebuild (1
    // when sent).
    int32_t CancelDriverStart();
    int32_t RunDispatchConfigScreen();
    int32_t RebuildDispatch();
    // The dispatch values as the record holds them, and "PUTDISPATCH" of a
    // block, whose answer replaces the whole record; 0 when the request
    // cannot be opened.
    DispatchBlock GetDispatchBlock() const;
    int32_t PutDispatch(const DispatchBlock& block);
    int32_t GetByte25() const;
    int32_t IsByte26ZeroOrTwo() const;
    int32_t IsByte26OneOrTwo() const;
    int32_t HasWord28() const;
    int32_t IsByte31NotOne() const;
    int32_t IsByte32Set() const;
    int32_t IsByte32Two() const;
    int32_t TestByte35Bit1() const;

    // Dispatch board, printouts and readings.
    int32_t GetRefreshDelay() const;
    int32_t GetBeeperDelay() const; // seconds
    int32_t TestByte42Bit1() const;
    int32_t TestByte42Bit2() const;
    int32_t IsByte47One() const;
    int32_t GetByte50Code() const;
    int32_t IsByte50Above49() const;
    int32_t GetByte52() const;
    int32_t IsByte54One() const;
    int32_t IsByte57NotOne() const;
    int32_t IsByte57One() const;
    int32_t IsByte58One() const;
    int32_t IsByte59Clear() const;
    int32_t IsByte60NotOne() const;
    int32_t GetStartDelay() const;  // seconds
    int32_t GetReturnDelay() const; // seconds
    int32_t IsByte64One() const;
    int32_t IsByte65One() const;
    int32_t GetByte66Unless52() const;
    int32_t GetAutoStartDelay() const; // seconds
    int32_t IsByte68One() const;
    // Warns of the configured delay and asks whether to order anyway: 1 yes,
    // 0 no; 1 without asking when no delay is configured.
    int32_t ConfirmDeliveryDelay() const;
    int32_t GetByte71() const;
    int32_t UsesDriverStatusFilter() const;
    int32_t IsByte74One() const;
    // 1 when the amount, rounded to cents, reaches the rounded threshold.
    int32_t ReachesAmountThreshold(double amount) const;
    // Appends the five delivery header lines of a bill (empty ones skipped);
    // 1, or 0 for a null job.
    int32_t PrintHeaderLines(CPrintJob* job) const;
    int32_t HasOrderCycle() const;
    int32_t GetOrderCycle() const;
    int32_t IsByte206One() const;
    int32_t TestByte207Bit1() const;
    int32_t TestByte207Bit2() const;
    int32_t IsByte207Bit4Clear() const;
    int32_t TestDispatchOrderFlags() const;
    int32_t HasDispatchByte41() const;

    // Client information lines. The label i (clamped to 0..2) is copied into
    // a scratch buffer and always terminated, also when the server filled
    // all 10 bytes.
    const char* GetInfoLineLabel(int32_t i) const;
    int32_t TestInfoLineFlag(int32_t i) const;
    int32_t TestInfoLineFlag2(int32_t i) const;
    int32_t TestInfoLineFlag4(int32_t i) const;
    int32_t TestInfoLineFlag8(int32_t i) const;

    // Phone numbers.
    int32_t HasNoAreaCode() const;
    int32_t GetPhoneDigits() const;
    // The phone text cut to the installation's digits (with a dash for
    // seven-digit numbers), in the object's phone text, which the next call
    // overwrites.
    const char* FormatPhone(const char* phone, int32_t raw, int32_t keepTail);

    // Caller-ID lines.
    int32_t CountCallerIdLines() const;
    // Copies 672 bytes from lines, or with null fetches them from the server
    // ("GETCALLERIDLINES"); 0 when the request could not be opened (the lines
    // stay as they were).
    int32_t LoadCallerIdLines(const uint8_t* lines);
    // Does nothing: the lines are kept as last received. Always 0.
    int32_t RefreshCallerIdLines();
    const uint8_t* GetCallerIdLines() const { return m_callerIdLines; }

    // The client's history and sheet.
    int32_t PrintsPostalCode() const;
    int32_t GetFeeItemIndex() const;
    int32_t GetByte260() const;
    int32_t HasByte260() const;

    // The central relay's work block: 500,000 bytes allocated by the first
    // pack and kept; null until then.
    static constexpr int32_t kRelayBufferSize = 500000;
    uint8_t* GetRelayBuffer() const { return m_relayBuffer; }

    // The central relay to another region's server (CentralRelay.cpp). A
    // request ("DELIVERYCENTRALREQUEST") carries an inner command, its two
    // arguments and up to ten blocks of data packed back to back; it gives
    // the request number, -1 when nothing was sent. A query
    // ("DELIVERYCENTRALQUERY") polls until the other region's answer is
    // there, stores the result value, unpacks the answer into the reply
    // blocks and gives 1, or 0 after a message (also after 60 s without an
    // answer or without reaching the server). Null or empty blocks are
    // skipped.
    struct RelayPart {
        const void* data;
        int32_t size;
    };
    struct ReplyPart {
        void* data;
        int32_t size;
    };
    static constexpr int32_t kMaxRelayParts = 10;
    static constexpr int32_t kRelayHeaderSize = 84;
    int32_t SendCentralRequest(int32_t target, const char* command, int16_t a, int16_t b,
                               const RelayPart* parts, int32_t partCount);
    int32_t QueryCentralReply(int32_t requestId, int32_t* result, const ReplyPart* parts,
                              int32_t partCount);
    // The blocks packed into the relay buffer: their total length, or -1
    // when they reach 500,000 bytes or the buffer cannot be had.
    int32_t PackCentralRequest(const RelayPart* parts, int32_t partCount);
    // The relay buffer's first length bytes copied into the blocks in
    // order; 0 at the first block that does not fit (those before stay
    // filled) or without a buffer.
    int32_t UnpackCentralReply(int32_t length, const ReplyPart* parts, int32_t partCount);

private:
    int32_t U8(size_t offset) const { return m_record.GetUInt8(offset); }
    int32_t S8(size_t offset) const { return m_record.GetInt8(offset); }

    uint8_t* m_relayBuffer = nullptr;
    uint8_t m_callerIdLines[kCallerIdLinesSize] = {};
    DeliverySettingsRecord m_record;
    char m_phoneText[kPhoneTextSize] = {};
};

extern CDeliverySettings g_deliverySettings;
