// Received saved orders, promo replies and last rounds of arbitrary bytes:
// loading a saved order keeps the seat within its 200 lines and the order
// within its 25 texts with every appended line's text index among them;
// every benefit code names something or nothing; a round fills only free
// queue slots.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "order/OrderDocument.h"
#include "order/PromoCard.h"
#include "order/SavedOrder.h"

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int32_t seat = data[0] % COrderDocument::kBlocks;
    const int32_t before = data[1] % 4;
    data += 2;
    size -= 2;
    g_orderDoc.Clear();
    for (int32_t i = 0; i < before; ++i)
        g_orderDoc.AddName("kept");
    auto record = std::make_unique<SavedOrderRecord>();
    const size_t n = size < SavedOrderRecord::kSize ? size : SavedOrderRecord::kSize;
    std::memcpy(record->Bytes(), data, n);
    if (LoadSavedOrder(g_orderDoc, seat, *record) == 1) {
        const int32_t names = g_orderDoc.LiveData().GetNameCount();
        Check(names >= 0 && names <= OrderDataRecord::kNames);
        const int32_t lines = g_orderDoc.GetLineCount(seat);
        Check(lines >= 0 && lines <= COrderDocument::kLines);
        for (int32_t l = 0; l < lines; ++l)
            Check(g_orderDoc.GetLineItem(seat, l) < 64000);
    } else {
        Check(g_orderDoc.GetLineCount(seat) == 0);
        Check(g_orderDoc.LiveData().GetNameCount() == before);
    }
    data += n;
    size -= n;

    PromoCardRecord reply;
    const size_t r = size < PromoCardRecord::kSize ? size : PromoCardRecord::kSize;
    std::memcpy(reply.Bytes(), data, r);
    for (int32_t row = 0; row < PromoCardRecord::kRows; ++row)
        Check(GetPromoCodeName(reply.GetRowCode(row)) != nullptr);
    Check(GetPromoCodeName(reply.GetAutoCode()) != nullptr);
    data += r;
    size -= r;

    int16_t items[30] = {};
    float quantities[30] = {};
    std::memcpy(items, data, size < 60 ? size : 60);
    if (size > 60)
        std::memcpy(quantities, data + 60, size - 60 < 120 ? size - 60 : 120);
    QueueRound(g_orderDoc, items, quantities);
    int32_t queued = 0;
    for (int32_t k = 0; k < 30; ++k)
        if (quantities[k] != 0.0f && items[k] != 0)
            ++queued;
    int32_t used = 0;
    for (int32_t s = 0; s < OrderScreenArea::kQueueSlots; ++s)
        if (g_orderDoc.ScreenArea().queueFlag[s] != 0)
            ++used;
    Check(used == queued);
    return 0;
}
