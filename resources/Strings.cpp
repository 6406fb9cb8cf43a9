#include "resources/Strings.h"
#include "resources/StringTables.h"

#include <algorithm>
#include <iterator>

namespace {

// The frame's texts (application, display, widgets, link, configuration),
// sorted by id. Latin-1 bytes are written as escapes; a literal is split after
// an escape that a hex digit follows.
constexpr ResourceString kStrings[] = {
    {103, "Windows CE sockets initialization failed.\nWindows CE sockets initialization failed."},
    {104, "Par le nom\nBy name"},
    {105, "Service rapide\nQuick service"},
    {106, "Fonctions\nFunctions"},
    {107, "Num\xE9ro de serveur=>\nWaiter number=>"},
    {108, "HEURE INVALIDE!\nINVALID TIME!"},
    {109, "Ver %ld.%02ld\nRel %ld.%02ld"},
    {110, "Sortir\nExit"},
    {111, "<< PAGE\n<< PAGE"},
    {112, "PAGE >>\nPAGE >>"},
    {113, "Liste des serveurs\nWaiters listing"},
    {114, "Caisse#%ld\nStation#%ld"},
    {116, "Acc\xE8s refus\xE9!\nAccess denied!"},
    {118, "[POUR EMPORTER]\n[TAKE-OUT]"},
    {119, "[SERVICE]\n[SERVICE]"},
    {120, "[CAISSIER]\n[CASHIER]"},
    {121, "[LIVRAISON]\n[DELIVERY]"},
    {122, "Num\xE9ro de table=>\nTable number=>"},
    {123, "Table\nTable"},
    {124, "Service bar\nBar service"},
    {125, "Livraison\nDelivery"},
    {126, "Pour emporter\nTake out"},
    {127, "Facture\nInvoice"},
    {128, "Membre\nMember"},
    {129, "V\xE9rifier chambre\nRoom check"},
    {131, "CMD\nCMD"},
    {134, "Sortie auto\nAuto exit"},
    {136, "Appuyez sur Cancel\nPress Cancel"},
    {143, "Cette table appartient \xE0\r%s\nThis table belongs to\r%s"},
    {147, "Liste tables\nTables list"},
    {154, "Donn\xE9"
          "e invalide\nInvalid data"},
    {155, "Choisir le mode=>\nSelect mode=>"},
    {156, "Liste %s\n%s  list"},
    {157, "Vous n'avez pas\racc\xE8s aux tables\nYou don't have\raccess to tables"},
    {168, "Svc\nSvc"},
    {170, "Pour emporter\nTake-Out"},
    {182, "ATTENTION: PILE FAIBLE\nWARNING: LOW BATTERY"},
    {184, "Ok\nOk"},
    {188, "Msg=>\nMsg=>"},
    {190, "OUI\nYES"},
    {191, "NON\nNO"},
    {192, "IMPRIMER SERVICE=>\nPRINT SERVICE=>"},
    {195, "Re\xE7u\nReceipt"},
    {198, "Num\xE9ro de facture=>\nInvoice number=>"},
    {199, "Janvier\nFevrier\nMars\nAvril\nMai\nJuin\nJuillet\nAout\nSeptembre\nOctobre\nNovembre\nD"
          "ecembre\nJanuary\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\nN"
          "ovember\nDecember"},
    {200, "Dim.\nLun.\nMar.\nMer.\nJeu.\nVen.\nSam.\nSun.\nMon.\nTue.\nWed.\nThu.\nFri.\nSat."},
    {208, "Commande vide\nOrder empty"},
    {232, "POURBOIRE\nTIP"},
    {243, "VOUS AVEZ ETE SERVI\nYOU HAVE BEEN SERVED"},
    {258, "File attente\nQueue lane"},
    {260, "Vous n'avez pas\racc\xE8s aux %s\nYou don't have\raccess to %s"},
    {261, "Vous n'avez pas\racc\xE8s au service rapide\nYou don't have\raccess to quick service"},
    {291, "Pourboire pay\xE9=>\nPaid tip=>"},
    {298, "R\xE9"
          "f=>\nRef=>"},
    {324, "Aucun\nNone"},
    {325, "Accepte\nAccept"},
    {338, "Montant pay\xE9 = %s\rRemise = %s\nAmount paid = %s\rChange = %s"},
    {361, "Donn\xE9"
          "e ill\xE9gale\nIllegal data"},
    {382, "Minimum = %ld\rMaximum=%ld\nMinimum=%ld\rMaximum=%ld"},
    {440, "Heure=>\nTime=>"},
    {462, "T\xE9l\xE9phone=>\nTelephone=>"},
    {463, "Num\xE9ro de facture=>\nInvoice number=>"},
    {464, "Livraisons\nDeliveries"},
    {465, "Non-pay\xE9\nNot paid"},
    {466, "A livrer\nTo deliver"},
    {467, "Recherche commande\nSearch order"},
    {468, "R\xE9partiteur\nDispatch"},
    {495, "Annulation\nVoid"},
    {510, "Dernier num\xE9ro\nLast number"},
    {517, "Livraisons\nDeliveries"},
    {524, "Annuller la livraison#%ld?\nVoid the delivery#%ld?"},
    {550, "Horodateur\nTime clock"},
    {572, "Num\xE9ro CMD=>\nCMD number=>"},
    {573, "Choisir une facture\nSelect an invoice"},
    {574, "Facture introuvable\nInvoice not found"},
    {633, "Niveau de prix=>\nPrice level=>"},
    {635, "Nom=>\nName=>"},
    {651, "Votre choix?\nYour choice?"},
    {660, "Num\xE9ro de pagette\nPager number"},
    {684, "Poste de travail\nWorkstation"},
    {725, "R\xE9quisition\nRequisition"},
    {726, "Transfert de r\xE9quisition\nRequisition transfer"},
    {779, "Gestion de tiroir\nCash drawer management"},
    {801, "Revenu total\nTotal income"},
    {835, "Montant d'ouverture\nStart amount"},
    {841, "Activer plan de table\nEnable tables floor plan"},
    {842, "D\xE9sactiver plan de table\nDisable tables floor plan"},
    {847, "Table hors section\nTable out of\ryour section"},
    {909, "D\xE9partement\nDepartment"},
    {942, "Mode\nMode"},
    {947, "Montant des ventes\nSales amount"},
    {962, "Jour arri\xE8re\nDays back"},
    {1029, "Donner %s\r\xE0 %s?\nGive %s\rto %s?"},
    {1039, "S.V.P. utilisez\rvotre identification\nPlease use\ryour ID."},
    {1045, "Item introuvable\nItem not found"},
    {1059, "Erreur de connection\rau serveur Quorin\rVeuillez v\xE9rifier\rla connection "
           "S.V.P.\nError connecting\rto Quorin server\rPlease check\rthe connection"},
    {1071, "Caisse ferm\xE9"
           "e\nClosed workstation"},
    {1075, "Tx\nTx"},
    {1079, "Locations\nRentals"},
    {1104, "Agenda\nAgenda"},
    {1185, "Aucun choix disponible\nNo available choice"},
    {1234, "Esc. non-imposable\nNo contrib. discount"},
    {1269, "Attente du tiroir\nWaiting for cash drawer"},
    {1274, "Facture appartient \xE0\r%s\nInvoice belong to\r%s"},
    {1275, "Facture ouverte\nRunning bill"},
    {1276, "Vous n'avez pas\racc\xE8s facture ouverte\nYou don't have\raccess running bill"},
    {1282, "Pourboire sugg\xE9r\xE9\nSuggested tip"},
    {1293, "G\xE9n\xE9rateur de billet\nTicket generator"},
    {1295, "Billet invalide\nInvalid ticket"},
    {1296, "Billet utilis\xE9\nUsed ticket"},
    {1297, "Billet expir\xE9\nExpired ticket"},
    {1299, "Billet non en vigueur\nTicket not in force"},
    {1310, "Enregistreur de ventes\nSales recorder module"},
    {1374, "Pourcentage requis\nRequired percentage"},
};

static_assert(IsSortedById(kStrings), "the string table must stay sorted by id");

const ResourceStringTable* const kTables[] = {
    &g_frameStrings,  &g_catalogueStrings, &g_pricingStrings, &g_taxesStrings,
    &g_orderStrings,  &g_tablesStrings,    &g_billingStrings, &g_printingStrings,
    &g_staffStrings,  &g_paymentsStrings,  &g_managerStrings, &g_deliveryStrings,
    &g_agendaStrings, &g_inventoryStrings, &g_readingStrings,
};

} // namespace

const ResourceStringTable g_frameStrings = {kStrings, std::size(kStrings)};

const ResourceStringTable* const* GetResourceStringTables(size_t* count) {
    *count = std::size(kTables);
    return kTables;
}

const char* FindResourceString(uint32_t id) {
    for (const ResourceStringTable* table : kTables) {
        const ResourceString* begin = table->entries;
        const ResourceString* end = begin + table->count;
        const ResourceString* it =
            std::lower_bound(begin, end, id, [](const ResourceString& entry, uint32_t wanted) {
                return entry.id < wanted;
            });
        if (it != end && it->id == id)
            return it->text;
    }
    return nullptr;
}
