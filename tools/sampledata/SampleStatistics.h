#pragma once
// The sample statistics: the time slots of the "GETPRINTER" reply (a group
// from 9:05 to 11:00 and a group from 11:00 to 14:00 in three slots) and the
// "BIGREADING" record the test server answers. Marie's sales and units fill
// two major divisions; Paul has one value of 0.01 alone; every other
// employee is all zero. The 11:00 - 14:00 group has a payroll of 250.00 on
// sales of 1,000.00; the 9:05 group has neither.
#include "link/ByteRecord.h"

#include <cstdint>

constexpr int32_t kSampleTimeSlotBlockSize = 1001;
constexpr double kSampleStatMarieFood = 120.50;
constexpr double kSampleStatMarieDrinks = 45.25;
constexpr double kSampleStatHourSales = 1000.00;
constexpr double kSampleStatHourPayroll = 250.00;

void BuildSampleTimeSlots(uint8_t (&block)[kSampleTimeSlotBlockSize]);
void BuildSampleBigReading(CByteRecord<180355>& record);
