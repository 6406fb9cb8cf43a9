#pragma once
// The separation of the open order into bills: keep, complete or remake the
// bills it has, group its seats into new bills, number them with the
// server, apply the discounts, print, save and hand them to the settle loop.
#include <cstdint>

class COrderDocument;

// member: 0, or a club member number + 1 that every new bill receives.
// Gives 0 (empty order, Exit, no settlement followed) or the result of the
// print and settle loop.
int32_t RunBillSeparationScreen(COrderDocument& order, int32_t member);

// The working lists of one separation, on the heap for the call.
struct SeparationWorkspace {
    static constexpr int32_t kBills = 100;
    static constexpr int32_t kRefs = 100;
    static constexpr int32_t kSlots = 5;

    int32_t invoiceNumbers[kBills] = {};
    int16_t savedRefCounts[kBills] = {};
    int16_t billLists[kBills][kRefs] = {};
    int16_t previousLists[kBills][kRefs] = {};
    int16_t seatList[kRefs] = {};
    int16_t savedPrintCounters[kBills] = {};
    int32_t changed[kBills] = {};
    int32_t anyChanged = 0;
    float savedDiscountAmounts[kBills] = {};
    int8_t savedDiscountNumbers[kBills] = {};
    int8_t savedTipMarks[kBills] = {};
    int8_t savedFlags[kBills] = {};
    int32_t savedMembers[kBills] = {};
    int32_t detailed[kBills] = {};
    char savedDiscountRefs[kBills][20] = {};
    char savedBillTexts[kBills][50] = {};
    uint8_t savedPayModes[kBills][kSlots] = {};
    int16_t savedPayIds[kBills][kSlots] = {};
    float savedPayAmounts[kBills][kSlots] = {};
    int32_t savedPayRefs[kBills][kSlots] = {};
    // For each bill of the result, the earlier bills (index + 1) whose
    // seats it took.
    int32_t redistribution[kBills][kRefs] = {};
};
