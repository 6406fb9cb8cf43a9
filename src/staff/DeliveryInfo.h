#pragma once
// What the driver's delivery screen (CEmployeeTable::ShowDeliveryInfo) reads
// of the "GETDELIVERYINFO" reply: 80 delivery slots, of which the first 15
// used ones are shown in slot order, and the details of the one selected.
#include <cstdint>
#include <string>

#include "staff/EmployeeTable.h"

class CDelivery;

constexpr int32_t kDeliverySlots = 80;
constexpr int32_t kDeliveryInfoTailSize = 400;
constexpr int32_t kDeliveriesShown = 15;
constexpr int32_t kDeliveryDetailLines = 6;
constexpr int32_t kDeliveryRefreshSeconds = 5;

// The slot numbers of the deliveries shown, in slot order; returns their
// count (at most 15).
int32_t SelectDeliverySlots(const uint8_t* slots, int32_t* out);
// The six detail lines of a delivery.
void FormatDeliveryDetails(const CDelivery& delivery, std::string* lines);
