// The inventory search "RECHERCHEINV": inventory items by code (kind 0),
// sale items by code for a recipe (kind 1) and the items of an inventory
// group (kind 2), each ending in the same pick list.
#include "inventory/InventoryConfig.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

constexpr int32_t kEntries = 500;

// Takes over 14,500 bytes; NewReply builds it on the heap and returns null when memory runs out.
struct SearchReply {
    InventorySearchEntry entries[kEntries];
    int32_t count = 0; // clamped to 0..500
};

// Sends text in its 20-byte field and receives the reply; false when the
// request could not be opened.
bool Search(int32_t kind, const char* text, SearchReply& reply) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("RECHERCHEINV", 1, static_cast<int16_t>(kind)) == 0)
        return false;
    char field[20] = {};
    // At most 19 characters are copied into the zeroed field, so the bytes after the text go out
    // as NUL.
    std::snprintf(field, sizeof field, "%.19s", text != nullptr ? text : "");
    int16_t count = 0;
    g_serverLink->SendBlock(field, sizeof field);
    // All 500 entries are read whatever the number of hits, and the count comes after them, so
    // this order must stay.
    g_serverLink->ReceiveBlock(reply.entries, static_cast<int32_t>(sizeof reply.entries));
    g_serverLink->ReceiveBlock(&count, sizeof count);
    g_serverLink->CloseRequest();
    reply.count = count;
    return true;
}

int32_t ShowResults(const SearchReply& reply) {
    CPickList list(kResYourChoice, 1, 10);
    // The count is kept as received and bounded here: 700 would list 500 entries and -1 none.
    const int32_t n = ClampInt(0, reply.count, kEntries);
    for (int32_t i = 0; i < n; ++i)
        list.AddEntry(reply.entries[i].GetText(), reply.entries[i].GetNumber(), 0, nullptr);
    return list.Run(0);
}

std::unique_ptr<SearchReply> NewReply() {
    return std::unique_ptr<SearchReply>(new (std::nothrow) SearchReply);
}

} // namespace

// A single hit is returned without a list. A result of -1 stands for a failed request as well as
// for no hit.
int32_t CInventoryConfig::SearchItemsByCode(const char* code) {
    std::unique_ptr<SearchReply> reply = NewReply();
    if (!reply || !Search(0, code, *reply))
        return -1;
    if (reply->count == 0) {
        ShowMessageRes(kResItemNotFound, -1);
        return -1;
    }
    if (reply->count == 1)
        return reply->entries[0].GetNumber();
    return ShowResults(*reply);
}

int32_t CInventoryConfig::SearchRecipeItems() {
    { CScreenWindow clear(0, 1, 0, 0); }
    char title[99];
    std::snprintf(title, sizeof title, "%s=>", GetResText(kResCode));
    CTextEntryBox box(title);
    // Matches the 19 characters that Search can send.
    box.SetMaxLength(19);
    if (box.Run() != 13)
        return -1;
    std::unique_ptr<SearchReply> reply = NewReply();
    if (!reply || !Search(1, box.GetText(), *reply))
        return -1;
    if (reply->count == 0) {
        ShowMessageRes(kResEmptyList, -1);
        return -1;
    }
    // Even a single hit is offered in the list here, unlike in SearchItemsByCode.
    return ShowResults(*reply);
}

int32_t CInventoryConfig::SearchItemsByGroup(int32_t group) {
    char text[20];
    // The group travels as decimal text in the same field as a code; 250 is clamped and sent as
    // 199.
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(ClampInt(0, group, 199)));
    std::unique_ptr<SearchReply> reply = NewReply();
    if (!reply || !Search(2, text, *reply))
        return -1;
    if (reply->count == 0) {
        ShowMessageRes(kResEmptyList, -1);
        return -1;
    }
    return ShowResults(*reply);
}
