#include "Store.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace serverstore {

namespace {

// The numbers of the store open now, read from it on first use: a store
// opened again, or another one, is read afresh (Open forgets them).
struct NumberCache {
    Rows rows;
    bool loaded = false;
};

NumberCache& Numbers() {
    static NumberCache cache;
    return cache;
}

struct Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* load = nullptr;
    sqlite3_stmt* hasTopic = nullptr;
    sqlite3_stmt* markTopic = nullptr;
    bool inTransaction = false;
    // A change of the request that the file did not take: the request's
    // changes are rolled back instead of committed.
    bool failed = false;
};

Database& Db() {
    static Database database;
    return database;
}

bool Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(Db().db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "quorin-testserver: store: %s\n", error != nullptr ? error : sql);
    sqlite3_free(error);
    return false;
}

sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(Db().db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "quorin-testserver: store: %s\n", sqlite3_errmsg(Db().db));
        return nullptr;
    }
    return statement;
}

// Runs a prepared statement that returns no rows; a failure is said, as a
// lost write must not pass unseen.
void Step(sqlite3_stmt* statement) {
    if (statement == nullptr) {
        Db().failed = true;
        return;
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        std::fprintf(stderr, "quorin-testserver: store: %s\n", sqlite3_errmsg(Db().db));
        Db().failed = true;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

// The request's transaction, begun at its first change.
void Begin() {
    Database& d = Db();
    if (d.db == nullptr || d.inTransaction)
        return;
    d.inTransaction = Exec("BEGIN IMMEDIATE");
    if (!d.inTransaction)
        d.failed = true;
}

void MarkTopic(const char* topic) {
    Database& d = Db();
    if (d.markTopic == nullptr)
        return;
    sqlite3_bind_text(d.markTopic, 1, topic, -1, SQLITE_STATIC);
    Step(d.markTopic);
}

} // namespace

bool Open(const std::string& path, bool reset) {
    Close();
    Numbers() = NumberCache();
    Database& d = Db();
    if (reset && path != ":memory:") {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::remove((path + suffix).c_str());
    }
    if (sqlite3_open(path.c_str(), &d.db) != SQLITE_OK) {
        std::fprintf(stderr, "quorin-testserver: cannot open the store %s: %s\n", path.c_str(),
                     d.db != nullptr ? sqlite3_errmsg(d.db) : "no memory");
        Close();
        return false;
    }
    sqlite3_busy_timeout(d.db, 2000);
    // The write-ahead log, its writes handed to the system and not forced
    // to the disk: a commit is in the file once the call returns, so a
    // killed server loses nothing it answered; only a crash of the machine
    // itself could (test equipment need not outlive that). Forcing the log
    // cost about a millisecond at each first write after a start and at each
    // checkpoint, in the reply the terminal waits for.
    if (!Exec("PRAGMA synchronous=OFF") || !Exec("PRAGMA journal_mode=WAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS rows(topic TEXT NOT NULL, key INTEGER NOT NULL, "
              "value BLOB NOT NULL, PRIMARY KEY(topic, key)) WITHOUT ROWID") ||
        !Exec("CREATE TABLE IF NOT EXISTS topics(name TEXT PRIMARY KEY) WITHOUT ROWID")) {
        Close();
        return false;
    }
    d.put = Prepare("INSERT OR REPLACE INTO rows(topic, key, value) VALUES(?1, ?2, ?3)");
    d.erase = Prepare("DELETE FROM rows WHERE topic = ?1 AND key = ?2");
    d.eraseAll = Prepare("DELETE FROM rows WHERE topic = ?1");
    d.load = Prepare("SELECT key, value FROM rows WHERE topic = ?1 ORDER BY key");
    d.hasTopic = Prepare("SELECT 1 FROM topics WHERE name = ?1");
    d.markTopic = Prepare("INSERT OR IGNORE INTO topics(name) VALUES(?1)");
    return d.put != nullptr && d.erase != nullptr && d.eraseAll != nullptr && d.load != nullptr &&
           d.hasTopic != nullptr && d.markTopic != nullptr;
}

void Close() {
    Database& d = Db();
    if (d.db == nullptr)
        return;
    EndRequest();
    for (sqlite3_stmt* s : {d.put, d.erase, d.eraseAll, d.load, d.hasTopic, d.markTopic})
        sqlite3_finalize(s);
    sqlite3_close(d.db);
    d = Database();
}

namespace {

bool LoadRows(const char* topic, bool marked, Rows* rows) {
    Database& d = Db();
    rows->clear();
    if (d.db == nullptr)
        return false;
    sqlite3_bind_text(d.hasTopic, 1, topic, -1, SQLITE_STATIC);
    const bool known = sqlite3_step(d.hasTopic) == SQLITE_ROW;
    sqlite3_reset(d.hasTopic);
    if (marked && !known)
        return false;
    sqlite3_bind_text(d.load, 1, topic, -1, SQLITE_STATIC);
    while (sqlite3_step(d.load) == SQLITE_ROW) {
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(d.load, 1));
        const int size = sqlite3_column_bytes(d.load, 1);
        (*rows)[sqlite3_column_int64(d.load, 0)] = Bytes(blob, blob + size);
    }
    sqlite3_reset(d.load);
    return true;
}

} // namespace

bool Load(const char* topic, Rows* rows) {
    return LoadRows(topic, true, rows);
}

bool LoadJournal(const char* topic, Rows* rows) {
    return LoadRows(topic, false, rows);
}

void Seed(const char* topic, const Rows& rows) {
    Begin();
    MarkTopic(topic);
    for (const auto& [key, bytes] : rows)
        Put(topic, key, bytes);
}

void Put(const char* topic, int64_t key, const void* bytes, size_t size) {
    Database& d = Db();
    if (d.db == nullptr)
        return;
    Begin();
    sqlite3_bind_text(d.put, 1, topic, -1, SQLITE_STATIC);
    sqlite3_bind_int64(d.put, 2, key);
    // A zero-length blob bound from a null pointer would store NULL.
    static const uint8_t kNothing = 0;
    sqlite3_bind_blob(d.put, 3, size > 0 ? bytes : &kNothing, static_cast<int>(size),
                      SQLITE_STATIC);
    Step(d.put);
}

void Erase(const char* topic, int64_t key) {
    Database& d = Db();
    if (d.db == nullptr)
        return;
    Begin();
    sqlite3_bind_text(d.erase, 1, topic, -1, SQLITE_STATIC);
    sqlite3_bind_int64(d.erase, 2, key);
    Step(d.erase);
}

void EraseAll(const char* topic) {
    Database& d = Db();
    if (d.db == nullptr)
        return;
    Begin();
    sqlite3_bind_text(d.eraseAll, 1, topic, -1, SQLITE_STATIC);
    Step(d.eraseAll);
}

namespace {
// Numbers are keyed by a hash of their name within one topic.
int64_t NameKey(const char* name) {
    uint64_t hash = 1469598103934665603ull;
    for (const char* p = name; *p != 0; ++p)
        hash = (hash ^ static_cast<uint8_t>(*p)) * 1099511628211ull;
    return static_cast<int64_t>(hash >> 1);
}

Rows& NumberRows() {
    NumberCache& cache = Numbers();
    if (!cache.loaded) {
        Load("numbers", &cache.rows);
        cache.loaded = true;
    }
    return cache.rows;
}
} // namespace

int64_t Number(const char* name, int64_t fallback) {
    const Rows& rows = NumberRows();
    const auto found = rows.find(NameKey(name));
    if (found == rows.end() || found->second.size() != sizeof(int64_t))
        return fallback;
    int64_t value = 0;
    std::memcpy(&value, found->second.data(), sizeof value);
    return value;
}

void SetNumber(const char* name, int64_t value) {
    const Bytes bytes = BytesOf(value);
    NumberRows()[NameKey(name)] = bytes;
    Begin();
    MarkTopic("numbers");
    Put("numbers", NameKey(name), bytes);
}

void Append(const char* topic, const void* bytes, size_t size) {
    const std::string counter = std::string("journal ") + topic;
    const int64_t key = Number(counter.c_str(), 0) + 1;
    SetNumber(counter.c_str(), key);
    Put(topic, key, bytes, size);
}

bool EndRequest() {
    Database& d = Db();
    if (d.db == nullptr)
        return true;
    const bool wasFailed = d.failed;
    d.failed = false;
    if (!d.inTransaction)
        return !wasFailed;
    d.inTransaction = false;
    if (!wasFailed && Exec("COMMIT"))
        return true;
    Exec("ROLLBACK");
    return false;
}

void RefuseWrites(bool refuse) {
    Database& d = Db();
    if (d.db != nullptr)
        Exec(refuse ? "PRAGMA query_only=1" : "PRAGMA query_only=0");
}

void CTopic::Ready() {
    if (m_loaded)
        return;
    m_loaded = true;
    if (!Load(m_name, &m_rows)) {
        m_rows = m_seed != nullptr ? m_seed() : Rows();
        Seed(m_name, m_rows);
    }
}

const Rows& CTopic::All() {
    Ready();
    return m_rows;
}

const Bytes* CTopic::Find(int64_t key) {
    Ready();
    const auto found = m_rows.find(key);
    return found != m_rows.end() ? &found->second : nullptr;
}

void CTopic::Put(int64_t key, const Bytes& bytes) {
    Ready();
    m_rows[key] = bytes;
    serverstore::Put(m_name, key, bytes);
}

void CTopic::Erase(int64_t key) {
    Ready();
    if (m_rows.erase(key) != 0)
        serverstore::Erase(m_name, key);
}

void CTopic::Clear() {
    Ready();
    m_rows.clear();
    EraseAll(m_name);
}

} // namespace serverstore
