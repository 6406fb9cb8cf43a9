// Fuzzes the room screens' replies: a "GETRESERVATIONSCHAMBRE" count and its
// 100 stays (any room type, days, parts and texts), the grid's columns from
// an offset and a day-part count of the input, the bars of every stay, the
// "GETMAXRESERVATIONDATECHAMBRE" limit against each stay, and the stay price
// on room types laid from the input.
#include "agenda/RoomRequests.h"
#include "agenda/RoomTypeTable.h"
#include "base/Numbers.h"

#include <cstring>
#include <vector>

namespace {

int32_t Int32At(const uint8_t* data, size_t size, size_t at) {
    int32_t v = 0;
    if (at + sizeof v <= size)
        std::memcpy(&v, data + at, sizeof v);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<RoomStayEntry> stays(kRoomStayCount);
    static CRoomTypeTable types;
    const size_t stayBytes = static_cast<size_t>(kRoomStayCount) * RoomStayEntry::kSize;
    for (RoomStayEntry& s : stays)
        s.Clear();
    if (size > 4)
        std::memcpy(stays.data(), data + 4, size - 4 < stayBytes ? size - 4 : stayBytes);
    std::memset(types.GetData(), 0, CRoomTypeTable::kDataSize);
    if (size > 4 + stayBytes) {
        const size_t rest = size - 4 - stayBytes;
        std::memcpy(types.GetData(), data + 4 + stayBytes,
                    rest < static_cast<size_t>(CRoomTypeTable::kDataSize)
                        ? rest
                        : static_cast<size_t>(CRoomTypeTable::kDataSize));
    }
    const int32_t count = ClampInt(0, Int32At(data, size, 0), kRoomStayCount);
    // The day of column 0, the offset and the parts, the limit day and part.
    const int32_t day = stays[0].GetArrival();
    const int32_t offset = stays[0].GetDeparture();
    const int32_t parts = stays[0].GetArrivalPart();
    RoomColumn columns[kRoomGridColumns];
    ComputeRoomColumns(day, offset, parts, columns);
    const int32_t limitDay = stays[1].GetArrival();
    const int32_t limitPart = stays[1].GetPersons();
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        RoomStayEntry& stay = stays[static_cast<size_t>(i)];
        int32_t first = 0;
        int32_t last = 0;
        if (FindBarColumns(stay, columns, &first, &last))
            sum += static_cast<uint32_t>(last - first);
        sum += StayFits(stay, limitDay, limitPart) ? 1u : 0u;
        sum += static_cast<uint32_t>(std::strlen(stay.GetPhone()) +
                                     std::strlen(stay.GetGuestName()));
        sum += types.IsDefined(stay.GetRoomType()) ? 1u : 0u;
        sum += static_cast<uint32_t>(std::strlen(types.GetName(stay.GetRoomType())));
        sum += types.ComputeStayPrice(stay) > 0 ? 1u : 0u;
        sum += static_cast<uint32_t>(stay.GetRoomType() + stay.GetPriceLevel());
    }
    volatile uint32_t sink = sum;
    (void)sink;
    return 0;
}
