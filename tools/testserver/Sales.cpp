#include "Sales.h"

#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"
#include "manager/ReadingRecord.h"
#include "order/OrderDocument.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleReading.h"

#include <cstring>
#include <memory>

namespace {

serverstore::CTopic& Sales() {
    static serverstore::CTopic sales("sales", nullptr);
    return sales;
}

// The movements, by their sequence; each kept as a sale of no invoice.
serverstore::CTopic& Movements() {
    static serverstore::CTopic movements("money-movements", nullptr);
    return movements;
}

std::vector<SaleRecord> Records(serverstore::CTopic& topic) {
    std::vector<SaleRecord> out;
    for (const auto& [key, bytes] : topic.All()) {
        if (bytes.size() != sizeof(SaleRecord))
            continue;
        out.emplace_back();
        std::memcpy(&out.back(), bytes.data(), sizeof(SaleRecord));
    }
    return out;
}

int32_t NextSequence() {
    const int32_t next = LastSaleSequence() + 1;
    serverstore::SetNumber("sale-sequence", next);
    return next;
}

// The sample's items, to price the lines of a settled order: a line
// carries its own price only when it was entered by hand.
CItemTable& SampleItems() {
    static std::unique_ptr<CItemTable> table;
    if (table == nullptr) {
        table = std::make_unique<CItemTable>();
        BuildSampleItems(*table);
    }
    return *table;
}

} // namespace

float SaleRecord::Paid() const {
    float paid = 0;
    for (float amount : amounts)
        paid += amount;
    return paid;
}

int32_t LastSaleSequence() {
    return static_cast<int32_t>(serverstore::Number("sale-sequence", 0));
}

void RecordSale(const SaleRecord& sale) {
    if (sale.invoice <= 0)
        return;
    if (sale.Paid() == 0.0f) {
        Sales().Erase(sale.invoice);
        return;
    }
    SaleRecord kept = sale;
    const serverstore::Bytes* before = Sales().Find(sale.invoice);
    if (before != nullptr && before->size() == sizeof(SaleRecord)) {
        // A bill sent again keeps its place.
        std::memcpy(&kept.sequence, before->data(), sizeof kept.sequence);
    } else {
        kept.sequence = NextSequence();
    }
    Sales().Put(sale.invoice, serverstore::BytesOf(kept));
}

void AddSalesToReading(ReadingRecord& r, int32_t employee, int32_t after) {
    using R = ReadingRecord;
    for (const SaleRecord& sale : RecordedSales()) {
        if (sale.sequence <= after || (employee >= 0 && sale.employee != employee))
            continue;
        for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
            if (sale.amounts[s] == 0.0f || sale.modes[s] >= R::kModeSlots)
                continue;
            const size_t amount = R::kModeAmounts + 8 * static_cast<size_t>(sale.modes[s]);
            const size_t count = R::kModeCounts + 2 * static_cast<size_t>(sale.modes[s]);
            r.SetDouble(amount, r.GetDouble(amount) + sale.amounts[s]);
            r.SetInt16(count, static_cast<int16_t>(r.GetInt16(count) + 1));
            const int32_t payments = r.GetPaymentCount();
            if (payments < R::kPaymentSlots)
                SetReadingPayment(r, payments, sale.modes[s], sale.amounts[s], sale.invoice);
        }
        r.SetDouble(R::kTotal, r.GetDouble(R::kTotal) + sale.Paid());
        r.SetDouble(R::kSubTotal, r.GetDouble(R::kSubTotal) + sale.subtotal);
        r.SetInt16(R::kCustomers, static_cast<int16_t>(r.GetInt16(R::kCustomers) + sale.guests));
        const int32_t invoices = r.GetInvoiceCount();
        if (invoices < R::kInvoiceSlots)
            SetReadingInvoice(r, invoices, sale.invoice, sale.Paid(), 0, sale.table);
    }
}

void RecordMovement(int32_t employee, const uint8_t* modes, const float* amounts, int32_t count) {
    SaleRecord move;
    move.employee = static_cast<int16_t>(employee);
    int32_t used = 0;
    for (int32_t i = 0; i < count && used < SaleRecord::kSlots; ++i) {
        if (amounts[i] == 0.0f)
            continue;
        move.modes[used] = modes[i];
        move.amounts[used] = amounts[i];
        ++used;
    }
    if (used == 0)
        return;
    move.sequence = NextSequence();
    Movements().Put(move.sequence, serverstore::BytesOf(move));
}

void SalesByMode(int32_t employee, int32_t after, double* amounts, int32_t modes) {
    std::vector<SaleRecord> records = RecordedSales();
    const std::vector<SaleRecord> moves = Records(Movements());
    records.insert(records.end(), moves.begin(), moves.end());
    for (const SaleRecord& record : records) {
        if (record.sequence <= after || (employee >= 0 && record.employee != employee))
            continue;
        for (int32_t s = 0; s < SaleRecord::kSlots; ++s)
            if (record.modes[s] < modes)
                amounts[record.modes[s]] += record.amounts[s];
    }
}

std::vector<SaleRecord> RecordedSales() {
    return Records(Sales());
}

SaleRecord SaleOfRecord(const BillWireRecord& record, int32_t station) {
    using W = BillWireRecord;
    SaleRecord sale;
    sale.invoice = record.GetBillNumber();
    sale.time = record.GetInt32(W::kTime);
    sale.employee = record.GetInt16(W::kEmployee);
    sale.table = record.GetInt16(W::kTableNumber);
    sale.guests = record.GetInt16(W::kGuestCount);
    sale.station = static_cast<int16_t>(station);
    sale.subtotal = record.GetFloat(W::kSubtotal);
    for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
        sale.modes[s] = record.GetUInt8(W::kPaymentMode + s);
        sale.amounts[s] = record.GetFloat(W::kPaymentAmount + 4 * static_cast<size_t>(s));
    }
    return sale;
}

void RecordSettledBills(const std::vector<uint8_t>& received, int32_t station, int32_t now) {
    // One document serves every save: the server answers one request at a
    // time, and the document is large.
    static const auto order = std::make_unique<COrderDocument>(true);
    order->UnpackOrder(received.data(), static_cast<int32_t>(received.size()));
    const OrderDataRecord& d = order->LiveData();
    for (int32_t b = 0; b < OrderDataRecord::kBills; ++b) {
        const int32_t invoice = d.GetBillInt32(b, OrderBillRecord::kInvoiceNumber);
        if (invoice <= 0 || d.GetBillEntry(b, 0) == 0)
            continue;
        SaleRecord sale;
        sale.invoice = invoice;
        sale.time = d.GetBillInt32(b, OrderBillRecord::kTime);
        if (sale.time <= 0)
            sale.time = now;
        const int16_t owner = d.GetOwnerEmployee();
        sale.employee = owner != OrderDataRecord::kNoOwner ? owner : d.GetLastEmployee();
        sale.table = static_cast<int16_t>(order->GetTableNumber());
        sale.station = static_cast<int16_t>(station);
        for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
            sale.modes[s] = d.GetBillPaymentMode(b, s);
            sale.amounts[s] = d.GetBillPaymentAmount(b, s);
        }
        // The money taken counts in the readings as soon as the bill is
        // saved with it; the bill becomes a closed invoice once its seats
        // are marked settled (3000 added to their references).
        RecordSale(sale);
        if (sale.Paid() == 0.0f || d.GetBillEntry(b, 0) < 3000)
            continue;
        // The closed invoice: the bill's seats' lines, priced from the sample's
        // items at the line's price mode, and its payments.
        auto bill = std::make_unique<CBill>();
        bill->Clear();
        BillDataBlock& out = bill->Data();
        out.SetBillNumber(invoice);
        out.SetEmployee(sale.employee);
        out.SetTableNumber(sale.table);
        out.SetTime(sale.time);
        out.SetStationNumber(static_cast<uint8_t>(station));
        int32_t lines = 0;
        float subtotal = 0;
        for (int32_t e = 0; e < OrderBillRecord::kEntries; ++e) {
            const int32_t entry = d.GetBillEntry(b, e);
            if (entry == 0)
                break;
            if (entry < 0 || entry == OrderBillRecord::kEntryWithoutLines || entry % 1000 == 0)
                continue;
            const int32_t block = entry % 1000 - 1;
            if (block < 0 || block >= OrderDataRecord::kBlocks)
                continue;
            for (int32_t l = 0; l < OrderLineBlock::kLines && lines < BillDataBlock::kLines; ++l) {
                const float quantity = d.GetLineQuantity(block, l);
                if (quantity == 0.0f)
                    continue;
                const uint16_t id = d.GetLineItem(block, l);
                float price = d.GetLinePrice(block, l);
                if ((d.GetLineFlags(block, l) & OrderLineBlock::kFlagOwnPrice) == 0) {
                    CSaleItem item;
                    SampleItems().GetItem(id, item);
                    price = item.GetPrice(0, d.GetLinePacked(block, l) % 8);
                }
                out.SetLineItemId(lines, id);
                out.SetLineQuantity(lines, quantity);
                out.SetLineAmount(lines, price * quantity);
                out.SetLineSecondAmount(lines, price * quantity);
                subtotal += price * quantity;
                ++lines;
            }
        }
        out.SetSubtotal(subtotal);
        sale.subtotal = subtotal;
        for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
            out.SetPaymentMode(s, sale.modes[s]);
            out.SetPaymentAmount(s, sale.amounts[s]);
            out.SetPaymentReference(s, d.GetBillPaymentRef(b, s));
        }
        out.SetClosedMarker(1);
        bill->Normalize();
        auto wire = std::make_unique<BillWireRecord>();
        CBill::ConvertWireRecord(*bill, *wire, 0);
        KeptInvoices().Put(
            invoice, serverstore::Bytes(wire->Bytes(), wire->Bytes() + BillWireRecord::kSize));
        RecordSale(sale);
    }
}
