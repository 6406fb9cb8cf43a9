// The texts of the agenda subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Supplies the booking and rental wording in French and English as a constant array of id and text
// pairs, handed out through one table object at the end. A text is split at its line feed, so a
// line break inside one language is written \r; even the two language names in kResLanguages are
// parted by \r. The halves may wrap differently: kResInvoice1091 has two French lines and one
// English line. Both halves hold the same placeholders in the same order, so one set of arguments
// fits either language; in kResUseDeposit the second argument is cut to 20 characters by %.20s.
constexpr ResourceString kStrings[] = {
    {kResNotice, "Communication en cours\run instant svp.\nCommunication in progress\rone moment please."},
    {kResEmptyList, "Liste vide\nEmpty list"},
    {kResRentalHeldElsewhere, "Location en acc\xE8s\rcaisse#%ld\nRental in acces\rworkstation#%ld"},
    {kResStartLabel, "D\xE9" "but\nStart"},
    {kResContinue, "Conti-\rnuer\nCon-\rtinue"},
    {kResStart1088, "D\xE9marrer\nStart"},
    {kResContinueRental, "Voulez-vous\rcontinuer cette location?\nDo you want\rto continue this rental?"},
    {kResInvoice1091, "Factu-\rrer\nInvoice"},
    {kResVoid1092, "Annuler\nVoid"},
    {kResAskVoid, "Voulez-vous\r annuler cette\rtransaction?\nDo you want\r to void this\rtransaction?"},
    {kResTable1105, "Table\nTable"},
    {kResStart1106, "D\xE9part\nStart"},
    {kResReservations, "R\xE9servations\nReservations"},
    {kResNewReservation, "**** NOUVELLE R\xC9SERVATION ****\n**** NEW RESERVATION ****"},
    {kResFull, "Complet\nFull"},
    {kResReservationsList, "Liste r\xE9servations\nReservations list"},
    {kResStartHeld, "D\xE9part en acc\xE8s\rcaisse#%ld\nStart opened\rworkstation#%ld"},
    {kResReservationExistForThisDate, "R\xE9servation existe\rpour cette date.\rVoulez-vous\rcontinuer?\nReservation exist\rfor this date.\rDo you want\rto continue?"},
    {kResDate1116, "Date\nDate"},
    {kResStart1117, "D\xE9part\nStart"},
    {kResPersons, "Nb pers.\nNb of ppl"},
    {kResEmail, "Courriel\nEmail"},
    {kResBirthDate, "Naissance\nBirthdate"},
    {kResParticipant, "Participant\nParticipant"},
    {kResTournament, "Tournoi\nTournament"},
    {kResDeposit1123, "D\xE9p\xF4t\nDeposit"},
    {kResVoid1124, "Annuler\nVoid"},
    {kResPeriodHeld, "P\xE9riode en acc\xE8s\rcaisse#%ld\nPeriod opened\ron workstation#%ld"},
    {kResRemark1126, "Remarque\nRemark"},
    {kResLanguage, "Langue\nLanguage"},
    {kResLevel, "Niveau\nLevel"},
    {kResLanguages, "Anglais\rFran\xE7" "ais\nEnglish\rFrench"},
    {kResAddress, "Adresse\nAddress"},
    {kResYear, "Ann\xE9" "e=>\nYear=>"},
    {kResAskDeposit, "Voulez-vous\run d\xE9p\xF4t?\nDo you want\ra deposit?"},
    {kResVoidDeposit, "Annuler le d\xE9p\xF4t?\nVoid deposit?"},
    {kResVoidDepositQuestion, "Voulez-vous\rannuler le d\xE9p\xF4t?\nDo you want\rto void the deposit?"},
    {kResVoidReservation, "Voulez-vous\rannuler la r\xE9servation?\nDo you want\rto void the reservation?"},
    {kResTicketDate, "Date\nDate"},
    {kResReservation, "R\xC9SERVATION\nRESERVATION"},
    {kResPeriod, "P\xE9riode\nPeriod"},
    {kResTable1142, "Table\nTable"},
    {kResTime1144, "Heure\nTime"},
    {kResWrongDate, "Mauvaise date\nWrong date"},
    {kResReservationNotFound, "R\xE9servation non trouv\xE9" "e\nReservation not found"},
    {kResDepositUsed, "D\xE9p\xF4t d\xE9j\xE0 utilis\xE9\rVoulez-vous\rle r\xE9utiliser?\nDeposit already used\rDo you want\rto re-use it?"},
    {kResUseDeposit, "D\xE9p\xF4t de %s\rRES: %.20s\nDeposit of %s\rRES: %.20s"},
    {kResNoDeposit, "Aucun d\xE9p\xF4t\rsur cette r\xE9servation\nNo deposit\ron this reservation"},
    {kResCommunicationError, "Erreur de communication\nCommunication error"},
    {kResRoom1237, "Chambre\nRoom"},
    {kResPersonsShort, "Nb pers.\nNb. pers."},
    {kResStartPart, "D\xE9" "but p\xE9riode\nStart fragment"},
    {kResEndPart, "Fin p\xE9riode\nEnd fragment"},
    {kResEnd, "Fin\nEnd"},
    {kResRoom1243, "Chambre\nRoom"},
    {kResMaxEnd, "Date fin max.\nMax. end date"},
    {kResChangeRoom, "Changer\rchambre\nChange\rroom"},
    {kResViaWeb, "Via le WEB\nVia the WEB"},
};
// Stops the build when a row is out of id order. The rows use named ids, so the order can't be
// seen here and a renumbered constant may force a row to move. Rows with equal wording stay
// separate because callers ask by id: kResStart1106 and kResStart1117 both read "Départ" and
// "Start". Equal English doesn't mean equal French either, as kResStartLabel is "Début" and
// kResStart1088 is "Démarrer", so merging rows by their English would lose a distinction.
static_assert(IsSortedById(kStrings));

} // namespace

// The array is private to this file, which lets the other string files use the name kStrings too;
// this object is the way to reach it from outside. It refers to the rows without copying them, and
// both array and literals live for the whole run, so nothing has to be freed. Taking the count
// from std::size keeps it right when rows are added or removed.
const ResourceStringTable g_agendaStrings = {kStrings, std::size(kStrings)};
