// The texts of the billing subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Holds the bilingual wording for invoices, payments, discounts, cards and prepaid amounts, as
// constant rows that the table object at the end exposes by id. The placeholders here are %s, so
// an amount has to be turned into text before it is put into a message. Where a text has a
// placeholder it stands once in each language half, and a change to one half must be made in the
// other. Words that are alike in both languages, such as "TOTAL", are still written twice, since
// the part after the line feed is the English text.
constexpr ResourceString kStrings[] = {
    {kResGuestNumber, "Num\xE9ro de client=>\nGuest number=>"},
    {kResAmount, "Montant\nAmount"},
    {kResDiscount, "ESCOMPTE\nDISCOUNT"},
    {kResTotal, "TOTAL\nTOTAL"},
    {kResCode, "CODE\nCODE"},
    {kResNoCharge, "GRATUIT\nNO CHARGE"},
    {kResMemberCharge, "Charge\rmembre\nMember\rcharge"},
    {kResRoomCharge, "Charge\rchambre\nRoom\rcharge"},
    {kResEmployeeMeal, "Repas\remploy\xE9\nEmployee\rmeal"},
    {kResAllCash, "Tous\rcomptant\nAll\rcash"},
    {kResDiscounts, "Escom\rptes\nDis\rcounts"},
    {kResSkip, "Passer\nSkip"},
    {kResCancelPayment, "Annuler\rpaiement\nCancel\rpayment"},
    {kResReprint, "R\xE9-\rimprimer\nReprint"},
    {kResSegment, "Segment\nSegment"},
    {kResTransfer, "Trans\rfert\nTrans\rfer"},
    {kResAssignMember, "Assigner\rmembre\nAssign\rmember"},
    {kResDeposit, "D\xE9p\xF4t\nDeposit"},
    {kResTip282, "Pour\rboire\nTip"},
    {kResBalanceDue, "RESTE\nBALANCE"},
    {kResSubtotal, "S-TOTAL\nS-TOTAL"},
    {kResSubtotal2, "S-TOTAL#2\nS-TOTAL#2"},
    {kResMustBalance, "Vous devez\rbalancer\rla facture\nYou must balance\rthe invoice"},
    {kResAmountPaid, "Montant pay\xE9=>\nAmount paid=>"},
    {kResComplete, "Compl\xE9ter\nComplete"},
    {kResTransferPaymentQuestion, "D\xE9sirez-vous\rtransf\xE9rer\rle paiement\nDo you want\rto transfer\rthe payment"},
    {kResCard293, "# Carte=>\nCard #=>"},
    {kResInvalidCode, "Code invalide\nInvalid code"},
    {kResExpiryPrompt, "Expiration (MMAA)=>\nExpiration (MMYY)=>"},
    {kResExpired, "Carte p\xE9rim\xE9"
          "e\nExpired card"},
    {kResExp, "Exp\nExp"},
    {kResNotFoundSimple, "Transaction introuvable\nTransaction not found"},
    {kResReferenceButton, "R\xE9"
          "f\nRef"},
    {kResClient, "Client\nClient"},
    {kResRoomTicket, "Chambre\nRoom"},
    {kResFolio, "Folio\nFolio"},
    {kResPrintReceipt, "Touchez \"OUI\"\rpour imprimer\run re\xE7u\nTouch \"YES\" to\rprint a receipt"},
    {kResVoidCharge, "Annul. charge\nVoid charge"},
    {kResChargeDenied, "Charge refus\xE9"
          "e\nCharge denied"},
    {kResCreditExceeded, "Marge de cr\xE9"
          "dit\rd\xE9pass\xE9"
          "e\rCr\xE9"
          "dit disponible\r= %s\nAccount too\relevated\rAvailable credit\r= %s"},
    {kResInterrupted, "Transaction interrompue\nInterrupted transaction"},
    {kResRoomQuestion, "D\xE9sirez-vous la\rcharge \xE0 la chambre?\nDo you want\ra room charge?"},
    {kResMemberQuestion, "D\xE9sirez-vous la\rcharge au membre?\nDo you want\ra member charge?"},
    {kResTipSelection, "S\xE9lection du pourboire\nTip selection"},
    {kResSegmentSelection, "S\xE9lection du segment\nSegment selection"},
    {kResDiscountSelection, "S\xE9lection de l'escompte\nDiscount selection"},
    {kResDiscountPercent, "Pourcent escompte=>\nDiscount percent=>"},
    {kResDiscountAmount, "Montant escompte=>\nDiscount amount=>"},
    {kResDiscountPerItem, "Escompte par item\nDiscount per item"},
    {kResChangeMember, "Changer de membre?\nChange member?"},
    {kResMealQuestion, "D\xE9sirez-vous\rla charge employ\xE9\nDo you want\rthe employee charge?"},
    {kResNewTable, "Nouveau num\xE9ro table=>\nNew table number=>"},
    {kResCardNumber, "Num\xE9ro de carte=>\nCard number=>"},
    {kResCardExists, "Transaction E.F.T. existe\nE.F.T. transaction exist"},
    {kResInternalError, "Erreur interne\nInternal error"},
    {kResPaidInTitle, "ENCAISSE\nPAID IN"},
    {kResRef400, "REF\nREF"},
    {kResPaidInMode, "ENCAISSER\nPAID IN"},
    {kResReferenceExists, "R\xE9"
          "f\xE9rence existe\nReference exist"},
    {kResPaidIn, "Encaisse\nPaid-in"},
    {kResNegative, "N\xE9gatif\nNegative"},
    {kResPaidOut, "DEBOURSE\nPAID-OUT"},
    {kResRef407, "REF\nREF"},
    {kResBalance, "Solde\nBalance"},
    {kResMemberAccount, "Compte membre\nMember account"},
    {kResTelephone, "T\xE9l\xE9phone\nTelephone"},
    {kResAdjustPayment, "Ajuster\rPaiement\nAdjust\rPayment"},
    {kResMinimum, "Minimum\nMinimum"},
    {kResMinimumAmount, "Montant minimum=%s\nMinimum amount=%s"},
    {kResNoClosedInvoice, "Aucune facture ferm\xE9"
          "e\nNo closed invoice"},
    {kResNoQueueLane, "Aucune file d\'attente\nNo queue lane"},
    {kResMandatoryMember, "Membre obligatoire\nMandatory member"},
    {kResPaymentTransfer, "Transfert de paiement\nPayment transfer"},
    {kResTransferFrom, "Transfert de paiement DE (-)\nPayment transfer FROM (-)"},
    {kResTransferTo, "Transfert de paiement A (+)\nPayment transfer TO (+)"},
    {kResCardBalance, "Solde\nBalance"},
    {kResSwipeCard, "Passez la carte=>\nSwipe card=>"},
    {kResRefund, "Remboursement\nRefund"},
    {kResMaximumExceeded, "Montant maximal d\xE9pass\xE9\nMaximum amount exceeded"},
    {kResReservationDeposit, "D\xE9p\xF4t r\xE9servation\nReservation deposit"},
    {kResAcceptablePrepaid, "Montant pr\xE9pay\xE9\radmissible=%s\rD\xE9sirez-vous\rl'appliquer?\n"
           "Acceptable prepaid\ramount=%s\rDo you want\rto apply it?"},
    {kResVoidPrepaid, "Annulation charge\rpr\xE9pay\xE9 de\nVoid prepaid\rcharge of"},
    {kResMemberPrepaid, "Pr\xE9pay\xE9 membre\nMember's prepaid"},
    {kResReservationNumber, "# R\xE9servation =>\nReservation # =>"},
    {kResTel1204, "T\xE9l.\nTel."},
    {kResPrepaidTransfer, "Transfert pr\xE9pay\xE9:\nPrepaid transfer:"},
    {kResAmount1247, "Montant=>\nAmount=>"},
    {kResGiftCard, "SmartCard (Carte cadeau)\nSmartCard (gift card)"},
    {kResOrderMode, "Retour client\nOrder mode"},
    {kResReferenceUsed, "R\xE9"
           "f\xE9rence utilis\xE9"
           "e\nReference used"},
    {kResRedistributed, "Redistribu\xE9"
           "e\nRedistributed"},
    {kResInternalCopy, "Copie interne\nInternal copy"},
    {kResSmartCardExists, "Trx SmartCard existe\nSmartCard trx exist"},
    {kResFidelityAssigned, "Fidelit\xE9 d\xE9j\xE0 assign\xE9\nFidelity already assigned"},
    {kResFidelityCard, "Carte de fidelit\xE9=>\nFidelity card=>"},
    {kResFidelity, "Fidelit\xE9\nFidelity"},
    {kResCancelled, "Annul\xE9"
           "e\nCancelled"},
    {kResAvailablePrepaid, "Montant pr\xE9pay\xE9\rdisponible=%s\rD\xE9sirez-vous\rl'utiliser?\n"
           "Available prepaid\ramount=%s\rDo you want\rto use it?"},
    {kResNoGuest, "Le client n\'existe pas\rsur cette table\nThe guest does not\rexist on this table"},
    {kResGuestHasTransfer,
     "Le client a deja un\rtransfert de paiement\nThe guest already have\ra payment transfer"},
    {kResNoLinkedItem, "Le client n\'as pas\rd\'item li\xE9\nThe guest does not\rhave linked item"},
    {kResPromoAssigned, "Promo d\xE9j\xE0 assign\xE9"
           "e\nPromo already assigned"},
    {kResPromoCard, "Carte promo\nPromo card"},
};
// Checks the id order at compile time, which works because the array is constexpr. A row may span
// several source lines: the pieces have no comma between them and form one text. In
// kResCreditExceeded four pieces join into "Marge de crédit", "dépassée", "Crédit disponible", "=
// %s", then the line feed and four English lines. The cuts after \xE9 are needed because \x takes
// in as many hex digits as follow: without the cut, the d of "dit" would become part of the
// character code.
static_assert(IsSortedById(kStrings));

} // namespace

// Publishes the rows with their count, which the compiler works out from the array. Near-equal
// texts in it are distinct entries and shouldn't be folded together: kResAmount is "Montant" while
// kResAmount1247 is "Montant=>", and kResPaidInTitle, kResPaidInMode and kResPaidIn differ in
// French form, capitals or hyphen. The trailing "=>" is part of the stored text, so code that
// shows such a prompt gets the arrow with it and needn't add one.
const ResourceStringTable g_billingStrings = {kStrings, std::size(kStrings)};
