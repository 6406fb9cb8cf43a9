#include "data/WorkstationNameTable.h"

#include "base/Text.h"

#include <cstdio>

namespace {
constexpr uint32_t kResWorkstation = 684;
}

const char* GetWorkstationName() {
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "[%s]", GetResText(kResWorkstation));
    return out;
}
