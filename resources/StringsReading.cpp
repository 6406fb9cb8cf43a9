// The texts of the reading's sections and of the self-worker invoice, sorted
// by id (see StringTables.h). Latin-1 bytes are written as escapes; a literal
// is split after an escape that a hex digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Labels the lines of a sales reading, such as counts, totals and averages, and the headings of
// the self-worker invoice. No text here holds a format conversion, so each is a finished label and
// figures are placed beside it by other code. Most are a French and an English half around one
// newline, and the whole set leaves the file as a single table object.
constexpr ResourceString kStrings[] = {
    {kResGrandTotal, "G.T.\nG.T."},
    {kResRentalTime, "Temps de location\nRental time"},
    {kResBigDivisions, "Grandes divisions\nBig divisions"},
    {kResOpenedTablesLine, "Tables ouvertes\nOpened tables"},
    {kResBusboy, "'BossBoy'\n'BossBoy'"},
    {kResCreditFees, "Frais de cr\xE9"
          "dit\nCredit fees"},
    {kResClosedShifts, "Nb de fermetures\nNb of closed shift"},
    {kResCumulativeTotal, "Total cumulatif\nCumulative total"},
    {kResFirstOrder, "Premi\xE8re commande\nFirst order"},
    {kResLastOrder974, "Derni\xE8re commande\nLast order"},
    {kResDrawerKicks, "Nb ouvertures tiroir\nNb drawer kickout"},
    {kResVoidCount, "Nb d'annulations\nNb of voids"},
    {kResVoidTotal, "Total annulations\nTotal of voids"},
    {kResCancelledCount, "Nb trx annul\xE9"
          "es\nNb of cancelled trx"},
    {kResCancelledTotal, "Total trx annul\xE9"
          "es\nTotal cancelled trx"},
    {kResPromoItems, "Nb articles promo\nNb of promo item"},
    {kResMeals, "Nombre de repas\nMeal number"},
    {kResPerMealValue, "Valeur par repas\nPer meal value"},
    {kResAveragePerMeal, "Moyenne par repas\nAverage per meal"},
    {kResCustomers, "Nombre de clients\nNumber of customer"},
    {kResAveragePerCustomer, "Moyenne par client\nAverage per customer"},
    {kResWithTax, "Avec taxes\nWith tax"},
    {kResDeposits, "Liste des d\xE9p\xF4ts\nDeposits list"},
    {kResInvoicesList, "Liste des factures\nInvoices list"},
    {kResPaymentTransactions, "Transactions de paiement\nPayment transactions"},
    {kResMemberCategories, "Cat\xE9gories de membres\nMember categories"},
    {kResSalesUnits, "Unit\xE9s de vente\nSales units"},
    {kResTraining, "Formation\nTraining"},
    {kResDeliveryCount, "Nombre de livraisons\nNumber of delivery"},
    {kResFeePerDelivery, "Frais par livraison\nFee per delivery"},
    {kResDeliveryFees, "Frais de livraison\nDelivery fees"},
    {kResItemFees, "Frais par article\nFees per item"},
    {kResItemFeeDetails, "D\xE9tail des frais par article\nFees per item details"},
    {kResTransfer1001, "Transfert\nTransfer"},
    {kResSelfWorkerInvoice, "Facture travailleur autonome\nSelf worker invoice"},
    {kResPayTo, "Payer \xE0\nPay to"},
    {kResOtherSales, "Autres ventes\nOther sales"},
    {kResTotalDiscounts, "Total-Escomptes\nTotal-Discounts"},
    {kResDuplicates, "Nombre de duplicata\nNumber of duplicata"},
    {kResOrderTypes, "Table\nRapide\nEmporter\nLivraison\nFile Attente\nFact. Ouverte\n"
           "Table\nQuick\nTake out\nDelivery\nQueue lane\nRunning Bill"},
};
// kResOrderTypes, the last entry, is a list and not a pair: six French names, then the same six in
// English, all divided by newlines. "Emporter" at index 2 matches "Take out" at index 8, so a name
// added to one language must be added at the same place in the other, and the offset of 6 changes
// for its readers.
static_assert(IsSortedById(kStrings));

} // namespace

// The same array name appears in the other string tables without a clash, because each one sits in
// an unnamed namespace; only this object's name has to be unique.
const ResourceStringTable g_readingStrings = {kStrings, std::size(kStrings)};
