/*
 * Turns constant tables of dishes, buttons and keys into the packed records of the catalogue, the
 * menu names, the menu pages and the key pages. BuildSampleItems works in two passes: each row
 * becomes a record, gets its special cases from Tune and is stored without a position, then the
 * button rows store that record again at their own positions. The other builders zero their buffer
 * before writing, and those for pages and key pages choose their content by the menu the table
 * itself reports. Popup, countdown and ladder references are written as index + 1, so that index 0
 * still differs from a zero field.
 */
#include "sampledata/SampleItems.h"
#include "sampledata/SampleOrderScreen.h"

#include "catalogue/ItemTable.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/SaleItem.h"
#include "sampledata/SamplePricing.h"
#include "sampledata/SampleTaxes.h"

#include <cstring>

namespace {

// One catalogue row before encoding. It holds only what differs from item to item in a regular
// way; anything special to one id belongs in Tune.
struct SampleItem {
    // Names the item in StoreItem, in the button rows and in the key values, so a new number here
    // has to be followed in kButtons, in the key pages and in Tune.
    int32_t id;
    const char* name;
    // One of the kItemType constants; BuildSampleItems narrows it to a single byte.
    int32_t type;
    // Base price. It goes unchanged into the regular price field, while the prices by level and
    // mode are derived from it.
    float price;
    // Stored as it stands, without the + 1 used for popups and countdowns; Tune reads it back to
    // find the drinks and the wines.
    int32_t division;
    // Text, not a number; an empty string leaves the item without a code, as on the remarks.
    const char* code;
};

// Accented letters are single bytes written as hex escapes. Some names are split into two literals
// because an escape takes in every hex digit after it: written in one piece, the last e of "Purée"
// would be read as part of the escape. Ids 48 and 49 are left free for
// BuildSampleOrderScreenItems. The prices of the beer, the house wine, the night cocktail, the red
// wine, the gin and the rum equal the bar's pour prices in SampleInventory.cpp, so change both
// together.
constexpr SampleItem kItems[] = {
    {1, "Soupe du jour", kItemTypeRegular, 6.50f, kSampleDivisionStarters, "101"},
    {2, "Salade verte", kItemTypeRegular, 7.00f, kSampleDivisionStarters, "102"},
    // Oysters and fresh pasta are written without the accent on the i: the
    // terminal's fonts have no glyph for it.
    {3, "Huitres (6)", kItemTypeRegular, 14.00f, kSampleDivisionOysters, "103"},
    {4, "Escargots", kItemTypeRegular, 9.50f, kSampleDivisionStarters, "104"},
    {5, "Plat jour", kItemTypeRegular, 15.00f, kSampleDivisionMains, "201"},
    {6, "Steak frites", kItemTypeRegular, 22.00f, kSampleDivisionMains, "202"},
    {7, "Saumon grill\xE9", kItemTypeRegular, 19.50f, kSampleDivisionMains, "203"},
    {8, "Poulet r\xF4ti", kItemTypeRegular, 17.00f, kSampleDivisionMains, "204"},
    {9, "P\xE2tes fraiches", kItemTypeRegular, 14.50f, kSampleDivisionMains, "205"},
    {10, "Tartare", kItemTypeRegular, 18.00f, kSampleDivisionMains, "206"},
    {11, "Bavette", kItemTypeRegular, 21.00f, kSampleDivisionMains, "207"},
    {12, "Frites", kItemTypeRegular, 4.00f, kSampleDivisionSides, "301"},
    {13, "L\xE9gumes", kItemTypeRegular, 4.00f, kSampleDivisionSides, "302"},
    {14, "Riz", kItemTypeRegular, 3.50f, kSampleDivisionSides, "303"},
    {15,
     "Pur\xE9"
     "e",
     kItemTypeRegular, 4.00f, kSampleDivisionSides, "305"},
    {16, "Haricots verts", kItemTypeRegular, 4.00f, kSampleDivisionSides, "306"},
    {17, "Salade C\xE9sar", kItemTypeRegular, 9.00f, kSampleDivisionStarters, "105"},
    {18, "Carpaccio", kItemTypeRegular, 11.00f, kSampleDivisionStarters, "106"},
    {19, "Terrine", kItemTypeRegular, 8.50f, kSampleDivisionStarters, "107"},
    {20, "Burger", kItemTypeRegular, 13.00f, kSampleDivisionMains, "208"},
    {21, "Frites maison", kItemTypeRegular, 4.50f, kSampleDivisionSides, "304"},
    {22, "Cola", kItemTypeRegular, 3.00f, kSampleDivisionDrinks, "401"},
    {23, "Jus d'orange", kItemTypeRegular, 3.50f, kSampleDivisionDrinks, "402"},
    {24, "Eau min\xE9rale", kItemTypeRegular, 2.50f, kSampleDivisionDrinks, "403"},
    {25, "Menu burger", kItemTypeRegular, 16.00f, kSampleDivisionMains, "209"},
    {26, "Limonade", kItemTypeRegular, 3.00f, kSampleDivisionDrinks, "408"},
    {27, "Espresso", kItemTypeRegular, 2.50f, kSampleDivisionDrinks, "409"},
    {28, "Cappuccino", kItemTypeRegular, 3.50f, kSampleDivisionDrinks, "410"},
    {29, "Chocolat chaud", kItemTypeRegular, 3.50f, kSampleDivisionDrinks, "411"},
    {30, "Bi\xE8re pression", kItemTypeRegular, 5.50f, kSampleDivisionDrinks, "404"},
    {31, "Vin maison", kItemTypeRegular, 6.00f, kSampleDivisionWines, "501"},
    {32, "Cocktail de nuit", kItemTypeRegular, 10.00f, kSampleDivisionDrinks, "405"},
    {33, "Caf\xE9", kItemTypeRegular, 2.20f, kSampleDivisionDrinks, "406"},
    {34, "Th\xE9", kItemTypeRegular, 2.20f, kSampleDivisionDrinks, "407"},
    {35, "Bordeaux", kItemTypeRegular, 32.00f, kSampleDivisionWines, "502"},
    {36, "Bourgogne", kItemTypeRegular, 36.00f, kSampleDivisionWines, "503"},
    {37, "Champagne", kItemTypeRegular, 55.00f, kSampleDivisionWines, "504"},
    {38, "Ros\xE9 de Provence", kItemTypeRegular, 28.00f, kSampleDivisionWines, "505"},
    {39, "Chablis", kItemTypeRegular, 38.00f, kSampleDivisionWines, "506"},
    {40, "G\xE2teau", kItemTypeRegular, 6.00f, kSampleDivisionDesserts, "601"},
    {41, "Duo de g\xE2teaux", kItemTypeRegular, 10.00f, kSampleDivisionDesserts, "602"},
    {42,
     "Cr\xE8me br\xFBl\xE9"
     "e",
     kItemTypeRegular, 7.00f, kSampleDivisionDesserts, "603"},
    {43, "Sorbet", kItemTypeRegular, 5.50f, kSampleDivisionDesserts, "604"},
    {44, "Tarte aux pommes", kItemTypeRegular, 6.50f, kSampleDivisionDesserts, "605"},
    {45, "Mousse au chocolat", kItemTypeRegular, 6.00f, kSampleDivisionDesserts, "606"},
    {46, "Profiteroles", kItemTypeRegular, 7.50f, kSampleDivisionDesserts, "607"},
    {47,
     "Cr\xEApe sucr\xE9"
     "e",
     kItemTypeRegular, 5.00f, kSampleDivisionDesserts, "608"},
    {50, "Sans sel", kItemTypeRemark, 0.00f, kSampleDivisionMisc, ""},
    {51, "Bien cuit", kItemTypeRemark, 0.00f, kSampleDivisionMisc, ""},
    {52, "+ Fromage", kItemTypeRemarkByQuantity, 2.50f, kSampleDivisionMisc, ""},
    {53, "Sauce poivre", kItemTypeRemarkByQuantity, 0.50f, kSampleDivisionMisc, ""},
    {54, "Message cuisine", kItemTypeMessage, 0.00f, kSampleDivisionMisc, ""},
    {55, "Divers", kItemTypeMisc, 0.00f, kSampleDivisionMisc, "900"},
    {56, "Rabais 10%", kItemTypeDiscountItem, 0.00f, kSampleDivisionMisc, ""},
    {57, "Pain", kItemTypeIncluded, 0.00f, kSampleDivisionMisc, ""},
    {58, "Fromage au poids", kItemTypeScale, 24.00f, kSampleDivisionMisc, "901"},
    {59, "Couverts", kItemTypeCustomerCounter, 0.00f, kSampleDivisionMisc, ""},
    {60, "Coupon 2 pour 1", kItemTypeTwoForOneCoupon, 0.00f, kSampleDivisionMisc, ""},
    // The bar's pours that have no other item: a glass of red wine and the
    // spirits, at the prices the bar values them at.
    {61, "Vin rouge", kItemTypeRegular, 7.00f, kSampleDivisionWines, "507"},
    {62, "Gin", kItemTypeRegular, 8.00f, kSampleDivisionDrinks, "412"},
    {63, "Rhum", kItemTypeRegular, 7.50f, kSampleDivisionDrinks, "413"},
};

// Buttons: (menu, page, slot, item id, preferred).
struct SampleButton {
    // Menu, page and slot all count from 0 and are multiplied out to one position in
    // BuildSampleItems.
    int32_t menu;
    int32_t page;
    // Has to stay below CItemTable::kSlotsPerPage, otherwise the computed position falls on the
    // following page.
    int32_t slot;
    // Must be an id of kItems, since the record is fetched from the table after those rows are
    // stored.
    int32_t id;
    // Sets the preferred bit on this position's index entry, for an item that has several buttons.
    bool preferred;
};

// An item may appear in several rows: the house wine (31) is on the lunch drinks, the lunch wines
// and the dinner wines. Others, such as 15 and 16, have no row here and keep just the record
// stored without a position. The dinner rows use bare page numbers 0 to 4, which have to agree
// with the names given in BuildSampleMenuPages.
constexpr SampleButton kButtons[] = {
    {0, kSamplePageStarters, 0, 1, false},
    {0, kSamplePageStarters, 1, 2, false},
    {0, kSamplePageStarters, 2, 3, false},
    {0, kSamplePageStarters, 3, 4, false},
    {0, kSamplePageMains, 0, 5, false},
    {0, kSamplePageMains, 1, 6, false},
    {0, kSamplePageMains, 2, 7, false},
    {0, kSamplePageMains, 3, 8, false},
    {0, kSamplePageMains, 4, 9, false},
    {0, kSamplePageMains, 5, 10, false},
    {0, kSamplePageMains, 6, 11, false},
    {0, kSamplePageMains, 7, 20, false},
    {0, kSamplePageMains, 8, 25, false},
    // The steak's second button is the one its lines are shown on.
    {0, kSamplePageMains, 17, 6, true},
    {0, kSamplePageDrinks, 0, 22, false},
    {0, kSamplePageDrinks, 1, 23, false},
    {0, kSamplePageDrinks, 2, 24, false},
    {0, kSamplePageDrinks, 3, 30, false},
    {0, kSamplePageDrinks, 4, 31, false},
    {0, kSamplePageDrinks, 5, 32, false},
    {0, kSamplePageDrinks, 6, 33, false},
    {0, kSamplePageDrinks, 7, 34, false},
    {0, kSamplePageDesserts, 0, 40, false},
    {0, kSamplePageDesserts, 1, 41, false},
    {0, kSamplePageDesserts, 2, 42, false},
    {0, kSamplePageDesserts, 3, 43, false},
    {0, kSamplePageRemarks, 0, 50, false},
    {0, kSamplePageRemarks, 1, 51, false},
    {0, kSamplePageRemarks, 2, 52, false},
    {0, kSamplePageRemarks, 3, 53, false},
    {0, kSamplePageRemarks, 4, 54, false},
    {0, kSamplePageSides, 0, 12, false},
    {0, kSamplePageSides, 1, 13, false},
    {0, kSamplePageSides, 2, 14, false},
    {0, kSamplePageSides, 3, 21, false},
    {0, kSamplePageMisc, 0, 55, false},
    {0, kSamplePageMisc, 1, 56, false},
    {0, kSamplePageMisc, 2, 57, false},
    {0, kSamplePageMisc, 3, 58, false},
    {0, kSamplePageMisc, 4, 59, false},
    {0, kSamplePageMisc, 5, 60, false},
    // The wine list runs over two chained pages.
    {0, kSamplePageWines, 0, 31, false},
    {0, kSamplePageWines, 1, 35, false},
    {0, kSamplePageWines + 1, 0, 36, false},
    {0, kSamplePageWines + 1, 1, 37, false},
    {1, 0, 0, 1, false},
    {1, 0, 1, 3, false},
    {1, 0, 2, 4, false},
    {1, 1, 0, 6, false},
    {1, 1, 1, 7, false},
    {1, 1, 2, 10, false},
    {1, 1, 3, 11, false},
    {1, 2, 0, 31, false},
    {1, 2, 1, 35, false},
    {1, 2, 2, 36, false},
    {1, 2, 3, 37, false},
    {1, 3, 0, 40, false},
    {1, 3, 1, 42, false},
    {1, 4, 0, 50, false},
    {1, 4, 1, 51, false},
};

void SetAllPrices(ItemRecord& record, float price) {
    for (int32_t level = 0; level < 4; ++level)
        for (int32_t mode = 0; mode < 4; ++mode)
            record.SetFloat(ItemRecord::PriceOffset(level, mode), price);
    // Price level 1 (terrace) costs a little more; drinks are cheaper at
    // happy hour.
    for (int32_t mode = 0; mode < 4; ++mode)
        record.SetFloat(ItemRecord::PriceOffset(1, mode), price > 0.0f ? price + 0.50f : 0.0f);
}

// Menu x 100 + page + 1, as items store pages.
int16_t PageRef(int32_t menu, int32_t page) {
    // Lunch page 4 gives 0 x 100 + 4 + 1 = 5 and dinner page 0 gives 101. The + 1 keeps the result
    // above 0, which also leaves the sign free to carry a meaning, as the pasta's remark page
    // does.
    return static_cast<int16_t>(menu * 100 + page + 1);
}

// Adds what the regular columns of kItems cannot express. Call it after the division, the prices
// and the tax flags are written: it reads the division and the happy hour prices back from the
// record, and the tax loop would reset the flag set for wines. Ids with no case still go through
// the two division checks at the end.
void Tune(ItemRecord& r, int32_t id) {
    switch (id) {
    // The soup and the daily special share one countdown, so both cases write the same reference.
    case kSampleItemSoup:
    case kSampleItemDailySpecial:
        r.SetInt8(ItemRecord::kCountdown, kSampleCountdownDailySpecial + 1);
        break;
    case kSampleItemOysters:
        r.SetInt8(ItemRecord::kCountdown, kSampleCountdownOysters + 1);
        break;
    case kSampleItemSteak:
        // The popups are consecutive bytes, so cooking goes in the first and the side dish in the
        // second.
        r.SetInt8(ItemRecord::kPopups, kSamplePopupCooking + 1);
        r.SetInt8(ItemRecord::kPopups + 1, kSamplePopupSide + 1);
        r.SetInt8(ItemRecord::kCourse, 2);
        break;
    case kSampleItemSalmon:
        r.SetInt8(ItemRecord::kPopups, kSamplePopupSide + 1);
        // Page references already contain their + 1 from PageRef, so none is added here: the
        // stored value is 5.
        r.SetInt16(ItemRecord::kRemarkPages, PageRef(kSampleMenuLunch, kSamplePageRemarks));
        break;
    case kSampleItemChicken:
        r.SetInt16(ItemRecord::kNextScreen, PageRef(kSampleMenuLunch, kSamplePageSides));
        break;
    case kSampleItemPasta:
        // The cooking answers are modifiers of the pasta.
        r.SetInt8(ItemRecord::kPopups, static_cast<int8_t>(-(kSamplePopupCooking + 1)));
        // The remark page is negated just as the popup is: PageRef gives 5 and -5 is stored. This
        // works because a page reference is never 0.
        r.SetInt16(ItemRecord::kRemarkPages,
                   static_cast<int16_t>(-PageRef(kSampleMenuLunch, kSamplePageRemarks)));
        break;
    case kSampleItemCake:
        r.SetInt8(ItemRecord::kCountdown, kSampleCountdownCake + 1);
        break;
    case kSampleItemNightCocktail:
        // "Beat the clock": 10.00 at 23:00, 0.50 more every quarter hour.
        r.SetUInt8(ItemRecord::kTimePriceOn, 1);
        // Times are minutes since midnight: 1380 for 23:00 and 120 for 02:00. The start is greater
        // than the end because the period runs past midnight.
        r.SetInt16(ItemRecord::kTimeFrom, 23 * 60);
        r.SetInt16(ItemRecord::kTimeTo, 2 * 60);
        r.SetFloat(ItemRecord::kStartPrice, 10.00f);
        r.SetFloat(ItemRecord::kVariance, 0.50f);
        // With the 0.50 variance, four steps have passed at midnight, which makes the price 10.00
        // + 4 x 0.50 = 12.00.
        r.SetInt16(ItemRecord::kStepMinutes, 15);
        break;
    case kSampleItemCheese:
        // One ladder reference for each price level, in consecutive bytes; all four point to the
        // same ladder.
        for (size_t level = 0; level < 4; ++level)
            r.SetUInt8(ItemRecord::kRemarkQuantities + level, kSampleLadderToppings + 1);
        break;
    case kSampleItemSauce:
        for (size_t level = 0; level < 4; ++level)
            r.SetUInt8(ItemRecord::kRemarkQuantities + level, kSampleLadderSauces + 1);
        break;
    case 55: // misc item: the price is asked
        r.SetInt8(ItemRecord::kAskQuantity, 0);
        break;
    case 56: // 10 % off the item before it
        // This field is read according to the item's type: here it holds a percentage, while for
        // the item sold by weight below it holds the tare in grams.
        r.SetInt16(ItemRecord::kScaleValue, 10);
        break;
    case 58: // sold by weight, 50 g tare
        r.SetInt16(ItemRecord::kScaleValue, 50);
        r.SetInt8(ItemRecord::kDecimalQuantity, 1);
        break;
    default:
        break;
    }
    // Drinks cheaper at happy hour; wines carry the included tax.
    if (r.GetInt8(ItemRecord::kDivision) == kSampleDivisionDrinks) {
        // Takes 1.00 off at every level on top of what SetAllPrices wrote. The cola at 3.00
        // becomes 2.00 on level 0 and 2.50 on level 1, where 3.50 was stored. Nothing stops the
        // result at 0, so a drink needs a base price of at least 1.00; the lowest at present is
        // 2.20.
        for (int32_t level = 0; level < 4; ++level) {
            const size_t at = ItemRecord::PriceOffset(level, kSampleModeHappyHour);
            r.SetFloat(at, r.GetFloat(at) - 1.00f);
        }
    }
    // Wines keep the two ordinary tax flags and gain this one, which the loop in BuildSampleItems
    // had set to 0.
    if (r.GetInt8(ItemRecord::kDivision) == kSampleDivisionWines)
        r.SetUInt8(ItemRecord::kTaxFlags + kSampleTaxIncluded, 1);
}

// One key of a key page as the tables below write it; SetKey encodes it into the cell at column
// and row.
struct KeyDef {
    int32_t column;
    int32_t row;
    // Action code of the key. It decides how value and text are to be read.
    int32_t kind;
    // For an item key, the result of ItemValue or PageValue. For kinds 15 and 16 it is a key page,
    // with the menu x 100 added: the dinner set's page 1 is 101. It is stored in 16 unsigned bits.
    int32_t value;
    // Both lines may be left empty, as on many of the item keys.
    const char* line1;
    const char* line2;
    // Extra argument kept as text, such as the amount on a payment key or the price on the "Prix
    // 12.50" key.
    const char* text;
    int32_t colour; // palette index, 16 = the custom colour
    // 0x01 makes the key two columns wide and 0x10 two rows high. The cell it covers must get no
    // row of its own.
    uint8_t span;
    uint8_t flags;
};

// Encodes one key into its cell of the page. The cell is found from column and row alone, so two
// rows with the same pair would overwrite each other. Cells that no row names stay as SetPage left
// them and are never marked available.
void SetKey(KeyPageRecord& page, const KeyDef& key) {
    const size_t at = KeyPageRecord::CellOffset(key.column, key.row);
    page.SetText(at + KeyCellRecord::kLine1, KeyCellRecord::kLineSize, key.line1);
    page.SetText(at + KeyCellRecord::kLine2, KeyCellRecord::kLineSize, key.line2);
    page.SetUInt8(at + KeyCellRecord::kAvailable, 1);
    page.SetInt8(at + KeyCellRecord::kColourIndex, static_cast<int8_t>(key.colour));
    page.SetUInt8(at + KeyCellRecord::kActionKind, static_cast<uint8_t>(key.kind));
    // Fits because the largest values in use are 64000 plus a page number, under the 65535 that
    // the field can hold.
    page.SetUInt16(at + KeyCellRecord::kValue, static_cast<uint16_t>(key.value));
    page.SetText(at + KeyCellRecord::kText, KeyCellRecord::kTextSize, key.text);
    page.SetUInt8(at + KeyCellRecord::kSpan, key.span);
    page.SetUInt8(at + KeyCellRecord::kFlags, key.flags);
    // Written for every key whatever its colour, but meant for index 16, which the burger meal key
    // uses.
    page.SetInt32(at + KeyCellRecord::kCustomColour, 0x0080C0FF); // orange
}

// Starts a page afresh. It clears the record first, so it has to come before SetKey and before any
// other field of the page is set, or their values are lost. The used columns and rows have to
// cover every cell in the page's key table.
void SetPage(KeyPageRecord& page, const char* name, int32_t columns, int32_t rows) {
    page.Clear();
    page.SetText(KeyPageRecord::kName, KeyPageRecord::kNameSize, name);
    page.SetInt8(KeyPageRecord::kColumnsUsed, static_cast<int8_t>(columns));
    page.SetInt8(KeyPageRecord::kRowsUsed, static_cast<int8_t>(rows));
}

constexpr int32_t kItemKey = 0; // kind 0: item id + 1, or 64000 + menu page
// The same + 1 as in the records: item 1 becomes 2, so 0 is left over for no item.
int32_t ItemValue(int32_t id) {
    return id + 1;
}
// Unlike PageRef, adds no 1. The page is counted across menus, so lunch page 1 gives 64001 and
// dinner page 2, passed as 100 + 2, gives 64102.
int32_t PageValue(int32_t page) {
    return 64000 + page;
}

// Fills the five lunch pages one after another, each with SetPage, then its key table, then the
// fields that KeyDef has no member for. The function and payment pages, and bill A, each carry a
// "Retour" key to the order page.
void BuildLunchKeyPages(CKeyPageSet& set) {
    KeyPageRecord& order = set.Page(kSampleKeyPageOrder);
    SetPage(order, "Commande", 3, 7);
    // Cells (2, 0) and (1, 4) have no row because the wide steak key and the high burger meal key
    // reach over them.
    const KeyDef orderKeys[] = {
        // The key's own short text: the countdown takes its first line and
        // the item's name would not fit the second.
        {0, 0, kItemKey, ItemValue(1), "Soupe", "", "", 9, 0,
         KeyCellRecord::kFlagForcedDescription},
        // Two columns wide.
        {1, 0, kItemKey, ItemValue(kSampleItemSteak), "", "", "", 12, 0x01, 0},
        {0, 1, kItemKey, ItemValue(22), "Cola", "33 cl", "", 11, 0, 0},
        {1, 1, kItemKey, ItemValue(30), "", "", "", 14, 0, 0},
        {2, 1, kItemKey, ItemValue(40), "Dessert!", "", "", 13, 0,
         KeyCellRecord::kFlagForcedDescription},
        {0, 2, kItemKey, PageValue(kSamplePageMains), "", "", "", 10, 0, 0},
        {1, 2, kItemKey, PageValue(kSamplePageDrinks), "", "", "", 10, 0, 0},
        {2, 2, 15, kSampleKeyPageFunctions, "Fonctions", "", "", 8, 0, 0},
        {0, 3, 16, kSampleKeyPagePayments, "Paiements", "", "", 8, 0, 0},
        // Two rows high.
        {1, 3, kItemKey, ItemValue(kSampleItemBurgerMeal), "", "", "", 16, 0x10, 0},
        {2, 3, 2, 0, "Commentaire", "", "", 7, 0, 0},
        {0, 4, 13, 0, "Tiroir", "", "", 7, 0, 0},
        {2, 4, 18, 0, "Re\xE7u", "", "", 7, 0, 0},
        {0, 5, 1, 1, "Serveur", "2", "NOPASS", 15, 0, 0},
        {1, 5, 3, 0, "Service", "1", "", 15, 0, 0},
        {2, 5, 4, 0, "Service", "2", "", 15, 0, 0},
        {0, 6, kItemKey, PageValue(kSamplePageWines), "", "", "", 5, 0, 0},
        {1, 6, 16, kSampleKeyPageSetMenu, "Formule", "", "", 3, 0, 0},
        {2, 6, 16, kSampleKeyPageBillA, "Addition A", "", "", 3, 0, 0},
    };
    for (const KeyDef& key : orderKeys)
        SetKey(order, key);

    KeyPageRecord& functions = set.Page(kSampleKeyPageFunctions);
    SetPage(functions, "Fonctions", 4, 8);
    // Value depends on the kind: 10 and 25 are the percentages on the two promo keys, while 1 on
    // the bar key stands for size 2, as sizes count from 0. The terrace key's 1 is the price level
    // that SetAllPrices makes dearer.
    const KeyDef functionKeys[] = {
        {0, 0, 14, 10, "Promo", "-10%", "", 2, 0, 0},
        {1, 0, 19, 0, "Mode promo", "", "", 2, 0, 0},
        {2, 0, 24, 25, "Mode promo+", "-25%", "", 2, 0, 0},
        {3, 0, 29, 0, "Prix 12.50", "", "12.50", 4, 0, 0},
        {0, 1, 20, 0, "Midi", "", "", 6, 0, 0},
        {1, 1, 21, 0, "Soir", "", "", 6, 0, 0},
        {2, 1, 22, 0, "Happy hour", "", "", 6, 0, 0},
        {3, 1, 23, 0, "Nuit", "", "", 6, 0, 0},
        {0, 2, 30, 1, "Terrasse", "", "", 9, 0, 0},
        {1, 2, 31, 0, "", "", "", 9, 0, 0},
        {2, 2, 32, 0, "", "", "", 9, 0, 0},
        {3, 2, 25, 0, "Agenda", "", "", 5, 0, 0},
        {0, 3, 26, 0, "Date", "", "", 5, 0, 0},
        {1, 3, 27, 0, "Insertion", "", "", 5, 0, 0},
        {2, 3, 28, 0, "Membres", "", "", 5, 0, 0},
        {3, 3, 33, 1, "Bar", "taille 2", "", 11, 0, 0},
        {0, 4, 34, 1, "M\xE9moire bar", "", "", 11, 0, 0},
        {1, 4, 35, 0, "Sauver", "commande", "", 10, 0, 0},
        {2, 4, 36, 0, "Charger", "commande", "", 10, 0, 0},
        {3, 4, 37, 0,
         "\xC9"
         "cran actuel",
         "", "", 10, 0, 0},
        {0, 5, 38, 0, "Remarque", "popup", "", 12, 0, 0},
        {1, 5, 39, 0,
         "\xC9"
         "cran",
         "rem/popup", "", 12, 0, 0},
        {2, 5, 40, 0, "Solde", "suivi", "", 13, 0, 0},
        {3, 5, 41, 0, "Facture", "membre", "", 13, 0, 0},
        {0, 6, 42, 0, "Solde", "fid\xE9lit\xE9", "", 13, 0, 0},
        {1, 6, 43, 0, "Solde", "carte", "", 13, 0, 0},
        {2, 6, 44, 0, "Solde", "promo", "", 13, 0, 0},
        {3, 6, 15, kSampleKeyPageOrder, "Retour", "", "", 8, 0, 0},
        // A key of a kind no code names does nothing.
        {0, 7, 45, 0, "Inconnu", "", "", 8, 0, 0},
    };
    for (const KeyDef& key : functionKeys)
        SetKey(functions, key);
    // An agenda key: the start day and entry 1 of the reservation agenda.
    const size_t agenda = KeyPageRecord::CellOffset(3, 2);
    // Seconds since 1970 for a midnight in UTC: exactly 20802 x 86400. The cell (3, 2) above must
    // stay the place of the "Agenda" key in the table, so move both together.
    functions.SetInt32(agenda + KeyCellRecord::kAgendaDay, 1797292800);
    // Entry 1, stored with 1 added.
    functions.SetInt16(agenda + KeyCellRecord::kAgendaEntry, 2);

    KeyPageRecord& payments = set.Page(kSampleKeyPagePayments);
    SetPage(payments, "Paiements", 2, 4);
    // The amount of a kind 17 key travels in the text column, not in value, which is 0 on all
    // four. The full payment keys carry 200000 or its negative in place of a real amount, and the
    // key labelled "Montant?" carries 0.
    const KeyDef paymentKeys[] = {
        {0, 0, 17, 0, "Comptant", "complet", "200000.0", 10, 0, 0},
        {1, 0, 17, 0, "Carte", "20.00", "20.00", 9, 0, 0},
        {0, 1, 17, 0, "Complet", "sans facture", "-200000.", 12, 0, 0},
        {1, 1, 17, 0, "Montant?", "", "0", 14, 0, 0},
        {0, 2, 11, 0, "Re\xE7u", "", "", 7, 0x01, 0},
        {0, 3, 16, kSampleKeyPageOrder, "Retour", "", "", 8, 0, 0},
    };
    for (const KeyDef& key : paymentKeys)
        SetKey(payments, key);
    // Belongs to the "Carte" key at (1, 0). The other payment keys keep the 0 left by clearing the
    // page.
    payments.SetInt16(KeyPageRecord::CellOffset(1, 0) + KeyCellRecord::kPosition, 1);

    KeyPageRecord& setMenu = set.Page(kSampleKeyPageSetMenu);
    SetPage(setMenu, "Formule midi", 2, 3);
    // The count is 2 although four keys carry the obligatory flag, two starters and two mains. The
    // two desserts carry none.
    setMenu.SetUInt8(KeyPageRecord::kObligatoryCount, 2);
    const KeyDef setMenuKeys[] = {
        {0, 0, kItemKey, ItemValue(1), "", "", "", 9, 0, KeyCellRecord::kFlagObligatory},
        {1, 0, kItemKey, ItemValue(2), "", "", "", 9, 0, KeyCellRecord::kFlagObligatory},
        {0, 1, kItemKey, ItemValue(5), "", "", "", 12, 0, KeyCellRecord::kFlagObligatory},
        {1, 1, kItemKey, ItemValue(kSampleItemSteak), "", "", "", 12, 0,
         KeyCellRecord::kFlagObligatory},
        {0, 2, kItemKey, ItemValue(40), "", "", "", 13, 0, 0},
        {1, 2, kItemKey, ItemValue(43), "", "", "", 13, 0, 0},
    };
    for (const KeyDef& key : setMenuKeys)
        SetKey(setMenu, key);

    KeyPageRecord& billA = set.Page(kSampleKeyPageBillA);
    SetPage(billA, "Addition A", 2, 2);
    // Marks the whole page rather than its keys: the rows below are ordinary item keys and a key
    // back to the order page.
    billA.SetUInt8(KeyPageRecord::kInvoiceAssign, 1);
    const KeyDef billKeys[] = {
        {0, 0, kItemKey, ItemValue(22), "", "", "", 11, 0, 0},
        {1, 0, kItemKey, ItemValue(30), "", "", "", 11, 0, 0},
        {0, 1, kItemKey, ItemValue(33), "", "", "", 11, 0, 0},
        {1, 1, 16, kSampleKeyPageOrder, "Retour", "", "", 8, 0, 0},
    };
    for (const KeyDef& key : billKeys)
        SetKey(billA, key);
}

// Fills the dinner set's two pages. Page() takes the number within the set, 0 or 1, while the keys
// that change page must name the same pages as 100 and 101.
void BuildDinnerKeyPages(CKeyPageSet& set) {
    KeyPageRecord& order = set.Page(0);
    SetPage(order, "Carte du soir", 2, 4);
    // The key with 100 + 2 opens the dinner wines, page 2 of that menu. The last key is two
    // columns wide and so fills the bottom row alone.
    const KeyDef keys[] = {
        {0, 0, kItemKey, ItemValue(1), "", "", "", 9, 0, 0},
        {1, 0, kItemKey, ItemValue(kSampleItemSteak), "", "", "", 12, 0, 0},
        {0, 1, kItemKey, ItemValue(7), "", "", "", 12, 0, 0},
        {1, 1, kItemKey, ItemValue(35), "", "", "", 5, 0, 0},
        {0, 2, kItemKey, PageValue(100 + 2), "", "", "", 10, 0, 0},
        {1, 2, 15, 101, "Desserts", "", "", 8, 0, 0},
        {0, 3, 21, 0, "", "", "", 6, 0x01, 0},
    };
    for (const KeyDef& key : keys)
        SetKey(order, key);
    KeyPageRecord& desserts = set.Page(1);
    SetPage(desserts, "Desserts", 2, 2);
    const KeyDef dessertKeys[] = {
        {0, 0, kItemKey, ItemValue(40), "", "", "", 13, 0, 0},
        {1, 0, kItemKey, ItemValue(42), "", "", "", 13, 0, 0},
        {0, 1, 15, 100, "Retour", "", "", 8, 0x01, 0},
    };
    for (const KeyDef& key : dessertKeys)
        SetKey(desserts, key);
}

} // namespace

// Runs three steps in a fixed order: store every item, place the buttons, then add the order
// screen's items. It does not clear the table itself, so what the caller left in other slots stays
// there.
void BuildSampleItems(CItemTable& table) {
    for (const SampleItem& item : kItems) {
        // A new item for each row, so that nothing Tune sets for one id carries over to the next.
        CSaleItem sale;
        sale.ResetRecord();
        ItemRecord& r = sale.Record();
        r.SetText(ItemRecord::kName, ItemRecord::kNameSize, item.name);
        r.SetText(ItemRecord::kCode, ItemRecord::kCodeSize, item.code);
        r.SetUInt8(ItemRecord::kType, static_cast<uint8_t>(item.type));
        r.SetInt8(ItemRecord::kDivision, static_cast<int8_t>(item.division));
        r.SetInt8(ItemRecord::kAvailable, 1);
        r.SetInt32(ItemRecord::kState, 1);
        // Keeps the plain price: the cola stays at 3.00 here, whatever the terrace and happy hour
        // do to the level prices.
        r.SetFloat(ItemRecord::kRegularPrice, item.price);
        SetAllPrices(r, item.price);
        // The federal and provincial taxes apply; the included tax only to wines.
        for (size_t tax = 0; tax < ItemRecord::kTaxCount; ++tax)
            r.SetUInt8(ItemRecord::kTaxFlags + tax,
                       tax == kSampleTaxFederal || tax == kSampleTaxProvincial ? 1 : 0);
        // Has to come after all the writes above and before StoreItem, which is handed the
        // finished bytes.
        Tune(r, item.id);
        // Position -1 stores the item without a button.
        table.StoreItem(r.Bytes(), item.id, -1);
    }
    for (const SampleButton& button : kButtons) {
        // The steak's second button (menu 0, page 1, slot 17) lands at one page of slots + 17.
        // Dinner positions start one full menu further on.
        const int32_t position = button.menu * CItemTable::kPositionsPerMenu +
                                 button.page * CItemTable::kSlotsPerPage + button.slot;
        // Hands the table its own record again with a position this time, so every button of an
        // item shows the same data. The preferred bit is added afterwards with an OR, which leaves
        // the entry's other flags as they are.
        table.StoreItem(table.GetRecord(button.id), button.id, position);
        if (button.preferred)
            table.GetIndexEntry(position)[ItemIndexRecord::kFlags] |= ItemIndexRecord::kPreferred;
    }
    BuildSampleOrderScreenItems(table);
}

void BuildSampleMenuNames(CMenuNameTable& table) {
    // Menus other than the two named below keep an empty name.
    std::memset(table.GetData(), 0, CMenuNameTable::kDataSize);
    table.Record(kSampleMenuLunch)
        .SetText(MenuNameRecord::kName, MenuNameRecord::kNameSize, "Midi");
    table.Record(kSampleMenuDinner)
        .SetText(MenuNameRecord::kName, MenuNameRecord::kNameSize, "Soir");
}

// Names the pages of one menu, so it is called once for each menu's table, and that table must
// already know its menu. For a menu that is neither lunch nor dinner the pages stay zeroed.
void BuildSampleMenuPages(CMenuPageTable& table) {
    std::memset(table.GetData(), 0, CMenuPageTable::kDataSize);
    auto name = [&table](int32_t page, const char* text) {
        table.Record(page).SetText(MenuPageRecord::kName, MenuPageRecord::kNameSize, text);
    };
    if (table.GetMenu() == kSampleMenuLunch) {
        name(kSamplePageStarters, "Entr\xE9"
                                  "es");
        name(kSamplePageMains, "Plats");
        name(kSamplePageDrinks, "Boissons");
        name(kSamplePageDesserts, "Desserts");
        name(kSamplePageRemarks, "Remarques");
        name(kSamplePageSides, "Garnitures");
        name(kSamplePageMisc, "Divers");
        name(kSamplePageWines, "Vins");
        name(kSamplePageWines + 1, "Vins (suite)");
        // The flag sits on the first of the two wine pages and leads on to the next one, "Vins
        // (suite)".
        table.Record(kSamplePageWines).SetUInt8(MenuPageRecord::kFlags, MenuPageRecord::kChained);
        // The remark page stays open while remarks are added.
        table.Record(kSamplePageRemarks).SetInt8(MenuPageRecord::kStaysOpen, 1);
        table.Record(kSamplePageMisc).SetInt8(MenuPageRecord::kProtected, 1);
        // A position, not a page number: slot 0 of the side dish page, where the fries are. No
        // menu term is needed since lunch is menu 0.
        table.Record(kSamplePageMains)
            .SetInt16(MenuPageRecord::kLinkedPosition,
                      kSamplePageSides * CItemTable::kSlotsPerPage);
    } else if (table.GetMenu() == kSampleMenuDinner) {
        name(0, "Entr\xE9"
                "es");
        name(1, "Plats");
        name(2, "Vins");
        name(3, "Desserts");
        name(4, "Remarques");
    }
}

void BuildSampleKeyPages(CKeyPageSet& set) {
    std::memset(set.GetData(), 0, CKeyPageSet::kDataSize);
    // The set's index is the menu number. Any other index leaves all its key pages zeroed.
    if (set.GetSetIndex() == kSampleMenuLunch)
        BuildLunchKeyPages(set);
    else if (set.GetSetIndex() == kSampleMenuDinner)
        BuildDinnerKeyPages(set);
}
