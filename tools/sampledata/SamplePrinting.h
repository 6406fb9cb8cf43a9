#pragma once
// The sample restaurant's printers: the back office's logical printers and
// printer definitions of the five models that the station renders for.
#include <cstdint>

class PrinterDefinition;

constexpr int32_t kSampleLogicalPrintersSize = 40 * 405;

// Fills the 16,200 bytes of the 40 logical printers: "Cuisine" and "Bar",
// the rest unused.
void BuildSampleLogicalPrinters(uint8_t* table);

// A receipt printer of model 0..4 with ESC/POS-like commands: 32/16/40
// columns, the device file "printer.prn" of the common folder.
void BuildSamplePrinter(PrinterDefinition& printer, int32_t model);
