#pragma once
// The headless screen and a server in the fuzzer's process together, for
// the fuzzers whose replies open dialogs: opened once, on the fuzz targets'
// pinned clock.
#include "FuzzDataFolder.h"
#include "FuzzScreen.h"
#include "FuzzServer.h"

#include <string>

inline void FuzzCheck(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The listener of the server; windowClass must outlive the fuzzer.
inline PlatSocket OpenFuzzScreenServer(const char16_t* windowClass) {
    static PlatSocket listener = [windowClass] {
        OpenFuzzScreen(windowClass);
        return StartFuzzServer(MakeFuzzDataFolder());
    }();
    return listener;
}
