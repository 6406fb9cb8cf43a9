// The texts of the printing subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {
// Provides the words and ready-made blocks that go on printed slips, along with a few screen texts
// about printing. Most entries are short labels, but the separator and the training banner carry
// bracketed layout tags as ordinary characters, left for the printing side to interpret. Line ends
// in those blocks are written [CR][LF] because a real newline already divides French from English:
// one placed inside a block would cut the French half short. The array is checked for order and
// then exposed as one table.
constexpr ResourceString kStrings[] = {
    {kResQuantity, "Quantit\xE9\nQuantity"},
    {kResPrinterNotAccessible, "Imprimante non accessible\nPrinter not accessible"},
    {kResOpenReceipt, "Re\xE7u ouvert\nOpen receipt"},
    {kResAuthorizedBy, "Autoris\xE9 par\nAuthorized by"},
    // The separator line at the end of printouts: spaced dashes, one more in English.
    {kResSeparator, "[ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST][CR][LF]\n"
          "[ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST][CR][LF]"},
    {kResSeat, "Client\nSeat"},
    {kResReplacement, "**REMPLACEMENT**\n**REPLACEMENT**"},
    {kResTrainingThisIsNotAn, "[CENTER][MAXSIZE][ST]****************[/ST][/MAXSIZE][/"
          "CENTER][CR][LF][CENTER][MAXSIZE][ST]**ENTRAINEMENT**[/ST][/MAXSIZE][/"
          "CENTER][CR][LF][CENTER][MAXSIZE][ST]*CECI N'EST "
          "PAS*[/ST][/MAXSIZE][/CENTER][CR][LF][CENTER][MAXSIZE][ST]**UNE "
          "FACTURE***[/ST][/MAXSIZE][/CENTER][CR][LF][CENTER][MAXSIZE][ST]****************[/ST][/"
          "MAXSIZE][/CENTER][CR][LF]\n[CENTER][MAXSIZE][ST]****************[/ST][/MAXSIZE][/"
          "CENTER][CR][LF][CENTER][MAXSIZE][ST]****TRAINING****[/ST][/MAXSIZE][/"
          "CENTER][CR][LF][CENTER][MAXSIZE][ST]**THIS IS "
          "NOT***[/ST][/MAXSIZE][/CENTER][CR][LF][CENTER][MAXSIZE][ST]***AN "
          "INVOICE***[/ST][/MAXSIZE][/CENTER][CR][LF][CENTER][MAXSIZE][ST]****************[/ST][/"
          "MAXSIZE][/CENTER][CR][LF]"},
    {kResZone223, "ZONE\nZONE"},
    {kResDuplicate, "DUPLICATA\nDUPLICATE"},
    {kResTO, "EMP\nT-O"},
    {kResTbl, "TBL\nTBL"},
    {kResSeat227, "PLACE\nSEAT"},
    {kResAllSeats, "TOUTES LES PLACES\nALL SEATS"},
    {kResSubTotal, "SOUS-TOTAL\nSUB-TOTAL"},
    {kResSubTotal2, "SOUS-TOTAL#2\nSUB-TOTAL#2"},
    {kResConversions, "CONVERSIONS\nCONVERSIONS"},
    {kResRefundOf, "REMISE DE\nREFUND OF"},
    {kResGrandTotal237, "GRAND TOTAL\nGRAND TOTAL"},
    {kResName, "NOM\nNAME"},
    {kResBalanceBeforeThisCharge, "SOLDE (AVANT CETTE CHARGE)\nBALANCE (BEFORE THIS CHARGE)"},
    {kResDiscountAmountRemaining, "RABAIS RESTANT\nDISCOUNT AMOUNT REMAINING"},
    {kResBalanceAfterThisCharge, "SOLDE (APR\xC8S CETTE CHARGE)\nBALANCE (AFTER THIS CHARGE)"},
    {kResRoom, "CHAMBRE\nROOM"},
    {kResGuest, "INVIT\xC9\nGUEST"},
    {kResFolio247, "FOLIO\nFOLIO"},
    {kResCustomersCopy, "** COPIE DU CLIENT **\n** CUSTOMER'S COPY **"},
    {kResMerchantsCopy, "** COPIE DU MARCHAND **\n** MERCHANT'S COPY **"},
    {kResYouHaveSaved, "VOUS AVEZ \xC9"
          "CONOMIS\xC9\nYOU HAVE SAVED"},
    {kResCheck, "FACTURE #\nCHECK#"},
    {kResReceipt308, "RE\xC7U\nRECEIPT"},
    {kResFor, "POUR\nFOR"},
    {kResOrdersBeforeCoupon, "%ld COMMANDES AVANT COUPON\n%ld ORDERS BEFORE COUPON"},
    {kResWarningCouponPrinted, "ATTENTION: Coupon imprim\xE9\nWARNING: Coupon printed"},
    {kResComment, "Commentaire\nComment"},
    {kResHr, "h\nhr"},
    {kResRemainingPrepaid, "Pr\xE9pay\xE9 restant\nRemaining prepaid"},
    {kResPriceLevel, "Niveau de prix\nPrice level"},
    {kResProductSelection, "Choix du produit\nProduct selection"},
    {kResPrintQuestion, "Imprimer %s\rQt\xE9=%ld\nPrint %s\rQty=%ld"},
    {kResMinimumDate, "Date minimum :\nMinimum date:"},
    {kResInternalUse, "*USAGE INTERNE*\n*INTERNAL USE*"},
    {kResRemainingCreditAfterCharge, "CR\xC9"
           "DIT RESTANT (APR\xC8S CHARGE)\nREMAINING CREDIT (AFTER CHARGE)"},
    {kResCancelInvoice, "ANNULATION FACTURE\nCANCEL INVOICE"},
    {kResConsignment, "Consignation\nConsignment"},
    {kResConsignmentToggle, "Consi\rgnation\nConsign\rment"},
    {kResTaxMisconfigured, "Taxes mal configur\xE9"
           "es\nTax misconfigured"},
    {kResTransfer1407, "Transfert#%ld\nTransfer#%ld"},
    {kResTotalDue, "Total d\xFB\nTotal due"},
};
// The banner rows in kResTrainingThisIsNotAn are padded with stars to 16 characters, so they line
// up when centred: "**ENTRAINEMENT**" is 2 + 12 + 2 and "***AN INVOICE***" is 3 + 10 + 3. A
// reworded row needs its stars counted again. Its literal is cut at arbitrary points, even inside
// a tag such as "[/" "CENTER]", and the pieces join with nothing between them, so a space lost at
// a cut is lost in print.
static_assert(IsSortedById(kStrings));
} // namespace

// Entries with the same English are not interchangeable: kResSeat reads "Client" in French and
// kResSeat227 reads "PLACE", though both mean seat in English. Capitals A to F also extend a hex
// escape, hence the split in "CR\xC9" "DIT".
const ResourceStringTable g_printingStrings = {kStrings, std::size(kStrings)};
