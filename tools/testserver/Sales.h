#pragma once
// The sales the test server has recorded: one entry per settled invoice (a
// table's bill saved with its payments, a closed bill or a recalled invoice
// sent back), as the readings, the drawer summary and the invoice lists
// count them. Kept in the durable store, keyed by invoice number, so that a
// bill sent again replaces what it was.
#include "Store.h"

#include <cstdint>
#include <vector>

class BillWireRecord;
class CSession;
class CSettings;
class COrderDocument;
class OrderDataRecord;
class ReadingRecord;
class VoidLogRecord;

struct SaleRecord {
    static constexpr int32_t kSlots = 5;
    // The order of recording, 1 upward: a shift, a drawer or a day counts the
    // sales recorded after its start, whatever the server's clock says.
    int32_t sequence = 0;
    int32_t invoice = 0;
    int32_t time = 0;
    int16_t employee = 0;
    int16_t table = 0;
    int16_t guests = 0;
    int16_t station = 0;
    float subtotal = 0; // the lines before taxes, where known
    uint8_t modes[kSlots] = {};
    float amounts[kSlots] = {};

    float Paid() const;
};

// Records a sale over the one of its invoice number; a sale paid nothing is
// forgotten (its payments were voided).
void RecordSale(const SaleRecord& sale);
std::vector<SaleRecord> RecordedSales();
// The sequence of the last sale recorded (0 before any): what a shift, a
// drawer or a day closed or opened now starts after.
int32_t LastSaleSequence();
// Takes the next sequence for something else a shift or a day counts (a
// movement, a void, an order taken).
int32_t TakeSaleSequence();
// Adds the sales of employee (-1: everyone) recorded after sequence `after`
// (up to `until`) to a reading: the amounts and counts by payment mode, the total, the
// subtotal, the customers, an invoice and payment entry each, and from
// their figures the items sold, the divisions' quantities and amounts, the
// taxes, the tips by tip line and the employee's charged tips.
void AddSalesToReading(ReadingRecord& reading, int32_t employee, int32_t after,
                       int32_t until = INT32_MAX);
// Money moved between an employee's payment modes outside a sale: a
// paid-in's slots, a payment transfer (a paid-out, an employee deposit, the
// surplus booked at a close of shift). Numbered in the sales' order, so that
// a drawer started after it does not count it. Amounts of 0 are skipped.
void RecordMovement(int32_t employee, const uint8_t* modes, const float* amounts, int32_t count);
// The amounts by payment mode (40) of employee's sales and movements after
// `after`.
void SalesByMode(int32_t employee, int32_t after, double* amounts, int32_t modes);
// The sale a closed bill's wire record carries, its cash net of the change
// given back (the tip counts in what is due as settings' tip line says).
SaleRecord SaleOfRecord(const BillWireRecord& record, int32_t station, const CSettings& settings);
// A closed bill sent in wire form: its sale, with its item lines and taxes.
void RecordClosedBill(const BillWireRecord& record, int32_t station, const CSettings& settings);
// Takes the change given back off a sale's payments: what they pay beyond
// `due` (the bill's total, its tip due included), when the mode of the last
// payment gives change, off that payment first and then off the ones before
// it whose modes give change. The drawer keeps only what it did not give
// back, and so do the readings and the drawer summary.
void TakeOffChange(SaleRecord& sale, double due);
// The tip a tender reported (a bill's payment adjustment) that its payments
// paid on top of what is due; none when it is the tip line's tip due, which
// the settlement keeps there too.
double TenderTip(double adjustment, double tipDue);
double TenderTipOfRecord(const BillWireRecord& record, const CSettings& settings);
// Takes the change given back off a sale's payments (TakeOffChange, on what
// is due with the tender's tip), then the tender's tip, from the last
// payment back: the readings count the bill as sold and the tip as the
// employee's charged tip.
void TakeOffChangeAndTip(SaleRecord& sale, double due, double tip);
// Keeps the tender's tip of an invoice (0 forgets it).
void RecordTenderTip(int32_t invoice, double tip);

// A line of a sale, as the readings and the statistics count it: an item,
// or the answer `item` (its code) of popup `popup` - 1.
struct SaleLine {
    uint16_t item = 0;
    float quantity = 0;
    float amount = 0;
    uint8_t popup = 0;
};
// The item lines, the five taxes and the tip of a sale (a table's bill
// names its tip line but carries no tip amount: the server computes it),
// kept beside it by invoice.
struct SaleFigures {
    float taxes[5] = {};
    uint8_t tipLine = 0; // 1..5, 0 none
    float tip = 0;
    std::vector<SaleLine> lines;
};
void RecordSaleFigures(int32_t invoice, const SaleFigures& figures);
// The price level (0..3) a bill of the order is priced at, as the
// terminal's bill is: the bill's own (1..levels), else the order's (1..4),
// else the first. bill -1 names the order's.
int32_t BillPriceLevel(const OrderDataRecord& d, int32_t bill, int32_t levels);
// The lines with a quantity of a seat as a sale counts them: a line's own
// price when it was entered by hand, a popup answer at what the sample's
// popup charges for it among its run of answers, else the sample item's
// price at `level` and the line's price mode; times the quantity.
std::vector<SaleLine> PricedSeatLines(const OrderDataRecord& d, int32_t block, int32_t level);
// An order in its received form, unpacked into the one document the
// server's requests share (they are answered one at a time).
COrderDocument& UnpackedOrder(const std::vector<uint8_t>& received);
// Adds to a statistics record ("BIGREADING", 180,355 bytes) the sales
// recorded after sequence `after`: per employee and per time-slot group of
// the sample's time slots, the amounts and units by major division and in
// all, and an hourly group's seats, averages and balance.
void AddSalesToStatistics(uint8_t* record, int32_t after);

// The sale sequence the employee's shift starts after: that of its last
// close, 0 before any (CmdReadings.cpp).
int32_t ShiftStart(int32_t employee);

// The closed invoices by number (CmdInvoices.cpp).
serverstore::CTopic& KeptInvoices();

// The settings the server hands the terminals: the sample's, with the
// control file's "settings-byte" lines (CmdDownload.cpp).
void BuildServedSettings(const CSession& session, CSettings& settings);

// Every bill of a saved order (its received form) that has an invoice
// number and payments becomes a sale and a closed invoice, so that a table
// settled on a terminal can be recalled, reprinted and read.
// A bill without a time of its own is dated now. A bill's tip is that of
// its tip line at the rate of settings, as the terminal's bill computes it.
// headerOwner is the owner the save's request header names (the order's
// owner before a cashier's save put the cashier in its place): the
// statistics count the bills' sales for that employee.
void RecordSettledBills(const std::vector<uint8_t>& received, int32_t station, int32_t now,
                        const CSettings& settings, int32_t headerOwner = -1);

// Voids, cancellations and the orders taken, as the readings count them
// (Voids.cpp). Each is numbered in the sales' order, so that a shift or a
// day counts those after its start, by the employee who owns the order or
// the bill.
// The void log of an order: each entry one void of its quantity (either
// sign) at its price.
void RecordVoidLog(const VoidLogRecord& log);
// The order of a voided table, in its received form: each line with a
// quantity on a seat not settled is a void. The number of seats voided.
int32_t RecordVoidedOrder(const std::vector<uint8_t>& received, int32_t employee);
// A closed invoice voided (sent back without payments after it was paid
// `paid`), and a bill left after its call number was given, whose amount the
// request does not carry: cancelled transactions.
void RecordCancelled(int32_t employee, float amount);
// An order taken at `time` (its opening time): the first and last order of a
// reading. key names the order, so that each counts once, at its first save.
void RecordOrderTaken(int64_t key, int32_t employee, int32_t time);
// Adds to a reading the voids and cancelled transactions of employee (-1:
// everyone) recorded after `after` (up to `until`), and when any order was taken since,
// sets the times of the first and last.
void AddVoidsToReading(ReadingRecord& reading, int32_t employee, int32_t after,
                       int32_t until = INT32_MAX);
