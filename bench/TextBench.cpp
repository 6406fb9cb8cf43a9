// A full screen of size-5 text against a plain copy of the whole back buffer,
// the cheapest thing a frame can cost.
#include "display/Draw.h"
#include "display/Font.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 35 lines of 29 characters fill the screen at size 5 (cells of 8 x 9).
std::vector<std::string> ScreenOfText() {
    const std::string alphabet =
        "The quick brown fox jumps over the lazy dog 0123456789 \xE9\xE8\xE0";
    std::vector<std::string> lines;
    for (int32_t i = 0; i < 35; ++i) {
        std::string line;
        for (int32_t k = 0; k < 29; ++k) {
            line += alphabet[(i * 7 + k) % alphabet.size()];
        }
        lines.push_back(line);
    }
    return lines;
}

void Prepare() {
    AllocateBackBuffer();
    BuildFonts();
    DisableClip();
}

void FullScreenText(benchmark::State& state, int32_t background) {
    Prepare();
    const std::vector<std::string> lines = ScreenOfText();
    for (auto _ : state) {
        int32_t y = 2;
        for (const std::string& line : lines) {
            y += DrawGlyphText(line.c_str(), 2, y, 0x0000, background, 0, 5);
        }
        benchmark::DoNotOptimize(GetBackBuffer());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 35 * 29);
}

void BM_FullScreenTextSize5_Transparent(benchmark::State& state) {
    FullScreenText(state, -1);
}
BENCHMARK(BM_FullScreenTextSize5_Transparent);

void BM_FullScreenTextSize5_OnBackground(benchmark::State& state) {
    FullScreenText(state, 0xFFFF);
}
BENCHMARK(BM_FullScreenTextSize5_OnBackground);

// Baseline: one copy of the 153,600-byte back buffer.
void BM_Baseline_Memcpy153600Bytes(benchmark::State& state) {
    Prepare();
    std::vector<uint8_t> copy(GetBackBufferSize());
    for (auto _ : state) {
        std::memcpy(copy.data(), GetBackBuffer(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * GetBackBufferSize());
}
BENCHMARK(BM_Baseline_Memcpy153600Bytes);

} // namespace

BENCHMARK_MAIN();
