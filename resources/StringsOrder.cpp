// The texts of the order subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {142, "Table ouverte par %s\rsur la caisse#%ld\nTable opened by %s\ron the workstation#%ld"},
    {177, "D\xE9passe le maximum permis \nOver maximum allowed "},
    {178, "ATTENTION\rAlarme de compte \xE0 rebours\nWARNING\rCount down alarm set"},
    {194, "ATTENTION\rM\xE9moire insuffisante\nWARNING\rOut of memory"},
    {363, "La table n'existe plus\nThe table does not exist anymore"},
    {365, "Table en cours d'acc\xE8s\nTable being accessed"},
    {636, "Nb de clients=>\nNb of guest=>"},
    {1263, "Commande ferm\xE9"
           "e\r\xE0 la succursale\nOrder closed\rat the branch"},
    {1265, "Table ouverte\rau bureau central\nTable opened\rat the central"},
    {1266, "Commande en acc\xE8s\r\xE0 la succursale\rVoulez-vous r\xE9"
           "essayer?\nOrder in access\rat the branch\rDo you want to retry?"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_orderStrings = {kStrings, std::size(kStrings)};
