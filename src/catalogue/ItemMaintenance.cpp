// The three item maintenance requests. The server owns the catalogue; the
// terminal applies each change to its own item table at once so that it
// shows before the next download brings the server's version.
#include "catalogue/ItemTable.h"
#include "catalogue/SaleItem.h"

#include "base/Numbers.h"
#include "link/ServerLink.h"

#include <cstdint>

namespace {

constexpr int32_t kLastItemId = CItemTable::kItemCount - 1;

} // namespace

int32_t CSaleItem::PutItem(int32_t id, int32_t position) {
    if (id < -2 || id > kLastItemId)
        return 0;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("PUTITEM", 0, 0) == 0)
        return 0;
    int32_t sentId = id;
    int32_t sentPosition = position;
    g_serverLink->SendBlock(&sentId, sizeof sentId);
    g_serverLink->SendBlock(&sentPosition, sizeof sentPosition);
    g_serverLink->SendBlock(m_record.Bytes(), ItemRecord::kSize);
    int32_t reply = -1;
    g_serverLink->ReceiveBlock(&reply, sizeof reply);
    g_serverLink->CloseRequest();
    // An answer that is no item id means the server did not store the item:
    // the local table stays as it was and the caller is told.
    if (reply < 0 || reply > kLastItemId)
        return 0;
    g_itemTable.StoreItem(m_record.Bytes(), reply, position);
    return 1;
}

int32_t CSaleItem::DeleteItemFromScreen(int32_t position, int32_t menu) {
    if (InRange(0, position, CItemTable::kPositionsPerMenu - 1) == 0 || InRange(0, menu, 15) == 0)
        return 0;
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("DELETEITEMECRAN", static_cast<int16_t>(position),
                                  static_cast<int16_t>(menu)) == 0)
        return 0;
    g_serverLink->CloseRequest();
    g_itemTable.ClearPosition(menu * CItemTable::kPositionsPerMenu + position);
    return 1;
}

int32_t CSaleItem::DeleteItem(int32_t id) {
    if (InRange(0, id, kLastItemId) == 0)
        return 0;
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("DELETEITEM", 0, 0) == 0)
        return 0;
    int32_t sentId = id;
    g_serverLink->SendBlock(&sentId, sizeof sentId);
    g_serverLink->CloseRequest();
    // The table's own record, not the screen's edited copy, becomes the
    // deleted item; its buttons keep referring to it.
    CSaleItem stored;
    g_itemTable.GetItem(id, stored);
    stored.Record().SetInt32(ItemRecord::kState, GetNowSeconds());
    g_itemTable.StoreItem(stored.Record().Bytes(), id, -1);
    return 1;
}
