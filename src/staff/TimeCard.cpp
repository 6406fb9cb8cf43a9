/*
 * Works on a local copy of one employee's card, held as the raw records the server sends. Load
 * fills the copy; the searches then find where the next punch or break goes, the caller edits the
 * records, and Save sends card and schedule back. The searches take the first free record or slot
 * as the end of the used ones, so entries must stay packed from the front, which is why removals
 * move the later ones up.
 */
#include "staff/TimeCard.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"

#include <cstring>

bool TimeCardBreak::IsUsed() const {
    return IsValidTime(GetStart()) != 0;
}

int32_t TimeCardBreak::GetTypeIndex() const {
    // The stored type is a signed byte, so both ends need the clamp: -1 becomes 0 and 50 becomes
    // 39.
    return ClampInt(0, GetType(), 39);
}

TimeCardBreak TimeCardRecord::GetBreak(int32_t slot) const {
    TimeCardBreak value;
    const int32_t s = ClampInt(0, slot, kBreakCount - 1);
    std::memcpy(value.Bytes(), Bytes() + kBreaks + s * TimeCardBreak::kSize, TimeCardBreak::kSize);
    return value;
}

void TimeCardRecord::SetBreak(int32_t slot, const TimeCardBreak& value) {
    const int32_t s = ClampInt(0, slot, kBreakCount - 1);
    std::memcpy(Bytes() + kBreaks + s * TimeCardBreak::kSize, value.Bytes(), TimeCardBreak::kSize);
}

bool TimeCardRecord::HasPunchIn() const {
    return IsValidTime(GetPunchIn()) != 0;
}

bool TimeCardRecord::HasPunchOut() const {
    return IsValidTime(GetPunchOut()) != 0;
}

int64_t TimeCardRecord::GetWorkedSeconds() const {
    if (!HasPunchIn() || !HasPunchOut())
        return 0;
    // Widened before subtracting so the difference cannot overflow; it is negative when the
    // punch-out lies before the punch-in.
    return static_cast<int64_t>(GetPunchOut()) - GetPunchIn();
}

void TimeCardRecord::CutBreaksAt(int32_t t) {
    int32_t slot = 0;
    int32_t left = kBreakCount;
    // Each removal shortens what is left to look at, so the loop ends.
    while (slot < left) {
        TimeCardBreak b = GetBreak(slot);
        if (b.IsUsed() && b.GetStart() > t) {
            for (int32_t k = slot; k + 1 < kBreakCount; ++k)
                SetBreak(k, GetBreak(k + 1));
            SetBreak(kBreakCount - 1, TimeCardBreak());
            --left;
            // The next break has just moved into this slot, so slot must not advance or that break
            // would be skipped.
            continue;
        }
        if (b.IsUsed() && b.GetEnd() > t) {
            // With a start of 600, 30 minutes and t = 1550, the break keeps 950 / 60 = 15 minutes.
            // The result never exceeds the old length, so it fits its 16 bits.
            b.SetMinutes((t - b.GetStart()) / 60);
            SetBreak(slot, b);
        }
        ++slot;
    }
}

bool ScheduleEntry::Counts() const {
    return IsValidTime(GetStart()) != 0 && IsValidTime(GetEnd()) != 0;
}

void CTimeCard::SetCardBytes(const uint8_t* bytes) {
    if (bytes != nullptr)
        std::memcpy(static_cast<void*>(m_records), bytes, kCardSize);
}

void CTimeCard::GetCardBytes(uint8_t* out) const {
    if (out != nullptr)
        std::memcpy(out, static_cast<const void*>(m_records), kCardSize);
}

void CTimeCard::SetScheduleBytes(const uint8_t* bytes) {
    if (bytes != nullptr)
        std::memcpy(static_cast<void*>(m_schedule), bytes, kScheduleSize);
}

void CTimeCard::GetScheduleBytes(uint8_t* out) const {
    if (out != nullptr)
        std::memcpy(out, static_cast<const void*>(m_schedule), kScheduleSize);
}

NextPunch CTimeCard::FindNextPunch() const {
    NextPunch next;
    for (int32_t i = 0; i < kRecordCount; ++i) {
        const TimeCardRecord& r = m_records[i];
        if (!r.HasPunchIn()) {
            next.record = i;
            next.punchIn = true;
            return next;
        }
        // A punched-in record without a punch-out is the open shift, and it is found before any
        // free record behind it.
        if (!r.HasPunchOut()) {
            next.record = i;
            next.punchIn = false;
            return next;
        }
    }
    return next;
}

ShiftBreaks CTimeCard::FindBreaks(int32_t record, int32_t now) const {
    ShiftBreaks breaks;
    const TimeCardRecord& r = Record(record);
    // Starting from 5 makes the last slot 4 when none is free; a free slot 0 gives -1.
    int32_t used = TimeCardRecord::kBreakCount;
    for (int32_t slot = 0; slot < TimeCardRecord::kBreakCount; ++slot) {
        if (!r.GetBreak(slot).IsUsed()) {
            breaks.freeSlot = slot;
            used = slot;
            break;
        }
    }
    breaks.lastSlot = used - 1;
    if (breaks.lastSlot >= 0)
        breaks.running = r.GetBreak(breaks.lastSlot).GetEnd() > now;
    return breaks;
}

void CTimeCard::RemoveRecord(int32_t i) {
    // An index out of range is clamped, not refused: -5 removes record 0.
    const int32_t from = Clamp(i);
    for (int32_t k = from; k + 1 < kRecordCount; ++k)
        m_records[k] = m_records[k + 1];
    m_records[kRecordCount - 1].Clear();
}

int32_t CTimeCard::Load(int32_t employee) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(kKeyword, kModeLoad, static_cast<int16_t>(employee)) == 0)
        return 0;
    // The blocks carry no labels here, so their order and sizes must match what the server sends.
    g_serverLink->ReceiveBlock(static_cast<void*>(m_records), kCardSize);
    g_serverLink->ReceiveBlock(static_cast<void*>(m_schedule), kScheduleSize);
    g_serverLink->ReceiveBlock(&m_busy, 1);
    g_serverLink->ReceiveBlock(m_breakTypes, kBreakTypesSize);
    g_serverLink->CloseRequest();
    return 1;
}

int32_t CTimeCard::Save(int32_t employee) const {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest(kKeyword, kModeSave, static_cast<int16_t>(employee)) == 0)
        return 0;
    // Busy flag and break types are received but not sent back.
    g_serverLink->SendBlock(static_cast<const void*>(m_records), kCardSize);
    g_serverLink->SendBlock(static_cast<const void*>(m_schedule), kScheduleSize);
    g_serverLink->CloseRequest();
    return 1;
}
