// The texts of the catalogue's taxes rules, sorted by id (see StringTables.h).
// Latin-1 bytes are written as escapes; a literal is split after an escape
// that a hex digit follows.
#include "resources/StringTables.h"

// No text yet: the texts join this part as the rules are built.
const ResourceStringTable g_taxesStrings = {nullptr, 0};
