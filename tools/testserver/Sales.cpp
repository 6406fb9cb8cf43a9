#include "Sales.h"

#include "CmdCatalogueEdit.h"

#include "SampleTables.h"
#include "base/Numbers.h"
#include "billing/Bill.h"
#include "billing/BillWireRecord.h"
#include "billing/PaymentModeTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/PopupTable.h"
#include "catalogue/SaleItem.h"
#include "catalogue/TaxTable.h"
#include "data/Settings.h"
#include "manager/ReadingRecord.h"
#include "manager/StatisticsRecords.h"
#include "order/OrderDocument.h"
#include "sampledata/SampleBilling.h"
#include "sampledata/SampleItems.h"
#include "sampledata/SampleReading.h"
#include "sampledata/SampleStatistics.h"
#include "sampledata/SampleTaxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

namespace {

// The keys of the orders taken as bills closed whole (by invoice), beside
// those of the tables (by number and opening time).
constexpr int64_t kClosedBillOrders = int64_t{1} << 48;

// True when a seat of the order holds a line with a quantity.
bool HasOrderLines(const OrderDataRecord& d) {
    for (int32_t b = 0; b < OrderDataRecord::kBlocks; ++b)
        for (int32_t l = 0; l < OrderLineBlock::kLines; ++l)
            if (d.GetLineQuantity(b, l) != 0.0f)
                return true;
    return false;
}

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

// The server's items (the sample's as the stations changed them) price the
// lines of a settled order (a line carries its own price only when it was
// entered by hand) and give their divisions and taxes, at the server's
// divisions and the sample's tax rates.
CTaxTable& SampleTaxes() {
    return Kept<CTaxTable, BuildSampleTaxes>();
}

CPopupTable& SamplePopups() {
    return Kept<CPopupTable, BuildSamplePopups>();
}

CPaymentModeTable& SamplePaymentModes() {
    return Kept<CPaymentModeTable, BuildSamplePaymentModes>();
}

// The lines, taxes and tip of each sale, by invoice: five float taxes, the
// uint8 tip line (1..5, 0 none) and float tip, then per line its uint16
// item, float quantity, float amount and uint8 popup (a popup answer's
// popup + 1, 0 for an item).
serverstore::CTopic& Figures() {
    static serverstore::CTopic figures("sale-figures", nullptr);
    return figures;
}

// The discount of a bill closed whole, by invoice: the uint8 discount
// number (1..29) and the float amount (the subtotal at the bill's rate).
serverstore::CTopic& Discounts() {
    static serverstore::CTopic discounts("sale-discounts", nullptr);
    return discounts;
}

// The tip a tender reported beside a sale's payments (what they paid on top
// of the bill), by invoice: the employee's tip, not a sale.
serverstore::CTopic& TenderTips() {
    static serverstore::CTopic tips("sale-tender-tips", nullptr);
    return tips;
}

// The employee whose sale a bill is in the statistics, by invoice, when it
// is not the sale's own employee (a cashier settled another's order).
serverstore::CTopic& SaleOwners() {
    static serverstore::CTopic owners("sale-owners", nullptr);
    return owners;
}

int32_t StatisticsEmployeeOf(const SaleRecord& sale) {
    int16_t owner = 0;
    const serverstore::Bytes* bytes = SaleOwners().Find(sale.invoice);
    if (bytes != nullptr && serverstore::ValueOf(*bytes, &owner))
        return owner;
    return sale.employee;
}

float TenderTipOfSale(int32_t invoice) {
    float tip = 0;
    const serverstore::Bytes* bytes = TenderTips().Find(invoice);
    if (bytes != nullptr)
        serverstore::ValueOf(*bytes, &tip);
    return tip;
}

constexpr size_t kDiscountBytes = 1 + sizeof(float);

constexpr size_t kTaxBytes = 5 * sizeof(float);
constexpr size_t kHeadBytes = kTaxBytes + 1 + sizeof(float);
constexpr size_t kLineBytes = 11;

SaleFigures FiguresOf(int32_t invoice) {
    SaleFigures figures;
    const serverstore::Bytes* bytes = Figures().Find(invoice);
    if (bytes == nullptr || bytes->size() < kHeadBytes)
        return figures;
    std::memcpy(figures.taxes, bytes->data(), kTaxBytes);
    figures.tipLine = (*bytes)[kTaxBytes];
    std::memcpy(&figures.tip, bytes->data() + kTaxBytes + 1, sizeof figures.tip);
    for (size_t at = kHeadBytes; at + kLineBytes <= bytes->size(); at += kLineBytes) {
        SaleLine line;
        std::memcpy(&line.item, bytes->data() + at, 2);
        std::memcpy(&line.quantity, bytes->data() + at + 2, 4);
        std::memcpy(&line.amount, bytes->data() + at + 6, 4);
        line.popup = (*bytes)[at + 10];
        figures.lines.push_back(line);
    }
    return figures;
}

// The sample item of a line, or for a popup answer the pseudo item its
// popup makes (its division and taxes).
void ItemOfLine(const SaleLine& line, CSaleItem& item) {
    if (line.popup == 0) {
        ServedItems().GetItem(line.item, item);
        return;
    }
    item.SetFromPopupChoice(&SamplePopups(), line.popup - 1,
                            CPopupTable::GetQualifierOfCode(line.item),
                            CPopupTable::GetChoiceOfCode(line.item) - 1);
}

// The division of a line's item, -1 for an item the sample does not hold.
int32_t DivisionOf(const SaleLine& line) {
    CSaleItem item;
    ItemOfLine(line, item);
    if (!item.IsLoaded())
        return -1;
    const int32_t division = item.GetDivision();
    return division >= 0 && division < ReadingRecord::kDivisionSlots ? division : -1;
}

// The major division (0..7) of a line's item, -1 for none.
int32_t MajorDivisionOf(const SaleLine& line) {
    const int32_t division = DivisionOf(line);
    if (division < 0 || division >= CDivisionTable::kCount)
        return -1;
    const int32_t major = ServedDivisions().Record(division).GetBigDivision();
    return major >= 0 && major < 8 ? major : -1;
}

// The taxes of a table's bill from its lines at the sample's rates: each tax
// on the lines of the items it applies to, a tax on taxes also on the lower
// taxes of those lines, within the tax's thresholds. Discounts, tips and
// taxes included in the prices are not counted: the order's bills carry none
// of them to the server.
void ComputeTaxes(const std::vector<SaleLine>& lines, float* taxes) {
    CTaxTable& table = SampleTaxes();
    double base[CTaxTable::kCount] = {};
    double pair[CTaxTable::kCount][CTaxTable::kCount] = {};
    for (const SaleLine& line : lines) {
        CSaleItem item;
        ItemOfLine(line, item);
        if (!item.IsLoaded())
            continue;
        for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
            if (!item.IsTaxedBy(t, 0))
                continue;
            base[t] += line.amount;
            for (int32_t k = 0; k < t; ++k)
                if (item.IsTaxedBy(k, 0))
                    pair[t][k] += line.amount;
        }
    }
    for (int32_t t = 0; t < CTaxTable::kCount; ++t) {
        double taxBase = base[t];
        if (table.IsDefined(t) && table.IsFlag01Clear(t))
            for (int32_t k = 0; k < t; ++k)
                if (table.IsDefined(k))
                    taxBase += table.ComputeTax(k, pair[t][k], 0, 1);
        taxes[t] = 0;
        if (table.IsDefined(t) && (table.Record(t).GetFlags() & TaxRecord::kFlagIncluded) == 0)
            taxes[t] = static_cast<float>(table.ComputeTax(t, taxBase, 1, 0));
    }
}

// The time-slot group of a time of day, -1 outside every slot of the
// sample's time slots.
int32_t TimeSlotGroup(int32_t time) {
    static uint8_t slots[kSampleTimeSlotBlockSize];
    static bool built = false;
    if (!built) {
        BuildSampleTimeSlots(slots);
        built = true;
    }
    const time_t at = time;
    tm local{};
    if (localtime_r(&at, &local) == nullptr)
        return -1;
    const int32_t minute = local.tm_hour * 60 + local.tm_min;
    const int32_t count = static_cast<int8_t>(slots[1000]);
    for (int32_t slot = 0; slot < count && slot < 200; ++slot) {
        int16_t start = 0;
        int16_t end = 0;
        std::memcpy(&start, slots + 2 * slot, 2);
        std::memcpy(&end, slots + 400 + 2 * slot, 2);
        if (minute >= start && minute < end)
            return static_cast<int8_t>(slots[800 + slot]);
    }
    return -1;
}

// Value v of a row of a statistics block (row kRows: its totals row).
uint8_t* StatAt(uint8_t* record, int32_t block, int32_t row, int32_t v) {
    return record + block + (row * BigReadingRecord::kValues + v) * 8;
}

double GetStat(uint8_t* record, int32_t block, int32_t row, int32_t v) {
    double value = 0;
    std::memcpy(&value, StatAt(record, block, row, v), 8);
    return value;
}

void SetStat(uint8_t* record, int32_t block, int32_t row, int32_t v, double value) {
    std::memcpy(StatAt(record, block, row, v), &value, 8);
}

// Adds amount to value v of a row and of its block's totals row.
void AddStat(uint8_t* record, int32_t block, int32_t row, int32_t v, double amount) {
    for (const int32_t r : {row, BigReadingRecord::kRows})
        SetStat(record, block, r, v, GetStat(record, block, r, v) + amount);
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

int32_t TakeSaleSequence() {
    const int32_t next = LastSaleSequence() + 1;
    serverstore::SetNumber("sale-sequence", next);
    return next;
}

void RecordSale(const SaleRecord& sale) {
    if (sale.invoice <= 0)
        return;
    if (sale.Paid() == 0.0f) {
        Sales().Erase(sale.invoice);
        Figures().Erase(sale.invoice);
        Discounts().Erase(sale.invoice);
        TenderTips().Erase(sale.invoice);
        SaleOwners().Erase(sale.invoice);
        return;
    }
    SaleRecord kept = sale;
    const serverstore::Bytes* before = Sales().Find(sale.invoice);
    if (before != nullptr && before->size() == sizeof(SaleRecord)) {
        // A bill sent again keeps its place.
        std::memcpy(&kept.sequence, before->data(), sizeof kept.sequence);
    } else {
        kept.sequence = TakeSaleSequence();
    }
    Sales().Put(sale.invoice, serverstore::BytesOf(kept));
}

namespace {

// A sale's lines and taxes in a reading: an item entry per item (one entry
// gathers an item's lines), its division's quantity and amount, the taxes.
void AddFiguresToReading(ReadingRecord& r, const SaleFigures& figures) {
    using R = ReadingRecord;
    for (int32_t t = 0; t < R::kTaxSlots; ++t) {
        const size_t at = R::kTaxAmounts + 8 * static_cast<size_t>(t);
        r.SetDouble(at, r.GetDouble(at) + figures.taxes[t]);
    }
    // Tip line n (1..5) is entry 210 + n of the amount table.
    if (figures.tipLine >= 1 && figures.tipLine <= 5) {
        const size_t at = R::kAmountTable + 4 * static_cast<size_t>(210 + figures.tipLine);
        r.SetFloat(at, r.GetFloat(at) + figures.tip);
    }
    for (const SaleLine& line : figures.lines) {
        const int32_t division = DivisionOf(line);
        if (division >= 0) {
            const size_t quantity = R::kDivisionQuantities + 8 * static_cast<size_t>(division);
            const size_t amount = R::kDivisionAmounts + 8 * static_cast<size_t>(division);
            r.SetDouble(quantity, r.GetDouble(quantity) + line.quantity);
            r.SetDouble(amount, r.GetDouble(amount) + line.amount);
        }
        const int32_t count = r.GetItemCount();
        int32_t entry = 0;
        while (entry < count) {
            const ReadingItemEntry e = r.GetItem(entry);
            if (e.numberPlusOne == line.item + 1 && e.feeFlag == 0 &&
                e.popupFlag == (line.popup != 0 ? 1 : 0))
                break;
            ++entry;
        }
        if (entry == count) {
            if (count >= R::kItemSlots)
                continue;
            SetReadingItem(r, entry, line.item, 0, 0, 0, line.popup != 0 ? 1 : 0);
        }
        const size_t at = R::kItems + static_cast<size_t>(ReadingItemEntry::kSize * entry);
        r.SetFloat(at + 2, r.GetFloat(at + 2) + line.amount);
        r.SetFloat(at + 6, r.GetFloat(at + 6) + line.quantity);
    }
}

} // namespace

void AddSalesToReading(ReadingRecord& r, int32_t employee, int32_t after, int32_t until) {
    using R = ReadingRecord;
    for (const SaleRecord& sale : RecordedSales()) {
        if (sale.sequence <= after || sale.sequence > until ||
            (employee >= 0 && sale.employee != employee))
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
        AddFiguresToReading(r, FiguresOf(sale.invoice));
        // A tender's tip is the employee's charged tip (entry employee of the
        // amount table).
        const float tip = TenderTipOfSale(sale.invoice);
        if (tip != 0.0f && sale.employee >= 0 && sale.employee < 200) {
            const size_t at = R::kAmountTable + 4 * static_cast<size_t>(sale.employee);
            r.SetFloat(at, r.GetFloat(at) + tip);
        }
        // Discount number n is entry n of the discounts (entry 0 is the
        // general discount, which a bill does not name).
        const serverstore::Bytes* discount = Discounts().Find(sale.invoice);
        if (discount != nullptr && discount->size() == kDiscountBytes && (*discount)[0] >= 1 &&
            (*discount)[0] < R::kDiscountSlots) {
            float amount = 0;
            std::memcpy(&amount, discount->data() + 1, sizeof amount);
            const size_t at = R::kDiscountAmounts + 8 * static_cast<size_t>((*discount)[0]);
            const size_t count = R::kDiscountCounts + 2 * static_cast<size_t>((*discount)[0]);
            r.SetDouble(at, r.GetDouble(at) + amount);
            r.SetInt16(count, static_cast<int16_t>(r.GetInt16(count) + 1));
        }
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
    move.sequence = TakeSaleSequence();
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

void RecordSaleFigures(int32_t invoice, const SaleFigures& figures) {
    serverstore::Bytes bytes(kHeadBytes + kLineBytes * figures.lines.size());
    std::memcpy(bytes.data(), figures.taxes, kTaxBytes);
    bytes[kTaxBytes] = figures.tipLine;
    std::memcpy(bytes.data() + kTaxBytes + 1, &figures.tip, sizeof figures.tip);
    size_t at = kHeadBytes;
    for (const SaleLine& line : figures.lines) {
        std::memcpy(bytes.data() + at, &line.item, 2);
        std::memcpy(bytes.data() + at + 2, &line.quantity, 4);
        std::memcpy(bytes.data() + at + 6, &line.amount, 4);
        bytes[at + 10] = line.popup;
        at += kLineBytes;
    }
    Figures().Put(invoice, bytes);
}

void AddSalesToStatistics(uint8_t* record, int32_t after) {
    using B = BigReadingRecord;
    std::vector<bool> hours(B::kRows, false);
    for (const SaleRecord& sale : RecordedSales()) {
        if (sale.sequence <= after)
            continue;
        const int32_t employee = StatisticsEmployeeOf(sale);
        const bool byEmployee = employee >= 0 && employee < B::kRows;
        const int32_t group = TimeSlotGroup(sale.time);
        const bool byHour = group >= 0 && group < B::kRows;
        for (const SaleLine& line : FiguresOf(sale.invoice).lines) {
            const int32_t major = MajorDivisionOf(line);
            if (byEmployee) {
                if (major >= 0) {
                    AddStat(record, B::kSalesPerEmployee, employee, major, line.amount);
                    AddStat(record, B::kUnitsPerEmployee, employee, major, line.quantity);
                }
                AddStat(record, B::kSalesPerEmployee, employee, 8, line.amount);
                AddStat(record, B::kUnitsPerEmployee, employee, 8, line.quantity);
            }
            if (byHour) {
                if (major >= 0)
                    AddStat(record, B::kHourlyUnits, group, major, line.quantity);
                AddStat(record, B::kHourlyUnits, group, 8, line.quantity);
                AddStat(record, B::kHourlyActivity, group, 0, line.quantity);
                AddStat(record, B::kHourlyActivity, group, 4, line.amount);
            }
        }
        if (byHour) {
            AddStat(record, B::kHourlyActivity, group, 2, sale.guests);
            hours[static_cast<size_t>(group)] = true;
        }
    }
    // The averages and the balance of the hours sold in, and of the totals
    // when any was, follow their sales; worked time and payroll stay.
    hours.push_back(std::find(hours.begin(), hours.end(), true) != hours.end());
    for (int32_t row = 0; row <= B::kRows; ++row) {
        if (!hours[static_cast<size_t>(row)])
            continue;
        const double units = GetStat(record, B::kHourlyActivity, row, 0);
        const double seats = GetStat(record, B::kHourlyActivity, row, 2);
        const double sales = GetStat(record, B::kHourlyActivity, row, 4);
        SetStat(record, B::kHourlyActivity, row, 1, units != 0 ? sales / units : 0);
        SetStat(record, B::kHourlyActivity, row, 3, seats != 0 ? sales / seats : 0);
        SetStat(record, B::kHourlyActivity, row, 8,
                sales - GetStat(record, B::kHourlyActivity, row, 6));
    }
}

namespace {

// The tip a bill adds to what is due: its tip when its tip line (1..5) says
// the tip is added to the amount due; a bill without a tip line adds none.
double TipDue(const CSettings& settings, uint8_t tipLine, double tip) {
    if (tipLine < 1 || tipLine > 5)
        return 0;
    return settings.IsTipFlag1(tipLine - 1) ? tip : 0;
}

// The discount of a bill closed whole: its subtotal at its discount rate, to
// the cent.
double DiscountOf(const BillWireRecord& record) {
    return RoundMoney(static_cast<double>(record.GetFloat(BillWireRecord::kSubtotal)) *
                      record.GetFloat(BillWireRecord::kDiscountRate));
}

} // namespace

double TenderTip(double adjustment, double tipDue) {
    // The settlement's all-cash run keeps the tip line's tip due there: its
    // tip line counts it already.
    if (adjustment < 0.005 || std::fabs(adjustment - tipDue) < 0.005)
        return 0;
    return RoundMoney(adjustment);
}

void TakeOffChangeAndTip(SaleRecord& sale, double due, double tip) {
    TakeOffChange(sale, due + tip);
    double rest = tip;
    for (int32_t s = SaleRecord::kSlots - 1; s >= 0 && rest > 0.0; --s) {
        if (sale.amounts[s] <= 0.0f)
            continue;
        const double taken = std::min(rest, static_cast<double>(sale.amounts[s]));
        sale.amounts[s] = static_cast<float>(RoundMoney(sale.amounts[s] - taken));
        rest = RoundMoney(rest - taken);
    }
}

void RecordTenderTip(int32_t invoice, double tip) {
    if (tip != 0.0)
        TenderTips().Put(invoice, serverstore::BytesOf(static_cast<float>(tip)));
    else
        TenderTips().Erase(invoice);
}

void TakeOffChange(SaleRecord& sale, double due) {
    double rest = due;
    int32_t last = 0;
    for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
        if (sale.amounts[s] == 0.0f)
            continue;
        rest -= sale.amounts[s];
        last = s;
    }
    const CPaymentModeTable& modes = SamplePaymentModes();
    double change = -RoundMoney(rest);
    if (change < 0.009 || modes.GivesNoChange(sale.modes[last]))
        return;
    for (int32_t s = last; s >= 0 && change > 0.0; --s) {
        if (sale.amounts[s] <= 0.0f || modes.GivesNoChange(sale.modes[s]))
            continue;
        const double taken = std::min(change, static_cast<double>(sale.amounts[s]));
        sale.amounts[s] = static_cast<float>(RoundMoney(sale.amounts[s] - taken));
        change = RoundMoney(change - taken);
    }
}

SaleRecord SaleOfRecord(const BillWireRecord& record, int32_t station, const CSettings& settings) {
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
    // What the bill came to, as the terminal's bill reckons it: the subtotal
    // less the discount, its taxes and the tip due.
    const double subtotal = RoundMoney(sale.subtotal);
    double taxes = 0;
    for (int32_t t = 0; t < CTaxTable::kCount; ++t)
        taxes += record.GetFloat(W::kTaxAmount + 4 * static_cast<size_t>(t));
    const double tipDue =
        TipDue(settings, record.GetUInt8(W::kTipLine), record.GetFloat(W::kTipAmount));
    const double due = subtotal - DiscountOf(record) + RoundMoney(taxes) + tipDue;
    TakeOffChangeAndTip(sale, due, TenderTipOfRecord(record, settings));
    return sale;
}

double TenderTipOfRecord(const BillWireRecord& record, const CSettings& settings) {
    using W = BillWireRecord;
    return TenderTip(
        record.GetFloat(W::kPaymentAdjustment),
        TipDue(settings, record.GetUInt8(W::kTipLine), record.GetFloat(W::kTipAmount)));
}

void RecordClosedBill(const BillWireRecord& record, int32_t station, const CSettings& settings) {
    using W = BillWireRecord;
    const SaleRecord sale = SaleOfRecord(record, station, settings);
    const bool known = Sales().Find(sale.invoice) != nullptr;
    RecordSale(sale);
    if (sale.Paid() == 0.0f)
        return;
    RecordTenderTip(sale.invoice, TenderTipOfRecord(record, settings));
    std::vector<SaleLine> lines;
    for (int32_t l = 0; l < BillDataBlock::kLines; ++l) {
        SaleLine line;
        line.item = record.GetUInt16(W::kLineItemId + 2 * static_cast<size_t>(l));
        line.quantity = record.GetFloat(W::kLineQuantity + 4 * static_cast<size_t>(l));
        line.amount = record.GetFloat(W::kLineAmount + 4 * static_cast<size_t>(l));
        const uint8_t flags = record.GetUInt8(W::kLineFlags + static_cast<size_t>(l));
        if ((line.quantity == 0.0f && line.amount == 0.0f) || line.item >= 64000)
            continue;
        // A non-item line is a popup's answer, named by its code.
        if ((flags & BillDataBlock::kNonItemLine) != 0)
            line.popup = static_cast<uint8_t>(
                record.GetUInt8(W::kLinePopupNumber + static_cast<size_t>(l)) + 1);
        lines.push_back(line);
    }
    SaleFigures figures;
    for (int32_t t = 0; t < 5; ++t)
        figures.taxes[t] = record.GetFloat(W::kTaxAmount + 4 * static_cast<size_t>(t));
    figures.tipLine = record.GetUInt8(W::kTipLine);
    figures.tip = record.GetFloat(W::kTipAmount);
    figures.lines = std::move(lines);
    RecordSaleFigures(sale.invoice, figures);
    // Its discount, under the discount it names.
    const uint8_t discount = record.GetUInt8(W::kDiscountNumber);
    const float amount = static_cast<float>(DiscountOf(record));
    if (discount >= 1 && discount <= 29 && amount != 0.0f) {
        serverstore::Bytes bytes(kDiscountBytes);
        bytes[0] = discount;
        std::memcpy(bytes.data() + 1, &amount, sizeof amount);
        Discounts().Put(sale.invoice, bytes);
    } else {
        Discounts().Erase(sale.invoice);
    }
    // A bill first closed whole (a quick-service order) is an order taken
    // too; a table's bill sent back was taken with its table.
    if (!known && sale.time > 0)
        RecordOrderTaken(kClosedBillOrders | static_cast<uint32_t>(sale.invoice), sale.employee,
                         sale.time);
}

int32_t BillPriceLevel(const OrderDataRecord& d, int32_t bill, int32_t levels) {
    if (bill >= 0 && bill < OrderDataRecord::kBills) {
        const int32_t own = static_cast<int8_t>(d.GetBillByte(bill, OrderBillRecord::kPriceLevel));
        if (own >= 1 && own <= levels)
            return own - 1;
    }
    const int32_t order = d.GetPriceLevelByte();
    return order >= 1 ? std::min(order, 4) - 1 : 0;
}

std::vector<SaleLine> PricedSeatLines(const OrderDataRecord& d, int32_t block, int32_t level) {
    std::vector<SaleLine> lines;
    // The popup answers' charges, by line: each run of answers of one popup
    // is priced together, as the popup counts its free answers and minimum.
    double answers[OrderLineBlock::kLines] = {};
    for (int32_t l = 0; l < OrderLineBlock::kLines;) {
        if (d.GetLineQuantity(block, l) == 0.0f ||
            (d.GetLineFlags(block, l) & OrderLineBlock::kFlagPopupChoice) == 0) {
            ++l;
            continue;
        }
        const uint8_t popup = d.GetLineName(block, l);
        int32_t codes[CPopupTable::kCodes] = {};
        int32_t lineOf[CPopupTable::kCodes] = {};
        int32_t n = 0;
        for (; l < OrderLineBlock::kLines; ++l) {
            if (d.GetLineQuantity(block, l) == 0.0f)
                continue;
            if ((d.GetLineFlags(block, l) & OrderLineBlock::kFlagPopupChoice) == 0 ||
                d.GetLineName(block, l) != popup)
                break;
            codes[n] = d.GetLineItem(block, l);
            lineOf[n++] = l;
        }
        double results[CPopupTable::kCodes] = {};
        SamplePopups().EvaluateLine(popup, codes, results);
        for (int32_t k = 0; k < n; ++k)
            answers[lineOf[k]] = results[k];
    }
    for (int32_t l = 0; l < OrderLineBlock::kLines; ++l) {
        SaleLine line;
        line.quantity = d.GetLineQuantity(block, l);
        if (line.quantity == 0.0f)
            continue;
        line.item = d.GetLineItem(block, l);
        const uint8_t flags = d.GetLineFlags(block, l);
        double price = d.GetLinePrice(block, l);
        if ((flags & OrderLineBlock::kFlagPopupChoice) != 0 &&
            (flags & OrderLineBlock::kFlagOwnPrice) == 0) {
            line.popup = static_cast<uint8_t>(d.GetLineName(block, l) + 1);
            price = answers[l];
        } else if ((flags & OrderLineBlock::kFlagOwnPrice) == 0) {
            CSaleItem item;
            ServedItems().GetItem(line.item, item);
            price = item.GetPrice(level, std::min(d.GetLinePacked(block, l) % 8, 3));
        }
        line.amount = static_cast<float>(RoundMoney(price * line.quantity));
        lines.push_back(line);
    }
    return lines;
}

namespace {
// One document serves every request: the server answers one at a time, and
// the document is large. It is made as the server starts (its constructor
// reads no other object), so that its first touch of that memory is not in
// the first order a terminal saves.
const auto g_unpackedOrder = std::make_unique<COrderDocument>(true);
} // namespace

COrderDocument& UnpackedOrder(const std::vector<uint8_t>& received) {
    g_unpackedOrder->UnpackOrder(received.data(), static_cast<int32_t>(received.size()));
    return *g_unpackedOrder;
}

namespace {

// The tip of a table's bill: the lines of the items that count for tips (at
// their regular price under settings option 134 bit 1) at the rate of its
// tip line (1..5). No discount is taken off: the bill carries its discount
// as a number and an entered value, not as an amount.
float TipOfLines(const CSettings& settings, uint8_t tipLine, const std::vector<SaleLine>& lines) {
    double sum = 0;
    for (const SaleLine& line : lines) {
        // A popup answer is no item line on the bill: its amount counts.
        if (line.popup != 0) {
            sum += line.amount;
            continue;
        }
        CSaleItem item;
        ServedItems().GetItem(line.item, item);
        if (!item.IsLoaded() || !item.CountsForTip())
            continue;
        sum += settings.IsOption134Bit1() && !item.IsMiscItem()
                   ? RoundMoney(item.GetRegularPrice() * line.quantity)
                   : line.amount;
    }
    return static_cast<float>(RoundMoney(sum * settings.GetTipRate(tipLine - 1, 0)));
}

} // namespace

void RecordSettledBills(const std::vector<uint8_t>& received, int32_t station, int32_t now,
                        const CSettings& settings, int32_t headerOwner) {
    const COrderDocument* order = &UnpackedOrder(received);
    const OrderDataRecord& d = order->LiveData();
    // An order saved with lines is an order taken, at its opening time.
    const int16_t owner = d.GetOwnerEmployee();
    const int32_t taker = owner != OrderDataRecord::kNoOwner ? owner : d.GetLastEmployee();
    if (HasOrderLines(d)) {
        const int32_t opened = d.GetOpeningTime() > 0 ? d.GetOpeningTime() : now;
        RecordOrderTaken((static_cast<int64_t>(order->GetTableNumber()) << 32) |
                             static_cast<uint32_t>(opened),
                         taker, opened);
    }
    for (int32_t b = 0; b < OrderDataRecord::kBills; ++b) {
        const int32_t invoice = d.GetBillInt32(b, OrderBillRecord::kInvoiceNumber);
        if (invoice <= 0 || d.GetBillEntry(b, 0) == 0)
            continue;
        SaleRecord sale;
        sale.invoice = invoice;
        sale.time = d.GetBillInt32(b, OrderBillRecord::kTime);
        if (sale.time <= 0)
            sale.time = now;
        sale.employee = static_cast<int16_t>(taker);
        sale.table = static_cast<int16_t>(order->GetTableNumber());
        sale.station = static_cast<int16_t>(station);
        for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
            sale.modes[s] = d.GetBillPaymentMode(b, s);
            sale.amounts[s] = d.GetBillPaymentAmount(b, s);
        }
        // The bill's seats and their lines, priced from the sample's items
        // at the bill's price level and the line's price mode.
        const int32_t level = BillPriceLevel(d, b, settings.GetPriceLevelCount());
        std::vector<SaleLine> lines;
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
            // Each seat of the bill is a guest, as the terminal's bill counts
            // them.
            ++sale.guests;
            for (const SaleLine& line : PricedSeatLines(d, block, level)) {
                if (static_cast<int32_t>(lines.size()) >= BillDataBlock::kLines)
                    break;
                lines.push_back(line);
                subtotal += line.amount;
            }
        }
        sale.subtotal = subtotal;
        SaleFigures figures;
        ComputeTaxes(lines, figures.taxes);
        const uint8_t tipLine = d.GetBillByte(b, OrderBillRecord::kTipLine);
        if (tipLine >= 1 && tipLine <= 5) {
            figures.tipLine = tipLine;
            figures.tip = TipOfLines(settings, tipLine, lines);
        }
        figures.lines = lines;
        // The cash counts net of the change given back on the bill's total.
        double taxes = 0;
        for (const float tax : figures.taxes)
            taxes += tax;
        const double tipDue = TipDue(settings, figures.tipLine, figures.tip);
        const double tenderTip = TenderTip(d.GetBillFloat(b, OrderBillRecord::kAdjustment), tipDue);
        TakeOffChangeAndTip(sale, RoundMoney(subtotal) + RoundMoney(taxes) + tipDue, tenderTip);
        // The money taken counts in the readings as soon as the bill is
        // saved with it; the bill becomes a closed invoice once its seats
        // are marked settled (3000 added to their references).
        RecordSale(sale);
        if (sale.Paid() == 0.0f)
            continue;
        RecordTenderTip(invoice, tenderTip);
        // The statistics' employee: the order's owner the header names, when
        // it names one.
        if (headerOwner >= 0 && headerOwner < BigReadingRecord::kRows)
            SaleOwners().Put(invoice, serverstore::BytesOf(static_cast<int16_t>(headerOwner)));
        else
            SaleOwners().Erase(invoice);
        RecordSaleFigures(invoice, figures);
        if (d.GetBillEntry(b, 0) < 3000)
            continue;
        // The closed invoice: those lines and the bill's payments as handed
        // over (a recalled bill works its change out again).
        auto bill = std::make_unique<CBill>();
        bill->Clear();
        BillDataBlock& out = bill->Data();
        out.SetBillNumber(invoice);
        out.SetEmployee(sale.employee);
        out.SetTableNumber(sale.table);
        out.SetTime(sale.time);
        out.SetStationNumber(static_cast<uint8_t>(station));
        for (size_t l = 0; l < lines.size(); ++l) {
            const int32_t at = static_cast<int32_t>(l);
            out.SetLineItemId(at, lines[l].item);
            out.SetLineQuantity(at, lines[l].quantity);
            out.SetLineAmount(at, lines[l].amount);
            out.SetLineSecondAmount(at, lines[l].amount);
            if (lines[l].popup != 0) {
                out.SetLineFlags(at, BillDataBlock::kNonItemLine);
                out.SetLinePopupNumber(at, static_cast<uint8_t>(lines[l].popup - 1));
            }
        }
        out.SetSubtotal(subtotal);
        for (int32_t t = 0; t < CTaxTable::kCount; ++t)
            out.SetTaxAmount(t, figures.taxes[t]);
        out.SetTipLine(figures.tipLine);
        out.SetTipAmount(figures.tip);
        out.SetPaymentAdjustment(d.GetBillFloat(b, OrderBillRecord::kAdjustment));
        for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
            out.SetPaymentMode(s, sale.modes[s]);
            out.SetPaymentAmount(s, d.GetBillPaymentAmount(b, s));
            out.SetPaymentReference(s, d.GetBillPaymentRef(b, s));
        }
        out.SetClosedMarker(1);
        bill->Normalize();
        auto wire = std::make_unique<BillWireRecord>();
        CBill::ConvertWireRecord(*bill, *wire, 0);
        KeptInvoices().Put(
            invoice, serverstore::Bytes(wire->Bytes(), wire->Bytes() + BillWireRecord::kSize));
    }
}
