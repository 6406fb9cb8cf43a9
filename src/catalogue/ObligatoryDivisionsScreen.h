#pragma once
// The message that lists the divisions an order lacks (the screen half of
// CDivisionTable::CheckObligatoryDivisions, kept apart from the table).
#include "catalogue/DivisionTable.h"

#include <cstdint>
#include <string>

// The title and one line per missing division, "\r<quantity> x <name>". It
// is as long as the list needs: 100 divisions with their names fit.
std::string FormatObligatoryDivisions(CDivisionTable& table, const MissingDivision* missing,
                                      int32_t count);
