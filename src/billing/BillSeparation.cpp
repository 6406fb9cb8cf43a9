// The bill separation. The bills the order has are saved aside, the seats
// still to bill are listed, the waiter decides (when asked) whether the
// bills stay, are completed or are made again, groups the seats on the seat
// screen, and the new bill records are written, numbered by the server,
// discounted, printed and saved before the settle loop takes them.
#include "billing/BillSeparation.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "billing/Bill.h"
#include "billing/BillSummary.h"
#include "billing/DiscountSelection.h"
#include "billing/InvoiceRequests.h"
#include "billing/PaymentModeTable.h"
#include "billing/PrintAndSettle.h"
#include "catalogue/DiscountTable.h"
#include "data/CommerceSetup.h"
#include "data/Settings.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "display/Colours.h"
#include "display/Draw.h"
#include "display/InputWait.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "payments/ClubMember.h"
#include "printing/BillPrintContext.h"
#include "printing/BillPrinter.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "tables/LineItem.h"
#include "widgets/Button.h"
#include "widgets/IconLibrary.h"
#include "widgets/MessageBoxDialog.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int32_t kBills = SeparationWorkspace::kBills;
constexpr int32_t kRefs = SeparationWorkspace::kRefs;
constexpr int32_t kSlots = SeparationWorkspace::kSlots;
constexpr int32_t kPrintKindNew = 0;
constexpr int32_t kPrintKindCopy = 5;
constexpr int32_t kPrintKindReprint = 94;
// RecordRedistribution skips bills whose invoice number is below this. That covers 0, which a bill
// carries while it has no number.
constexpr int32_t kKnownInvoice = 1000;

using R = OrderBillRecord;
using P = OrderBillPrintFields;

// A bill entry is a reference whose last three digits are the seat, counted from 1. Whatever
// stands above them is ignored here: 2005 is seat 5, while 1000 (seat 0), 101 and negative values
// are refused.
bool IsSeatRef(int32_t ref) {
    const int32_t seat = ref % 1000;
    return ref > 0 && seat >= 1 && seat <= 100;
}

// Parallel arrays describing earlier invoices for one print. CollectEarlierInvoices fills the
// double amounts and PrintBill takes the float ones, so Narrow has to run between the two calls.
// The first count rows are the ones in use.
struct Lists {
    int32_t invoices[100] = {};
    int32_t times[100] = {};
    double amounts[100] = {};
    float amountsF[100] = {};
    int32_t count = 0;
    void Narrow() {
        for (int32_t k = 0; k < 100; ++k)
            amountsF[k] = static_cast<float>(amounts[k]);
    }
};

// One run of the separation, from the saved copy of the old bills to the settle loop. Its counters
// get their starting values from the member initialisers alone, so an object serves a single call
// of Run. Seats are counted from 0 in the seat list and from 1 in the bill lists, which is why a 1
// is added wherever one is compared with the other.
class CSeparation {
public:
    // m_d refers to the order's live data, so each write through it changes the order at once.
    // Assigning to m_d copies a whole record over the live one and does not point it elsewhere.
    CSeparation(COrderDocument& order, int32_t member, SeparationWorkspace& w)
        : m_order(order), m_d(order.LiveData()), m_w(w), m_member(member) {}

    int32_t Run();

private:
    bool IsQuickKind() const {
        return m_order.IsQuickService() || m_order.IsQuickServiceMode5() ||
               m_order.IsQuickServiceMode6();
    }
    // An order of this kind can have several seats billed apart. A new table order counts only
    // when option 720 bit 8 is set.
    bool IsSeatOrder() const {
        return m_order.IsExistingTableOrder() || m_order.IsExistingRunningBill() ||
               (m_order.IsNewTableOrder() && g_settings.IsOption720Bit8());
    }
    // References are compared modulo 1000, so 2005 and 5 count as the same seat. The scan stops at
    // the first zero, so a list has to be filled without gaps.
    bool ListHolds(int32_t list, int32_t ref) const {
        for (int32_t k = 0; k < kRefs && m_w.billLists[list][k] != 0; ++k)
            if (m_w.billLists[list][k] % 1000 == ref % 1000)
                return true;
        return false;
    }
    // Looks at the first m_savedBills lists only. Once PrepareLists has set that count to 0 for a
    // remake, no seat is found here.
    bool SavedListsHold(int32_t ref) const {
        for (int32_t i = 0; i < m_savedBills; ++i)
            if (ListHolds(i, ref))
                return true;
        return false;
    }
    void SaveBills();
    void BuildSeatList();
    void Decide();
    void PrepareLists();
    void HandleChangedDeliveryBills();
    void ReprintChangedBills();
    bool GroupSeats(); // false: Exit
    void GroupSelected(bool individual, bool together);
    void AddSeatBill(int32_t seat);
    void AskTipAfterGrouping();
    void CompareRemake();
    void NumberInvoices();
    void RecordRedistribution();
    void WriteBillRecords();
    void KeepChargedPayments(int32_t bill);
    bool SelectDiscounts(); // false: the operation ends with 0
    void PrintNewBills();
    void Save();
    int32_t HandOver();
    void RestoreFramePrints();
    void SaveFramePrints();
    // Answer 1 is the yes; whatever else the box returns counts as a no.
    bool AskYes(uint32_t resId);
    void DrawSeatScreen(CScreenWindow& window);

    COrderDocument& m_order;
    OrderDataRecord& m_d;
    SeparationWorkspace& m_w;
    int32_t m_member;
    int32_t m_directFlag = 0;
    int32_t m_directInvoice = 0;
    // Whether the current employee may have existing bills made again. Run sets it from the
    // profile, and SaveBills can withdraw it because of a discount.
    bool m_mayRemake = false;
    // Whether GroupSeats runs. When false, the run goes on with the bills already listed.
    bool m_proceed = true;
    bool m_remake = false;
    bool m_printTip = false;
    bool m_jobsRemoved = false;
    // Stays true unless a remake gave bills that differ from the recorded ones.
    // RecordRedistribution has nothing to send while it is true.
    bool m_identical = true;
    int32_t m_savedBills = 0;
    int32_t m_seats = 0;
    int32_t m_billedSeats = 0;
    // Number of bills there will be, the kept ones first. It is also the index of the next free
    // list in billLists.
    int32_t m_newCount = 0;
    // How many invoice numbers at the start of invoiceNumbers are already known. NumberInvoices
    // asks the server for the rest, up to m_newCount.
    int32_t m_keptNumbers = 0;
    int32_t m_page = 0;
    int8_t m_ticket = 0;
    // Indexed by seat from 0. A remake does not clear it, so the seat screen can still colour the
    // seats that had a bill.
    bool m_seatOnSaved[100] = {};
    int32_t m_savedInvoices[kBills] = {};
    int32_t m_savedPrintTime[kBills] = {};
    float m_savedPrintAmount[kBills] = {};
    int8_t m_savedPriceLevel[kBills] = {};
    float m_savedSplit[kBills][kSlots] = {};
    // The tip each saved bill's payments carry on top (its adjustment).
    float m_savedAdjustment[kBills] = {};
    // Print marks by record number, not by saved index: the recorded time, the amount and flag bit
    // 0x02. They are put back before a round of prints and taken again after it.
    int32_t m_frameTime[kBills] = {};
    float m_frameAmount[kBills] = {};
    uint8_t m_frameFlag[kBills] = {};
    // Follows positions in seatList, not seat numbers, so it has to be cleared when that list is
    // compacted.
    bool m_selected[100] = {};
    // Set for a bill whose discount was chosen during this run. PrintNewBills uses it to decide on
    // an authorization form.
    bool m_changedHere[kBills] = {};
};

bool CSeparation::AskYes(uint32_t resId) {
    CMessageBox box(0, static_cast<int32_t>(resId));
    return box.Run() == 1;
}

// Copies the used bills into the workspace, packed. The saved index i counts used bills while b is
// the record number, so with records 0 and 2 in use, record 2 is saved at index 1.
// WriteBillRecords may clear the records later, and these copies are then what the old values are
// taken from.
void CSeparation::SaveBills() {
    const bool plainQuick = m_order.IsQuickService();
    const int32_t current = g_employeeTable.GetCurrent();
    for (int32_t b = 0; b < kBills; ++b) {
        if (!m_order.IsBillUsed(b, 0))
            continue;
        const int32_t i = m_savedBills++;
        const int32_t invoice = m_d.GetBillInt32(b, R::kInvoiceNumber);
        m_savedInvoices[i] = invoice;
        // A bill without an invoice number is not counted as kept, which makes NumberInvoices ask
        // for one number more.
        if (invoice != 0)
            m_w.invoiceNumbers[m_keptNumbers++] = invoice;
        m_w.savedDiscountNumbers[i] = static_cast<int8_t>(m_d.GetBillByte(b, R::kDiscountNumber));
        m_w.savedDiscountAmounts[i] = m_d.GetBillFloat(b, R::kDiscountValue);
        std::snprintf(m_w.savedDiscountRefs[i], sizeof m_w.savedDiscountRefs[i], "%.19s",
                      reinterpret_cast<const char*>(m_d.Bytes() + OrderDataRecord::BillAt(b) +
                                                    R::kDiscountRef));
        // A quick-service bill is made again from its seat at each print,
        // except one that carries fixed taxes (the void of a closed invoice):
        // it keeps its seat, so that its taxes stay those the invoice took.
        const bool fixedTaxes = (m_d.GetBillByte(b, R::kFlags) & R::kFlagFixedTaxes) != 0;
        if (!plainQuick || fixedTaxes) {
            int16_t n = 0;
            for (int32_t e = 0; e < R::kEntries; ++e) {
                const int32_t ref = m_d.GetBillEntry(b, e);
                // Empty entries are dropped, not copied, because ListHolds takes the first zero as
                // the end of the list.
                if (ref == 0)
                    continue;
                if (IsSeatRef(ref))
                    m_seatOnSaved[ref % 1000 - 1] = true;
                m_w.billLists[i][n++] = static_cast<int16_t>(ref);
                // A seat the order reports as changed marks its bill for a new print.
                // Quick-service kinds never set these marks here.
                if (!IsQuickKind() && IsSeatRef(ref) && m_d.GetBlockChanged(ref % 1000 - 1) == 1) {
                    m_w.changed[i] = 1;
                    m_w.anyChanged = 1;
                }
            }
            m_w.savedRefCounts[i] = n;
        }
        m_savedPrintTime[i] = m_d.GetBillInt32(b, P::kRecordedTime);
        m_savedPrintAmount[i] = m_d.GetBillFloat(b, P::kRecordedAmount);
        m_savedPriceLevel[i] = static_cast<int8_t>(m_d.GetBillByte(b, R::kPriceLevel));
        m_w.savedPrintCounters[i] = m_d.GetBillByte(b, P::kPrintCount);
        m_w.savedFlags[i] = static_cast<int8_t>(m_d.GetBillByte(b, R::kFlags));
        for (int32_t k = 0; k < kSlots; ++k)
            m_savedSplit[i][k] = m_d.GetBillFloat(b, R::kFixedTaxes + 4 * static_cast<size_t>(k));
        // One discounted bill is enough to forbid a remake of the whole order when the employee's
        // profile lacks this right. Run therefore has to set m_mayRemake before this method is
        // called.
        if (m_w.savedDiscountNumbers[i] != 0 && !g_employeeTable.ProfileAllows140Bit16(current))
            m_mayRemake = false;
        std::memcpy(m_w.savedBillTexts[i], m_d.Bytes() + OrderDataRecord::BillAt(b) + R::kBillText,
                    R::kBillTextSize);
        m_w.savedMembers[i] = m_d.GetBillInt16(b, R::kMemberNumber);
        m_w.savedTipMarks[i] = static_cast<int8_t>(m_d.GetBillByte(b, R::kLocalByte));
        m_savedAdjustment[i] = m_d.GetBillFloat(b, R::kAdjustment);
        // Payments are packed to the front: modes in slots 0 and 2 end up in 0 and 1.
        // KeepChargedPayments and WriteBillRecords rely on this, since they stop at the first mode
        // that is 0.
        int32_t used = 0;
        for (int32_t p = 0; p < kSlots; ++p) {
            const uint8_t mode = m_d.GetBillPaymentMode(b, p);
            if (mode == 0)
                continue;
            m_w.savedPayModes[i][used] = mode;
            m_w.savedPayAmounts[i][used] = m_d.GetBillPaymentAmount(b, p);
            m_w.savedPayRefs[i][used] = m_d.GetBillPaymentRef(b, p);
            m_w.savedPayIds[i][used] = m_d.GetBillPaymentWord(b, p);
            ++used;
        }
    }
    // These are taken for each record, used or not, and by record number, so that
    // RestoreFramePrints can write them straight back.
    for (int32_t i = 0; i < kBills; ++i) {
        m_frameTime[i] = m_d.GetBillInt32(i, P::kRecordedTime);
        m_frameAmount[i] = m_d.GetBillFloat(i, P::kRecordedAmount);
        m_frameFlag[i] = static_cast<uint8_t>(m_d.GetBillByte(i, R::kFlags) & 0x02);
    }
}

// Lists the seats that have something to bill, counted from 0, and counts those already on a saved
// bill. Decide compares the two counts. It needs the lists that SaveBills fills.
void CSeparation::BuildSeatList() {
    for (int32_t s = 0; s < COrderDocument::kBlocks; ++s) {
        // Quick-service orders are billed from block 0 alone.
        if (IsQuickKind() && s > 0)
            break;
        if (!m_order.HasBillLines(s))
            continue;
        m_w.seatList[m_seats++] = static_cast<int16_t>(s);
        if (SavedListsHold(s + 1))
            ++m_billedSeats;
    }
}

// Sets m_proceed (group the seats) and m_remake (throw the old bills away first) from how many of
// the seats are billed: none, all or some. The waiter is asked only for a seat order without
// direct settlement.
void CSeparation::Decide() {
    m_proceed = true;
    m_remake = false;
    // No question is asked here. Seats are grouped if there is no bill yet, or if the order is a
    // delivery in mode 3, which may gain bills beside its saved ones.
    if (m_directFlag != 0 || !IsSeatOrder()) {
        m_proceed = m_savedBills == 0 || m_order.IsDeliveryMode3(0);
        return;
    }
    if (m_billedSeats == 0)
        return;
    if (m_billedSeats == m_seats) {
        // With every seat billed, a remake makes sense from two seats up and needs the right to do
        // it. Otherwise the existing bills go on to settlement as they are.
        if (m_billedSeats < 2 || !m_mayRemake) {
            m_proceed = false;
            return;
        }
        if (AskYes(kResRemake))
            m_remake = true;
        else
            m_proceed = false;
        return;
    }
    // Without the right to remake, the one choice left is whether to bill the remaining seats. A
    // no keeps the existing bills and leaves those seats unbilled.
    if (!m_mayRemake) {
        if (!AskYes(kResSomeBilledOthers))
            m_proceed = false;
        return;
    }
    CMessageBox box(0, static_cast<int32_t>(kResSomeBilledRemake));
    box.AddButtonRes(static_cast<int32_t>(kResExistingBills), CMessageBox::kAnswerIndex);
    const int32_t answer = box.Run();
    // Any answer other than 1 and 2 leaves the flags as set at the top: the saved bills stay and
    // the seats not yet billed are grouped.
    if (answer == 1)
        m_remake = true;
    else if (answer == 2)
        m_proceed = false;
}

// Gets the lists ready for grouping. When the bills are kept, new ones are added behind them and
// only unbilled seats stay listed. For a remake the lists start empty and all listed seats are
// free again.
void CSeparation::PrepareLists() {
    if (!m_remake) {
        if (m_savedBills == 0)
            return;
        m_newCount = m_savedBills;
        // The list is compacted in place, as kept never runs ahead of k. Seats 0, 1 and 2 with a
        // saved bill on references 1 and 3 leave seat 1 alone in the list and m_seats at 1.
        int32_t kept = 0;
        for (int32_t k = 0; k < m_seats; ++k)
            if (!SavedListsHold(m_w.seatList[k] + 1))
                m_w.seatList[kept++] = m_w.seatList[k];
        m_seats = kept;
        return;
    }
    // The order's own bill records are not touched yet: CompareRemake and RecordRedistribution
    // still read the old bills from them.
    std::memset(m_w.billLists, 0, sizeof m_w.billLists);
    std::memset(m_w.savedRefCounts, 0, sizeof m_w.savedRefCounts);
    std::memset(m_w.savedPrintCounters, 0, sizeof m_w.savedPrintCounters);
    std::memset(m_w.savedDiscountNumbers, 0, sizeof m_w.savedDiscountNumbers);
    std::memset(m_w.savedDiscountAmounts, 0, sizeof m_w.savedDiscountAmounts);
    std::memset(m_w.savedDiscountRefs, 0, sizeof m_w.savedDiscountRefs);
    std::memset(m_w.savedFlags, 0, sizeof m_w.savedFlags);
    std::memset(m_w.savedMembers, 0, sizeof m_w.savedMembers);
    std::memset(m_w.savedTipMarks, 0, sizeof m_w.savedTipMarks);
    std::memset(m_savedPriceLevel, 0, sizeof m_savedPriceLevel);
    // This does change the live order. GroupSeats undoes it on Exit and CompareRemake undoes it
    // when the bills come out the same, both from the scratch copy.
    m_order.ClearBillReferenceTable();
    // With no saved bills and no kept numbers, the later steps treat each bill as new: it is
    // numbered, may be discounted and is printed.
    m_savedBills = 0;
    m_billedSeats = 0;
    m_keptNumbers = 0;
}

// For mode 3 deliveries with a changed bill, tries to withdraw the print jobs still waiting at the
// server. Whether that worked decides how ReprintChangedBills prints, so this has to run before
// it.
void CSeparation::HandleChangedDeliveryBills() {
    if (!m_order.IsDeliveryMode3(1))
        return;
    bool anyBill = false;
    for (int32_t b = 0; b < kBills; ++b)
        anyBill = anyBill || m_w.changed[b] != 0;
    if (!anyBill)
        return;
    if (g_serverLink != nullptr &&
        g_serverLink->OpenRequest("REMOVEPRINTJOBS", static_cast<int16_t>(m_order.GetTableNumber()),
                                  0) != 0) {
        // The reply starts at -1 so that only a 0 received from the server counts as removed.
        int16_t reply = -1;
        g_serverLink->ReceiveBlock(&reply, sizeof reply);
        g_serverLink->CloseRequest();
        m_jobsRemoved = reply == 0;
    }
    // PrintNewBills reads this and leaves out the bill prints, though not the discount
    // authorization forms.
    if (!g_settings.HasSalesRecorder())
        m_order.ScreenArea().recorderSkip = 1;
    // Unless the jobs were removed and the delivery setting allows single reprints, all bills are
    // marked. ReprintChangedBills then goes through each of them, and WriteBillRecords adds no
    // remaining amount to their payments.
    if (!(m_jobsRemoved && g_deliverySettings.IsByte207Bit4Clear() == 0))
        for (int32_t b = 0; b < kBills; ++b)
            m_w.changed[b] = 1;
}

// Only bit 0x02 of the flags is replaced. Flags 0x09 with a kept 0x02 become 0x0B, so the discount
// and tax bits written since then survive.
void CSeparation::RestoreFramePrints() {
    for (int32_t b = 0; b < kBills; ++b) {
        m_d.SetBillInt32(b, P::kRecordedTime, m_frameTime[b]);
        m_d.SetBillFloat(b, P::kRecordedAmount, m_frameAmount[b]);
        m_d.SetBillByte(
            b, R::kFlags,
            static_cast<uint8_t>((m_d.GetBillByte(b, R::kFlags) & ~0x02) | m_frameFlag[b]));
    }
}

void CSeparation::SaveFramePrints() {
    for (int32_t b = 0; b < kBills; ++b) {
        m_frameTime[b] = m_d.GetBillInt32(b, P::kRecordedTime);
        m_frameAmount[b] = m_d.GetBillFloat(b, P::kRecordedAmount);
        m_frameFlag[b] = static_cast<uint8_t>(m_d.GetBillByte(b, R::kFlags) & 0x02);
    }
}

// Prints again the saved bills whose seats changed, and those that now need a tip line. A remake
// skips this, since its bills are printed later as new ones.
void CSeparation::ReprintChangedBills() {
    if (m_remake || !g_settings.IsOption258Clear() || m_w.anyChanged == 0)
        return;
    m_printTip = false;
    const int32_t owner = m_order.GetOwnerEmployee();
    if (g_employeeTable.HasTipFlag95(owner)) {
        CBill* whole = m_order.BuildBill(1, 0);
        const int32_t customers = whole->GetCustomerCount(0);
        const double subtotal = whole->GetSubtotal(0, 0);
        // The tip is decided on the whole order, not per bill. Reaching threshold B prints it
        // without a question; reaching only threshold A leaves it to the waiter.
        if (g_settings.MeetsThresholdB(subtotal, customers)) {
            m_printTip = true;
        } else if (g_settings.MeetsThresholdA(subtotal, customers)) {
            // The question comes at most once, at the first changed bill without a tip mark. If
            // there is no such bill, no tip is asked for.
            for (int32_t b = 0; b < kBills; ++b) {
                if (m_w.changed[b] != 0 && m_w.savedTipMarks[b] == 0) {
                    m_printTip = AskYes(kResPrintTip);
                    break;
                }
            }
        }
    }
    RestoreFramePrints();
    const bool mode3 = m_order.IsDeliveryMode3(1);
    for (int32_t b = 0; b < kBills; ++b) {
        // A bill without a tip mark is printed even if its seats did not change, because the tip
        // has to be added to it.
        const bool tipDue = m_d.GetBillByte(b, R::kLocalByte) == 0 && m_printTip;
        if (m_w.changed[b] == 0 && !tipDue)
            continue;
        CBill* built = m_order.BuildBill(0, b);
        if (m_order.IsBillUsed(b, 0) && mode3 && m_jobsRemoved &&
            (g_deliverySettings.IsByte65One() != 0 || !built->HasBillableLine())) {
            // PrintVoidBills has to see the order as it was opened, so the opened data is copied
            // over the live data for that call and the live copy is put back afterwards. If there
            // is no memory for the copy, this print is left out and the live data stays as it is.
            std::unique_ptr<uint8_t[]> live(new (std::nothrow) uint8_t[COrderDocument::kDataSize]);
            if (live != nullptr) {
                std::memcpy(live.get(), m_d.Bytes(), COrderDocument::kDataSize);
                m_d = m_order.OpenedData();
                PrintVoidBills(m_order, b, 0);
                std::memcpy(m_d.Bytes(), live.get(), COrderDocument::kDataSize);
            }
        }
        // With the mark set, the bill no longer counts as due for a tip the next time.
        if (tipDue)
            m_d.SetBillByte(b, R::kLocalByte, 1);
        // When the server did not confirm the removal, the bill is printed from a count, time and
        // amount of zero, as if it had not been printed before.
        if (mode3 && !m_jobsRemoved) {
            m_d.SetBillByte(b, P::kPrintCount, 0);
            m_d.SetBillInt32(b, P::kRecordedTime, 0);
            m_d.SetBillFloat(b, P::kRecordedAmount, 0.0f);
        }
        Lists lists;
        lists.count =
            m_order.CollectEarlierInvoices(b, 0, lists.invoices, lists.times, lists.amounts, 1);
        lists.Narrow();
        const uint8_t counter = m_d.GetBillByte(b, P::kPrintCount);
        const int32_t copies = m_order.IsDelivery() ? g_deliverySettings.GetByte4Index() : 0;
        // The setting gives the copies beyond the first print: a value of 2 gives three prints,
        // one of kind 94 and two of kind 5. An order that is not a delivery is printed once.
        for (int32_t k = 0; k <= copies; ++k) {
            // The count is put back before each copy, so that all copies are built from the same
            // print count whatever the print before did to it.
            m_d.SetBillByte(b, P::kPrintCount, counter);
            built = m_order.BuildBill(0, b);
            if (!built->HasBillableLine())
                continue;
            if (mode3 && m_jobsRemoved)
                built->MarkSeparatedDelivery();
            CBill& print = m_order.GetPrintBill();
            print.CopyFrom(*built);
            PrintBill(print, b, 0, k == 0 ? kPrintKindReprint : kPrintKindCopy, 0, lists.count,
                      lists.invoices, lists.times, lists.amountsF);
        }
    }
    // The marks left by these prints become the ones PrintNewBills restores, after
    // WriteBillRecords has rewritten the records in between.
    SaveFramePrints();
}

// Opens a bill for one seat, given from 0 and stored from 1. Nothing is added once kBills bills
// exist.
void CSeparation::AddSeatBill(int32_t seat) {
    if (m_newCount >= kBills)
        return;
    std::memset(m_w.billLists[m_newCount], 0, sizeof m_w.billLists[m_newCount]);
    m_w.billLists[m_newCount][0] = static_cast<int16_t>(seat + 1);
    m_w.detailed[m_newCount] = 0;
    ++m_newCount;
}

// Turns the selected seats into one bill or into one bill each, then takes them off the seat list.
// With seats 0, 2 and 4 selected and m_newCount at 1, a joint bill 1 gets references 1, 3 and 5;
// separated, bills 1, 2 and 3 get one reference each and m_newCount becomes 4.
void CSeparation::GroupSelected(bool individual, bool together) {
    int32_t n = 0;
    for (int32_t k = 0; k < m_seats; ++k)
        n += m_selected[k] ? 1 : 0;
    bool detailed = false;
    bool separated = false;
    // A single seat leaves nothing to choose, so no question is shown and the bill is neither
    // detailed nor separated.
    if (n > 1) {
        if (individual) {
            separated = true;
        } else {
            CMessageBox box(0, static_cast<int32_t>(kResInvoice251));
            // The standard buttons are removed so that the answers count from 0: 0 is global, 1 is
            // detailed and 2 is separated. The third button is not offered when the waiter has
            // already chosen to bill everyone together.
            box.ClearButtons();
            box.AddButtonRes(static_cast<int32_t>(kResGlobal), CMessageBox::kAnswerIndex);
            box.AddButtonRes(static_cast<int32_t>(kResDetailed), CMessageBox::kAnswerIndex);
            if (!together)
                box.AddButtonRes(static_cast<int32_t>(kResSeparated), CMessageBox::kAnswerIndex);
            const int32_t answer = box.Run();
            detailed = answer == 1;
            separated = answer == 2;
        }
    }
    int32_t length = 0;
    for (int32_t k = 0; k < m_seats && m_newCount < kBills; ++k) {
        if (!m_selected[k])
            continue;
        if (length >= kRefs)
            break;
        // The list is cleared as its first seat goes in, so that nothing left there follows the
        // new references.
        if (length == 0)
            std::memset(m_w.billLists[m_newCount], 0, sizeof m_w.billLists[m_newCount]);
        m_w.billLists[m_newCount][length++] = static_cast<int16_t>(m_w.seatList[k] + 1);
        // Billed seats become -1 here and are closed up after the loop, so that the positions
        // m_selected refers to hold until then.
        m_w.seatList[k] = -1;
        m_w.detailed[m_newCount] = detailed ? 1 : 0;
        if (separated) {
            ++m_newCount;
            length = 0;
        }
    }
    // A joint bill is counted once, after its last seat. Separated bills were each counted in the
    // loop.
    if (length > 0 && !separated)
        ++m_newCount;
    m_seats = std::clamp(m_seats - n, 0, 100);
    int32_t kept = 0;
    for (int32_t k = 0; k < kRefs && kept < m_seats; ++k)
        if (m_w.seatList[k] != -1)
            m_w.seatList[kept++] = m_w.seatList[k];
    // The positions have shifted with the compaction, so an old selection would now point at other
    // seats.
    std::fill(std::begin(m_selected), std::end(m_selected), false);
}

void CSeparation::DrawSeatScreen(CScreenWindow& window) {
    window.SetUseInnerCoords(0);
    window.DrawTextCentred(120, 10, 5, GetUiColor(kUiTitleText), FormatOrderTitle(m_order), -1, 0);
}

// Puts the listed seats on bills, either one bill per seat without asking or through the seat
// screen. It returns false on Exit only, and Run then ends with 0 before anything is numbered or
// written.
bool CSeparation::GroupSeats() {
    // The screen is left out for orders without seats, for a single seat when none is billed yet,
    // when the order's owner is a bartender, and when option 450 bit 32 is off.
    const bool seatScreen = IsSeatOrder() && (m_seats != 1 || m_billedSeats != 0) &&
                            !g_employeeTable.IsBartender(m_order.GetOwnerEmployee()) &&
                            g_commerceSetup.IsOption450Bit32();
    if (!seatScreen) {
        for (int32_t k = 0; k < m_seats; ++k) {
            bool first = false;
            // A seat that already heads a saved bill does not get a second one.
            for (int32_t i = 0; i < m_savedBills; ++i)
                first = first || m_w.billLists[i][0] == m_w.seatList[k] + 1;
            if (!first)
                AddSeatBill(m_w.seatList[k]);
        }
        m_seats = 0;
        return true;
    }
    m_page = 0;
    std::fill(std::begin(m_selected), std::end(m_selected), false);
    OrderScreenArea& area = m_order.ScreenArea();
    // Each turn draws the screen afresh, waits for one input and acts on it. The inner block
    // closes the window before GroupSelected can open its own question.
    while (m_seats > 0) {
        bool finish = false;
        bool individual = false;
        bool together = false;
        bool group = false;
        {
            CScreenWindow window(0, 1, 0, 0);
            DrawSeatScreen(window);
            CButton previous(3, 3, 49, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            previous.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowLeft), CButton::kImageFill);
            previous.Draw();
            CButton next(190, 3, 236, 23, GetUiColor(kUiArrowFill), "", 0, &window, 0);
            next.SetImage(g_iconLibrary.GetBuiltIn(kImgArrowRight), CButton::kImageFill);
            next.Draw();
            std::unique_ptr<CButton> panels[4];
            int32_t panelSeat[4] = {-1, -1, -1, -1};
            bool anySelected = false;
            bool unselectedBilled = false;
            for (int32_t k = 0; k < m_seats; ++k) {
                anySelected = anySelected || m_selected[k];
                // True while a listed seat that had a bill before is not selected. It hides the
                // That's all button, so a remake cannot end that way with such a seat left out.
                unselectedBilled =
                    unselectedBilled || (!m_selected[k] && m_seatOnSaved[m_w.seatList[k]]);
            }
            for (int32_t c = 0; c < 2; ++c) {
                for (int32_t r = 0; r < 2; ++r) {
                    // Four panels a page, filled column by column. Page 1, column 1, row 0 gives
                    // position 6, the seventh seat in the list.
                    const int32_t k = m_page * 4 + 2 * c + r;
                    if (k >= m_seats)
                        continue;
                    const int32_t seat = m_w.seatList[k];
                    int32_t fill = m_seatOnSaved[seat] ? kUiSavedSeatFill : kUiSeatFill;
                    if (m_selected[k])
                        fill = kUiSeatSelectedFill;
                    const int32_t slot = 2 * c + r;
                    panels[slot] = std::make_unique<CButton>(3 + 116 * c, 23 + 120 * r,
                                                             3 + 116 * (c + 1), 23 + 120 * (r + 1),
                                                             GetUiColor(fill), "", 0, &window, 0);
                    CButton& panel = *panels[slot];
                    panel.Draw();
                    // The position in the list is kept, not the seat number, because a click flips
                    // m_selected at that position.
                    panelSeat[slot] = k;
                    char text[120];
                    std::snprintf(text, sizeof text, "%s#%ld", GetResText(kResSeat),
                                  static_cast<long>(seat + 1));
                    // A selected seat's fill is the title's own white in every
                    // scheme; the title then takes the unselected fill's colour.
                    int32_t titleColour = GetUiColor(kUiSeatTitleText);
                    if (titleColour == GetUiColor(fill))
                        titleColour = GetUiColor(kUiSeatFill);
                    panel.DrawTextCentred(58, 5, 5, titleColour, text, -1, 0);
                    int32_t row = 0;
                    // At most ten lines fit on a panel. The row moves on only for lines that are
                    // drawn, so empty or unloadable ones leave no gap.
                    for (int32_t l = 0; l < COrderDocument::kLines && row < 10; ++l) {
                        if (!m_order.HasQuantity(seat, l))
                            continue;
                        CSaleItem item;
                        if (!LoadLineItem(m_order, seat, l, item))
                            continue;
                        char name[60];
                        // A message line shows the text stored with the order's line; other lines
                        // show the item's name.
                        if (item.IsMessage() || item.IsMiscMessage())
                            std::snprintf(name, sizeof name, "%.50s",
                                          m_order.GetName(m_d.GetLineName(seat, l)));
                        else
                            std::snprintf(name, sizeof name, "%.50s", item.GetName());
                        const double q = m_order.GetQuantity(seat, l);
                        int32_t colour = GetPaletteColor(11);
                        // Lines with either flag are indented and shown without a quantity, in a
                        // colour of their own.
                        if (m_order.IsLineFlag32(seat, l) || m_order.IsLineFlag64(seat, l)) {
                            std::snprintf(text, sizeof text, "   %s", name);
                            colour = GetPaletteColor(12);
                        } else if (IsWholeNumber(q)) {
                            // Whole quantities are shown without decimals and others with two: 2
                            // is shown as 2, and 1.5 as 1.50.
                            std::snprintf(text, sizeof text, "%2.00f %s", q, name);
                        } else {
                            std::snprintf(text, sizeof text, "%5.02f %s", q, name);
                        }
                        panel.DrawText(2, 15 + 10 * row, 5, colour, text, -1, 0, 0);
                        ++row;
                    }
                }
            }
            CButton individualButton(3, 264, 81, 290, GetUiColor(kUiSeparationButtonFill),
                                     kResIndividual, GetUiColor(kUiSeparationButtonInk), &window,
                                     0);
            CButton togetherButton(81, 264, 158, 290, GetUiColor(kUiSeparationButtonFill),
                                   kResTogether, GetUiColor(kUiSeparationButtonInk), &window, 0);
            // These two buttons take all listed seats at once, so they are offered only while none
            // has been picked by hand.
            if (!anySelected) {
                individualButton.Draw();
                togetherButton.Draw();
            } else {
                individualButton.SetVisible(0);
                togetherButton.SetVisible(0);
            }
            CButton discount(158, 264, 236, 290, GetUiColor(kUiOptionFill),
                             area.withDiscount != 0 ? kResWithDiscount : kResWithoutDiscount,
                             GetUiColor(kUiOptionInk), &window, 0);
            discount.SetCheckImage(area.withDiscount);
            discount.SetTextAlign(0);
            discount.Draw();
            CButton newInvoice(3, 290, 81, 316, GetUiColor(kUiSeparationButtonFill), kResNewInvoice,
                               GetUiColor(kUiSeparationButtonInk), &window, 0);
            if (anySelected)
                newInvoice.Draw();
            else
                newInvoice.SetVisible(0);
            CButton thatsAll(81, 290, 158, 316, GetUiColor(kUiSeparationButtonFill), kResThatsAll,
                             GetUiColor(kUiSeparationButtonInk), &window, 0);
            if (!unselectedBilled)
                thatsAll.Draw();
            else
                thatsAll.SetVisible(0);
            CButton exit(158, 290, 236, 316, GetUiColor(kUiExitFill), kResExit,
                         GetUiColor(kUiExitInk), &window, 0);
            exit.Draw();

            // The last seat leaves nothing to group: it gets its own bill and the loop ends
            // without waiting for input.
            if (m_seats == 1) {
                AddSeatBill(m_w.seatList[0]);
                m_seats = 0;
                break;
            }
            WaitForInput(1, 0);
            // One input leads to one action: after the first button that was clicked, the others
            // are not asked.
            bool handled = false;
            for (int32_t slot = 0; slot < 4 && !handled; ++slot) {
                if (panels[slot] != nullptr && panels[slot]->IsClicked() != 0) {
                    m_selected[panelSeat[slot]] = !m_selected[panelSeat[slot]];
                    handled = true;
                }
            }
            if (!handled && discount.IsClicked() != 0) {
                handled = true;
                // The switch needs permission 1 for the current employee. It sets the same field
                // that SelectDiscounts reads later to decide whether to offer discounts.
                if (g_employeeTable.CheckPermission(1, g_employeeTable.GetCurrent(), nullptr) != 0)
                    area.withDiscount = area.withDiscount != 0 ? 0 : 1;
            }
            if (!handled && previous.IsClicked() != 0) {
                handled = true;
                if (m_page > 0)
                    --m_page;
            }
            if (!handled && next.IsClicked() != 0) {
                handled = true;
                // The page moves on only if a seat is there: with four seats, page 0 is the last
                // one.
                if ((m_page + 1) * 4 < m_seats)
                    ++m_page;
            }
            if (!handled && thatsAll.IsClicked() != 0) {
                handled = true;
                finish = true;
            }
            if (!handled && individualButton.IsClicked() != 0) {
                handled = true;
                std::fill(m_selected, m_selected + m_seats, true);
                individual = true;
                finish = true;
            }
            if (!handled && togetherButton.IsClicked() != 0) {
                handled = true;
                std::fill(m_selected, m_selected + m_seats, true);
                together = true;
                finish = true;
            }
            if (!handled && newInvoice.IsClicked() != 0) {
                handled = true;
                group = true;
            }
            if (!handled && exit.IsClicked() != 0) {
                // The scratch copy was taken at the start of Run, so this also brings back the
                // table PrepareLists cleared. Without a remake nothing is put back, and what
                // ReprintChangedBills wrote stays in the live data.
                if (m_remake)
                    std::memcpy(m_d.Bytes(), m_order.GetScratchBuffer(), COrderDocument::kDataSize);
                return false;
            }
        }
        // That's all also comes through here, so seats still selected make one last bill. Seats
        // not selected are then dropped from the list without a bill.
        if (group || finish)
            GroupSelected(individual, together);
        if (finish)
            m_seats = 0;
        // Fewer seats can mean fewer pages. Five seats on page 1 with two billed leave three, and
        // the page falls back to 0.
        m_page = std::min(m_page, std::max(0, (m_seats - 1) / 4));
    }
    return true;
}

// Settles the tip for new bills, unless ReprintChangedBills has already decided to print it. The
// question comes only when a new number is needed or the bills are made again.
void CSeparation::AskTipAfterGrouping() {
    if (!(m_keptNumbers < m_newCount || m_remake) || m_printTip)
        return;
    const int32_t owner = m_order.GetOwnerEmployee();
    if (!g_employeeTable.HasTipFlag95(owner))
        return;
    CBill* whole = m_order.BuildBill(1, 0);
    const int32_t customers = whole->GetCustomerCount(0);
    const double subtotal = whole->GetSubtotal(0, 0);
    if (g_settings.MeetsThresholdB(subtotal, customers)) {
        m_printTip = true;
    } else if (g_settings.MeetsThresholdA(subtotal, customers)) {
        CScreenWindow window(0, 1, 0, 0);
        m_printTip = AskYes(kResPrintTip);
    }
}

// Finds out whether a remake ended in the bills the order already had. If so, the old invoice
// numbers and print counts are taken back and no new numbers are used. It compares with the
// order's records, so it has to run before WriteBillRecords.
void CSeparation::CompareRemake() {
    m_identical = true;
    if (!m_remake)
        return;
    std::memcpy(m_w.previousLists, m_w.billLists, sizeof m_w.billLists);
    std::memset(m_w.billLists, 0, sizeof m_w.billLists);
    int32_t rebuilt = 0;
    // The lists are put in order of their first seat, so that the sequence in which the waiter
    // made the groups does not matter. Lists starting with 5 and 1 become 1 and 5.
    for (int32_t v = 1; v <= 100 && rebuilt < kBills; ++v) {
        for (int32_t i = 0; i < kBills; ++i) {
            if (m_w.previousLists[i][0] == v) {
                std::memcpy(m_w.billLists[rebuilt++], m_w.previousLists[i],
                            sizeof m_w.billLists[0]);
                break;
            }
        }
    }
    for (int32_t b = 0; b < kBills && m_identical; ++b) {
        for (int32_t e = 0; e < kRefs; ++e)
            if (m_w.billLists[b][e] != m_d.GetBillEntry(b, e)) {
                m_identical = false;
                break;
            }
        // A bill that has seats but no number still needs one, and a tip to be added changes the
        // paper. Either makes the bills count as different.
        if (m_d.GetBillInt32(b, R::kInvoiceNumber) == 0 && m_w.billLists[b][0] != 0)
            m_identical = false;
        if (m_d.GetBillByte(b, R::kLocalByte) == 0 && m_printTip)
            m_identical = false;
    }
    if (!m_identical)
        return;
    // A count this high makes NumberInvoices return before asking the server, as long as
    // m_newCount does not exceed it.
    m_keptNumbers = 100;
    for (int32_t b = 0; b < kBills; ++b) {
        m_w.invoiceNumbers[b] = m_d.GetBillInt32(b, R::kInvoiceNumber);
        m_w.savedPrintCounters[b] = m_d.GetBillByte(b, P::kPrintCount);
    }
    // The earlier-invoice table of the bills comes back as it was.
    const uint8_t* backup = m_order.GetScratchBuffer();
    const size_t from = OrderDataRecord::kBillRefValue;
    const size_t to = OrderDataRecord::kBillRefOwner + OrderDataRecord::kReferences;
    std::memcpy(m_d.Bytes() + from, backup + from, to - from);
}

// Asks the server for the missing invoice numbers in one request. Bills with a kept number are
// left alone, and without a connection the list stays as it is.
void CSeparation::NumberInvoices() {
    // The call number of a quick-service order's bills is its ticket.
    m_ticket = static_cast<int8_t>(m_d.GetBillByte(0, R::kCallNumber));
    if (m_keptNumbers >= m_newCount)
        return;
    // The 999 asks for a ticket number as well. That happens only for a plain quick-service order
    // that has no ticket yet.
    const int16_t second =
        m_ticket == 0 && g_settings.IsOption31TwoOrThree() && m_order.IsQuickService() ? 999 : 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("NUMEROFACTURES",
                                  static_cast<int16_t>(m_newCount - m_keptNumbers), second) == 0)
        return;
    // The ticket byte comes before the invoice number in the reply, so it has to be read first,
    // and only when it was asked for.
    if (second == 999) {
        int8_t ticket = 0;
        g_serverLink->ReceiveBlock(&ticket, sizeof ticket);
        m_ticket = ticket;
    }
    int32_t first = 0;
    g_serverLink->ReceiveBlock(&first, sizeof first);
    g_serverLink->CloseRequest();
    // The server gives the first number of a consecutive run. With two numbers kept, five bills
    // and a first number of 7000, bills 2, 3 and 4 get 7000, 7001 and 7002.
    for (int32_t i = m_keptNumbers; i < m_newCount; ++i)
        m_w.invoiceNumbers[i] = first + (i - m_keptNumbers);
}

// Records which new bills take over the seats of which old ones, in both directions. The old bills
// are read from the order's records and the new ones from the workspace, so this belongs after
// NumberInvoices and before WriteBillRecords.
void CSeparation::RecordRedistribution() {
    std::memset(m_w.redistribution, 0, sizeof m_w.redistribution);
    if (m_identical)
        return;
    CBill& bill = m_order.GetBuiltBill();
    bill.Clear();
    const int32_t owner = m_order.GetOwnerEmployee();
    for (int32_t b = 0; b < kBills; ++b) {
        const int32_t invoice = m_d.GetBillInt32(b, R::kInvoiceNumber);
        if (invoice < kKnownInvoice)
            continue;
        // The new numbers that take a seat of this old invoice, each listed once. If invoice 5001
        // held seats 1 and 2, now on 6001 and 6002, the server is sent 5001 with those two
        // numbers.
        int32_t numbers[100] = {};
        int32_t count = 0;
        for (int32_t j = 0; j < m_newCount && count < 100; ++j) {
            bool takes = false;
            for (int32_t e = 0; e < R::kEntries && !takes; ++e) {
                const int32_t ref = m_d.GetBillEntry(b, e);
                if (IsSeatRef(ref) && ListHolds(j, ref))
                    takes = true;
            }
            const int32_t number = m_w.invoiceNumbers[j];
            if (takes && std::find(numbers, numbers + count, number) == numbers + count)
                numbers[count++] = number;
        }
        if (count > 0)
            SendRedistribution(&bill, invoice, reinterpret_cast<const uint8_t*>(numbers), count,
                               owner, m_order.GetLastEmployee(),
                               g_employeeTable.IsTrainee(owner) ? 1 : 0);
    }
    // The other direction: for each new bill, the old records its seats came from. They are stored
    // as record number plus one, so that 0 can mark the end of a row.
    for (int32_t j = 0; j < m_newCount; ++j) {
        int32_t count = 0;
        for (int32_t e = 0; e < kRefs && m_w.billLists[j][e] != 0; ++e) {
            const int32_t ref = m_w.billLists[j][e];
            if (!IsSeatRef(ref))
                continue;
            for (int32_t k = 0; k < kBills && count < 100; ++k) {
                if (m_d.GetBillInt32(k, R::kInvoiceNumber) < kKnownInvoice)
                    continue;
                bool lists = false;
                for (int32_t f = 0; f < R::kEntries && !lists; ++f) {
                    const int32_t other = m_d.GetBillEntry(k, f);
                    lists = other > 0 && other % 1000 == ref % 1000;
                }
                int32_t* row = m_w.redistribution[j];
                if (lists && std::find(row, row + count, k + 1) == row + count)
                    row[count++] = k + 1;
            }
        }
    }
}

// A bill made again keeps the payments of the saved bill with its invoice
// number when an outside party approved one of them: the card, the room or
// the account was charged for that invoice already, a card's tip on top
// included.
void CSeparation::KeepChargedPayments(int32_t bill) {
    const int32_t invoice = m_d.GetBillInt32(bill, R::kInvoiceNumber);
    // The bill is matched by invoice number, so WriteBillRecords has to store that number before
    // calling this. A bill numbered 0 matches nothing.
    for (int32_t j = 0; j < m_savedBills && invoice != 0; ++j) {
        if (m_savedInvoices[j] != invoice)
            continue;
        bool charged = false;
        for (int32_t p = 0; p < kSlots && m_w.savedPayModes[j][p] != 0; ++p)
            charged = charged || g_paymentModes.IsChargedOutside(m_w.savedPayModes[j][p]);
        // The first saved bill with this number decides. If none of its payments was charged
        // outside, they are not carried over and the bill starts unpaid.
        if (!charged)
            return;
        // All slots are written, the unused ones with zeros, so no other payment remains beside
        // the kept ones.
        for (int32_t p = 0; p < kSlots; ++p) {
            const bool held = m_w.savedPayModes[j][p] != 0;
            m_d.SetBillByte(bill, R::kPaymentModes + static_cast<size_t>(p),
                            held ? m_w.savedPayModes[j][p] : 0);
            m_d.SetBillFloat(bill, R::kPaymentAmounts + 4 * static_cast<size_t>(p),
                             held ? m_w.savedPayAmounts[j][p] : 0.0f);
            m_d.SetBillInt32(bill, R::kPaymentRefs + 4 * static_cast<size_t>(p),
                             held ? m_w.savedPayRefs[j][p] : 0);
            m_d.SetBillInt16(bill, R::kPaymentWords + 2 * static_cast<size_t>(p),
                             held ? m_w.savedPayIds[j][p] : 0);
        }
        m_d.SetBillFloat(bill, R::kAdjustment, m_savedAdjustment[j]);
        return;
    }
}

// Writes the bills into the order's records. A mode 3 delivery keeps its saved records and has
// only their payments set again; for other orders all records are cleared and built up from the
// workspace.
void CSeparation::WriteBillRecords() {
    const int32_t now = GetNowSeconds();
    const int32_t keptRecords = m_order.IsDeliveryMode3(1) ? m_savedBills : 0;
    if (keptRecords == 0)
        for (int32_t b = 0; b < kBills; ++b)
            std::memset(m_d.Bytes() + OrderDataRecord::BillAt(b), 0, R::kSize);
    for (int32_t i = 0; i < keptRecords && i < m_newCount; ++i) {
        CBill* built = m_order.BuildBill(0, i);
        double total = built->GetSubtotal(1, 1);
        for (int32_t p = 0; p < kSlots; ++p) {
            m_d.SetBillByte(i, R::kPaymentModes + static_cast<size_t>(p), 0);
            m_d.SetBillFloat(i, R::kPaymentAmounts + 4 * static_cast<size_t>(p), 0.0f);
            m_d.SetBillInt32(i, R::kPaymentRefs + 4 * static_cast<size_t>(p), 0);
            m_d.SetBillInt16(i, R::kPaymentWords + 2 * static_cast<size_t>(p), 0);
        }
        int32_t used = 0;
        for (; used < kSlots && m_w.savedPayModes[i][used] != 0; ++used) {
            m_d.SetBillByte(i, R::kPaymentModes + static_cast<size_t>(used),
                            m_w.savedPayModes[i][used]);
            m_d.SetBillFloat(i, R::kPaymentAmounts + 4 * static_cast<size_t>(used),
                             m_w.savedPayAmounts[i][used]);
            m_d.SetBillInt32(i, R::kPaymentRefs + 4 * static_cast<size_t>(used),
                             m_w.savedPayRefs[i][used]);
            m_d.SetBillInt16(i, R::kPaymentWords + 2 * static_cast<size_t>(used),
                             m_w.savedPayIds[i][used]);
            // What remains is the bill's total less the saved payments. An unchanged bill gets it
            // as the amount of its first free slot: a total of 50.00 with 30.00 paid leaves 20.00
            // there.
            total -= m_w.savedPayAmounts[i][used];
        }
        if (m_w.changed[i] != 0 || used >= kSlots)
            continue;
        // Rounding keeps a tiny remainder of the subtraction from being written as an amount still
        // due.
        total = RoundMoney(total);
        const double subtotal = m_order.BuildBill(0, i)->GetSubtotal(1, 1);
        // The remainder must have the sign of the bill. A refund of -20.00 with -5.00 paid gets
        // -15.00, while an overpaid bill gets nothing.
        if ((subtotal < 0 && total < 0) || (subtotal >= 0 && total > 0))
            m_d.SetBillFloat(i, R::kPaymentAmounts + 4 * static_cast<size_t>(used),
                             static_cast<float>(total));
    }
    OrderScreenArea& area = m_order.ScreenArea();
    for (int32_t i = keptRecords; i < m_newCount; ++i) {
        for (int32_t e = 0; e < kRefs; ++e)
            m_d.SetBillEntry(i, e, m_w.billLists[i][e]);
        m_d.SetBillInt32(i, R::kTime, now);
        m_d.SetBillByte(i, R::kCallNumber, static_cast<uint8_t>(m_ticket));
        m_d.SetBillInt32(i, R::kInvoiceNumber, m_w.invoiceNumbers[i]);
        KeepChargedPayments(i);
        m_d.SetBillByte(i, P::kPrintCount, static_cast<uint8_t>(m_w.savedPrintCounters[i]));
        m_d.SetBillInt32(i, P::kRecordedTime, m_savedPrintTime[i]);
        m_d.SetBillFloat(i, P::kRecordedAmount, m_savedPrintAmount[i]);
        m_d.SetBillByte(i, R::kPriceLevel, static_cast<uint8_t>(m_savedPriceLevel[i]));
        m_d.SetBillByte(i, R::kLocalByte, static_cast<uint8_t>(m_w.savedTipMarks[i]));
        std::memcpy(m_d.Bytes() + OrderDataRecord::BillAt(i) + R::kBillText, m_w.savedBillTexts[i],
                    R::kBillTextSize);
        uint8_t flags = static_cast<uint8_t>(m_w.savedFlags[i] & 0x02);
        // A member passed in by the caller takes the place of the one saved with the bill.
        m_d.SetBillInt16(i, R::kMemberNumber,
                         static_cast<int16_t>(m_member >= 1 ? m_member : m_w.savedMembers[i]));
        // Bit 0x08 goes back only together with the tax amounts saved for the bill.
        if ((m_w.savedFlags[i] & 0x08) != 0) {
            for (int32_t k = 0; k < kSlots; ++k)
                m_d.SetBillFloat(i, R::kFixedTaxes + 4 * static_cast<size_t>(k),
                                 m_savedSplit[i][k]);
            flags |= 0x08;
        }
        m_d.SetBillByte(i, R::kFlags, flags);
        // A bill that keeps its number also keeps its discount, with the reference text and flag
        // bit 0x01. It then skips the automatic discounts and the member screen below.
        if (i < m_keptNumbers && m_w.savedDiscountNumbers[i] != 0) {
            m_d.SetBillByte(i, R::kDiscountNumber,
                            static_cast<uint8_t>(m_w.savedDiscountNumbers[i]));
            m_d.SetBillFloat(i, R::kDiscountValue, m_w.savedDiscountAmounts[i]);
            m_d.SetText(OrderDataRecord::BillAt(i) + R::kDiscountRef, R::kDiscountRefSize,
                        m_w.savedDiscountRefs[i]);
            m_d.SetBillByte(i, R::kFlags, static_cast<uint8_t>(flags | (m_w.savedFlags[i] & 0x01)));
            continue;
        }
        if (m_d.GetBillByte(i, R::kLocalByte) == 0 && m_printTip)
            m_d.SetBillByte(i, R::kLocalByte, 1);
        const auto setDiscount = [&](int32_t number, double amount) {
            m_d.SetBillByte(i, R::kDiscountNumber, static_cast<uint8_t>(number));
            m_d.SetBillFloat(i, R::kDiscountValue, static_cast<float>(amount));
        };
        // At most one of three discounts applies, in this order: the one set in the settings, the
        // client's credit, the delivery discount. Discounts are numbered from 1 on the bill and
        // from 0 in the discount table, hence the subtraction in the calls.
        const int32_t automatic = g_settings.GetOption456();
        const double credit = g_client.GetRecordFloat4684();
        const bool clientOrder =
            m_order.IsDelivery() ||
            (m_order.IsQuickService() && g_deliverySettings.AsksClientForQuickService() != 0 &&
             m_order.HasClient()) ||
            (m_order.IsNewTableOrder() && g_deliverySettings.AsksClientForTables() != 0 &&
             m_order.HasClient());
        if (automatic >= 1) {
            // Clearing this also keeps SelectDiscounts from asking for another discount on any
            // bill of the run.
            area.withDiscount = 0;
            CBill* built = m_order.BuildBill(0, i);
            setDiscount(automatic, g_discountTable.ComputeBillDiscount(automatic - 1, *built,
                                                                       built->GetSubtotal(0, 0)));
            if (g_discountTable.RequiresReference(automatic - 1)) {
                char title[80];
                std::snprintf(title, sizeof title, "%s%s", GetResText(kResReferencePrompt), "");
                CTextEntryBox box(title);
                box.SetMaxLength(19);
                // A result other than 13 takes the discount off again, since it may not stand
                // without its reference.
                if (box.Run() == 13)
                    m_d.SetText(OrderDataRecord::BillAt(i) + R::kDiscountRef, R::kDiscountRefSize,
                                box.GetText());
                else
                    setDiscount(0, 0.0);
            }
            m_changedHere[i] = true;
        } else if (clientOrder && g_deliverySettings.IsByte32Set() != 0 && credit > 0 && i == 0) {
            const int32_t found = g_discountTable.FindAutomatic();
            if (found != 0) {
                char text[300];
                std::snprintf(text, sizeof text, GetResText(kResTheresCreditOfInCustomer),
                              FormatMoney(credit, 0, -1));
                CMessageBox box(0, text);
                if (box.Run() == 1) {
                    area.withDiscount = 0;
                    CBill* built = m_order.BuildBill(0, i);
                    const double amount =
                        g_discountTable.ComputeBillDiscount(found - 1, *built, credit);
                    setDiscount(amount != 0.0 ? found : 0, amount);
                    m_changedHere[i] = true;
                    uint8_t f = m_d.GetBillByte(i, R::kFlags);
                    // Flag bit 0x01 goes with a credit discount that came to something. With an
                    // amount of 0, both the discount number and the bit are cleared.
                    f = static_cast<uint8_t>(amount != 0.0 ? (f | 0x01) : (f & ~0x01));
                    m_d.SetBillByte(i, R::kFlags, f);
                }
            }
        } else if (m_order.GetOrderState() != -1 && g_deliverySettings.GetDiscountNumber() != 0) {
            const int32_t number = g_deliverySettings.GetDiscountNumber();
            const int32_t every = g_deliverySettings.GetByte13();
            bool applies = every == 0;
            if (!applies) {
                const double whole = m_order.BuildBill(1, 0)->GetSubtotal(0, 0);
                const int32_t orders = g_client.GetRecordInt196();
                // With every at 5, the tenth order qualifies and the twelfth does not. The count
                // must be above 0, as 0 would also divide evenly.
                applies = g_deliverySettings.ReachesAmountThreshold(whole) != 0 && orders > 0 &&
                          orders % every == 0;
            }
            if (applies) {
                area.withDiscount = 0;
                CBill* built = m_order.BuildBill(0, i);
                const double amount = g_discountTable.ComputeBillDiscount(
                    number - 1, *built, g_deliverySettings.GetFloat9());
                setDiscount(amount != 0.0 ? number : 0, amount);
                m_changedHere[i] = true;
            }
        }
        const bool isNew = i >= m_savedBills || m_remake;
        if (isNew && (g_settings.IsOption14Bit4() || area.memberInvoice != 0) &&
            m_d.GetBillInt16(i, R::kMemberNumber) == 0) {
            int32_t member = -1;
            {
                CScreenWindow window(0, 1, 0, 0);
                window.SetUseInnerCoords(0);
                CPanel summary(3, 3, 236, 61, GetUiColor(kUiBillSummaryFill), &window, 0, 0);
                summary.Draw();
                ShowBillSummary(*m_order.BuildBill(0, i), SettlementMode::OpenBill, summary, 0,
                                nullptr, 0, 0);
                member = g_clubMember.RunLookupScreen(0, 0, 0, 0);
            }
            // The lookup counts members from 0 and the bill from 1, because 0 on the bill means no
            // member. Result 0 is therefore stored as 1.
            if (member >= 0) {
                char text[R::kBillTextSize] = {};
                // The text and the member are stored only when the prompt is completed. Otherwise
                // the bill stays without a member and the run goes on.
                if (g_clubMember.PromptChargeFields(text) != 0) {
                    std::memcpy(m_d.Bytes() + OrderDataRecord::BillAt(i) + R::kBillText, text,
                                R::kBillTextSize);
                    m_d.SetBillInt16(i, R::kMemberNumber, static_cast<int16_t>(member + 1));
                    // The number has to be in the record by now, as the bill handed over is built
                    // from the record again.
                    ApplyMemberBenefits(*m_order.BuildBill(0, i), SettlementMode::OpenBill, i,
                                        nullptr);
                } else {
                    ShowMessageRes(kResInterrupted, -1);
                }
            }
        }
    }
}

// Offers a discount choice for each new bill. By now the records are written, so a false leaves
// them in the live data while Run ends before printing and saving.
bool CSeparation::SelectDiscounts() {
    OrderScreenArea& area = m_order.ScreenArea();
    if (m_order.IsDeliveryMode3(1) || area.withDiscount == 0)
        return true;
    // Saved bills are not asked about again, except for quick-service kinds. After a remake
    // m_savedBills is 0, so the choice starts at the first bill.
    const int32_t first = IsQuickKind() ? 0 : m_savedBills;
    for (int32_t j = first; j < m_newCount; ++j) {
        std::unique_ptr<CBill> copy(new (std::nothrow) CBill);
        if (copy == nullptr)
            continue;
        copy->CopyFrom(*m_order.BuildBill(0, j));
        const int32_t result = RunDiscountSelection(*copy, SettlementMode::OpenBill, j);
        // Giving up ends the whole operation for quick service and for deliveries in dispatch
        // mode. Elsewhere it only ends the questions, and the bills are still printed and saved.
        if (result == -1) {
            if (IsQuickKind() || (m_order.IsDelivery() && g_deliverySettings.IsDispatchMode() != 0))
                return false;
            break;
        }
        m_changedHere[j] = true;
    }
    return true;
}

// Prints the bills added in this run, or all of them after a remake. Quick-service kinds print
// nothing here.
void CSeparation::PrintNewBills() {
    if (IsQuickKind())
        return;
    // WriteBillRecords may have replaced these marks, so the ones left after the last reprint are
    // put back before anything is printed.
    RestoreFramePrints();
    OrderScreenArea& area = m_order.ScreenArea();
    for (int32_t j = 0; j < m_newCount; ++j) {
        if (j < m_savedBills && !m_remake)
            continue;
        CBill* built = m_order.BuildBill(0, j);
        if (m_changedHere[j] && built->GetDiscountNumber() != 0)
            g_discountTable.PrintAuthorizationForm(
                built->GetServiceType(), built->GetTableNumber(), built->GetDiscountAmount(),
                static_cast<int16_t>(built->GetEmployeeNumber()), built->GetDiscountNumber(),
                built->GetBillNumber(), 0.0, built, nullptr);
        if (area.recorderSkip != 0)
            continue;
        Lists lists;
        for (int32_t k = 0; k < kRefs && m_w.redistribution[j][k] != 0; ++k) {
            const int32_t earlier = m_w.redistribution[j][k] - 1;
            lists.invoices[lists.count] = m_w.invoiceNumbers[earlier];
            lists.times[lists.count] = m_savedPrintTime[earlier];
            lists.amounts[lists.count] = m_savedPrintAmount[earlier];
            ++lists.count;
        }
        // The rows already listed are passed as the starting count, so further invoices are added
        // behind them. Narrow comes after this because it converts the finished list.
        lists.count = m_order.CollectEarlierInvoices(j, lists.count, lists.invoices, lists.times,
                                                     lists.amounts, 2);
        lists.Narrow();
        if (!m_order.IsDelivery()) {
            if (g_settings.IsOption258Clear()) {
                built = m_order.BuildBill(0, j);
                // The flag is set on the built bill before the copy, so that the bill being
                // printed carries it too.
                built->SetDetailedFlag(m_w.detailed[j]);
                CBill& print = m_order.GetPrintBill();
                print.CopyFrom(*built);
                PrintBill(print, j, 0, kPrintKindNew, 0, lists.count, lists.invoices, lists.times,
                          lists.amountsF);
            }
        } else if (built->HasBillableLine()) {
            const int32_t copies = g_deliverySettings.GetByte4Index();
            for (int32_t k = 0; k <= copies; ++k) {
                // Each copy of a new delivery bill starts from a print count of 0. The kind passed
                // to PrintBill is what tells the first print from the copies.
                m_d.SetBillByte(j, P::kPrintCount, 0);
                built = m_order.BuildBill(0, j);
                CBill& print = m_order.GetPrintBill();
                print.CopyFrom(*built);
                PrintBill(print, j, 0, k == 0 ? kPrintKindNew : kPrintKindCopy, 0, lists.count,
                          lists.invoices, lists.times, lists.amountsF);
            }
        }
    }
    SaveFramePrints();
}

// Sends the order to the server. Quick-service modes 5 and 6 are not saved here, and plain quick
// service only with option 6 bit 4.
void CSeparation::Save() {
    if (m_order.IsQuickServiceMode6() || m_order.IsQuickServiceMode5())
        return;
    const bool plainQuick = m_order.IsQuickService();
    if (plainQuick && !g_settings.IsOption6Bit4())
        return;
    // The order carries mode 7 for the length of the call and is set to mode 2 afterwards, whether
    // or not it was saved.
    if (plainQuick)
        m_d.SetOrderMode(7);
    // The bills are compacted as the server holds them: only once saved.
    if (m_order.PutTable(0, 0) != 0)
        m_order.CompactBills();
    if (plainQuick)
        m_d.SetOrderMode(2);
}

// Decides whether the run ends here or goes on to settlement, and with which bills. Save has to
// come first, because it may compact the records the settle loop reads.
int32_t CSeparation::HandOver() {
    const bool tableKind = m_order.IsNewTableOrder() || m_order.IsExistingTableOrder() ||
                           m_order.IsExistingRunningBill();
    // With option 10 set, a table order that has just received new bills stops here, so the bills
    // can be paid later. Direct settlement, or a run that made no new bill, goes on.
    if (tableKind && m_directFlag == 0 && !g_settings.IsOption10Clear() &&
        !(m_newCount <= m_savedBills && !m_remake))
        return 0;
    if (m_order.IsDeliveryMode3(1))
        return RunPrintAndSettleLoop(m_order, -1, m_savedBills, 0, m_w.changed);
    if (m_directInvoice >= 1) {
        const int32_t r = RunPrintAndSettleLoop(m_order, m_directInvoice, 0, 0, nullptr);
        // Of the loop's results only 100 to 199 are passed on: 150 stays 150, and 5 becomes 0.
        return r >= 100 && r <= 199 ? r : 0;
    }
    return RunPrintAndSettleLoop(m_order, -1, 0, 1, nullptr);
}

// Runs the steps in an order they depend on: the old bills stay in the records until
// WriteBillRecords, so comparing, numbering and redistribution come before it. Printing needs the
// finished records, and saving follows so that the print marks are stored as well.
int32_t CSeparation::Run() {
    OrderScreenArea& area = m_order.ScreenArea();
    m_directFlag = area.directSettlement;
    m_directInvoice = area.directSettlementInvoice;
    // The request is read once and cleared, so that a later run of the separation does not settle
    // directly by mistake.
    area.directSettlement = 0;
    area.directSettlementInvoice = 0;
    // The copy is taken before anything changes. Exit after a remake restores the order from it,
    // and CompareRemake takes the earlier-invoice table from it.
    if (m_order.GetScratchBuffer() != nullptr)
        std::memcpy(m_order.GetScratchBuffer(), m_d.Bytes(), COrderDocument::kDataSize);
    // Member numbers left on the bills are dropped when neither the settings, the order nor the
    // club options make use of them. This has to happen before SaveBills copies them.
    if (!g_settings.IsOption14Bit4() && area.memberInvoice == 0 &&
        g_clubMember.IsOptionByte51Set() == 0)
        for (int32_t b = 0; b < kBills; ++b)
            m_d.SetBillInt16(b, R::kMemberNumber, 0);
    m_mayRemake = g_employeeTable.ProfileAllows36(g_employeeTable.GetCurrent());
    SaveBills();
    BuildSeatList();
    if (m_seats == 0) {
        if (!IsQuickKind())
            ShowMessageRes(kResOrderEmpty, -1);
        return 0;
    }
    Decide();
    PrepareLists();
    HandleChangedDeliveryBills();
    ReprintChangedBills();
    if (m_proceed && !GroupSeats())
        return 0;
    AskTipAfterGrouping();
    CompareRemake();
    NumberInvoices();
    RecordRedistribution();
    WriteBillRecords();
    if (!SelectDiscounts())
        return 0;
    PrintNewBills();
    Save();
    return HandOver();
}

} // namespace

// Returns 0 when the workspace cannot be allocated, with the order untouched. The workspace
// outlives the separation, which only holds a reference to it. A member of 1 or more is put on the
// bills written in this run.
int32_t RunBillSeparationScreen(COrderDocument& order, int32_t member) {
    std::unique_ptr<SeparationWorkspace> workspace(new (std::nothrow) SeparationWorkspace);
    if (workspace == nullptr)
        return 0;
    CSeparation separation(order, member, *workspace);
    return separation.Run();
}
