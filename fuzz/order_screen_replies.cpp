// Fuzzes what the order screen reads from outside: the recipe reply (an
// int16 count of any value and the line field that follows, cut short
// anywhere), the 16-byte scale reply with the panel's text made from it, and
// item codes of any bytes matched against item codes of any bytes, plain,
// price-embedded and numbered admissions.
#include "catalogue/ItemLookup.h"
#include "catalogue/Recipe.h"
#include "order/ScaleWeight.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    ++data;
    --size;
    volatile size_t sink = 0;
    if (selector % 3 == 0) {
        // The recipe: the link hands over each field; bytes past the input
        // read as zeros, as a short reply leaves the buffer.
        static auto* recipe = new CRecipe;
        size_t offset = 0;
        recipe->ReadReply([&](void* buffer, int32_t count) {
            std::memset(buffer, 0, static_cast<size_t>(count));
            const size_t n = std::min(static_cast<size_t>(count), size - offset);
            std::memcpy(buffer, data + offset, n);
            offset += n;
            return 1;
        });
        for (int32_t i = -1; i <= CRecipe::kMaxLines; ++i)
            sink = sink + std::strlen(recipe->GetLine(i));
        sink = sink + static_cast<size_t>(recipe->GetLineCount());
    } else if (selector % 3 == 1) {
        ScaleReplyRecord reply;
        std::memcpy(reply.Bytes(), data, std::min(size, static_cast<size_t>(16)));
        int32_t tare = 0;
        if (size >= 20)
            std::memcpy(&tare, data + 16, 4);
        double weight = 0;
        sink = sink + std::strlen(FormatScaleText(reply, tare, "Item", 9.99, 1, &weight));
    } else {
        // An item code of up to 19 bytes and a searched code of up to 98.
        const size_t split = std::min(size, static_cast<size_t>(19));
        const std::string itemCode(reinterpret_cast<const char*>(data), split);
        const std::string searched(reinterpret_cast<const char*>(data + split),
                                   std::min(size - split, static_cast<size_t>(98)));
        for (bool admission : {false, true}) {
            ItemCodeMatch match;
            sink = sink + static_cast<size_t>(MatchItemCode(itemCode.c_str(), admission,
                                                            searched.c_str(), true, match) +
                                              1);
        }
    }
    (void)sink;
    return 0;
}
