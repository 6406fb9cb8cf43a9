// The texts of the reading's sections and of the self-worker invoice, sorted
// by id (see StringTables.h). Latin-1 bytes are written as escapes; a literal
// is split after an escape that a hex digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {961, "G.T.\nG.T."},
    {965, "Temps de location\nRental time"},
    {966, "Grandes divisions\nBig divisions"},
    {967, "Tables ouvertes\nOpened tables"},
    {968, "'BossBoy'\n'BossBoy'"},
    {969, "Frais de cr\xE9"
          "dit\nCredit fees"},
    {971, "Nb de fermetures\nNb of closed shift"},
    {972, "Total cumulatif\nCumulative total"},
    {973, "Premi\xE8re commande\nFirst order"},
    {974, "Derni\xE8re commande\nLast order"},
    {975, "Nb ouvertures tiroir\nNb drawer kickout"},
    {976, "Nb d'annulations\nNb of voids"},
    {977, "Total annulations\nTotal of voids"},
    {978, "Nb trx annul\xE9"
          "es\nNb of cancelled trx"},
    {979, "Total trx annul\xE9"
          "es\nTotal cancelled trx"},
    {980, "Nb articles promo\nNb of promo item"},
    {981, "Nombre de repas\nMeal number"},
    {982, "Valeur par repas\nPer meal value"},
    {983, "Moyenne par repas\nAverage per meal"},
    {984, "Nombre de clients\nNumber of customer"},
    {985, "Moyenne par client\nAverage per customer"},
    {986, "Avec taxes\nWith tax"},
    {987, "Liste des d\xE9p\xF4ts\nDeposits list"},
    {989, "Liste des factures\nInvoices list"},
    {990, "Transactions de paiement\nPayment transactions"},
    {991, "Cat\xE9gories de membres\nMember categories"},
    {993, "Unit\xE9s de vente\nSales units"},
    {995, "Formation\nTraining"},
    {996, "Nombre de livraisons\nNumber of delivery"},
    {997, "Frais par livraison\nFee per delivery"},
    {998, "Frais de livraison\nDelivery fees"},
    {999, "Frais par article\nFees per item"},
    {1000, "D\xE9tail des frais par article\nFees per item details"},
    {1001, "Transfert\nTransfer"},
    {1002, "Facture travailleur autonome\nSelf worker invoice"},
    {1003, "Payer \xE0\nPay to"},
    {1004, "Autres ventes\nOther sales"},
    {1146, "Total-Escomptes\nTotal-Discounts"},
    {1183, "Nombre de duplicata\nNumber of duplicata"},
    {1404, "Table\nRapide\nEmporter\nLivraison\nFile Attente\nFact. Ouverte\n"
           "Table\nQuick\nTake out\nDelivery\nQueue lane\nRunning Bill"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_readingStrings = {kStrings, std::size(kStrings)};
