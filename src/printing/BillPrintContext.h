#pragma once
// The working state of one PrintBill call, shared by the frame
// (BillPrinter.cpp), the sections (BillSections.cpp) and the sales-recording
// data (BillFiscal.cpp). Nothing of it outlives the call.
#include "billing/Bill.h"
#include "printing/FiscalRecord.h"

#include <cstdint>

class COrderDocument;

// The print fields that the bill printer keeps in a bill slot of the open
// order: the counters and recorded values live in the slot's bytes that the
// order never sends to the server.
class OrderBillPrintFields {
public:
    static constexpr size_t kPrintCount = 210;         // int8
    static constexpr size_t kRecordedPrintCount = 211; // uint8
    static constexpr size_t kFlags = 352;              // uint8, 0x02 = pending recording
    static constexpr size_t kRecordedTime = 353;       // int32
    static constexpr size_t kRecordedAmount = 357;     // float
    static constexpr size_t kReferenceTime = 395;      // int32
    static constexpr size_t kReferenceAmount = 399;    // float
    static constexpr uint8_t kPendingRecording = 0x02;

    OrderBillPrintFields(COrderDocument& order, int32_t bill);

    int32_t GetPrintCount() const;
    void SetPrintCount(int32_t n);
    int32_t GetRecordedPrintCount() const;
    void SetRecordedPrintCount(int32_t n);
    bool IsPendingRecording() const;
    void SetPendingRecording(bool on);
    void SetRecorded(int32_t time, float amount);
    void SetReference(int32_t time, float amount);

private:
    COrderDocument& m_order;
    int32_t m_bill;
};

// Tracked sequence text of one payment slot: 19 characters and a NUL.
struct TrackedSequenceText {
    char text[20];
};

struct BillPrintContext {
    CBill* bill = nullptr;
    // The bill as it was on entry, restored after each copy and at the end.
    CBill* working = nullptr;
    int32_t billIndex = 0;
    int32_t source = 0;
    int32_t callerKind = 0;
    int32_t baseKind = 0;
    int32_t quiet = 0;
    int32_t referenceCount = 0;
    const int32_t* referenceBills = nullptr;
    const int32_t* referenceTimes = nullptr;
    const float* referenceAmounts = nullptr;
    bool trusted = false;
    bool reprintKind = false;
    bool recordCopy = false;
    bool recordedFirst = false;
    bool duplicateKind = false;
    bool reversal = false;
    bool reprint = false;
    bool deliveryFlag = false;
    bool replacement = false;
    bool largeMode = false;
    bool skipped = false;
    bool begun = false;
    int32_t billKind = 0;
    int32_t ordinal = 0;
    int32_t count = 0;
    int32_t divisionOrder[100] = {};
    int32_t divisionCount = 0;
    TrackedSequenceText sequences[5] = {};
    FiscalRecord record;
    // This copy's record is marked as duplicate (further member copies).
    bool copyDuplicate = false;
    double total = 0;
    double grandTotal = 0;
    bool tipLinePrinted = false;
    bool tipFlag1 = false;
    bool couponPrinted = false;
    bool anyPayment = false;
    bool roomCharge = false;
    bool memberCharge = false;
    bool signaturePrinted = false;
    double memberCharges = 0;
    double clubCharge = 0;
};

// Sections of one copy (BillSections.cpp).
void AppendBillBanners(BillPrintContext& c);
void AppendBillHeading(BillPrintContext& c);
void AppendBillSeatSections(BillPrintContext& c);
void AppendBillPayments(BillPrintContext& c);
void AppendBillClosing(BillPrintContext& c);
void FetchTrackedSequences(BillPrintContext& c);

// Sales-recording data (BillFiscal.cpp).
int32_t ComputePaymentKind(const CBill& bill);
void FillBillFiscalRecord(BillPrintContext& c);
void DoBillBookkeeping(BillPrintContext& c);
// The bill's saved payment amount of slot i (kept as the bits of a float).
float GetSavedPaymentAmount(const CBill& bill, int32_t slot);
// The closed bill's recording amount beside its recording time.
float GetClosedRecordingAmount(const CBill& bill);
