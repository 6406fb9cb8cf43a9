// The texts of the agenda subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {137, "Communication en cours\run instant svp.\nCommunication in progress\rone moment please."},
    {469, "Liste vide\nEmpty list"},
    {1084, "Location en acc\xE8s\rcaisse#%ld\nRental in acces\rworkstation#%ld"},
    {1085, "D\xE9" "but\nStart"},
    {1086, "Conti-\rnuer\nCon-\rtinue"},
    {1088, "D\xE9marrer\nStart"},
    {1089, "Voulez-vous\rcontinuer cette location?\nDo you want\rto continue this rental?"},
    {1091, "Factu-\rrer\nInvoice"},
    {1092, "Annuler\nVoid"},
    {1093, "Voulez-vous\r annuler cette\rtransaction?\nDo you want\r to void this\rtransaction?"},
    {1105, "Table\nTable"},
    {1106, "D\xE9part\nStart"},
    {1107, "R\xE9servations\nReservations"},
    {1108, "**** NOUVELLE R\xC9SERVATION ****\n**** NEW RESERVATION ****"},
    {1110, "Complet\nFull"},
    {1112, "Liste r\xE9servations\nReservations list"},
    {1114, "D\xE9part en acc\xE8s\rcaisse#%ld\nStart opened\rworkstation#%ld"},
    {1115, "R\xE9servation existe\rpour cette date.\rVoulez-vous\rcontinuer?\nReservation exist\rfor this date.\rDo you want\rto continue?"},
    {1116, "Date\nDate"},
    {1117, "D\xE9part\nStart"},
    {1118, "Nb pers.\nNb of ppl"},
    {1119, "Courriel\nEmail"},
    {1120, "Naissance\nBirthdate"},
    {1121, "Participant\nParticipant"},
    {1122, "Tournoi\nTournament"},
    {1123, "D\xE9p\xF4t\nDeposit"},
    {1124, "Annuler\nVoid"},
    {1125, "P\xE9riode en acc\xE8s\rcaisse#%ld\nPeriod opened\ron workstation#%ld"},
    {1126, "Remarque\nRemark"},
    {1127, "Langue\nLanguage"},
    {1128, "Niveau\nLevel"},
    {1129, "Anglais\rFran\xE7" "ais\nEnglish\rFrench"},
    {1130, "Adresse\nAddress"},
    {1131, "Ann\xE9" "e=>\nYear=>"},
    {1132, "Voulez-vous\run d\xE9p\xF4t?\nDo you want\ra deposit?"},
    {1133, "Annuler le d\xE9p\xF4t?\nVoid deposit?"},
    {1134, "Voulez-vous\rannuler le d\xE9p\xF4t?\nDo you want\rto void the deposit?"},
    {1135, "Voulez-vous\rannuler la r\xE9servation?\nDo you want\rto void the reservation?"},
    {1136, "Date\nDate"},
    {1137, "R\xC9SERVATION\nRESERVATION"},
    {1141, "P\xE9riode\nPeriod"},
    {1142, "Table\nTable"},
    {1144, "Heure\nTime"},
    {1171, "Mauvaise date\nWrong date"},
    {1172, "R\xE9servation non trouv\xE9" "e\nReservation not found"},
    {1173, "D\xE9p\xF4t d\xE9j\xE0 utilis\xE9\rVoulez-vous\rle r\xE9utiliser?\nDeposit already used\rDo you want\rto re-use it?"},
    {1174, "D\xE9p\xF4t de %s\rRES: %.20s\nDeposit of %s\rRES: %.20s"},
    {1175, "Aucun d\xE9p\xF4t\rsur cette r\xE9servation\nNo deposit\ron this reservation"},
    {1209, "Erreur de communication\nCommunication error"},
    {1237, "Chambre\nRoom"},
    {1238, "Nb pers.\nNb. pers."},
    {1240, "D\xE9" "but p\xE9riode\nStart fragment"},
    {1241, "Fin p\xE9riode\nEnd fragment"},
    {1242, "Fin\nEnd"},
    {1243, "Chambre\nRoom"},
    {1244, "Date fin max.\nMax. end date"},
    {1245, "Changer\rchambre\nChange\rroom"},
    {1376, "Via le WEB\nVia the WEB"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_agendaStrings = {kStrings, std::size(kStrings)};
