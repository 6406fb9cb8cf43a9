// The frame of the printed bill: arguments and print kinds, the decisions
// taken before the first line, the copies and the end of the job.
#include "printing/BillPrinter.h"

#include "printing/BillPrintContext.h"
#include "printing/PrintJob.h"

#include "agenda/RentalTable.h"
#include "base/Numbers.h"
#include "billing/Bill.h"
#include "catalogue/DivisionTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/DeliverySettings.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "widgets/IconLibrary.h"
#include "widgets/Image.h"

#include <memory>

namespace {

// For these kinds PrintBill judges an order or rental by its recorded prints instead of its
// ordinary print count. Kinds 93, 94 and 97 are absent and go by the ordinary count, while 99 is
// also a record copy, so both sets of rules apply to it.
bool IsReprintKind(int32_t kind) {
    return kind == 92 || kind == 95 || kind == 96 || kind == 98 || kind == 99;
}

bool IsRecordCopyKind(int32_t kind) {
    return kind == 93 || kind == 97 || kind == 99;
}

// The sections test the kinds 0 to 5, so 95 has to reach them as 2 and 96 as 3 to get the label of
// their copy. A value not listed passes through unchanged.
int32_t BaseKindOf(int32_t kind) {
    switch (kind) {
    case 92:
    case 93:
    case 94:
    case 97:
    case 98:
    case 99:
        return 0;
    case 95:
        return 2;
    case 96:
        return 3;
    default:
        return kind;
    }
}

bool RecorderInUse() {
    return g_settings.HasSalesRecorder() && g_settings.IsSalesRecorderActive();
}

// The negated copy of the bill with its earlier recorded payments,
// printed as its own job before the new bill.
void PrintReversal(CBill& bill, int32_t billIndex, int32_t source) {
    // The recorder fields are cleared on the caller's bill and before the copy is taken, so
    // neither the reversal nor the bill printed after it carries the earlier recording.
    bill.Data().SetRecorderTime(0);
    bill.Data().SetRecorderAmount(0);
    bill.Data().SetRecorderValueA(0);
    auto copy = std::make_unique<CBill>();
    copy->CopyFrom(bill);
    copy->NegateAmounts(0, false);
    // Whatever the copy holds in its payment slots is replaced by the payments saved at recording
    // time, with the sign turned: a saved 20.00 goes out as -20.00 under its saved mode.
    for (int32_t slot = 0; slot < BillDataBlock::kSlots; ++slot) {
        copy->Data().SetPaymentMode(slot, bill.GetRecorderSlotByte(slot));
        copy->Data().SetPaymentAmount(slot, -GetSavedPaymentAmount(bill, slot));
    }
    // This calls PrintBill again from within PrintBill. The kind sets c.reversal there, and that
    // flag is what keeps the inner call from printing a reversal of its own without end.
    PrintBill(*copy, billIndex, source, kBillPrintReversal, 0, 0, nullptr, nullptr, nullptr);
}

void SortDivisions(BillPrintContext& c) {
    // Each division's group read once, then the divisions group by group.
    int32_t groups[100];
    for (int32_t d = 0; d < 100; ++d)
        groups[d] = g_divisionTable.GetGroup(d);
    // Within a group the divisions keep their numerical order: if only 2 and 7 are in group 0 and
    // only 1 is in group 1, the list starts 2, 7, 1. A division whose group is outside 0 to 7 is
    // left out, so the count can stay below 100.
    c.divisionCount = 0;
    for (int32_t group = 0; group < 8; ++group)
        for (int32_t d = 0; d < 100 && c.divisionCount < 100; ++d)
            if (groups[d] == group)
                c.divisionOrder[c.divisionCount++] = d;
}

void CountBills(BillPrintContext& c) {
    bool mode3 = c.source == kBillSourceOrder && g_orderDoc.IsDeliveryMode3(1);
    // The ordinal counts from 0 and is printed plus one: slot 2 of four used bills gives ordinal 2
    // and count 4, shown as 3/4. In mode 3 it starts at -1 because the loop raises it for each
    // counted bill up to this one.
    c.ordinal = mode3 ? -1 : c.billIndex % 100;
    c.count = 0;
    if (c.source != kBillSourceOrder)
        return;
    int32_t firstBlock = g_orderDoc.GetBillBlockRef(c.billIndex, 0);
    for (int32_t b = 0; b < COrderDocument::kBills; ++b) {
        if (!g_orderDoc.IsBillUsed(b, 0))
            continue;
        if (mode3) {
            bool hasLine = false;
            if (firstBlock > 0)
                for (int32_t line = 0; line < COrderDocument::kLines && !hasLine; ++line)
                    hasLine = g_orderDoc.HasQuantity(firstBlock - 1, line);
            if (!hasLine)
                continue;
            if (b <= c.billIndex % 100)
                ++c.ordinal;
        }
        ++c.count;
    }
}

// The working copy of the bill for one PrintBill call: a bill kept per depth
// of nested calls and used again, instead of a fresh one (45 KB cleared) on
// every print; beyond the kept depths a bill of its own.
class WorkingBill {
public:
    // The object takes the depth as it was before the increment, so the outermost print gets 0 and
    // a reversal printed inside it gets 1. The destructor gives the depth back, which requires the
    // objects to end in reverse order of creation, as locals do.
    WorkingBill() : m_depth(Depth()++) {}
    ~WorkingBill() { --Depth(); }
    WorkingBill(const WorkingBill&) = delete;
    WorkingBill& operator=(const WorkingBill&) = delete;
    CBill& Get() {
        static std::unique_ptr<CBill> kept[kKept];
        // The reference lets one creation step below fill either place: a kept bill outlives this
        // object and still holds the previous print, while m_own goes away with it.
        std::unique_ptr<CBill>& bill = m_depth < kKept ? kept[m_depth] : m_own;
        if (bill == nullptr)
            bill = std::make_unique<CBill>();
        return *bill;
    }

private:
    static constexpr int32_t kKept = 4;
    static int32_t& Depth() {
        static int32_t depth = 0;
        return depth;
    }
    int32_t m_depth;
    std::unique_ptr<CBill> m_own;
};

int32_t BeginBillJob(BillPrintContext& c) {
    const CBill& bill = *c.bill;
    if ((c.source == kBillSourceOrder || c.trusted) &&
        g_commerceSetup.HasModeDevice(c.billKind, 0)) {
        if (bill.IsDeliveryBill()) {
            int32_t region = c.source == kBillSourceOrder ? g_orderDoc.GetRegion() : 0;
            return g_printJob.BeginJob(&c.record, c.billKind, bill.GetTableNumber(), region,
                                       c.deliveryFlag ? 1 : 0);
        }
        return g_printJob.BeginJob(&c.record, c.billKind, bill.GetTableNumber(), 0, 0);
    }
    return g_printJob.BeginJob(&c.record, -1, 0, 0, 0);
}

void AppendCopyLogo(const BillPrintContext& c) {
    if (c.recordCopy)
        return;
    if (g_iconLibrary.GetBuiltIn(kImgLogoHigh)->IsLoaded() ||
        g_iconLibrary.GetBuiltIn(kImgLogo)->IsLoaded())
        g_printJob.AppendLogo(0);
    else if (g_iconLibrary.GetBuiltIn(kImgLogo1)->IsLoaded() &&
             g_commerceSetup.IsModeBit32(c.billKind))
        g_printJob.AppendLogo(1);
}

} // namespace

int32_t PrintBill(CBill& bill, int32_t billIndex, int32_t source, int32_t kind, int32_t quiet,
                  int32_t referenceCount, const int32_t* referenceBills,
                  const int32_t* referenceTimes, const float* referenceAmounts) {
    // This test comes before anything is fetched or changed, so a return of 0 leaves the bill, the
    // counters and the job untouched.
    if (RecorderInUse() && kind == kBillPrintClosedReprint && referenceCount == 0 &&
        bill.GetRecorderTime() == 0)
        return 0;
    if ((g_settings.IsOption571Bit64() || g_settings.IsOption571Bit32()) && !bill.HasLineRemarks())
        bill.FetchLineRemarks();

    // Every member starts from its own initializer: no need to clear the
    // whole context first. The working bill is taken from the one kept for
    // this depth of PrintBill (a re-record prints its reversal from within),
    // entirely overwritten before it is read.
    std::unique_ptr<BillPrintContext> context(new BillPrintContext);
    BillPrintContext& c = *context;
    WorkingBill working;
    c.working = &working.Get();
    c.bill = &bill;
    c.quiet = quiet;
    // The record holds 100 references: a larger count would write past it.
    c.referenceCount = ClampInt(0, referenceCount, FiscalRecord::kReferenceCount);
    c.referenceBills = referenceBills;
    c.referenceTimes = referenceTimes;
    c.referenceAmounts = referenceAmounts;
    c.callerKind = kind;
    if (source == kBillSourceClosedTrusted) {
        source = kBillSourceClosed;
        c.trusted = true;
    }
    c.reprintKind = IsReprintKind(kind) || source == kBillSourceClosed;
    c.recordCopy = IsRecordCopyKind(kind);
    c.recordedFirst = kind == 93 || kind == 94;
    c.duplicateKind = kind == kBillPrintInternal || kind == kBillPrintRecordedMerchant;
    c.reversal = kind == kBillPrintReversal;
    c.baseKind = BaseKindOf(kind);
    c.billKind = bill.GetKind();
    c.billIndex = billIndex;
    // Negative indexes are mapped to slots from -1 downwards, so -1 is slot 0 and -3 is slot 2.
    // The untouched billIndex is still what a reversal receives, since it goes through the same
    // mapping again.
    int32_t slot = billIndex < 0 ? -billIndex - 1 : billIndex;
    if (slot == 1000)
        slot = 0;

    // Whether the bill was printed before.
    bool orderSource = source == kBillSourceOrder || source == kBillSourceOrderDelivery;
    if (c.reprintKind) {
        if (orderSource)
            c.reprint = OrderBillPrintFields(g_orderDoc, slot).GetRecordedPrintCount() > 0;
        else if (source == kBillSourceRental)
            c.reprint = g_rentals.GetCurrent().GetPrintFlag() > 0;
        else if (source == kBillSourceClosed)
            c.reprint = !c.trusted;
    } else {
        if (orderSource)
            c.reprint = OrderBillPrintFields(g_orderDoc, slot).GetPrintCount() >= 1;
        else if (source == kBillSourceRental)
            c.reprint = g_rentals.GetCurrent().GetPrintCount() >= 1;
        else if (source == kBillSourceClosed)
            c.reprint = bill.GetCopyCount() >= 1;
    }
    // A bill still waiting to be recorded counts as a first print when its device is flagged.
    // Clearing recordCopy as well means that such a print is not skipped further down.
    if (orderSource && OrderBillPrintFields(g_orderDoc, slot).IsPendingRecording() &&
        g_commerceSetup.IsModeDeviceFlagged(c.billKind)) {
        c.reprint = false;
        c.recordCopy = false;
    }
    if (c.duplicateKind)
        c.reprint = false;

    if (bill.IsClosed() && RecorderInUse() && kind != kBillPrintInternal && c.reprintKind &&
        !c.reversal) {
        PrintReversal(bill, billIndex, source);
        c.reprint = false;
    }

    if (c.recordCopy) {
        if (orderSource)
            c.skipped = !g_commerceSetup.IsModeDeviceFlagged(c.billKind);
        else
            c.skipped = g_printJob.HasFiscalPrinter() == 0;
    }
    // The two order sources are merged only here, after the print-count tests have used
    // orderSource for both; from now on deliveryFlag alone tells them apart.
    if (source == kBillSourceOrderDelivery) {
        source = kBillSourceOrder;
        c.deliveryFlag = true;
    }
    c.source = source;
    c.replacement = bill.IsSeparatedDelivery();
    SortDivisions(c);
    c.billIndex = slot;
    if (bill.GetMemberNumber() > 0)
        g_clubMember.LoadById(bill.GetMemberNumber() - 1, 0, 0);
    FetchTrackedSequences(c);
    CountBills(c);
    FillBillFiscalRecord(c);

    if (c.skipped) {
        DoBillBookkeeping(c);
        return 1;
    }
    c.begun = BeginBillJob(c) != 0;
    if (c.source == kBillSourceOrder && g_settings.IsSalesRecorderActive() &&
        c.record.GetInt32(FiscalRecord::kDuplicate) == 0) {
        OrderBillPrintFields fields(g_orderDoc, c.billIndex);
        fields.SetPendingRecording(!g_commerceSetup.IsModeDeviceFlagged(c.billKind));
    }
    if (c.source == kBillSourceOrder)
        bill.ClearTipShareCache();

    int32_t copies = 1;
    if (bill.GetMemberNumber() > 0 && !c.recordCopy && c.source != kBillSourceClosed &&
        c.baseKind == 0)
        copies = ClampInt(1, g_clubMember.GetOptionByte7Plus1(), 256);
    // The bill is saved here because the seat sections load other bills into it and reload it from
    // this copy before each section.
    c.working->CopyFrom(bill);

    // A job that did not begin writes nothing: the text is not built, the
    // bill is left as it was and the counters are not raised.
    if (c.begun) {
        for (int32_t copy = 0; copy < copies; ++copy) {
            c.copyDuplicate = false;
            if (copy > 0 && c.record.GetInt32(FiscalRecord::kDuplicate) == 0) {
                // Further copies use a changed copy of the record, with no references and marked
                // as duplicate, so c.record keeps the values of the first one for the bookkeeping
                // after the job.
                FiscalRecord further = c.record;
                for (int32_t i = 0; i < FiscalRecord::kReferenceCount; ++i)
                    further.SetReference(i, 0, 0, 0);
                further.SetInt32(FiscalRecord::kDuplicate, 1);
                g_printJob.AppendFiscalRecord(&further);
                c.copyDuplicate = true;
            }
            g_printJob.AppendText("[RESET]");
            if (g_settings.IsOption571Bit8())
                g_printJob.AppendText("[BUZZER]");
            AppendCopyLogo(c);
            c.largeMode = g_commerceSetup.IsModeBit1(c.billKind);
            AppendBillBanners(c);
            AppendBillHeading(c);
            AppendBillSeatSections(c);
            AppendBillPayments(c);
            AppendBillClosing(c);
        }
    }
    // This undoes what the sections did to the caller's bill, such as a seat's content, a cleared
    // detailed flag or a new tip amount. It has to precede DoBillBookkeeping, whose changes to the
    // bill would otherwise be overwritten.
    bill.CopyFrom(*c.working);
    if (!c.begun)
        return 1;
    g_printJob.Render(0);
    g_printJob.EndJob();
    if (c.couponPrinted && g_deliverySettings.IsByte206One() && quiet == 0)
        ShowMessageRes(516, -1);
    DoBillBookkeeping(c);
    return 1;
}
