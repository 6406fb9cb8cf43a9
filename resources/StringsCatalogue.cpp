// The texts of the catalogue items, menus and key pages, sorted by id (see
// StringTables.h). Latin-1 bytes are written as escapes; a literal is split
// after an escape that a hex digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Provides the bilingual wording for editing items, menus and keys, including lists of names that
// are picked by position. In a plain text the line feed parts French from English; in a list it
// also parts the items, so a reader must know the number of items per language. With n names per
// language and positions counted from zero, name i is at i in French and at n + i in English. For
// the 22 item types, position 6 gives "Balance" and position 28 gives "Scale". No text here has a
// placeholder.
constexpr ResourceString kStrings[] = {
    {kResRound, "Arrondi\nRound"},
    {kResTo, "A\nTo"},
    {kResCountdowns, "D\xE9"
          "comptes\nCount downs"},
    {kResDescription, "Description\nDescription"},
    {kResDoYouAcceptThisTransaction, "Acceptez-vous\rcette transaction?\nDo you accept\rthis transaction?"},
    {kResFrom, "De\nFrom"},
    {kResConfig, "Config.\nConfig."},
    {kResDelete, "Effacer\nDelete"},
    {kResLinks, "Liens\nLinks"},
    {kResOptions, "Options\nOptions"},
    {kResAvailable, "Dispo-nible\nAvail-able"},
    {kResOnInvoice, "Sur facture\nOn invoice"},
    {kResOnReport, "Sur rapport\nOn report"},
    {kResAskQuantity, "Demander quantit\xE9\nAsk quantity"},
    {kResCompile, "Compiler\nCompile"},
    {kResNoBatchPrint, "Pas d'impression lot (livraison)\nNo batch print (delivery)"},
    {kResDoubleWidth, "Double largeur\nDouble width"},
    {kResDecimalQuantity, "Quantit\xE9 d\xE9"
          "cimale\nDecimal quantity"},
    {kResRed, "Rouge\nRed"},
    {kResTipDeclaration, "D\xE9"
          "claration pourboire\nTip declaration"},
    // The item type names, by type code: 22 French names, then 22 English.
    {kResItemTypeNames, "R\xE9gulier\nArticle de d\xE9"
          "calage\nModificateur\nCoupon 2 pour 1\nCompteur clients\nArticle divers\nBalance\nA"
          "rticle inclus\nAucun\nRemarque\nTare\nMessage\nPerp\xE9tuel\nAdmission\nArticle rabai"
          "s\nRabais\nDivers+Message\nRemarque par quantit\xE9\nArticle 2 pour 1\nDivers n\xE9"
          "gatif\nRemarque perp\xE9tuelle\nLien au client\n"
          "Regular\nShift item\nModifier\n2 for 1 coupon\nCustomer counter\nMisc. item\nScale\nIn"
          "cluded item\nNone\nRemark\nTare\nMessage\nPerpetual\nAdmission\nDiscount item\nDiscou"
          "nt\nMisc.+Message\nRemark by quantity\n2 for 1 item\nNegative misc.\nPerpetual remark"
          "\nLinker to client"},
    {kResSecondName, "2e nom\n2nd name"},
    {kResPlu, "P.L.U.\nP.L.U."},
    {kResType, "Type\nType"},
    {kResDivision, "Division\nDivision"},
    {kResReceipt877, "Re\xE7u\nReceipt"},
    {kResNoCatalogueMemory, "M\xE9moire insuffisante\rpour le catalogue!\nNot enough memory\rfor the catalogue!"},
    {kResPrice, "Prix=>\nPrice=>"},
    {kResRemark, "Remarque\nRemark"},
    {kResPopup, "Popup\nPopup"},
    {kResIsModifier, "Est-ce un modificateur?\nIs it a modifier?"},
    {kResItemDivision, "Division d'articles\nItem division"},
    {kResDiscounts884, "Rabais\nDiscounts"},
    {kResBigDivision, "Grande division\nBig division"},
    {kResGroupKeys, "Touches de groupe\nGroup keys"},
    {kResKeysSize, "Taille touches\nKeys size"},
    {kResInvoiceAssign, "Assigner facture\nInvoice assign"},
    {kResForcedDescription, "Description forc\xE9"
          "e\nForced description"},
    {kResFunction, "Fonction\nFunction"},
    {kResIcon, "Ic\xF4ne\nIcon"},
    {kResShiftRef, "R\xE9"
          "f. d\xE9"
          "calage\nShift ref."},
    {kResColour, "Couleur\nColor"},
    {kResIconPosition, "Position ic\xF4ne\nIcon position"},
    {kResCompleteNoInvoice, "Complet sans facture\nComplete no invoice"},
    {kResNoInvoice, "Sans facture\nNo invoice"},
    {kResRegularPrice, "Prix r\xE9gulier\nRegular price"},
    {kResKeySize, "Taille touche\nKey size"},
    {kResHeight, "Hauteur\nHeight"},
    {kResWidth, "Largeur\nWidth"},
    // The key functions, by code 0..31: 32 French names, then 32 English.
    {kResKeyFunctionNames, "Aucune\nArticle du menu\n\xC9"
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
    {kResColours, "Noir\nBleu fonc\xE9\nVert fonc\xE9\nCyan fonc\xE9\nRouge fonc\xE9\nMagenta fonc\xE9\nBr"
          "un\nGris clair\nGris fonc\xE9\nBleu clair\nVert clair\nCyan clair\nRouge clair\nMagen"
          "ta clair\nJaune\nBlanc\nPersonnalis\xE9\n"
          "Black\nDark blue\nDark green\nDark cyan\nDark red\nDark magenta\nBrown\nLight gray\nD"
          "ark gray\nLight blue\nLight green\nLight cyan\nLight red\nLight magenta\nYellow\nWhi"
          "te\nCustom"},
    {kResPlacements, "Pleine taille\nGauche\nHaut\nFull size\nLeft\nTop"},
    {kResServiceNumber, "Num\xE9ro de service=>\nService number=>"},
    {kResBarFormat, "Format (1-4)=>\nFormat (1-4)=>"},
    {kResSendPrintAuto, "Envoyer / Imprimer\rautomatiquement?\nSend / Print\rautomatically?"},
    {kResBeatClock, "Bat\rl'horloge\nBeat\rclock"},
    {kResMinutes, "Minutes\nMinutes"},
    {kResStartPrice, "Prix de d\xE9part\nStart price"},
    {kResUseBeatClock, "Utiliser 'bat l'horloge'\nUse 'beat the clock'"},
    {kResVariance, "Variation\nVariance"},
    {kResForcedDivision, "Division forc\xE9"
           "e\nForced division"},
    {kResObligatoryDivision, "Division obligatoire\nObligatory division"},
    {kResObligatoryKeys, "Nb touches obligatoires\nNb obligatory key"},
    {kResAskAmount, "Demander\rmontant\nAsk\ramount"},
    {kResNextScreen, "\xC9"
           "cran suivant\nNext screen"},
    {kResColumns, "Colonnes\nColumns"},
    {kResRows, "Rang\xE9"
           "es\nRows"},
    {kResFullSizeInvoice, "Facture pleine taille\nFull size invoice"},
    {kResInventoryLink, "Lien inventaire direct\nDirect inventory link"},
    {kResRegPrice, "Prix r\xE9g.\nReg. price"},
    {kResRegularPriceTitle, "Prix r\xE9gulier=>\nRegular price=>"},
    {kResOrderStatusNames, "Entr\xE9"
           "e\nPlat principal\nDessert\nAppetizer\nMain course\nDessert"},
    {kResPackage, "Forfait\nPackage"},
    {kResOrderStatus, "Statut cmd\nOrd status"},
    {kResQuantityRemark, "Qt\xE9 rmq\nQty rmk"},
    {kResTaxQuantity, "Qt\xE9 taxe\nTax qty"},
    {kResItemsPerTax, "Nb articles \xE9quivalant \xE0\nNb items that equals to"},
    {kResActivateTaxQuantity, "Activer\rqt\xE9 taxe\nActivate\rtax qty"},
    {kResBalanceInquiry, "Demande de solde\nBalance inquiry"},
    // The kinds of balance key: 4 French names, then 4 English.
    {kResBalanceKinds, "Suivi\nFid\xE9lit\xE9 CP\nCarte \xE0 puce\nCarte promo\n"
           "Tracked\nSC fidelity\nSmartCard\nPromo card"},
    {kResPromoPercent, "Pourcentage promo=>\nPromo percent=>"},
};
// Guards the order of the rows, while the balance of a list's two halves has to be kept by hand. A
// name added to the French item types alone would make 23 of them, and position 28 would then give
// "Misc. item" where "Scale" was meant. Add each new name to both halves at the same place, and
// keep existing names where they are, since their position is their code: key function 6 is
// "Ouvrir tiroir" at 6 and "Open cash drawer" at 6 + 32 = 38.
static_assert(IsSortedById(kStrings));

} // namespace

// Exposes the rows and their number; a list counts as one row however many names it holds. The
// long lists are cut into pieces in mid-word, as in "A" followed by "rticle inclus", and the
// compiler joins them with nothing in between, so a space or line feed at a seam must be written
// inside one of the pieces. In the colour list "Custom" comes after the 16 palette colours, at
// position 16 in French and 33 in English; a name put before it would shift it.
const ResourceStringTable g_catalogueStrings = {kStrings, std::size(kStrings)};
