// The voids, the cancelled transactions and the orders taken, as the
// readings count them. Kept in the durable store and numbered in the sales'
// order, so that a shift or a day counts those recorded after its start.
#include "Sales.h"
#include "Store.h"

#include "manager/ReadingRecord.h"
#include "order/OrderDocument.h"
#include "tables/VoidLogRecord.h"

#include <cmath>

namespace {

// Stored as raw bytes and read back by ValueOf, which takes a row only when its size equals this
// struct's. The fields fill 16 bytes with no gaps, so a change of layout leaves rows already in a
// store skipped, or misread if the size stays the same.
struct VoidEntry {
    static constexpr uint8_t kVoid = 0;
    static constexpr uint8_t kCancelled = 1;
    int32_t sequence = 0;
    int32_t count = 0;
    float amount = 0;
    int16_t employee = 0;
    uint8_t kind = kVoid;
    uint8_t unused = 0;
};

// Kept as raw bytes like VoidEntry, under the same rule for its layout. The sequence places the
// order in a reading's range; the time only feeds the first and last order.
struct OrderTaken {
    int32_t sequence = 0;
    int32_t time = 0;
    int16_t employee = 0;
    int16_t unused = 0;
};

// The voids and cancellations, by their sequence.
serverstore::CTopic& Voids() {
    // Without a seed function the topic starts empty in a new store.
    static serverstore::CTopic voids("voids", nullptr);
    return voids;
}

// The orders taken, by the key their recorder gives.
serverstore::CTopic& OrdersTaken() {
    static serverstore::CTopic orders("orders-taken", nullptr);
    return orders;
}

// A count of zero or less returns before a sequence is taken, so an empty void leaves no row. The
// sequence is both the row's key and a field of the entry, and the row is committed with the
// request's other changes.
void Record(uint8_t kind, int32_t employee, int32_t count, double amount) {
    if (count <= 0)
        return;
    VoidEntry entry;
    entry.sequence = TakeSaleSequence();
    entry.count = count;
    entry.amount = static_cast<float>(amount);
    entry.employee = static_cast<int16_t>(employee);
    entry.kind = kind;
    Voids().Put(entry.sequence, serverstore::BytesOf(entry));
}

// The range leaves out after and includes until: with after 10 and until 12, sequences 11 and 12
// count and 10 does not. A negative wanted takes every employee.
bool Counts(int32_t sequence, int32_t employee, int32_t wanted, int32_t after, int32_t until) {
    return sequence > after && sequence <= until && (wanted < 0 || employee == wanted);
}

} // namespace

void RecordVoidLog(const VoidLogRecord& log) {
    const int32_t count = ReadingRecord::Bounded(log.GetCount(), VoidLogRecord::kEntries);
    double amount = 0;
    int32_t voids = 0;
    for (int32_t i = 0; i < count; ++i) {
        const float quantity = log.GetEntryQuantity(i);
        if (quantity == 0.0f)
            continue;
        // The quantity's sign is dropped: -2 at a price of 3.5 adds 7. The entry still counts as
        // one void, not two.
        amount += std::fabs(static_cast<double>(quantity)) * log.GetEntryPrice(i);
        ++voids;
    }
    // The owner's sales lost the lines; an order without owner is the
    // employee's who voided them.
    const int16_t owner = log.GetInt16(VoidLogRecord::kOwner);
    Record(VoidEntry::kVoid,
           owner >= 0 && owner != OrderDataRecord::kNoOwner
               ? owner
               : log.GetInt16(VoidLogRecord::kEmployee),
           voids, amount);
}

// Returns the number of unsettled seats that had at least one priced line, not the number of
// voided lines. With none, nothing is recorded and the result is 0.
int32_t RecordVoidedOrder(const std::vector<uint8_t>& received, int32_t employee) {
    const OrderDataRecord& d = UnpackedOrder(received).LiveData();
    double amount = 0;
    int32_t voids = 0;
    int32_t seats = 0;
    for (int32_t b = 0; b < OrderDataRecord::kBlocks; ++b) {
        // A settled seat was sold, not voided.
        if (d.GetBlockUsed(b) >= OrderDataRecord::kSettledMark)
            continue;
        const std::vector<SaleLine> lines = PricedSeatLines(d, b, BillPriceLevel(d, -1, 4));
        for (const SaleLine& line : lines)
            amount += line.amount;
        voids += static_cast<int32_t>(lines.size());
        seats += lines.empty() ? 0 : 1;
    }
    const int16_t owner = d.GetOwnerEmployee();
    Record(VoidEntry::kVoid, owner != OrderDataRecord::kNoOwner ? owner : employee, voids, amount);
    return seats;
}

// The count is fixed at 1, so a cancellation is stored even when its amount is zero.
void RecordCancelled(int32_t employee, float amount) {
    Record(VoidEntry::kCancelled, employee, 1, amount);
}

// The first call for a key wins: a later one changes neither the time, the employee nor the
// sequence.
void RecordOrderTaken(int64_t key, int32_t employee, int32_t time) {
    if (OrdersTaken().Find(key) != nullptr)
        return;
    OrderTaken order;
    order.sequence = TakeSaleSequence();
    order.time = time;
    order.employee = static_cast<int16_t>(employee);
    OrdersTaken().Put(key, serverstore::BytesOf(order));
}

// Adds to the totals already in r, so a second call for the same range would count its voids
// twice.
void AddVoidsToReading(ReadingRecord& r, int32_t employee, int32_t after, int32_t until) {
    using R = ReadingRecord;
    for (const auto& [key, bytes] : Voids().All()) {
        VoidEntry entry;
        if (!serverstore::ValueOf(bytes, &entry) ||
            !Counts(entry.sequence, entry.employee, employee, after, until))
            continue;
        if (entry.kind == VoidEntry::kVoid) {
            r.SetInt16(R::kVoidCount,
                       static_cast<int16_t>(r.GetInt16(R::kVoidCount) + entry.count));
            r.SetDouble(R::kVoidTotal, r.GetDouble(R::kVoidTotal) + entry.amount);
        } else {
            r.SetDouble(R::kCancelledCount, r.GetDouble(R::kCancelledCount) + entry.count);
            r.SetDouble(R::kCancelledTotal, r.GetDouble(R::kCancelledTotal) + entry.amount);
        }
    }
    int32_t first = 0;
    int32_t last = 0;
    for (const auto& [key, bytes] : OrdersTaken().All()) {
        OrderTaken order;
        if (!serverstore::ValueOf(bytes, &order) ||
            !Counts(order.sequence, order.employee, employee, after, until))
            continue;
        // Zero means no order seen yet. Times 900, 845, 930 give first 900, 845, 845 and last 900,
        // 900, 930.
        first = first == 0 || order.time < first ? order.time : first;
        last = order.time > last ? order.time : last;
    }
    // With no order in the range, r keeps the order times it had.
    if (first != 0) {
        r.SetInt32(R::kFirstOrder, first);
        r.SetInt32(R::kLastOrder, last);
    }
}
