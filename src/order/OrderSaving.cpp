// Saving an order on the server with or without kitchen orders, releasing it
// without saving, the relay log of orders held by another region, and the
// quick-service kitchen screen.
#include "order/OrderDocument.h"

#include "catalogue/CountdownTable.h"
#include "data/Settings.h"
#include "data/StationJournal.h"
#include "data/StationOptions.h"
#include "delivery/Client.h"
#include "delivery/DeliverySettings.h"
#include "link/ServerLink.h"
#include "order/OrderWire.h"
#include "staff/EmployeeTable.h"

#include <memory>
#include <new>

namespace {

// The owner for the duration of a save: the current employee when his role
// saves for others (4 or 9); the owner as it was is put back on every way
// out, also when the request cannot be opened.
class OwnerForSave {
public:
    explicit OwnerForSave(COrderDocument& order)
        : m_order(order), m_kept(order.LiveData().GetOwnerEmployee()),
          m_header(order.GetOwnerEmployee()) {
        if (g_employeeTable.IsRole4Or9(CEmployeeTable::kCurrent))
            order.SetOwnerEmployee(g_employeeTable.GetCurrent());
    }
    ~OwnerForSave() { m_order.LiveData().SetOwnerEmployee(m_kept); }
    OwnerForSave(const OwnerForSave&) = delete;
    OwnerForSave& operator=(const OwnerForSave&) = delete;
    // The owner before the substitution, for the request header.
    int16_t Header() const { return static_cast<int16_t>(m_header); }

private:
    COrderDocument& m_order;
    int16_t m_kept;
    int32_t m_header;
};

// The packed order's fields: its length, its bytes and the message.
int32_t SendPacked(const uint8_t* bytes, int32_t length, const char* message) {
    if (g_serverLink->SendBlock(&length, sizeof length) == 0 ||
        g_serverLink->SendBlock(bytes, length) == 0 ||
        g_serverLink->SendBlock(message, orderwire::kMessageSize) == 0)
        return 0;
    return 1;
}

// The order packed once for a save: written to the station's journal before
// the request goes, then sent from the same bytes, so that the next start can
// send it again as it was when its reply was never read.
class JournaledSave {
public:
    JournaledSave(const COrderDocument& order, const char* message, const char* keyword, int16_t a,
                  int16_t b, CStationJournal::SaveReply reply)
        : m_order(a), m_buffer(new (std::nothrow) uint8_t[orderwire::kBufferSize]),
          m_message(message) {
        if (m_buffer == nullptr || order.PackOrder(m_buffer.get(), &m_length) == 0) {
            m_buffer.reset();
            return;
        }
        m_entry = g_stationJournal.BeginSave(keyword, a, b, a, reply,
                                             {{&m_length, static_cast<int32_t>(sizeof m_length)},
                                              {m_buffer.get(), m_length},
                                              {message, orderwire::kMessageSize}});
    }
    // The order could be packed: the save may go.
    bool Packed() const { return m_buffer != nullptr; }
    int32_t Send() const { return SendPacked(m_buffer.get(), m_length, m_message); }
    // The reply was read: the save and the payments it carries are done.
    void Done() const {
        g_stationJournal.Finish(m_entry);
        g_stationJournal.FinishCarriedBy(m_order);
    }
    // The fields of a save that gets no reply went whole. A table's save
    // stays as Sent, carrying its payments, until the table's lock shows
    // that the server kept it; a delivery's has no lock to show it.
    void Sent() const {
        if (m_order <= 0) {
            Done();
            return;
        }
        g_stationJournal.SetSent(m_entry);
        g_stationJournal.FinishCarriedBy(m_order);
    }
    // The request was never opened: nothing went, nothing is kept.
    void NotSent() const { g_stationJournal.Finish(m_entry); }

private:
    int32_t m_order;
    std::unique_ptr<uint8_t[]> m_buffer;
    const char* m_message;
    int32_t m_length = 0;
    uint32_t m_entry = 0;
};

} // namespace

int32_t COrderDocument::SendOrder() {
    if (g_serverLink == nullptr)
        return 0;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[orderwire::kBufferSize]);
    int32_t length = 0;
    if (buffer == nullptr || PackOrder(buffer.get(), &length) == 0)
        return 0;
    return SendPacked(buffer.get(), length, m_store->orderMessage);
}

void COrderDocument::LogToRegion() {
    const CDeliverySettings::RelayPart parts[] = {
        {g_client.GetRecord(), g_client.GetRecordSize()},
        {Live().Bytes(), kDataSize},
    };
    OrderDataRecord& d = Live();
    if (IsSnapshotEmpty() || m_newDeliveryCreated != 0) {
        if (IsDelivery() && m_region > 0) {
            d.SetPostedRegion(0);
            const int32_t id =
                g_deliverySettings.SendCentralRequest(m_region - 1, "NEWORDER", 0, 0, parts, 2);
            if (id >= 0) {
                int32_t result = 0;
                g_deliverySettings.QueryCentralReply(id, &result, nullptr, 0);
                d.SetPostedRegion(static_cast<int16_t>(result));
            }
        }
    } else if (d.GetPostedRegion() > 0) {
        const char* command = d.GetOrderMode() == 1 ? "VOIDORDER" : "EXISTINGORDER";
        const int32_t id =
            g_deliverySettings.SendCentralRequest(d.GetPostedRegion() - 1, command, 0, 0, parts, 2);
        if (id >= 0)
            g_deliverySettings.QueryCentralReply(id, nullptr, nullptr, 0);
        m_lockedAtRegion = 0;
    }
    m_newDeliveryCreated = 0;
}

int32_t COrderDocument::PutTable(int32_t unlock, int32_t log) {
    FlushVoidLog();
    SetLastEmployee(g_employeeTable.GetCurrent());
    OwnerForSave owner(*this);
    if (log != 0 && g_stationOptions.HasMultipleRegions())
        LogToRegion();
    if (g_serverLink == nullptr)
        return 0;
    const char* keyword = unlock != 0 ? "PUTTABLEUNLOCK" : "PUTTABLE";
    // A delivery's changed marks reach the server one save later. The marks
    // are set before the order is packed for the journal, which holds the
    // bytes as they go; the lines count as sent once the order went whole.
    const bool delivery = IsDelivery();
    if (!delivery)
        MarkChangedBills(false);
    const JournaledSave save(*this, m_store->orderMessage, keyword, Live().GetOrderNumber(),
                             owner.Header(), CStationJournal::SaveReply::None);
    if (!save.Packed())
        return 0;
    if (g_serverLink->OpenRequest(keyword, Live().GetOrderNumber(), owner.Header()) == 0) {
        save.NotSent();
        return 0;
    }
    const int32_t sent = save.Send();
    g_serverLink->CloseRequest();
    if (sent == 0)
        return 0;
    save.Sent();
    MarkChangedBills();
    g_countdownTable.ClearConsumed();
    return 1;
}

int32_t COrderDocument::PutTableNoCommand(int32_t unlock, int32_t update) {
    FlushVoidLog();
    SetLastEmployee(g_employeeTable.GetCurrent());
    OwnerForSave owner(*this);
    const char* keyword = update != 0   ? "PUTTABLENOCOMMANDUPDATE"
                          : unlock != 0 ? "PUTTABLEUNLOCKNOCOMMAND"
                                        : "PUTTABLENOCOMMAND";
    if (g_serverLink == nullptr)
        return 0;
    const JournaledSave save(*this, m_store->orderMessage, keyword, Live().GetOrderNumber(),
                             owner.Header(),
                             update != 0 ? CStationJournal::SaveReply::LengthAndBytes
                                         : CStationJournal::SaveReply::None);
    if (!save.Packed())
        return 0;
    if (g_serverLink->OpenRequest(keyword, Live().GetOrderNumber(), owner.Header()) == 0) {
        save.NotSent();
        return 0;
    }
    if (save.Send() == 0) {
        g_serverLink->CloseRequest();
        return 0;
    }
    if (update != 0)
        ReceiveOrder(1);
    g_serverLink->CloseRequest();
    if (update != 0)
        save.Done();
    else
        save.Sent();
    g_countdownTable.ClearConsumed();
    return 1;
}

int32_t COrderDocument::PutTableNoCommandUpdate() {
    return PutTableNoCommand(0, 1);
}

int32_t COrderDocument::ReleaseTable() {
    DropHeldVoids();
    FlushVoidLog();
    if (g_stationOptions.HasMultipleRegions() && m_region > 0 && m_lockedAtRegion != 0) {
        const int32_t id = g_deliverySettings.SendCentralRequest(
            m_region - 1, "UNLOCKORDER", Live().GetOrderNumber(), 0, nullptr, 0);
        if (id >= 0)
            g_deliverySettings.QueryCentralReply(id, nullptr, nullptr, 0);
    }
    m_lockedAtRegion = 0;
    if (SendTableUnlock(Live().GetOrderNumber(), 0) == 0)
        return 0;
    g_countdownTable.ClearConsumed();
    return 1;
}

int32_t COrderDocument::ClearKitchenScreen() {
    if (!IsQuickService() || !g_settings.UsesKitchenScreen() || g_serverLink == nullptr)
        return 0;
    if (g_serverLink->OpenRequest("CLEARSERVICERAPIDEECRANCUISINE", 0, 0) != 0)
        g_serverLink->CloseRequest();
    return 1;
}

int32_t COrderDocument::SendToKitchenScreen() {
    if (!IsQuickService() || !g_settings.UsesKitchenScreen() || g_serverLink == nullptr)
        return 0;
    if (!HasNonZeroLine())
        return ClearKitchenScreen();
    SetLastEmployee(g_employeeTable.GetCurrent());
    if (g_serverLink->OpenRequest("SENDSERVICERAPIDEECRANCUISINE", Live().GetOrderNumber(),
                                  static_cast<int16_t>(GetOwnerEmployee())) == 0)
        return 0;
    const int32_t sent = SendOrder();
    g_serverLink->CloseRequest();
    return sent;
}
