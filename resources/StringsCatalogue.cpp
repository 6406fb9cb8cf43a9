// The texts of the catalogue items, menus and key pages, sorted by id (see
// StringTables.h). Latin-1 bytes are written as escapes; a literal is split
// after an escape that a hex digit follows.
#include "resources/StringTables.h"

// No text yet: the subsystem's texts join this part as it is built.
const ResourceStringTable g_catalogueStrings = {nullptr, 0};
