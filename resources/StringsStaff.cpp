// The texts of the staff subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Each text is its French wording, one \n, then its English wording, so a wording breaks its own
// lines with \r and must not hold a further \n. Placeholders agree in number, order and type in
// both halves, so the same arguments fit either language: kResContinuePunchOut takes two strings,
// kResAssignedElsewhere one long. The %.9s of kResWeatherTitle prints at most nine bytes of its
// string. An escape swallows every hex digit after it: without the split in kResAppet, \xE9 and
// the following e would be read as the single escape \xE9e, too large for a char.
constexpr ResourceString kStrings[] = {
    {kResPassword, "Mot de passe=>\nPassword=>"},
    {kResAssignedElsewhere, "Assign\xE9 \xE0 la caisse#%ld\nAssigned to workstation#%ld"},
    {kResNotClockedIn, "Vous n'avez pas point\xE9\nYou are not clocked in"},
    {kResMakeDeposit, "Vous devez faire votre d\xE9p\xF4t\nYou should make your deposit"},
    {kResOpenDrawer, "Vous devez ouvrir un tiroir\nYou should open a drawer"},
    {kResFree, "Libre\nFree"},
    {kResAppet, "Entr\xE9"
          "e\nAppet."},
    {kResMeal, "Plat\nMeal"},
    {kResDessert, "Dessert\nDessert"},
    {kResBilled, "Factur\xE9\nBilled"},
    {kResNotAvailable, "Non disponible\nNot available"},
    {kResBy, "PAR\nBY"},
    {kResReason, "RAISON\nREASON"},
    {kResNewOrder, "Nouvelle commande\nNew order"},
    {kResEmployeeNumber, "Num\xE9ro d'employ\xE9=>\nEmployee number=>"},
    {kResMealFor, "REPAS EMPLOY\xC9 POUR\nEMPLOYEE MEAL FOR"},
    {kResToKeep, "\xC0 CONSERVER\nTO KEEP"},
    {kResEmptyReport, "Rapport vide\nEmpty report"},
    {kResNew, "Nou-\rveau\nNew"},
    {kResModify, "Modifier\nModify"},
    {kResReview, "Revoir\nReview"},
    {kResVoid521, "Annuler\nVoid"},
    {kResReturnConfirmation, "Confirmation du retour?\nReturn confirmation?"},
    {kResBusy, "Horodateur occup\xE9\nTime and attendance busy"},
    {kResClosed, "Horodateur ferm\xE9\nTime and attendance closed"},
    {kResTimeCardIsFull, "La carte de temps est pleine\nThe time card is full"},
    {kResContinuePunchOut, "Nom: %s\rT\xE2"
          "che: %s\rVoulez-vous continuer?\nName: %s\rTask: %s\rDo you want to continue?"},
    {kResCancelBreak, "Fin de pause\nCancel break"},
    {kResEdit, "Modifier\nEdit"},
    {kResRemoveShift, "Effacer quart\nRemove shift"},
    {kResMsg, "%ld msg\n%ld msg"},
    {kResBreak, "Pause\nBreak"},
    {kResPunch, "Pointer\nPunch"},
    {kResTimeCard, "Carte temps\nTime card"},
    {kResRemovePunch, "Effacer sortie\nRemove punch"},
    {kResSelectBreak, "Choisir une pause\nSelect a break"},
    {kResPunchIn, "Entr\xE9"
          "e\nPunch-in"},
    {kResPunchOut, "Sortie\nPunch-out"},
    {kResLaterThanOut, "L'entr\xE9"
          "e est apr\xE8s la sortie\nPunch-in is later than punch-out"},
    {kResShiftExists, "Le quart existe d\xE9j\xE0\nShift already exist"},
    {kResSelectReason, "Choisir une raison\nSelect a reason"},
    {kResMealAmount, "Montant repas = %s\rVoulez-vous\reffacer le quart?\nMeal amount = %s\rDo you want "
          "to\rdelete the shift?"},
    {kResCashAdvanceAmount, "Montant avance = %s\rVoulez-vous\reffacer le quart?\nCash advance amount = %s\rDo you "
          "want to\rdelete the shift?"},
    {kResBreakStarting, "D\xE9"
          "but de pause \xE0 %s\nBreak starting at %s"},
    {kResEndingAt, "fin \xE0 %s\nending at %s"},
    {kResBreakStarted, "Pause commenc\xE9"
          "e \xE0 %s\nBreak started at %s"},
    {kResBreak599, "Pause\nBreak"},
    {kResCashAdvance, "Avance\nCash advance"},
    {kResMealCharge, "Repas\nMeal charge"},
    {kResCumulative, "Cumulatif\nCumulative"},
    {kResOtherAmount, "Autre montant\nOther amount"},
    {kResScheduleAt, "Horaire \xE0 %s\rVoulez-vous continuer?\nSchedule at %s\rDo you want to continue?"},
    {kResNotScheduled, "Non pr\xE9vu \xE0 l'horaire\rVoulez-vous continuer?\nNot scheduled\rDo you want to "
          "continue?"},
    {kResMaximumShift, "Dur\xE9"
          "e maximale\rdu quart d\xE9pass\xE9"
          "e\rVoulez-vous continuer?\nMaximum shift\rduration exceeded\rDo you want to continue?"},
    {kResDriverArrival, "Le retour du livreur\rest obligatoire\nDriver's arrival\ris mandatory"},
    {kResOpenedTablesError, "Erreur: il y a\rdes tables ouvertes\nError: There are\ropened tables"},
    {kResOpenedTablesTitle, "Tables ouvertes\nOpened tables"},
    {kResOpenedTablesListBy, "Liste des tables ouvertes par\nOpened tables list by"},
    {kResTable611, "Table\nTable"},
    {kResStatus, "\xC9tat\nStatus"},
    {kResEmployee, "Employ\xE9\nEmployee"},
    {kResTime614, "Heure\nTime"},
    {kResBreaks, "Pauses\nBreaks"},
    {kResEmployeeCopy, "Copie de l'employ\xE9\nEmployee's copy"},
    {kResAdministrationCopy, "Copie de l'administration\nAdministration's copy"},
    {kResMessages, "Messages\nMessages"},
    {kResCompose, "**Composer**\n**Compose**"},
    {kResInbox, "Re\xE7us\nInbox"},
    {kResSent, "Envoy\xE9s\nSent messages"},
    {kResRead, "Lu\nRead"},
    {kResSubject, "Sujet\nSubject"},
    {kResSend626, "Envoyer\nSend"},
    {kResDestination, "Destinataire\nDestination"},
    {kResAbsentEmployees, "Employ\xE9s absents\nAbsent employees"},
    {kResScheduledEmployees, "Employ\xE9s pr\xE9vus\nScheduled employees"},
    {kResOnBreakEmployees, "Employ\xE9s en pause\nOn break employees"},
    {kResPresentEmployees, "Employ\xE9s pr\xE9sents\nPresent employees"},
    {kResAdvanceTo, "Avance \xE0\nCash advance to"},
    {kResBegin, "D\xE9"
          "but\nBegin"},
    {kResNotAssigned, "Non assign\xE9\nNot assigned"},
    {kResRedirection, "Redirection\nRedirection"},
    {kResSection, "Section\nSection"},
    {kResBarSection, "Section bar\nBar section"},
    {kResDrawer, "Tiroir\nDrawer"},
    {kResEnglish, "Anglais\nEnglish"},
    {kResFrench, "Fran\xE7"
          "ais\nFrench"},
    {kResBarKey, "Touche bar\nBar key"},
    {kResRightHand, "Droitier\nRight hand"},
    {kResLeftHand, "Gaucher\nLeft hand"},
    {kResName913, "Nom\nName"},
    {kResPasswordLabel, "Mot de passe\nPassword"},
    {kResFromEmployee, "De l\'employ\xE9=>\nFrom Employee=>"},
    {kResToEmployee, "\xC0 l\'employ\xE9=>\nTo employee=>"},
    {kResTipTransfer, "Transfert de pourboire factur\xE9\nCharged tip transfer"},
    {kResSwipeAgain, "Repassez la carte=>\nSwipe card again=>"},
    {kResNotDone, "Transaction non effectu\xE9"
           "e\nTransaction not done"},
    {kResAlreadyAssignedTo, "D\xE9j\xE0 assign\xE9 \xE0\nAlready assigned to"},
    {kResDailyAbsents, "Absents du jour\nDaily absents"},
    {kResDailySchedule, "Horaire du jour\nDaily schedule"},
    {kResDailyTimeCards, "Cartes de temps du jour\nDaily time cards"},
    // Four lines in French, so that each fits the message box.
    {kResNewMessages, "Vous avez %ld\rnouveau(x) message(s)\rVoulez-vous\rle(s) lire?\nYou have %ld new "
           "message(s)\rDo you want\rto read it(them)?"},
    {kResRedirectionButton, "Redirection\nRedirection"},
    {kResConfirm, "Confir-\rmation\nConfirm"},
    {kResUseStation, "Poste utilis\xE9\nUse w-station"},
    {kResPublicName, "Nom public\nPublic name"},
    {kResWeatherTitle, "M\xE9t\xE9o (%.9s)=>\nTemp.(%.9s)=>"},
    {kResUserName, "Utilisateur=>\nUsername=>"},
};
// The check runs while compiling, so a row put out of id order stops the build. What counts is the
// value of the id constant, not its name, wording or subject: kResBreak stands among the punch
// texts and kResBreak599 well below it, though both read Pause and Break. Rows that look alike are
// not duplicates to merge, as each id needs its own: "Modifier" is Modify under kResModify but
// Edit under kResEdit, and "Entrée" is Appet. or Punch-in. The array has to stay constexpr, since
// a static_assert cannot read a table filled at run time.
static_assert(IsSortedById(kStrings));

} // namespace

// Pairs the first row with the number of rows, which is how code outside this file reaches the
// texts, kStrings itself being hidden by the unnamed namespace. The rows have static storage, so
// the pointer holds for the whole run and nothing is to be freed. std::size takes the count from
// the array type, in rows and not in bytes, so a new row is counted without an edit here. A const
// at namespace scope stays private to its file unless an extern declaration comes before it, so
// the include that brings that declaration must remain.
const ResourceStringTable g_staffStrings = {kStrings, std::size(kStrings)};
