#pragma once
// Finding catalogue items outside the order screen's keys: by a typed,
// scanned or given code (plain codes, price-embedded "&" patterns and
// numbered admissions), and by a button position chosen from a menu's pages.
#include <cstdint>

class CSaleItem;

// The longest code looked up; longer codes are cut.
constexpr int32_t kItemCodeLength = 19;

// Finds the first live item whose code matches code (null or empty: asked
// on screen with "PLU code=>"). amountOut, quantityOut, numberOut and codeOut
// are optional; codeOut (20 bytes or more) receives the searched code when
// nothing matches. Returns the item id, or -1.
int32_t LookUpItemByCode(CSaleItem* item, const char* code, double* amountOut, int32_t priceLevel,
                         double* quantityOut, int32_t* numberOut, char* codeOut);

// Asks a menu (menu -1), a page (page -1) and one of its buttons, or an item
// by its code for code-entry menus or without byCodeOut. Returns a position
// 0..63999 (byCode 0), an item id (byCode 1), -(menu + 1) when the code was
// not found in that menu, or -1 when the choice was left.
int32_t ChooseItemPosition(CSaleItem* item, int32_t menu, int32_t page, int32_t* byCodeOut,
                           char* codeOut);

// The comparison of one code with one item's code, without screens; exposed
// for the lookup's tests. Returns 1 on a match, 0 otherwise, -1 when a
// numbered admission carries a number that is not all digits or does not fit.
struct ItemCodeMatch {
    bool hasPriceDigits = false;
    double amount = 0; // the embedded amount, rounded to cents
    bool hasNumber = false;
    int32_t number = 0;
};
int32_t MatchItemCode(const char* itemCode, bool isAdmission, const char* searched, bool wantNumber,
                      ItemCodeMatch& match);
