#pragma once
// The payment-mode menus of the manager functions: paid-in, gift cards and
// fidelity cards. Each is a button grid rebuilt after every choice, so that
// its gates are asked afresh.
#include <cstdint>

int32_t RunPaidInMenu(int32_t employee);
int32_t RunGiftCardMenu(int32_t employee);
int32_t RunFidelityCardMenu(int32_t employee);

// The entries a menu offers now, in order: a code and its label.
struct CardMenuEntries {
    static constexpr int32_t kCapacity = 48;
    static constexpr int32_t kLabelSize = 100;
    int32_t count = 0;
    int32_t codes[kCapacity] = {};
    char labels[kCapacity][kLabelSize] = {};

    void Add(int32_t code, const char* label);
};

// The paid-in menu: modes 0..39 offered for paid-in (code = mode) and
// "Balance info" (code 200).
CardMenuEntries GetPaidInMenuEntries();
// The gift card menu; giftModes receives the (at most four) gift modes whose
// "Activate" entries have the codes 100 + k.
CardMenuEntries GetGiftCardMenuEntries(int32_t giftModes[4], int32_t* giftCount);
// The fidelity card menu; fidelityMode receives the mode that "Activate"
// sells, -1 when none.
CardMenuEntries GetFidelityCardMenuEntries(int32_t* fidelityMode);
