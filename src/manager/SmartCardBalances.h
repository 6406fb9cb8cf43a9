#pragma once
// The balance inquiries of fidelity and gift smart cards: the "Balance
// inquiry" entries of the manager's card menus and the order screen's
// balance keys. The balance reaches the user as the card interface's
// message.
#include <cstddef>
#include <cstdint>

void RunFidelitySmartCard(int32_t employee);
void RunGiftSmartCard(int32_t employee);

// The card text an entry sends for the keypad's answer (13 typed, 14 read by
// the card reader) and entry: false when nothing is sent.
bool BuildBalanceCardText(int32_t result, const char* entry, bool gift, char* out,
                          size_t outSize);
// What each does with its keypad's answer (result 13 typed, 14 read by the
// card reader, anything else ends) and entry.
void TakeFidelityBalanceEntry(int32_t result, const char* entry, int32_t employee);
void TakeGiftBalanceEntry(int32_t result, const char* entry, int32_t employee);
