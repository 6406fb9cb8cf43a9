#pragma once
// The balance inquiries of fidelity and gift smart cards, from the order
// screen's balance keys.
#include <cstdint>

void RunFidelitySmartCard(int32_t employee);
void RunGiftSmartCard(int32_t employee);
