// The texts of the staff subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

// No text yet: the subsystem's texts join this part as it is built.
const ResourceStringTable g_staffStrings = {nullptr, 0};
