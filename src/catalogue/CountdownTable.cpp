/*
 * Holds the server's counts beside a separate tally of what this terminal consumed, and gives a
 * count with or without that tally taken off. Download fills the records and does not itself reset
 * the tally, which changes through SubtractConsumed and ClearConsumed.
 */
#include "catalogue/CountdownTable.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"

CCountdownTable::CCountdownTable() : CRecordTable(0, kCount, 0) {}

CountdownRecord& CCountdownTable::Record(int32_t countdown) {
    return m_records[MapIndex(countdown, 0, 0)];
}

const char* CCountdownTable::GetName(int32_t countdown) {
    return NameFromField(Record(countdown).Bytes() + CountdownRecord::kName,
                         CountdownRecord::kNameSize);
}

void CCountdownTable::Download(int32_t time) {
    if (g_serverLink == nullptr)
        return;
    const bool withTime = IsValidTime(time) != 0;
    if (g_serverLink->OpenRequest("GETCOUNTDOWNS", 0, withTime ? 1 : 0) == 0)
        return;
    if (withTime)
        g_serverLink->SendBlock(&time, sizeof time);
    g_serverLink->ReceiveTable(*this);
    g_serverLink->CloseRequest();
}

int32_t CCountdownTable::GetQuantity(int32_t countdown, int32_t remaining) {
    const int32_t n = MapIndex(countdown, 0, 0);
    int32_t quantity = m_records[n].GetQuantity();
    // A count of 20 with 3 consumed gives 17. The result is not held at 0, so it turns negative
    // when more was consumed than the count.
    if (remaining != 0)
        quantity -= m_consumed[n];
    return quantity;
}

int32_t CCountdownTable::GetAlarmLevel(int32_t countdown) {
    return Record(countdown).GetAlarmLevel();
}

int32_t CCountdownTable::SubtractConsumed(int32_t countdown, int32_t v) {
    m_consumed[MapIndex(countdown, 0, 0)] -= v;
    return 1;
}

void CCountdownTable::ClearConsumed() {
    for (int32_t& consumed : m_consumed)
        consumed = 0;
}
