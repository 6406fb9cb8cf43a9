/*
 * Gives the tables derived from it their shared lookups, lists, cache-file transfers and on-demand
 * fetch. The work goes through the virtual slots: names come from GetName, bytes from GetData and
 * GetDataSize, so a derived table supplies these and inherits the rest. Name lookups map the
 * position through MapIndex first, which turns an outside position into the nearest end rather
 * than an error.
 */
#include "data/RecordTable.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "display/StatusBanner.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"

#include <cstdio>
#include <cstring>

CRecordTable::CRecordTable(int32_t first, int32_t end, int32_t warnIfEmpty)
    : m_warnIfEmpty(warnIfEmpty), m_first(first), m_end(end) {
    std::memset(m_ring, 0, sizeof m_ring);
}

bool CRecordTable::IsUsed(int32_t position) {
    // A table that does not override GetName answers "ERROR!" and so counts each position as used.
    const char* name = GetName(MapIndex(position, 0, 0));
    return name != nullptr && name[0] != 0;
}

uint8_t* CRecordTable::GetRecord(int32_t) {
    return nullptr;
}

const char* CRecordTable::GetName(int32_t) {
    return "ERROR!";
}

int32_t CRecordTable::MapIndex(int32_t position, int32_t lo, int32_t hi) {
    // Both limits at 0 mean the whole table: in one of positions 1 to 9, position 12 becomes 9.
    // With lo 5 and hi 8 it becomes 7.
    if (lo == 0 && hi == 0)
        return ClampInt(m_first, position, m_end - 1);
    return ClampInt(lo, position, hi - 1);
}

const char* CRecordTable::GetNameAt(int32_t position) {
    return GetName(MapIndex(position, 0, 0));
}

const char* CRecordTable::FormatListLine(int32_t position, int32_t base, int32_t lo, int32_t hi) {
    // Advancing before writing keeps a returned line intact for the next 24 calls; the 25th
    // overwrites it.
    m_ringCursor = (m_ringCursor + 1) % kListLines;
    int32_t index = MapIndex(position, lo, hi);
    const char* name = GetName(index);
    std::snprintf(m_ring[m_ringCursor], kListLineSize, "%ld.%s",
                  static_cast<long>(index) + base + 1, name == nullptr ? "" : name);
    return m_ring[m_ringCursor];
}

int32_t CRecordTable::PickFromList(int32_t titleResId, int32_t, int32_t, int32_t idOffset) {
    CPickList list(titleResId, 2, 10);
    int32_t added = 0;
    // Negative positions of a table are not offered.
    for (int32_t p = m_first < 0 ? 0 : m_first; p < m_end; ++p) {
        if (!IsUsed(p))
            continue;
        list.AddEntry(GetNameAt(p), p + idOffset, 0, nullptr);
        ++added;
    }
    if (added == 0 && m_warnIfEmpty != 0)
        ShowMessageRes(kResNoChoice, -1);
    return list.Run(0);
}

const char* CRecordTable::NameFromField(const uint8_t* field, int32_t width) {
    char* out = NextScratchBuffer();
    int32_t n = 0;
    // Stops at the field's width, at a zero or one byte before the buffer's end, which leaves room
    // for the terminator.
    if (field != nullptr)
        while (n < width && n < kScratchBufferSize - 1 && field[n] != 0)
            ++n;
    if (n > 0)
        std::memcpy(out, field, static_cast<size_t>(n));
    out[n] = 0;
    return out;
}

int32_t CRecordTable::SaveToDataFile(const char* fileName, const char* statusWord,
                                     int64_t sectionOffset, int64_t fileSize) {
    if (g_statusBanner != nullptr)
        g_statusBanner->Show(statusWord);
    const uint32_t size = static_cast<uint32_t>(GetDataSize());
    int32_t ok = sectionOffset == 0 && fileSize == 0
                     ? SaveCacheFile(fileName, GetData(), size)
                     : SaveCacheSection(fileName, sectionOffset, GetData(), size, fileSize);
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
    return ok;
}

void CRecordTable::SaveToDataFileLater(const char* fileName, const char* statusWord) {
    if (g_statusBanner != nullptr)
        g_statusBanner->Show(statusWord);
    SaveCacheFileLater(fileName, GetData(), static_cast<uint32_t>(GetDataSize()));
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
}

int32_t CRecordTable::LoadFromDataFile(const char* fileName, int64_t sectionOffset) {
    return LoadCacheFile(fileName, GetData(), static_cast<uint32_t>(GetDataSize()), sectionOffset);
}

void CRecordTable::FetchByRequest(const char* keyword, uint8_t* data, int32_t count) {
    // Without a link, or when the request is refused, the caller's bytes stay as they were.
    if (g_serverLink == nullptr || g_serverLink->OpenRequest(keyword, 0, 0) == 0)
        return;
    g_serverLink->ReceiveBlock(data, count);
    g_serverLink->CloseRequest();
}
