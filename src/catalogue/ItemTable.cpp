#include "catalogue/ItemTable.h"

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "base/Shutdown.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/MessageBox.h"
#include "display/StatusBanner.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The slots the first read of a Load covers at least: one download chunk.
constexpr int32_t kFirstReadSlots = 640;

int32_t ReadInt32(const uint8_t* at) {
    int32_t v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void WriteInt32(uint8_t* at, int32_t v) {
    std::memcpy(at, &v, sizeof v);
}

} // namespace

CItemTable::CItemTable() : CRecordTable(0, kItemCount, 0) {
    // Zeroed on allocation; the pages are only touched once items arrive.
    m_items = static_cast<uint8_t*>(std::calloc(kItemAreaSize, 1));
    m_index = static_cast<uint8_t*>(std::calloc(kIndexAreaSize, 1));
}

CItemTable::~CItemTable() {
    std::free(m_items);
    std::free(m_index);
}

bool CItemTable::EnsureStorage() {
    if (HasStorage())
        return true;
    // Without its two areas the terminal has no catalogue to sell from.
    ShowMessageRes(kResNoCatalogueMemory, -1);
    ShutdownApp(-1);
    return false;
}

uint8_t* CItemTable::GetRecord(int32_t id) {
    if (m_items == nullptr)
        return nullptr;
    const int32_t slot = MapIndex(id, 0, 0);
    if (slot >= m_usedSlots)
        m_usedSlots = slot + 1;
    return m_items + static_cast<size_t>(slot) * kRecordSize;
}

uint8_t* CItemTable::GetRecords(int32_t first, int32_t count) {
    if (m_items == nullptr)
        return nullptr;
    const int32_t slot = MapIndex(first, 0, 0);
    const int32_t end = count > kItemCount - slot ? kItemCount : slot + (count > 0 ? count : 0);
    if (end > m_usedSlots)
        m_usedSlots = end;
    return m_items + static_cast<size_t>(slot) * kRecordSize;
}

void CItemTable::TrimUsedSlots(int32_t first, int32_t usedBefore) {
    if (m_items == nullptr)
        return;
    first = ClampInt(0, first, kItemCount);
    // Below the written slots only the earlier mark knows which may hold
    // bytes.
    const int32_t floor = ClampInt(0, usedBefore, first);
    if (m_usedSlots <= first) {
        m_usedSlots = std::max(m_usedSlots, floor);
        return;
    }
    // From the end of the used slots back to the last byte that is not zero.
    const uint8_t* const begin = m_items + static_cast<size_t>(first) * kRecordSize;
    const uint8_t* const end =
        begin +
        LengthWithoutTrailingZeros(begin, static_cast<size_t>(m_usedSlots - first) * kRecordSize);
    SetUsedSlotsTo(first, static_cast<size_t>(end - begin), floor);
}

void CItemTable::SetUsedSlotsTo(int32_t first, size_t length, int32_t floor) {
    const size_t bytes = static_cast<size_t>(first) * kRecordSize + length;
    const int32_t used = static_cast<int32_t>((bytes + kRecordSize - 1) / kRecordSize);
    m_usedSlots = used > first ? used : floor;
}

void CItemTable::TrimWrittenSlots(int32_t first, int32_t count, int32_t usedBefore,
                                  size_t usedLength) {
    if (m_items == nullptr)
        return;
    first = ClampInt(0, first, kItemCount);
    const int32_t end = count > kItemCount - first ? kItemCount : first + std::max(count, 0);
    // Used slots past the written ones may hold bytes of their own: those
    // need the scan.
    if (m_usedSlots > end || m_usedSlots <= first ||
        usedLength > static_cast<size_t>(end - first) * kRecordSize) {
        TrimUsedSlots(first, usedBefore);
        return;
    }
    SetUsedSlotsTo(first, usedLength, ClampInt(0, usedBefore, first));
}

int32_t CItemTable::GetState(int32_t slot) const {
    return ReadInt32(m_items + static_cast<size_t>(slot) * kRecordSize + ItemRecord::kState);
}

int32_t CItemTable::GetStoredId(int32_t slot) const {
    uint16_t id;
    std::memcpy(&id, m_items + static_cast<size_t>(slot) * kRecordSize + ItemRecord::kItemId,
                sizeof id);
    return id;
}

bool CItemTable::IsUsed(int32_t id) {
    const uint8_t* record = GetRecord(id);
    return record != nullptr && ReadInt32(record + ItemRecord::kState) == 1 &&
           record[ItemRecord::kName] != 0;
}

const char* CItemTable::GetName(int32_t id) {
    // The description shows at most 24 characters, as CSaleItem::GetName.
    return NameFromField(GetRecord(id), ItemRecord::kNameSize - 1);
}

void CItemTable::GetItem(int32_t id, CSaleItem& item) {
    if (!HasStorage()) {
        item.ClearLoaded();
        return;
    }
    item.SetRecord(GetRecord(ClampInt(0, id & 0xFFFF, kItemCount)));
}

bool CItemTable::IsRemark(int32_t id) {
    if (id < 0 || id >= kItemCount || m_items == nullptr)
        return false;
    const uint8_t type = GetRecord(id)[ItemRecord::kType];
    return type == kItemTypeRemark || type == kItemTypeRemarkByQuantity;
}

uint8_t* CItemTable::GetIndexEntry(int32_t position) {
    if (m_index == nullptr)
        return nullptr;
    return m_index +
           static_cast<size_t>(ClampInt(0, position, kPositionCount - 1)) * kIndexEntrySize;
}

int32_t CItemTable::GetIndexRef(int32_t position) const {
    if (m_index == nullptr)
        return 0;
    const size_t at =
        static_cast<size_t>(ClampInt(0, position, kPositionCount - 1)) * kIndexEntrySize;
    return ReadInt32(m_index + at + ItemIndexRecord::kItemRef);
}

void CItemTable::SetIndexRef(int32_t position, int32_t ref) {
    WriteInt32(
        m_index + static_cast<size_t>(position) * kIndexEntrySize + ItemIndexRecord::kItemRef, ref);
}

int32_t CItemTable::GetItemAtPosition(int32_t position) const {
    const int32_t ref = GetIndexRef(position);
    return ref >= 1 && ref <= kItemCount ? ref - 1 : -2;
}

bool CItemTable::IsOnPage(int32_t id, int32_t menu, int32_t page) const {
    menu = ClampInt(0, menu, 15);
    page = ClampInt(0, page, 99);
    if (g_menuPageTables[menu] == nullptr)
        return false;
    const int32_t first = menu * kPositionsPerMenu + page * kSlotsPerPage;
    for (int32_t slot = 0; slot < kSlotsPerPage; ++slot)
        if (GetIndexRef(first + slot) == id + 1)
            return true;
    return false;
}

bool CItemTable::IsPreferredPosition(int32_t position) const {
    if (m_index == nullptr)
        return false;
    position = ClampInt(0, position, kPositionCount - 1);
    const int32_t menu = ClampInt(0, position / kPositionsPerMenu, 15);
    const size_t entry =
        static_cast<size_t>(menu * kPositionsPerMenu + position % kPositionsPerMenu);
    return (m_index[entry * kIndexEntrySize + ItemIndexRecord::kFlags] &
            ItemIndexRecord::kPreferred) != 0;
}

int32_t CItemTable::FindPosition(int32_t id, int32_t menu, int32_t page) const {
    const int32_t menus = g_settings.GetMenuCount();
    if (menu >= 0 && menu < menus && page >= 0 && page <= 99) {
        int32_t answer = -1;
        const int32_t first = menu * kPositionsPerMenu + page * kSlotsPerPage;
        for (int32_t slot = 0; slot < kSlotsPerPage; ++slot) {
            if (GetItemAtPosition(first + slot) != id)
                continue;
            answer = first + slot;
            if (IsPreferredPosition(answer))
                break;
        }
        return answer;
    }
    for (int32_t m = 0; m < menus; ++m)
        for (int32_t p = 0; p < kPositionsPerMenu; ++p)
            if (GetItemAtPosition(m * kPositionsPerMenu + p) == id)
                return m * kPositionsPerMenu + p;
    return -1;
}

int32_t CItemTable::StoreItem(const uint8_t* record, int32_t id, int32_t position) {
    if (record == nullptr || id < 0 || id >= kItemCount || !HasStorage())
        return 0;
    std::memcpy(GetRecord(id), record, kRecordSize);
    if (position < 0 || position >= kPositionCount)
        return 1;
    if (ReadInt32(record + ItemRecord::kState) < 2) {
        SetIndexRef(position, id + 1);
        return 1;
    }
    // A deleted item leaves every button that showed it.
    for (int32_t p = 0; p < kPositionCount; ++p)
        if (GetIndexRef(p) == id + 1)
            SetIndexRef(p, 0);
    return 1;
}

int32_t CItemTable::ClearPosition(int32_t position) {
    if (position < 0 || position >= kPositionCount || m_index == nullptr)
        return 0;
    SetIndexRef(position, 0);
    return 1;
}

void CItemTable::SpreadRecords(int32_t count) {
    // From the last to the first: in a file of ascending ids every record
    // moves up into a slot that is free by then.
    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t id = GetStoredId(i);
        uint8_t* from = m_items + static_cast<size_t>(i) * kRecordSize;
        if (id >= i + 1 && id <= kItemCount - 1) {
            std::memcpy(m_items + static_cast<size_t>(id) * kRecordSize, from, kRecordSize);
            std::memset(from, 0, kRecordSize);
        } else if (id < i) {
            std::memset(from, 0, kRecordSize);
        }
    }
}

void CItemTable::Load() {
    if (!EnsureStorage())
        return;
    // The item file's reads share one open.
    CCacheFileBatch batch;
    // At most the 64,000 slots are read, whatever the file's size; a partial
    // last record is left out. The first read covers the slots that may hold
    // bytes (the helper zeroes what the file does not fill); only a file that
    // reaches past them needs the second, which reads the rest into slots
    // already zero (none from m_usedSlots on holds a byte), so it clears
    // nothing: the calloc'd pages the file does not reach stay untouched.
    const uint32_t first = static_cast<uint32_t>(std::max(m_usedSlots, kFirstReadSlots)) *
                           static_cast<uint32_t>(kRecordSize);
    int32_t read = LoadCacheFile(kItemFileName, m_items, first, 0);
    if (static_cast<uint32_t>(read) == first && first < static_cast<uint32_t>(kItemAreaSize))
        read += ReadCacheFile(kItemFileName, m_items + first, kItemAreaSize - first, first);
    const int32_t count = read / kRecordSize;
    std::memset(m_items + static_cast<size_t>(count) * kRecordSize, 0,
                static_cast<size_t>(read - count * kRecordSize));
    int32_t used = count;
    for (int32_t i = 0; i < count; ++i)
        used = std::max(used, std::min(GetStoredId(i), kItemCount - 1) + 1);
    m_usedSlots = used;
    SpreadRecords(count);
    LoadCacheFile(kIndexFileName, m_index, kIndexAreaSize, 0);
}

void CItemTable::Save() {
    if (!EnsureStorage())
        return;
    if (g_statusBanner != nullptr)
        g_statusBanner->Show(kStatusWord);
    const int64_t keepFrom = static_cast<int64_t>(GetNowSeconds()) - kKeepDeletedSeconds;
    int32_t kept = 0;
    // The zero slots from m_usedSlots on would all be dropped.
    for (int32_t i = 0; i < m_usedSlots; ++i) {
        uint8_t* slot = m_items + static_cast<size_t>(i) * kRecordSize;
        const int32_t state = GetState(i);
        if (state != 1 && state < keepFrom) {
            // Empty slots and items deleted a week ago or more go, from
            // memory as from the file.
            std::memset(slot, 0, kRecordSize);
            continue;
        }
        uint8_t* to = m_items + static_cast<size_t>(kept) * kRecordSize;
        if (kept != i) {
            std::memcpy(to, slot, kRecordSize);
            std::memset(slot, 0, kRecordSize);
        }
        const uint16_t id = static_cast<uint16_t>(i);
        std::memcpy(to + ItemRecord::kItemId, &id, sizeof id);
        ++kept;
    }
    // The compacted records are spread again at once, so their file is
    // written from a copy; the positions stay as they are.
    SaveCacheFileCopyLater(kItemFileName, m_items, static_cast<uint32_t>(kept) * kRecordSize);
    SpreadRecords(kept);
    SaveCacheFileLater(kIndexFileName, m_index, kIndexAreaSize);
    if (g_statusBanner != nullptr)
        g_statusBanner->Hide(1);
}
