#pragma once
// What the staff screens' handlers keep across connections for the other
// topics' handlers.
#include <cstdint>

// The last record "PUTEMPLOYE" sent for the employee number, copied into
// record (432 bytes), its plan byte plain; false when none was sent since the
// server started.
bool FindStoredEmployee(int32_t number, uint8_t* record);
// How many records "PUTEMPLOYE" wrote into the download chunk (0..9) since
// the server started: the chunk's stamp moves on by as much.
int32_t GetStoredEmployeeRevision(int32_t chunk);
