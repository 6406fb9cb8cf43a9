#pragma once
// What the staff screens' handlers keep across connections for the other
// topics' handlers.
#include <cstdint>

// The last record "PUTEMPLOYE" sent for the employee number, copied into
// record (432 bytes); false when none was sent since the server started.
bool FindStoredEmployee(int32_t number, uint8_t* record);
