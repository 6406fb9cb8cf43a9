// The texts of the payments subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {135, "Num\xE9ro de chambre=>\nRoom number=>"},
    {138, "Erreur de communication\ravec la r\xE9"
          "ception.\nCommunication error\rwith frontdesk."},
    {139, "Chambre non disponible\nRoom not available"},
    {140, "Chambre disponible\nRoom available"},
    {141, "Chambre %s\nRoom number %s"},
    {301, "Chambre#%s\rcharge r\xE9ussie\nRoom#%s\rcharge successful"},
    {302, "Num\xE9ro de folio=>\nFolio number=>"},
    {311, "Chambre#%s annulation\rr\xE9ussie\nRoom#%s charge void\rsuccessful"},
    {312, "Code membre=>\nMember code=>"},
    {317, "%s\rSOLDE: %s\r%s\n%s\rBALANCE: %s\r%s"},
    {319, "Acc\xE8s refus\xE9\nAccess denied"},
    {320, "Erreur de configuration\rdes champs PO\nPO field setup error"},
    {417, "Recherche de membre\nMember search"},
    {418, "Nom=>\nName=>"},
    {419, "Dossier membre\nMember file"},
    {420, "Dossier\nFile"},
    {421, "Paiement\nPayment"},
    {422, "Imprimer solde\nPrint balance"},
    {423, "Rapport d\xE9taill\xE9\nDetailed report"},
    {424, "Rapport sommaire\nSummary report"},
    {425, "Facture\nInvoice"},
    {426, "Sommaire articles\nItems summary"},
    {427, "Code\nCode"},
    {428, "Nom\nName"},
    {429, "Adresse\nAddress"},
    {430, "Compagnie\nCompany"},
    {431, "Courriel\nE-mail"},
    {432, "Page web\nWeb page"},
    {433, "Limite de cr\xE9"
          "dit\nCredit limit"},
    {434, "Commentaire\nComment"},
    {435, "Expiration\nExpiration"},
    {436, "Cat\xE9gorie\nCategory"},
    {439, "Re\xE7u de paiement\nPayment receipt"},
    {442, "Membre introuvable\nMember not found"},
    {443, "Facture\nInvoice"},
    {444, "Montant\nCharge"},
    {445, "Date/Heure\nDate/Time"},
    {446, "Paiement\nPayment"},
    {447, "Diff\xE9r\xE9\nDeferred"},
    {448, "Int\xE9r\xEAts\nInterest"},
    {449, "Nettoyage\nClean-up"},
    {450, "T\xE9l\xE9phone\nPhone"},
    {451, "Total achats\nPurchase total"},
    {452, "Escompte\nDiscount"},
    {453, "Total pay\xE9\nTotal paid"},
    {454, "Solde de d\xE9part\nStart balance"},
    {455, "Total paiement\nTotal payment"},
    {456, "Solde du compte\nAccount balance"},
    {457, "Sommaire des articles\nItem summary"},
    {458,
     "Trop de transactions\rUtilisez le zezazuzode\nToo many transactions\rUse the zezazuzode"},
    {459, "Total factur\xE9\nTotal charged"},
    {460, "Grade\nGrade"},
    {461, "Voulez-vous changer\rle code de ce membre?\nDo you want to\rchange this member's code?"},
    {486, "Choix de la cat\xE9gorie\nCategory selection"},
    {808, "R\xE9"
          "f\nRef"},
    {813, "Voulez-vous\rfermer le lot?\nDo you want\rto close the batch?"},
    {939, "Aut\nAut"},
    {941, "Fact\nInv"},
    {945, "PT\nWS"},
    {946, "Pr\xE9-aut. non compl\xE9t\xE9"
          "es\nNon-completed pre-aut."},
    {1058, "Date invalide\nInvalid date"},
    {1061, "Transaction introuvable\nTransaction not found"},
    {1068, "Pr\xE9-autorisations incompl\xE8tes\nIncompleted pre authorizations"},
    {1069, "R\xE9"
           "f pr\xE9-aut=>\nPre-aut ref=>"},
    {1072, "Liste des transactions du lot\nBatch transactions list"},
    {1073, "Non compl\xE9t\xE9"
           "e\nNot completed"},
    {1157, "Pr\xE9pay\xE9\nPrepaid"},
    {1158, "Total pr\xE9pay\xE9\nPrepaid total"},
    {1161, "Paiement pr\xE9pay\xE9\nPrepaid payment"},
    {1163, "Pr\xE9\rpay\xE9\nPre\rpaid"},
    {1187, "Solde pr\xE9pay\xE9\nPrepaid balance"},
    {1197, "Annul. remboursement de\nVoid refund of"},
    {1198, "Carte de cr\xE9"
           "dit\nCredit card"},
    {1199, "Carte de d\xE9"
           "bit\nDebit card"},
    {1200, "Solde\nBalance"},
    {1201, "Achats\nPurchases"},
    {1202, "Retours\nReturns"},
    {1203, "Solde du lot\nBatch balance"},
    {1205, "Aut =>\nAuth =>"},
    {1212, "Pas de POSPAD\nNo POSPAD"},
    {1214, "Transaction\rnon support\xE9"
           "e\nUnsupported\rtransaction"},
    {1219, "NIP=>\nPIN=>"},
    {1220, "NIP invalide\nInvalide PIN"},
    {1221, "Nouveau NIP=>\nNew PIN=>"},
    {1222, "Conf. NIP=>\nPIN conf.=>"},
    {1223, "Erreur de confirmation du NIP\nPIN confirmation error"},
    {1224, "Changer NIP\nPIN change"},
    {1225, "NIP non confirm\xE9\rContinuer?\nPIN not confirmed\rContinue?"},
    {1226, "NIP non programm\xE9\rmais obligatoire\nPIN not programmed\rbut obligatory"},
    {1229, "MAC non v\xE9rifi\xE9\nMAC Not verified"},
    {1249, "Total h\xF4te\nHost total"},
    {1253, "Ajustement\nAdjustment"},
    {1260, "Terminal#%u\nTerminal#%u"},
    {1262, "%s obligatoire\n%s obligatory"},
    {1329, "Date de naissance\nBirthdate"},
    {1333, "Transaction\rPostes#%ld\nTransaction\rWorkstations#%ld"},
    {1383, "Annul. ajout de\nVoid add of"},
    {1384, "Annul. activation de\nVoid activation of"},
    {1400,
     "Retour impossible\rsur carte de fid\xE9lit\xE9\nReturn is not possible\ron fidelity card"},
    {1401, "Choisir le mode\nSelect paymode"},
    {1412, "**Maximum d\xE9pass\xE9**\rVoulez-vous:\n**Maximum over exceeded**\rDo you want:"},
    {1499, "Aucune r\xE9ponse du terminal de paiement. Continuer d'attendre?\n"
           "No answer from the payment terminal. Keep waiting?"},
    {1520, "Aucune r\xE9ponse de la r\xE9"
           "ception. Continuer d'attendre?\n"
           "No answer from the front desk. Keep waiting?"},
    {1521, "Aucune r\xE9ponse du serveur. Continuer d'attendre?\n"
           "No answer from the server. Keep waiting?"},
    {1522, "Carte: r\xE9sultat inconnu\rV\xE9rifier au terminal\ravant de red\xE9"
           "biter\n"
           "Card result unknown\rCheck the terminal\rbefore charging again"},
    {1523, "Carte non approuv\xE9"
           "e\rsans raison donn\xE9"
           "e\nCard not approved\rno reason given"},
    {1524, "Carte approuv\xE9"
           "e\rpaiement gard\xE9\nCard approved\rpayment kept"},
    {1525, "Carte refus\xE9"
           "e\rpaiement retir\xE9\nCard refused\rpayment removed"},
    {1526, "Demande de carte inconnue\rpaiement retir\xE9\rV\xE9rifier au terminal\n"
           "Card request unknown\rpayment removed\rCheck the terminal"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_paymentsStrings = {kStrings, std::size(kStrings)};
