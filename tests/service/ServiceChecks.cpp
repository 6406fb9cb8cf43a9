#include "ServiceChecks.h"

#include "ServiceShare.h"
#include "billing/BillWireRecord.h"
#include "flows/SpoolMarkup.h"
#include "manager/DrawerRecords.h"
#include "manager/ReadingRecord.h"
#include "order/OrderWire.h"
#include "payments/EftRecords.h"
#include "payments/SmartCardRecords.h"
#include "sampledata/SampleBilling.h"
#include "testserver/CmdDrawers.h"
#include "testserver/RoomCharges.h"
#include "testserver/Sales.h"
#include "testserver/Store.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

namespace service {

namespace {

// The card numbers the cashier's scripts type and swipe.
const char* const kCardNumbers[] = {"4111111111111111", "6011000000001234"};

template <typename T> T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

int64_t Cents(double amount) {
    return std::llround(amount * 100.0);
}

struct Seat {
    int32_t number = 0;
    int16_t status = 0; // 3000 and above: settled
    std::map<int32_t, double> items;
    bool HasLines() const {
        for (const auto& [item, quantity] : items)
            if (quantity != 0)
                return true;
        return false;
    }
};

struct Bill {
    int32_t invoice = 0;
    std::vector<int32_t> seats;
};

struct StoredOrder {
    std::vector<Seat> seats;
    std::vector<Bill> bills;
    bool readable = true;
};

// The sections of an order's sent form as the store keeps it.
StoredOrder ReadOrder(const std::vector<uint8_t>& sent) {
    StoredOrder order;
    size_t p = static_cast<size_t>(orderwire::kSentHeaderSize);
    while (p < sent.size() && sent[p] == orderwire::kLineTag) {
        const size_t s = p + 1;
        const int32_t n = At<int16_t>(sent, s);
        if (n < 0 || s + static_cast<size_t>(orderwire::LineSectionSize(n)) > sent.size()) {
            order.readable = false;
            return order;
        }
        Seat seat;
        seat.number = At<int16_t>(sent, s + 2);
        seat.status = At<int16_t>(sent, s + 5 + 8 * static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            seat.items[At<uint16_t>(sent, s + 4 + 2 * static_cast<size_t>(i))] +=
                At<float>(sent, s + 4 + 4 * static_cast<size_t>(n) + 4 * static_cast<size_t>(i));
        order.seats.push_back(seat);
        p = s + static_cast<size_t>(orderwire::LineSectionSize(n));
    }
    while (p < sent.size() && sent[p] == orderwire::kBillTag) {
        const size_t s = p + 1;
        const int32_t c = At<int16_t>(sent, s);
        if (c < 0 || s + static_cast<size_t>(orderwire::BillSectionSize(c)) > sent.size()) {
            order.readable = false;
            return order;
        }
        Bill bill;
        bill.invoice = At<int32_t>(sent, s + 2);
        for (int32_t e = 0; e < c; ++e) {
            const int16_t entry = At<int16_t>(sent, s + 93 + 2 * static_cast<size_t>(e));
            if (entry > 0 && entry % 1000 != 0)
                bill.seats.push_back(entry % 1000 - 1);
        }
        order.bills.push_back(bill);
        p = s + static_cast<size_t>(orderwire::BillSectionSize(c));
    }
    order.readable = p < sent.size() && sent[p] == orderwire::kEndTag;
    return order;
}

bool FileHolds(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(text) != std::string::npos;
}

// A message of the terminal (Latin-1) as UTF-8, for the report.
std::string Utf8(const std::string& latin1) {
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// What the checks count of an item's lines: their number, or for the
// weighed item their weight in grams (a weighed line's quantity is its
// weight in kilos).
int32_t Units(int32_t item, float quantity) {
    if (item == SampleWeighedItem().id)
        return static_cast<int32_t>(std::lround(quantity * 1000.0));
    return static_cast<int32_t>(std::lround(quantity));
}

// Units as the checks say them: a number of lines, or a weight.
std::string Count(int32_t item, int32_t units) {
    if (item != SampleWeighedItem().id)
        return std::to_string(units);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f kg", units / 1000.0);
    return text;
}

// "N lines of item I", or the weight of the weighed item's lines.
std::string Amount(int32_t item, int32_t units) {
    return Count(item, units) + (item == SampleWeighedItem().id ? "" : " lines") + " of item " +
           std::to_string(item);
}

std::string TableName(int32_t key) {
    return "table " + std::to_string(key - 100);
}

// Whether a step works on a table (by key): the one it opens, or the one
// it moves it to.
bool OnTable(const Step& step, int32_t key) {
    return TableKey(step.table) == key || (step.moveTo != 0 && TableKey(step.moveTo) == key);
}

// The table a step ran on: the plan's, or the one its party stayed on when
// its move did not go through.
int32_t RanOn(const Step& step, const RunResult& run) {
    const int32_t table = run.steps[static_cast<size_t>(step.index)].table;
    return table != 0 ? table : step.table;
}

std::string Money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// What an invoice comes to, in cents: its lines less its discount, with its
// taxes, its tip apart.
int64_t DueCents(const BillWireRecord& record) {
    const double subtotal = record.GetFloat(BillWireRecord::kSubtotal);
    double taxes = 0;
    for (int32_t t = 0; t < 5; ++t)
        taxes += record.GetFloat(BillWireRecord::kTaxAmount + 4 * static_cast<size_t>(t));
    return Cents(subtotal) - Cents(subtotal * record.GetFloat(BillWireRecord::kDiscountRate)) +
           Cents(taxes);
}

// An invoice's payments, net of the change given back and of its tip (in
// cents: its tip line's, or the tip its card receipt printed, which the card
// paid on top of the bill), come to what it is due: a payment left out or
// paid twice shows. Only the payments of modes that give change may be
// handed over beyond it, by less than they hold. The tip is paid with the
// bill or not (a tip line's as the line says): *tipPaid is what the
// payments hold of it. Empty when they come to it.
std::string PaymentsAgainstTotal(int64_t number, const BillWireRecord& record, int64_t tip,
                                 const CPaymentModeTable& modes, int64_t* tipPaid) {
    int64_t handed = 0, changeable = 0;
    for (int32_t s = 0; s < 5; ++s) {
        const int64_t amount = Cents(record.GetFloat(BillWireRecord::kPaymentAmount + 4 * s));
        handed += amount;
        if (!modes.GivesNoChange(record.GetUInt8(BillWireRecord::kPaymentMode + s)))
            changeable += amount;
    }
    const int64_t due = DueCents(record);
    for (const int64_t paidTip : {tip, int64_t{0}}) {
        const int64_t change = handed - due - paidTip;
        *tipPaid = paidTip;
        if (change == 0 || (change > 0 && change < changeable))
            return "";
    }
    *tipPaid = 0;
    return "invoice " + std::to_string(number) + ": its payments come to " + Money(handed / 100.0) +
           (changeable > 0
                ? " (" + Money(changeable / 100.0) + " of them in modes that give change)"
                : std::string()) +
           ", it comes to " + Money(due / 100.0) +
           (tip != 0 ? " and a tip of " + Money(tip / 100.0) : std::string());
}

// The run's figures as the test server's readings add them up, over every
// employee and every sale and void of the run: the voids counted, and the
// tips (each employee's, and each tip line's). Worked out by the server's
// own reading code in a child process, whose topics load the store afresh
// (a process keeps a topic once loaded); read false when it could not be.
struct RunReading {
    bool read = false;
    int32_t voids = 0;
    int64_t tipCents = 0;
};

// The amount table's entries of the employees' tips, and of the tip lines
// 1 to 5 (210 + line).
constexpr int32_t kEmployeeTipEntries = 200;
constexpr int32_t kTipLineEntry = 210;

RunReading ReadingOfTheRun(const std::string& storePath) {
    RunReading out;
    int ends[2];
    if (pipe(ends) != 0)
        return out;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        if (serverstore::Open(storePath, false)) {
            auto reading = std::make_unique<ReadingRecord>();
            std::memset(reading->Bytes(), 0, ReadingRecord::kSize);
            AddSalesToReading(*reading, -1, 0);
            AddVoidsToReading(*reading, -1, 0);
            serverstore::Close();
            double tips = 0;
            for (int32_t e = 0; e < kEmployeeTipEntries; ++e)
                tips += reading->GetAmountTableEntry(e);
            for (int32_t line = 1; line <= 5; ++line)
                tips += reading->GetAmountTableEntry(kTipLineEntry + line);
            out.read = true;
            out.voids = reading->GetVoidCount();
            out.tipCents = Cents(tips);
        }
        const bool sent = write(ends[1], &out, sizeof out) == static_cast<ssize_t>(sizeof out);
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    RunReading got;
    if (child > 0) {
        if (read(ends[0], &got, sizeof got) != static_cast<ssize_t>(sizeof got))
            got = RunReading{};
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(ends[0]);
    return got;
}

// The card receipts of the print spool (the cashier's terminal prints one
// once a card paid the whole balance): by invoice, the card's amount and
// the tip, in cents, as printed.
struct PrintedReceipt {
    int64_t card = -1;
    int64_t tip = -1;
};

int64_t PrintedCents(const std::string& text, size_t at) {
    const size_t dollar = text.find('$', at);
    if (dollar == std::string::npos)
        return -1;
    return Cents(std::atof(text.c_str() + dollar + 1));
}

std::map<int32_t, PrintedReceipt> ReadReceipts(const std::string& spoolPath) {
    std::ifstream in(spoolPath, std::ios::binary);
    const std::string text = SpooledMarkup(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    std::map<int32_t, PrintedReceipt> receipts;
    const std::string invoiceTag = "FACTURE #";
    const std::string receiptTag = "[ST]RE\xC7U[/ST]";
    for (size_t at = text.find(invoiceTag); at != std::string::npos;
         at = text.find(invoiceTag, at + 1)) {
        const size_t end = std::min(text.find("[CUTTER]", at), text.find(invoiceTag, at + 1));
        const std::string job = text.substr(at, end == std::string::npos ? end : end - at);
        if (job.find(receiptTag) == std::string::npos)
            continue;
        PrintedReceipt& r = receipts[std::atoi(job.c_str() + invoiceTag.size())];
        const size_t card = job.find("Credit[ST]");
        const size_t tip = job.find("POURBOIRE[ST]");
        if (card != std::string::npos)
            r.card = PrintedCents(job, card);
        if (tip != std::string::npos)
            r.tip = PrintedCents(job, tip);
    }
    return receipts;
}

// The whole deposit records of the store, by number.
std::map<int64_t, DepositRecord> DepositsOf(const serverstore::Rows& rows) {
    std::map<int64_t, DepositRecord> deposits;
    for (const auto& [number, bytes] : rows)
        if (bytes.size() == static_cast<size_t>(DepositRecord::kSize))
            std::memcpy(deposits[number].Bytes(), bytes.data(), bytes.size());
    return deposits;
}

double DepositTotal(const DepositRecord& record) {
    double total = 0;
    for (int32_t i = 0; i < DepositRecord::kDenominations; ++i)
        total += record.GetAmount(i);
    return total;
}

// Each closed drawer: what was counted at its close, less the difference
// the close recorded, is what it was started with, the cash of its
// employee's sales and money movements recorded while it was open, less
// the deposits taken out of it. A drawer still open at the end fails.
void CheckDrawers(const serverstore::Rows& open, const serverstore::Rows& closedRows,
                  const serverstore::Rows& depositRows, const serverstore::Rows& sales,
                  const serverstore::Rows& movements, Figures* f,
                  std::vector<std::string>* failures) {
    for (const auto& [employee, bytes] : open)
        failures->push_back("the drawer of employee " + std::to_string(employee) +
                            " is still open");
    CPaymentModeTable modes;
    BuildSamplePaymentModes(modes);
    std::map<int64_t, ClosedDrawer> closed;
    std::set<int64_t> closes;
    for (const auto& [employee, bytes] : closedRows) {
        ClosedDrawer drawer;
        if (!serverstore::ValueOf(bytes, &drawer))
            continue;
        closed[employee] = drawer;
        closes.insert(drawer.closeNumber);
    }
    const std::map<int64_t, DepositRecord> deposits = DepositsOf(depositRows);
    for (const auto& [number, record] : deposits)
        if (closes.count(number) == 0 && record.GetStatus() != DepositRecord::kStatusVoid)
            ++f->deposits;
    for (const auto& [employee, drawer] : closed) {
        ++f->drawers;
        const std::string who = "the drawer " + std::to_string(drawer.opened.drawer) +
                                " of employee " + std::to_string(employee);
        const auto close = deposits.find(drawer.closeNumber);
        if (close == deposits.end()) {
            failures->push_back(who + ": its close's count " + std::to_string(drawer.closeNumber) +
                                " is not among the deposits");
            continue;
        }
        double cash = 0;
        for (const serverstore::Rows* rows : {&sales, &movements})
            for (const auto& [key, row] : *rows) {
                SaleRecord sale;
                if (!serverstore::ValueOf(row, &sale))
                    continue;
                if (sale.employee != employee || sale.sequence <= drawer.opened.salesAfter ||
                    sale.sequence > drawer.salesUntil)
                    continue;
                for (int32_t s = 0; s < SaleRecord::kSlots; ++s)
                    if (sale.amounts[s] != 0.0f && modes.HasOption293Bit1(sale.modes[s]))
                        cash += sale.amounts[s];
            }
        double taken = 0;
        for (const auto& [number, record] : deposits)
            if (number != drawer.closeNumber && record.GetPosition() == employee &&
                record.GetStatus() != DepositRecord::kStatusVoid &&
                record.GetDouble(DepositRecord::kCounted) == 0)
                taken += DepositTotal(record);
        const double counted = close->second.GetDouble(DepositRecord::kCounted);
        const double difference = close->second.GetDouble(DepositRecord::kDifference);
        const double expected = drawer.opened.start + cash - taken;
        if (Cents(counted) != Cents(DepositTotal(close->second)) ||
            Cents(counted) - Cents(difference) != Cents(expected))
            failures->push_back(who + ": counted " + Money(counted) + " with a difference of " +
                                Money(difference) + ", started with " + Money(drawer.opened.start) +
                                ", cash taken " + Money(cash) + ", deposits " + Money(taken));
    }
}

} // namespace

CheckResult CheckService(const Plan& plan, const RunResult& run, const std::string& root,
                         bool sanitized) {
    CheckResult out;
    Figures& f = out.figures;
    auto fail = [&out](const std::string& text) { out.failures.push_back(text); };
    for (const std::string& problem : run.problems)
        fail(problem);

    // What the scripts ordered on each table: at least the rounds whose
    // terminal ran through, at most every run of every round.
    std::map<int32_t, std::map<int32_t, int32_t>> least, most;
    std::map<int32_t, int32_t> lastStepOf;
    int32_t leastVoids = 0, mostVoids = 0;
    // A party's tables: the one a move left counts with the one it moved to
    // (whether the move went through or not, the lines are on one of them).
    std::map<int32_t, int32_t> movedTo;
    for (const Step& step : plan.steps)
        if (step.moveTo != 0)
            movedTo[TableKey(step.table)] = TableKey(step.moveTo);
    auto partyKey = [&movedTo](int32_t table) {
        const auto moved = movedTo.find(TableKey(table));
        return moved != movedTo.end() ? moved->second : TableKey(table);
    };
    for (const Step& step : plan.steps) {
        const StepOutcome& outcome = run.steps[static_cast<size_t>(step.index)];
        lastStepOf[partyKey(step.table)] = step.index;
        f.terminalRestarts +=
            outcome.attempts.empty() ? 0 : static_cast<int32_t>(outcome.attempts.size()) - 1;
        // The CPU a terminal spent waiting for a stalled reply, measured over
        // a wait of a second at least (the CPU time's clock ticks are 10 ms).
        for (const Attempt& a : outcome.attempts) {
            if (a.stallCpu < 0 || a.stallSeconds < 1.0)
                continue;
            ++f.stallWaits;
            f.stallCpuShare = std::max(f.stallCpuShare, a.stallCpu / a.stallSeconds);
            if (a.stallCpu > 0.5 * a.stallSeconds)
                fail("step " + std::to_string(step.index) + ": the terminal used " +
                     std::to_string(a.stallCpu) + " s of CPU in " + std::to_string(a.stallSeconds) +
                     " s waiting for a stalled reply");
        }
        if (step.kind != StepKind::Round)
            continue;
        ++f.rounds;
        if (outcome.Done()) {
            ++f.roundsDone;
            f.voided += step.voided + step.voidedSent;
            f.voidedSent += step.voidedSent;
            f.weighed += step.weighedGrams > 0 ? 1 : 0;
        }
        // A round run together with another terminal's on the same table
        // may find it held and be refused: it counts only at most. One that
        // ran through while the server was killed counts whole: a save is
        // done once its reply is read, and the station's journal sends it
        // again at the next start when it is not; one that gets no reply is
        // checked at a start against its table's lock, and the service ends
        // with a start of every terminal. One that ran while the
        // share's disk was full met the terminal's
        // message that it could not write its files, and went on blind: it
        // counts only at most, as does one whose table another station held
        // (the terminal said so, and the script went on blind).
        const bool sure = outcome.Done() && !step.contended && !outcome.attempts.back().diskFull &&
                          !outcome.attempts.back().tableRefused;
        // Each line taken off is a void of the readings: the terminal's void
        // log, sent before the round's save, carries the units taken off,
        // whether the server had them (the sent cola voided, logged with
        // the save that takes it off) or not.
        // Only the runs of the round's whole script order its lines: not
        // those that only started the terminal again, nor those that voided
        // the sent line once the order had gone out. The sent line is voided
        // by both kinds of run.
        int32_t wholeRuns = 0, voidingRuns = 0;
        for (const Attempt& a : outcome.attempts) {
            wholeRuns += !a.resumed && !a.reopened ? 1 : 0;
            voidingRuns += !a.resumed ? 1 : 0;
        }
        mostVoids += step.voided * wholeRuns + step.voidedSent * voidingRuns;
        leastVoids += sure ? step.voided + step.voidedSent : 0;
        std::map<int32_t, int32_t> ordered = step.items;
        if (step.weighedGrams > 0)
            ordered[SampleWeighedItem().id] += step.weighedGrams;
        for (const auto& [item, count] : ordered) {
            most[partyKey(step.table)][item] += count * wholeRuns;
            if (sure)
                least[partyKey(step.table)][item] += count;
        }
        // A cola voided once sent is on the table only when a run ended
        // before its void.
        most[partyKey(step.table)][kColaItem] += step.voidedSent * (wholeRuns - (sure ? 1 : 0));
    }

    // No terminal grows over the run: each terminal's runs of the last
    // quarter of its steps hold no more memory and files than those of the
    // first quarter (with a little room for the page cache's noise). A run
    // that fetched the whole catalogue wrote all of the item area, a legal
    // cost of stamps cleared on a full disk, not a growth over the steps:
    // its memory is left out of the comparison.
    for (int32_t t = 0; t < kTerminals; ++t) {
        std::vector<const Attempt*> runs, usual;
        for (int32_t index : plan.byTerminal[static_cast<size_t>(t)])
            for (const Attempt& a : run.steps[static_cast<size_t>(index)].attempts)
                if (a.end == End::Done) {
                    runs.push_back(&a);
                    if (!a.wholeCatalogue && !a.resumed)
                        usual.push_back(&a);
                }
        // The largest figure of the first and of the last quarter of runs
        // (-1 for fewer than four runs).
        auto quarters = [](const std::vector<const Attempt*>& of, long (*figure)(const Attempt&)) {
            std::pair<long, long> peaks{-1, -1};
            for (size_t i = 0; i < of.size() / 4; ++i) {
                peaks.first = std::max(peaks.first, figure(*of[i]));
                peaks.second = std::max(peaks.second, figure(*of[of.size() - 1 - i]));
            }
            return peaks;
        };
        const std::string who = "terminal " + std::to_string(t + 1);
        if (!sanitized) {
            const auto [firstKb, lastKb] =
                quarters(usual, [](const Attempt& a) { return a.peakKb; });
            if (firstKb >= 0 && lastKb > firstKb + firstKb / 5 + 2048)
                fail(who + " grew from " + std::to_string(firstKb) + " kB to " +
                     std::to_string(lastKb) + " kB over the run");
        }
        const auto [firstFiles, lastFiles] =
            quarters(runs, [](const Attempt& a) -> long { return a.openFiles; });
        if (firstFiles >= 0 && lastFiles > firstFiles + 2)
            fail(who + " held " + std::to_string(lastFiles) + " open files at the end, " +
                 std::to_string(firstFiles) + " at the start");
    }

    const std::string storePath = StorePath(root);
    if (!serverstore::Open(storePath, false)) {
        fail("the store " + storePath + " cannot be opened");
        return out;
    }
    serverstore::Rows orders, open, locks, invoices, approved, giftApproved, roomCharges, sales;
    serverstore::Rows drawersOpen, drawersClosed, deposits, movements;
    serverstore::Load("orders", &orders);
    serverstore::Load("open-tables", &open);
    serverstore::Load("locks", &locks);
    serverstore::Load("invoices", &invoices);
    serverstore::Load("eft-approved", &approved);
    serverstore::Load("sc-approved", &giftApproved);
    serverstore::LoadJournal("room-charges", &roomCharges);
    serverstore::Load("sales", &sales);
    serverstore::Load("drawers", &drawersOpen);
    serverstore::Load("drawers-closed", &drawersClosed);
    serverstore::Load("deposits", &deposits);
    serverstore::Load("money-movements", &movements);
    const int64_t daysClosed = serverstore::Number("days-closed", 0);
    const int64_t dayStart = serverstore::Number("day-start", 0);
    const int64_t lastSale = serverstore::Number("sale-sequence", 0);
    serverstore::Close();

    // Every line on its table: within what was ordered there, on a settled
    // seat of exactly one invoiced bill or on a seat still open.
    std::map<int32_t, int32_t> invoiceTable;
    std::map<int32_t, std::map<int32_t, int32_t>> linesOf;
    for (const auto& [key, sent] : orders) {
        const int32_t table = static_cast<int32_t>(key);
        const StoredOrder order = ReadOrder(sent);
        if (!order.readable) {
            fail(TableName(table) + ": its stored order cannot be read");
            continue;
        }
        // The sample's own tables are not the service's.
        if (table < TableKey(kFirstTable) || table >= TableKey(kFirstTable + kTableCount))
            continue;
        std::map<int32_t, int32_t>& stored = linesOf[table];
        for (const Seat& seat : order.seats) {
            if (!seat.HasLines())
                continue;
            if (seat.status < 3000) {
                for (const auto& [item, quantity] : seat.items)
                    stored[item] += Units(item, quantity);
                if (open.count(table) == 0)
                    fail(TableName(table) + ": seat " + std::to_string(seat.number + 1) +
                         " holds unsettled lines, but the table is not open");
                continue;
            }
            int32_t bills = 0;
            for (const Bill& bill : order.bills)
                for (int32_t s : bill.seats)
                    if (s == seat.number && bill.invoice > 0 && invoices.count(bill.invoice) != 0)
                        ++bills;
            if (bills != 1)
                fail(TableName(table) + ": settled seat " + std::to_string(seat.number + 1) +
                     " is on " + std::to_string(bills) + " closed invoices");
        }
        for (const Bill& bill : order.bills) {
            if (bill.invoice <= 0 || invoices.count(bill.invoice) == 0)
                continue;
            auto [it, added] = invoiceTable.emplace(bill.invoice, table);
            if (!added && it->second != table)
                fail("invoice " + std::to_string(bill.invoice) + " is on " + TableName(it->second) +
                     " and on " + TableName(table));
        }
        if (open.count(table) != 0)
            ++f.openTables;
    }
    // The lines of the closed invoices, on the tables they were made for;
    // the weighed item's line at the price of its weight.
    const WeighedItem& weighed = SampleWeighedItem();
    for (const auto& [number, bytes] : invoices) {
        if (number < kSampleNextInvoice || bytes.size() != BillWireRecord::kSize)
            continue;
        const int32_t table = At<int16_t>(bytes, BillWireRecord::kTableNumber);
        for (size_t l = 0; l < 1000; ++l) {
            const float quantity = At<float>(bytes, BillWireRecord::kLineQuantity + 4 * l);
            if (quantity == 0.0f)
                continue;
            const int32_t item = At<uint16_t>(bytes, BillWireRecord::kLineItemId + 2 * l);
            const int32_t units = Units(item, quantity);
            linesOf[table][item] += units;
            const float amount = At<float>(bytes, BillWireRecord::kLineAmount + 4 * l);
            if (item == weighed.id && Cents(amount) != Cents(weighed.kiloPrice * units / 1000.0))
                fail("invoice " + std::to_string(number) + ": " + Amount(item, units) + " at " +
                     Money(amount) + ", at " + Money(weighed.kiloPrice) + " a kilo it is " +
                     Money(weighed.kiloPrice * units / 1000.0));
        }
    }
    // A table left by a move that went through holds none of its lines.
    for (const Step& step : plan.steps) {
        if (step.moveTo == 0 || !run.steps[static_cast<size_t>(step.index)].saved)
            continue;
        const int32_t left = TableKey(step.table);
        for (const auto& [item, quantity] : linesOf[left])
            if (quantity != 0)
                fail(TableName(left) + ": " + Amount(item, quantity) + " left on it after step " +
                     std::to_string(step.index) + " moved it to " +
                     TableName(TableKey(step.moveTo)));
        f.moves += 1;
    }
    // Each party's table holds, open or invoiced, what its rounds ordered.
    for (int32_t key = TableKey(kFirstTable); key < TableKey(kFirstTable + kTableCount); ++key) {
        if (movedTo.count(key) != 0)
            continue;
        for (int32_t item : {kColaItem, kSteakItem, weighed.id}) {
            int32_t have = linesOf[key][item];
            for (const auto& [left, to] : movedTo)
                if (to == key)
                    have += linesOf[left][item];
            const int32_t low = least[key][item];
            const int32_t high = most[key][item];
            (item == weighed.id ? f.weighedGrams : f.lines) += have;
            if (have < low || have > high)
                fail(TableName(key) + ": " + Amount(item, have) +
                     " open or invoiced, the terminals ordered " + Count(item, low) +
                     (low == high ? "" : " to " + Count(item, high)) +
                     (lastStepOf.count(key) != 0
                          ? " (last step " + std::to_string(lastStepOf[key]) + ")"
                          : ""));
        }
    }

    CheckDrawers(drawersOpen, drawersClosed, deposits, sales, movements, &f, &out.failures);
    // Each drawer step went through once: its drawer closed, its deposit
    // recorded, its reading asked (a run that ran through may have met no
    // server on its request).
    int32_t closes = 0, takings = 0;
    for (const Step& step : plan.steps) {
        if (step.savedBy.empty() || step.kind == StepKind::Round)
            continue;
        closes += step.kind == StepKind::DrawerClose ? 1 : 0;
        takings += step.kind == StepKind::Deposit ? 1 : 0;
        const StepOutcome& outcome = run.steps[static_cast<size_t>(step.index)];
        if (!outcome.saved)
            fail("step " + std::to_string(step.index) + " (" + KindName(step.kind) +
                 ") never went through");
    }
    if (f.drawers != closes || f.deposits != takings)
        fail(std::to_string(f.drawers) + " drawers closed and " + std::to_string(f.deposits) +
             " deposits recorded, the cashier closed " + std::to_string(closes) + " and took " +
             std::to_string(takings));

    // The manager's end of day closed the day over every sale. The test
    // server counts a day closed at each close asked, the one it answers
    // with a shift still open too, so that more than one is listed only.
    // The server refuses to close a day while tables are open (the parties
    // left unsettled): the manager's script then goes on blind, and the
    // refusal is listed with the tables open.
    for (const Step& step : plan.steps) {
        if (step.kind != StepKind::EndOfDay)
            continue;
        if (!run.steps[static_cast<size_t>(step.index)].Done()) {
            if (f.openTables > 0 && daysClosed == 0)
                out.notes.push_back("the end of day (step " + std::to_string(step.index) +
                                    ") was refused: " + std::to_string(f.openTables) +
                                    " tables are open");
            else
                fail("step " + std::to_string(step.index) + ": the end of day did not run through");
            continue;
        }
        if (daysClosed < 1 || dayStart != lastSale)
            fail("step " + std::to_string(step.index) + ": the end of day closed " +
                 std::to_string(daysClosed) + " days, up to sale " + std::to_string(dayStart) +
                 " of " + std::to_string(lastSale));
        else if (daysClosed > 1)
            out.notes.push_back("the end of day (step " + std::to_string(step.index) + ") closed " +
                                std::to_string(daysClosed) +
                                " days: the close answered with the shift open counted too");
    }

    // A lock left by a save lost with a killed server is listed with it.
    auto savedWhileKilled = [&](int32_t table, int32_t station) {
        for (const Step& step : plan.steps)
            if (OnTable(step, table) && step.terminal + 1 == station)
                for (const Attempt& a : run.steps[static_cast<size_t>(step.index)].attempts)
                    if (a.serverKilled)
                        return step.index;
        return -1;
    };
    // A terminal killed, cut off or off its road while it held its table
    // leaves the lock to that station, as a terminal must; the driver's
    // blind script may not come back to it.
    auto endedHolding = [&](int32_t table, int32_t station) {
        for (const Step& step : plan.steps)
            if (OnTable(step, table) && step.terminal + 1 == station)
                for (const Attempt& a : run.steps[static_cast<size_t>(step.index)].attempts)
                    if (a.end == End::KilledByFault || a.end == End::BrokenLink ||
                        a.end == End::ScriptUsedUp)
                        return step.index;
        return -1;
    };
    auto stepOn = [&](int32_t table, int32_t station) {
        for (const Step& step : plan.steps)
            if (OnTable(step, table) && step.terminal + 1 == station)
                return true;
        return false;
    };
    for (const auto& [table, bytes] : locks) {
        const int32_t station = bytes.empty() ? -1 : bytes[0];
        const std::string what = TableName(static_cast<int32_t>(table)) +
                                 " is still locked by station " + std::to_string(station);
        const int32_t lost = savedWhileKilled(static_cast<int32_t>(table), station);
        const int32_t ended = endedHolding(static_cast<int32_t>(table), station);
        if (lost >= 0)
            out.notes.push_back(what + ": step " + std::to_string(lost) +
                                " sent its save while the server was killed");
        else if (ended >= 0)
            out.notes.push_back(what + ": its terminal ended holding it at step " +
                                std::to_string(ended) + " and its script went on elsewhere");
        else if (!stepOn(static_cast<int32_t>(table), station))
            out.notes.push_back(what + ": no step of that terminal was on it (a blind tap of a "
                                       "script that met a screen it did not expect)");
        else
            fail(what);
    }

    // Card approvals and the card payments of the invoices, one for one.
    std::map<std::tuple<int32_t, int32_t, int64_t>, int32_t> approvals, cardPayments;
    std::set<int32_t> cardModes;
    for (const auto& [id, bytes] : approved) {
        EftReplyRecord reply;
        if (bytes.size() != EftReplyRecord::kSize)
            continue;
        std::memcpy(reply.Bytes(), bytes.data(), EftReplyRecord::kSize);
        const int32_t bill = reply.GetInt32(EftReplyRecord::kBillNumber);
        if (bill < kSampleNextInvoice)
            continue;
        const int32_t mode = reply.GetInt32(EftReplyRecord::kPaymentMode);
        cardModes.insert(mode);
        ++approvals[{bill, mode, Cents(reply.GetDouble(EftReplyRecord::kAmount))}];
        ++f.approvals;
    }
    // The gift cards the card interface charged, and the charges the front
    // desk posted to a room: each on one payment of its bill too.
    for (const auto& [id, bytes] : giftApproved) {
        SmartCardReplyRecord reply;
        if (bytes.size() < SmartCardReplyRecord::kSize)
            continue;
        std::memcpy(reply.Bytes(), bytes.data(), SmartCardReplyRecord::kSize);
        const int32_t bill = reply.GetInt32(SmartCardReplyRecord::kBillNumber);
        const int64_t cents = Cents(reply.GetDouble(SmartCardReplyRecord::kAmount));
        if (bill < kSampleNextInvoice || cents <= 0)
            continue;
        const int32_t mode = reply.GetInt32(SmartCardReplyRecord::kPaymentMode);
        cardModes.insert(mode);
        ++approvals[{bill, mode, cents}];
        ++f.approvals;
    }
    for (const auto& [row, bytes] : roomCharges) {
        PostedCharge posted;
        if (!serverstore::ValueOf(bytes, &posted) || posted.bill < kSampleNextInvoice)
            continue;
        const int32_t mode = CPaymentModeTable::kRoomChargeMode;
        cardModes.insert(mode);
        ++approvals[{posted.bill, mode, Cents(posted.amount)}];
        ++f.approvals;
    }
    cardModes.insert(7);
    cardModes.insert(kSampleModeGiftCard);
    cardModes.insert(CPaymentModeTable::kRoomChargeMode);
    CPaymentModeTable paymentModes;
    BuildSamplePaymentModes(paymentModes);
    int64_t tipsPaid = 0;
    const std::map<int32_t, PrintedReceipt> receipts = ReadReceipts(root + "/share/file93.dat");
    for (const auto& [number, bytes] : invoices) {
        if (number < kSampleNextInvoice || bytes.size() != BillWireRecord::kSize)
            continue;
        ++f.invoices;
        BillWireRecord record;
        std::memcpy(record.Bytes(), bytes.data(), BillWireRecord::kSize);
        // The tip a card paid on top: the tender's tip the invoice keeps as
        // its payment adjustment, else the one its card receipt printed,
        // else its tip line's.
        const auto printed = receipts.find(static_cast<int32_t>(number));
        const int64_t adjusted = Cents(record.GetFloat(BillWireRecord::kPaymentAdjustment));
        const int64_t tip = adjusted > 0 ? adjusted
                            : printed != receipts.end() && printed->second.tip > 0
                                ? printed->second.tip
                                : Cents(record.GetFloat(BillWireRecord::kTipAmount));
        int64_t tipPaid = 0;
        const std::string unpaid =
            PaymentsAgainstTotal(number, record, tip, paymentModes, &tipPaid);
        if (!unpaid.empty())
            fail(unpaid);
        tipsPaid += tipPaid;
        for (int32_t s = 0; s < 5; ++s) {
            const int32_t mode = record.GetUInt8(BillWireRecord::kPaymentMode + s);
            const float amount = record.GetFloat(BillWireRecord::kPaymentAmount + 4 * s);
            if (amount == 0.0f)
                continue;
            ++f.payments;
            if (cardModes.count(mode) != 0)
                ++cardPayments[{static_cast<int32_t>(number), mode, Cents(amount)}];
        }
    }
    // The readings count the voids the rounds made, and the tips the
    // invoices were paid.
    const RunReading reading = ReadingOfTheRun(storePath);
    if (!reading.read) {
        fail("the run's readings cannot be worked out from " + storePath);
    } else {
        if (reading.voids < leastVoids || reading.voids > mostVoids)
            fail("the readings count " + std::to_string(reading.voids) +
                 " voids, the rounds voided " + std::to_string(leastVoids) +
                 (leastVoids == mostVoids ? "" : " to " + std::to_string(mostVoids)));
        if (reading.tipCents != tipsPaid)
            fail("the readings count " + Money(reading.tipCents / 100.0) +
                 " in tips, the invoices were paid " + Money(tipsPaid / 100.0) + " in tips");
    }
    // The sales the readings add up are the invoices: one for each, paid the
    // same by mode.
    std::set<int32_t> sold;
    for (const auto& [number, bytes] : sales) {
        if (number < kSampleNextInvoice || bytes.size() != sizeof(SaleRecord))
            continue;
        SaleRecord sale;
        std::memcpy(&sale, bytes.data(), sizeof sale);
        sold.insert(static_cast<int32_t>(number));
        const auto invoice = invoices.find(number);
        if (invoice == invoices.end() || invoice->second.size() != BillWireRecord::kSize) {
            // A payment taken on a bill still open on its table is read with
            // the sales as soon as it is taken.
            if (open.count(sale.table) != 0)
                out.notes.push_back("sale " + std::to_string(number) + " is read from bill " +
                                    "still open on " + TableName(sale.table) + ", paid in part");
            else
                fail("sale " + std::to_string(number) + " is read without its invoice");
            continue;
        }
        BillWireRecord record;
        std::memcpy(record.Bytes(), invoice->second.data(), BillWireRecord::kSize);
        // The invoice keeps what was handed over, the sale what the drawer
        // kept: a payment of a mode that gives change may be read below it,
        // and so may one that paid a tender's tip (the invoice's payment
        // adjustment when it is not the tip line's tip), and then the sale
        // pays what the bill came to (its tip with it or not, as its tip
        // line says).
        const int64_t adjustment = Cents(record.GetFloat(BillWireRecord::kPaymentAdjustment));
        const int64_t tenderTip =
            adjustment != Cents(record.GetFloat(BillWireRecord::kTipAmount)) ? adjustment : 0;
        int64_t handed = 0, read = 0;
        int32_t otherwise = -1, lower = -1; // the first payment read otherwise, or lower
        for (int32_t s = 0; s < SaleRecord::kSlots; ++s) {
            const int64_t amount = Cents(record.GetFloat(BillWireRecord::kPaymentAmount + 4 * s));
            handed += amount;
            read += Cents(sale.amounts[s]);
            const bool tipTaken =
                Cents(sale.amounts[s]) < amount && amount - Cents(sale.amounts[s]) <= tenderTip;
            const bool changeGiven = (!paymentModes.GivesNoChange(sale.modes[s]) || tipTaken) &&
                                     Cents(sale.amounts[s]) < amount;
            if (changeGiven && lower < 0)
                lower = s;
            if (otherwise < 0 &&
                ((Cents(sale.amounts[s]) != amount && !changeGiven) ||
                 sale.modes[s] != record.GetUInt8(BillWireRecord::kPaymentMode + s)))
                otherwise = s;
        }
        if (otherwise < 0 && read != handed) {
            const int64_t due = DueCents(record);
            const int64_t tip = Cents(record.GetFloat(BillWireRecord::kTipAmount));
            if (read != due && read != due + tip)
                otherwise = lower;
        }
        if (otherwise >= 0)
            fail("sale " + std::to_string(number) +
                 " is read paid otherwise than its invoice (payment " +
                 std::to_string(otherwise + 1) + ")");
    }
    // Every invoice is a sale of the readings; one whose table was settled
    // again after the cashier's terminal ended says so.
    auto settledAgain = [&](int32_t table) {
        for (const Step& step : plan.steps)
            if (step.kind == StepKind::Settle && TableKey(RanOn(step, run)) == table &&
                run.steps[static_cast<size_t>(step.index)].attempts.size() > 1)
                return step.index;
        return -1;
    };
    for (const auto& [number, bytes] : invoices) {
        if (number < kSampleNextInvoice || sold.count(static_cast<int32_t>(number)) != 0)
            continue;
        const int32_t again = settledAgain(At<int16_t>(bytes, BillWireRecord::kTableNumber));
        if (again >= 0)
            fail("invoice " + std::to_string(number) +
                 " is not among the sales read: its table was settled again after the terminal "
                 "ended (step " +
                 std::to_string(again) + "), and the second save dropped its payments");
        else
            fail("invoice " + std::to_string(number) + " is not among the sales read");
    }

    // The table of an invoice: from the bills of its stored order, else from
    // the closed invoice itself (a settled table let go keeps no order).
    auto tableOf = [&](int32_t invoice) {
        const auto stored = invoiceTable.find(invoice);
        if (stored != invoiceTable.end())
            return stored->second;
        const auto closed = invoices.find(invoice);
        if (closed != invoices.end() && closed->second.size() == BillWireRecord::kSize)
            return static_cast<int32_t>(At<int16_t>(closed->second, BillWireRecord::kTableNumber));
        return -1;
    };
    auto interrupted = [&](int32_t invoice, std::string* told) {
        const int32_t table = tableOf(invoice);
        for (const Step& step : plan.steps) {
            if (step.kind != StepKind::Settle ||
                (table >= 0 && TableKey(RanOn(step, run)) != table))
                continue;
            for (const Attempt& a : run.steps[static_cast<size_t>(step.index)].attempts)
                if (a.end != End::Done && a.end != End::ScriptUsedUp) {
                    const size_t fatal = a.errors.rfind("fatal: ");
                    *told =
                        "step " + std::to_string(step.index) + ", the terminal " + EndName(a.end) +
                        (fatal == std::string::npos
                             ? std::string(", no message shown")
                             : ", it showed \"" +
                                   Utf8(a.errors.substr(fatal + 7,
                                                        a.errors.find('\n', fatal) - fatal - 7)) +
                                   "\"");
                    return true;
                }
        }
        return false;
    };
    // No bill paid twice: the same card amount twice on one invoice is a
    // card part paid again (two approvals, two payments).
    for (const auto& [key, count] : cardPayments)
        if (count > 1)
            fail("invoice " + std::to_string(std::get<0>(key)) + ": " + std::to_string(count) +
                 " card payments of " + Money(std::get<2>(key) / 100.0) + " (mode " +
                 std::to_string(std::get<1>(key)) + "): the bill paid twice");
    for (const auto& [key, count] : approvals) {
        const auto& [bill, mode, cents] = key;
        const int32_t paid = cardPayments.count(key) != 0 ? cardPayments[key] : 0;
        const std::string what = "approval of " + std::to_string(cents / 100) + "." +
                                 (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100) +
                                 " on bill " + std::to_string(bill) + " (mode " +
                                 std::to_string(mode) + ")";
        if (paid > count) {
            fail(what + ": paid " + std::to_string(paid) + " times, approved " +
                 std::to_string(count));
        } else if (paid < count) {
            std::string told;
            if (interrupted(bill, &told))
                fail(what + " without its payment: " + told);
            else
                fail(what + ": " + std::to_string(count - paid) + " without a payment");
        }
    }
    // A settlement by seat that ran through made a bill of each seat: two
    // invoices of its table at least (each seat on one of them, as above).
    for (const Step& step : plan.steps) {
        if (!step.bySeat || !run.steps[static_cast<size_t>(step.index)].Done())
            continue;
        int32_t bills = 0;
        for (const auto& [number, bytes] : invoices)
            bills += number >= kSampleNextInvoice && bytes.size() == BillWireRecord::kSize &&
                             At<int16_t>(bytes, BillWireRecord::kTableNumber) ==
                                 TableKey(RanOn(step, run))
                         ? 1
                         : 0;
        if (bills < 2)
            fail("step " + std::to_string(step.index) + ": " +
                 TableName(TableKey(RanOn(step, run))) + " settled by seat on " +
                 std::to_string(bills) + " invoices");
        else
            ++f.bySeat;
    }
    // A card that paid the whole balance with a tip: its receipt, as the
    // terminal printed it, carries the tip, and the card's amount printed
    // (the balance and the tip) is the card payment of the invoice, which
    // is checked against its approval above.
    for (const Step& step : plan.steps) {
        if (step.payment != Payment::CardTip || !run.steps[static_cast<size_t>(step.index)].Done())
            continue;
        for (const auto& [number, bytes] : invoices) {
            if (number < kSampleNextInvoice || bytes.size() != BillWireRecord::kSize ||
                At<int16_t>(bytes, BillWireRecord::kTableNumber) != TableKey(RanOn(step, run)))
                continue;
            BillWireRecord record;
            std::memcpy(record.Bytes(), bytes.data(), BillWireRecord::kSize);
            int64_t byCard = 0;
            for (int32_t s = 0; s < 5; ++s)
                if (cardModes.count(record.GetUInt8(BillWireRecord::kPaymentMode + s)) != 0)
                    byCard += Cents(record.GetFloat(BillWireRecord::kPaymentAmount + 4 * s));
            const auto printed = receipts.find(static_cast<int32_t>(number));
            const PrintedReceipt receipt =
                printed != receipts.end() ? printed->second : PrintedReceipt{};
            if (receipt.tip != Cents(kCardTip) || receipt.card != byCard)
                fail("invoice " + std::to_string(number) + " of step " +
                     std::to_string(step.index) + ": paid " + Money(byCard / 100.0) +
                     " by card, its receipt prints " +
                     (printed == receipts.end() ? std::string("nothing")
                                                : Money(receipt.card / 100.0) + " with a tip of " +
                                                      Money(receipt.tip / 100.0)) +
                     ", the tip was " + Money(kCardTip));
            else
                ++f.tips;
        }
    }
    for (const auto& [key, count] : cardPayments)
        if (approvals.count(key) == 0)
            fail("invoice " + std::to_string(std::get<0>(key)) + ": a card payment of mode " +
                 std::to_string(std::get<1>(key)) + " without an approval");

    // No terminal file holds the card number in the clear: the station
    // folders, the print spool and what the terminals wrote to stderr.
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/share", ignored)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("testserver-store", 0) != 0)
            files.push_back(entry.path().string());
    }
    for (const char* number : kCardNumbers) {
        for (const std::string& file : files)
            if (FileHolds(file, number))
                fail(file + " holds the card number in the clear");
        for (const Step& step : plan.steps)
            for (const Attempt& a : run.steps[static_cast<size_t>(step.index)].attempts)
                if (a.errors.find(number) != std::string::npos)
                    fail("step " + std::to_string(step.index) +
                         ": the terminal's standard error holds the card number in the clear");
    }
    return out;
}

} // namespace service
