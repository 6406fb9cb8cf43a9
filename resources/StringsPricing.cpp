// The texts of the catalogue's pricing rules, sorted by id (see StringTables.h).
// Latin-1 bytes are written as escapes; a literal is split after an escape
// that a hex digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {kResAdd, "Ajouter\nAdd"},
    {kResSubstract, "Soustraire\nSubstract"},
    {kResChooseBatch, "Lot de prix forc\xE9?\nForced price batch?"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_pricingStrings = {kStrings, std::size(kStrings)};
