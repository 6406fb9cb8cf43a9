#pragma once
// The sample restaurant's orders: table 12 (order 112) as the server keeps
// it, served by the sample waiter, with two seats and one bill; and her
// table 15 with two colas, which the server keeps only when asked, since
// other flows open table 15 empty.
#include <cstdint>

class COrderDocument;

constexpr int32_t kSampleOrderTable = 112;
constexpr int32_t kSampleOrderName = 0; // "Famille Roy"
// Clears the order and makes it the sample waiter's order number, opened on
// 15 December 2026 at 09:00 UTC at price level 0.
void StartSampleWaiterOrder(COrderDocument& order, int32_t number);
// Seat 0: two soups, a steak and its no-salt remark; seat 1: a salmon.
// Bill 0 names both seats.
void BuildSampleTableOrder(COrderDocument& order);

// Table 15 (order 115): two colas at the lunch price of 3.00 on seat 0,
// bill 0 naming it; 6.93 with the taxes.
constexpr int32_t kSampleColasTable = 115;
void BuildSampleColasOrder(COrderDocument& order);
