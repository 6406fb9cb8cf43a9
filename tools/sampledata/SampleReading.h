#pragma once
// The sample reading of sales the test server answers "READING" with: every
// field the terminal prints is set to a known value. The large variant fills
// every list to its capacity (2,000 items, 1,000 payments, 2,000 invoices,
// 75 deliveries of the dispatch board).
#include "manager/ReadingRecord.h"

#include <cstdint>

constexpr int32_t kSampleReadingShift = 4;
// Counted cash: the amount of the sample's cash mode, the only one counted.
constexpr double kSampleReadingCash = 487.35;
constexpr double kSampleReadingCard = 120.50;
// The last end of day and the period of the sample reading (UTC): 14
// December 2026 04:00 and 15 December 2026 03:59.
constexpr int32_t kSampleReadingEndOfDay = 1797220800;
constexpr int32_t kSampleReadingPeriodStart = 1797220800;
constexpr int32_t kSampleReadingPeriodEnd = 1797307140;

void BuildSampleReading(ReadingRecord& reading, ReadingTotalsRecord& totals, bool large);
