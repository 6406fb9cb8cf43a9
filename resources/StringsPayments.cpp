// The texts of the payments subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {135, "Num\xE9ro de chambre=>\nRoom number=>"},
    {138, "Erreur de communication\ravec la r\xE9" "ception.\nCommunication error\rwith frontdesk."},
    {139, "Chambre non disponible\nRoom not available"},
    {140, "Chambre disponible\nRoom available"},
    {141, "Chambre %s\nRoom number %s"},
    {301, "Chambre#%s\rcharge r\xE9ussie\nRoom#%s\rcharge successful"},
    {302, "Num\xE9ro de folio=>\nFolio number=>"},
    {311, "Chambre#%s annulation\rr\xE9ussie\nRoom#%s charge void\rsuccessful"},
    {320, "Erreur de configuration\rdes champs PO\nPO field setup error"},
    {486, "Choix de la cat\xE9gorie\nCategory selection"},
    {808, "R\xE9" "f\nRef"},
    {813, "Voulez-vous\rfermer le lot?\nDo you want\rto close the batch?"},
    {939, "Aut\nAut"},
    {941, "Fact\nInv"},
    {945, "PT\nWS"},
    {946, "Pr\xE9-aut. non compl\xE9t\xE9" "es\nNon-completed pre-aut."},
    {1058, "Date invalide\nInvalid date"},
    {1061, "Transaction introuvable\nTransaction not found"},
    {1068, "Pr\xE9-autorisations incompl\xE8tes\nIncompleted pre authorizations"},
    {1069, "R\xE9" "f pr\xE9-aut=>\nPre-aut ref=>"},
    {1072, "Liste des transactions du lot\nBatch transactions list"},
    {1073, "Non compl\xE9t\xE9" "e\nNot completed"},
    {1197, "Annul. remboursement de\nVoid refund of"},
    {1198, "Carte de cr\xE9" "dit\nCredit card"},
    {1199, "Carte de d\xE9" "bit\nDebit card"},
    {1200, "Solde\nBalance"},
    {1201, "Achats\nPurchases"},
    {1202, "Retours\nReturns"},
    {1203, "Solde du lot\nBatch balance"},
    {1205, "Aut =>\nAuth =>"},
    {1212, "Pas de POSPAD\nNo POSPAD"},
    {1214, "Transaction\rnon support\xE9" "e\nUnsupported\rtransaction"},
    {1219, "NIP=>\nPIN=>"},
    {1220, "NIP invalide\nInvalide PIN"},
    {1226, "NIP non programm\xE9\rmais obligatoire\nPIN not programmed\rbut obligatory"},
    {1229, "MAC non v\xE9rifi\xE9\nMAC Not verified"},
    {1249, "Total h\xF4te\nHost total"},
    {1260, "Terminal#%u\nTerminal#%u"},
    {1262, "%s obligatoire\n%s obligatory"},
    {1333, "Transaction\rPostes#%ld\nTransaction\rWorkstations#%ld"},
    {1383, "Annul. ajout de\nVoid add of"},
    {1384, "Annul. activation de\nVoid activation of"},
    {1400, "Retour impossible\rsur carte de fid\xE9lit\xE9\nReturn is not possible\ron fidelity card"},
    {1401, "Choisir le mode\nSelect paymode"},
    {1412, "**Maximum d\xE9pass\xE9**\rVoulez-vous:\n**Maximum over exceeded**\rDo you want:"},
    {1499, "Aucune r\xE9ponse du terminal de paiement. Continuer d'attendre?\n"
           "No answer from the payment terminal. Keep waiting?"},
    {1520, "Aucune r\xE9ponse de la r\xE9" "ception. Continuer d'attendre?\n"
           "No answer from the front desk. Keep waiting?"},
    {1521, "Aucune r\xE9ponse du serveur. Continuer d'attendre?\n"
           "No answer from the server. Keep waiting?"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_paymentsStrings = {kStrings, std::size(kStrings)};
