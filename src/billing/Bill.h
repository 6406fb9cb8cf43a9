#pragma once
// One bill in memory: who served it, its number, up to 1,000 lines, five
// payments, five taxes, tip, discount, kind of sale, room and member
// references, remarks and a set of cached totals. A plain value: it owns no
// pointer and no resource, is built on the stack or held by the order
// document and the rentals, and is filled from a raw data block, from the
// wire or by copying another bill. Money rules compute in doubles from the
// 32-bit floats of the block and round to cents.
#include "billing/BillDataBlock.h"
#include "billing/SettlementMode.h"

#include <cstdint>

class BillWireRecord;

class CBill {
public:
    static constexpr int32_t kPendingMessageSize = 199; // 198 characters and a NUL
    static constexpr int32_t kMemberChargeReferenceSize = 50;
    static constexpr int32_t kLineRemarkSize = 25;
    static constexpr int32_t kLastPaymentReferenceSize = 20;
    static constexpr int32_t kAskLatestInvoice = 999999999;
    // Bill numbers from here on are invoices; below are tables.
    static constexpr int32_t kFirstInvoice = 1000;

    CBill();
    virtual ~CBill() = default;

    // Lifecycle.
    int32_t Clear();
    void LoadData(const BillDataBlock& block);
    void LoadData(const uint8_t* block); // 19,370 bytes
    void CopyFrom(const CBill& source);
    int32_t Normalize();
    // Normalize of a bill whose line amounts from usedLines on are all zero,
    // which the rounding would leave as they are: only the first usedLines
    // are rounded.
    int32_t NormalizeUsedLines(int32_t usedLines);

    // The bill's block, for the screens and the bill building that write its
    // fields; the caches stay as they are until Clear.
    BillDataBlock& Data() { return m_data; }
    const BillDataBlock& Data() const { return m_data; }

    // Pending message, shown later (after printing, after a rebuild).
    int32_t SetPendingMessage(const char* text);
    int32_t ShowPendingMessage();
    void ClearPendingMessage();
    const char* GetPendingMessage() const { return m_pendingMessage; }
    void SavePendingMessage() const;
    void RestorePendingMessage();

    // Marks and set-ups.
    void MarkRecalled() { m_recalled = 1; }
    bool IsRecalled() const { return m_recalled != 0; }
    void MarkVoidCopy() { m_voidCopy = 1; }
    bool IsVoidCopy() const { return m_voidCopy != 0; }
    void MarkSeparatedDelivery();
    void SetDetailedFlag(int32_t value) { m_detailed = value; }
    int32_t GetDetailedFlag() const { return m_detailed; }
    double SetProposedAmount(double amount);
    bool HasProposedAmount() const { return m_proposedAmountSet != 0; }
    double GetProposedAmount() const { return m_proposedAmount; }
    void SetDiscountAmount(double amount) { m_fixedDiscount = amount; }
    double GetFixedDiscount() const { return m_fixedDiscount; }
    void SetBillIndex(int32_t index) { m_billIndex = index; }
    int32_t GetBillIndex() const { return m_billIndex; }
    void SetBillCount(int32_t count) { m_billCount = count; }
    int32_t GetBillCount() const { return m_billCount; }
    void SetServiceFilter(int32_t filter) { m_serviceFilter = filter; }
    int32_t GetServiceFilter() const { return m_serviceFilter; }
    void SetRequestEmployee(int32_t employee) { m_requestEmployee = employee; }
    int32_t GetRequestEmployee() const { return m_requestEmployee; }
    void SetInvoiceCursor(int32_t cursor) { m_invoiceCursor = cursor; }
    int32_t GetInvoiceCursor() const { return m_invoiceCursor; }
    bool IsLastInList() const { return m_lastInList != 0; }
    int32_t GetServerFlag() const { return m_serverFlag; }
    int32_t GetReceivedFlagByte() const { return m_receivedFlagByte; }
    void SetLastPayment(int32_t slot, const char* reference);
    int32_t GetLastPaymentSlot() const { return m_lastPaymentSlot; }
    const char* GetLastPaymentReference() const; // "%.19s"
    // Copies the 50-byte member charge reference area (null empties it).
    int32_t SetMemberChargeReference(const uint8_t* area);
    const uint8_t* GetMemberChargeReference() const { return m_memberChargeReference; }
    uint8_t* MemberChargeReference() { return m_memberChargeReference; }
    void ClearTipShareCache() { m_tipSharesValid = 0; }
    void ClearSubtotalCache() { m_subtotalValid = 0; }
    // Takes the block's subtotal as already computed: a bill without lines
    // that stands for an amount owed (a member's balance).
    void KeepCachedSubtotal() { m_subtotalValid = 1; }
    void NegateAmounts(int32_t keepRecorderAmount, bool zeroAmounts);

    // Lines.
    bool HasBillableLine() const;
    bool IsLineBillable(int32_t line) const;
    bool NeedsMember() const;
    bool HasItemWithFlag176Bit16() const { return false; }
    double GetItemCountTotal() const;
    int32_t GetCustomerCount(int32_t defaultOnly) const;
    // Both counts above worked out afresh in one walk over the lines, as
    // calling GetItemCountTotal and then GetCustomerCount(0) after a load.
    void RefreshCounts() const;
    // RefreshCounts of a bill whose lines from usedLines on are all zero.
    void RefreshCounts(int32_t usedLines) const;
    double GetLineQuantity(int32_t line) const { return m_data.GetLineQuantity(line); }
    uint16_t GetLineItemId(int32_t line) const { return m_data.GetLineItemId(line); }
    double GetLineAmount(int32_t line) const { return m_data.GetLineAmount(line); }
    double GetLineSecondAmount(int32_t line) const { return m_data.GetLineSecondAmount(line); }
    uint8_t GetLinePopupNumber(int32_t line) const { return m_data.GetLinePopupNumber(line); }
    int32_t GetLineService(int32_t line) const;
    bool IsModifierLine(int32_t line) const;
    bool IsNonItemLine(int32_t line) const;
    bool IsItemLine(int32_t line) const;
    bool IsSpecialLine(int32_t line) const;
    int32_t GetSpecialLineNumber(int32_t line) const;
    int32_t GetLineRemarkIndex(int32_t line) const;
    const char* GetRemarkLine(int32_t i) const;

    // Fields, read with their clamps.
    int32_t GetEmployeeNumber() const;
    int32_t GetEmployeeIndex() const;
    int32_t GetBillNumber() const { return m_data.GetBillNumber(); }
    bool HasValidBillNumber() const { return m_data.GetBillNumber() >= 0; }
    int32_t GetDiscountNumber() const;
    double GetDiscountRate() const { return m_data.GetDiscountRate(); }
    const char* GetDiscountReference() const;
    int32_t GetPaymentMode(int32_t slot) const;
    float GetPaymentAmount(int32_t slot) const { return m_data.GetPaymentAmount(slot); }
    int32_t GetPaymentReference(int32_t slot) const { return m_data.GetPaymentReference(slot); }
    int32_t GetPaymentTrxId(int32_t slot) const { return m_data.GetPaymentTrxId(slot); }
    double GetPaymentAdjustment() const { return m_data.GetPaymentAdjustment(); }
    double GetTaxAmount(int32_t tax) const { return m_data.GetTaxAmount(tax); }
    int16_t GetTableNumber() const { return m_data.GetTableNumber(); }
    int32_t GetTime() const;
    uint8_t GetCopyCount() const { return m_data.GetCopyCount(); }
    int32_t GetDepartment() const;
    int32_t GetKind() const;
    int16_t GetGuestNumber() const { return m_data.GetGuestNumber(); }
    int16_t GetFolioNumber() const { return m_data.GetFolioNumber(); }
    int32_t GetKeyPageRef() const;
    int32_t GetTicketNumber() const;
    int32_t GetTipLine() const;
    double GetTipAmount() const { return m_data.GetTipAmount(); }
    int32_t GetMemberNumber() const { return m_data.GetMemberNumber(); }
    bool IsTrainingBill() const { return m_data.GetTrainingFlag() == 1; }
    int32_t GetClientNumber() const { return m_data.GetClientNumber(); }
    int32_t GetZoneNumber() const;
    const char* GetRoomGuestName() const;
    const char* GetRoomNumber() const;
    bool IsSeparatedDelivery() const { return m_data.GetSubKind() == 99; }
    double GetSavedAmount() const;
    bool ShowsSavings() const { return m_data.GetShowSavings() == 1; }
    double GetDiscountableAmount() const;
    int32_t GetByEmployeeNumber() const;
    bool IsCancelled() const { return (m_data.GetStatusFlags() & BillDataBlock::kCancelled) != 0; }
    int32_t GetPriceLevel() const;
    const char* GetRunningBillName() const;
    bool IsRedistributed() const;
    int32_t GetRedistribution(int32_t i) const { return m_data.GetRedistribution(i); }
    int32_t GetRecorderTime() const { return m_data.GetRecorderTime(); }
    double GetRecorderAmount() const;
    // The other recorder fields, set and read by the bill print job.
    uint8_t GetRecorderSlotByte(int32_t slot) const { return m_data.GetRecorderSlotByte(slot); }
    int32_t GetRecorderSlotValue(int32_t slot) const { return m_data.GetRecorderSlotValue(slot); }
    int32_t GetRecorderValueA() const { return m_data.GetRecorderValueA(); }
    int32_t GetRecorderValueB() const { return m_data.GetRecorderValueB(); }
    bool IsClosed() const { return m_data.GetClosedMarker() == 1; }

    // Kinds of sale.
    bool IsTakeOutBill() const;
    bool IsDeliveryBill() const;
    bool IsQueueLaneBill() const;
    bool IsRunningBill() const;
    bool IsTableBill() const;
    bool IsQuickServiceBill() const;
    int32_t GetServiceType() const; // 0 table .. 5 running bill

    // Money rules.
    double GetSubtotal(int32_t lessDiscount, int32_t plusTaxes) const;
    double GetDiscountAmount() const;
    double GetTaxTotal() const;
    // The automatic tip of the selected tip line, from block when given, else
    // from the bill's own block; employee is not used.
    double ComputeTipAmount(int32_t employee, int32_t lessDiscount,
                            const BillDataBlock* block) const;
    // Share of the tip on tip line 0..4; tip null uses the bill's tip.
    double GetTipShare(int32_t line, const double* tip) const;
    // The tip the mode's bill owes: the computed tip where the mode computes
    // it, else the stored one; without a mode, the stored tip.
    double GetTipDue(SettlementMode mode) const;
    double GetTipDue() const;
    double ComputeSuggestedTip() const;
    double GetBalanceDue(SettlementMode mode, int32_t exceptSlot) const;
    double GetChangeDue() const;
    double GetPaidAmount() const;
    int32_t Recalculate();

    // Wire form: packs into record (unpack 0) or unpacks from it (unpack 1).
    static int32_t ConvertWireRecord(CBill& bill, BillWireRecord& record, int32_t unpack);

    // Per-line remarks of the server ("GETCOMPLEMENTARYITEMINFO").
    int32_t FetchLineRemarks();
    // The 25-byte remark of the item, NUL-terminated within 25 characters;
    // null when the remarks were not fetched or no line has the item.
    const char* GetLineRemark(uint16_t itemId) const;
    bool HasLineRemarks() const { return m_lineRemarksPresent != 0; }

private:
    // The billable item lines' item count total and customer-counter count.
    struct LineCounts {
        double items = 0.0;
        int32_t customers = 0;
    };
    // Over the first lineCount lines, all of them by default.
    LineCounts CountItemLines(int32_t lineCount = BillDataBlock::kLines) const;
    void StoreItemCount(double sum) const;
    void StoreCustomerCount(int32_t count) const;
    // computed takes the tip computed again instead of the stored one.
    double TipBeforeDue(bool computed, bool* counts) const;
    // Clear without the data block.
    void ClearHeader();
    // Normalize without the 1,000 line amounts.
    void NormalizeExceptLines();

    int32_t m_lastPaymentSlot = 0;
    char m_lastPaymentReference[kLastPaymentReferenceSize] = {};
    int32_t m_recalled = 0;
    char m_pendingMessage[kPendingMessageSize] = {};
    int32_t m_proposedAmountSet = 0;
    double m_proposedAmount = 0;
    int32_t m_serverFlag = 0;
    int32_t m_requestEmployee = 0;
    int32_t m_lastInList = 0;
    int32_t m_invoiceCursor = 0;
    int32_t m_voidCopy = 0;
    uint8_t m_memberChargeReference[kMemberChargeReferenceSize] = {};
    double m_fixedDiscount = 0;
    mutable int32_t m_tipSharesValid = 0;
    mutable double m_tipShares[5] = {};
    int32_t m_detailed = 0;
    int32_t m_serviceFilter = 0;
    int32_t m_receivedFlagByte = 0;
    mutable int32_t m_subtotalValid = 0;
    mutable int32_t m_customerCountCache = 0;
    mutable double m_itemCountCache = 0;
    mutable int32_t m_customerCountValid = 0;
    mutable int32_t m_itemCountValid = 0;
    int32_t m_billIndex = 0;
    int32_t m_billCount = 0;
    // The caches write their copies into the block (subtotal, customer and
    // item counts), also when the bill is read through a const reference.
    mutable BillDataBlock m_data;
    char m_lineRemarks[BillDataBlock::kLines][kLineRemarkSize] = {};
    int32_t m_lineRemarksPresent = 0;
};
