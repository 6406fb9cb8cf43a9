// The order store of the test server: orders by number with their sent form
// as last saved, the station and employee that hold each lock, and the
// requests that open, create, save, lock and release them. It starts with
// the sample's table 12 and the sample's other open tables; an order saved
// with unsettled lines joins the open tables and one saved without leaves
// them.
//   "GETTABLE", "GETTABLE1" (order, employee): the countdown table, the
//     50-byte reply word and, after "TABLEOK", the int32 length and the
//     received form (its header rewritten from the stored sent header, the
//     sections copied unchanged). "TABLEOPENED" when another station holds
//     the lock. Switches: "reply ORDER WORD [EMPLOYEE [STATION]]" answers
//     that word; "order-length N" sends N as the length (and no order);
//     "order-cut N" leaves the last N bytes of the order out.
//   "order-sample 115": from the first opening or list of the open tables
//     on, Marie's table 15 holds the sample's two colas, open on no station.
//   "NEWLIVRAISON" (0, 0): countdowns, the int32 client id in, "TABLEOK",
//     the int16 new delivery number and the int32 opening time.
//   "PUTTABLE", "PUTTABLEUNLOCK", "PUTTABLENOCOMMAND",
//     "PUTTABLEUNLOCKNOCOMMAND", "PUTTABLENOCOMMANDUPDATE" (order, owner):
//     the int32 length, the packed order and the 30-byte message; the
//     unlocking forms release the lock, the update form answers the
//     received form of what it stored.
//   "TRANSFERTABLELOCK" (first, second): two int16 per table, the state
//     (0 open and now locked, 254 held by another station, 255 no open
//     order, or "lock-state TABLE STATE") and a second word;
//     "TRANSFERTABLEUNLOCK" (first, second) releases.
//   "GETREGIONPOSTED" (order, 0): the int16 of "region ORDER REGION", else 0.
//   "ADDTRANSACTIONANNULEE": the 3,413-byte void log.
//   "SENDSERVICERAPIDEECRANCUISINE" (order, owner): as a save, not stored;
//   "CLEARSERVICERAPIDEECRANCUISINE": nothing.
// Notes give the decoded order (lines per seat, changed marks, bill
// entries, then "paid" and the bills with payments as "b{mode:amount}..."),
// the lock changes and the void-log entries.
#include "Commands.h"
#include "OrderStore.h"
#include "Sales.h"
#include "Session.h"
#include "Store.h"
#include "catalogue/CountdownTable.h"
#include "data/Settings.h"
#include "order/OrderDocument.h"
#include "order/OrderWire.h"
#include "sampledata/SampleMembers.h"
#include "sampledata/SampleOrders.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleStaff.h"
#include "tables/ChangeVector.h"
#include "tables/VoidLogRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct StoredOrder {
    std::vector<uint8_t> sent; // the packed order as last saved
};

struct Lock {
    int32_t station;
    int32_t employee;
};

// The sent form of a sample order.
std::vector<uint8_t> PackedSample(void (*build)(COrderDocument&)) {
    auto order = std::make_unique<COrderDocument>(true);
    build(*order);
    std::vector<uint8_t> buffer(orderwire::kBufferSize);
    int32_t length = 0;
    order->PackOrder(buffer.data(), &length);
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

// A row of the open tables as the store keeps it: the fixed columns, then
// the name.
serverstore::Bytes RowBytes(const SampleTableRows::Row& row) {
    serverstore::Bytes out(11 + row.name.size());
    std::memcpy(out.data(), &row.employee, 2);
    std::memcpy(out.data() + 2, &row.key, 2);
    out[4] = row.status;
    out[5] = row.minutes;
    out[6] = row.station;
    out[7] = row.extra1;
    std::memcpy(out.data() + 8, &row.extra2, 2);
    out[10] = row.extra3;
    std::copy(row.name.begin(), row.name.end(), out.begin() + 11);
    return out;
}

SampleTableRows::Row RowOf(const serverstore::Bytes& bytes) {
    SampleTableRows::Row row;
    if (bytes.size() < 11)
        return row;
    std::memcpy(&row.employee, bytes.data(), 2);
    std::memcpy(&row.key, bytes.data() + 2, 2);
    row.status = bytes[4];
    row.minutes = bytes[5];
    row.station = bytes[6];
    row.extra1 = bytes[7];
    std::memcpy(&row.extra2, bytes.data() + 8, 2);
    row.extra3 = bytes[10];
    row.name.assign(bytes.begin() + 11, bytes.end());
    return row;
}

// The orders, their locks and the open tables. The main store writes every
// change through to the durable store; the other region's keeps its state
// for the run only.
struct OrderStore {
    std::map<int32_t, StoredOrder> orders;
    std::map<int32_t, Lock> locks;
    // The open tables by key, as "GETEMPLOYETABLES" lists them.
    std::map<int32_t, SampleTableRows::Row> open;
    int32_t deliveries = 0;
    bool durable = false;

    explicit OrderStore(bool keep) : durable(keep) {
        serverstore::Rows stored;
        if (durable && serverstore::Load("orders", &stored)) {
            for (const auto& [key, bytes] : stored)
                orders[static_cast<int32_t>(key)].sent = bytes;
            serverstore::Load("open-tables", &stored);
            for (const auto& [key, bytes] : stored)
                open[static_cast<int32_t>(key)] = RowOf(bytes);
            serverstore::Load("locks", &stored);
            for (const auto& [key, bytes] : stored)
                if (bytes.size() == sizeof(Lock))
                    std::memcpy(&locks[static_cast<int32_t>(key)], bytes.data(), sizeof(Lock));
            deliveries = static_cast<int32_t>(serverstore::Number("deliveries", 0));
            return;
        }
        for (const SampleTableRows::Row& row : BuildSampleEmployeeTables(0, 998).rows)
            open[row.key] = row;
        orders[kSampleOrderTable].sent = PackedSample(BuildSampleTableOrder);
        orders[kSampleMemberTable].sent = PackedSample(BuildSampleMemberTableOrder);
        if (!durable)
            return;
        serverstore::Seed("orders", {});
        serverstore::Seed("open-tables", {});
        serverstore::Seed("locks", {});
        for (const auto& [key, order] : orders)
            serverstore::Put("orders", key, order.sent);
        for (const auto& [key, row] : open)
            serverstore::Put("open-tables", key, RowBytes(row));
    }

    void SetOrder(int32_t number, std::vector<uint8_t> sent) {
        if (durable)
            serverstore::Put("orders", number, sent);
        orders[number].sent = std::move(sent);
    }
    void EraseOrder(int32_t number) {
        if (orders.erase(number) != 0 && durable)
            serverstore::Erase("orders", number);
    }
    void SetLock(int32_t number, Lock lock) {
        locks[number] = lock;
        if (durable)
            serverstore::Put("locks", number, serverstore::BytesOf(lock));
    }
    void EraseLock(int32_t number) {
        if (locks.erase(number) != 0 && durable)
            serverstore::Erase("locks", number);
    }
    void SetOpen(int32_t number, const SampleTableRows::Row& row) {
        open[number] = row;
        if (durable)
            serverstore::Put("open-tables", number, RowBytes(row));
    }
    void EraseOpen(int32_t number) {
        if (open.erase(number) != 0 && durable)
            serverstore::Erase("open-tables", number);
        if (durable)
            SentTables().Erase(number);
    }
    // The open tables a terminal sent with lines not settled (the sample's
    // own open tables are not among them), as the end of day finds them.
    static serverstore::CTopic& SentTables() {
        static serverstore::CTopic sent("tables-sent", [] { return serverstore::Rows(); });
        return sent;
    }
    int32_t NextDelivery() {
        ++deliveries;
        if (durable)
            serverstore::SetNumber("deliveries", deliveries);
        return deliveries;
    }
};

OrderStore& Store() {
    static OrderStore store(true);
    return store;
}

int16_t Int16At(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

float FloatAt(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// The line sections and the bill sections of a sent form, each with its tag.
struct Sections {
    std::vector<std::vector<uint8_t>> lines;
    std::vector<std::vector<uint8_t>> bills;
};

Sections SplitSections(const std::vector<uint8_t>& sent) {
    Sections out;
    const int32_t size = static_cast<int32_t>(sent.size());
    int32_t p = orderwire::kSentHeaderSize;
    while (p + 5 <= size && sent[static_cast<size_t>(p)] == orderwire::kLineTag) {
        const int32_t n = Int16At(sent.data() + p + 1);
        const int32_t length = 1 + orderwire::LineSectionSize(n);
        if (n < 0 || n > 200 || p + length > size)
            return out;
        out.lines.emplace_back(sent.begin() + p, sent.begin() + p + length);
        p += length;
    }
    while (p + 3 <= size && sent[static_cast<size_t>(p)] == orderwire::kBillTag) {
        const int32_t c = Int16At(sent.data() + p + 1);
        const int32_t length = 1 + orderwire::BillSectionSize(c);
        if (c < 1 || c > 100 || p + length > size)
            return out;
        out.bills.emplace_back(sent.begin() + p, sent.begin() + p + length);
        p += length;
    }
    return out;
}

// True when a seat of the sent form holds a line with a quantity and is not
// settled (status word below 3000).
// Whether a line of the order has a quantity: of a seat not settled, or
// of any seat when settled seats count too.
bool HasLinesWithQuantity(const std::vector<uint8_t>& sent, bool settledToo) {
    for (const std::vector<uint8_t>& line : SplitSections(sent).lines) {
        const uint8_t* section = line.data() + 1;
        const int32_t n = Int16At(section);
        const int32_t status = Int16At(section + 5 + 8 * n);
        for (int32_t i = 0; i < n && (settledToo || status < 3000); ++i)
            if (FloatAt(section + 4 + 4 * n + 4 * i) != 0.0f)
                return true;
    }
    return false;
}

bool HasUnsettledLines(const std::vector<uint8_t>& sent) {
    return HasLinesWithQuantity(sent, false);
}

// The deliveries the delivery lists show, in the sample's order: the
// sample's, less those voided since (a delivery order saved with no
// quantity left).
serverstore::CTopic& DeliveryRows() {
    static serverstore::CTopic rows("delivery-rows", [] {
        serverstore::Rows seeded;
        for (const SampleTableRows::Row& row : BuildSampleEmployeeTables(0, -1).rows)
            seeded[static_cast<int64_t>(seeded.size())] = RowBytes(row);
        return seeded;
    });
    return rows;
}

// Delivery number leaves the delivery lists (a billed one is listed negated).
void DropDelivery(int32_t number) {
    const serverstore::Rows all = DeliveryRows().All();
    for (const auto& [at, bytes] : all) {
        const int32_t key = RowOf(bytes).key;
        if (key == number || key == -number)
            DeliveryRows().Erase(at);
    }
}

// Keeps the open tables in step with a saved order.
void UpdateOpenTable(OrderStore& store, int32_t number, int32_t owner,
                     const std::vector<uint8_t>& sent) {
    // A delivery saved with every quantity taken off was voided: it leaves
    // the delivery lists.
    if (number < 0 && store.durable && !HasLinesWithQuantity(sent, true))
        DropDelivery(-number);
    if (!HasUnsettledLines(sent)) {
        store.EraseOpen(number);
        return;
    }
    SampleTableRows::Row row = store.open[number];
    if (row.key == 0) {
        row.key = static_cast<int16_t>(number);
        row.status = 1;
    }
    const int32_t headerOwner = sent.empty() ? 255 : sent[0];
    row.employee = static_cast<int16_t>(headerOwner != 255 ? headerOwner : owner);
    // Once a terminal saved the table, only a lock says which station holds
    // it (the open tables' answer lays the locks over the rows).
    row.station = 0;
    store.SetOpen(number, row);
    if (store.durable)
        OrderStore::SentTables().Put(number, serverstore::BytesOf(row.employee));
}

// The received form of a stored sent form: the header through the field
// map, the sections as they are.
std::vector<uint8_t> ReceivedForm(const std::vector<uint8_t>& sent) {
    std::vector<uint8_t> out(static_cast<size_t>(orderwire::kReceivedHeaderSize));
    if (sent.size() >= static_cast<size_t>(orderwire::kSentHeaderSize)) {
        orderwire::SentToReceivedHeader(sent.data(), out.data());
        out.insert(out.end(), sent.begin() + orderwire::kSentHeaderSize, sent.end());
    }
    return out;
}

// An order the server never saw: nobody owns it.
std::vector<uint8_t> EmptyOrder(int32_t number) {
    std::vector<uint8_t> sent(static_cast<size_t>(orderwire::kSentHeaderSize) + 1);
    sent[0] = 255;
    const int16_t n = static_cast<int16_t>(number);
    std::memcpy(sent.data() + 4, &n, 2);
    sent.back() = orderwire::kEndTag;
    return sent;
}

// "seats 0:3/1 1:1/1 bills 0:[1,2] owner 1 msg ..." of a packed form with a
// header of headerSize bytes.
std::string Describe(const std::vector<uint8_t>& bytes, int32_t headerSize) {
    std::ostringstream out;
    const int32_t size = static_cast<int32_t>(bytes.size());
    if (size < 5)
        return "short";
    out << "owner " << static_cast<int>(bytes[0]) << " number " << Int16At(bytes.data() + 4)
        << " seats";
    int32_t p = headerSize;
    while (p + 5 <= size && bytes[static_cast<size_t>(p)] == orderwire::kLineTag) {
        const int32_t n = Int16At(bytes.data() + p + 1);
        if (n < 0 || n > 200 || p + 1 + orderwire::LineSectionSize(n) > size)
            break;
        const int32_t block = Int16At(bytes.data() + p + 3);
        const uint8_t changed = bytes[static_cast<size_t>(p + 1 + 4 + 8 * n)];
        out << " " << block << ":" << n << "/" << static_cast<int>(changed);
        p += 1 + orderwire::LineSectionSize(n);
    }
    out << " bills";
    std::string paid;
    for (int32_t bill = 0; p + 3 <= size && bytes[static_cast<size_t>(p)] == orderwire::kBillTag;
         ++bill) {
        const int32_t c = Int16At(bytes.data() + p + 1);
        if (c < 1 || c > 100 || p + 1 + orderwire::BillSectionSize(c) > size)
            break;
        out << " [";
        for (int32_t e = 0; e < c; ++e)
            out << (e > 0 ? "," : "") << Int16At(bytes.data() + p + 1 + 93 + 2 * e);
        out << "]";
        // The payments of the bill: five modes at 18, their amounts at 23.
        std::string slots;
        for (int32_t slot = 0; slot < 5; ++slot) {
            float amount = 0;
            std::memcpy(&amount, bytes.data() + p + 1 + 23 + 4 * slot, sizeof amount);
            if (amount == 0)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "{%d:%.2f}",
                          static_cast<int>(bytes[static_cast<size_t>(p + 1 + 18 + slot)]),
                          static_cast<double>(amount));
            slots += text;
        }
        // The bill's tip on top of its payments (its payment adjustment,
        // after the entries).
        float tip = 0;
        std::memcpy(&tip, bytes.data() + p + 1 + 93 + 2 * c, sizeof tip);
        if (tip != 0) {
            char text[32];
            std::snprintf(text, sizeof text, "(tip %.2f)", static_cast<double>(tip));
            slots += text;
        }
        if (!slots.empty())
            paid += " " + std::to_string(bill) + slots;
        p += 1 + orderwire::BillSectionSize(c);
    }
    if (!paid.empty())
        out << " paid" << paid;
    out << " end " << (p < size ? static_cast<int>(bytes[static_cast<size_t>(p)]) : -1);
    return out.str();
}

bool SendCountdowns(CSession& session) {
    static std::unique_ptr<CCountdownTable> s_table;
    if (s_table == nullptr) {
        s_table = std::make_unique<CCountdownTable>();
        BuildSampleCountdowns(*s_table);
    }
    return session.SendField(s_table->GetData(), CCountdownTable::kDataSize);
}

bool SendWord(CSession& session, const std::string& word, int32_t employee, int32_t station) {
    uint8_t reply[COrderDocument::kReplyWordSize] = {};
    std::memcpy(reply, word.data(), word.size() < 20 ? word.size() : 20);
    const std::string e = std::to_string(employee);
    const std::string s = std::to_string(station);
    std::memcpy(reply + 20, e.data(), e.size() < 4 ? e.size() : 4);
    std::memcpy(reply + 24, s.data(), s.size() < 26 ? s.size() : 26);
    return session.SendField(reply, sizeof reply);
}

// The received form with its int32 length, shaped by the fault switches.
bool SendReceivedForm(CSession& session, const std::vector<uint8_t>& sent, std::string* note) {
    std::vector<uint8_t> form = ReceivedForm(sent);
    const int64_t cut = session.Switch("order-cut", 0);
    if (cut > 0 && static_cast<size_t>(cut) < form.size())
        form.resize(form.size() - static_cast<size_t>(cut));
    const int64_t forced = session.Switch("order-length", -1);
    if (forced != -1) {
        const int32_t length = static_cast<int32_t>(forced);
        *note += " length " + std::to_string(length);
        return session.SendField(&length, sizeof length);
    }
    const int32_t length = static_cast<int32_t>(form.size());
    *note +=
        " length " + std::to_string(length) + " " + Describe(form, orderwire::kReceivedHeaderSize);
    return session.SendField(&length, sizeof length) &&
           (length == 0 || session.SendField(form.data(), length));
}

// Receives a packed order with its length and message; false when the
// connection broke or the length cannot be right.
bool ReceivePacked(CSession& session, std::vector<uint8_t>* bytes, std::string* message) {
    int32_t length = 0;
    if (!session.ReceiveField(&length, sizeof length))
        return false;
    if (length < 0 || length > orderwire::kBufferSize) {
        session.Note("bad length " + std::to_string(length));
        return false;
    }
    bytes->assign(static_cast<size_t>(length), 0);
    if (length > 0 && !session.ReceiveField(bytes->data(), length))
        return false;
    char text[orderwire::kMessageSize + 1] = {};
    if (!session.ReceiveField(text, orderwire::kMessageSize))
        return false;
    *message = text;
    return true;
}

bool HandleOpen(CSession& session) {
    OrderStore& store = Store();
    const int32_t number = session.A();
    const int32_t employee = session.B();
    if (!SendCountdowns(session))
        return false;
    for (const std::string& line : session.SwitchLines("reply")) {
        std::istringstream in(line);
        long order = 0;
        std::string word;
        long who = 0;
        long station = 0;
        in >> order >> word >> who >> station;
        if (order == number && !word.empty()) {
            session.Note("order " + std::to_string(number) + " " + word);
            return SendWord(session, word, static_cast<int32_t>(who),
                            static_cast<int32_t>(station));
        }
    }
    auto held = store.locks.find(number);
    if (held != store.locks.end() && held->second.station != session.Station()) {
        session.Note("order " + std::to_string(number) + " TABLEOPENED by station " +
                     std::to_string(held->second.station));
        return SendWord(session, "TABLEOPENED", held->second.employee, held->second.station);
    }
    store.SetLock(number, {session.Station(), employee});
    HoldAskedSampleOrders(session);
    if (!SendWord(session, "TABLEOK", employee, session.Station()))
        return false;
    auto found = store.orders.find(number);
    const std::vector<uint8_t> sent =
        found != store.orders.end() ? found->second.sent : EmptyOrder(number);
    std::string note =
        "order " + std::to_string(number) + " TABLEOK lock " + std::to_string(session.Station());
    const bool ok = SendReceivedForm(session, sent, &note);
    session.Note(note);
    return ok;
}

} // namespace

bool HandleGetTable(CSession& session) {
    return HandleOpen(session);
}

bool HandleNewDelivery(CSession& session) {
    OrderStore& store = Store();
    if (!SendCountdowns(session))
        return false;
    int32_t client = 0;
    if (!session.ReceiveField(&client, sizeof client))
        return false;
    const int16_t number = static_cast<int16_t>(-store.NextDelivery());
    const int32_t opening = static_cast<int32_t>(std::time(nullptr));
    store.SetLock(number, {session.Station(), 0});
    session.Note("client " + std::to_string(client) + " delivery " + std::to_string(number));
    return SendWord(session, "TABLEOK", 0, session.Station()) &&
           session.SendField(&number, sizeof number) && session.SendField(&opening, sizeof opening);
}

bool HandlePutTable(CSession& session) {
    OrderStore& store = Store();
    std::vector<uint8_t> bytes;
    std::string message;
    if (!ReceivePacked(session, &bytes, &message))
        return false;
    const int32_t number = session.A();
    const std::string& keyword = session.Keyword();
    store.SetOrder(number, bytes);
    UpdateOpenTable(store, number, session.B(), bytes);
    auto settings = std::make_unique<CSettings>();
    BuildServedSettings(session, *settings);
    RecordSettledBills(ReceivedForm(bytes), session.Station(), session.ServerNow(), *settings,
                       session.B());
    std::string note = "order " + std::to_string(number) + " header-owner " +
                       std::to_string(session.B()) + " " +
                       Describe(bytes, orderwire::kSentHeaderSize) + " msg [" + message + "]";
    if (keyword.find("UNLOCK") != std::string::npos) {
        store.EraseLock(number);
        note += " unlocked";
        // Let go with nothing left to settle, the table is closed: its bills
        // are invoices now, and the next opening starts a new order.
        if (!HasUnsettledLines(bytes)) {
            store.EraseOrder(number);
            note += " closed";
        }
    }
    if (keyword == "PUTTABLENOCOMMANDUPDATE") {
        note += " update";
        const bool ok = SendReceivedForm(session, bytes, &note);
        session.Note(note);
        return ok;
    }
    session.Note(note);
    return true;
}

bool HandleTransferLock(CSession& session) {
    OrderStore& store = Store();
    const int32_t tables[2] = {session.A(), session.B()};
    std::string note = "lock";
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t table = tables[i];
        if (i == 1 && table == 0)
            break;
        int16_t state = -1;
        for (const std::string& line : session.SwitchLines("lock-state")) {
            std::istringstream in(line);
            long wanted = 0;
            long value = 0;
            if (in >> wanted >> value && wanted == table)
                state = static_cast<int16_t>(value);
        }
        auto held = store.locks.find(table);
        if (state <= 0 && held != store.locks.end() && held->second.station != session.Station())
            state = 254;
        if (state == -1)
            state = IsTableOpenOnServer(table) ? 0 : 255;
        if (state == 0)
            store.SetLock(table, {session.Station(), 0});
        note += " " + std::to_string(table) + ":" + std::to_string(state);
        const int16_t words[2] = {state, 0};
        if (!session.SendField(&words[0], 2) || !session.SendField(&words[1], 2))
            return false;
    }
    session.Note(note);
    return true;
}

void HoldAskedSampleOrders(const CSession& session) {
    OrderStore& store = Store();
    if (store.orders.count(kSampleColasTable) != 0)
        return;
    for (const std::string& line : session.SwitchLines("order-sample"))
        if (std::atol(line.c_str()) == kSampleColasTable) {
            store.SetOrder(kSampleColasTable, PackedSample(BuildSampleColasOrder));
            SampleTableRows::Row row = store.open[kSampleColasTable];
            row.key = static_cast<int16_t>(kSampleColasTable);
            row.employee = static_cast<int16_t>(kSampleWaiter);
            row.station = 0;
            store.SetOpen(kSampleColasTable, row);
            return;
        }
}

SampleTableRows OpenTablesOnServer() {
    const OrderStore& store = Store();
    SampleTableRows out;
    for (const auto& [key, row] : store.open) {
        out.rows.push_back(row);
        auto held = store.locks.find(key);
        if (held != store.locks.end())
            out.rows.back().station = static_cast<uint8_t>(held->second.station);
    }
    // A table a station holds open before its first save is open on that
    // station too.
    for (const auto& [key, lock] : store.locks) {
        if (key <= 0 || store.open.count(key) != 0)
            continue;
        SampleTableRows::Row row;
        row.key = static_cast<int16_t>(key);
        row.employee = static_cast<int16_t>(lock.employee);
        row.status = 1;
        row.station = static_cast<uint8_t>(lock.station);
        out.rows.push_back(row);
    }
    return out;
}

SampleTableRows DeliveriesOnServer() {
    SampleTableRows out;
    for (const auto& [number, bytes] : DeliveryRows().All())
        out.rows.push_back(RowOf(bytes));
    return out;
}

std::vector<int32_t> SentTablesOpen() {
    std::vector<int32_t> tables;
    for (const auto& [table, owner] : OrderStore::SentTables().All())
        if (Store().open.count(static_cast<int32_t>(table)) != 0)
            tables.push_back(static_cast<int32_t>(table));
    return tables;
}

bool IsTableOpenOnServer(int32_t table) {
    return Store().open.count(table) != 0;
}

bool MoveStoredOrder(int32_t source, int32_t target) {
    OrderStore& store = Store();
    auto order = store.orders.find(source);
    auto row = store.open.find(source);
    if (order == store.orders.end() && row == store.open.end())
        return false;
    if (order != store.orders.end()) {
        std::vector<uint8_t> sent = std::move(order->second.sent);
        store.EraseOrder(source);
        if (sent.size() >= 6) {
            const int16_t n = static_cast<int16_t>(target);
            std::memcpy(sent.data() + 4, &n, 2);
        }
        store.SetOrder(target, std::move(sent));
    }
    if (row != store.open.end()) {
        SampleTableRows::Row moved = row->second;
        const bool sent = OrderStore::SentTables().Find(source) != nullptr;
        store.EraseOpen(source);
        moved.key = static_cast<int16_t>(target);
        store.SetOpen(target, moved);
        if (sent)
            OrderStore::SentTables().Put(target, serverstore::BytesOf(moved.employee));
    }
    store.EraseLock(source);
    return true;
}

int16_t TableHolderOnServer(int32_t table, int32_t station) {
    OrderStore& store = Store();
    const auto row = store.open.find(table);
    if (row == store.open.end())
        return 255;
    const auto held = store.locks.find(table);
    if (held != store.locks.end() && held->second.station != station)
        return 254;
    return row->second.employee;
}

int16_t VoidStoredOrder(int32_t table, int32_t station, int32_t employee) {
    OrderStore& store = Store();
    if (store.open.count(table) == 0)
        return -1;
    const auto held = store.locks.find(table);
    if (held != store.locks.end() && held->second.station != station)
        return -2;
    // The voided order's lines are voids of the readings; its seats are
    // the customers voided (at least the one the table stood for).
    int32_t seats = 0;
    const auto order = store.orders.find(table);
    if (order != store.orders.end()) {
        serverstore::Append("voided-orders", order->second.sent.data(), order->second.sent.size());
        seats = RecordVoidedOrder(ReceivedForm(order->second.sent), employee);
    }
    store.EraseOrder(table);
    store.EraseOpen(table);
    store.EraseLock(table);
    return static_cast<int16_t>(seats > 1 ? seats : 1);
}

bool CombineStoredOrders(int32_t source, int32_t target) {
    OrderStore& store = Store();
    const auto into = store.orders.find(target);
    if (into == store.orders.end() || store.open.count(target) == 0)
        return MoveStoredOrder(source, target);
    const auto from = store.orders.find(source);
    if (from == store.orders.end())
        return false;
    const Sections added = SplitSections(from->second.sent);
    const Sections kept = SplitSections(into->second.sent);
    std::vector<uint8_t> joined(into->second.sent.begin(),
                                into->second.sent.begin() + orderwire::kSentHeaderSize);
    bool used[100] = {};
    for (const std::vector<uint8_t>& section : kept.lines) {
        const int16_t block = Int16At(section.data() + 3);
        if (block >= 0 && block < 100)
            used[block] = true;
        joined.insert(joined.end(), section.begin(), section.end());
    }
    // The source's seats take the target's free seat numbers, in order; the
    // source's bills go, the target's stay.
    int16_t next = 0;
    for (std::vector<uint8_t> section : added.lines) {
        while (next < 100 && used[next])
            ++next;
        if (next >= 100)
            break;
        used[next] = true;
        std::memcpy(section.data() + 3, &next, 2);
        joined.insert(joined.end(), section.begin(), section.end());
    }
    for (const std::vector<uint8_t>& section : kept.bills)
        joined.insert(joined.end(), section.begin(), section.end());
    joined.push_back(orderwire::kEndTag);
    store.SetOrder(target, std::move(joined));
    store.EraseOrder(source);
    store.EraseOpen(source);
    store.EraseLock(source);
    return true;
}

bool ApplyStoredChangeVector(int32_t table, const ChangeVectorRecord& vector) {
    OrderStore& store = Store();
    const auto stored = store.orders.find(table);
    if (stored == store.orders.end() ||
        stored->second.sent.size() < static_cast<size_t>(orderwire::kSentHeaderSize))
        return false;
    const std::vector<uint8_t> received = ReceivedForm(stored->second.sent);
    auto order = std::make_unique<COrderDocument>(true);
    order->UnpackOrder(received.data(), static_cast<int32_t>(received.size()));
    // The seats' line counts, as an opening takes them.
    order->TakeServerSnapshot();
    OrderDataRecord& d = order->LiveData();
    constexpr int32_t kBlocks = COrderDocument::kBlocks;
    constexpr int32_t kLines = COrderDocument::kLines;
    // Each entry's copy joins its target, in entry order, from the lines as
    // they were; what moved then leaves the source lines.
    std::vector<float> given(static_cast<size_t>(kBlocks) * kLines, 0.0f);
    bool moved = false;
    for (int32_t e = 0; e < ChangeVectorRecord::kEntries; ++e) {
        if (vector.IsFree(e))
            continue;
        const int32_t s = vector.GetSourceBill(e);
        const int32_t l = vector.GetSourceLine(e);
        const int32_t t = vector.GetTargetBill(e);
        if (s < 0 || s >= kBlocks || t < 0 || t >= kBlocks || s == t || l < 0 ||
            l >= order->GetLineCount(s))
            continue;
        const float quantity = vector.GetQuantity(e);
        const uint8_t flags = d.GetLineFlags(s, l);
        if (order->AddLine(t, d.GetLineItem(s, l), d.GetLinePacked(s, l), quantity,
                           d.GetLineName(s, l), d.GetLinePrice(s, l), &flags, 0) == 0)
            continue;
        given[static_cast<size_t>(s) * kLines + static_cast<size_t>(l)] += quantity;
        moved = true;
    }
    if (!moved)
        return false;
    for (int32_t s = 0; s < kBlocks; ++s)
        for (int32_t l = 0; l < order->GetLineCount(s); ++l) {
            const float away = given[static_cast<size_t>(s) * kLines + static_cast<size_t>(l)];
            if (away != 0.0f) {
                d.SetLineQuantity(s, l, d.GetLineQuantity(s, l) - away);
                order->MarkBillChanged(s, 1);
            }
        }
    std::vector<uint8_t> sent(orderwire::kBufferSize);
    int32_t length = 0;
    order->PackOrder(sent.data(), &length);
    sent.resize(static_cast<size_t>(length));
    // The header stays the stored one (its plan section and region are not
    // in the received form).
    std::copy_n(stored->second.sent.begin(), orderwire::kSentHeaderSize, sent.begin());
    store.SetOrder(table, std::move(sent));
    return true;
}

bool HandleTransferUnlock(CSession& session) {
    OrderStore& store = Store();
    store.EraseLock(session.A());
    if (session.B() != 0)
        store.EraseLock(session.B());
    session.Note("unlock " + std::to_string(session.A()) + " " + std::to_string(session.B()));
    return true;
}

namespace {
OrderStore& OtherRegionStore() {
    static OrderStore store(false);
    return store;
}

// The region a "region TABLE N" line posts table at, else 0.
int16_t PostedRegionOf(const CSession& session, int32_t table) {
    int16_t region = 0;
    for (const std::string& line : session.SwitchLines("region")) {
        std::istringstream in(line);
        long order = 0;
        long value = 0;
        if (in >> order >> value && order == table)
            region = static_cast<int16_t>(value);
    }
    return region;
}
} // namespace

int16_t LockAtOtherRegion(const CSession& session, int32_t table) {
    OrderStore& store = OtherRegionStore();
    if (store.open.count(table) == 0 && PostedRegionOf(session, table) <= 0)
        return 255;
    const auto held = store.locks.find(table);
    if (held != store.locks.end() && held->second.station != session.Station())
        return 254;
    store.SetLock(table, {session.Station(), 0});
    return 0;
}

void UnlockAtOtherRegion(int32_t table) {
    OtherRegionStore().EraseLock(table);
}

bool HandleRegionPosted(CSession& session) {
    const int16_t region = PostedRegionOf(session, session.A());
    session.Note("order " + std::to_string(session.A()) + " region " + std::to_string(region));
    return session.SendField(&region, sizeof region);
}

bool HandleVoidLog(CSession& session) {
    VoidLogRecord log;
    if (!session.ReceiveField(log.Bytes(), VoidLogRecord::kSize))
        return false;
    std::ostringstream note;
    note << "order " << log.GetInt16(VoidLogRecord::kOrderNumber) << " new "
         << static_cast<int>(log.GetUInt8(VoidLogRecord::kNewOrder)) << " owner "
         << log.GetInt16(VoidLogRecord::kOwner) << " employee "
         << log.GetInt16(VoidLogRecord::kEmployee) << " department "
         << static_cast<int>(log.GetInt8(VoidLogRecord::kDepartment)) << " level "
         << static_cast<int>(log.GetInt8(VoidLogRecord::kPriceLevel)) << " count "
         << log.GetCount();
    const int32_t count = log.GetCount() < 0 ? 0 : (log.GetCount() > 200 ? 200 : log.GetCount());
    for (int32_t i = 0; i < count; ++i)
        note << " [" << log.GetEntrySeat(i) << " " << log.GetEntryItem(i) << " "
             << log.GetEntryQuantity(i) << " " << log.GetEntryPrice(i) << " "
             << static_cast<int>(log.GetEntryMode(i)) << "]";
    RecordVoidLog(log);
    session.Note(note.str());
    return true;
}

bool HandleKitchenSend(CSession& session) {
    std::vector<uint8_t> bytes;
    std::string message;
    if (!ReceivePacked(session, &bytes, &message))
        return false;
    session.Note("order " + std::to_string(session.A()) + " " +
                 Describe(bytes, orderwire::kSentHeaderSize));
    return true;
}

bool HandleKitchenClear(CSession& session) {
    session.Note("cleared");
    return true;
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kOrdersSwitches[] = {
    {"reply", "ORDER WORD [EMPLOYEE [STATION]]", "GETTABLE of ORDER answers WORD"},
    {"order-length", "N",
     "an opened order's length sent as N (no order) / its last N bytes left out"},
    {"order-cut", "N", nullptr},
    {"order-sample", "115", "Marie's table 15 holds the sample's two colas"},
    {"lock-state", "TABLE STATE", "TRANSFERTABLELOCK's state of TABLE"},
    {"region", "ORDER REGION", "the region GETREGIONPOSTED names; the other region holds ORDER"},
};
const CSwitchRegistration kOrdersSwitchesRegistration("CmdOrders", kOrdersSwitches);
