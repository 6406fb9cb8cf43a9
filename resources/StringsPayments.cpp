// The texts of the payments subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {808, "R\xE9"
          "f\nRef"},
    {939, "Aut\nAut"},
    {941, "Fact\nInv"},
    {945, "PT\nWS"},
    {946, "Pr\xE9-aut. non compl\xE9t\xE9"
          "es\nNon-completed pre-aut."},
    {1412, "**Maximum d\xE9pass\xE9**\rVoulez-vous:\n**Maximum over exceeded**\rDo you want:"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_paymentsStrings = {kStrings, std::size(kStrings)};
