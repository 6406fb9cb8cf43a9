/*
 * Fills the zone names from the server as soon as the table is built; when the request cannot be
 * opened the buffer is left as it was.
 */
#include "delivery/DeliveryZoneTable.h"

#include "link/ServerLink.h"

CDeliveryZoneTable::CDeliveryZoneTable() : CRecordTable(0, kCount, 0) {
    Load();
}

void CDeliveryZoneTable::Load() {
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETZONAGE", 0, 0) == 0)
        return;
    g_serverLink->ReceiveBlock(m_names, kDataSize);
    g_serverLink->CloseRequest();
}

const char* CDeliveryZoneTable::GetName(int32_t position) {
    return NameFromField(m_names + static_cast<size_t>(MapIndex(position, 0, 0)) * kNameSize,
                         kNameSize);
}
