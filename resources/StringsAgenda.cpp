// The texts of the agenda subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {1084, "Location en acc\xE8s\rcaisse#%ld\nRental in acces\rworkstation#%ld"},
    {1089, "Voulez-vous\rcontinuer cette location?\nDo you want\rto continue this rental?"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_agendaStrings = {kStrings, std::size(kStrings)};
