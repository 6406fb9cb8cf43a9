// The texts of the billing subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {201, "Montant\nAmount"},
    {231, "ESCOMPTE\nDISCOUNT"},
    {233, "TOTAL\nTOTAL"},
    {284, "RESTE\nBALANCE"},
    {285, "S-TOTAL\nS-TOTAL"},
    {286, "S-TOTAL#2\nS-TOTAL#2"},
    {289, "Montant pay\xE9=>\nAmount paid=>"},
    {299, "Transaction introuvable\nTransaction not found"},
    {300, "R\xE9"
          "f\nRef"},
    {388, "Num\xE9ro de carte=>\nCard number=>"},
    {437, "Solde\nBalance"},
    {1159, "Montant pr\xE9pay\xE9\radmissible=%s\rD\xE9sirez-vous\rl'appliquer?\n"
           "Acceptable prepaid\ramount=%s\rDo you want\rto apply it?"},
    {1162, "Pr\xE9pay\xE9 membre\nMember's prepaid"},
    {1281, "Redistribu\xE9"
           "e\nRedistributed"},
    {1385, "Fidelit\xE9 d\xE9j\xE0 assign\xE9\nFidelity already assigned"},
    {1386, "Carte de fidelit\xE9=>\nFidelity card=>"},
    {1390, "Annul\xE9"
           "e\nCancelled"},
    {1391, "Montant pr\xE9pay\xE9\rdisponible=%s\rD\xE9sirez-vous\rl'utiliser?\n"
           "Available prepaid\ramount=%s\rDo you want\rto use it?"},
    {1416, "Promo d\xE9j\xE0 assign\xE9"
           "e\nPromo already assigned"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_billingStrings = {kStrings, std::size(kStrings)};
