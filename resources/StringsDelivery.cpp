// The texts of the delivery subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Supplies the French and English wording for customers, addresses, orders and drivers, keyed by
// plain numbers and exposed through the table object at the end. Because the ids are literals,
// changing a number here means changing it wherever that string is asked for. Placeholders follow
// the same order in both halves: text 555 takes the old zone and then the new one, so 3 and 5 give
// "Zone#3 ->Zone#5?". Its %ld, in printf terms, needs a long argument.
constexpr ResourceString kStrings[] = {
    {470, "Choisir un client\nSelect a customer"},
    {472, "Nom\nName"},
    {473, "Num\xE9ro civique\nStreet number"},
    {474, "Rue\nStreet"},
    {475, "Appartement\nAppartment"},
    {476, "Pr\xE8s de\nNear"},
    {477, "Code postal\nPostal code"},
    {478, "Ville\nCity"},
    {479, "Frais\nFee"},
    {480, "Zone forc\xE9" "e\nForced zone"},
    {481, "R\xE9gion forc\xE9" "e\nForced region"},
    {482, "Escompte\nDiscount"},
    {484, "Nouvelle\rcommande\nNew\rorder"},
    {485, "Derni\xE8re\rcommande\nlast\rorder"},
    {487, "Code de rue\nStreet code"},
    {488, "Dossier\nFile"},
    {489, "Total des commandes\nOrders total"},
    {490, "Nombre de commandes\nNumber of orders"},
    {491, "Total des cr\xE9" "dits\nCredits total"},
    {492, "Rue introuvable\nStreet not found"},
    {493, "Choisir la rue\nSelect street"},
    {494, "Derni\xE8re commande\nLast order"},
    {496, "Sp\xE9" "cial\nSpecial"},
    {497, "Dossier\nFile"},
    {498, "Stats\nStats"},
    {499, "Zone\nZone"},
    {500, "R\xE9gion\nRegion"},
    {502, "Autre\rclient\nOther\rcustomer"},
    {505, "Frais de livraison=>\nDelivery fee=>"},
    {506, "Il y a un d\xE9lai\rde %ld minutes\rVoulez-vous\rcommander quand m\xEAme?\n"
          "There is a\r%ld minutes delay\rDo you want\rto order anyway?"},
    {507, "Variable\nVariable"},
    {508, "Appliquer un escompte?\nApply a discount?"},
    {509, "Retour\nGo back"},
    {511, "Ville\nCity"},
    {512, "Pr\xE8s\nNear"},
    {513, "T\xE9l\nTel"},
    {514, "App\nAppt"},
    {525, "Commande d\xE9j\xE0 livr\xE9" "e\nOrder already delivered"},
    {526, "Commande en m\xE9moire\nOrder in memory"},
    {527, "Imprimer m\xEAme\rsi la commande\rest en m\xE9moire?\nPrint even\rif order \ris in memory?"},
    {528, "Liv#%ld - R\xE9" "f\xE9rence\nDel#%ld - Reference"},
    {529, "D\xE9part\nStart"},
    {530, "Pr\xE9-commande\nPre-order"},
    {531, "Commande\nOrder"},
    {532, "Arriv\xE9" "e\nArrival"},
    {533, "Livr\xE9" "es\nDelivered"},
    {534, "Non livr\xE9" "es\nNot delivered"},
    {535, "\xC9tat\rchauffeurs\nDrivers\rstatus"},
    {536, "Pr\xE9-\rcommandes\nPre\rorders"},
    {537, "Commandes\nOrders"},
    {541, "Pr\xEAt\nReady"},
    {542, "T\xE9l\nTel"},
    {543, "Parti\nStarted"},
    {544, "Chauffeur\nDriver"},
    {545, "Ret\nRet"},
    {546, "Cmd\nCmd"},
    {547, "Zn\nZn"},
    {548, "Pour\nFor"},
    {551, "Marquer\nTag"},
    {552, "Nouvelle zone=>\nNew zone=>"},
    {553, "Heure=>\nTime=>"},
    {554, "Convertir en\rpr\xE9-commande?\nConvert to\rpre-order?"},
    {555, "Zone#%ld ->Zone#%ld?\nZone#%ld ->Zone#%ld?"},
    {556, "Commande inaccessible\nCan't access order"},
    {1038, "Commande\nOrder"},
    {1230, "Erreur comm.\rReq. introuvable\nComm. error\rReq. not found"},
    {1231, "Erreur pendant\rle traitement\nError during\rtreatment"},
    {1411, "Code postal\nPostal code"},
};
// Fails the build if a row is placed out of numeric order, so a new text goes between its
// neighbours and not at the end: an id of 495 would belong between 494 and 496. Some wordings
// occur twice under different ids, such as "Code postal" at 477 and 1411 or "Commande" at 531 and
// 1038. Removing one of a pair would leave its id without a text, even though the words are still
// in the table.
static_assert(IsSortedById(kStrings));

} // namespace

// Makes the file-local rows reachable from outside, with a count that follows the array. A const
// object at namespace scope is local to its file unless an extern declaration comes before it, so
// the header included above has to stay for other files to link to this name.
const ResourceStringTable g_deliveryStrings = {kStrings, std::size(kStrings)};
