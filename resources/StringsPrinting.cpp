// The texts of the printing subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {
constexpr ResourceString kStrings[] = {
    {196, "Imprimante non accessible\nPrinter not accessible"},
    // The separator line at the end of printouts: spaced dashes, one more in English.
    {203, "[ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST][CR][LF]\n"
          "[ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST][CR][LF]"},
};
static_assert(IsSortedById(kStrings));
} // namespace

const ResourceStringTable g_printingStrings = {kStrings, std::size(kStrings)};
