// The texts of the billing subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {175, "Num\xE9ro de client=>\nGuest number=>"},
    {201, "Montant\nAmount"},
    {231, "ESCOMPTE\nDISCOUNT"},
    {233, "TOTAL\nTOTAL"},
    {238, "CODE\nCODE"},
    {265, "GRATUIT\nNO CHARGE"},
    {270, "Charge\rmembre\nMember\rcharge"},
    {271, "Charge\rchambre\nRoom\rcharge"},
    {272, "Repas\remploy\xE9\nEmployee\rmeal"},
    {273, "Tous\rcomptant\nAll\rcash"},
    {274, "Escom\rptes\nDis\rcounts"},
    {275, "Passer\nSkip"},
    {276, "Annuler\rpaiement\nCancel\rpayment"},
    {277, "R\xE9-\rimprimer\nReprint"},
    {278, "Segment\nSegment"},
    {279, "Trans\rfert\nTrans\rfer"},
    {280, "Assigner\rmembre\nAssign\rmember"},
    {281, "D\xE9p\xF4t\nDeposit"},
    {282, "Pour\rboire\nTip"},
    {284, "RESTE\nBALANCE"},
    {285, "S-TOTAL\nS-TOTAL"},
    {286, "S-TOTAL#2\nS-TOTAL#2"},
    {287, "Vous devez\rbalancer\rla facture\nYou must balance\rthe invoice"},
    {289, "Montant pay\xE9=>\nAmount paid=>"},
    {290, "Compl\xE9ter\nComplete"},
    {292, "D\xE9sirez-vous\rtransf\xE9rer\rle paiement\nDo you want\rto transfer\rthe payment"},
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
    {314, "Charge refus\xE9"
          "e\nCharge denied"},
    {316, "Marge de cr\xE9"
          "dit\rd\xE9pass\xE9"
          "e\rCr\xE9"
          "dit disponible\r= %s\nAccount too\relevated\rAvailable credit\r= %s"},
    {318, "Transaction interrompue\nInterrupted transaction"},
    {321, "D\xE9sirez-vous la\rcharge \xE0 la chambre?\nDo you want\ra room charge?"},
    {322, "D\xE9sirez-vous la\rcharge au membre?\nDo you want\ra member charge?"},
    {323, "S\xE9lection du pourboire\nTip selection"},
    {326, "S\xE9lection du segment\nSegment selection"},
    {328, "S\xE9lection de l'escompte\nDiscount selection"},
    {329, "Pourcent escompte=>\nDiscount percent=>"},
    {330, "Montant escompte=>\nDiscount amount=>"},
    {331, "Escompte par item\nDiscount per item"},
    {332, "Changer de membre?\nChange member?"},
    {333, "D\xE9sirez-vous\rla charge employ\xE9\nDo you want\rthe employee charge?"},
    {360, "Nouveau num\xE9ro table=>\nNew table number=>"},
    {388, "Num\xE9ro de carte=>\nCard number=>"},
    {397, "Transaction E.F.T. existe\nE.F.T. transaction exist"},
    {398, "Erreur interne\nInternal error"},
    {399, "ENCAISSE\nPAID IN"},
    {400, "REF\nREF"},
    {401, "ENCAISSER\nPAID IN"},
    {402, "R\xE9"
          "f\xE9rence existe\nReference exist"},
    {403, "Encaisse\nPaid-in"},
    {405, "N\xE9gatif\nNegative"},
    {406, "DEBOURSE\nPAID-OUT"},
    {407, "REF\nREF"},
    {437, "Solde\nBalance"},
    {438, "Compte membre\nMember account"},
    {471, "T\xE9l\xE9phone\nTelephone"},
    {567, "Ajuster\rPaiement\nAdjust\rPayment"},
    {568, "Minimum\nMinimum"},
    {569, "Montant minimum=%s\nMinimum amount=%s"},
    {570, "Aucune facture ferm\xE9"
          "e\nNo closed invoice"},
    {571, "Aucune file d\'attente\nNo queue lane"},
    {885, "Membre obligatoire\nMandatory member"},
    {916, "Transfert de paiement\nPayment transfer"},
    {917, "Transfert de paiement DE (-)\nPayment transfer FROM (-)"},
    {918, "Transfert de paiement A (+)\nPayment transfer TO (+)"},
    {1005, "Solde\nBalance"},
    {1041, "Passez la carte=>\nSwipe card=>"},
    {1063, "Remboursement\nRefund"},
    {1074, "Montant maximal d\xE9pass\xE9\nMaximum amount exceeded"},
    {1138, "D\xE9p\xF4t r\xE9servation\nReservation deposit"},
    {1159, "Montant pr\xE9pay\xE9\radmissible=%s\rD\xE9sirez-vous\rl'appliquer?\n"
           "Acceptable prepaid\ramount=%s\rDo you want\rto apply it?"},
    {1160, "Annulation charge\rpr\xE9pay\xE9 de\nVoid prepaid\rcharge of"},
    {1162, "Pr\xE9pay\xE9 membre\nMember's prepaid"},
    {1176, "# R\xE9servation =>\nReservation # =>"},
    {1204, "T\xE9l.\nTel."},
    {1246, "Transfert pr\xE9pay\xE9:\nPrepaid transfer:"},
    {1247, "Montant=>\nAmount=>"},
    {1250, "SmartCard (Carte cadeau)\nSmartCard (gift card)"},
    {1252, "Retour client\nOrder mode"},
    {1261, "R\xE9"
           "f\xE9rence utilis\xE9"
           "e\nReference used"},
    {1281, "Redistribu\xE9"
           "e\nRedistributed"},
    {1306, "Copie interne\nInternal copy"},
    {1379, "Trx SmartCard existe\nSmartCard trx exist"},
    {1385, "Fidelit\xE9 d\xE9j\xE0 assign\xE9\nFidelity already assigned"},
    {1386, "Carte de fidelit\xE9=>\nFidelity card=>"},
    {1387, "Fidelit\xE9\nFidelity"},
    {1390, "Annul\xE9"
           "e\nCancelled"},
    {1391, "Montant pr\xE9pay\xE9\rdisponible=%s\rD\xE9sirez-vous\rl'utiliser?\n"
           "Available prepaid\ramount=%s\rDo you want\rto use it?"},
    {1405, "Le client n\'existe pas\rsur cette table\nThe guest does not\rexist on this table"},
    {1406,
     "Le client a deja un\rtransfert de paiement\nThe guest already have\ra payment transfer"},
    {1409, "Le client n\'as pas\rd\'item li\xE9\nThe guest does not\rhave linked item"},
    {1416, "Promo d\xE9j\xE0 assign\xE9"
           "e\nPromo already assigned"},
    {1417, "Carte promo\nPromo card"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_billingStrings = {kStrings, std::size(kStrings)};
