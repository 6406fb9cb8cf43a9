// The copy of the back buffer to the display, which the wait loop makes on
// every pass, beside a plain memcpy of the same 153,600 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/Draw.h"
#include "display/MainWindow.h"
#include "platform/Display.h"
#include "platform/Headless.h"

namespace {

// Each benchmark calls this at its start, as the library may run a benchmark function more than
// once while it settles the iteration count. Taking the layout from the display's own properties
// also replaces the turned one that BM_BlitTurnedDisplay leaves set.
void StartHeadlessDisplay() {
    PlatUseHeadless();
    PlatOpenDisplay(0, kDisplayFullScreen);
    AllocateBackBuffer();
    PlatDisplayProperties properties = PlatGetDisplayProperties();
    SetDisplayLayout(properties.bitsPerPixel, properties.xPitch, properties.yPitch);
}

void BM_BlitBackBuffer(benchmark::State& state) {
    StartHeadlessDisplay();
    for (auto _ : state) {
        BlitBackBuffer();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBackBufferSize);
}
BENCHMARK(BM_BlitBackBuffer);

void BM_MemcpyBaseline(benchmark::State& state) {
    // Constructing both vectors writes to them, so their pages are first touched before the timed
    // loop.
    std::vector<uint8_t> from(kBackBufferSize, 1);
    std::vector<uint8_t> to(kBackBufferSize);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBackBufferSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBackBufferSize);
}
BENCHMARK(BM_MemcpyBaseline);

// A turned display copies pixel by pixel.
std::vector<uint16_t> g_turned(kScreenWidth* kScreenHeight);
void* TurnedBegin() {
    return g_turned.data();
}
// The target is plain memory, so there is nothing to release after a copy.
int32_t TurnedEnd() {
    return 1;
}

void BM_BlitTurnedDisplay(benchmark::State& state) {
    StartHeadlessDisplay();
    // One pixel right moves 640 bytes (320 two-byte pixels) and one row down moves back 2, so a
    // source row does not land in contiguous bytes.
    SetDisplayLayout(16, 640, -2);
    SetBlitTarget(TurnedBegin, TurnedEnd);
    for (auto _ : state) {
        BlitBackBuffer();
        benchmark::ClobberMemory();
    }
    // The target set above outlasts this function, so it is cleared for whatever blits next.
    SetBlitTarget(nullptr, nullptr);
    state.SetBytesProcessed(state.iterations() * kBackBufferSize);
}
BENCHMARK(BM_BlitTurnedDisplay);

} // namespace

BENCHMARK_MAIN();
