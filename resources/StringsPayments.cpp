// The texts of the payments subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Supplies the wording for room charges, member accounts, card batches, PINs, prepaid amounts and
// the questions asked about requests whose outcome is in doubt. The texts are plain data: a caller
// gets a French and an English half in one string, takes one of them and, where it holds
// conversions, formats it. The array is private to the file and reaches other code only through
// the table object at the end, after a compile-time check of its order.
constexpr ResourceString kStrings[] = {
    {kResRoomNumber, "Num\xE9ro de chambre=>\nRoom number=>"},
    {kResFrontDeskError, "Erreur de communication\ravec la r\xE9"
          "ception.\nCommunication error\rwith frontdesk."},
    {kResRoomNotAvailable, "Chambre non disponible\nRoom not available"},
    {kResRoomAvailable, "Chambre disponible\nRoom available"},
    {kResRoomTitle, "Chambre %s\nRoom number %s"},
    {kResChargeDone, "Chambre#%s\rcharge r\xE9ussie\nRoom#%s\rcharge successful"},
    {kResFolioNumber, "Num\xE9ro de folio=>\nFolio number=>"},
    {kResVoidDone, "Chambre#%s annulation\rr\xE9ussie\nRoom#%s charge void\rsuccessful"},
    {kResMemberCode, "Code membre=>\nMember code=>"},
    {kResConfirmBalance, "%s\rSOLDE: %s\r%s\n%s\rBALANCE: %s\r%s"},
    {kResAccessDenied319, "Acc\xE8s refus\xE9\nAccess denied"},
    {kResFieldSetupError, "Erreur de configuration\rdes champs PO\nPO field setup error"},
    {kResSearchList, "Recherche de membre\nMember search"},
    {kResName418, "Nom=>\nName=>"},
    {kResMemberFile, "Dossier membre\nMember file"},
    {kResFile, "Dossier\nFile"},
    {kResPayment, "Paiement\nPayment"},
    {kResPrintBalance, "Imprimer solde\nPrint balance"},
    {kResDetailedReport, "Rapport d\xE9taill\xE9\nDetailed report"},
    {kResSummary, "Rapport sommaire\nSummary report"},
    {kResInvoice425, "Facture\nInvoice"},
    {kResItemsSummary, "Sommaire articles\nItems summary"},
    {kResCodeLabel, "Code\nCode"},
    {kResNameLabel, "Nom\nName"},
    {kResAddressLabel, "Adresse\nAddress"},
    {kResCompany, "Compagnie\nCompany"},
    {kResEMail, "Courriel\nE-mail"},
    {kResWebPage, "Page web\nWeb page"},
    {kResCreditLimit, "Limite de cr\xE9"
          "dit\nCredit limit"},
    {kResComment434, "Commentaire\nComment"},
    {kResExpiration, "Expiration\nExpiration"},
    {kResCategory436, "Cat\xE9gorie\nCategory"},
    {kResReceiptTitle, "Re\xE7u de paiement\nPayment receipt"},
    {kResMemberNotFound, "Membre introuvable\nMember not found"},
    {kResInvoice443, "Facture\nInvoice"},
    {kResCharge, "Montant\nCharge"},
    {kResDateTime, "Date/Heure\nDate/Time"},
    {kResPayment446, "Paiement\nPayment"},
    {kResDeferred, "Diff\xE9r\xE9\nDeferred"},
    {kResInterest, "Int\xE9r\xEAts\nInterest"},
    {kResCleanUp, "Nettoyage\nClean-up"},
    {kResPhone, "T\xE9l\xE9phone\nPhone"},
    {kResPurchaseTotal, "Total achats\nPurchase total"},
    {kResDiscount452, "Escompte\nDiscount"},
    {kResTotalPaid, "Total pay\xE9\nTotal paid"},
    {kResStartBalance, "Solde de d\xE9part\nStart balance"},
    {kResTotalPayment, "Total paiement\nTotal payment"},
    {kResAccountBalance, "Solde du compte\nAccount balance"},
    {kResItemSummary, "Sommaire des articles\nItem summary"},
    {kResTooMany,
     "Trop de transactions\rUtilisez le zezazuzode\nToo many transactions\rUse the zezazuzode"},
    {kResTotalCharged, "Total factur\xE9\nTotal charged"},
    {kResGrade, "Grade\nGrade"},
    {kResChangeCode, "Voulez-vous changer\rle code de ce membre?\nDo you want to\rchange this member's code?"},
    {kResCategoryTitle, "Choix de la cat\xE9gorie\nCategory selection"},
    {kResRef808, "R\xE9"
          "f\nRef"},
    {kResCloseBatch, "Voulez-vous\rfermer le lot?\nDo you want\rto close the batch?"},
    {kResAuth, "Aut\nAut"},
    {kResInv, "Fact\nInv"},
    {kResWs, "PT\nWS"},
    {kResNonCompletedPreAut, "Pr\xE9-aut. non compl\xE9t\xE9"
          "es\nNon-completed pre-aut."},
    {kResInvalidDate, "Date invalide\nInvalid date"},
    {kResTransactionNotFound, "Transaction introuvable\nTransaction not found"},
    {kResIncomplete, "Pr\xE9-autorisations incompl\xE8tes\nIncompleted pre authorizations"},
    {kResPreAuthRef, "R\xE9"
           "f pr\xE9-aut=>\nPre-aut ref=>"},
    {kResBatchList, "Liste des transactions du lot\nBatch transactions list"},
    {kResNotCompleted, "Non compl\xE9t\xE9"
           "e\nNot completed"},
    {kResPrepaid, "Pr\xE9pay\xE9\nPrepaid"},
    {kResPrepaidTotal, "Total pr\xE9pay\xE9\nPrepaid total"},
    {kResPrepaidPayment, "Paiement pr\xE9pay\xE9\nPrepaid payment"},
    {kResPrepaidButton, "Pr\xE9\rpay\xE9\nPre\rpaid"},
    {kResPrepaidBalance, "Solde pr\xE9pay\xE9\nPrepaid balance"},
    {kResVoidRefund, "Annul. remboursement de\nVoid refund of"},
    {kResCreditCard, "Carte de cr\xE9"
           "dit\nCredit card"},
    {kResDebit, "Carte de d\xE9"
           "bit\nDebit card"},
    {kResBalance1200, "Solde\nBalance"},
    {kResPurchases1201, "Achats\nPurchases"},
    {kResReturns1202, "Retours\nReturns"},
    {kResBatchBalance, "Solde du lot\nBatch balance"},
    {kResAuthEntry, "Aut =>\nAuth =>"},
    {kResNoPosPad, "Pas de POSPAD\nNo POSPAD"},
    {kResUnsupported, "Transaction\rnon support\xE9"
           "e\nUnsupported\rtransaction"},
    {kResPinTitle, "NIP=>\nPIN=>"},
    {kResInvalidPin, "NIP invalide\nInvalide PIN"},
    {kResNewPin, "Nouveau NIP=>\nNew PIN=>"},
    {kResPinConfirm, "Conf. NIP=>\nPIN conf.=>"},
    {kResPinMismatch, "Erreur de confirmation du NIP\nPIN confirmation error"},
    {kResPinChange, "Changer NIP\nPIN change"},
    {kResPinNotConfirmed, "NIP non confirm\xE9\rContinuer?\nPIN not confirmed\rContinue?"},
    {kResPinObligatory, "NIP non programm\xE9\rmais obligatoire\nPIN not programmed\rbut obligatory"},
    {kResMacNotVerified, "MAC non v\xE9rifi\xE9\nMAC Not verified"},
    {kResHostTotal, "Total h\xF4te\nHost total"},
    {kResAdjustment1253, "Ajustement\nAdjustment"},
    {kResTerminal, "Terminal#%u\nTerminal#%u"},
    {kResObligatory, "%s obligatoire\n%s obligatory"},
    {kResBirthdate, "Date de naissance\nBirthdate"},
    {kResOtherStation, "Transaction\rPostes#%ld\nTransaction\rWorkstations#%ld"},
    {kResVoidAdd, "Annul. ajout de\nVoid add of"},
    {kResVoidActivation, "Annul. activation de\nVoid activation of"},
    {kResNoFidelityReturn,
     "Retour impossible\rsur carte de fid\xE9lit\xE9\nReturn is not possible\ron fidelity card"},
    {kResSelectPaymode, "Choisir le mode\nSelect paymode"},
    {kResOverLimit, "**Maximum d\xE9pass\xE9**\rVoulez-vous:\n**Maximum over exceeded**\rDo you want:"},
    {kResNoAnswerFromPaymentTerminal, "Aucune r\xE9ponse du terminal de paiement. Continuer d'attendre?\n"
           "No answer from the payment terminal. Keep waiting?"},
    {kResNoAnswerFromFrontDesk, "Aucune r\xE9ponse de la r\xE9"
           "ception. Continuer d'attendre?\n"
           "No answer from the front desk. Keep waiting?"},
    {kResNoAnswerFromServerKeep, "Aucune r\xE9ponse du serveur. Continuer d'attendre?\n"
           "No answer from the server. Keep waiting?"},
    {kResCardResultUnknown, "Carte: r\xE9sultat inconnu\rV\xE9rifier au terminal\ravant de red\xE9"
           "biter\n"
           "Card result unknown\rCheck the terminal\rbefore charging again"},
    {kResNotApproved, "Carte non approuv\xE9"
           "e\rsans raison donn\xE9"
           "e\nCard not approved\rno reason given"},
    {kResPendingApproved, "Carte approuv\xE9"
           "e\rpaiement gard\xE9\nCard approved\rpayment kept"},
    {kResPendingRefused, "Carte refus\xE9"
           "e\rpaiement retir\xE9\nCard refused\rpayment removed"},
    {kResPendingUnknown, "Demande de carte inconnue\rpaiement retir\xE9\rV\xE9rifier au terminal\n"
           "Card request unknown\rpayment removed\rCheck the terminal"},
    {kResJournalAskTerminal, "Demande rest\xE9"
           "e en suspens:\r%s %s %s\rLe terminal de paiement la montre-t-il faite?\n"
           "Request left in flight:\r%s %s %s\rDoes the payment terminal show it done?"},
    {kResJournalAskFrontDesk, "Charge rest\xE9"
           "e en suspens:\r%s %s chambre %s\rLa r\xE9"
           "ception la montre-t-elle faite?\n"
           "Charge left in flight:\r%s %s room %s\rDoes the front desk show it done?"},
    {kResJournalAskClub, "Charge rest\xE9"
           "e en suspens:\r%s %s %s\rLe compte du membre la montre-t-il faite?\n"
           "Charge left in flight:\r%s %s %s\rDoes the member's account show it done?"},
    {kResJournalCheckTerminal, "Demande rest\xE9"
           "e sans r\xE9ponse:\r%s %s %s\rV\xE9rifier au terminal de paiement\n"
           "Request left without its answer:\r%s %s %s\rCheck it on the payment terminal"},
    {kResJournalLoadWithoutPaidIn, "Carte cadeau %s: %s charg\xE9"
           "s\rsans leur entr\xE9"
           "e d'argent\rFaire l'entr\xE9"
           "e d'argent\n"
           "Gift card %s: %s loaded\rwithout its paid-in\rRecord the paid-in"},
    {kResJournalSaveNotSent, "Table#%ld ouverte \xE0 un autre poste\rsa derni\xE8re sauvegarde\rn'est pas renvoy\xE9"
           "e\n"
           "Table#%ld is open at another station\rits last save\ris not sent again"},
};
// Argument types matter as much as entry order, and this check does not cover them. kResTerminal
// prints with %u and needs an unsigned int, while kResOtherStation and kResJournalSaveNotSent use
// %ld and need a long. The three kResJournalAsk texts each take three strings, but
// kResJournalAskFrontDesk puts "chambre" or "room" before the third, so that argument must be the
// bare room. kResJournalLoadWithoutPaidIn takes two strings, the card and then the amount.
// Changing a conversion means changing it in both halves and at the callers.
static_assert(IsSortedById(kStrings));

} // namespace

// Some entries share their text under different ids, such as kResPayment with kResPayment446 and
// kResInvoice425 with kResInvoice443. They are separate on purpose of lookup: removing one as a
// duplicate would leave its id without a text in this table, and rewording one leaves the other as
// it was. The length follows the array by itself, so an entry added above is included here at
// once.
const ResourceStringTable g_paymentsStrings = {kStrings, std::size(kStrings)};
