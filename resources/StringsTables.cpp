// The texts of the tables subsystem and of the bill separation and its
// settle loop, sorted by id (see StringTables.h). Latin-1 bytes are written
// as escapes; a literal is split after an escape that a hex digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// French comes before the \n and English after it, even where both are the same, as in
// kResReserved. The hyphens before a \r, as in "Indi-\rviduel", are typed by hand, so whoever
// moves the break must move the hyphen too. Two \r in a row, as in kResSomeBilledRemake, leave an
// empty line. Where several numbers are filled in, their order is part of the text: 12, 3, 15 and
// 1 given to kResConfirmSeat read "Transfer table#12 - 3", then "to table#15 - 1?". The two halves
// may differ in their number of lines.
constexpr ResourceString kStrings[] = {
    {kResAll, "Toutes\nAll"},
    {kResSection146, "Section#%ld\nSection#%ld"},
    {kResFunctions148, "Fonc\rtions\nFunc\rtions"},
    {kResRemake, "Appuyez \"OUI\" pour refaire\rles factures\nPress \"YES\" to remake bills"},
    {kResSomeBilledRemake, "Certains clients\rsont factur\xE9s\r\rAppuyez sur \"OUI\"\rpour refaire les "
          "factures\nSome customers\rhave bills\r\rPress \"YES\" to remake bills"},
    {kResSomeBilledOthers, "Certains clients\rsont factur\xE9s\r\rAppuyez sur \"OUI\"\rpour facturer  les "
          "autres\nSome customers\rhave bills\r\rPress \"YES\" to bill others"},
    {kResExistingBills, "Fact. existante\nExisting bills"},
    {kResPrintTip, "Appuyez sur  \"OUI\"\rpour imprimer le pourboire\nPress \"YES\"\rto print tip"},
    {kResThatsAll, "C'est\rtout\nThat's\rall"},
    {kResNewInvoice, "Nouv.\rfacture\nNew\rinvoice"},
    {kResWithDiscount, "Avec\rescompte\nWith\rdiscount"},
    {kResIndividual, "Indi-\rviduel\nIndi-\rvidual"},
    {kResTogether, "Ensem-\rble\nToge-\rther"},
    {kResWithoutDiscount, "Sans\rescompte\nWithout\rdiscount"},
    {kResInvoice251, "FACTURE\nINVOICE"},
    {kResGlobal, "GLOBALE\nGLOBAL"},
    {kResDetailed, "DETAILLEE\nDETAILED"},
    {kResSeparated, "SEPAREES\nSEPARATED"},
    {kResViewTable, "Voir la table\nView the table"},
    {kResReviewOrder, "Revoir la commande\nReview the order"},
    {kResConfirmTransfer, "Transfert table#%ld -> #%ld?\nTransfer table#%ld -> #%ld?"},
    {kResAlreadyUsed, "Table d\xE9j\xE0 utilis\xE9"
          "e\nTable already used"},
    {kResTransferDone, "Le transfert est fait\nThe transfer is done"},
    {kResSameNumber, "ERREUR: M\xEAme num\xE9ro\nERROR: Same number"},
    {kResSeatExists, "Client existe d\xE9j\xE0\nCustome already exist"},
    {kResImpossible, "Transfert impossible\nImpossible transfer"},
    {kResConfirmSeat, "Transfert table#%ld - %ld\rvers table#%ld - %ld?\nTransfer table#%ld - %ld\rto "
          "table#%ld - %ld?"},
    {kResLinkWhich, "Combiner avec table=>\nLink to which table=>"},
    {kResConfirmLink, "Combiner les tables#%ld et #%ld?\nLink the tables#%ld and #%ld?"},
    {kResTooManyGuests, "Il y a trop de clients\nThere are too many customers"},
    {kResSave, "Enre-\rgistre\nSave"},
    {kResSplit, "S\xE9parer\nSplit"},
    {kResSelectAll, "S\xE9lectionner\rtout\nSelect\rAll"},
    {kResEndSplit, "Fini\rs\xE9parer\nEnd\rsplit"},
    {kResUnselectAll, "D\xE9-s\xE9lectionner\rtout\nUnselect All"},
    {kResForce, "Forcer\nForce"},
    {kResClose519, "Fermer\nClose"},
    {kResSelectDriver, "Choisir un livreur\nSelect a driver"},
    {kResCustomersVoided, "%ld clients annul\xE9s\n%ld customers voided"},
    {kResTheresCreditOfInCustomer, "Il y a un cr\xE9"
          "dit de %s\rdans le dossier\rdu client.\rD\xE9sirez-vous l'appliquer?\nThere's a "
          "credit of %s\rin the customer file.\rDo you want to apply it?"},
    {kResForWho, "Pour qui?\nFor who?"},
    {kResVoidFor, "Annulation pour\r%s?\nVoid for\r%s?"},
    {kResPlan, "Plan\nPlan"},
    {kResNumber, "Num\xE9ro\nNumber"},
    {kResEraseAssignments, "Effacer les\rassignations\rdu plan?\nErase floor\rplan assignations?"},
    {kResAllAssigned, "Toutes les sections\rsont assign\xE9"
          "es.\rD\xE9sirez-vous\rcontinuer?\nEvery sections\rare assigned.\rDo you want\rto "
          "continue?"},
    {kResThisIsTraining, "Ceci est un\rentrainement\nThis is a training"},
    {kResReserved, "R\nR"},
    {kResAlreadyExists, "Existe d\xE9j\xE0\nAlready exist"},
    {kResVisitorMembers, "Nb membres visiteurs\nNb visitor members"},
    {kResAlreadyAssigned, "D\xE9j\xE0 assign\xE9\nAlready assigned"},
    {kResTableService, "Table#%ld service#%ld\nTable#%ld service#%ld"},
    {kResLinkedItem, "La table a au moins\run article li\xE9\nThe table have at\rleast one linked item"},
};
// Rows follow the values of the ids, so texts of one screen may lie far apart. Grouping them by
// theme, or renumbering an id without moving its row, fails here at compile time. A new text
// therefore gets its id first and is then inserted between the neighbouring values.
static_assert(IsSortedById(kStrings));

} // namespace

// The kStrings meant here is this file's own: the unnamed namespace keeps it apart from the arrays
// of the same name in the staff and taxes files. Pointer and count must come from the same array,
// or a reader would stop short of the last row or run past it.
const ResourceStringTable g_tablesStrings = {kStrings, std::size(kStrings)};
