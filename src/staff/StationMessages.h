#pragma once
// The messages between stations of one employee. This is the least form of
// the messages screen: it shows that the messages are not available.
#include <cstdint>

// The messages screen of employee 0..199; returns when the user leaves it.
void ShowStationMessages(int32_t employee);
