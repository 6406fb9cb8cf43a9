#pragma once
// The gift card activations and loads that no recorded paid-in holds yet
// (CmdSmartCard.cpp): a paid-in ("AJOUTEFACTURE") that holds one's
// transaction id closes it.
#include <cstdint>

void CloseSmartCardLoad(int32_t transactionId);
