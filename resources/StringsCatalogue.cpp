// The texts of the catalogue items, menus and key pages, sorted by id (see
// StringTables.h). Latin-1 bytes are written as escapes; a literal is split
// after an escape that a hex digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {345, "Arrondi\nRound"},
    {624, "A\nTo"},
    {649, "D\xE9"
          "comptes\nCount downs"},
    {693, "Description\nDescription"},
    {742, "Acceptez-vous\rcette transaction?\nDo you accept\rthis transaction?"},
    {746, "De\nFrom"},
    {857, "Config.\nConfig."},
    {858, "Effacer\nDelete"},
    {859, "Liens\nLinks"},
    {860, "Options\nOptions"},
    {861, "Dispo-nible\nAvail-able"},
    {862, "Sur facture\nOn invoice"},
    {863, "Sur rapport\nOn report"},
    {864, "Demander quantit\xE9\nAsk quantity"},
    {865, "Compiler\nCompile"},
    {866, "Pas d'impression lot (livraison)\nNo batch print (delivery)"},
    {867, "Double largeur\nDouble width"},
    {868, "Quantit\xE9 d\xE9"
          "cimale\nDecimal quantity"},
    {869, "Rouge\nRed"},
    {871, "D\xE9"
          "claration pourboire\nTip declaration"},
    // The item type names, by type code: 22 French names, then 22 English.
    {872, "R\xE9gulier\nArticle de d\xE9"
          "calage\nModificateur\nCoupon 2 pour 1\nCompteur clients\nArticle divers\nBalance\nA"
          "rticle inclus\nAucun\nRemarque\nTare\nMessage\nPerp\xE9tuel\nAdmission\nArticle rabai"
          "s\nRabais\nDivers+Message\nRemarque par quantit\xE9\nArticle 2 pour 1\nDivers n\xE9"
          "gatif\nRemarque perp\xE9tuelle\nLien au client\n"
          "Regular\nShift item\nModifier\n2 for 1 coupon\nCustomer counter\nMisc. item\nScale\nIn"
          "cluded item\nNone\nRemark\nTare\nMessage\nPerpetual\nAdmission\nDiscount item\nDiscou"
          "nt\nMisc.+Message\nRemark by quantity\n2 for 1 item\nNegative misc.\nPerpetual remark"
          "\nLinker to client"},
    {873, "2e nom\n2nd name"},
    {874, "P.L.U.\nP.L.U."},
    {875, "Type\nType"},
    {876, "Division\nDivision"},
    {877, "Re\xE7u\nReceipt"},
    {878, "M\xE9moire insuffisante\rpour le catalogue!\nNot enough memory\rfor the catalogue!"},
    {879, "Prix=>\nPrice=>"},
    {880, "Remarque\nRemark"},
    {881, "Popup\nPopup"},
    {882, "Est-ce un modificateur?\nIs it a modifier?"},
    {883, "Division d'articles\nItem division"},
    {884, "Rabais\nDiscounts"},
    {886, "Grande division\nBig division"},
    {887, "Touches de groupe\nGroup keys"},
    {888, "Taille touches\nKeys size"},
    {889, "Assigner facture\nInvoice assign"},
    {890, "Description forc\xE9"
          "e\nForced description"},
    {891, "Fonction\nFunction"},
    {892, "Ic\xF4ne\nIcon"},
    {893, "R\xE9"
          "f. d\xE9"
          "calage\nShift ref."},
    {894, "Couleur\nColor"},
    {895, "Position ic\xF4ne\nIcon position"},
    {896, "Complet sans facture\nComplete no invoice"},
    {897, "Sans facture\nNo invoice"},
    {898, "Prix r\xE9gulier\nRegular price"},
    {899, "Taille touche\nKey size"},
    {900, "Hauteur\nHeight"},
    {901, "Largeur\nWidth"},
    // The key functions, by code 0..31: 32 French names, then 32 English.
    {902, "Aucune\nArticle du menu\n\xC9"
          "cran du menu\nChoix d'employ\xE9\nCommentaire\nChoix de service\nOuvrir tiroir\nP"
          "romo article suivant\nChoix de groupe\nSaut de groupe\nBouton paiement\nBouton re\xE7"
          "u\nMode promo\nChoix de mode\nMode promo+\nLien agenda\nChoix de date\nMode insertio"
          "n\nBouton fiche membre\nChangement de prix\nChangement niveau prix\nMode courant\nN"
          "iveau de prix courant\nFormat BAR\nM\xE9moire BAR\nSauver commande\nCharger command"
          "e\n\xC9"
          "cran courant\nRemarque/Popup\n\xC9"
          "cran/Rem/Popup\nSolde\nFacture membre\n"
          "None\nMenu item\nMenu screen\nEmployee selection\nComment\nService selection\nOpen c"
          "ash drawer\nNext item promo\nGroup selection\nGroup jump\nPayment button\nReceipt bu"
          "tton\nPromo mode toggle\nMode selection\nPromo+ mode toggle\nReservation agenda lin"
          "k\nDate selection\nInsert mode toggle\nMember file button\nItem price change\nPrice "
          "level change\nShow current mode\nShow current price level\nBAR size\nBAR memory\nSa"
          "ve order\nLoad order\nCurrent screen\nRemark/Popup\nScreen/Rem/Popup\nBalance\nMembe"
          "r invoice"},
    // The palette colours 0..15 and "Custom": 17 French names, then 17 English.
    {903, "Noir\nBleu fonc\xE9\nVert fonc\xE9\nCyan fonc\xE9\nRouge fonc\xE9\nMagenta fonc\xE9\nBr"
          "un\nGris clair\nGris fonc\xE9\nBleu clair\nVert clair\nCyan clair\nRouge clair\nMagen"
          "ta clair\nJaune\nBlanc\nPersonnalis\xE9\n"
          "Black\nDark blue\nDark green\nDark cyan\nDark red\nDark magenta\nBrown\nLight gray\nD"
          "ark gray\nLight blue\nLight green\nLight cyan\nLight red\nLight magenta\nYellow\nWhi"
          "te\nCustom"},
    {904, "Pleine taille\nGauche\nHaut\nFull size\nLeft\nTop"},
    {905, "Num\xE9ro de service=>\nService number=>"},
    {1060, "Format (1-4)=>\nFormat (1-4)=>"},
    {1102, "Envoyer / Imprimer\rautomatiquement?\nSend / Print\rautomatically?"},
    {1165, "Bat\rl'horloge\nBeat\rclock"},
    {1166, "Minutes\nMinutes"},
    {1167, "Prix de d\xE9part\nStart price"},
    {1168, "Utiliser 'bat l'horloge'\nUse 'beat the clock'"},
    {1169, "Variation\nVariance"},
    {1195, "Division forc\xE9"
           "e\nForced division"},
    {1196, "Division obligatoire\nObligatory division"},
    {1218, "Nb touches obligatoires\nNb obligatory key"},
    {1255, "Demander\rmontant\nAsk\ramount"},
    {1259, "\xC9"
           "cran suivant\nNext screen"},
    {1279, "Colonnes\nColumns"},
    {1280, "Rang\xE9"
           "es\nRows"},
    {1283, "Facture pleine taille\nFull size invoice"},
    {1302, "Lien inventaire direct\nDirect inventory link"},
    {1303, "Prix r\xE9g.\nReg. price"},
    {1304, "Prix r\xE9gulier=>\nRegular price=>"},
    {1307, "Entr\xE9"
           "e\nPlat principal\nDessert\nAppetizer\nMain course\nDessert"},
    {1308, "Forfait\nPackage"},
    {1309, "Statut cmd\nOrd status"},
    {1349, "Qt\xE9 rmq\nQty rmk"},
    {1368, "Qt\xE9 taxe\nTax qty"},
    {1369, "Nb articles \xE9quivalant \xE0\nNb items that equals to"},
    {1370, "Activer\rqt\xE9 taxe\nActivate\rtax qty"},
    {1389, "Demande de solde\nBalance inquiry"},
    // The kinds of balance key: 4 French names, then 4 English.
    {1392, "Suivi\nFid\xE9lit\xE9 CP\nCarte \xE0 puce\nCarte promo\n"
           "Tracked\nSC fidelity\nSmartCard\nPromo card"},
    {1393, "Pourcentage promo=>\nPromo percent=>"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_catalogueStrings = {kStrings, std::size(kStrings)};
