#pragma once
// The program's string table, compiled in. Each text is Latin-1; a text holds
// its French part, a line feed, then its English part (lists hold all French
// items, then all English items).
#include <cstdint>

// The text of string id, or nullptr when the table has no such string.
const char* FindResourceString(uint32_t id);
