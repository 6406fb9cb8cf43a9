// One cycle of the floor plan screen against the test server: the 1,001
// open tables received with "GETEMPLOYETABLES", a plan of 300 tables
// evaluated against them and drawn, and the touch that ends the screen;
// beside the bare exchange of the bytes of its request, as the server
// logged them, measured in the same rounds.
#include "BenchSupport.h"

#include <cstdio>
#include <memory>
#include "link/ServerLink.h"
#include "platform/Headless.h"
#include "tables/FloorPlanScreen.h"
#include "tables/FloorPlanTable.h"

namespace {

constexpr int32_t kEntries = 1001;
constexpr int32_t kTables = 300;


// The reply of 1,001 open tables laid out by column, tables 100.. in turn.
std::vector<uint8_t> Reply() {
    std::vector<uint8_t> bytes(2 + static_cast<size_t>(kEntries) * 11, 0);
    const int16_t count = kEntries;
    std::memcpy(bytes.data(), &count, 2);
    uint8_t* block = bytes.data() + 2;
    const size_t c = kEntries;
    for (int32_t k = 0; k < kEntries; ++k) {
        const size_t i = static_cast<size_t>(k);
        const int16_t owner = static_cast<int16_t>(k % 7);
        const int16_t table = static_cast<int16_t>(100 + k);
        std::memcpy(block + 2 * i, &owner, 2);
        std::memcpy(block + 2 * c + 2 * i, &table, 2);
        block[4 * c + i] = static_cast<uint8_t>(k % 5);
        block[5 * c + i] = static_cast<uint8_t>(k % 50);
        block[7 * c + i] = static_cast<uint8_t>(k % 6);
    }
    return bytes;
}

bench::OwnServer* g_server = nullptr;

bool Start(bench::OwnServer& server, const char* argv0) {
    g_server = &server;
    const std::string share = g_server->Share();
    std::filesystem::create_directories(share + "/testserver");
    const std::vector<uint8_t> reply = Reply();
    std::ofstream(share + "/testserver/GETEMPLOYETABLES-998.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(reply.data()), static_cast<long>(reply.size()));
    if (!g_server->Start(argv0))
        return false;

    bench::OpenHeadlessScreen();

    // 300 tables in 20 columns of 15, numbered 0..299.
    FloorPlanRecord& plan = g_floorPlans.GetPlan(0);
    plan.SetName("Bench");
    plan.SetSize(400, 300);
    for (int32_t t = 0; t < kTables; ++t) {
        plan.SetTable(t, t + 1, 10 + 20 * (t % 20), 10 + 20 * (t / 20), 14, 12);
        plan.SetTableSeats(t, 4, 1, 1);
        plan.SetTableShape(t, t % 3);
        plan.SetSectionSlot(0, t, t + 1);
    }
    return true;
}

int32_t RunCycle() {
    int32_t autoExit = 0;
    PlatLoadScript("tap 206 302\n");
    return RunFloorPlanScreen(&g_floorPlans, 0, -1, &autoExit, 1, 0, -1, 0, 0, 0);
}

void BM_FloorPlanCycle(benchmark::State& state) {
    const std::string log = g_server->Log();
    const size_t before = bench::LogLines(log).size();
    if (RunCycle() != kFloorPlanExit)
        state.SkipWithError("the screen did not end on Exit");
    const std::vector<bench::RequestBytes> requests =
        bench::ParseRequests(bench::WaitLogLines(log, before + 1), before);
    if (requests.size() != 1 || requests[0].keyword != "GETEMPLOYETABLES")
        state.SkipWithError("the cycle did not make its one request");
    bench::TimeBesideBareExchange(state, requests, [&state] {
        if (RunCycle() != kFloorPlanExit)
            state.SkipWithError("the screen did not end on Exit");
    });
}

BENCHMARK(BM_FloorPlanCycle)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

int main(int argc, char** argv) {
    return bench::RunWithOwnServer(argc, argv, Start);
}
