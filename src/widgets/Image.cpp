/*
 * Turns BMP data from a resource or a file into an array of pixels, row after row, and answers
 * questions about single pixels. Both loaders pass their bytes to LoadBmpData, and loaded tells
 * the readers whether the last decoding succeeded.
 */
#include "widgets/Image.h"

#include <new>

#include "base/DataFiles.h"
#include "base/Numbers.h"
#include "resources/bitmaps/BitmapResources.h"
#include "widgets/BmpDecoder.h"

namespace {
// Icons and logos are small; a larger file on the share is not read into memory.
constexpr int64_t kMaximumBmpFileSize = 64 * 1024 * 1024;
} // namespace

int32_t CImage::LoadBmpData(const uint8_t* data, uint32_t size, int32_t logoPalette) {
    DecodedBmp decoded;
    const int32_t result = DecodeBmp(data, size, logoPalette, &decoded);
    // Size and pixels are replaced together, and only on success.
    if (result == 1) {
        width = decoded.width;
        height = decoded.height;
        pixels = std::move(decoded.pixels);
    }
    loaded = result;
    return result;
}

int32_t CImage::LoadFromResource(int32_t resId) {
    // An image that already has pixels is kept and the call returns 0.
    if (pixels)
        return 0;
    const BitmapResource* resource = FindBitmapResource(resId);
    if (resource == nullptr)
        return 0;
    return LoadBmpData(resource->data, resource->size, 0);
}

int32_t CImage::LoadBmpFile(const char* path, int32_t logoPalette) {
    // A missing file returns before loaded is touched, so an earlier image stays usable.
    if (path == nullptr || DataFileExists(path, 1) == 0)
        return 0;
    const int32_t handle = OpenDataFile(path, 1, 0, 0, 1, -1, 0, 1);
    int32_t result = 0;
    if (IsFileHandleValid(handle)) {
        const int64_t size = GetDataFileSize(handle);
        // The size is checked before memory is requested; the upper limit also makes the casts to
        // 32 bits exact.
        if (size > int64_t(kBmpMinimumFileSize) && size <= kMaximumBmpFileSize) {
            std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(size)]);
            if (bytes && ReadDataFile(handle, bytes.get(), uint32_t(size)) == size)
                result = LoadBmpData(bytes.get(), uint32_t(size), logoPalette);
        }
    }
    CloseDataFile(handle);
    loaded = result;
    return result;
}

int32_t CImage::GetPixel(int32_t x, int32_t y) const {
    if (!loaded)
        return 0;
    if (!pixels)
        return -1;
    // Positions outside the image take the nearest edge pixel. With width 10, position (3, 2) is
    // element 23.
    x = ClampInt(0, x, width - 1);
    y = ClampInt(0, y, height - 1);
    return pixels[size_t(x) + size_t(y) * size_t(width)];
}

int32_t CImage::IsOpaqueAt(int32_t x, int32_t y) const {
    // Tested first because GetPixel's 0 or -1 for an empty image could be mistaken for a colour.
    if (!loaded || !pixels)
        return 0;
    return GetPixel(x, y) != transparentColour ? 1 : 0;
}
