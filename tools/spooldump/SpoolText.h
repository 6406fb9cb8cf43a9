#pragma once
// Reads the print spool "file93.dat" as the back office would, for people:
// each record's header words and its job text read with the printer's own
// tokens and laid out in the printer's columns as the station's renderer
// lays out a line (the run after [ST] padded or cut to the width the line's
// other runs leave, centred or right-aligned as its tags say): tags and
// their raw payloads (fiscal record, bit images) left out, line feeds as new
// lines, the blanks at a line's end dropped and Latin-1 turned into UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

// The job text of one record as plain lines.
std::string PlainJobText(const char* text, size_t length);
// Every record of the spool's bytes; a cut last record is reported as cut.
std::string DescribeSpool(const uint8_t* bytes, size_t size);
