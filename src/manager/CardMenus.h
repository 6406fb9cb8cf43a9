#pragma once
// The payment-mode menus of the manager functions: paid-in, gift cards and
// fidelity cards.
#include <cstdint>

int32_t RunPaidInMenu(int32_t employee);
int32_t RunGiftCardMenu(int32_t employee);
int32_t RunFidelityCardMenu(int32_t employee);
