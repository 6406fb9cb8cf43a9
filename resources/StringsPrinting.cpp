// The texts of the printing subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {
constexpr ResourceString kStrings[] = {
    {187, "Quantit\xE9\nQuantity"},
    {196, "Imprimante non accessible\nPrinter not accessible"},
    {197, "Re\xE7u ouvert\nOpen receipt"},
    {202, "Autoris\xE9 par\nAuthorized by"},
    // The separator line at the end of printouts: spaced dashes, one more in English.
    {203, "[ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST][CR][LF]\n"
          "[ST]- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -[/ST][CR][LF]"},
    {214, "Client\nSeat"},
    {221, "**REMPLACEMENT**\n**REPLACEMENT**"},
    {222, "[CENTER][MAXSIZE][ST]****************[/ST][/MAXSIZE][/"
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
    {223, "ZONE\nZONE"},
    {224, "DUPLICATA\nDUPLICATE"},
    {225, "EMP\nT-O"},
    {226, "TBL\nTBL"},
    {227, "PLACE\nSEAT"},
    {228, "TOUTES LES PLACES\nALL SEATS"},
    {229, "SOUS-TOTAL\nSUB-TOTAL"},
    {230, "SOUS-TOTAL#2\nSUB-TOTAL#2"},
    {234, "CONVERSIONS\nCONVERSIONS"},
    {235, "REMISE DE\nREFUND OF"},
    {237, "GRAND TOTAL\nGRAND TOTAL"},
    {239, "NOM\nNAME"},
    {240, "SOLDE (AVANT CETTE CHARGE)\nBALANCE (BEFORE THIS CHARGE)"},
    {241, "RABAIS RESTANT\nDISCOUNT AMOUNT REMAINING"},
    {242, "SOLDE (APR\xC8S CETTE CHARGE)\nBALANCE (AFTER THIS CHARGE)"},
    {245, "CHAMBRE\nROOM"},
    {246, "INVIT\xC9\nGUEST"},
    {247, "FOLIO\nFOLIO"},
    {248, "** COPIE DU CLIENT **\n** CUSTOMER'S COPY **"},
    {249, "** COPIE DU MARCHAND **\n** MERCHANT'S COPY **"},
    {250, "VOUS AVEZ \xC9"
          "CONOMIS\xC9\nYOU HAVE SAVED"},
    {307, "FACTURE #\nCHECK#"},
    {308, "RE\xC7U\nRECEIPT"},
    {335, "POUR\nFOR"},
    {515, "%ld COMMANDES AVANT COUPON\n%ld ORDERS BEFORE COUPON"},
    {516, "ATTENTION: Coupon imprim\xE9\nWARNING: Coupon printed"},
    {790, "Commentaire\nComment"},
    {1090, "h\nhr"},
    {1164, "Pr\xE9pay\xE9 restant\nRemaining prepaid"},
    {1239, "Niveau de prix\nPrice level"},
    {1292, "Choix du produit\nProduct selection"},
    {1294, "Imprimer %s\rQt\xE9=%ld\nPrint %s\rQty=%ld"},
    {1298, "Date minimum :\nMinimum date:"},
    {1305, "*USAGE INTERNE*\n*INTERNAL USE*"},
    {1314, "CR\xC9"
           "DIT RESTANT (APR\xC8S CHARGE)\nREMAINING CREDIT (AFTER CHARGE)"},
    {1315, "ANNULATION FACTURE\nCANCEL INVOICE"},
    {1318, "Consignation\nConsignment"},
    {1319, "Consi\rgnation\nConsign\rment"},
    {1375, "Taxes mal configur\xE9"
           "es\nTax misconfigured"},
    {1407, "Transfert#%ld\nTransfer#%ld"},
    {1408, "Total d\xFB\nTotal due"},
};
static_assert(IsSortedById(kStrings));
} // namespace

const ResourceStringTable g_printingStrings = {kStrings, std::size(kStrings)};
