// The order document's records of earlier invoices (seat references, line
// references with their table, and the bill reference table) and the
// compaction of its bills. Members of COrderDocument kept with the billing
// code that prints and separates bills.
#include "base/Numbers.h"
#include "delivery/DeliverySettings.h"
#include "order/OrderDocument.h"

#include <cstring>

namespace {

using D = OrderDataRecord;
using L = OrderLineBlock;
using R = OrderBillRecord;

// Capacity of the three parallel arrays the callers pass (invoices, times, amounts).
// StoreBillReferences reads all 100 places without a count, so shorter arrays would be read past
// their end.
constexpr int32_t kListSize = 100;
// Bounds both tables: the one that line references point into and the bill reference table.
constexpr int32_t kReferences = D::kReferences;

// An earlier invoice: its number, print time and amount.
struct Reference {
    int32_t invoice;
    int32_t time;
    float amount;

    // All three fields must agree, so the same invoice number with another print time or amount
    // counts as a different print. The exact float comparison suits values copied unchanged from
    // the records.
    bool operator==(const Reference& other) const {
        return invoice == other.invoice && time == other.time && amount == other.amount;
    }
};

// The bill's own last print, from its record.
Reference OwnPrint(const D& d, int32_t bill) {
    return {d.GetBillInt32(bill, R::kInvoiceNumber), d.GetBillInt32(bill, R::kValue353),
            d.GetBillFloat(bill, R::kAmount357)};
}

// The stored float is widened to double, which is exact, so an amount that Append wrote is found
// again. A double that no float can represent never matches.
bool IsListed(const Reference& r, int32_t n, const int32_t* invoices, const int32_t* times,
              const double* amounts) {
    for (int32_t i = 0; i < n; ++i)
        if (invoices[i] == r.invoice && times[i] == r.time &&
            amounts[i] == static_cast<double>(r.amount))
            return true;
    return false;
}

// Does not check for room: the caller must have tested n < kListSize. n is advanced here.
void Append(const Reference& r, int32_t& n, int32_t* invoices, int32_t* times, double* amounts) {
    invoices[n] = r.invoice;
    times[n] = r.time;
    amounts[n] = r.amount;
    ++n;
}

// The fields of one entry of the bill reference table.
size_t RefValueAt(int32_t i) {
    return D::kBillRefValue + 4 * static_cast<size_t>(i);
}
size_t RefAmountAt(int32_t i) {
    return D::kBillRefAmount + 4 * static_cast<size_t>(i);
}
size_t RefTimeAt(int32_t i) {
    return D::kBillRefTime + 4 * static_cast<size_t>(i);
}
// The owner column has one byte per entry, unlike the 4-byte columns above. It holds the bill's
// index + 1, so that 0 can mean a free entry.
size_t RefOwnerAt(int32_t i) {
    return D::kBillRefOwner + static_cast<size_t>(i);
}

// Removes entry i of the bill reference table: the following entries move
// down by one and the last is cleared.
void RemoveTableEntry(D& d, int32_t i) {
    uint8_t* bytes = d.Bytes();
    // Number of entries behind i. For the last entry it is 0: nothing moves and only the clearing
    // below takes effect. All four columns must move together, or an amount would end up beside
    // another invoice's number.
    const size_t tail = static_cast<size_t>(kReferences - 1 - i);
    std::memmove(bytes + RefValueAt(i), bytes + RefValueAt(i + 1), 4 * tail);
    std::memmove(bytes + RefAmountAt(i), bytes + RefAmountAt(i + 1), 4 * tail);
    std::memmove(bytes + RefTimeAt(i), bytes + RefTimeAt(i + 1), 4 * tail);
    std::memmove(bytes + RefOwnerAt(i), bytes + RefOwnerAt(i + 1), tail);
    d.SetInt32(RefValueAt(kReferences - 1), 0);
    d.SetFloat(RefAmountAt(kReferences - 1), 0);
    d.SetInt32(RefTimeAt(kReferences - 1), 0);
    d.SetUInt8(RefOwnerAt(kReferences - 1), 0);
}

// Removes every entry of the bill reference table that owner holds.
void RemoveOwnedEntries(D& d, uint8_t owner) {
    // After a removal i stays, because the next entry has moved into its place. owner must not be
    // 0: the cleared last entry has owner 0, so the loop would then never end.
    for (int32_t i = 0; i < kReferences;) {
        if (d.GetUInt8(RefOwnerAt(i)) == owner)
            RemoveTableEntry(d, i);
        else
            ++i;
    }
}

// Removes seat reference e of the bill: the following ones move down.
void RemoveSeatReference(D& d, int32_t bill, int32_t e) {
    // Keeps the references packed at the front; the place freed at the end becomes 0, which stands
    // for no reference.
    for (int32_t k = e; k + 1 < R::kEntries; ++k)
        d.SetBillEntry(bill, k, d.GetBillEntry(bill, k + 1));
    d.SetBillEntry(bill, R::kEntries - 1, 0);
}

// Removes bill record b: the following records move down, the last is cleared.
void RemoveBillRecord(D& d, int32_t b) {
    uint8_t* bytes = d.Bytes();
    std::memmove(bytes + D::BillAt(b), bytes + D::BillAt(b + 1),
                 static_cast<size_t>(R::kSize) * static_cast<size_t>(D::kBills - 1 - b));
    std::memset(bytes + D::BillAt(D::kBills - 1), 0, R::kSize);
}

// Moves the lines of block b after line l up by one place; the last line
// is left for the caller to clear.
void ShiftLinesUp(D& d, int32_t b, int32_t l) {
    // A block stores its lines by column, so each column is moved separately with its own element
    // width. A per-line column missing from this table would stay behind and belong to the wrong
    // line after a shift.
    static constexpr struct {
        size_t column;
        size_t width;
    } kColumns[] = {{L::kLineItem, 2},       {L::kLinePacked, 1}, {L::kLinePrice, 4},
                    {L::kLineQuantity, 4},   {L::kLineName, 1},   {L::kLineFlags, 1},
                    {L::kLineSettledRef, 1}, {L::kLineFlags2, 1}};
    uint8_t* bytes = d.Bytes();
    for (const auto& c : kColumns) {
        const size_t at = D::LineAt(b, c.column, l, c.width);
        std::memmove(bytes + at, bytes + at + c.width,
                     c.width * static_cast<size_t>(L::kLines - 1 - l));
    }
}

} // namespace

// Appends the earlier prints found on the bill's seats and lines behind the count entries already
// listed, and returns the new count. It also consumes them: the seat prints and line references
// are cleared on the way, so a second call no longer finds them.
int32_t COrderDocument::CollectEarlierInvoices(int32_t bill, int32_t count, int32_t* invoices,
                                               int32_t* times, double* amounts, int32_t mode) {
    // With unusable arguments the list and the document stay untouched, and the count given comes
    // back.
    if (bill < 0 || bill >= kBills || count < 0 || count > kListSize || invoices == nullptr ||
        times == nullptr || amounts == nullptr)
        return count;
    D& d = Live();
    const Reference own = OwnPrint(d, bill);
    int32_t n = count;
    for (int32_t e = 0; e < R::kEntries; ++e) {
        // Only the last three digits name the seat, 1-based: 2003 gives 3, hence block 2. An empty
        // entry (0) and an exact multiple of 1000 give 0 and are skipped.
        const int32_t seatRef = d.GetBillEntry(bill, e) % 1000;
        if (seatRef < 1 || seatRef > kBlocks)
            continue;
        const int32_t seat = seatRef - 1;
        const size_t block = D::BlockAt(seat);
        const Reference seatPrint = {d.GetInt32(block + L::kSettledId),
                                     d.GetInt32(block + L::kSettledTime),
                                     d.GetFloat(block + L::kSettledAmount)};
        // A valid time is what marks a seat as holding a print. The bill's own print is left out
        // here, since mode decides about it at the end. The seat is cleared whether or not its
        // print was added, so one met when the list is full is not kept.
        if (IsValidTime(seatPrint.time) != 0) {
            if (!(seatPrint == own) && n < kListSize &&
                !IsListed(seatPrint, n, invoices, times, amounts))
                Append(seatPrint, n, invoices, times, amounts);
            d.SetInt32(block + L::kSettledTime, 0);
            d.SetFloat(block + L::kSettledAmount, 0);
            d.SetInt32(block + L::kSettledId, 0);
        }
        for (int32_t l = 0; l < kLines; ++l) {
            // A 1-based index into the table of settled references; 0 means the line has none.
            // Only the line's number is reset below: the table entry stays, as other lines can
            // carry the same number.
            const int32_t r = d.GetLineSettledRef(seat, l);
            if (r < 1 || r > kReferences)
                continue;
            const size_t i = static_cast<size_t>(r - 1);
            const Reference lineRef = {d.GetInt32(D::kSettledRefId + 4 * i),
                                       d.GetInt32(D::kSettledRefTime + 4 * i),
                                       d.GetFloat(D::kSettledRefAmount + 4 * i)};
            // Several lines may lead to the same print; IsListed lets it in once.
            if (IsValidTime(lineRef.time) != 0 && n < kListSize && !(lineRef == own) &&
                !IsListed(lineRef, n, invoices, times, amounts))
                Append(lineRef, n, invoices, times, amounts);
            d.SetLineSettledRef(seat, l, 0);
        }
    }
    // Mode 1 adds the bill's own print in any case, mode 2 only when the seats or lines brought
    // something new, other modes never. With mode 2 and count 0, two prints found make the own
    // print the third entry; none found leaves the list empty.
    if ((mode == 1 || (mode == 2 && n > count)) && IsValidTime(own.time) != 0 && n < kListSize &&
        !IsListed(own, n, invoices, times, amounts))
        Append(own, n, invoices, times, amounts);
    return n;
}

// Replaces what the table holds for the bill: its old entries go first, which also makes their
// places free for the new ones.
int32_t COrderDocument::StoreBillReferences(int32_t bill, const int32_t* invoices,
                                            const int32_t* times, const double* amounts) {
    if (invoices == nullptr || times == nullptr || amounts == nullptr || bill < 0 || bill >= kBills)
        return 0;
    D& d = Live();
    const auto owner = static_cast<uint8_t>(bill + 1);
    RemoveOwnedEntries(d, owner);
    int32_t free = 0;
    // There is no count: an entry without a valid time is passed over, so the caller must leave
    // unused places with an invalid time.
    for (int32_t k = 0; k < kListSize; ++k) {
        if (IsValidTime(times[k]) == 0)
            continue;
        // The search need not restart at 0 for the next invoice: places before free are taken, and
        // the one just written now has an owner.
        while (free < kReferences && d.GetUInt8(RefOwnerAt(free)) != 0)
            ++free;
        if (free >= kReferences)
            break; // the table is full: the rest is dropped
        d.SetUInt8(RefOwnerAt(free), owner);
        d.SetInt32(RefValueAt(free), invoices[k]);
        d.SetInt32(RefTimeAt(free), times[k]);
        d.SetFloat(RefAmountAt(free), static_cast<float>(amounts[k]));
    }
    return 1;
}

// Copies the bill's entries to the front of the arrays in table order. The number found is not
// returned and the places behind stay as they were, so the caller must clear the arrays beforehand
// to see where the entries end.
int32_t COrderDocument::LoadBillReferences(int32_t bill, int32_t* invoices, int32_t* times,
                                           double* amounts) {
    if (invoices == nullptr || times == nullptr || amounts == nullptr)
        return 0;
    const D& d = Live();
    int32_t n = 0;
    for (int32_t i = 0; i < kReferences && n < kListSize; ++i) {
        // A bill index out of range matches no entry; the result is still 1, with nothing written.
        if (bill < 0 || bill >= kBills || d.GetUInt8(RefOwnerAt(i)) != bill + 1)
            continue;
        invoices[n] = d.GetInt32(RefValueAt(i));
        times[n] = d.GetInt32(RefTimeAt(i));
        amounts[n] = d.GetFloat(RefAmountAt(i));
        ++n;
    }
    return 1;
}

void COrderDocument::ClearBillReferenceTable() {
    uint8_t* bytes = Live().Bytes();
    std::memset(bytes + D::kBillRefValue, 0, 4 * kReferences);
    std::memset(bytes + D::kBillRefAmount, 0, 4 * kReferences);
    std::memset(bytes + D::kBillRefTime, 0, 4 * kReferences);
    std::memset(bytes + D::kBillRefOwner, 0, kReferences);
}

int32_t COrderDocument::RemoveEmptyLines() {
    D& d = Live();
    // Whether seat b has a line with a quantity at index from or later.
    auto seatHasQuantityFrom = [this](int32_t b, int32_t from) {
        for (int32_t l = from; l < kLines; ++l)
            if (HasQuantity(b, l))
                return true;
        return false;
    };
    // 1. Lines without a quantity go, in the seats that have one.
    for (int32_t b = 0; b < kBlocks; ++b) {
        // A seat with no quantity at all keeps its lines as they are; step 2 removes the
        // references to it.
        if (!seatHasQuantityFrom(b, 0))
            continue;
        for (int32_t l = 0; l < kLines && seatHasQuantityFrom(b, l);) {
            if (HasQuantity(b, l)) {
                ++l;
                continue;
            }
            ShiftLinesUp(d, b, l);
            // The shift leaves the last line standing twice, so its old place must be emptied.
            DeleteLine(b, kLines - 1, 0, nullptr);
        }
    }
    // 2. References to seats without a quantity go from the bills in use.
    for (int32_t bill = 0; bill < kBills; ++bill) {
        if (!IsBillUsed(bill, 0))
            continue;
        for (int32_t e = 0; e < R::kEntries;) {
            const int32_t ref = d.GetBillEntry(bill, e);
            // Only plain references 1..999 are tested; 0 and those from 1000 up stay. A number
            // beyond the last seat is clamped and judged by the last seat.
            if (ref >= 1 && ref <= 999 &&
                !seatHasQuantityFrom(ClampInt(0, ref - 1, kBlocks - 1), 0))
                RemoveSeatReference(d, bill, e);
            else
                ++e;
        }
    }
    // 3. Bill records not in use go, up to the last bill in use.
    for (int32_t bill = 0; bill < kBills; ++bill) {
        bool usedAfter = false;
        for (int32_t later = bill + 1; later < kBills && !usedAfter; ++later)
            usedAfter = IsBillUsed(later, 0);
        // Unused records behind the last used bill stay in place. This also guarantees that the
        // loop below ends, since a used record will move into this position.
        if (!usedAfter)
            break;
        while (!IsBillUsed(bill, 0)) {
            RemoveBillRecord(d, bill);
            if (IsBillUsed(bill, 0))
                break;
        }
    }
    return 1;
}

// Packs the document, drops settled seats together with the bills they leave empty, then takes
// what remains as already sent. The last step must follow the packing, because sent quantities are
// kept by seat and line position.
int32_t COrderDocument::CompactBills() {
    RemoveEmptyLines();
    D& d = Live();
    // In delivery mode 3 with a regular name the settled seats stay, and only the sent state below
    // is renewed.
    if (!(IsDeliveryMode3(1) && HasRegularName())) {
        for (int32_t k = 0; k < kBlocks; ++k) {
            if (g_deliverySettings.IsByte32Two() != 0)
                d.SetBillByte(k, R::kFlags,
                              static_cast<uint8_t>(d.GetBillByte(k, R::kFlags) & ~0x01));
            if (d.GetBlockUsed(k) <= 3000)
                continue;
            // The seat's bill was settled: the seat and every reference to it go.
            std::memset(d.Bytes() + D::BlockAt(k), 0, L::kSize);
            for (int32_t bill = 0; bill < kBills; ++bill) {
                if (!IsBillUsed(bill, 0))
                    continue;
                for (int32_t e = 0; e < R::kEntries;) {
                    const int32_t ref = d.GetBillEntry(bill, e);
                    // Unlike RemoveEmptyLines, this matches references in every thousand: for k =
                    // 2 both 3 and 2003 go, as 2002 % 1000 is 2.
                    if (ref != 0 && (ref - 1) % 1000 == k)
                        RemoveSeatReference(d, bill, e);
                    else
                        ++e;
                }
            }
            // Then the bills left without a seat, and their reference entries;
            // the later bills' entries follow their bills down.
            for (int32_t bill = 0; bill < kBills; ++bill) {
                bool usedFromHere = false;
                for (int32_t later = bill; later < kBills && !usedFromHere; ++later)
                    usedFromHere = IsBillUsed(later, 0);
                if (!usedFromHere)
                    break;
                while (!IsBillUsed(bill, 0)) {
                    RemoveBillRecord(d, bill);
                    // Must come before the renumbering: the next bill's entries are about to take
                    // this same owner number and would be removed too. Removing bill 1 deletes the
                    // entries of owner 2, then 3 becomes 2 and 4 becomes 3.
                    RemoveOwnedEntries(d, static_cast<uint8_t>(bill + 1));
                    for (int32_t i = 0; i < kReferences; ++i) {
                        const uint8_t owner = d.GetUInt8(RefOwnerAt(i));
                        if (owner > bill + 1)
                            d.SetUInt8(RefOwnerAt(i), static_cast<uint8_t>(owner - 1));
                    }
                    // With no used bill left from here on, every further removal would bring up
                    // another unused record and the loop would not end.
                    bool more = false;
                    for (int32_t later = bill; later < kBills && !more; ++later)
                        more = IsBillUsed(later, 0);
                    if (!more)
                        break;
                }
            }
        }
    }
    // 3. Nothing is new to the server any more.
    m_modified = 0;
    std::memset(m_store->orderMessage, 0, sizeof m_store->orderMessage);
    Store& s = *m_store;
    std::memset(s.lineCount, 0, sizeof s.lineCount);
    s.sentQuantity.Clear();
    s.comboUsedQuantity.Clear();
    for (int32_t b = 0; b < kBlocks; ++b)
        for (int32_t l = 0; l < kLines; ++l)
            if (HasQuantity(b, l)) {
                // The lines were packed above, so the count is also the index of the seat's first
                // empty line.
                ++s.lineCount[b];
                s.sentQuantity.Row(b)[l] = d.GetLineQuantity(b, l);
            }
    return 1;
}
