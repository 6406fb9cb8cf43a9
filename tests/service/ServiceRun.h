#pragma once
// Runs a plan: the test server on its durable store, the three headless
// terminals each running its steps (a new program run per step, as a
// handheld switched on for each table), the faults struck while a step's
// terminal works, and a terminal that ended on a broken transfer or was
// killed started again on the same step, as a waiter would.
#include "ServicePlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace service {

// How one program run of a step ended.
enum class End {
    Done,          // the script ran through to the exit code (status 0)
    ScriptUsedUp,  // the script ended while the program waited (status 3)
    BrokenLink,    // the program ended on a broken transfer (status 255)
    KilledByFault, // the driver killed it (the terminal fault)
    Crashed,       // a signal or another status
    Hung           // it did not end within the guard time and was killed
};
const char* EndName(End end);

struct Attempt {
    End end = End::Done;
    int32_t status = 0;
    bool faulted = false; // a fault of this step struck during the run
    // The run only opened the settlement again: the store held its whole
    // payment already.
    bool reopened = false;
    // The run only started the terminal, which finished or set aside what
    // its station's journal held from the run before, and ended it.
    bool resumed = false;
    // Tables the run opened besides its step's (shown numbers): taps that
    // met a screen the script did not expect.
    std::vector<int32_t> strayTables;
    // The server was killed while the program ran (by any step's fault): a
    // save, which has no reply, may have been lost with it unseen.
    bool serverKilled = false;
    // The share's disk was full at some moment of the run: the terminal
    // said it could not write its files, and its script went on blind.
    bool diskFull = false;
    // Its table was held by another station when it opened it (a terminal
    // that ended holding it): the terminal said so, and its script went on
    // blind.
    bool tableRefused = false;
    // CPU seconds the program spent while a stalled reply was awaited, and
    // the real seconds of that wait (stall faults).
    double stallCpu = -1;
    double stallSeconds = 0;
    // The program's peak resident memory (kB) and its open files once the
    // table was open (-1 when it never was).
    long peakKb = 0;
    int32_t openFiles = -1;
    // Its start-up fetched every item chunk of the catalogue (a station whose
    // stamps were cleared, as after a save that failed on a full disk): the
    // whole item area written, its peak memory is not that of a usual run.
    bool wholeCatalogue = false;
    std::string errors;    // its standard error (link traces)
    std::string lastFrame; // the last picture its script took, kept for a failure
};

struct StepOutcome {
    std::vector<Attempt> attempts;
    // The step's request (Step::savedBy) was handled by the server (its
    // last run may still have ended on a broken transfer after it).
    bool saved = false;
    // The table the step ran on: the plan's, or, when a move of its party
    // did not go through, the table the party stayed on.
    int32_t table = 0;
    bool Done() const { return !attempts.empty() && attempts.back().end == End::Done; }
};

struct RunResult {
    std::vector<StepOutcome> steps;
    int32_t faultsStruck = 0;
    int32_t serverRestarts = 0;
    // Problems the run met itself (a crash, a hang, the server not
    // starting), with the step.
    std::vector<std::string> problems;
};

// Runs the plan in root (written by WriteServiceShare) with the programs of
// build; the server is stopped when it returns.
RunResult RunPlan(const Plan& plan, const std::string& build, const std::string& root);

// The station's journal of the terminal holds an outside payment of the
// table (its key) asked with no answer it can look up: the terminal puts it
// to the cashier when the bill opens.
bool JournalAsksPayment(const std::string& root, int32_t terminal, int32_t key);

// The payment modes of the bills in a save's log note ("... paid 0{35:47.34}
// 1{7:1.00}{0:9.00} end ..."), in their order.
std::vector<int32_t> PaidModesOf(const std::string& note);
// The item chunks sent by a menu download, from its log note ("menus 2
// items 100 positions ..."); -1 when the note names none.
int32_t ItemChunksOf(const std::string& note);

} // namespace service
