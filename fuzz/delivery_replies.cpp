// Fuzzes the delivery replies that carry lists and tables, each read from
// the input field by field as the link would hand them over (bytes past the
// input read as zeros): the dispatch board's "GETDELIVERYINFO" (driver
// queue, the scan of every view and page, every row's cells), the clients
// sharing a number ("FINDCLIENTMULTI"), the street search ("RECHERCHERUE")
// with the chosen street taken into a client, the zone names ("GETZONAGE")
// and the order search ("SEARCHDELIVERYLIST") with the delivery its value
// names. The first byte picks the reply.
#include "delivery/DeliveryReplies.h"
#include "delivery/DeliverySettings.h"
#include "delivery/DeliveryZoneTable.h"
#include "delivery/Dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    return 0;
}

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    DeliveryReceive Receiver() {
        return [this](void* buffer, int32_t count) {
            std::memset(buffer, 0, static_cast<size_t>(count));
            const size_t n = std::min(static_cast<size_t>(count), m_size - m_at);
            std::memcpy(buffer, m_data + m_at, n);
            m_at += n;
            return 1;
        };
    }
    // Fills out with the rest of the input repeated, so that short inputs
    // reach every slot.
    void Spread(uint8_t* out, size_t count) {
        const size_t left = m_size - m_at;
        for (size_t i = 0; left > 0 && i < count; ++i)
            out[i] = m_data[m_at + i % left];
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void Check(bool holds) {
    if (!holds)
        std::abort();
}

void DeliveryInfo(Input& in, int32_t now) {
    std::vector<uint8_t> slots(kDispatchSlotsSize + kDriverQueueSize, 0);
    in.Spread(slots.data(), slots.size());
    const uint8_t* queue = slots.data() + kDispatchSlotsSize;
    DispatchScan scan;
    ReadDriverQueue(queue, scan);
    Check(scan.drivers.size() <= 15);
    for (int32_t driver : scan.drivers)
        Check(driver >= 0 && driver < 200);
    for (int32_t view = kViewDelivered; view <= kViewOrders; ++view) {
        for (int32_t page : {0, 4, 7}) {
            ScanDispatchSlots(slots.data(), view, page, slots[7] | slots[9] << 8, true, now,
                              scan);
            Check(scan.rowSlots.size() <= kDispatchRowsPerPage && scan.batch.size() <= 20);
            Check(scan.selected < kDispatchListedSlots);
            for (int32_t slot : scan.rowSlots) {
                Check(slot >= 0 && slot < kDispatchListedSlots);
                std::string cells[5];
                FormatDispatchRow(slots.data(), slot, view, now, cells);
                for (const std::string& cell : cells)
                    Check(cell.size() < 64);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    Input in(data + 1, size - 1);
    const DeliveryReceive receive = in.Receiver();
    switch (data[0] % 5) {
    case 0:
        DeliveryInfo(in, 1797330000 + data[0] * 3600);
        break;
    case 1: {
        auto entries = std::make_unique<ClientMatchEntry[]>(kClientMatchCount);
        const int32_t n = ReadClientMatches(receive, entries.get());
        Check(n >= 0 && n <= kClientMatchCount);
        for (int32_t i = 0; i < n; ++i)
            Check(GetMatchText(entries[i]).size() <= ClientMatchEntry::kTextSize);
        break;
    }
    case 2: {
        auto entries = std::make_unique<StreetMatchEntry[]>(kStreetMatchCount);
        const int32_t n = ReadStreetMatches(receive, entries.get());
        Check(n >= 0 && n <= kStreetMatchCount);
        ClientRecord record;
        for (int32_t i = 0; i < n; ++i) {
            Check(GetStreetName(entries[i]).size() <= StreetMatchEntry::kNameSize);
            TakeStreet(record, entries[i]);
            Check(record.Bytes()[ClientRecord::kStreet + ClientRecord::kStreetSize - 1] == 0);
        }
        break;
    }
    case 3: {
        // Built without a link: the names stay as the input lays them.
        auto zones = std::make_unique<CDeliveryZoneTable>();
        receive(zones->Names(), CDeliveryZoneTable::kDataSize);
        for (int32_t position = -2; position < CDeliveryZoneTable::kCount + 2; ++position)
            Check(std::strlen(zones->GetName(position)) <= CDeliveryZoneTable::kNameSize);
        break;
    }
    default: {
        auto entries = std::make_unique<ClientMatchEntry[]>(kDeliverySearchCount);
        const int32_t n = ReadDeliverySearch(receive, entries.get());
        Check(n >= 0 && n <= kDeliverySearchCount);
        for (int32_t i = 0; i < n; ++i) {
            Check(GetMatchText(entries[i]).size() <= ClientMatchEntry::kTextSize);
            const int32_t number =
                SearchedDeliveryNumber(entries[i].GetInt32(ClientMatchEntry::kClientNumber));
            Check(number <= 0 && number >= -32768);
        }
        break;
    }
    }
    return 0;
}
