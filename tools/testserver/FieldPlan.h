#pragma once
// What the server knows of a large field it sends again and again from bytes
// that do not change (a download table kept for the run): the field's hash
// for the log and the runs of its bytes that are not long runs of zeros. The
// zeros between those runs go out from one small zero block that stays in
// the processor's cache, instead of being read from the table each time.
#include "FieldHash.h"

#include <cstdint>
#include <vector>

struct FieldPlan {
    struct Run {
        int32_t offset;
        int32_t size;
    };
    bool known = false;
    int32_t size = 0;
    uint32_t hash = 0;
    // The runs sent from the field's own bytes, in order; every byte between
    // two runs (and before the first, after the last) is zero.
    std::vector<Run> dataRuns;
};

namespace fieldplan {

// Zero runs shorter than this are sent with the bytes around them.
constexpr int32_t kShortestZeroRun = 4096;

inline FieldPlan Make(const uint8_t* bytes, int32_t count) {
    FieldPlan plan;
    plan.known = true;
    plan.size = count;
    plan.hash = fieldhash::Fnv1a(bytes, count);
    int32_t at = 0;
    int32_t runStart = -1;
    while (at < count) {
        const int32_t zerosEnd = fieldhash::SkipZeros(bytes, at, count);
        if (zerosEnd - at >= kShortestZeroRun || zerosEnd == count) {
            if (runStart >= 0)
                plan.dataRuns.push_back({runStart, at - runStart});
            runStart = -1;
            at = zerosEnd;
            continue;
        }
        if (runStart < 0)
            runStart = at;
        // Past this short run of zeros and the non-zero byte after it.
        at = zerosEnd + 1;
    }
    if (runStart >= 0)
        plan.dataRuns.push_back({runStart, count - runStart});
    return plan;
}

} // namespace fieldplan
