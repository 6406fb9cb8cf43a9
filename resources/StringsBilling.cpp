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
    {238, "CODE\nCODE"},
    {284, "RESTE\nBALANCE"},
    {285, "S-TOTAL\nS-TOTAL"},
    {286, "S-TOTAL#2\nS-TOTAL#2"},
    {287, "Vous devez\rbalancer\rla facture\nYou must balance\rthe invoice"},
    {289, "Montant pay\xE9=>\nAmount paid=>"},
    {290, "Compl\xE9ter\nComplete"},
    {293, "# Carte=>\nCard #=>"},
    {294, "Code invalide\nInvalid code"},
    {295, "Expiration (MMAA)=>\nExpiration (MMYY)=>"},
    {296, "Carte p\xE9rim\xE9"
          "e\nExpired card"},
    {297, "Exp\nExp"},
    {299, "Transaction introuvable\nTransaction not found"},
    {300, "R\xE9"
          "f\nRef"},
    {303, "Client\nClient"},
    {304, "Chambre\nRoom"},
    {305, "Folio\nFolio"},
    {306, "Touchez \"OUI\"\rpour imprimer\run re\xE7u\nTouch \"YES\" to\rprint a receipt"},
    {310, "Annul. charge\nVoid charge"},
    {316, "Marge de cr\xE9"
          "dit\rd\xE9pass\xE9"
          "e\rCr\xE9"
          "dit disponible\r= %s\nAccount too\relevated\rAvailable credit\r= %s"},
    {388, "Num\xE9ro de carte=>\nCard number=>"},
    {405, "N\xE9gatif\nNegative"},
    {437, "Solde\nBalance"},
    {568, "Minimum\nMinimum"},
    {569, "Montant minimum=%s\nMinimum amount=%s"},
    {885, "Membre obligatoire\nMandatory member"},
    {1005, "Solde\nBalance"},
    {1063, "Remboursement\nRefund"},
    {1074, "Montant maximal d\xE9pass\xE9\nMaximum amount exceeded"},
    {1159, "Montant pr\xE9pay\xE9\radmissible=%s\rD\xE9sirez-vous\rl'appliquer?\n"
           "Acceptable prepaid\ramount=%s\rDo you want\rto apply it?"},
    {1160, "Annulation charge\rpr\xE9pay\xE9 de\nVoid prepaid\rcharge of"},
    {1162, "Pr\xE9pay\xE9 membre\nMember's prepaid"},
    {1204, "T\xE9l.\nTel."},
    {1261, "R\xE9"
           "f\xE9rence utilis\xE9"
           "e\nReference used"},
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
