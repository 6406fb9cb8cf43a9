#pragma once
// The durable store of the test server: what the terminals told it (orders,
// invoices, card transactions, drawers, shifts, the day, the sales), kept in
// one SQLite file of its data folder so that a restart, even after a kill,
// finds it again. Each topic is a set of rows, a key and its bytes; a topic
// keeps its rows in memory too and writes every change through. The changes
// of one request are committed together when it ends, before its reply's
// last bytes go out; a request whose changes could not be committed keeps
// none of them, and the server withholds the rest of its reply and stops.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace serverstore {

using Bytes = std::vector<uint8_t>;
using Rows = std::map<int64_t, Bytes>;

// Opens the store file at path (":memory:" keeps nothing past the run);
// reset empties it first. False when the file cannot be opened or written.
bool Open(const std::string& path, bool reset);
void Close();

// The rows of topic as last stored; false when the topic was never
// written, so that it starts from the sample's state (see Seed).
bool Load(const char* topic, Rows* rows);
// Writes the first state of a topic: its rows and the mark that it exists.
void Seed(const char* topic, const Rows& rows);
void Put(const char* topic, int64_t key, const void* bytes, size_t size);
inline void Put(const char* topic, int64_t key, const Bytes& bytes) {
    Put(topic, key, bytes.data(), bytes.size());
}
void Erase(const char* topic, int64_t key);
void EraseAll(const char* topic);

// Adds a row to a journal topic under the next key (1 upward): what was
// recorded, in order (paid-outs, voided orders ...).
void Append(const char* topic, const void* bytes, size_t size);
// The rows a journal topic holds, none when nothing was appended; false
// when the store cannot be read.
bool LoadJournal(const char* topic, Rows* rows);

// A number of the "numbers" topic (counters, flags): fallback when unset.
int64_t Number(const char* name, int64_t fallback);
void SetNumber(const char* name, int64_t value);

// Ends the request: commits what it changed, if anything. False when a
// change could not be written or the commit failed (a full disk, a file
// that cannot be written): then nothing of the request is kept.
bool EndRequest();
// The store takes no write while refuse is set, as on a disk that refuses
// them (the fault switch "store-readonly 1").
void RefuseWrites(bool refuse);

// A topic's rows held in memory and written through: loads on first use,
// seeded by the function given when the store never held the topic.
class CTopic {
public:
    CTopic(const char* name, Rows (*seed)()) : m_name(name), m_seed(seed) {}
    const Rows& All();
    const Bytes* Find(int64_t key);
    void Put(int64_t key, const Bytes& bytes);
    void Erase(int64_t key);
    void Clear();

private:
    void Ready();

    const char* m_name;
    Rows (*m_seed)();
    Rows m_rows;
    bool m_loaded = false;
};

// A plain value's bytes, and back (a record of fixed layout, a number).
template <typename T> Bytes BytesOf(const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    return Bytes(p, p + sizeof value);
}
// False, and out untouched, when the bytes are not one value of T.
template <typename T> bool ValueOf(const Bytes& bytes, T* out) {
    if (bytes.size() != sizeof(T))
        return false;
    std::memcpy(out, bytes.data(), sizeof(T));
    return true;
}

} // namespace serverstore
