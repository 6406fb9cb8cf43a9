// One pass of the requisition entry screen against the test server, without
// the drawing: the query block filled from the template and the record's
// lines, "QUERYINFOINVENTORY" sending and receiving the 81,600-byte block,
// then the listed lines' texts and the template cells' labels rebuilt from
// it; beside the bare exchange of the same request's bytes, as the server
// logged them, in the same rounds.
#include "BenchSupport.h"

#include <cstdio>
#include <memory>

#include "inventory/InventoryConfig.h"
#include "inventory/InventoryGroupTable.h"
#include "inventory/InventoryTemplateGrid.h"
#include "inventory/RequisitionIndexTable.h"
#include "inventory/RequisitionLines.h"

namespace {

// The sample's plain requisition.
constexpr int32_t kRequisition = 101;

bench::SampleServer g_sample;

struct Screen {
    CInventoryConfig config;
    CRequisitionIndexTable index;
    CInventoryGroupTable groups;
    CInventoryTemplateGrid grid{index, groups, false, 0};
};

// The pass; returns the characters built, so that nothing is left out.
size_t Pass(Screen& s) {
    InventoryQueryBlock& block = s.config.GetQueryBlock();
    const RequisitionRecord& record = s.config.GetRequisition();
    FillRequisitionQuery(block, s.index, s.grid.GetTemplate(), record);
    if (s.config.QueryInventory() == 0)
        return 0;
    size_t built = 0;
    for (int32_t j = 0; j < RequisitionRecord::kLines; ++j)
        if (record.GetLineQuantity(j) != 0)
            built += DescribeRequisitionLine(block, record, j).text.size();
    for (int32_t line = 0; line < CInventoryTemplateGrid::kLines; ++line) {
        Rect cell{};
        if (CInventoryTemplateGrid::CellRect(line, s.grid.GetHalf(), cell))
            built += s.grid.LineLabel(block, line).size() + 1;
    }
    return built;
}

void BM_RequisitionPass(benchmark::State& state) {
    auto screen = std::make_unique<Screen>();
    if (screen->config.DownloadRequisition(kRequisition) != 1)
        state.SkipWithError("the sample requisition did not load");
    // The log is written after each exchange: wait for the load's line, so
    // that the pass's request is the only one counted after it.
    size_t before = 0;
    for (int waited = 0; waited < 5000 && before == 0; waited += 10) {
        const std::vector<std::string> lines = bench::LogLines(g_sample.Log());
        if (!lines.empty() && bench::ParseRequest(lines.back()).keyword == "GETREQUISITION")
            before = lines.size();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (Pass(*screen) == 0)
        state.SkipWithError("the pass built nothing");
    const std::vector<bench::RequestBytes> requests =
        bench::ParseRequests(bench::WaitLogLines(g_sample.Log(), before + 1), before);
    if (requests.size() != 1 || requests[0].keyword != "QUERYINFOINVENTORY")
        state.SkipWithError("the pass did not make its one request");
    size_t sink = 0;
    bench::TimeBesideBareExchange(state, requests, [&] { sink += Pass(*screen); });
    state.counters["chars"] = static_cast<double>(sink) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RequisitionPass)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithSampleServer(g_sample, argc, argv, "RequisitionScreenBench");
}
