// The texts of the delivery subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {506, "Il y a un d\xE9lai\rde %ld minutes\rVoulez-vous\rcommander quand m\xEAme?\n"
          "There is a\r%ld minutes delay\rDo you want\rto order anyway?"},
    {508, "Appliquer un escompte?\nApply a discount?"},
    {509, "Retour\nGo back"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_deliveryStrings = {kStrings, std::size(kStrings)};
