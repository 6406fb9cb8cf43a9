#pragma once
// A fixed-capacity list of (id, sort key) pairs: callers add ids with a key
// made from a text or a number, sort, then walk the ids by position.
#include <cstdint>

class CSortedIdList {
public:
    // Id that AddText and AddNumber replace by the entry's own position.
    static constexpr int32_t kOwnPosition = -9999;
    // Bound that Sort replaces by the first or last position.
    static constexpr int32_t kWholeList = -9999;
    static constexpr int32_t kMinCapacity = 10;
    static constexpr int32_t kKeyChars = 98;

    explicit CSortedIdList(int32_t capacity);
    virtual ~CSortedIdList();
    CSortedIdList(const CSortedIdList&) = delete;
    CSortedIdList& operator=(const CSortedIdList&) = delete;

    // False when the entry array could not be allocated.
    bool IsAllocated() const { return m_entries != nullptr; }

    int AddNumber(int32_t number, int32_t id);
    int AddText(const char* text, int32_t id);
    int Sort(int ascending, int32_t lo, int32_t hi);
    int32_t GetCount() const { return m_count; }
    int32_t GetId(int32_t position) const;

private:
    struct Entry {
        int32_t id;
        char key[kKeyChars + 1];
    };
    static_assert(sizeof(Entry::key) == 99, "an entry holds a 99-byte key");

    int AddKey(const char* key, int32_t id);
    void SortRange(bool ascending, int32_t lo, int32_t hi);

    Entry* m_entries = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
};
