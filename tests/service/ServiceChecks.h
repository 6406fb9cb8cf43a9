#pragma once
// The checks at closing, from the server's store and the terminals' files
// (not from the scripts): every line ordered on its table, open or on one
// invoice, none lost or doubled; every approval on one payment; each
// invoice's payments its total; the readings' voids and tips those made;
// no table or drawer left open, each closed drawer's count against its
// cash; no
// terminal crashed, hung or busy while it waited; no card number in a
// terminal's files.
#include "ServicePlan.h"
#include "ServiceRun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace service {

struct Figures {
    int32_t rounds = 0;       // the orders sent by the waiters' scripts
    int32_t roundsDone = 0;   // of which the terminal ran through
    int32_t lines = 0;        // lines ordered on the service's tables, in the store
    int32_t weighed = 0;      // weighed lines ordered by rounds that ran through
    int32_t weighedGrams = 0; // the weight of the weighed lines in the store
    int32_t voided = 0;       // lines voided by rounds that ran through
    int32_t voidedSent = 0;   // of which once sent
    int32_t openTables = 0;
    int32_t moves = 0; // tables moved by the waiters
    int32_t invoices = 0;
    int32_t bySeat = 0; // settlements by seat, a bill of each seat
    int32_t payments = 0;
    int32_t approvals = 0;
    int32_t tips = 0;     // invoices paid by card with a tip
    int32_t drawers = 0;  // drawers closed
    int32_t deposits = 0; // deposits taken out of a drawer (not its close)
    int32_t terminalRestarts = 0;
    // The waits for a stalled reply measured, and the largest share of
    // their time the terminal spent on the CPU.
    int32_t stallWaits = 0;
    double stallCpuShare = 0;
};

struct CheckResult {
    Figures figures;
    // Each fault found, with its table or step.
    std::vector<std::string> failures;
    // Cases listed without failing, none a loss: a lock a terminal left
    // when it ended holding its table, a payment read from a bill still
    // open, more than one day closed.
    std::vector<std::string> notes;
};

// With sanitized set the terminals' memory is not compared over the run:
// AddressSanitizer holds what was freed in its quarantine, which fills as
// the run goes on.
CheckResult CheckService(const Plan& plan, const RunResult& run, const std::string& root,
                         bool sanitized = false);

} // namespace service
