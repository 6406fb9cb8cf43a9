#pragma once
// One bitmap in the display's pixel format, drawn by panels and buttons and
// printed as a receipt logo. Images come from the program's own bitmap
// resources or from .bmp files of the common folder.
#include <cstdint>
#include <memory>

class CImage {
public:
    CImage() = default;
    virtual ~CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Loads bitmap resource resId; 0 when the image already has pixels or
    // the resource is missing or cannot be decoded.
    int32_t LoadFromResource(int32_t resId);
    // Loads a .bmp file given relative to the common folder; with
    // logoPalette a 4-bit file is drawn in white, red and black. A missing
    // file returns 0 and changes nothing.
    int32_t LoadBmpFile(const char* path, int32_t logoPalette);
    // Decodes a whole .bmp file held in memory; the image is loaded on success.
    int32_t LoadBmpData(const uint8_t* data, uint32_t size, int32_t logoPalette);

    int32_t IsLoaded() const { return loaded; }
    int32_t GetWidth() const { return loaded ? width : 0; }
    int32_t GetHeight() const { return loaded ? height : 0; }
    // The pixel at (x, y), both clamped into the image; 0 when not loaded.
    int32_t GetPixel(int32_t x, int32_t y) const;
    int32_t IsOpaqueAt(int32_t x, int32_t y) const;
    int32_t SetTransparentColour(int32_t colour) {
        transparentColour = colour;
        return 1;
    }
    int32_t GetTransparentColour() const { return transparentColour; }
    CImage* SetKeepAspect() {
        keepAspect = 1;
        return this;
    }
    CImage* SetFlag() {
        fixedSize = 1;
        return this;
    }
    int32_t GetKeepAspect() const { return keepAspect; }
    int32_t IsScalable() const { return fixedSize == 0 ? 1 : 0; }

private:
    int32_t keepAspect = 0;
    int32_t fixedSize = 0;
    int32_t loaded = 0;
    int32_t transparentColour = -1;
    int32_t height = 0;
    int32_t width = 0;
    std::unique_ptr<int32_t[]> pixels;
};
