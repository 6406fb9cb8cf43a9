/*
 * Reads and writes the fixed-layout list entries and the web block, fetches a table list from the
 * server, and merges web reservations into it. The fetch fills a caller-owned array of 240 entries
 * and returns a clamped count; the merge takes that same array and count and returns the larger
 * count. Text fields are handed out as terminated scratch copies, since a full field has no
 * terminator of its own.
 */
#include "agenda/ReservationLists.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "link/ServerLink.h"

#include <cstring>

namespace {

// n reaches size when the field is full, so the scratch buffer needs size + 1 bytes. Callers that
// keep the text must copy it, as scratch buffers are reused.
const char* Field(const uint8_t* bytes, size_t size) {
    char* out = NextScratchBuffer();
    size_t n = strnlen(reinterpret_cast<const char*>(bytes), size);
    std::memcpy(out, bytes, n);
    out[n] = 0;
    return out;
}

constexpr size_t kWebEntries = 81;
constexpr size_t kWebCount = 20081;

} // namespace

const char* TablePeriodEntry::GetPhone() const {
    return Field(Bytes() + kPhone, kPhoneSize);
}

const char* TablePeriodEntry::GetName() const {
    return Field(Bytes() + kName, kNameSize);
}

const char* GolfStartEntry::GetPhone() const {
    return Field(Bytes() + 2, 11);
}

const char* GolfStartEntry::GetName() const {
    return Field(Bytes() + 13, 40);
}

const char* WebAgendaBlock::GetMessage() const {
    return Field(Bytes() + 41, 40);
}

int32_t WebAgendaBlock::GetReservationCount() const {
    return ClampInt(0, GetInt32(kWebCount), kMaxReservations);
}

TablePeriodEntry WebAgendaBlock::GetReservation(int32_t n) const {
    TablePeriodEntry entry;
    n = ClampInt(0, n, kMaxReservations - 1);
    // The clamp bounds the copy: entry 306 starts at 81 + 306 * 65 = 19971 and ends at 20036,
    // before the count at 20081.
    std::memcpy(entry.Bytes(), Bytes() + kWebEntries + static_cast<size_t>(n) * 65, 65);
    return entry;
}

void WebAgendaBlock::SetReservation(int32_t n, const TablePeriodEntry& entry) {
    n = ClampInt(0, n, kMaxReservations - 1);
    std::memcpy(Bytes() + kWebEntries + static_cast<size_t>(n) * 65, entry.Bytes(), 65);
}

int32_t MergeWebReservations(TablePeriodEntry* list, int32_t count, const WebAgendaBlock& block) {
    count = ClampInt(0, count, TablePeriodEntry::kListCount);
    const int32_t web = block.GetReservationCount();
    for (int32_t w = 0; w < web && count < TablePeriodEntry::kListCount; ++w) {
        TablePeriodEntry entry = block.GetReservation(w);
        entry.SetId(TablePeriodEntry::kWebId);
        int32_t at = 0;
        // The list must already be in time order. Equal times are passed over, so a web entry at
        // 200 goes after existing ones at 200 and before one at 300.
        while (at < count && list[at].GetTime() <= entry.GetTime())
            ++at;
        // Shifts from the end so that no entry is overwritten before it is moved; count is below
        // 240 here, so list[count] exists.
        for (int32_t k = count; k > at; --k)
            list[k] = list[k - 1];
        list[at] = entry;
        ++count;
    }
    return count;
}

int32_t FetchTablePeriodDetail(int32_t time, int32_t index, const char* phone,
                               TablePeriodEntry* entries, int32_t* holder) {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETTABLEPERIODDETAIL", 0, 0) == 0)
        return -1;
    TablePeriodEntry search;
    if (phone != nullptr) {
        char key[11] = {};
        std::memcpy(key, phone, strnlen(phone, 10));
        search.SetPhone(key);
    }
    const int16_t word = static_cast<int16_t>(index);
    g_serverLink->SendBlock(&time, sizeof time);
    g_serverLink->SendBlock(&word, sizeof word);
    g_serverLink->SendBlock(search.Bytes(), TablePeriodEntry::kSize);
    // The whole array is received whatever the count, so entries must have room for 240.
    g_serverLink->ReceiveBlock(entries, TablePeriodEntry::kListCount * TablePeriodEntry::kSize);
    int16_t count = 0;
    int16_t station = 0;
    g_serverLink->ReceiveBlock(&count, sizeof count);
    g_serverLink->ReceiveBlock(&station, sizeof station);
    g_serverLink->CloseRequest();
    if (holder != nullptr)
        *holder = station;
    return ClampInt(0, count, TablePeriodEntry::kListCount);
}
