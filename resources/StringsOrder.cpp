// The texts of the order subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Holds the order-taking texts as one constant array of id and text pairs, published to the rest
// of the program through a single table object. Each text carries both languages in one literal,
// French first and English after a newline, while a carriage return breaks lines inside one
// language. The array is built at compile time, its order by id is checked there, and only then is
// it wrapped with its length. Nothing here picks a language or fills in values: that is left to
// whoever reads the text.
constexpr ResourceString kStrings[] = {
    {kResUnitPrice, "Prix unitaire =>\nUnit price =>"},
    {kResTableOpenedBy, "Table ouverte par %s\rsur la caisse#%ld\nTable opened by %s\ron the workstation#%ld"},
    {kResGoto, "Aller \xE0\nGoto"},
    {kResLess, "Moins\nLess"},
    {kResMore, "Plus\nMore"},
    {kResMenu, "Menu\nMenu"},
    {kResSpecial, "Sp\xE9-\rcial\nSpe-\rcial"},
    {kResSend, "Envoi\nSend"},
    {kResPrint, "Imprim.\nPrint"},
    {kResClose, "Fermer\nClose"},
    {kResTable167, "Table\nTable"},
    {kResGst, "Clt\nGst"},
    {kResDelivery171, "Livraison\nDelivery"},
    {kResQuickService172, "Service rapide\nQuick service"},
    {kResVoid, "Annulation\nVoid"},
    {kResPriceShift,
     "Changement de tarif\rVeuillez recommander l'article\nPrice shift\rPlease re-order the item"},
    {kResOverMaximum, "D\xE9passe le maximum permis \nOver maximum allowed "},
    {kResCountdownAlarm, "ATTENTION\rAlarme de compte \xE0 rebours\nWARNING\rCount down alarm set"},
    {kResOtherPage, "Autre page\nOther page"},
    {kResMaximumAllowed200, "Maximum permis=200\nMaximum allowed=200"},
    {kResPopupEmpty, "Popup vide\nPopup empty"},
    {kResErase, "Effacer\nErase"},
    {kResWeight, "Poids =>\nWeight =>"},
    {kResKeepMessage, "*%.29s*\rGarder ce message?\n*%.29s*\rKeep this message?"},
    {kResService193, "Service#%ld\nService#%ld"},
    {kResOutOfMemory, "ATTENTION\rM\xE9moire insuffisante\nWARNING\rOut of memory"},
    {kResRegular, "R\xE9gulier\nRegular"},
    {kResToRegularPrice, "Au prix r\xE9gulier\nTo regular price"},
    {kResChangeTo, "Changer pour\nChange to"},
    {kResInvoices, "< <\rFACTURES\n< <\rINVOICES"},
    {kResCancelEntries, "Voulez-vous\rannuler les transactions?\nDo you want\rto cancel the transactions?"},
    {kResPrintVoids, "Touchez \"OUI\" pour\rimprimer les annulations\nTouch \"YES\" to\rprint the voids"},
    {kResTwoForOne, "2 POUR 1\n2 FOR 1"},
    {kResAmountLabel, "MONTANT\nAMOUNT"},
    {kResRef, "R\xC9"
          "F\nREF"},
    {kResAuthorization, "AUTORISATION\nAUTHORIZATION"},
    {kResNoPrint, "Sans\rimpr.\nNo\rprint"},
    {kResTableTransfer, "Transfert de table\nTable transfer"},
    {kResClientTransfert, "Transfert client\nClient transfert"},
    {kResLinkTable, "Lier une table\nLink a table"},
    {kResItemTransfer, "Transfert d\'article\nItem transfer"},
    {kResReviewTable, "Revoir la table\nReview table"},
    {kResOrderItem, "Commander\rarticle\nOrder item"},
    {kResItemRecipe, "Recette\rarticle\nItem recipe"},
    {kResReprintOrder, "R\xE9impr.\rcommande\nReprint order"},
    {kResReviewOrder348, "Revoir la commande\nReview order"},
    {kResCopyOrder, "Copier la commande\nCopy the order"},
    {kResPasteOrder, "Coller la commande\nPaste the order"},
    {kResPromoCard351, "Carte\rpromo\nPromo card"},
    {kResBatchOrder, "Commande par lot\nBatch order"},
    {kResPreOrder353, "Pr\xE9-commande\nPre-order"},
    {kResRoundType, "Type de tourn\xE9"
          "e?\nRound type?"},
    {kResGeneral, "G\xE9n\xE9ral\nGeneral"},
    {kResCustomer, "Client\nCustomer"},
    {kResCancel, "Annuler\nCancel"},
    {kResNoLongerExists, "La table n'existe plus\nThe table does not exist anymore"},
    {kResBeingAccessed, "Table en cours d'acc\xE8s\nTable being accessed"},
    {kResByBatch, "Par lot\nBy batch"},
    {kResReplace, "Remplacer\nReplace"},
    {kResAlreadyFree, "Article d\xE9j\xE0 gratuit\nItem already free"},
    {kResCardNotFound, "Carte introuvable\nCard not found"},
    {kResInvalidItem, "Article invalide\nInvalid item"},
    {kResTooManyUnits, "Trop d'unit\xE9s\nToo many units"},
    {kResExpiredDate, "Date expir\xE9"
          "e\nExpired date"},
    {kResCard, "Carte\nCard"},
    {kResExp390, "EXP\nEXP"},
    {kResRecipe, "Recette\nRecipe"},
    {kResIngredients, "Ingr\xE9"
          "dients\nIngredients"},
    {kResProcedure, "Proc\xE9"
          "dure\nProcedure"},
    {kResInventory, "Inventaire\nInventory"},
    {kResPrint395, "Imprimer\nPrint"},
    {kResOrder, "Commander\nOrder"},
    {kResSaveOrder, "Sauver la commande\nSave order"},
    {kResLoadOrder, "Charger une commande\nLoad order"},
    {kResSaveThisOrder, "Sauvegarder cette commande?\nSave this order?"},
    {kResSequenceEntry, "S\xE9quence=>\nSequence=>"},
    {kResOrderNotFound, "Commande introuvable\nOrder not found"},
    {kResRef413, "R\xC9"
          "F\nREF"},
    {kResSavedOrder, "Commande sauvegard\xE9"
          "e\nSaved order"},
    {kResSequence, "S\xC9Q\nSEQ"},
    {kResKeepInMemory,
     "Voulez-vous\rgarder la commande\ren m\xE9moire?\nDo you want\rto keep order\rin memory?"},
    {kResClientFile, "Fich.\rclient\nCust.\rfile"},
    {kResVoidButton, "Annuler\nVoid"},
    {kResPreOrderEntry, "Pr\xE9-commande=>\nPre order=>"},
    {kResGuests, "Nb de clients=>\nNb of guest=>"},
    {kResItemNumber, "Nombre d'articles\nItem number"},
    {kResQuantity720, "Quantit\xE9=>\nQuantity=>"},
    {kResTare, "Tare\nTare"},
    {kResPluCode, "Code PLU=>\nPLU code=>"},
    {kResTableName, "Nom de table\nTable name"},
    {kResServiceNames, "Table\nRapid\nEmpor\nLivr\nF.Att\nF.Ouv\nTable\nQuick\nT/O\nDeliv\nQueue\nR.Bill"},
    {kResRemoveItem, "Retirez l\'article\rde la balance\nPlease remove\ritem from scale"},
    {kResScaleError, "Erreur de balance\nError with scale"},
    {kResKeepDate, "Voulez-vous\rgarder cette date?\nDo you want\rto keep this date?"},
    {kResCannotOrder, "Commande impossible\r\xE0 cause des factures\nCan\'t order\rbecause of the invoice(s)"},
    {kResBalanceBar, "Balancer le bar\nBalance the bar"},
    {kResOrderClosedAtBranch, "Commande ferm\xE9"
           "e\r\xE0 la succursale\nOrder closed\rat the branch"},
    {kResTableOpenedAtCentral, "Table ouverte\rau bureau central\nTable opened\rat the central"},
    {kResRetryAtBranch, "Commande en acc\xE8s\r\xE0 la succursale\rVoulez-vous r\xE9"
           "essayer?\nOrder in access\rat the branch\rDo you want to retry?"},
    {kResExpectedDate, "Date pr\xE9vue:\nExpected date:"},
    {kResViewItemPrice, "Voir\rle prix\nView item price"},
    {kResVisitorMembers1325, "Membres\rvisiteurs\nVisitor\rmembers"},
    {kResImmediatePrint, "Impr.\rimm\xE9"
           "diate\nImmediate print"},
    {kResDisableImmediatePrint, "Sans impr.\rimm\xE9"
           "diate\nDisable immediate print"},
    {kResEmail1372, "Courriel\nEmail"},
    {kResReplaceEmail, "Remplacer le\rcourriel existant?\r%.39s\nReplace\rexisting email?\r%.39s"},
    {kResPromoCardAll, "Promo\r*TOUS*\nPromo card *ALL*"},
    {kResUsed, "Utilis\xE9\nUsed"},
    {kResRemaining, "Restant\nRemaining"},
    {kResAutomatic, "Promo automatique\nAutomatic promo"},
    {kResConfirmWeight, "Poids de %s\rEst-ce exact?\nWeight of %s\rIs it right?"},
};
// The order is that of the numeric ids, not of the names, so a new entry goes where its id falls
// and a misplaced one stops the build. Digits at the end of a name are no guide:
// kResMaximumAllowed200 comes before kResService193, its 200 being the figure written in the text
// itself. Renumbering an id can also trip this check without any edit here. The check has to read
// the array during compilation, which is why kStrings is constexpr and not just const.
static_assert(IsSortedById(kStrings));

} // namespace

// std::size takes the count from the array type, so adding or removing an entry needs no second
// edit; it would not compile if kStrings were a plain pointer. The array has static storage and
// stays valid for the whole run, though its name is private to this file. A const object at
// namespace scope has internal linkage unless an extern declaration comes first, so other files
// can link to this table only with that declaration in view above.
const ResourceStringTable g_orderStrings = {kStrings, std::size(kStrings)};
