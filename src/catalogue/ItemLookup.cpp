/*
 * Finds a catalogue item from a typed or supplied code, or lets the user pick a button position
 * through menu, page and item lists. The lookup walks the item table in id order and hands each
 * used item's code to the matcher, which also extracts a number or a price embedded in the
 * searched code. The position chooser runs that same lookup for code entry menus, or whenever its
 * caller gives no place for the by-code flag. Its result is therefore either an item id or a
 * position, and the flag tells which.
 */
#include "catalogue/ItemLookup.h"

#include "base/Numbers.h"
#include "catalogue/ItemTable.h"
#include "catalogue/MenuNameTable.h"
#include "catalogue/MenuPageTable.h"
#include "catalogue/PriceModeTable.h"
#include "catalogue/SaleItem.h"
#include "data/Settings.h"
#include "display/Colours.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"
#include "widgets/ScreenWindow.h"
#include "widgets/TextEntryBox.h"

#include <climits>
#include <cstring>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Asks a code on the keyboard; an empty result when cancelled or empty.
bool AskCode(char* searched) {
    CScreenWindow window(0, 1, 0, 0);
    CTextEntryBox box(kResPluCode);
    box.SetMaxLength(kItemCodeLength);
    const int32_t result = box.Run();
    searched[0] = '\0';
    if (result != 13)
        return false;
    std::snprintf(searched, kItemCodeLength + 1, "%.*s", kItemCodeLength, box.GetText());
    return searched[0] != '\0';
}

} // namespace

// Returns 1 for a match, 0 for none and -1 when the prefix fits but the wanted number cannot be
// read. Only an admission item treats "N" as a number place; elsewhere it is an ordinary letter.
int32_t MatchItemCode(const char* itemCode, bool isAdmission, const char* searched, bool wantNumber,
                      ItemCodeMatch& match) {
    match = ItemCodeMatch{};
    const int32_t codeLength = static_cast<int32_t>(std::strlen(itemCode));
    const int32_t searchedLength = static_cast<int32_t>(std::strlen(searched));
    int32_t firstN = -1;
    int32_t countN = 0;
    if (isAdmission) {
        for (int32_t i = 0; i < codeLength; ++i) {
            if (itemCode[i] != 'N')
                continue;
            if (firstN < 0)
                firstN = i;
            ++countN;
        }
        // A number with nothing before it could match any code: never used.
        if (firstN == 0)
            return 0;
    }
    // Without this test an item that has no code would equal an empty search in the strcmp below.
    if (codeLength == 0)
        return 0;

    if (itemCode[0] != '&') {
        if (firstN < 1)
            return std::strcmp(itemCode, searched) == 0 ? 1 : 0;
        // Only the text before the first "N" is compared. With "ABNNN", "AB012" matches and yields
        // 12, while "AB1" is too short for the number but still matches, without one.
        if (searchedLength < firstN ||
            std::strncmp(itemCode, searched, static_cast<size_t>(firstN)) != 0)
            return 0;
        if (!wantNumber || searchedLength < firstN + countN)
            return 1;
        int64_t number = 0;
        for (int32_t i = firstN; i < firstN + countN; ++i) {
            if (!IsDigit(searched[i]))
                return -1;
            number = number * 10 + (searched[i] - '0');
            // A number that an int32 cannot hold is as unreadable as a letter.
            if (number > INT32_MAX)
                return -1;
        }
        match.hasNumber = true;
        match.number = static_cast<int32_t>(number);
        return 1;
    }

    // Price-embedded pattern: "X" a price digit, "?" any character.
    double digits = 0;
    bool priceBegun = false;
    int32_t comparedBefore = 0;
    // The pattern is read one place ahead of the searched code because of the leading "&". For
    // "&12XXXX" and "120550", "12" is compared and the digits 0550 give 550, so an amount of 5.50.
    for (int32_t j = 0; j + 1 < codeLength; ++j) {
        const char pattern = itemCode[j + 1];
        if (j >= searchedLength)
            return 0;
        const char c = searched[j];
        if (pattern == 'X') {
            if (!IsDigit(c))
                return 0;
            priceBegun = true;
            digits = digits * 10 + (c - '0');
            continue;
        }
        // The first character after the price digits ends the comparison. It must be present in
        // the searched code, since the length test comes first, but its value is not checked.
        if (priceBegun)
            break;
        if (pattern != '?' && pattern != c)
            return 0;
        ++comparedBefore;
    }
    // Refuses a pattern with nothing before its price, such as "&XXXX", which would fit any code
    // with enough digits.
    if (comparedBefore == 0)
        return 0;
    if (priceBegun) {
        match.hasPriceDigits = true;
        match.amount = RoundMoney(digits / 100.0);
    }
    return 1;
}

// Returns the id of the first matching item, or -1. A null code asks on the keyboard, while an
// empty one does not.
int32_t LookUpItemByCode(CSaleItem* /*item*/, const char* code, double* amountOut,
                         int32_t priceLevel, double* quantityOut, int32_t* numberOut,
                         char* codeOut) {
    for (;;) {
        char searched[kItemCodeLength + 1] = {};
        bool typed = false;
        if (code != nullptr && code[0] != '\0') {
            std::strncat(searched, code, kItemCodeLength);
        } else if (code == nullptr) {
            typed = AskCode(searched);
        }
        if (searched[0] != '\0') {
            CSaleItem scratch;
            for (int32_t id = 0; id < CItemTable::kItemCount; ++id) {
                if (!g_itemTable.IsUsed(id))
                    continue;
                g_itemTable.GetItem(id, scratch);
                ItemCodeMatch match;
                const int32_t found = MatchItemCode(scratch.GetCode(), scratch.IsAdmission(),
                                                    searched, numberOut != nullptr, match);
                // An unreadable number ends the whole search: later items are not tried and
                // codeOut is not filled.
                if (found < 0)
                    return -1;
                if (found == 0)
                    continue;
                if (match.hasNumber && numberOut != nullptr)
                    *numberOut = match.number;
                if (match.hasPriceDigits) {
                    const double amount = match.amount;
                    if (amountOut != nullptr)
                        *amountOut = amount;
                    const double unitPrice =
                        scratch.GetPrice(priceLevel, g_priceModeTable.GetCurrentMode());
                    // An amount of 5.50 at a unit price of 2.75 gives quantity 2, and amountOut
                    // then becomes the price of one, 2.75. A zero amount or price skips this,
                    // which also avoids dividing by zero.
                    if (amount != 0 && quantityOut != nullptr && unitPrice != 0) {
                        *quantityOut = amount / unitPrice;
                        if (amountOut != nullptr)
                            *amountOut = amount / *quantityOut;
                    }
                }
                return id;
            }
        }
        // The caller's buffer must hold kItemCodeLength + 1 bytes, as the whole array is copied.
        // It receives an empty text when the entry was cancelled.
        if (codeOut != nullptr) {
            std::memcpy(codeOut, searched, sizeof searched);
            return -1;
        }
        // An unknown typed code is asked again; a cancelled entry leaves typed false and ends the
        // loop.
        if (!typed)
            return -1;
    }
}

// By code, returns the item id or -(menu + 1) when nothing was found; otherwise the chosen
// position, or -1 when the user backs out, which leaves byCodeOut unwritten.
int32_t ChooseItemPosition(CSaleItem* item, int32_t menu, int32_t page, int32_t* byCodeOut,
                           char* codeOut) {
    int32_t menuArgument = menu;
    int32_t pageArgument = page;
    for (;;) {
        // The menu (the argument serves once).
        int32_t m = menuArgument;
        // Cleared so that coming back from the pages shows the menu list instead of reopening the
        // same menu.
        menuArgument = -1;
        if (m == -1) {
            if (g_settings.GetMenuCount() < 2) {
                m = 0;
            } else {
                m = g_menuNameTable.PickMenu(kResYourChoice, 0, 0, 0);
                if (m == -1)
                    return -1;
            }
        }
        m = ClampInt(0, m, 15);
        CMenuPageTable* pages = g_menuPageTables[m];
        if (pages == nullptr)
            return -1;

        bool leftPages = false;
        while (!leftPages) {
            // A code entry menu looks the item up by its code.
            if (g_menuNameTable.IsCodeEntryMenu(m) || byCodeOut == nullptr) {
                const int32_t id =
                    LookUpItemByCode(item, nullptr, nullptr, 0, nullptr, nullptr, codeOut);
                if (byCodeOut != nullptr)
                    *byCodeOut = 1;
                return id >= 0 ? id : -(m + 1);
            }
            // The page (the argument serves once).
            int32_t p = pageArgument;
            pageArgument = -1;
            if (p == -1) {
                p = pages->PickFromList(kResYourChoice, 0, 0, 0);
                if (p < 0) {
                    leftPages = true;
                    break;
                }
            }
            // The buttons of the page's chain, in a list to choose from.
            int32_t first = p;
            int32_t slots = 0;
            pages->BuildPageSlots(p, nullptr, &slots, &first);
            CPickList list(kResYourChoice, 2, 10);
            for (int32_t i = 0; i < slots; ++i) {
                const int32_t id = pages->GetSlotItem(i);
                const char* text = id >= 0 ? g_itemTable.GetNameAt(id) : "";
                // In a chain longer than 40 slots the mark is set just before the last entry of
                // each full page, at i = 39, 79 and so on.
                if (slots > 40 && (i + 1) % 40 == 0)
                    list.SetNextMark(GetUiColor(kUiPageEndMark));
                // Each menu spans 4000 positions and each page 40: menu 2, first page 3, slot 5
                // gives 8000 + 120 + 5 = 8125. Empty slots are added too, with a blank text and
                // their own position.
                list.AddEntry(text, m * 4000 + first * 40 + i, 0, nullptr);
            }
            const int32_t chosen = list.Run(1);
            // A negative result loops back to the page list, as the page argument is already used
            // up.
            if (chosen >= 0) {
                *byCodeOut = 0;
                return chosen;
            }
        }
        // Leaving the pages goes back to the menus, when there are several.
        if (g_settings.GetMenuCount() < 2)
            return -1;
    }
}
