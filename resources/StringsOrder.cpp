// The texts of the order subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {130, "Prix unitaire =>\nUnit price =>"},
    {142, "Table ouverte par %s\rsur la caisse#%ld\nTable opened by %s\ron the workstation#%ld"},
    {158, "Aller \xE0\nGoto"},
    {159, "Moins\nLess"},
    {160, "Plus\nMore"},
    {161, "Menu\nMenu"},
    {162, "Sp\xE9-\rcial\nSpe-\rcial"},
    {163, "Envoi\nSend"},
    {164, "Imprim.\nPrint"},
    {165, "Fermer\nClose"},
    {167, "Table\nTable"},
    {169, "Clt\nGst"},
    {171, "Livraison\nDelivery"},
    {172, "Service rapide\nQuick service"},
    {173, "Annulation\nVoid"},
    {174,
     "Changement de tarif\rVeuillez recommander l'article\nPrice shift\rPlease re-order the item"},
    {177, "D\xE9passe le maximum permis \nOver maximum allowed "},
    {178, "ATTENTION\rAlarme de compte \xE0 rebours\nWARNING\rCount down alarm set"},
    {179, "Autre page\nOther page"},
    {181, "Maximum permis=200\nMaximum allowed=200"},
    {183, "Popup vide\nPopup empty"},
    {185, "Effacer\nErase"},
    {186, "Poids =>\nWeight =>"},
    {189, "*%.29s*\rGarder ce message?\n*%.29s*\rKeep this message?"},
    {193, "Service#%ld\nService#%ld"},
    {194, "ATTENTION\rM\xE9moire insuffisante\nWARNING\rOut of memory"},
    {255, "R\xE9gulier\nRegular"},
    {256, "Au prix r\xE9gulier\nTo regular price"},
    {257, "Changer pour\nChange to"},
    {259, "< <\rFACTURES\n< <\rINVOICES"},
    {262, "Voulez-vous\rannuler les transactions?\nDo you want\rto cancel the transactions?"},
    {263, "Touchez \"OUI\" pour\rimprimer les annulations\nTouch \"YES\" to\rprint the voids"},
    {266, "2 POUR 1\n2 FOR 1"},
    {267, "MONTANT\nAMOUNT"},
    {268, "R\xC9"
          "F\nREF"},
    {269, "AUTORISATION\nAUTHORIZATION"},
    {309, "Sans\rimpr.\nNo\rprint"},
    {339, "Transfert de table\nTable transfer"},
    {340, "Transfert client\nClient transfert"},
    {341, "Lier une table\nLink a table"},
    {342, "Transfert d\'article\nItem transfer"},
    {343, "Revoir la table\nReview table"},
    {344, "Commander\rarticle\nOrder item"},
    {346, "Recette\rarticle\nItem recipe"},
    {347, "R\xE9impr.\rcommande\nReprint order"},
    {348, "Revoir la commande\nReview order"},
    {349, "Copier la commande\nCopy the order"},
    {350, "Coller la commande\nPaste the order"},
    {351, "Carte\rpromo\nPromo card"},
    {352, "Commande par lot\nBatch order"},
    {353, "Pr\xE9-commande\nPre-order"},
    {354, "Type de tourn\xE9"
          "e?\nRound type?"},
    {355, "G\xE9n\xE9ral\nGeneral"},
    {356, "Client\nCustomer"},
    {357, "Annuler\nCancel"},
    {363, "La table n'existe plus\nThe table does not exist anymore"},
    {365, "Table en cours d'acc\xE8s\nTable being accessed"},
    {374, "Par lot\nBy batch"},
    {375, "Remplacer\nReplace"},
    {383, "Article d\xE9j\xE0 gratuit\nItem already free"},
    {384, "Carte introuvable\nCard not found"},
    {385, "Article invalide\nInvalid item"},
    {386, "Trop d'unit\xE9s\nToo many units"},
    {387, "Date expir\xE9"
          "e\nExpired date"},
    {389, "Carte\nCard"},
    {390, "EXP\nEXP"},
    {391, "Recette\nRecipe"},
    {392, "Ingr\xE9"
          "dients\nIngredients"},
    {393, "Proc\xE9"
          "dure\nProcedure"},
    {394, "Inventaire\nInventory"},
    {395, "Imprimer\nPrint"},
    {396, "Commander\nOrder"},
    {408, "Sauver la commande\nSave order"},
    {409, "Charger une commande\nLoad order"},
    {410, "Sauvegarder cette commande?\nSave this order?"},
    {411, "S\xE9quence=>\nSequence=>"},
    {412, "Commande introuvable\nOrder not found"},
    {413, "R\xC9"
          "F\nREF"},
    {414, "Commande sauvegard\xE9"
          "e\nSaved order"},
    {415, "S\xC9Q\nSEQ"},
    {416,
     "Voulez-vous\rgarder la commande\ren m\xE9moire?\nDo you want\rto keep order\rin memory?"},
    {501, "Fich.\rclient\nCust.\rfile"},
    {503, "Annuler\nVoid"},
    {504, "Pr\xE9-commande=>\nPre order=>"},
    {636, "Nb de clients=>\nNb of guest=>"},
    {688, "Nombre d'articles\nItem number"},
    {720, "Quantit\xE9=>\nQuantity=>"},
    {747, "Tare\nTare"},
    {822, "Code PLU=>\nPLU code=>"},
    {848, "Nom de table\nTable name"},
    {988, "Table\nRapid\nEmpor\nLivr\nF.Att\nF.Ouv\nTable\nQuick\nT/O\nDeliv\nQueue\nR.Bill"},
    {1050, "Retirez l\'article\rde la balance\nPlease remove\ritem from scale"},
    {1052, "Erreur de balance\nError with scale"},
    {1145, "Voulez-vous\rgarder cette date?\nDo you want\rto keep this date?"},
    {1192, "Commande impossible\r\xE0 cause des factures\nCan\'t order\rbecause of the invoice(s)"},
    {1258, "Balancer le bar\nBalance the bar"},
    {1263, "Commande ferm\xE9"
           "e\r\xE0 la succursale\nOrder closed\rat the branch"},
    {1265, "Table ouverte\rau bureau central\nTable opened\rat the central"},
    {1266, "Commande en acc\xE8s\r\xE0 la succursale\rVoulez-vous r\xE9"
           "essayer?\nOrder in access\rat the branch\rDo you want to retry?"},
    {1300, "Date pr\xE9vue:\nExpected date:"},
    {1317, "Voir\rle prix\nView item price"},
    {1325, "Membres\rvisiteurs\nVisitor\rmembers"},
    {1366, "Impr.\rimm\xE9"
           "diate\nImmediate print"},
    {1367, "Sans impr.\rimm\xE9"
           "diate\nDisable immediate print"},
    {1372, "Courriel\nEmail"},
    {1373, "Remplacer le\rcourriel existant?\r%.39s\nReplace\rexisting email?\r%.39s"},
    {1413, "Promo\r*TOUS*\nPromo card *ALL*"},
    {1414, "Utilis\xE9\nUsed"},
    {1415, "Restant\nRemaining"},
    {1418, "Promo automatique\nAutomatic promo"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_orderStrings = {kStrings, std::size(kStrings)};
