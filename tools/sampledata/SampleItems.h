#pragma once
// The sample restaurant's catalogue: 60 items on the buttons of two menus,
// "Midi" and "Soir", the pages of both menus and their key pages, whose keys
// use every key action. Items refer to the popups, divisions and taxes of
// SampleTaxes.h and to the combos, countdowns and ladders of
// SamplePricing.h.
#include <cstdint>

class CItemTable;
class CMenuNameTable;
class CMenuPageTable;
class CKeyPageSet;

constexpr int32_t kSampleMenuCount = 2;
constexpr int32_t kSampleMenuLunch = 0;  // "Midi"
constexpr int32_t kSampleMenuDinner = 1; // "Soir"

// Items (ids) the tests and the other builders name.
constexpr int32_t kSampleItemSoup = 1;    // countdown of the daily special
constexpr int32_t kSampleItemOysters = 3; // countdown at 0, division of the oyster ladder
constexpr int32_t kSampleItemDailySpecial = 5;
constexpr int32_t kSampleItemSteak = 6;          // popups cooking and side; on two buttons
constexpr int32_t kSampleItemSalmon = 7;         // remark page of lunch page 4
constexpr int32_t kSampleItemChicken = 8;        // next screen lunch page 5
constexpr int32_t kSampleItemPasta = 9;          // cooking popup answered by modifiers
constexpr int32_t kSampleItemNightCocktail = 32; // time price 23:00 to 02:00
constexpr int32_t kSampleItemNoSalt = 50;        // remark
constexpr int32_t kSampleItemCheese = 52;        // remark by quantity, toppings ladder
constexpr int32_t kSampleItemSauce = 53;         // remark by quantity, sauces ladder
constexpr int32_t kSampleItemRedWine = 61;       // the bar's glass of red wine
constexpr int32_t kSampleItemGin = 62;
constexpr int32_t kSampleItemRum = 63;
constexpr int32_t kSampleItemLast = 63;

// Menu pages of lunch (page numbers within the menu).
constexpr int32_t kSamplePageStarters = 0;
constexpr int32_t kSamplePageMains = 1;
constexpr int32_t kSamplePageDrinks = 2;
constexpr int32_t kSamplePageDesserts = 3;
constexpr int32_t kSamplePageRemarks = 4;
constexpr int32_t kSamplePageSides = 5;
constexpr int32_t kSamplePageMisc = 6;
constexpr int32_t kSamplePageWines = 7; // continued on page 8

// Key pages of lunch.
constexpr int32_t kSampleKeyPageOrder = 0;
constexpr int32_t kSampleKeyPageFunctions = 1;
constexpr int32_t kSampleKeyPagePayments = 2;
constexpr int32_t kSampleKeyPageSetMenu = 3; // two obligatory keys
constexpr int32_t kSampleKeyPageBillA = 4;   // invoice assign page

// Fills items 1..47 and 50..63 and their buttons in both menus, then the
// order screen's coded items 48 and 49 (SampleOrderScreen.h): 63 live items,
// ids 1..63, every other slot empty.
void BuildSampleItems(CItemTable& table);
// "Midi" and "Soir".
void BuildSampleMenuNames(CMenuNameTable& table);
// The pages of the table's own menu.
void BuildSampleMenuPages(CMenuPageTable& table);
// The key pages of the set's own menu.
void BuildSampleKeyPages(CKeyPageSet& set);
