#pragma once
// The modal screen on which a bill is paid: the bill's summary, the paged
// grid of payment modes, one tender at a time into the five payment slots,
// the side actions around them and the completion of the bill.
#include <cstdint>

class CBill;

// Results of RunSettlementScreen.
constexpr int32_t kSettleExit = 0;
constexpr int32_t kSettleSkip = 1;    // also the upper recall arrow
constexpr int32_t kSettleAllCash = 2; // also the lower recall arrow
constexpr int32_t kSettleDone = 3;
constexpr int32_t kSettleVoid = 4;
constexpr int32_t kSettleOrderMode = 99; // plus the bill's first block reference

// mode: 0 open bill of g_orderDoc (billIndex given), 1 rental, 2 paid-in,
// 3 deposit, 4 member account, 6 closed bill (7, 8, 9 recalled, handled as
// 6), 10 member prepaid, 13 and 14 gift-card sales. presetMode: 0 none, else
// a payment mode plus one. presetAmount: 1,000,000,000 no amount, 0 the
// whole balance, else the amount.
int32_t RunSettlementScreen(CBill& bill, int32_t mode, int32_t billIndex, int32_t presetMode,
                            double presetAmount);
