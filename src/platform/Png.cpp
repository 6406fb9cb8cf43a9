/*
 * Moves RGB565 pictures to and from PNG through libpng's png_image interface, with a temporary
 * buffer of three bytes a pixel between the two formats. Writing expands the pixels into that
 * buffer and hands it to libpng. The two reads differ only in how they begin, from a path or from
 * memory; FinishRead565 then does the shared rest and releases the image.
 */
#include "platform/Png.h"

#include <png.h>

#include <cstring>

// Copying a channel's top bits into its empty low bits spreads it over 0..255: red 31 gives 248 |
// 7 = 255, red 16 gives 128 | 4 = 132, and PlatPack565 gets 16 back from 132 >> 3.
void PlatExpand565(uint16_t pixel, uint8_t* red, uint8_t* green, uint8_t* blue) {
    uint32_t r = (pixel >> 11) & 0x1F;
    uint32_t g = (pixel >> 5) & 0x3F;
    uint32_t b = pixel & 0x1F;
    *red = static_cast<uint8_t>((r << 3) | (r >> 2));
    *green = static_cast<uint8_t>((g << 2) | (g >> 4));
    *blue = static_cast<uint8_t>((b << 3) | (b >> 2));
}

uint16_t PlatPack565(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

int32_t PlatWritePng565(const std::string& path, const uint16_t* pixels, int32_t width,
                        int32_t height) {
    if (pixels == nullptr || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return 0;
    // The cast comes first so that the product is formed in size_t; 65535 * 65535 would not fit in
    // int32_t.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
        PlatExpand565(pixels[i], &rgb[i * 3], &rgb[i * 3 + 1], &rgb[i * 3 + 2]);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0 ? 1 : 0;
}

namespace {

// Finishes a read begun on the image: RGB565 pixels and the size; 1 on success.
int32_t FinishRead565(png_image* image, std::vector<uint16_t>* pixels, int32_t* width,
                      int32_t* height) {
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from the format: a 4 by 2
    // picture needs 24 bytes.
    image->format = PNG_FORMAT_RGB;
    if (image->width == 0 || image->height == 0 || image->width > 65535 || image->height > 65535) {
        png_image_free(image);
        return 0;
    }
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(*image));
    if (png_image_finish_read(image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(image);
        return 0;
    }
    size_t count = static_cast<size_t>(image->width) * image->height;
    // The outputs are first touched here, after the last failure exit, so a failed read leaves the
    // caller's pixels and size as they were.
    pixels->resize(count);
    for (size_t i = 0; i < count; ++i)
        (*pixels)[i] = PlatPack565(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    *width = static_cast<int32_t>(image->width);
    *height = static_cast<int32_t>(image->height);
    png_image_free(image);
    return 1;
}

} // namespace

int32_t PlatReadPng565(const std::string& path, std::vector<uint16_t>* pixels, int32_t* width,
                       int32_t* height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return 0;
    return FinishRead565(&image, pixels, width, height);
}

int32_t PlatDecodePng565(const uint8_t* data, size_t size, std::vector<uint16_t>* pixels,
                         int32_t* width, int32_t* height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (data == nullptr || png_image_begin_read_from_memory(&image, data, size) == 0)
        return 0;
    return FinishRead565(&image, pixels, width, height);
}
