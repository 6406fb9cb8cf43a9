#pragma once
// What the drawer handlers share with the access questions: the drawers
// started with "SETDRAWER" show as open in the access block.
#include <cstdint>

// Sets the drawer-open bit (0x04) of every employee whose drawer is open.
void MarkOpenDrawers(uint8_t* block, int32_t size);
