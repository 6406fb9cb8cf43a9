// quorin-service: a whole service of three headless terminals against the
// test server, from one seed, with faults; checked at closing from the
// server's store and the terminals' files. Exit status 0 when every check
// holds; else the seed, the step and each terminal's last frame are
// printed, so that the run can be repeated exactly, and the work folder is
// kept.
//
//   quorin-service --build DIR [--seed N] [--orders N] [--work DIR] [--keep] [--steps]
//                  [--disk-full] [--sanitized]
//
// --steps lists how each step's runs ended; --disk-full fills the share's
// disk for a moment at some steps (the share is then a tmpfs, which needs
// root to mount); --sanitized says that the programs run under the
// sanitizers, whose memory is not compared over the run.
//
// A size above one service's worth (the tables are opened once each) runs
// as several services in turn, with the seeds N, N+1, ...
#include "ServiceChecks.h"
#include "ServicePlan.h"
#include "ServiceRun.h"
#include "ServiceShare.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Rounds of one service: about two and a half to each of its parties.
constexpr int32_t kOrdersPerService = 200;

// Takes the base folder from the environment, with an empty value treated as unset, and lets
// mkdtemp replace the six X with a unique suffix. Returns an empty string when mkdtemp fails.
std::string NewWorkFolder() {
    const char* base = std::getenv("QUORIN_TEST_OUTPUT");
    std::string pattern =
        std::string(base != nullptr && base[0] != 0 ? base : "/tmp") + "/quorin-service-XXXXXX";
    // mkdtemp makes only the last folder of the path, so its parents must exist first.
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
    // mkdtemp rewrites the name in place and needs a writable, null-terminated buffer; the copy of
    // the characters leaves the terminator out, so it is added by hand.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    return mkdtemp(name.data()) != nullptr ? name.data() : "";
}

// Sums over all services of one call, filled by RunService and printed by main only when there was
// more than one service. A service with failed checks is counted too; one whose share could not be
// written is not. Of the figures, the open tables and the stall values are not summed.
struct Totals {
    service::Figures figures;
    int32_t faults = 0;
    int32_t restarts = 0;
    int32_t failures = 0;
    int32_t notes = 0;
};

// One line per step: its terminal, table, fault and how each run ended.
void PrintSteps(const service::Plan& plan, const service::RunResult& run) {
    using namespace service;
    // The order is that in which the plan was made, not that in which the steps ran: each terminal
    // has its own list of steps.
    for (const Step& step : plan.steps) {
        std::printf("  step %d: terminal %d %s table %d%s fault %s:", step.index, step.terminal + 1,
                    KindName(step.kind), step.table, step.contended ? " (together)" : "",
                    FaultName(step.fault));
        // Indexed by the numeric value of Payment, so the entries must stay in the order of that
        // enum, and a new kind of payment needs its entry here or the index runs past the end.
        static const char* const payments[] = {
            "", " cash", " card", " card refused", " gift card", " room", " card with a tip"};
        std::printf("%s%s", payments[static_cast<int>(step.payment)],
                    step.bySeat ? " by seat" : "");
        // Count first, then item id. A round holds an entry for cola and for steak even when one
        // count is 0, so "0x" does appear.
        for (const auto& [item, count] : step.items)
            std::printf(" %dx%d", count, item);
        if (step.weighedGrams > 0)
            std::printf(" %dgx%d", step.weighedGrams, SampleWeighedItem().id);
        if (step.voided > 0)
            std::printf(" (%dx%d voided)", step.voided, kColaItem);
        if (step.voidedSent > 0)
            std::printf(" (%dx%d more voided once sent)", step.voidedSent, kColaItem);
        // The table printed earlier in the line is the one the round opened; this is the one it
        // left the order on.
        if (step.moveTo != 0)
            std::printf(" (moved to table %d)", step.moveTo);
        // One bracket per run of the step, in order, since a step may be run more than once; a
        // step that was never run ends after its colon.
        for (const Attempt& a : run.steps[static_cast<size_t>(step.index)].attempts) {
            std::printf(" [%s%s%s%s%s%s", EndName(a.end),
                        a.resumed ? ", terminal only started" : "", a.reopened ? ", reopened" : "",
                        a.faulted ? ", struck" : "",
                        a.serverKilled ? ", server killed meanwhile" : "",
                        a.diskFull ? ", disk full meanwhile" : "");
            for (int32_t table : a.strayTables)
                std::printf(", opened table %d too", table);
            std::printf("]");
        }
        std::printf("\n");
    }
}

// Runs one service from its share to its report and returns true only when no check failed. main
// relies on that result to decide whether the folder may be deleted.
bool RunService(const std::string& build, const std::string& root, uint64_t seed, int32_t orders,
                bool diskFull, bool sanitized, bool listSteps, Totals* totals) {
    using namespace service;
    std::string error;
    // Nothing has run yet, so nothing goes into the totals, but the false result still makes the
    // exit status 1.
    if (!WriteServiceShare(build, root, diskFull, &error)) {
        std::fprintf(stderr, "quorin-service: %s\n", error.c_str());
        return false;
    }
    if (diskFull && !ShareIsOwnDisk(root))
        std::printf("service seed %llu: the share is no disk of its own (mounting a tmpfs needs "
                    "root): its disk-full faults are not struck\n",
                    static_cast<unsigned long long>(seed));
    // The plan follows from these three arguments alone. diskFull changes which faults can be
    // drawn, so the same seed gives another plan with it than without it.
    const Plan plan = MakePlan(seed, orders, diskFull);
    // A steady clock, so that a change of the system time cannot distort the figure. It covers the
    // run only, not the writing of the share or the checks.
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = RunPlan(plan, build, root);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The checks read what the run left under root, so they come before the share is released,
    // which in turn is told whether any of them failed.
    const CheckResult checked = CheckService(plan, run, root, sanitized);
    ReleaseShare(root, !checked.failures.empty());
    if (listSteps)
        PrintSteps(plan, run);
    const Figures& f = checked.figures;
    std::printf("service seed %llu: %d orders (%d ran through), %d lines and %.3f kg weighed "
                "(%d weighed lines ordered) on %d tables (%d open, %d moved), "
                "%d voided (%d once sent), %d invoices (%d settlements by seat), %d payments, "
                "%d card approvals "
                "(%d tipped), "
                "%d drawers closed, %d deposits, %d faults struck, "
                "%d server restarts, %d terminal restarts, %.1f s\n",
                static_cast<unsigned long long>(seed), f.rounds, f.roundsDone, f.lines,
                f.weighedGrams / 1000.0, f.weighed, kTableCount, f.openTables, f.moves, f.voided,
                f.voidedSent, f.invoices, f.bySeat, f.payments, f.approvals, f.tips, f.drawers,
                f.deposits, run.faultsStruck, run.serverRestarts, f.terminalRestarts, seconds);
    if (f.stallWaits > 0)
        std::printf("  %d waits for a stalled reply: the terminal on the CPU %.0f %% of the "
                    "time at most\n",
                    f.stallWaits, 100.0 * f.stallCpuShare);
    // Notes are shown and counted but do not fail the service; only failures do.
    for (const std::string& note : checked.notes)
        std::printf("  listed: %s\n", note.c_str());
    // Output to a pipe or file is buffered; flushing here shows each service's report before the
    // next long run begins.
    std::fflush(stdout);
    // Added before the failures are looked at, so that the closing line covers failed services as
    // well.
    Totals& t = *totals;
    t.figures.rounds += f.rounds;
    t.figures.roundsDone += f.roundsDone;
    t.figures.lines += f.lines;
    t.figures.weighed += f.weighed;
    t.figures.weighedGrams += f.weighedGrams;
    t.figures.voided += f.voided;
    t.figures.voidedSent += f.voidedSent;
    t.figures.moves += f.moves;
    t.figures.bySeat += f.bySeat;
    t.figures.invoices += f.invoices;
    t.figures.payments += f.payments;
    t.figures.approvals += f.approvals;
    t.figures.tips += f.tips;
    t.figures.drawers += f.drawers;
    t.figures.deposits += f.deposits;
    t.figures.terminalRestarts += f.terminalRestarts;
    t.faults += run.faultsStruck;
    t.restarts += run.serverRestarts;
    t.notes += static_cast<int32_t>(checked.notes.size());
    if (checked.failures.empty())
        return true;
    t.failures += static_cast<int32_t>(checked.failures.size());
    // Seed and size are this service's own, not those of the command line. With --seed 7 --orders
    // 450, a failure in the third service prints seed 9 and 50 orders, which runs that one alone.
    std::printf("FAILED: seed %llu, %d orders (repeat with --seed %llu --orders %d)\n",
                static_cast<unsigned long long>(seed), orders,
                static_cast<unsigned long long>(seed), orders);
    for (const std::string& failure : checked.failures)
        std::printf("  %s\n", failure.c_str());
    // Each terminal's last step and the last frame it showed.
    for (int32_t terminal = 0; terminal < kTerminals; ++terminal) {
        // Searched from the end for the last step that was run at all: a run that stopped early
        // leaves later steps without attempts. A terminal with none prints nothing.
        for (auto it = plan.byTerminal[static_cast<size_t>(terminal)].rbegin();
             it != plan.byTerminal[static_cast<size_t>(terminal)].rend(); ++it) {
            const StepOutcome& outcome = run.steps[static_cast<size_t>(*it)];
            if (outcome.attempts.empty())
                continue;
            const Attempt& a = outcome.attempts.back();
            std::printf("  terminal %d, last step %d (table %d): %s, last frame %s\n", terminal + 1,
                        *it, plan.steps[static_cast<size_t>(*it)].table, EndName(a.end),
                        a.lastFrame.c_str());
            break;
        }
    }
    std::printf("  work folder kept: %s\n", root.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::string build = ".", work;
    uint64_t seed = 1;
    int32_t orders = kOrdersPerService;
    bool keep = false;
    bool listSteps = false;
    bool diskFull = false;
    bool sanitized = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that ends the line gets an empty value; --orders then reads as 0 and is
        // refused below, as is text that is no number.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--build") {
            build = value;
            ++i;
        } else if (arg == "--seed") {
            seed = std::strtoull(value, nullptr, 10);
            ++i;
        } else if (arg == "--orders") {
            orders = std::atoi(value);
            ++i;
        } else if (arg == "--work") {
            work = value;
            ++i;
        } else if (arg == "--keep") {
            keep = true;
        } else if (arg == "--steps") {
            listSteps = true;
        } else if (arg == "--disk-full") {
            diskFull = true;
        } else if (arg == "--sanitized") {
            sanitized = true;
        } else {
            std::fprintf(stderr, "usage: quorin-service --build DIR [--seed N] [--orders N] "
                                 "[--work DIR] [--keep] [--steps] [--disk-full] [--sanitized]\n");
            return 2;
        }
    }
    // Without this, 0 would give no service at all and the program would report success with
    // nothing checked.
    if (orders <= 0) {
        std::fprintf(stderr, "quorin-service: --orders must be above 0\n");
        return 2;
    }
    Totals totals;
    bool ok = true;
    // Rounded up: 200 orders make one service, 201 make two, 450 make three.
    const int32_t services = (orders + kOrdersPerService - 1) / kOrdersPerService;
    for (int32_t s = 0; s < services; ++s) {
        // Every service but the last is full; the last takes the remainder, 50 of 450.
        const int32_t size =
            s + 1 < services ? kOrdersPerService : orders - kOrdersPerService * (services - 1);
        // Under --work each service has its own numbered subfolder; otherwise each gets a new
        // temporary one.
        const std::string root =
            work.empty() ? NewWorkFolder() : work + "/service" + std::to_string(s + 1);
        // Clears what an earlier call left under the same --work folder, so that the service
        // starts from an empty one.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        const bool passed = RunService(build, root, seed + static_cast<uint64_t>(s), size, diskFull,
                                       sanitized, listSteps, &totals);
        // The service has already run when the results are joined, so one failure does not keep
        // the later ones from running.
        ok = ok && passed;
        // Only this service's folder goes; the --work folder itself stays.
        if (passed && !keep)
            std::filesystem::remove_all(root);
    }
    if (services > 1)
        std::printf(
            "all: %d orders (%d ran through), %d lines and %.3f kg weighed (%d weighed lines "
            "ordered), %d tables moved, %d voided (%d once sent), "
            "%d invoices (%d by seat), %d payments, "
            "%d card approvals (%d tipped), %d drawers, %d deposits, %d faults struck, "
            "%d server restarts, "
            "%d terminal restarts, %d listed, %d failures\n",
            totals.figures.rounds, totals.figures.roundsDone, totals.figures.lines,
            totals.figures.weighedGrams / 1000.0, totals.figures.weighed, totals.figures.moves,
            totals.figures.voided, totals.figures.voidedSent, totals.figures.invoices,
            totals.figures.bySeat, totals.figures.payments, totals.figures.approvals,
            totals.figures.tips, totals.figures.drawers, totals.figures.deposits, totals.faults,
            totals.restarts, totals.figures.terminalRestarts, totals.notes, totals.failures);
    return ok ? 0 : 1;
}
