#pragma once
// The sample restaurant's bar dispensing link: its configuration (family 2
// with operator keys, the grouping option and two levels), the report the
// test server answers, the manual inventory, the bar memory of section 1
// and the names of its two running bills.
#include <cstdint>

class CBarConfig;
class BarReportBlock;

constexpr int32_t kSampleBarKind = 11;
constexpr int32_t kSampleBarSection = 1;
constexpr int32_t kSampleRunningBills[2] = {10001, 10002};
// A PLU number no bar PLU has.
constexpr int32_t kSampleMissingPlu = 77;

void BuildSampleBarConfig(CBarConfig& config);
// The report of every section; section -1 keeps them all, another keeps
// that section's entries. Returns the count.
int32_t BuildSampleBarReport(BarReportBlock& block, int32_t section);
int32_t BuildSampleManualInventory(BarReportBlock& block);
// The 2,200 bytes of "BARBUFS\1.BUF": 25 lines of every kind, of two
// employees and two running bills.
void BuildSampleBarMemory(uint8_t* bytes);
