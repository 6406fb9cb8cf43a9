/*
 * Collects ids with text keys in one array and sorts the entries by key, so that the ids can be
 * read back by position. AddNumber and AddText both go through AddKey, which copies the key, so
 * the caller's text need not last. Until Sort is called, positions follow the order of adding.
 */
#include "widgets/SortedIdList.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

CSortedIdList::CSortedIdList(int32_t capacity) {
    m_capacity = capacity > kMinCapacity ? capacity : kMinCapacity;
    m_entries = new (std::nothrow) Entry[m_capacity];
    // Zero capacity makes AddKey refuse every entry, so a failed allocation is never written to.
    if (m_entries == nullptr)
        m_capacity = 0;
}

CSortedIdList::~CSortedIdList() {
    delete[] m_entries;
}

int CSortedIdList::AddKey(const char* key, int32_t id) {
    if (m_count >= m_capacity)
        return 0;
    Entry& entry = m_entries[m_count];
    entry.id = id == kOwnPosition ? m_count : id;
    std::snprintf(entry.key, sizeof entry.key, "%.98s", key != nullptr ? key : "");
    ++m_count;
    return 1;
}

int CSortedIdList::AddNumber(int32_t number, int32_t id) {
    // Ten zero-padded characters make non-negative numbers sort by value as text.
    char key[16];
    // 7 becomes 0000000007 and sorts before 0000000012; without the zeros, 12 would come first.
    std::snprintf(key, sizeof key, "%010ld", static_cast<long>(number));
    return AddKey(key, id);
}

int CSortedIdList::AddText(const char* text, int32_t id) {
    return AddKey(text, id);
}

int CSortedIdList::Sort(int ascending, int32_t lo, int32_t hi) {
    if (lo == kWholeList)
        lo = 0;
    if (hi == kWholeList)
        hi = m_count - 1;
    if (lo < 0)
        lo = 0;
    if (hi > m_count - 1)
        hi = m_count - 1;
    // An empty or one-entry range needs no sorting and also returns 0.
    if (lo >= hi)
        return 0;
    SortRange(ascending != 0, lo, hi);
    return 1;
}

// Quicksort on a copied middle pivot. strcmp compares bytes as unsigned
// values, so Latin-1 letters sort after z and capitals before small letters.
void CSortedIdList::SortRange(bool ascending, int32_t lo, int32_t hi) {
    // The copy is needed because a swap can move the middle entry while the scans still compare
    // with it.
    const Entry pivot = m_entries[lo + (hi - lo) / 2];
    int32_t i = lo;
    int32_t j = hi;
    auto before = [ascending](const char* a, const char* b) {
        const int order = std::strcmp(a, b);
        return ascending ? order < 0 : order > 0;
    };
    while (i <= j) {
        while (i < hi && before(m_entries[i].key, pivot.key))
            ++i;
        while (j > lo && before(pivot.key, m_entries[j].key))
            --j;
        if (i <= j) {
            std::swap(m_entries[i], m_entries[j]);
            ++i;
            --j;
        }
    }
    if (lo < j)
        SortRange(ascending, lo, j);
    if (i < hi)
        SortRange(ascending, i, hi);
}

int32_t CSortedIdList::GetId(int32_t position) const {
    // 0 can also be a real id, so callers should keep position below GetCount().
    if (position < 0 || position >= m_count)
        return 0;
    return m_entries[position].id;
}
