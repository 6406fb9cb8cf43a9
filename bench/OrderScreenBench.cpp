// One pass of the order-taking screen on a seat of 200 lines with a key page
// of 10 x 20 keys: the window and buttons, the seat's bill built for the
// list, the list and the header drawn, the key grid built and drawn, and
// everything destroyed again; beside a copy of the whole 153,600-byte back
// buffer measured in the same run. The counter "x_backbuffer_copy" is the
// pass's time over the copy's.
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/SaleItem.h"
#include "data/ReferenceData.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputState.h"
#include "display/InputWait.h"
#include "display/MainWindow.h"
#include "order/OrderDocument.h"
#include "order/OrderScreen.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Puts the platform layer in headless mode before anything opens a display or window, so the bench
// needs no real screen. The window class is registered before the main window is created because
// the creation names it.
void SetUpScreen() {
    PlatUseHeadless();
    PlatResetWindowing();
    // If the end handler is ever called, the process aborts, so an interrupted run reports no
    // figures.
    PlatSetEndHandler([](int32_t) { std::abort(); });
    ResetInputState();
    ResetInputWait();
    AllocateBackBuffer();
    BuildFonts();
    PlatOpenDisplay(0, kDisplayFullScreen);
    PlatOpenInput();
    SetDisplayLayout(16, 2, 480);
    PlatRegisterWindowClass(u"Quorin", MainWindowProc);
    g_mainWindow = PlatCreateWindow(u"Quorin", u"Quorin", 0x90000000u, 0, 0, 240, 320);
}

// Items 1..60, 200 lines of them on seat 0 of table 112, and key page 0 of
// menu 0 with 10 x 20 item keys.
void SetUpOrder() {
    for (int32_t id = 1; id <= 60; ++id) {
        ItemRecord r;
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, ("Item " + std::to_string(id)).c_str());
        r.SetUInt8(ItemRecord::kType, kItemTypeRegular);
        // All 16 level and mode prices of an item are equal, so the price depends on the id alone:
        // item 4 costs 5.00 in each.
        for (int32_t level = 0; level < 4; ++level)
            for (int32_t mode = 0; mode < 4; ++mode)
                r.SetFloat(ItemRecord::PriceOffset(level, mode), 1.25f * static_cast<float>(id));
        r.SetUInt8(ItemRecord::kAvailable, 1);
        for (int32_t mode = 0; mode < 4; ++mode)
            r.SetUInt8(ItemRecord::kDayMasks + static_cast<size_t>(mode), 127);
        r.SetUInt8(ItemRecord::kTaxFlags, 1);
        r.SetInt32(ItemRecord::kState, 1);
        g_itemTable.StoreItem(r.Bytes(), id, -1);
    }
    g_divisionTable.Record(0).SetAvailable(1);
    g_orderDoc.Clear();
    OrderDataRecord& d = g_orderDoc.LiveData();
    d.SetOrderNumber(112);
    for (int32_t l = 0; l < OrderLineBlock::kLines; ++l) {
        d.SetLineItem(0, l, static_cast<uint16_t>(1 + l % 60));
        d.SetLineQuantity(0, l, static_cast<float>(1 + l % 3));
    }
    // The lines above went straight into the record, so their count is set separately.
    g_orderDoc.SetLineCount(0, OrderLineBlock::kLines);
    KeyPageRecord& page = g_keyPageSets[0]->Page(0);
    page.SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, "Bench");
    page.SetInt8(KeyPageRecord::kColumnsUsed, 10);
    page.SetInt8(KeyPageRecord::kRowsUsed, 20);
    for (int32_t c = 0; c < 10; ++c)
        for (int32_t r = 0; r < 20; ++r) {
            const size_t cell = KeyPageRecord::CellOffset(c, r);
            // Values run from 2 to 61 and repeat every three columns: column 2, row 19 gives 61,
            // and column 3, row 0 gives 2 again.
            page.SetUInt16(cell + KeyCellRecord::kValue,
                           static_cast<uint16_t>(2 + (c * 20 + r) % 60));
            page.SetUInt8(cell + KeyCellRecord::kAvailable, 1);
            page.SetInt8(cell + KeyCellRecord::kColourIndex, static_cast<int8_t>(c % 16));
        }
}

// Times a batch of calls and returns the lower of its mean, in nanoseconds, and the best so far. A
// batch slowed by other work on the machine thus leaves the result alone. With a best of 12,000,
// 50 calls taking 500,000 ns return 10,000. The number of calls must be above zero.
template <typename Run> double Fastest(Run&& run, double best, int32_t calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < calls; ++i)
        run();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    const double each = took.count() / calls;
    return each < best ? each : best;
}

void BM_OrderScreenPass(benchmark::State& state) {
    // The size is in bytes and the elements have two, so 153,600 bytes need 76,800 elements. The
    // memcpy below writes the full byte size, which must therefore be even.
    std::vector<uint16_t> copy(static_cast<size_t>(GetBackBufferSize()) / 2);
    auto baseline = [&] {
        std::memcpy(copy.data(), GetBackBuffer(), static_cast<size_t>(GetBackBufferSize()));
        // Nothing reads the copy, so without these two calls the compiler could drop it.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    };
    COrderScreen screen(g_orderDoc, 0);
    screen.Start();
    // Each pass ends by destroying what it built, so it can be repeated on the one screen started
    // above.
    auto pass = [&] {
        screen.BuildFrame();
        screen.BuildKeys();
        screen.DestroyPass();
        benchmark::ClobberMemory();
    };
    // Larger than any real time, so the first batch replaces it.
    double copyTime = 1e18;
    double passTime = 1e18;
    for (auto _ : state) {
        // Both batches run in every round, so a change in machine speed during the run touches
        // both sides of the ratio.
        copyTime = Fastest(baseline, copyTime, 50);
        passTime = Fastest(pass, passTime, 5);
    }
    state.counters["pass_us"] = passTime / 1000.0;
    state.counters["copy_us"] = copyTime / 1000.0;
    state.counters["x_backbuffer_copy"] = passTime / copyTime;
}
// The library's own time per iteration covers 50 copies and 5 passes together; the time of one
// pass is in the counters.
BENCHMARK(BM_OrderScreenPass)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    // The back buffer must exist before the benchmark asks for its size, and the order must be
    // filled before the screen is built from it.
    SetUpScreen();
    SetUpOrder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
