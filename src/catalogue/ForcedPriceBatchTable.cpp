/*
 * Decides whether an item has a forced price at this moment and keeps that price for the caller.
 * IsItemForcedNow walks the batches in number order, asks IsActive about each one in use and stops
 * at the first match, so a lower batch number wins. IsActive accepts a batch switched on by hand
 * or one with a time window that applies to the local date, minute and weekday. The price stays in
 * the table until a later match replaces it, so read it right after a result of 1.
 */
#include "catalogue/ForcedPriceBatchTable.h"

#include "base/Numbers.h"
#include "platform/Clock.h"

namespace {

// A calendar date as one comparable number.
int32_t DateKey(const PlatCalendar& c) {
    // Month and day stay below 100, so keys sort as dates do: 9 March 2024 gives 20240309.
    return (c.year * 100 + c.month) * 100 + c.day;
}

bool LocalDateKey(int32_t t, int32_t* key) {
    PlatCalendar c{};
    if (!PlatUtcSecondsToLocal(t, &c))
        return false;
    *key = DateKey(c);
    return true;
}

// Whether the window applies at the local moment now (date, minute of the
// day, weekday 1 Sunday .. 7 Saturday).
bool WindowApplies(const ForcedPriceWindow& window, int32_t today, int32_t minute,
                   int32_t weekday) {
    if (IsValidTime(window.GetFirstDay()) == 0 || IsValidTime(window.GetLastDay()) == 0)
        return false;
    int32_t first = 0;
    int32_t last = 0;
    if (!LocalDateKey(window.GetFirstDay(), &first) || !LocalDateKey(window.GetLastDay(), &last))
        return false;
    if (today < first || today > last)
        return false;
    // From 1320 (22:00) to 120 (02:00), minute 1380 passes by the start and minute 60 by the end,
    // while 720 fails both. Both ends belong to the window.
    const int32_t from = window.GetFrom();
    const int32_t to = window.GetTo();
    // A window whose end is not after its start crosses midnight (or, when
    // both are equal, lasts the whole day).
    const bool inTime =
        from < to ? (from <= minute && minute <= to) : (minute >= from || minute <= to);
    if (!inTime)
        return false;
    return window.GetWeekday() == 0 || window.GetWeekday() == weekday;
}

} // namespace

// Builds a copy byte by byte, so changing the result does not change the batch; SetWindow writes
// it back. Window 4 starts at 826 + 13 x 4 = 878.
ForcedPriceWindow ForcedPriceBatchRecord::GetWindow(int32_t w) const {
    ForcedPriceWindow window;
    const size_t at = kWindowsAt + static_cast<size_t>(ForcedPriceWindow::kSize) * Index(w);
    for (int32_t i = 0; i < ForcedPriceWindow::kSize; ++i)
        window.Bytes()[i] = GetUInt8(at + static_cast<size_t>(i));
    return window;
}

void ForcedPriceBatchRecord::SetWindow(int32_t w, const ForcedPriceWindow& window) {
    const size_t at = kWindowsAt + static_cast<size_t>(ForcedPriceWindow::kSize) * Index(w);
    for (int32_t i = 0; i < ForcedPriceWindow::kSize; ++i)
        SetUInt8(at + static_cast<size_t>(i), window.Bytes()[i]);
}

CForcedPriceBatchTable::CForcedPriceBatchTable() : CRecordTable(0, kCount, 0) {}

ForcedPriceBatchRecord& CForcedPriceBatchTable::Record(int32_t batch) {
    return m_records[MapIndex(batch, 0, 0)];
}

const char* CForcedPriceBatchTable::GetName(int32_t batch) {
    return NameFromField(Record(batch).Bytes() + ForcedPriceBatchRecord::kName,
                         ForcedPriceBatchRecord::kNameSize);
}

bool CForcedPriceBatchTable::IsActive(const ForcedPriceBatchRecord& batch, int32_t now) const {
    if ((batch.GetFlags() & ForcedPriceBatchRecord::kFlagManual) != 0) {
        const int32_t end = batch.GetManualEnd();
        // A manual switch whose end has passed does not rule the batch out: its windows are still
        // tried below.
        if (end > now || IsValidTime(end) == 0)
            return true;
    }
    PlatCalendar local{};
    if (!PlatUtcSecondsToLocal(now, &local))
        return false;
    const int32_t today = DateKey(local);
    const int32_t minute = local.hour * 60 + local.minute;
    // The calendar counts weekdays from 0, the windows from 1, as their 0 means every day.
    const int32_t weekday = local.weekday + 1;
    for (int32_t w = 0; w < ForcedPriceBatchRecord::kWindows; ++w)
        if (WindowApplies(batch.GetWindow(w), today, minute, weekday))
            return true;
    return false;
}

int32_t CForcedPriceBatchTable::IsItemForcedNow(int32_t itemId) {
    // Read once, so that each batch is judged at the same moment.
    const int32_t now = GetNowSeconds();
    for (int32_t b = 0; b < kCount; ++b) {
        if (!IsUsed(b))
            continue;
        const ForcedPriceBatchRecord& batch = m_records[b];
        if (!IsActive(batch, now))
            continue;
        for (int32_t k = 0; k < ForcedPriceBatchRecord::kEntries; ++k) {
            const int32_t ref = batch.GetItemRef(k);
            // The sum is made in 64 bits so that the largest item id cannot overflow. The test for
            // 0 keeps item id -1 from matching an empty entry.
            if (ref != 0 && ref == static_cast<int64_t>(itemId) + 1) {
                m_forcedPrice = RoundMoney(static_cast<double>(batch.GetPrice(k)));
                return 1;
            }
        }
    }
    return 0;
}
