#pragma once
// The modal screen on which a bill is paid: the bill's summary, the paged
// grid of payment modes, one tender at a time into the five payment slots,
// the side actions around them and the completion of the bill.
#include "billing/SettlementMode.h"

#include <cstdint>

class CBill;

// Results of RunSettlementScreen.
constexpr int32_t kSettleExit = 0;
constexpr int32_t kSettleSkip = 1;    // also the upper recall arrow
constexpr int32_t kSettleAllCash = 2; // also the lower recall arrow
constexpr int32_t kSettleDone = 3;
constexpr int32_t kSettleVoid = 4;
constexpr int32_t kSettleOrderMode = 99; // plus the bill's first block reference

// The preset amount that presets no amount.
constexpr double kNoPresetAmount = 1000000000.0;

// billIndex names the order's bill of SettlementMode::OpenBill. presetMode:
// 0 none, else a payment mode plus one. presetAmount: kNoPresetAmount no
// amount, 0 the whole balance, else the amount.
int32_t RunSettlementScreen(CBill& bill, SettlementMode mode, int32_t billIndex, int32_t presetMode,
                            double presetAmount);
