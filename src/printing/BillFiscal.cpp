// The sales-recording record of a printed bill, its references to earlier
// recordings, the tax set-up check and the bookkeeping after the job.
#include "printing/BillPrintContext.h"
#include "printing/BillPrinter.h"

#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/TaxCategoryTable.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "staff/EmployeeTable.h"

#include <bit>

namespace {

// Builds the fiscal record of one bill copy and, once the job is done, carries its outcome back to
// the order slot, rental or closed bill it was printed from. FillBillFiscalRecord comes first: it
// rebuilds the record in the print context from the bill, the tax groups and the earlier
// recordings, and it may withdraw the context's recordCopy flag. DoBillBookkeeping then reads that
// same record and flag, so running it before the fill would store stale times and amounts. Amounts
// that sit in integer fields are kept as float bits, and the small helpers here convert them.
constexpr int32_t kRefs = FiscalRecord::kReferenceCount;

// An index outside the order lands on the nearest slot, so -1 addresses bill 0. A caller that must
// not touch a wrong slot has to check the range itself, as DoBillBookkeeping does.
int32_t ClampBill(int32_t bill) {
    return ClampInt(0, bill, COrderDocument::kBills - 1);
}

} // namespace

OrderBillPrintFields::OrderBillPrintFields(COrderDocument& order, int32_t bill)
    : m_order(order), m_bill(ClampBill(bill)) {}

// The byte is read as signed: a stored 127 raised by one reads back as -128. The recorded print
// count below is read unsigned and goes from 255 to 0 instead.
int32_t OrderBillPrintFields::GetPrintCount() const {
    return static_cast<int8_t>(m_order.LiveData().GetBillByte(m_bill, kPrintCount));
}
void OrderBillPrintFields::SetPrintCount(int32_t n) {
    m_order.LiveData().SetBillByte(m_bill, kPrintCount, static_cast<uint8_t>(n));
}
int32_t OrderBillPrintFields::GetRecordedPrintCount() const {
    return m_order.LiveData().GetBillByte(m_bill, kRecordedPrintCount);
}
void OrderBillPrintFields::SetRecordedPrintCount(int32_t n) {
    m_order.LiveData().SetBillByte(m_bill, kRecordedPrintCount, static_cast<uint8_t>(n));
}
bool OrderBillPrintFields::IsPendingRecording() const {
    return (m_order.LiveData().GetBillByte(m_bill, kFlags) & kPendingRecording) != 0;
}
// Reads the byte, changes one bit and writes it back, so the other flags of the slot survive.
void OrderBillPrintFields::SetPendingRecording(bool on) {
    uint8_t flags = m_order.LiveData().GetBillByte(m_bill, kFlags);
    flags = on ? static_cast<uint8_t>(flags | kPendingRecording)
               : static_cast<uint8_t>(flags & ~kPendingRecording);
    m_order.LiveData().SetBillByte(m_bill, kFlags, flags);
}
void OrderBillPrintFields::SetRecorded(int32_t time, float amount) {
    m_order.LiveData().SetBillInt32(m_bill, kRecordedTime, time);
    m_order.LiveData().SetBillFloat(m_bill, kRecordedAmount, amount);
}
void OrderBillPrintFields::SetReference(int32_t time, float amount) {
    m_order.LiveData().SetBillInt32(m_bill, kReferenceTime, time);
    m_order.LiveData().SetBillFloat(m_bill, kReferenceAmount, amount);
}

// The integer holds the bit pattern of a float, so a plain numeric conversion would be wrong:
// 1065353216 (0x3F800000) stands for 1.0.
float GetSavedPaymentAmount(const CBill& bill, int32_t slot) {
    return std::bit_cast<float>(bill.GetRecorderSlotValue(slot));
}

float GetClosedRecordingAmount(const CBill& bill) {
    return std::bit_cast<float>(bill.GetRecorderValueB());
}

// Slots with a zero amount are ignored. No payment gives 0 and payments of different categories
// give 4; otherwise the one category is mapped through the table. Two payments of category 1 give
// 2, while categories 1 and 3 together give 4.
int32_t ComputePaymentKind(const CBill& bill) {
    static constexpr int32_t kByCategory[4] = {5, 2, 3, 1};
    int32_t seen = -1;
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        if (bill.GetPaymentAmount(slot) == 0)
            continue;
        // The clamp keeps the table index within 0 to 3; it also makes every category above 3
        // count as 3 when looking for a mix.
        int32_t category =
            ClampInt(0, g_paymentModes.GetFiscalCategory(bill.GetPaymentMode(slot)), 3);
        if (seen >= 0 && seen != category)
            return 4;
        seen = category;
    }
    return seen < 0 ? 0 : kByCategory[seen];
}

namespace {

// Warns when the defined taxes do not feed both recording slots 1 and 2.
void CheckTaxSetUp() {
    // Tries each defined tax on an amount of 2.0 and marks those that yield something; only marked
    // taxes count in the second loop.
    double marks[CTaxTable::kCount] = {};
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        if (g_taxTable.IsDefined(t) && g_taxTable.ComputeTax(t, 2.0, 1, 0) != 0)
            marks[t] = 2.0;
    g_taxTable.GroupTaxes(marks, 0);
    bool slot1 = false;
    bool slot2 = false;
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        int32_t g = g_taxTable.GetGroup(t);
        if (marks[t] == 0 || g == 0)
            continue;
        // Group numbers start at 1, with 0 for no group, while the category table is indexed from
        // 0.
        int32_t s = g_taxCategoryTable.GetByte25(g - 1);
        slot1 = slot1 || s == 1;
        slot2 = slot2 || s == 2;
    }
    if (!slot1 || !slot2)
        ShowMessageRes(1375, -1);
}

bool HasOtherAccountItem(const CBill&) {
    // The item's other-account mark is not readable from the catalogue yet.
    return false;
}

void LoadOrderReferences(BillPrintContext& c) {
    int32_t invoices[kRefs] = {};
    int32_t times[kRefs] = {};
    double amounts[kRefs] = {};
    int32_t n = g_orderDoc.LoadBillReferences(c.billIndex, invoices, times, amounts);
    // Keeps the loop inside the local arrays whatever count the order returns.
    n = ClampInt(0, n, kRefs);
    for (int32_t i = 0; i < n; ++i)
        c.record.SetReference(i, invoices[i], times[i], amounts[i]);
}

} // namespace

void FillBillFiscalRecord(BillPrintContext& c) {
    FiscalRecord& r = c.record;
    CBill& bill = *c.bill;
    // Starts from an empty record, so references or amounts of an earlier fill cannot remain in
    // fields that the branches below leave alone.
    r = FiscalRecord();
    if (c.reprintKind || c.source == kBillSourceCancellation) {
        r.SetUInt8(FiscalRecord::kRequestKind, 0);
        r.SetUInt8(FiscalRecord::kPaymentKind, static_cast<uint8_t>(ComputePaymentKind(bill)));
    } else {
        r.SetUInt8(FiscalRecord::kRequestKind, 1);
    }
    r.SetInt32(FiscalRecord::kTransactionMode,
               g_employeeTable.IsTrainee(bill.GetEmployeeIndex()) ? 1 : 0);
    r.SetInt32(FiscalRecord::kDuplicate, c.duplicateKind ? 1 : 0);
    r.SetInt32(FiscalRecord::kReprint, c.reprint ? 1 : 0);
    r.SetInt32(FiscalRecord::kCounterSale,
               bill.IsTakeOutBill() || bill.IsQuickServiceBill() || bill.IsQueueLaneBill() ? 1 : 0);
    r.SetUInt8(FiscalRecord::kOtherAccount, HasOtherAccountItem(bill) ? 1 : 0);
    r.SetInt16(FiscalRecord::kServer, static_cast<int16_t>(bill.GetEmployeeNumber() + 1));
    r.SetInt16(FiscalRecord::kTable, bill.GetTableNumber());

    int32_t now = GetNowSeconds();
    // Provisional: a duplicate, or a reprint that reproduces its recording, gets the recorded time
    // further down.
    r.SetInt32(FiscalRecord::kTransactionTime, c.reversal || !c.reprintKind ? now - 1 : now);

    if (c.source != kBillSourceCancellation) {
        double sales = bill.GetSubtotal(1, 0);
        // Six entries let groups 1 to 5 index directly; entry 0 stays unused.
        double groups[6] = {};
        for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
            int32_t g = g_taxTable.GetGroup(t);
            if (g >= 1 && g <= 5)
                groups[g] += bill.GetTaxAmount(t);
        }
        bool active = g_settings.IsSalesRecorderActive();
        for (int32_t g = 1; g <= 5; ++g) {
            int32_t s = g_taxCategoryTable.GetByte25(g - 1);
            if (s < 1 || s > 4)
                continue;
            // Slot 1 is the double at kTpsAmount and slot 2 the one 8 bytes on. Groups sharing a
            // slot add up there. With the recorder active, slots 3 and 4 are counted into the
            // sales amount instead.
            size_t at = FiscalRecord::kTpsAmount + 8 * static_cast<size_t>(s - 1);
            if (active && s > 2)
                sales += groups[g];
            else
                r.SetDouble(at, r.GetDouble(at) + RoundMoney(groups[g]));
        }
        double further = 0;
        int32_t tipLine = bill.GetTipLine() > 0 ? bill.GetTipLine() - 1 : 0;
        if (g_settings.IsTipFlag1(tipLine)) {
            if (g_settings.GetTaxFlag60(tipLine))
                sales += bill.GetTipAmount();
            else
                further += bill.GetTipAmount();
        }
        r.SetDouble(FiscalRecord::kAmountBeforeTaxes, sales);
        r.SetDouble(FiscalRecord::kFurtherAmount, further);
    }
    r.SetInt32(FiscalRecord::kTransactionNumber, bill.GetBillNumber());

    // Both sides of the comparisons below are rounded, because the recorded amounts are floats:
    // 0.1 kept as a float no longer equals the double 0.1.
    double salesRounded = RoundMoney(r.GetAmountBeforeTaxes());
    bool tablesGiven =
        c.referenceBills != nullptr && c.referenceTimes != nullptr && c.referenceAmounts != nullptr;
    if (r.GetInt32(FiscalRecord::kDuplicate) == 1) {
        r.SetInt32(FiscalRecord::kTransactionTime, bill.GetRecorderTime());
    } else {
        bool reproduces = false;
        // A reprint reproduces a recording only if the sales amount is unchanged. A bill recorded
        // at 20.00 and still at 20.00 keeps its recorded time; at 25.00 it loses the reprint mark
        // and refers back to the 20.00 recording. Two or more references never count as a
        // reproduction.
        if (r.GetInt32(FiscalRecord::kReprint) == 1 && !c.recordedFirst && !c.reversal) {
            if (c.referenceCount == 1 && tablesGiven &&
                salesRounded == RoundMoney(c.referenceAmounts[0]) &&
                bill.GetBillNumber() == c.referenceBills[0])
                reproduces = true;
            if (c.referenceCount == 0 && salesRounded == RoundMoney(bill.GetRecorderAmount()))
                reproduces = true;
        }
        if (reproduces) {
            // Reading the first time needs no null check: with a reference count above zero, only
            // the test that requires the tables can have set reproduces.
            r.SetInt32(FiscalRecord::kTransactionTime,
                       c.referenceCount > 0 ? c.referenceTimes[0] : bill.GetRecorderTime());
            if (c.source == kBillSourceOrder)
                LoadOrderReferences(c);
        } else {
            r.SetInt32(FiscalRecord::kReprint, 0);
            if (c.referenceCount > 0 && tablesGiven) {
                for (int32_t i = 0; i < c.referenceCount; ++i)
                    r.SetReference(i, c.referenceBills[i], c.referenceTimes[i],
                                   c.referenceAmounts[i]);
            } else {
                // Without the caller's tables, the bill's own last recording serves as the
                // reference.
                r.SetReference(0, bill.GetBillNumber(), bill.GetRecorderTime(),
                               bill.GetRecorderAmount());
            }
        }
    }
    // Placed after the branches so that it replaces whatever reference 0 they set, for duplicates
    // too.
    if (c.source == kBillSourceClosed && IsValidTime(bill.GetRecorderValueA()))
        r.SetReference(0, bill.GetBillNumber(), bill.GetRecorderValueA(),
                       GetClosedRecordingAmount(bill));

    if (c.recordCopy) {
        int32_t valid = 0;
        for (int32_t i = 0; i < kRefs; ++i)
            if (IsValidTime(r.GetReferenceTime(i)))
                ++valid;
        // A record copy may refer to at most one earlier recording, and that one must have the
        // same amount. Clearing the flag here also makes DoBillBookkeeping count the print, unless
        // it is a reversal.
        if ((valid == 1 && RoundMoney(r.GetReferenceAmount(0)) != salesRounded) || valid > 1)
            c.recordCopy = false;
    }
    if (c.recordCopy) {
        r.SetUInt8(FiscalRecord::kDocumentState, 2);
    } else {
        r.SetUInt8(FiscalRecord::kDocumentState, 1);
        if (g_settings.IsSalesRecorderActive() && r.GetInt32(FiscalRecord::kDuplicate) == 0)
            CheckTaxSetUp();
    }
}

void DoBillBookkeeping(BillPrintContext& c) {
    if (c.baseKind == kBillPrintInternal)
        return;
    const FiscalRecord& r = c.record;
    CBill& bill = *c.bill;
    bool duplicate = r.GetInt32(FiscalRecord::kDuplicate) != 0;
    bool counted = !c.recordCopy && !c.reversal;
    int32_t recordedTime = r.GetTransactionTime();
    float recordedAmount = static_cast<float>(r.GetAmountBeforeTaxes());
    // The range is checked here because OrderBillPrintFields would clamp a bad index and update
    // another bill's slot.
    if (c.source == kBillSourceOrder && c.billIndex >= 0 && c.billIndex < COrderDocument::kBills) {
        OrderBillPrintFields slot(g_orderDoc, c.billIndex);
        if (counted)
            slot.SetPrintCount(slot.GetPrintCount() + 1);
        if (c.reprintKind) {
            slot.SetRecordedPrintCount(slot.GetRecordedPrintCount() + 1);
            slot.SetReference(r.GetReferenceTime(0), static_cast<float>(r.GetReferenceAmount(0)));
        }
        // A duplicate leaves the stored recording and its references as they were.
        if (!duplicate) {
            int32_t invoices[kRefs];
            int32_t times[kRefs];
            double amounts[kRefs];
            for (int32_t i = 0; i < kRefs; ++i) {
                invoices[i] = r.GetReferenceNumber(i);
                times[i] = r.GetReferenceTime(i);
                amounts[i] = r.GetReferenceAmount(i);
            }
            g_orderDoc.StoreBillReferences(c.billIndex, invoices, times, amounts);
            bill.Data().SetRecorderTime(recordedTime);
            bill.Data().SetRecorderAmount(recordedAmount);
            slot.SetRecorded(recordedTime, recordedAmount);
        }
        // Block references count from 1, and 0 or less marks an empty entry. The changed marks are
        // cleared for duplicates as well.
        for (int32_t e = 0; e < OrderBillRecord::kEntries; ++e) {
            int32_t ref = g_orderDoc.GetBillBlockRef(c.billIndex, e);
            if (ref > 0)
                g_orderDoc.LiveData().SetBlockChanged(ref - 1, 0);
        }
    } else if (c.source == kBillSourceRental) {
        RentalRecord& rental = g_rentals.GetCurrent();
        if (counted)
            rental.SetPrintCount(rental.GetPrintCount() + 1);
        if (c.reprintKind)
            rental.SetPrintFlag(rental.GetPrintFlag() + 1);
        if (!duplicate) {
            bill.Data().SetRecorderTime(recordedTime);
            bill.Data().SetRecorderAmount(recordedAmount);
            rental.SetPrintValue1(static_cast<uint32_t>(recordedTime));
            // Stored as float bits, not as a rounded whole number.
            rental.SetPrintValue2(std::bit_cast<uint32_t>(recordedAmount));
        }
    } else if (c.source == kBillSourceClosed) {
        if (counted)
            bill.Data().SetCopyCount(static_cast<uint8_t>(bill.GetCopyCount() + 1));
        // Unlike the order and rental branches, this also runs for duplicates, whose transaction
        // time was taken from the bill's recorder time.
        bill.Data().SetRecorderTime(recordedTime);
        bill.Data().SetRecorderAmount(recordedAmount);
        bill.Data().SetClosedMarker(0);
        // Saves the payment modes and amounts as they stand at this print; GetSavedPaymentAmount
        // turns the stored bits back into an amount.
        for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
            bill.Data().SetRecorderSlotByte(slot, static_cast<uint8_t>(bill.GetPaymentMode(slot)));
            bill.Data().SetRecorderSlotValue(slot,
                                             std::bit_cast<int32_t>(bill.GetPaymentAmount(slot)));
        }
    }
}
