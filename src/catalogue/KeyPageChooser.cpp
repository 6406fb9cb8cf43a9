/*
 * Asks for a menu when none is given, then for one of its key pages, and returns both in one
 * number: menu 3, page 7 gives 307.
 */
#include "catalogue/KeyPageChooser.h"

#include "base/Numbers.h"
#include "catalogue/KeyPageSet.h"
#include "catalogue/MenuNameTable.h"
#include "data/Settings.h"
#include "resources/StringIds.h"

int32_t ChooseKeyPage(int32_t menu) {
    for (;;) {
        if (menu == -1) {
            menu = g_menuNameTable.PickMenu(kResYourChoice, 0, 0, 0);
            if (menu == -1)
                return -1;
        }
        // Another out-of-range menu is pulled to the nearest end: 20 opens set 15.
        menu = ClampInt(0, menu, 15);
        CKeyPageSet* set = g_keyPageSets[menu];
        if (set == nullptr)
            return -1;
        const int32_t page = set->PickFromList(kResYourChoice, 0, 0, 0);
        if (page >= 0)
            return menu * 100 + page;
        // Leaving the page list goes back to the menus, when there is a choice.
        if (g_settings.GetMenuCount() < 2)
            return -1;
        menu = -1;
    }
}
