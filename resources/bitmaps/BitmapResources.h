#pragma once
// The program's own bitmap resources: the .bmp files of resources/bitmaps,
// compiled into the program and found by their resource id.
#include <cstdint>

struct BitmapResource {
    int32_t id;
    const uint8_t* data; // the whole .bmp file
    uint32_t size;
};

// The resource with that id, or nullptr when the program has none.
const BitmapResource* FindBitmapResource(int32_t resourceId);
