#pragma once
// The 1,688-byte description of a printed document for the sales-recording
// module. It follows "[MEVDATA]" at the head of every print job; the bill
// printer fills it for bills, the other printouts use a default record.
#include "link/ByteRecord.h"

#include <cstdint>

class FiscalRecord : public CByteRecord<1688> {
public:
    static constexpr int32_t kDocumentState = 0;
    static constexpr int32_t kTransactionMode = 1;
    static constexpr int32_t kDuplicate = 5;
    static constexpr int32_t kReprint = 9;
    static constexpr int32_t kRequestKind = 13;
    static constexpr int32_t kCounterSale = 14;
    static constexpr int32_t kOtherAccount = 18;
    static constexpr int32_t kTransactionNumber = 19;
    static constexpr int32_t kTransactionTime = 23;
    static constexpr int32_t kAmountBeforeTaxes = 27;
    static constexpr int32_t kFurtherAmount = 35;
    static constexpr int32_t kTpsAmount = 43;
    static constexpr int32_t kTvqAmount = 51;
    static constexpr int32_t kReferenceNumbers = 83;
    static constexpr int32_t kReferenceTimes = 483;
    static constexpr int32_t kReferenceAmounts = 883;
    static constexpr int32_t kUserCode = 883;
    static constexpr int32_t kUserPassword = 1043;
    static constexpr int32_t kCredentialSize = 40;
    static constexpr int32_t kPaymentKind = 1683;
    static constexpr int32_t kServer = 1684;
    static constexpr int32_t kTable = 1686;
    static constexpr int32_t kReferenceCount = 100;

    // Request kinds that are not transactions.
    static constexpr int32_t kKindTransactionRfer = 0;
    static constexpr int32_t kKindOtherDocument = 2;
    static constexpr int32_t kKindIrRequest = 3;
    static constexpr int32_t kKindSalesSummary = 5;
    static constexpr int32_t kKindPeriodicSummary = 6;

    // The record of a printout that is no bill (byte 0 = 1, kind 2), and of a
    // drawer kick (kind 3).
    static FiscalRecord MakeDefault();
    static FiscalRecord MakeDrawerKick();

    int32_t GetDocumentState() const { return GetUInt8(kDocumentState); }
    int32_t GetRequestKind() const { return GetUInt8(kRequestKind); }
    bool IsTransaction() const;
    int32_t GetTransactionNumber() const { return GetInt32(kTransactionNumber); }
    int32_t GetTransactionTime() const { return GetInt32(kTransactionTime); }
    double GetAmountBeforeTaxes() const { return GetDouble(kAmountBeforeTaxes); }
    double GetFurtherAmount() const { return GetDouble(kFurtherAmount); }
    double GetTpsAmount() const { return GetDouble(kTpsAmount); }
    double GetTvqAmount() const { return GetDouble(kTvqAmount); }
    // Amount before taxes + TPS + TVQ + the further amount.
    double GetTotal() const;
    int32_t GetReferenceNumber(int32_t i) const;
    int32_t GetReferenceTime(int32_t i) const;
    double GetReferenceAmount(int32_t i) const;
    void SetReference(int32_t i, int32_t number, int32_t time, double amount);
    int32_t GetPaymentKind() const { return GetUInt8(kPaymentKind); }
    int32_t GetServer() const { return GetInt16(kServer); }
    int32_t GetTable() const { return GetInt16(kTable); }
};
static_assert(FiscalRecord::kSize == 1688);
