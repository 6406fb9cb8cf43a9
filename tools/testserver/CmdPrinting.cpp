// "GETIMPRIMANTELOGIQUE": the 40 logical printers in one 16,200-byte field,
// from the share's fixture file when the tests left one, else the sample's.
#include "Session.h"
#include "sampledata/SamplePrinting.h"

#include <vector>

bool HandleGetLogicalPrinters(CSession& session) {
    std::vector<uint8_t> table(kSampleLogicalPrintersSize, 0);
    BuildSampleLogicalPrinters(table.data());
    session.LoadFixture(table.data(), static_cast<int32_t>(table.size()));
    return session.SendField(table.data(), static_cast<int32_t>(table.size()));
}
