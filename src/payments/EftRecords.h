#pragma once
// The card-payment records exchanged with the payment server: the request
// the station sends, the reply (also the layout of every transaction record
// a reply attaches), the batch balance block and the pre-authorisation found
// by reference. Each holds its exact bytes; card texts inside them are wiped
// by their owners when an operation ends.
#include "base/Wipe.h"
#include "link/ByteRecord.h"

#include <cstddef>
#include <cstdint>

class EftRequestRecord : public CByteRecord<291> {
public:
    static constexpr size_t kOperation = 0;      // int32
    static constexpr size_t kCardText = 4;       // char[99]
    static constexpr size_t kCardTextSize = 99;
    static constexpr size_t kAmount = 103;       // double
    static constexpr size_t kAmountAgain = 111;  // double
    static constexpr size_t kSecondAmount = 119; // double
    static constexpr size_t kBillNumber = 127;   // int32
    static constexpr size_t kEmployee = 131;     // int32
    static constexpr size_t kPaymentMode = 135;  // int32
    static constexpr size_t kAuthNumber = 139;   // char[25]
    static constexpr size_t kAuthNumberSize = 25;
    static constexpr size_t kReference = 173; // char[27]
    static constexpr size_t kReferenceSize = 27;
    static constexpr size_t kScreenFlag = 200;     // int8
    static constexpr size_t kReceiptWanted = 274;  // uint8
    static constexpr size_t kConfirmed = 275;      // uint8
    static constexpr size_t kDeviceNumber = 288;   // uint16
    static constexpr size_t kDeliveryFlag = 290;   // int8

    ~EftRequestRecord() { WipeBytes(Bytes(), kSize); }
    int32_t GetOperation() const { return GetInt32(kOperation); }
};
static_assert(EftRequestRecord::kSize == 291);

class EftReplyRecord : public CByteRecord<563> {
public:
    static constexpr size_t kType = 0; // int32
    static constexpr size_t kCardText = 4;
    static constexpr size_t kCardTextSize = 99;
    static constexpr size_t kAmount = 103;     // double
    static constexpr size_t kBillNumber = 111; // int32
    static constexpr size_t kEmployee = 115;   // int32
    static constexpr size_t kPaymentMode = 119; // int32
    static constexpr size_t kAuthNumber = 123;  // char[25]
    static constexpr size_t kAuthNumberSize = 25;
    static constexpr size_t kAttachmentPresent = 148; // int32
    static constexpr size_t kAttachmentSize = 152;    // int32
    static constexpr size_t kRequestId = 156;         // int32
    static constexpr size_t kReference = 161;         // text
    static constexpr size_t kReferenceSize = 26;
    static constexpr size_t kTerminalMode = 187; // int8
    static constexpr size_t kPosPad = 191;       // uint8
    static constexpr size_t kResponseCode = 196; // int16
    static constexpr size_t kRefused = 199;      // uint8
    static constexpr size_t kStatus = 214;       // int16
    static constexpr size_t kMessage = 217;
    static constexpr size_t kMessageSize = 99;
    static constexpr size_t kWorkstation = 316;     // int32
    static constexpr size_t kCompletedAmount = 363; // double
    static constexpr size_t kClosingText = 383;
    static constexpr size_t kClosingTextSize = 163;
    static constexpr size_t kTerminalNumber = 546; // uint16

    // Reply types that describe what is attached.
    static constexpr int32_t kTypeList = 42;
    static constexpr int32_t kTypeBalanceAndList = 43;
    static constexpr int32_t kTypeCloseQuestion = 49;
    static constexpr int32_t kTypeMacFailed = 8;
    // Statuses.
    static constexpr int16_t kRunning = 0;
    static constexpr int16_t kShowMessage = -3;
    static constexpr int16_t kQuestionConfirm = -4;
    static constexpr int16_t kQuestionRepeat = -5;

    ~EftReplyRecord() { WipeBytes(Bytes(), kSize); }

    int32_t GetType() const { return GetInt32(kType); }
    int16_t GetStatus() const { return GetInt16(kStatus); }
    int32_t GetRequestId() const { return GetInt32(kRequestId); }
    int32_t IsAccepted() const { return GetUInt8(kRefused) == 0 ? 1 : 0; }
    int32_t HasPosPad() const { return GetUInt8(kPosPad) != 0 ? 1 : 0; }
    // Texts read within their fields, whatever the server left in them.
    void CopyMessage(char* out, size_t outSize) const {
        CopyText(kMessage, kMessageSize, out, outSize);
    }
    void CopyReference(char* out, size_t outSize) const {
        CopyText(kReference, kReferenceSize, out, outSize);
    }
    void CopyAuthNumber(char* out, size_t outSize) const {
        CopyText(kAuthNumber, kAuthNumberSize, out, outSize);
    }
    void CopyClosingText(char* out, size_t outSize) const {
        CopyText(kClosingText, kClosingTextSize, out, outSize);
    }
    // The mode a transaction is listed under: the terminal's when it set one,
    // else the stored mode, within 0..39.
    int32_t GetListedMode() const;
    // The amount a transaction counts for: the completed amount for a
    // completion and for a purchase through the POS pad.
    double GetCountedAmount() const;
};
static_assert(EftReplyRecord::kSize == 563);

// The batch balance block: seven (count, amount) pairs.
class EftBalanceSummary : public CByteRecord<100> {
public:
    static constexpr size_t kIncomplete = 0;
    static constexpr size_t kCreditPurchases = 12;
    static constexpr size_t kCreditReturns = 24;
    static constexpr size_t kDebitPurchases = 36;
    static constexpr size_t kDebitReturns = 48;
    static constexpr size_t kTotal = 60;
    static constexpr size_t kHostTotal = 84;

    int32_t Count(size_t entry) const { return GetInt32(entry); }
    double Amount(size_t entry) const { return GetDouble(entry + 4); }
    bool IsAllZero() const;
};
static_assert(EftBalanceSummary::kSize == 100);

// A pre-authorisation found by reference; its first 60 bytes are the record
// of the incomplete pre-authorisations list.
class EftPreAuthRecord : public CByteRecord<120> {
public:
    static constexpr size_t kEmployee = 0;    // uint8
    static constexpr size_t kWorkstation = 1; // uint8
    static constexpr size_t kAuthNumber = 2;
    static constexpr size_t kAuthNumberSize = 25;
    static constexpr size_t kAmount = 27;     // float32
    static constexpr size_t kBillNumber = 31; // int32
    static constexpr size_t kReference = 35;  // char[25]
    static constexpr size_t kReferenceSize = 25;
    static constexpr size_t kTransactionId = 60; // int16
    static constexpr int32_t kListRecordSize = 60;
};
static_assert(EftPreAuthRecord::kSize == 120);
