// The server link's transfers of whole tables and records. They live with
// the record bases, which the link only knows by name.
#include "data/FixedRecord.h"
#include "data/RecordTable.h"
#include "link/ServerLink.h"

int32_t CServerLink::ReceiveTable(CRecordTable& table) {
    int32_t size = table.GetDataSize();
    return ReceiveBlock(table.GetData(), size);
}

int32_t CServerLink::ReceiveRecord(CFixedRecord& record) {
    int32_t size = record.GetDataSize();
    return ReceiveBlock(record.GetData(), size);
}
