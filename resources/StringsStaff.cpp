// The texts of the staff subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {115, "Mot de passe=>\nPassword=>"},
    {117, "Assign\xE9 \xE0 la caisse#%ld\nAssigned to workstation#%ld"},
    {132, "Vous n'avez pas point\xE9\nYou are not clocked in"},
    {133, "Vous devez faire votre d\xE9p\xF4t\nYou should make your deposit"},
    {144, "Vous devez ouvrir un tiroir\nYou should open a drawer"},
    {149, "Libre\nFree"},
    {150, "Entr\xE9"
          "e\nAppet."},
    {151, "Plat\nMeal"},
    {152, "Dessert\nDessert"},
    {153, "Factur\xE9\nBilled"},
    {176, "Non disponible\nNot available"},
    {244, "PAR\nBY"},
    {264, "RAISON\nREASON"},
    {327, "Nouvelle commande\nNew order"},
    {334, "Num\xE9ro d'employ\xE9=>\nEmployee number=>"},
    {336, "REPAS EMPLOY\xC9 POUR\nEMPLOYEE MEAL FOR"},
    {337, "\xC0 CONSERVER\nTO KEEP"},
    {441, "Rapport vide\nEmpty report"},
    {483, "Nou-\rveau\nNew"},
    {518, "Modifier\nModify"},
    {520, "Revoir\nReview"},
    {521, "Annuler\nVoid"},
    {523, "Confirmation du retour?\nReturn confirmation?"},
    {575, "Horodateur occup\xE9\nTime and attendance busy"},
    {576, "Horodateur ferm\xE9\nTime and attendance closed"},
    {577, "La carte de temps est pleine\nThe time card is full"},
    {578, "Nom: %s\rT\xE2"
          "che: %s\rVoulez-vous continuer?\nName: %s\rTask: %s\rDo you want to continue?"},
    {579, "Fin de pause\nCancel break"},
    {580, "Modifier\nEdit"},
    {581, "Effacer quart\nRemove shift"},
    {582, "%ld msg\n%ld msg"},
    {583, "Pause\nBreak"},
    {584, "Pointer\nPunch"},
    {585, "Carte temps\nTime card"},
    {586, "Effacer sortie\nRemove punch"},
    {587, "Choisir une pause\nSelect a break"},
    {588, "Entr\xE9"
          "e\nPunch-in"},
    {589, "Sortie\nPunch-out"},
    {590, "L'entr\xE9"
          "e est apr\xE8s la sortie\nPunch-in is later than punch-out"},
    {591, "Le quart existe d\xE9j\xE0\nShift already exist"},
    {593, "Choisir une raison\nSelect a reason"},
    {594, "Montant repas = %s\rVoulez-vous\reffacer le quart?\nMeal amount = %s\rDo you want "
          "to\rdelete the shift?"},
    {595, "Montant avance = %s\rVoulez-vous\reffacer le quart?\nCash advance amount = %s\rDo you "
          "want to\rdelete the shift?"},
    {596, "D\xE9"
          "but de pause \xE0 %s\nBreak starting at %s"},
    {597, "fin \xE0 %s\nending at %s"},
    {598, "Pause commenc\xE9"
          "e \xE0 %s\nBreak started at %s"},
    {599, "Pause\nBreak"},
    {600, "Avance\nCash advance"},
    {601, "Repas\nMeal charge"},
    {602, "Cumulatif\nCumulative"},
    {603, "Autre montant\nOther amount"},
    {604, "Horaire \xE0 %s\rVoulez-vous continuer?\nSchedule at %s\rDo you want to continue?"},
    {605, "Non pr\xE9vu \xE0 l'horaire\rVoulez-vous continuer?\nNot scheduled\rDo you want to "
          "continue?"},
    {606, "Dur\xE9"
          "e maximale\rdu quart d\xE9pass\xE9"
          "e\rVoulez-vous continuer?\nMaximum shift\rduration exceeded\rDo you want to continue?"},
    {607, "Le retour du livreur\rest obligatoire\nDriver's arrival\ris mandatory"},
    {608, "Erreur: il y a\rdes tables ouvertes\nError: There are\ropened tables"},
    {609, "Tables ouvertes\nOpened tables"},
    {610, "Liste des tables ouvertes par\nOpened tables list by"},
    {611, "Table\nTable"},
    {612, "\xC9tat\nStatus"},
    {613, "Employ\xE9\nEmployee"},
    {614, "Heure\nTime"},
    {615, "Pauses\nBreaks"},
    {616, "Copie de l'employ\xE9\nEmployee's copy"},
    {617, "Copie de l'administration\nAdministration's copy"},
    {619, "Messages\nMessages"},
    {620, "**Composer**\n**Compose**"},
    {621, "Re\xE7us\nInbox"},
    {622, "Envoy\xE9s\nSent messages"},
    {623, "Lu\nRead"},
    {625, "Sujet\nSubject"},
    {626, "Envoyer\nSend"},
    {627, "Destinataire\nDestination"},
    {669, "Employ\xE9s absents\nAbsent employees"},
    {670, "Employ\xE9s pr\xE9vus\nScheduled employees"},
    {671, "Employ\xE9s en pause\nOn break employees"},
    {672, "Employ\xE9s pr\xE9sents\nPresent employees"},
    {673, "Avance \xE0\nCash advance to"},
    {674, "D\xE9"
          "but\nBegin"},
    {675, "Non assign\xE9\nNot assigned"},
    {680, "Redirection\nRedirection"},
    {690, "Section\nSection"},
    {708, "Section bar\nBar section"},
    {789, "Tiroir\nDrawer"},
    {906, "Anglais\nEnglish"},
    {907, "Fran\xE7"
          "ais\nFrench"},
    {908, "Touche bar\nBar key"},
    {910, "Droitier\nRight hand"},
    {911, "Gaucher\nLeft hand"},
    {913, "Nom\nName"},
    {914, "Mot de passe\nPassword"},
    {1034, "De l\'employ\xE9=>\nFrom Employee=>"},
    {1035, "\xC0 l\'employ\xE9=>\nTo employee=>"},
    {1036, "Transfert de pourboire factur\xE9\nCharged tip transfer"},
    {1042, "Repassez la carte=>\nSwipe card again=>"},
    {1043, "Transaction non effectu\xE9"
           "e\nTransaction not done"},
    {1044, "D\xE9j\xE0 assign\xE9 \xE0\nAlready assigned to"},
    {1177, "Absents du jour\nDaily absents"},
    {1178, "Horaire du jour\nDaily schedule"},
    {1179, "Cartes de temps du jour\nDaily time cards"},
    // Four lines in French, so that each fits the message box.
    {1180, "Vous avez %ld\rnouveau(x) message(s)\rVoulez-vous\rle(s) lire?\nYou have %ld new "
           "message(s)\rDo you want\rto read it(them)?"},
    {1232, "Redirection\nRedirection"},
    {1272, "Confir-\rmation\nConfirm"},
    {1273, "Poste utilis\xE9\nUse w-station"},
    {1316, "Nom public\nPublic name"},
    {1320, "M\xE9t\xE9o (%.9s)=>\nTemp.(%.9s)=>"},
    {1421, "Utilisateur=>\nUsername=>"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_staffStrings = {kStrings, std::size(kStrings)};
