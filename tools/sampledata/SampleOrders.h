#pragma once
// The sample restaurant's orders: table 12 (order 112) as the server keeps
// it, served by the sample waiter, with two seats and one bill.
#include <cstdint>

class COrderDocument;

constexpr int32_t kSampleOrderTable = 112;
constexpr int32_t kSampleOrderName = 0; // "Famille Roy"
// Seat 0: two soups, a steak and its no-salt remark; seat 1: a salmon.
// Bill 0 names both seats.
void BuildSampleTableOrder(COrderDocument& order);
