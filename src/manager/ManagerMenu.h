#pragma once
// The menus of the manager functions: which entries each offers to the
// current employee, in their fixed order, and the label each shows.
#include <cstdint>

enum class ManagerMenu {
    Top,
    Reading,
    GlobalReading,
    Delivery,
    Drawer,
    Beverage,
    ReviewInvoices,
    System,
    Inventory,
    PosInventory,
    SalesRecorder,
    Tips,
    Eft,
    EftUtility,
    EftOperation,
    EftReport,
    Operator,
    TimeClock,
    PromoCard,
    Void,
    SpecialFunctions,
};

struct ManagerMenuEntry {
    int32_t code = 0;
    int32_t labelResId = 0;
};

// The entries a menu offers now, in their order; every gate is asked afresh.
struct ManagerMenuEntries {
    static constexpr int32_t kCapacity = 40;
    int32_t count = 0;
    ManagerMenuEntry entries[kCapacity];

    void AddIf(bool offered, int32_t code, int32_t labelResId) {
        if (offered && count < kCapacity)
            entries[count++] = {code, labelResId};
    }
};

int32_t GetManagerMenuTitle(ManagerMenu menu);
ManagerMenuEntries GetManagerMenuEntries(ManagerMenu menu);
// The menu built as a button grid and run: the chosen code, -1 for Exit.
int32_t RunManagerMenuGrid(ManagerMenu menu);
