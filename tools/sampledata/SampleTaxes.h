#pragma once
// The sample restaurant's taxes, tax categories, discounts, divisions and
// popups. Item builders refer to these numbers.
#include <cstdint>

class CTaxTable;
class CTaxCategoryTable;
class CDiscountTable;
class CDivisionTable;
class CPopupTable;

// Taxes: a federal tax on the amount alone, a provincial tax on tax (from
// 4.00 up), and a tax included in the prices that the provincial tax
// carries in its group.
constexpr int32_t kSampleTaxFederal = 0;
constexpr int32_t kSampleTaxProvincial = 1;
constexpr int32_t kSampleTaxIncluded = 2;

// Divisions.
constexpr int32_t kSampleDivisionMisc = 0;
constexpr int32_t kSampleDivisionStarters = 1;
constexpr int32_t kSampleDivisionMains = 2;
constexpr int32_t kSampleDivisionSides = 3;
constexpr int32_t kSampleDivisionDesserts = 4;
constexpr int32_t kSampleDivisionWines = 5;
constexpr int32_t kSampleDivisionDrinks = 6;
constexpr int32_t kSampleDivisionOysters = 7; // a quantity price ladder: 12 for 24.00

// Discount indexes, one per kind of value (the discount number is index + 1).
constexpr int32_t kSampleDiscountPercent = 0;        // type 0, 10 %
constexpr int32_t kSampleDiscountOpenAmount = 1;     // type 0, entered amount
constexpr int32_t kSampleDiscountDivisions = 2;      // type 1, per-division percentages
constexpr int32_t kSampleDiscountAmount = 3;         // type 2, 5.00
constexpr int32_t kSampleDiscountListed = 4;         // type 3, listed items
constexpr int32_t kSampleDiscountPercentType3 = 5;   // type 3, 15 %
constexpr int32_t kSampleDiscountOpenPercent = 6;    // type 3, per-division percentages
constexpr int32_t kSampleDiscountPercentEntered = 7; // type 4, entered percentage
constexpr int32_t kSampleDiscountCapped = 8;         // type 5, at most 10.00
constexpr int32_t kSampleDiscountStaff = 9;          // type 0, 50 %, kind 2, tax exempt
// The items the listed-items discount covers, with their percentages.
constexpr int32_t kSampleListedItemA = 10; // 20 %
constexpr int32_t kSampleListedItemB = 11; // 50 %

// Popups (an item stores popup + 1).
constexpr int32_t kSamplePopupCooking = 0; // "Cuisson": one free answer
constexpr int32_t kSamplePopupSide = 1;    // "Accompagnement": a ladder of charged answers

void BuildSampleTaxes(CTaxTable& table);
void BuildSampleTaxCategories(CTaxCategoryTable& table);
void BuildSampleDiscounts(CDiscountTable& table);
void BuildSampleDivisions(CDivisionTable& table);
void BuildSamplePopups(CPopupTable& table);
