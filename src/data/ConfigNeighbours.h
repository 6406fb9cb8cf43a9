#pragma once
// What the commerce setup uses of the subsystems built on it: the open order
// (order taking, tables). It lives in later folders; the application binds it
// at start-up. A member left null answers as with no open order: no order
// kind holds.
#include <cstdint>

struct ConfigNeighbours {
    // COrderDocument tests of g_orderDoc.
    int32_t (*isDelivery)() = nullptr;
    int32_t (*isQuickService)() = nullptr;
    int32_t (*isNewTableOrder)() = nullptr;
    int32_t (*isQuickServiceMode5)() = nullptr;
    int32_t (*isExistingTableOrder)() = nullptr;
    int32_t (*isExistingRunningBill)() = nullptr;
    int32_t (*isAutoItemAdded)(int32_t index) = nullptr;
    int32_t (*markAutoItemAdded)(int32_t index) = nullptr;
    // COrderDocument::AddLine (bill, item, price mode and service, quantity,
    // popup, unit price or -99999, flags, 0); 0 when the bill is full.
    int32_t (*addLine)(int32_t bill, int32_t item, int32_t modeAndService, float quantity,
                       int32_t popup, double unitPrice, int32_t* flags, int32_t last) = nullptr;
    int32_t (*setPriceLevel)(int32_t level) = nullptr;
};

void SetConfigNeighbours(const ConfigNeighbours& neighbours);
const ConfigNeighbours& GetConfigNeighbours();
