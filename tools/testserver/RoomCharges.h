#pragma once
// A charge the front desk posted to a room, as the store's journal
// "room-charges" keeps it, one row each.
#include <cstdint>

struct PostedCharge {
    char room[17] = {};
    int16_t guest = 0;
    int16_t folio = 0;
    float amount = 0;
    int32_t bill = 0;
    int16_t employee = 0;
    float tip = 0;
    int32_t id = 0;
};
