/*
 * Holds a fixed block of records in memory that a single server request fills in one transfer. The
 * lookups turn a position into a byte offset in that block through MapIndex and read the record
 * found there, so they show whatever the latest Download left.
 */
#include "printing/LogicalPrinterTable.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"

#include <cstring>

CLogicalPrinterTable::CLogicalPrinterTable()
    : CRecordTable(0, kCount, 0), m_records(new uint8_t[kDataSize]()) {
    Download();
}

bool CLogicalPrinterTable::IsUsed(int32_t position) {
    // A zero first byte means an empty name, which is also what the cleared block gives for every
    // record.
    return m_records[MapIndex(position, 0, 0) * kRecordSize] != 0;
}

const char* CLogicalPrinterTable::GetName(int32_t position) {
    return NameFromField(m_records.get() + MapIndex(position, 0, 0) * kRecordSize, kRecordSize);
}

int32_t CLogicalPrinterTable::Download() {
    // Cleared first, so that a request that cannot be opened lists nothing.
    std::memset(m_records.get(), 0, kDataSize);
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETIMPRIMANTELOGIQUE", 0, 0) == 0)
        return 0;
    g_serverLink->ReceiveBlock(m_records.get(), kDataSize);
    return g_serverLink->CloseRequest();
}
