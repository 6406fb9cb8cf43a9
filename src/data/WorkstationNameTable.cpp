/*
 * Formats the bracketed label into a scratch buffer, cutting it to the buffer's size when the
 * resource text is long.
 */
#include "data/WorkstationNameTable.h"

#include "base/Text.h"
#include "resources/StringIds.h"

#include <cstdio>

namespace {}

const char* GetWorkstationName() {
    char* out = NextScratchBuffer();
    std::snprintf(out, kScratchBufferSize, "[%s]", GetResText(kResWorkstation));
    return out;
}
