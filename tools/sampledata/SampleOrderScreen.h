#pragma once
// The sample restaurant's items of the order screen's codes: an item sold by
// a price-embedded label and a numbered admission.
#include <cstdint>

class CItemTable;

constexpr int32_t kSampleItemCheeseByLabel = 48; // code "&20XXXXX?", 10.00
constexpr int32_t kSampleItemAdmission = 49;     // code "ADMNNN", 12.00
// The label of 5.00 of cheese: 2, 0, the price digits 00500, then any digit.
constexpr const char* kSampleCheeseLabel = "200050007";

// Adds the items above (not on any button) to the table.
void BuildSampleOrderScreenItems(CItemTable& table);
