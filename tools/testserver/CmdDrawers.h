#pragma once
// What the drawer handlers share with the access questions: the drawers
// started with "SETDRAWER" show as open in the access block.
#include <cstdint>

// A drawer started with "SETDRAWER", as the store's "drawers" keeps it by
// employee.
struct OpenDrawer {
    int32_t drawer = 0;
    int32_t salesAfter = 0; // the sale sequence when it was started
    double start = 0;
};
// A drawer closed with "PRISEDEPOT", as "drawers-closed" keeps it by
// employee until it is started again: what it was started with, the sale
// sequence at its close and the number of the close's record in "deposits".
struct ClosedDrawer {
    OpenDrawer opened;
    int32_t salesUntil = 0;
    int32_t closeNumber = 0;
};

// Sets the drawer-open bit (0x04) of every employee whose drawer is open.
void MarkOpenDrawers(uint8_t* block, int32_t size);
