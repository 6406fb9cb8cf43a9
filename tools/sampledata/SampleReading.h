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

// The named fixtures of "READING" (test server switch "reading-fixture"):
// "sections" fills every section (divisions with items, popups, an item no
// longer in the table and a division without sales; every discount and tax;
// tips, payment modes, figures, deposits, delivery numbers, training,
// invoices and member charges), "dispatch" the same with the deliveries of
// the dispatch board, "large" every list to its capacity. False for an
// unknown name, the record then cleared.
constexpr int32_t kLargeFixtureInvoices = 1200;
constexpr int32_t kLargeFixturePayments = 800;
bool BuildReadingFixture(const char* name, ReadingRecord& reading, ReadingTotalsRecord& totals);

// Entry i of a list of the reply, the list's count then i + 1. An item
// entry names item (or popup) number, a payment the mode 0..39 or 200 + a
// member category.
void SetReadingItem(ReadingRecord& reading, int32_t i, int32_t number, float quantity, float amount,
                    int8_t fee, int8_t popup);
void SetReadingInvoice(ReadingRecord& reading, int32_t i, int32_t number, float amount, int8_t type,
                       int16_t table);
void SetReadingPayment(ReadingRecord& reading, int32_t i, int32_t mode, float amount,
                       int32_t reference);
