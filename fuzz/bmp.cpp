// Feeds arbitrary bytes to the .bmp decoder, with and without the logo
// palette, and reads every decoded pixel so that a short row shows up.
#include <cstddef>
#include <cstdint>

#include "widgets/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int32_t logoPalette = 0; logoPalette <= 1; ++logoPalette) {
        DecodedBmp out;
        if (DecodeBmp(data, size, logoPalette, &out) == 1) {
            uint32_t sum = 0;
            for (int64_t i = 0; i < int64_t(out.width) * out.height; ++i)
                sum += uint32_t(out.pixels[size_t(i)]);
            if (sum == 0xFFFFFFFFu)
                __builtin_trap(); // keeps the loop; never true for 16-bit pixels
        }
    }
    return 0;
}
