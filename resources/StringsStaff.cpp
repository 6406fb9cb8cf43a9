// The texts of the staff subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {115, "Mot de passe=>\nPassword=>"},
    {117, "Assign\xE9 \xE0 la caisse#%ld\nAssigned to workstation#%ld"},
    {132, "Vous n'avez pas point\xE9\nYou are not clocked in"},
    {133, "Vous devez faire votre d\xE9p\xF4t\nYou should make your deposit"},
    {144, "Vous devez ouvrir un tiroir\nYou should open a drawer"},
    {176, "Non disponible\nNot available"},
    {334, "Num\xE9ro d'employ\xE9=>\nEmployee number=>"},
    {587, "Choisir une pause\nSelect a break"},
    {593, "Choisir une raison\nSelect a reason"},
    {675, "Non assign\xE9\nNot assigned"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_staffStrings = {kStrings, std::size(kStrings)};
