// The texts of the catalogue's taxes, discounts, divisions and popups, sorted
// by id (see StringTables.h). Latin-1 bytes are written as escapes; a literal
// is split after an escape that a hex digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {kResObligatoryDivisions, "Division(s) obligatoire(s)\nObligatory division(s)"},
    {kResContinue1194, "Continuer\nContinue"},
};
static_assert(IsSortedById(kStrings), "the string table must stay sorted by id");

} // namespace

const ResourceStringTable g_taxesStrings = {kStrings, std::size(kStrings)};
