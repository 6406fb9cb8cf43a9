// The requisition search: a date (and, for a new requisition, a time) in the
// picker; "Search" lists the server's requisitions of that time, "Accept"
// starts a new one.
#include "inventory/InventoryConfig.h"

#include "base/Numbers.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "resources/StringIds.h"
#include "widgets/DateTimePicker.h"
#include "widgets/PickList.h"

#include <cstdio>

namespace {

constexpr int32_t kSearch = 1;
constexpr int32_t kAccept = 13;
constexpr int32_t kEntries = 120;

struct SearchReply {
    RequisitionSearchEntry entries[kEntries];
    int16_t count = 0;
};

} // namespace

// Returns 0 when the picker is left, 1 when a new requisition was started, and otherwise the
// result of the download. Everything else goes round the loop to a fresh picker.
int32_t RunRequisitionSearch(CInventoryConfig& config, int32_t newRequisition) {
    // No requisition is chosen yet; the record itself is only replaced when
    // one is loaded or started below.
    config.ForgetRequisitionNumber();
    for (;;) {
        CDateTimePicker picker(kResRequisition);
        if (newRequisition != 0) {
            picker.SetMode(CDateTimePicker::kDates | CDateTimePicker::kTimes);
            picker.SetTimes(GetNowSeconds(), 1, 0);
        } else {
            picker.SetMode(CDateTimePicker::kDates);
            picker.HideAcceptButton();
        }
        picker.AddChoice(kResSearch, kSearch);
        const int32_t result = picker.Run(0, 1);
        if (result == -1)
            return 0;
        if (result == kAccept && newRequisition != 0) {
            config.StartRequisition(picker.GetStartTime());
            return 1;
        }
        // Accept without newRequisition also ends up here and just shows the picker again.
        if (result != kSearch)
            continue;
        // With no server link, or when the request cannot be opened, the picker returns without a
        // message.
        if (g_serverLink == nullptr || g_serverLink->OpenRequest("RECHERCHEREQUISITION", 0, 0) == 0)
            continue;
        SearchReply reply;
        const int32_t t = picker.GetStartTime();
        g_serverLink->SendBlock(&t, sizeof t);
        // The full array of 120 entries is received before the count that tells how many of them
        // are filled, so the two reads must keep this order.
        g_serverLink->ReceiveBlock(reply.entries, static_cast<int32_t>(sizeof reply.entries));
        g_serverLink->ReceiveBlock(&reply.count, sizeof reply.count);
        g_serverLink->CloseRequest();
        // The count comes from the server and bounds the loop below, so a value outside 1..120 is
        // treated like an empty list.
        if (reply.count < 1 || reply.count > kEntries) {
            ShowMessageRes(kResEmptyList, -1);
            continue;
        }
        CPickList list(kResYourChoice, 1, 10);
        for (int32_t i = 0; i < reply.count; ++i) {
            char text[CPickList::kTextSlot];
            const RequisitionSearchEntry& e = reply.entries[i];
            // Unmarked entries get a space where marked ones get the star, which keeps the times
            // in line.
            std::snprintf(text, sizeof text, e.IsMarked() ? "*%s %s" : " %s %s",
                          FormatTime(e.GetTime(), 0), e.GetLabel());
            list.AddEntry(text, i, 0, nullptr);
        }
        const int32_t chosen = list.Run(0);
        // The result is used as an index into the reply; a value outside it leads back to the
        // picker.
        if (chosen >= 0 && chosen < reply.count)
            return config.DownloadRequisition(reply.entries[chosen].GetNumber());
    }
}
