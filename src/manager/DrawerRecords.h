#pragma once
// The records of the cash drawers and deposits as the server sends and
// receives them. The station keeps none of them: every count, deposit and
// list lives on the server.
#include "link/ByteRecord.h"

#include <cstdint>
#include <string>

// The first reply field of "GETDRAWER".
class DrawerRecord : public CByteRecord<86> {
public:
    static constexpr size_t kLastAmount = 1; // double
    static constexpr size_t kInactive = 36;  // 1 = inactive

    double GetLastAmount() const { return GetDouble(kLastAmount); }
    bool IsInactive() const { return GetUInt8(kInactive) == 1; }
};
static_assert(sizeof(DrawerRecord) == 86);

// The reply of "VOIRDEPOT": one employee's open drawer.
class DrawerSummaryRecord : public CByteRecord<423> {
public:
    static constexpr int32_t kModeCount = 40;
    static constexpr size_t kModeAmounts = 2;     // double[40]
    static constexpr size_t kStartAmount = 323;   // double
    static constexpr size_t kDepositsTotal = 331; // double, positive
    static constexpr size_t kDrawerOpen = 339;
    static constexpr size_t kDrawerNumber = 340; // unsigned
    static constexpr size_t kInactive = 341;

    double GetModeAmount(int32_t mode) const { return GetDouble(ModeOffset(mode)); }
    void SetModeAmount(int32_t mode, double v) { SetDouble(ModeOffset(mode), v); }
    double GetStartAmount() const { return GetDouble(kStartAmount); }
    double GetDepositsTotal() const { return GetDouble(kDepositsTotal); }
    void SetDepositsTotal(double v) { SetDouble(kDepositsTotal, v); }
    bool IsDrawerOpen() const { return GetUInt8(kDrawerOpen) != 0; }
    int32_t GetDrawerNumber() const { return GetUInt8(kDrawerNumber); }
    bool IsInactive() const { return GetUInt8(kInactive) == 1; }

    // Rounds the 40 amounts, the start amount and the deposits total to
    // cents and stores them back: every later use sees the rounded figures.
    void RoundAmounts();
    // The sum of the non-zero amounts of the modes whose payment mode counts
    // as drawer income.
    double GetIncome() const;

private:
    static size_t ModeOffset(int32_t mode) {
        return kModeAmounts + 8 * static_cast<size_t>(mode < 0 || mode >= kModeCount ? 0 : mode);
    }
};
static_assert(sizeof(DrawerSummaryRecord) == 423);

// The reply of "WHOSWORKING": a non-zero byte i = employee i has an open shift.
constexpr int32_t kWorkingBlockSize = 200;

// A deposit or a drawer count: sent by "PRISEDEPOT" and "PUTDEPOSIT",
// received by "GETDEPOSIT". An edited deposit goes back with only the
// fields the station sets changed.
class DepositRecord : public CByteRecord<288> {
public:
    static constexpr int32_t kDenominations = 15;
    static constexpr size_t kReference = 0;
    static constexpr size_t kTextSize = 25;
    static constexpr size_t kEmployeeName = 25;
    static constexpr size_t kNumber = 50;  // int32
    static constexpr size_t kAmounts = 54; // double[15]
    static constexpr size_t kTime = 174;   // int32
    static constexpr size_t kStation = 179;
    static constexpr size_t kCounted = 180;    // double, drawer close only
    static constexpr size_t kDifference = 188; // double, drawer close only
    static constexpr size_t kStatus = 196;     // 2 = void
    static constexpr size_t kPosition = 197;   // int16, the sender
    static constexpr uint8_t kStatusVoid = 2;

    // The texts as received, read within their width even when no zero
    // byte ends them; the record itself is not touched.
    std::string GetReference() const { return Text(kReference); }
    void SetReference(const char* text) { SetText(kReference, kTextSize, text); }
    std::string GetEmployeeName() const { return Text(kEmployeeName); }
    void SetEmployeeName(const char* text) { SetText(kEmployeeName, kTextSize, text); }
    int32_t GetNumber() const { return GetInt32(kNumber); }
    void SetNumber(int32_t n) { SetInt32(kNumber, n); }
    double GetAmount(int32_t i) const { return GetDouble(AmountOffset(i)); }
    void SetAmount(int32_t i, double v) { SetDouble(AmountOffset(i), v); }
    uint8_t GetStatus() const { return GetUInt8(kStatus); }
    void SetStatus(uint8_t v) { SetUInt8(kStatus, v); }
    int16_t GetPosition() const { return GetInt16(kPosition); }

    // The sum of the 15 amounts, each rounded to cents.
    double GetCountedTotal() const;
    // What every sender fills: the employee at 197, the station, the time
    // and the employee's name; the counted total and the difference.
    void Complete(int32_t position, const char* name, double counted, double difference);

private:
    std::string Text(size_t offset) const {
        char text[kTextSize + 1];
        CopyText(offset, kTextSize, text, sizeof text);
        return text;
    }
    static size_t AmountOffset(int32_t i) {
        return kAmounts + 8 * static_cast<size_t>(i < 0 || i >= kDenominations ? 0 : i);
    }
};
static_assert(sizeof(DepositRecord) == 288);

// The reply of "GETAUTOENTR": the preset of an automatic paid-out (its first
// 24 bytes are the paid-out's preset: the amount and five more).
class AutoPaidOutRecord : public CByteRecord<60> {
public:
    static constexpr size_t kAmount = 0;         // float
    static constexpr size_t kFurtherAmounts = 4; // float[5]

    float GetAmount() const { return GetFloat(kAmount); }
    float GetFurtherAmount(int32_t k) const {
        return GetFloat(kFurtherAmounts + 4 * static_cast<size_t>(k < 0 || k > 4 ? 0 : k));
    }
    // RoundMoney of the amount plus RoundMoney of each further amount.
    double GetTotal() const;
};
static_assert(sizeof(AutoPaidOutRecord) == 60);

// One deposit of the "RAPPORTDEPOT" list.
class DepositListEntry : public CByteRecord<66> {
public:
    static constexpr size_t kReference = 0;
    static constexpr size_t kTextSize = 25;
    static constexpr size_t kEmployeeName = 25;
    static constexpr size_t kNumber = 50; // int32
    static constexpr size_t kTime = 54;   // int32
    static constexpr size_t kAmount = 58; // double

    std::string GetReference() const { return Text(kReference); }
    std::string GetEmployeeName() const { return Text(kEmployeeName); }
    int32_t GetNumber() const { return GetInt32(kNumber); }
    int32_t GetTime() const { return GetInt32(kTime); }
    double GetAmount() const { return GetDouble(kAmount); }

private:
    std::string Text(size_t offset) const {
        char text[kTextSize + 1];
        CopyText(offset, kTextSize, text, sizeof text);
        return text;
    }
};
static_assert(sizeof(DepositListEntry) == 66);

// The whole reply of "RAPPORTDEPOT": 200 entries, then the count that packs
// the transactions (times 100,000) and the deposits.
class DepositListReply : public CByteRecord<200 * 66 + 4> {
public:
    static constexpr int32_t kEntries = 200;
    static constexpr int32_t kUsedEntries = 199;
    static constexpr size_t kCount = 200 * 66; // int32
    static constexpr int32_t kSplit = 100000;

    DepositListEntry GetEntry(int32_t i) const;
    int32_t GetPackedCount() const { return GetInt32(kCount); }
    int32_t GetTransactions() const { return GetPackedCount() / kSplit; }
    // The deposits of the list, at most the 199 entries the station uses.
    int32_t GetDeposits() const;
};
static_assert(sizeof(DepositListReply) == 13204);
