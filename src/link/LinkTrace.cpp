/*
 * Writes one diagnostic to stderr, prefixed "link: " and ended by a newline, when PlatTraceOn()
 * allows it.
 */
#include "link/LinkTrace.h"

#include "platform/DisplayDevice.h"

#include <cstdarg>
#include <cstdio>

void LinkTrace(const char* format, ...) {
    if (!PlatTraceOn())
        return;
    va_list args;
    va_start(args, format);
    std::fputs("link: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}
