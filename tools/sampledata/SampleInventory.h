#pragma once
// The sample restaurant's bar: the bar products with their pour sizes and
// the bar PLUs of the "GETPRINTER" reply, sold through the sample items
// (SampleItems.h, SamplePricing.h).
#include <cstdint>

class CBarSizeTable;
class CBarPluTable;

// Products 0 and 1: "Biere pression" in 25 cl and 50 cl (5.50, 9.00) and
// "Vin maison" by the glass and the carafe (6.00, 18.00); product 3 the
// house cocktail (8.50).
void BuildSampleBarSizes(CBarSizeTable& table);
// PLUs 0..4, numbered 1..5, at every price level: the beer and the house
// wine (with size factors), the red wine, the weighed gin (all active) and
// the rum (not active).
void BuildSampleBarPlus(CBarPluTable& table);
