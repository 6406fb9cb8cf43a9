/*
 * Keeps a list of saves and payments that are not yet settled, and mirrors it to a file so that it
 * outlives a restart. The Begin methods append an entry, the Set methods move it through its
 * states, and the Finish methods erase it once nothing more is owed; each of these changes is
 * followed by Store, which rewrites the file. Load has to run first, as it replaces the list and
 * the id counter. Saves left in the Sent state are later compared with the server's list of table
 * holders, then either sent again by SendSaveAgain or dropped. Callers hold ids, not pointers,
 * because erasing shifts the entries.
 */
#include "data/StationJournal.h"

#include "base/DataFiles.h"
#include "link/ServerLink.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

CStationJournal g_stationJournal;

namespace {

// The file: the magic, the next id, the number of entries, then each entry's
// fixed part, its number of fields and each field as an int32 size and its
// bytes. Little-endian, as every file of the station.
constexpr char kMagic[4] = {'Q', 'J', 'N', '1'};
// 4 x 1,048,576 = 4,194,304 bytes. Decode checks a field against it before allocating, so a
// damaged size cannot demand gigabytes; SendSaveAgain applies the same bound to the form it reads
// back.
constexpr uint32_t kMaxFieldSize = 4u << 20;
constexpr uint32_t kMaxFields = 16;
constexpr uint32_t kMaxEntries = 4096;
constexpr const char* kBadFileName = "journal.bad";

// Appends the raw bytes of a value in the machine's own byte order, which matches the file format
// on a little-endian machine. Give Put plain scalars only: a struct would carry its padding along,
// and a pointer would be meaningless when read back.
class Writer {
public:
    template <typename T> void Put(const T& value) { PutBytes(&value, sizeof value); }
    void PutBytes(const void* bytes, size_t size) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        out.insert(out.end(), p, p + size);
    }
    std::vector<uint8_t> out;
};

// Walks over bytes it does not own, so the vector must outlive the reader. A read that does not
// fit returns false and leaves both the target and the position as they were.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    template <typename T> bool Get(T* value) { return GetBytes(value, sizeof *value); }
    bool GetBytes(void* out, size_t size) {
        // m_at never passes the end, so this subtraction cannot wrap, whereas m_at + size could.
        // With 10 bytes and m_at at 8, a read of 4 finds 2 left and fails.
        if (m_bytes.size() - m_at < size)
            return false;
        std::memcpy(out, m_bytes.data() + m_at, size);
        m_at += size;
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_at = 0;
};

// Has to cover the values of Kind that are written: Decode refuses the whole file, not just the
// entry, when a kind falls outside this range.
bool IsKnownKind(uint8_t kind) {
    return kind >= 1 && kind <= 6;
}

} // namespace

// Takes the first run of digits and keeps its tail: ";1234567890=2512" gives "7890", and "123"
// comes back whole. Null or a text without leading number gives an empty string.
std::string CStationJournal::LastFourDigits(const char* cardText) {
    if (cardText == nullptr)
        return "";
    // The separators '=' and '^' also end the skipping, so a track with no number in front of them
    // yields nothing instead of the digits that follow: "=2512" gives an empty string.
    const char* p = cardText;
    // A track starts with its sentinel, track 1 with its format letter too.
    while (*p != 0 && !std::isdigit(static_cast<unsigned char>(*p)) && *p != '=' && *p != '^')
        ++p;
    std::string digits;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        digits.push_back(*p);
    // The length test must come first, since size() - 4 would wrap around for a shorter run.
    return digits.size() <= 4 ? digits : digits.substr(digits.size() - 4);
}

// The order and width of these writes are the file format, and Decode reads them back in the same
// sequence, so the two must change together. The earlier flag is left out on purpose of the
// format: Load sets it anew.
std::vector<uint8_t> CStationJournal::Encode(const std::vector<Entry>& entries, uint32_t nextId) {
    Writer w;
    w.PutBytes(kMagic, sizeof kMagic);
    w.Put(nextId);
    w.Put(static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        w.Put(e.id);
        w.Put(static_cast<uint8_t>(e.kind));
        w.Put(static_cast<uint8_t>(e.state));
        w.Put(static_cast<uint8_t>(e.reply));
        w.Put(e.order);
        w.Put(e.invoice);
        w.Put(e.bill);
        w.Put(e.slot);
        w.Put(e.operation);
        w.Put(e.mode);
        w.Put(e.amount);
        w.Put(e.requestId);
        w.Put(e.transaction);
        w.PutBytes(e.tag, sizeof e.tag);
        w.PutBytes(e.keyword, sizeof e.keyword);
        w.Put(e.a);
        w.Put(e.b);
        w.Put(static_cast<uint32_t>(e.fields.size()));
        for (const std::vector<uint8_t>& f : e.fields) {
            w.Put(static_cast<uint32_t>(f.size()));
            w.PutBytes(f.data(), f.size());
        }
    }
    return w.out;
}

// On false the outputs may be half filled, with some entries already appended and nextId
// overwritten, so the caller has to reset both, as Load does.
bool CStationJournal::Decode(const std::vector<uint8_t>& bytes, std::vector<Entry>* entries,
                             uint32_t* nextId) {
    Reader r(bytes);
    char magic[4] = {};
    uint32_t count = 0;
    if (!r.GetBytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0 ||
        !r.Get(nextId) || !r.Get(&count) || count > kMaxEntries)
        return false;
    entries->clear();
    for (uint32_t i = 0; i < count; ++i) {
        Entry e;
        // The enums are read as plain bytes and range-checked before the casts below, so no entry
        // carries a kind, state or reply outside the accepted ranges.
        uint8_t kind = 0;
        uint8_t state = 0;
        uint8_t reply = 0;
        uint32_t fields = 0;
        if (!r.Get(&e.id) || !r.Get(&kind) || !r.Get(&state) || !r.Get(&reply) ||
            !r.Get(&e.order) || !r.Get(&e.invoice) || !r.Get(&e.bill) || !r.Get(&e.slot) ||
            !r.Get(&e.operation) || !r.Get(&e.mode) || !r.Get(&e.amount) || !r.Get(&e.requestId) ||
            !r.Get(&e.transaction) || !r.GetBytes(e.tag, sizeof e.tag) ||
            !r.GetBytes(e.keyword, sizeof e.keyword) || !r.Get(&e.a) || !r.Get(&e.b) ||
            !r.Get(&fields) || !IsKnownKind(kind) || state > 3 || reply > 2 || fields > kMaxFields)
            return false;
        e.kind = static_cast<Kind>(kind);
        e.state = static_cast<State>(state);
        e.reply = static_cast<SaveReply>(reply);
        // The texts come from a file and may lack their terminator; strcmp, strstr and the request
        // opened with the keyword depend on one.
        e.tag[sizeof e.tag - 1] = 0;
        e.keyword[sizeof e.keyword - 1] = 0;
        for (uint32_t f = 0; f < fields; ++f) {
            uint32_t size = 0;
            if (!r.Get(&size) || size > kMaxFieldSize)
                return false;
            std::vector<uint8_t> field(size);
            if (size != 0 && !r.GetBytes(field.data(), size))
                return false;
            e.fields.push_back(std::move(field));
        }
        entries->push_back(std::move(e));
    }
    // Bytes left over mean that the counts and the contents disagree, so the file is refused
    // although each entry could be read.
    return r.AtEnd();
}

void CStationJournal::Load() {
    m_entries.clear();
    // Set before the file is looked at, so a missing or empty file leaves an empty journal whose
    // first id is 1.
    m_nextId = 1;
    const int64_t size = GetCacheFileSize(kFileName);
    if (size <= 0)
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (LoadCacheFile(kFileName, bytes.data(), static_cast<uint32_t>(size), 0) != size ||
        !Decode(bytes, &m_entries, &m_nextId)) {
        // What cannot be read is kept for a look by hand, not overwritten.
        SaveSmallCacheFile(kBadFileName, bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Decode may have added entries before it failed. Storing the emptied list replaces the
        // unreadable file, so the next start does not meet it again.
        m_entries.clear();
        m_nextId = 1;
        Store();
    }
    // Marks what a previous run left behind. FinishCarriedBy passes over such payments until
    // SetConfirmed removes the mark.
    for (Entry& e : m_entries)
        e.earlier = true;
}

// The id counter is kept, so an id that a caller still holds from before does not match an entry
// added afterwards.
void CStationJournal::Clear() {
    m_entries.clear();
    Store();
}

// Writes the whole list, saved fields included, on each call; the loops that erase several entries
// therefore store once at their end.
void CStationJournal::Store() {
    const std::vector<uint8_t> bytes = Encode(m_entries, m_nextId);
    SaveSmallCacheFile(kFileName, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

uint32_t CStationJournal::Add(Entry entry) {
    entry.id = m_nextId++;
    // After 4,294,967,295 the counter wraps to 0, which is skipped, and numbering goes on at 1.
    if (m_nextId == 0)
        m_nextId = 1;
    m_entries.push_back(std::move(entry));
    Store();
    return m_entries.back().id;
}

// Journals a save with everything needed to repeat it: keyword, both arguments, the expected form
// of reply and the blocks to send. The blocks are copied, so the caller's buffers may go away
// afterwards.
uint32_t CStationJournal::BeginSave(const char* keyword, int16_t a, int16_t b, int32_t order,
                                    SaveReply reply, const std::vector<Field>& fields,
                                    int32_t operation) {
    Entry e;
    e.kind = Kind::Save;
    e.operation = operation;
    e.order = order;
    e.a = a;
    e.b = b;
    e.reply = reply;
    std::snprintf(e.keyword, sizeof e.keyword, "%s", keyword != nullptr ? keyword : "");
    for (const Field& f : fields) {
        const auto* p = static_cast<const uint8_t*>(f.bytes);
        // A negative size counts as 0. The empty field is still kept, so the number and order of
        // blocks stay the same when the save is repeated.
        e.fields.emplace_back(p, p + (f.size > 0 ? f.size : 0));
    }
    // A save of the order supersedes the earlier one still open, and any
    // earlier one sent whole: the server takes only the last as the order's
    // state.
    for (size_t i = 0; i < m_entries.size();)
        if (m_entries[i].kind == Kind::Save && m_entries[i].order == order && order != 0 &&
            (m_entries[i].state == State::Sent ||
             std::strcmp(m_entries[i].keyword, e.keyword) == 0))
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    // Added after the loop, or the entry would match its own order and keyword and be erased. The
    // Store inside Add also writes the removals made above.
    return Add(std::move(e));
}

uint32_t CStationJournal::BeginPayment(Kind kind, int32_t operation, int32_t order, int32_t bill,
                                       int32_t slot, int32_t mode, double amount,
                                       const char* cardOrRoom) {
    Entry e;
    e.kind = kind;
    e.operation = operation;
    e.order = order;
    e.bill = static_cast<int16_t>(bill);
    e.slot = static_cast<int16_t>(slot);
    e.mode = mode;
    e.amount = amount;
    // A room charge keeps the text as given; for the other kinds only the last digits are kept, so
    // the full card number does not reach the file.
    const std::string tag = kind == Kind::RoomCharge
                                ? std::string(cardOrRoom != nullptr ? cardOrRoom : "")
                                : LastFourDigits(cardOrRoom);
    std::snprintf(e.tag, sizeof e.tag, "%.7s", tag.c_str());
    return Add(std::move(e));
}

// Takes order, bill and slot from m_tender, which must describe the current tender before the
// call. A mode of 0 stands for the tender's own mode.
uint32_t CStationJournal::BeginTenderPayment(Kind kind, int32_t operation, int32_t mode,
                                             double amount, const char* cardOrRoom) {
    return BeginPayment(kind, operation, m_tender.order, m_tender.bill, m_tender.slot,
                        mode != 0 ? mode : m_tender.mode, amount, cardOrRoom);
}

void CStationJournal::SetOutcome(uint32_t id, bool approved, double amount, int16_t transaction) {
    const Entry* e = Find(id);
    if (e == nullptr)
        return;
    // An approval is kept while a later save of its order, or the paid-in save for a gift load,
    // still has to carry it. A refusal, or an approval with order 0, has nothing to wait for and
    // is erased at once.
    if (approved && (e->order != 0 || e->kind == Kind::GiftLoad))
        SetApproved(id, amount, transaction);
    else
        Finish(id);
}

// The pointer is good only until the list changes: an append may move the entries and an erase
// shifts them.
CStationJournal::Entry* CStationJournal::FindEntry(uint32_t id) {
    for (Entry& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

const CStationJournal::Entry* CStationJournal::Find(uint32_t id) const {
    for (const Entry& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

void CStationJournal::SetRequestId(uint32_t id, int32_t requestId) {
    Entry* e = FindEntry(id);
    // An unchanged request id returns early and spares rewriting the file.
    if (e == nullptr || e->requestId == requestId)
        return;
    e->requestId = requestId;
    Store();
}

void CStationJournal::SetApproved(uint32_t id, double amount, int16_t transaction) {
    Entry* e = FindEntry(id);
    if (e == nullptr)
        return;
    e->state = State::Approved;
    // Replaces the amount asked for with the one approved, so the journal holds what was actually
    // granted.
    e->amount = amount;
    e->transaction = transaction;
    Store();
}

void CStationJournal::SetConfirmed(uint32_t id) {
    Entry* e = FindEntry(id);
    if (e == nullptr)
        return;
    e->state = State::Confirmed;
    // Makes the payment eligible for FinishCarriedBy in this run. The flag is not in the file, so
    // Load marks the entry again after a restart.
    e->earlier = false;
    Store();
}

void CStationJournal::SetSent(uint32_t id) {
    Entry* e = FindEntry(id);
    if (e == nullptr)
        return;
    // From here on the table checks pick the save up, and a new save of the same order replaces it
    // whatever its keyword.
    e->state = State::Sent;
    Store();
}

// An unknown id changes nothing and writes nothing, so finishing the same entry twice does no
// harm.
void CStationJournal::Finish(uint32_t id) {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            Store();
            return;
        }
}

// Drops the payments that a save of the order has carried to the server. Those still in Asked
// stay, because their answer is not known yet, and order 0 matches nothing.
void CStationJournal::FinishCarriedBy(int32_t order) {
    bool changed = false;
    for (size_t i = 0; i < m_entries.size();) {
        // Refers into the vector, so it must not be used after the erase below, when it would name
        // the following entry.
        const Entry& e = m_entries[i];
        if (e.kind != Kind::Save && e.kind != Kind::GiftLoad && e.order == order && order != 0 &&
            e.state != State::Asked && !e.earlier) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            // Advances only when nothing was erased, since an erase moves the next entry to index
            // i.
            ++i;
        }
    }
    if (changed)
        Store();
}

// Gift loads are matched by kind and state alone, not by order, so one call drops all that are
// approved, those from an earlier run included.
void CStationJournal::FinishGiftLoads() {
    bool changed = false;
    for (size_t i = 0; i < m_entries.size();) {
        if (m_entries[i].kind == Kind::GiftLoad && m_entries[i].state == State::Approved) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    if (changed)
        Store();
}

namespace {

// The open tables' list as "GETEMPLOYETABLES" (kind 0, every employee's)
// answers it: an int16 count, then count entries of 11 bytes laid out by
// column, the table keys (int16) from byte 2 x count and the stations (one
// byte each) from byte 6 x count. The station holding each table; false
// when the list could not be asked.
bool AskTableHolders(std::vector<std::pair<int32_t, int32_t>>* holders) {
    constexpr int16_t kEveryEmployee = 998;
    constexpr size_t kEntrySize = 11;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("GETEMPLOYETABLES", 0, kEveryEmployee) == 0)
        return false;
    int16_t count = 0;
    g_serverLink->ReceiveBlock(&count, sizeof count);
    if (count > 0) {
        // With 3 entries the block is 33 bytes: the table keys start at bytes 6, 8 and 10, and the
        // stations are bytes 18, 19 and 20.
        const size_t n = static_cast<size_t>(count);
        std::vector<uint8_t> block(n * kEntrySize);
        g_serverLink->ReceiveBlock(block.data(), static_cast<int32_t>(block.size()));
        for (size_t i = 0; i < n; ++i) {
            int16_t table = 0;
            std::memcpy(&table, block.data() + 2 * n + 2 * i, sizeof table);
            holders->emplace_back(table, block[6 * n + i]);
        }
    }
    g_serverLink->CloseRequest();
    return true;
}

} // namespace

// Decides each sent save by who holds its table. Say this is station 5 and the order is 12: the
// pair (12, 5) shows the table still locked here, so the save is sent again; (12, 7) finishes it.
// If 12 is absent, a whole list finishes it too, while a partial list proves nothing and the entry
// stays.
void CStationJournal::ResolveSent(const std::vector<uint32_t>& sent,
                                  const std::vector<std::pair<int32_t, int32_t>>& holders,
                                  bool whole) {
    // Needs a link, which both callers have made sure of. The mask matches the single byte in
    // which the list gives a station: 261 becomes 5.
    const int32_t station = g_serverLink->GetStationNumber() & 0xFF;
    for (uint32_t id : sent) {
        const Entry* e = Find(id);
        if (e == nullptr)
            continue;
        // A table may appear in several lines; one line naming this station is enough to count it
        // as held here.
        bool listed = false;
        bool heldHere = false;
        for (const auto& [table, holder] : holders)
            if (table == e->order) {
                listed = true;
                heldHere = heldHere || holder == station;
            }
        if (heldHere)
            SendSaveAgain(id);
        else if (listed || whole)
            Finish(id);
    }
}

bool CStationJournal::HasSent() const {
    for (const Entry& e : m_entries)
        if (e.kind == Kind::Save && e.state == State::Sent)
            return true;
    return false;
}

// Returns 0 only when the holders could not be asked, and 1 otherwise, also when nothing matched.
// The ids are collected first because resolving erases entries from the list being walked.
template <typename Which> int32_t CStationJournal::CheckSent(Which which) {
    std::vector<uint32_t> sent;
    for (const Entry& e : m_entries)
        if (e.kind == Kind::Save && e.state == State::Sent && which(e))
            sent.push_back(e.id);
    // Without a matching save no request is made, so this succeeds even with no link.
    if (sent.empty())
        return 1;
    std::vector<std::pair<int32_t, int32_t>> holders;
    if (!AskTableHolders(&holders))
        return 0;
    ResolveSent(sent, holders, true);
    return 1;
}

// Settles sent saves from a list the caller already has, sparing a request. The two arrays run in
// parallel with count elements each. Pass whole as true only for a complete list: an empty one
// then finishes every sent save.
void CStationJournal::TakeTableHolders(const int16_t* tables, const uint8_t* stations,
                                       int32_t count, bool whole) {
    if (g_serverLink == nullptr || !HasSent())
        return;
    std::vector<uint32_t> sent;
    for (const Entry& e : m_entries)
        if (e.kind == Kind::Save && e.state == State::Sent)
            sent.push_back(e.id);
    std::vector<std::pair<int32_t, int32_t>> holders;
    for (int32_t i = 0; i < count; ++i)
        holders.emplace_back(tables[i], stations[i]);
    ResolveSent(sent, holders, whole);
}

int32_t CStationJournal::CheckSentSaves() {
    return CheckSent([](const Entry&) { return true; });
}

int32_t CStationJournal::CheckBeforeOpening(int32_t table) {
    return CheckSent([table](const Entry& e) {
        // Only saves whose keyword contains "UNLOCK" matter here; other sent saves of the table do
        // not cause a request.
        return e.order == table && std::strstr(e.keyword, "UNLOCK") != nullptr;
    });
}

int32_t CStationJournal::CheckBeforeTransfer(int32_t first, int32_t second) {
    return CheckSent([first, second](const Entry& e) {
        // A second table of 0 means there is none; without that test it would match sent saves
        // that have no order.
        return e.order == first || (second != 0 && e.order == second);
    });
}

int32_t CStationJournal::SendSaveAgain(uint32_t id) {
    const Entry* found = Find(id);
    if (found == nullptr || found->kind != Kind::Save || g_serverLink == nullptr)
        return 0;
    // A copy, because Finish erases the entry that found points to while its fields are still
    // needed further down.
    const Entry e = *found;
    // When the request cannot be opened the entry stays in the journal, so a later check can try
    // again.
    if (g_serverLink->OpenRequest(e.keyword, e.a, e.b) == 0)
        return 0;
    for (const std::vector<uint8_t>& f : e.fields)
        g_serverLink->SendBlock(f.data(), static_cast<int32_t>(f.size()));
    // The answer is read to its end before the request is closed, though its contents are not used
    // here.
    if (e.reply == SaveReply::LengthAndBytes) {
        int32_t length = 0;
        g_serverLink->ReceiveBlock(&length, sizeof length);
        if (length > 0 && static_cast<uint32_t>(length) <= kMaxFieldSize) {
            std::vector<uint8_t> form(static_cast<size_t>(length));
            g_serverLink->ReceiveBlock(form.data(), length);
        }
    } else if (e.reply == SaveReply::Byte) {
        uint8_t status = 0;
        g_serverLink->ReceiveBlock(&status, sizeof status);
    }
    g_serverLink->CloseRequest();
    Finish(id);
    // The save was made after the approvals of its order journaled before
    // it, and carries them. A save sent whole let those go when it went:
    // what is open now was approved after it.
    if (e.order != 0 && e.state != State::Sent) {
        // Goes by id order: for a save with id 9, an approval with id 7 is dropped and one with id
        // 11 is passed over. Unlike FinishCarriedBy, it also takes payments marked as earlier.
        for (size_t i = 0; i < m_entries.size();) {
            const Entry& p = m_entries[i];
            if (p.kind != Kind::Save && p.kind != Kind::GiftLoad && p.order == e.order &&
                p.state != State::Asked && p.id < e.id)
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        Store();
        FinishCarriedBy(e.order);
    }
    // Gift loads were left alone above because they are not tied to an order; the operation of the
    // save tells that it carried them.
    if (e.operation == kPaidInSave)
        FinishGiftLoads();
    return 1;
}
