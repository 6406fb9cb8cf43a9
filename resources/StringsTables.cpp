// The texts of the tables subsystem and of the bill separation and its
// settle loop, sorted by id (see StringTables.h). Latin-1 bytes are written
// as escapes; a literal is split after an escape that a hex digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {145, "Toutes\nAll"},
    {146, "Section#%ld\nSection#%ld"},
    {148, "Fonc\rtions\nFunc\rtions"},
    {209, "Appuyez \"OUI\" pour refaire\rles factures\nPress \"YES\" to remake bills"},
    {210, "Certains clients\rsont factur\xE9s\r\rAppuyez sur \"OUI\"\rpour refaire les "
          "factures\nSome customers\rhave bills\r\rPress \"YES\" to remake bills"},
    {211, "Certains clients\rsont factur\xE9s\r\rAppuyez sur \"OUI\"\rpour facturer  les "
          "autres\nSome customers\rhave bills\r\rPress \"YES\" to bill others"},
    {212, "Fact. existante\nExisting bills"},
    {213, "Appuyez sur  \"OUI\"\rpour imprimer le pourboire\nPress \"YES\"\rto print tip"},
    {215, "C'est\rtout\nThat's\rall"},
    {216, "Nouv.\rfacture\nNew\rinvoice"},
    {217, "Avec\rescompte\nWith\rdiscount"},
    {218, "Indi-\rviduel\nIndi-\rvidual"},
    {219, "Ensem-\rble\nToge-\rther"},
    {220, "Sans\rescompte\nWithout\rdiscount"},
    {251, "FACTURE\nINVOICE"},
    {252, "GLOBALE\nGLOBAL"},
    {253, "DETAILLEE\nDETAILED"},
    {254, "SEPAREES\nSEPARATED"},
    {358, "Voir la table\nView the table"},
    {359, "Revoir la commande\nReview the order"},
    {362, "Transfert table#%ld -> #%ld?\nTransfer table#%ld -> #%ld?"},
    {364, "Table d\xE9j\xE0 utilis\xE9"
          "e\nTable already used"},
    {366, "Le transfert est fait\nThe transfer is done"},
    {367, "ERREUR: M\xEAme num\xE9ro\nERROR: Same number"},
    {368, "Client existe d\xE9j\xE0\nCustome already exist"},
    {369, "Transfert impossible\nImpossible transfer"},
    {370, "Transfert table#%ld - %ld\rvers table#%ld - %ld?\nTransfer table#%ld - %ld\rto "
          "table#%ld - %ld?"},
    {371, "Combiner avec table=>\nLink to which table=>"},
    {372, "Combiner les tables#%ld et #%ld?\nLink the tables#%ld and #%ld?"},
    {373, "Il y a trop de clients\nThere are too many customers"},
    {376, "Enre-\rgistre\nSave"},
    {377, "S\xE9parer\nSplit"},
    {378, "S\xE9lectionner\rtout\nSelect\rAll"},
    {379, "Fini\rs\xE9parer\nEnd\rsplit"},
    {380, "D\xE9-s\xE9lectionner\rtout\nUnselect All"},
    {381, "Forcer\nForce"},
    {519, "Fermer\nClose"},
    {522, "Choisir un livreur\nSelect a driver"},
    {632, "%ld clients annul\xE9s\n%ld customers voided"},
    {634, "Il y a un cr\xE9"
          "dit de %s\rdans le dossier\rdu client.\rD\xE9sirez-vous l'appliquer?\nThere's a "
          "credit of %s\rin the customer file.\rDo you want to apply it?"},
    {658, "Pour qui?\nFor who?"},
    {659, "Annulation pour\r%s?\nVoid for\r%s?"},
    {846, "Plan\nPlan"},
    {849, "Num\xE9ro\nNumber"},
    {854, "Effacer les\rassignations\rdu plan?\nErase floor\rplan assignations?"},
    {855, "Toutes les sections\rsont assign\xE9"
          "es.\rD\xE9sirez-vous\rcontinuer?\nEvery sections\rare assigned.\rDo you want\rto "
          "continue?"},
    {1030, "Ceci est un\rentrainement\nThis is a training"},
    {1143, "R\nR"},
    {1278, "Existe d\xE9j\xE0\nAlready exist"},
    {1326, "Nb membres visiteurs\nNb visitor members"},
    {1327, "D\xE9j\xE0 assign\xE9\nAlready assigned"},
    {1328, "Table#%ld service#%ld\nTable#%ld service#%ld"},
    {1410, "La table a au moins\run article li\xE9\nThe table have at\rleast one linked item"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_tablesStrings = {kStrings, std::size(kStrings)};
