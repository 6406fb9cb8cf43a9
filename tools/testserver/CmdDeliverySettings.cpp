// "GETCALLERIDLINES" (0, 0): the 672 bytes of caller-ID lines, from the
// share's fixture file when the tests left one, else from the sample.
#include "Session.h"
#include "sampledata/SampleDelivery.h"

#include <cstdint>

bool HandleGetCallerIdLines(CSession& session) {
    uint8_t lines[kSampleCallerIdLinesSize];
    BuildSampleCallerIdLines(lines);
    session.LoadFixture(lines, kSampleCallerIdLinesSize);
    return session.SendField(lines, kSampleCallerIdLinesSize);
}
