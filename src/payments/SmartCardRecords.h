#pragma once
// The records of the smart-card interface that the back-office server
// drives: the request the station sends for every gift or fidelity card
// operation and the reply (also the layout of a stored transaction). Both
// travel scrambled. Card texts inside them are wiped when a record goes out
// of scope.
#include "link/ByteRecord.h"
#include "payments/EftRecords.h"

#include <cstddef>
#include <cstdint>

class SmartCardRequestRecord : public CByteRecord<2213> {
public:
    static constexpr size_t kOperation = 0; // int32
    static constexpr size_t kCardText = 4;  // char[99]
    static constexpr size_t kCardTextSize = 99;
    static constexpr size_t kAmount = 103;      // double
    static constexpr size_t kBillNumber = 127;  // int32
    static constexpr size_t kEmployee = 131;    // int32
    static constexpr size_t kPaymentMode = 135; // int32
    static constexpr size_t kReference = 173;   // char[31]
    static constexpr size_t kReferenceSize = 31;
    static constexpr size_t kReceiptWanted = 204; // uint8
    static constexpr size_t kConfirmed = 205;     // uint8
    static constexpr size_t kQuiet = 210;         // uint8
    static constexpr size_t kItems = 211;         // int16[200]
    static constexpr size_t kQuantities = 611;    // float32[200]
    static constexpr size_t kLineAmounts = 1411;  // float32[200]
    static constexpr size_t kItemCount = 2211;    // int16
    static constexpr int32_t kMaxItems = 200;
    // A card payment, and the offset of the fidelity card's operations.
    static constexpr int32_t kOpPay = 3;
    static constexpr int32_t kOpFidelity = 100;

    ~SmartCardRequestRecord() { WipeBytes(Bytes(), kSize); }
    int32_t GetOperation() const { return GetInt32(kOperation); }
    int16_t GetItem(int32_t i) const { return GetInt16(kItems + 2 * static_cast<size_t>(i)); }
    float GetQuantity(int32_t i) const { return GetFloat(kQuantities + 4 * static_cast<size_t>(i)); }
    float GetLineAmount(int32_t i) const {
        return GetFloat(kLineAmounts + 4 * static_cast<size_t>(i));
    }
    void SetLine(int32_t i, int16_t item, float quantity, float amount) {
        SetInt16(kItems + 2 * static_cast<size_t>(i), item);
        SetFloat(kQuantities + 4 * static_cast<size_t>(i), quantity);
        SetFloat(kLineAmounts + 4 * static_cast<size_t>(i), amount);
    }
};
static_assert(SmartCardRequestRecord::kSize == 2213);

class SmartCardReplyRecord : public CByteRecord<441> {
public:
    static constexpr size_t kOperation = 0; // int32, the request's echo
    static constexpr size_t kCardText = 8;  // char[99]
    static constexpr size_t kCardTextSize = 99;
    static constexpr size_t kAmount = 107;         // double
    static constexpr size_t kBillNumber = 115;     // int32
    static constexpr size_t kEmployee = 119;       // int32
    static constexpr size_t kPaymentMode = 123;    // int32
    static constexpr size_t kTextFollows = 152;    // int32
    static constexpr size_t kTextLength = 156;     // int32
    static constexpr size_t kRequestId = 160;      // int32
    static constexpr size_t kCardAnswer = 164;     // uint8
    static constexpr size_t kDeclined = 198;       // uint8
    static constexpr size_t kStatus = 209;         // int16
    static constexpr size_t kMessage = 212;        // char[139]
    static constexpr size_t kMessageSize = 139;
    static constexpr size_t kFidelityBalance = 351; // double
    static constexpr size_t kFidelityPresent = 359; // uint8
    static constexpr size_t kGiftBalance = 397;     // double
    static constexpr size_t kGiftPresent = 414;     // uint8
    static constexpr size_t kAccumulation = 415;    // int32

    // Statuses.
    static constexpr int16_t kRunning = 0;
    static constexpr int16_t kShowMessage = -3;
    static constexpr int16_t kQuestionConfirm = -4;
    static constexpr int16_t kQuestionRepeat = -5;
    static constexpr int16_t kShowUnlessQuiet = -6;

    ~SmartCardReplyRecord() { WipeBytes(Bytes(), kSize); }
    int32_t GetOperation() const { return GetInt32(kOperation); }
    int16_t GetStatus() const { return GetInt16(kStatus); }
    int32_t GetRequestId() const { return GetInt32(kRequestId); }
    int32_t IsApproved() const { return GetUInt8(kDeclined) == 0 ? 1 : 0; }
    // The interface's message read within its field.
    void CopyMessage(char* out, size_t outSize) const {
        CopyText(kMessage, kMessageSize, out, outSize);
    }
};
static_assert(SmartCardReplyRecord::kSize == 441);
