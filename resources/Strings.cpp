/*
 * Holds the frame's bilingual texts and answers lookups by id over the tables of every subsystem.
 * A lookup walks the list of tables, does a binary search in each and stops at the first match.
 * What comes back is the whole stored text, French first and then English, separated by newlines;
 * splitting it and filling in the printf-style fields is left to the caller. The data is constant,
 * so lookups change nothing and need no set-up call. The search relies on each table being sorted
 * by id.
 */
#include "resources/StringIds.h"
#include "resources/Strings.h"
#include "resources/StringTables.h"

#include <algorithm>
#include <iterator>

namespace {

// The frame's texts (application, display, widgets, link, configuration),
// sorted by id. Latin-1 bytes are written as escapes; a literal is split after
// an escape that a hex digit follows.
constexpr ResourceString kStrings[] = {
    {kResWindowsCeSocketsInitializationFailed, "Windows CE sockets initialization failed.\nWindows CE sockets initialization failed."},
    {kResByName, "Par le nom\nBy name"},
    {kResQuickService, "Service rapide\nQuick service"},
    {kResFunctions, "Fonctions\nFunctions"},
    {kResWaiterNumber, "Num\xE9ro de serveur=>\nWaiter number=>"},
    {kResInvalidTime, "HEURE INVALIDE!\nINVALID TIME!"},
    {kResVersion, "Ver %ld.%02ld\nRel %ld.%02ld"},
    {kResExit, "Sortir\nExit"},
    {kResPageBack, "<< PAGE\n<< PAGE"},
    {kResNextPage, "PAGE >>\nPAGE >>"},
    {kResWaiters, "Liste des serveurs\nWaiters listing"},
    {kResStation, "Caisse#%ld\nStation#%ld"},
    {kResAccessDenied, "Acc\xE8s refus\xE9!\nAccess denied!"},
    {kResTakeOutMode, "[POUR EMPORTER]\n[TAKE-OUT]"},
    {kResServiceMode, "[SERVICE]\n[SERVICE]"},
    {kResCashierMode, "[CAISSIER]\n[CASHIER]"},
    {kResDeliveryMode, "[LIVRAISON]\n[DELIVERY]"},
    {kResTableNumber, "Num\xE9ro de table=>\nTable number=>"},
    {kResTable, "Table\nTable"},
    {kResBarService, "Service bar\nBar service"},
    {kResDelivery, "Livraison\nDelivery"},
    {kResTakeOut, "Pour emporter\nTake out"},
    {kResInvoice, "Facture\nInvoice"},
    {kResMember, "Membre\nMember"},
    {kResRoomCheck, "V\xE9rifier chambre\nRoom check"},
    {kResCmd131, "CMD\nCMD"},
    {kResAutoExit, "Sortie auto\nAuto exit"},
    {kResGuestChooser, "Appuyez sur Cancel\nPress Cancel"},
    {kResBelongsTo, "Cette table appartient \xE0\r%s\nThis table belongs to\r%s"},
    {kResTablesList, "Liste tables\nTables list"},
    {kResInvalidData, "Donn\xE9"
          "e invalide\nInvalid data"},
    {kResChooseMode, "Choisir le mode=>\nSelect mode=>"},
    {kResListOf, "Liste %s\n%s  list"},
    {kResNoTables, "Vous n'avez pas\racc\xE8s aux tables\nYou don't have\raccess to tables"},
    {kResService, "Svc\nSvc"},
    {kResTakeOutVariant, "Pour emporter\nTake-Out"},
    {kResWarningLowBattery, "ATTENTION: PILE FAIBLE\nWARNING: LOW BATTERY"},
    {kResOk, "Ok\nOk"},
    {kResMessage, "Msg=>\nMsg=>"},
    {kResYes, "OUI\nYES"},
    {kResNo, "NON\nNO"},
    {kResPrintService, "IMPRIMER SERVICE=>\nPRINT SERVICE=>"},
    {kResReceipt, "Re\xE7u\nReceipt"},
    {kResInvoiceNumber, "Num\xE9ro de facture=>\nInvoice number=>"},
    {kResMonths, "Janvier\nFevrier\nMars\nAvril\nMai\nJuin\nJuillet\nAout\nSeptembre\nOctobre\nNovembre\nD"
          "ecembre\nJanuary\nFebruary\nMarch\nApril\nMay\nJune\nJuly\nAugust\nSeptember\nOctober\nN"
          "ovember\nDecember"},
    {kResWeekdays, "Dim.\nLun.\nMar.\nMer.\nJeu.\nVen.\nSam.\nSun.\nMon.\nTue.\nWed.\nThu.\nFri.\nSat."},
    {kResOrderEmpty, "Commande vide\nOrder empty"},
    {kResTip, "POURBOIRE\nTIP"},
    {kResYouHaveBeenServed, "VOUS AVEZ ETE SERVI\nYOU HAVE BEEN SERVED"},
    {kResQueueLane, "File attente\nQueue lane"},
    {kResNoTakeOut, "Vous n'avez pas\racc\xE8s aux %s\nYou don't have\raccess to %s"},
    {kResNoQuickService, "Vous n'avez pas\racc\xE8s au service rapide\nYou don't have\raccess to quick service"},
    {kResPaidTip, "Pourboire pay\xE9=>\nPaid tip=>"},
    {kResReferencePrompt, "R\xE9"
          "f=>\nRef=>"},
    {kResNone, "Aucun\nNone"},
    {kResAccept, "Accepte\nAccept"},
    {kResAmountPaidChange, "Montant pay\xE9 = %s\rRemise = %s\nAmount paid = %s\rChange = %s"},
    {kResIllegalData, "Donn\xE9"
          "e ill\xE9gale\nIllegal data"},
    {kResMinimumMaximum, "Minimum = %ld\rMaximum=%ld\nMinimum=%ld\rMaximum=%ld"},
    {kResTimeEntry, "Heure=>\nTime=>"},
    {kResTelephoneTitle, "T\xE9l\xE9phone=>\nTelephone=>"},
    {kResInvoiceNumber463, "Num\xE9ro de facture=>\nInvoice number=>"},
    {kResDeliveries464, "Livraisons\nDeliveries"},
    {kResNotPaid, "Non-pay\xE9\nNot paid"},
    {kResToDeliver, "A livrer\nTo deliver"},
    {kResSearchOrder, "Recherche commande\nSearch order"},
    {kResDispatch, "R\xE9partiteur\nDispatch"},
    {kResVoidNote, "Annulation\nVoid"},
    {kResLastNumber, "Dernier num\xE9ro\nLast number"},
    {kResDeliveries, "Livraisons\nDeliveries"},
    {kResVoidDelivery, "Annuller la livraison#%ld?\nVoid the delivery#%ld?"},
    {kResTimeClock, "Horodateur\nTime clock"},
    {kResCmdNumber, "Num\xE9ro CMD=>\nCMD number=>"},
    {kResSelectInvoice, "Choisir une facture\nSelect an invoice"},
    {kResInvoiceNotFound, "Facture introuvable\nInvoice not found"},
    {kResPriceLevelTitle, "Niveau de prix=>\nPrice level=>"},
    {kResNameEntry, "Nom=>\nName=>"},
    {kResYourChoice, "Votre choix?\nYour choice?"},
    {kResPagerNumber, "Num\xE9ro de pagette\nPager number"},
    {kResWorkstation, "Poste de travail\nWorkstation"},
    {kResRequisition, "R\xE9quisition\nRequisition"},
    {kResRequisitionTransfer, "Transfert de r\xE9quisition\nRequisition transfer"},
    {kResCashDrawerManagement, "Gestion de tiroir\nCash drawer management"},
    {kResIncome, "Revenu total\nTotal income"},
    {kResStartAmount, "Montant d'ouverture\nStart amount"},
    {kResEnableTablesFloorPlan, "Activer plan de table\nEnable tables floor plan"},
    {kResDisableTablesFloorPlan, "D\xE9sactiver plan de table\nDisable tables floor plan"},
    {kResOutOfSection, "Table hors section\nTable out of\ryour section"},
    {kResDepartment, "D\xE9partement\nDepartment"},
    {kResMode, "Mode\nMode"},
    {kResSalesAmount, "Montant des ventes\nSales amount"},
    {kResDaysBack, "Jour arri\xE8re\nDays back"},
    {kResGive, "Donner %s\r\xE0 %s?\nGive %s\rto %s?"},
    {kResUseYourId, "S.V.P. utilisez\rvotre identification\nPlease use\ryour ID."},
    {kResItemNotFound, "Item introuvable\nItem not found"},
    {kResConnectionError, "Erreur de connection\rau serveur Quorin\rVeuillez v\xE9rifier\rla connection "
           "S.V.P.\nError connecting\rto Quorin server\rPlease check\rthe connection"},
    {kResClosedStation, "Caisse ferm\xE9"
           "e\nClosed workstation"},
    {kResTx, "Tx\nTx"},
    {kResRentals, "Locations\nRentals"},
    {kResAgenda, "Agenda\nAgenda"},
    {kResNoChoice, "Aucun choix disponible\nNo available choice"},
    {kResNoContribDiscount, "Esc. non-imposable\nNo contrib. discount"},
    {kResWaitingForDrawer, "Attente du tiroir\nWaiting for cash drawer"},
    {kResInvoiceBelongs, "Facture appartient \xE0\r%s\nInvoice belong to\r%s"},
    {kResRunningBill, "Facture ouverte\nRunning bill"},
    {kResNoRunningBill, "Vous n'avez pas\racc\xE8s facture ouverte\nYou don't have\raccess running bill"},
    {kResSuggestedTip, "Pourboire sugg\xE9r\xE9\nSuggested tip"},
    {kResTicketGenerator, "G\xE9n\xE9rateur de billet\nTicket generator"},
    {kResInvalidTicket, "Billet invalide\nInvalid ticket"},
    {kResUsedTicket, "Billet utilis\xE9\nUsed ticket"},
    {kResExpiredTicket, "Billet expir\xE9\nExpired ticket"},
    {kResTicketNotInForce, "Billet non en vigueur\nTicket not in force"},
    {kResSalesRecorderModule, "Enregistreur de ventes\nSales recorder module"},
    {kResRequiredPercentage, "Pourcentage requis\nRequired percentage"},
    {kResAmountBeyondField, "Montant trop grand pour\r\xEAtre gard\xE9 au cent pr\xE8s\n"
                            "Amount too large to be\rkept to the cent"},
    {kResTipLine, "+ Pourboire %s\n+ Tip %s"},
    {kResRefundByMode, "Rembours\xE9 par mode:\nRefunded by mode:"},
    {kResRefundLeft, "Reste \xE0 rembourser %s\nLeft to refund %s"},
    {kResCommunicationErrorFatal, "Erreur de communication!\nCommunication error!"},
    {kResReachingServer, "Connexion... attendez svp\nConnecting... please wait"},
    {kResNotARunningBill, "Pas une facture\rouverte: table %ld\nNot a running\rbill: table %ld"},
    {kResTelephoneRow, "T\xE9l.\nPhone"},
    {kResStreetNumberRow, "Num\xE9ro\nNumber"},
    {kResAppartmentRow, "App.\nApt."},
    {kResPostalCodeRow, "Code p.\nPostal"},
    {kResBirthDateRow, "Naiss.\nBorn"},
};

// The comparison is strict, so a repeated id stops the build just as a misplaced one does. Order
// matters because the binary search discards half of the table at each step: with ids 10, 30, 20,
// a search for 20 that meets 30 first looks only to its left and never finds the entry. New rows
// therefore go in by the numeric value of their constant, not by name or topic. The check covers
// this file's table alone.
static_assert(IsSortedById(kStrings), "the string table must stay sorted by id");

// The list that both functions below work from. A new part has to be added here as well as
// declared in StringTables.h, or its texts are never found. It holds addresses rather than copies
// of the tables, since an address is known without running any code, whatever order the source
// files are initialised in. The order of the parts affects only how soon a text is found, as long
// as an id belongs to one part; if two parts shared an id, the earlier one here would win.
const ResourceStringTable* const kTables[] = {
    &g_frameStrings,  &g_catalogueStrings, &g_pricingStrings, &g_taxesStrings,
    &g_orderStrings,  &g_tablesStrings,    &g_billingStrings, &g_printingStrings,
    &g_staffStrings,  &g_paymentsStrings,  &g_managerStrings, &g_deliveryStrings,
    &g_agendaStrings, &g_inventoryStrings, &g_readingStrings,
};

} // namespace

// Makes the file-local array reachable from outside. A const object at namespace scope is normally
// private to its file; the extern declaration in StringTables.h is what gives this one external
// linkage, so that include has to stay. The count is taken from the array itself, so adding a row
// needs no change here.
const ResourceStringTable g_frameStrings = {kStrings, std::size(kStrings)};

// Gives callers the list itself, for walking every entry of every part. The number of tables is
// written through count, which must point to a valid size_t because it is not checked for null.
const ResourceStringTable* const* GetResourceStringTables(size_t* count) {
    *count = std::size(kTables);
    // The array decays to a pointer to its first element. It has static storage, so the pointer
    // stays valid for the whole run and the caller must not free it.
    return kTables;
}

// Returns the stored literal, not a copy, so callers must neither change nor free it. For kResYes
// the result is "OUI" and "YES" with a newline between them. An id that no table holds gives
// nullptr, which callers have to handle before using the text.
const char* FindResourceString(uint32_t id) {
    // The tables are tried one after another because nothing here records which ids a part covers.
    // A miss in one table says nothing about the next, so the loop goes on until a match or the
    // end of the list.
    for (const ResourceStringTable* table : kTables) {
        const ResourceString* begin = table->entries;
        // One past the last entry, so it may be compared but not read. For a table with a count of
        // 0 it equals begin, and the search returns it at once.
        const ResourceString* end = begin + table->count;
        const ResourceString* it =
            std::lower_bound(begin, end, id, [](const ResourceString& entry, uint32_t wanted) {
                // lower_bound passes the entry first and the wanted id second, which is why the
                // two parameters differ in type. The result is the first entry whose id is not
                // below the wanted one: among 10, 20 and 30, looking for 20 stops at 20, looking
                // for 25 stops at 30, and looking for 40 gives end.
                return entry.id < wanted;
            });
        // lower_bound finds a position, not a match, so the id still has to be compared: a search
        // for 25 that stopped at 30 is rejected here. The test against end must come first, since
        // end cannot be read.
        if (it != end && it->id == id)
            return it->text;
    }
    // Reached only after every table has been searched. Null keeps an unknown id distinct from an
    // entry whose text is empty.
    return nullptr;
}
