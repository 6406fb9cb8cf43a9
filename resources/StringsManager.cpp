// The texts of the manager subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringIds.h"
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Supplies the bilingual wording for the manager's work: deposits, cash drawers, shift and day
// closing, tips, teams, readings and reports. The table object at the end exposes the rows by id.
// Mixed placeholders make argument order matter: kResTransferTableTo needs a long and then a
// string, so 12 and "BAR" give "Transfer table#12", a line break and "to BAR".
// kResMealAmountForPaidBy takes three strings, the amount, the person it is for and the payer, and
// swapping them would still compile. kResPayrollPercent has bare percent signs and must not be
// used as a format.
constexpr ResourceString kStrings[] = {
    {kResRemainingTotal, "TOTAL RESTANT\nREMAINING TOTAL"},
    {kResSeat283, "Client\nSeat"},
    {kResTransferTableTo, "Transf\xE9rer la table#%ld\r\xE0 %s\nTransfer table#%ld\rto %s"},
    {kResEmployeeTransfer, "Transfert d'employ\xE9\nEmployee transfer"},
    {kResMenuItems, "Articles du menu\nMenu items"},
    {kResVoidTable, "Voulez-vous\rannuler la table#%ld\nDo you want\rto void table#%ld"},
    {kResStartTable, "Table de d\xE9part\nStart table"},
    {kResTableWith, "Table#%ld avec\nTable#%ld with"},
    {kResReviewInvoices, "Revoir les factures\nReview invoices"},
    {kResEmployeeInvoices, "Factures de l'employ\xE9\nEmployee invoices"},
    {kResDayInvoices, "Factures du jour\nDay invoices"},
    {kResPaidIn645, "Entr\xE9"
          "e d'argent\nPaid-in"},
    {kResPaidOut646, "Sortie d'argent\nPaid-out"},
    {kResSpecialFunctions, "Fonctions sp\xE9"
          "ciales\nSpecial functions"},
    {kResOpenDrawer648, "Ouvrir le tiroir\nOpen the drawer"},
    {kResTablesStatus, "\xC9tat des tables\nTables status"},
    {kResBatchQuestion, "Commander les tables suivantes?\nOrder the following tables?"},
    {kResAmountTitle, "Montant du d\xE9p\xF4t=>\nDeposit amount=>"},
    {kResQuestion, "Montant d\xE9pos\xE9=%s\rpour %s\nDeposited amount=%s\rfor %s"},
    {kResEmployeeDeposit, "D\xE9p\xF4t d'employ\xE9\nEmployee deposit"},
    {kResPayingEmployee, "Employ\xE9 payeur=>\nPaying employee=>"},
    {kResForWho662, "Pour qui=>\nFor who=>"},
    {kResMealAmountForPaidBy, "Montant du repas=%s\rpour %s\rPay\xE9 par %s\nMeal amount=%s\rfor %s\rPaid by %s"},
    {kResMealAmount664, "Montant du repas=>\nMeal amount=>"},
    {kResAdvanceAmountForPaidBy, "Montant de l'avance=%s\rpour %s\rPay\xE9 par %s\nAdvance amount=%s\rfor %s\rPaid by %s"},
    {kResAdvanceAmount, "Montant de l'avance=>\nAdvance amount=>"},
    {kResCashAdvance667, "Avance de fonds\nCash advance"},
    {kResMealCharge668, "Repas d'employ\xE9\nMeal charge"},
    {kResOperatorDesignator, "Op\xE9rateur/D\xE9signateur\nOperator/Designator"},
    {kResWorkstationsDepartment, "D\xE9partement de la caisse\nWorkstation's department"},
    {kResTeamOperator, "Op\xE9rateur d'\xE9quipe\nTeam operator"},
    {kResDepartmentQuestion,
     "Voulez-vous\rassigner votre d\xE9partement\r\xE0 cette caisse?\r(D\xE9partement#%ld)\nDo you "
     "want to\rassign your department\rto this workstation?\r(Department#%ld)"},
    {kResTeam, "Equipe\nTeam"},
    {kResLastTeam, "Derni\xE8re \xE9quipe\nLast team"},
    {kResAddEmployee, "Ajouter employ\xE9\nAdd employee"},
    {kResUseLastTeam, "Utiliser la derni\xE8re \xE9quipe?\nUse last team?"},
    {kResRemove, "D\xE9sirez-vous enlever %s?\nDo you want to remove %s?"},
    {kResAssignFailed, "Assignation \xE9" "chou\xE9" "e\nAssignation failed"},
    {kResBeverageControl, "Contr\xF4le des boissons\nBeverage control"},
    {kResComparisonReport, "Rapport comparatif\nComparison report"},
    {kResCloseBarShift, "Fermer le quart du bar\nClose bar shift"},
    {kResBarOperator, "Op\xE9rateur du bar\nBar operator"},
    {kResSectionQuestion, "Num\xE9ro de section\nSection number"},
    {kResEmployee711, "Employ\xE9\nEmployee"},
    {kResInventoryItem, "Article d'inventaire\nInventory item"},
    {kResInventoryReceipt, "Re\xE7u d'inventaire\nInventory receipt"},
    {kResInventoryBalance, "Balance d'inventaire\nInventory balance"},
    {kResInterLocationTransfer, "Transfert entre emplacements\nInter-location transfer"},
    {kResDeliveryFunctions, "Fonctions de livraison\nDelivery functions"},
    {kResDispatchConfiguration, "Configuration de la r\xE9partition\nDispatch configuration"},
    {kResStartCancellation, "Annulation du d\xE9part\nStart cancellation"},
    {kResCleanUpDispatch, "Nettoyer la r\xE9partition\nClean-up the dispatch"},
    {kResCashIn, "Encaisser un d\xE9p\xF4t\nCash-in a deposit"},
    {kResMakeDeposit781, "Faire un d\xE9p\xF4t\nMake a deposit"},
    {kResDepositsReport, "Rapport des d\xE9p\xF4ts\nDeposits report"},
    {kResStartCashDrawer, "Ouvrir le tiroir-caisse\nStart cash drawer"},
    {kResCloseCashDrawer, "Fermer le tiroir-caisse\nClose cash drawer"},
    {kResEditDeposit, "Modifier un d\xE9p\xF4t\nEdit a deposit"},
    {kResDrawerNumber, "Num\xE9ro de tiroir=>\nDrawer number=>"},
    {kResOwnedBy, "Ce tiroir appartient \xE0 %s\nThis drawer is owned by %s"},
    {kResAlreadyOpened, "Vous avez ouvert\rle tiroir#%ld\nYou already opened\rdrawer#%ld"},
    {kResCashier, "Caissier\nCashier"},
    {kResLastAmount, "Dernier montant\nLast amount"},
    {kResInactive, "Tiroir inactif\nInactive drawer"},
    {kResDrawerContains, "Le tiroir#%ld\r contient-il %s?\nDo drawer#%ld\rcontains %s?"},
    {kResInDrawer, "Montant en tiroir\nAmount in drawer"},
    {kResWitness, "T\xE9moin\nWitness"},
    {kResAnotherCopy, "D\xE9sirez-vous\rune autre copie?\nDo you want\ranother copy?"},
    {kResStart798, "Ouverture\nStart"},
    {kResClose799, "Fermeture\nClose"},
    {kResOnStation, "Etes-vous sur votre caisse?\nAre you on your workstation?"},
    {kResYouMustCloseYourSales, "Vous devez fermer\rvotre caisse avant\nYou must close\ryour sales shift before"},
    {kResDepositContains, "Le d\xE9p\xF4t contient-il %s?\nDo deposit contains %s?"},
    {kResVoidQuestion, "D\xE9sirez-vous\rannuler le d\xE9p\xF4t?\nDo you want\rto void deposit?"},
    {kResAdjustment, "Ajustement\nAdjustment"},
    {kResDepositAmount, "Montant du d\xE9p\xF4t\nDeposit amount"},
    {kResDepositNumber, "Num\xE9ro de d\xE9p\xF4t=>\nDeposit number=>"},
    {kResPrintDeposits, "D\xE9sirez-vous imprimer\rles d\xE9p\xF4ts?\nDo you want to\rprint deposits?"},
    {kResDepositsList, "Liste des d\xE9p\xF4ts\nDeposits list"},
    {kResTransactions, "Transactions\nTransactions"},
    {kResDepositCount, "Nombre de d\xE9p\xF4ts\nNumber of deposits"},
    {kResWithoutDeposit, "Employ\xE9 sans d\xE9p\xF4t.\rD\xE9sirez-vous\rcontinuer?\nEmployee without deposit.\rDo you want\rto continue?"},
    {kResCashInSelf, "Vous ne pouvez\rvous encaisser!\nYou can't\rcash-in yourself"},
    {kResDepositIsOutOfBalance, "Le d\xE9p\xF4t ne balance pas!\nThe deposit is\rout of balance"},
    {kResCashInNumber, "Encaisse#\nCash-in#"},
    {kResCannotCashIn, "Impossible d'encaisser\rcet employ\xE9\nCan't cash-in\rthis employee"},
    {kResPosInventory, "Inventaire PDV\nPOS Inventory"},
    {kResByPluCode, "Par code PLU\nBy PLU code"},
    {kResBySearching, "Par recherche\nBy searching"},
    {kResDepositsTotal, "Total des d\xE9p\xF4ts\nDeposits total"},
    {kResExpected, "Montant pr\xE9vu\nExpected amount"},
    {kResSystemFunctions, "Fonctions syst\xE8me\nSystem functions"},
    {kResReloadData, "Recharger les donn\xE9"
          "es\nReload data"},
    {kResReloadQuestion, "Voulez-vous\rrecharger les donn\xE9"
          "es?\nDo you want\rto reload data?"},
    {kResReloadTablesFloorPlan, "Recharger le plan des tables\nReload tables floor plan"},
    {kResChangeTableFloorPlan, "Changer le plan des tables\nChange table floor plan"},
    {kResChangeTableSection, "Changer la section\nChange table section"},
    {kResAssignTableSections, "Assigner les sections\nAssign table sections"},
    {kResUnAssignTableSections, "D\xE9sassigner les sections\nUn-assign table sections"},
    {kResSalesItem856, "Article de vente\nSales item"},
    {kResEmployee912, "Employ\xE9\nEmployee"},
    {kResEmployeesFile, "Fichier des employ\xE9s\nEmployees file"},
    {kResErrorReadingBeveragesControl, "Erreur de lecture du\rcontr\xF4le des boissons\nError reading the\rbeverages control"},
    {kResError, "Erreur pendant la\rproc\xE9"
          "dure de fin de journ\xE9"
          "e\nError while performing\rend of day procedure"},
    {kResNoDay, "Aucune journ\xE9"
          "e \xE0 fermer\nThere is no day to close"},
    {kResThereAreOpenedBatchs, "Il y a des lots ouverts\nThere are opened batchs"},
    {kResThereAreOpenedDrawers, "Il y a des tiroirs ouverts\nThere are opened drawers"},
    {kResOpenShifts, "Il y a des quarts ouverts\rVoulez-vous\rfermer les quarts?\nThere are opened shifts\rDo you want\rto close shifts?"},
    {kResThereAreOpenedTables, "Il y a des tables ouvertes\nThere are opened tables"},
    {kResThereAreUncashedDeposits, "Il y a des d\xE9p\xF4ts\rnon encaiss\xE9s\nThere are\runcashed deposits"},
    {kResDone, "Fin de journ\xE9"
          "e effectu\xE9"
          "e\nEnd of day performed"},
    {kResEndOfDay, "Proc\xE9"
          "dure de fin de journ\xE9"
          "e\nEnd of day procedure"},
    {kResPerformEndOfDayQuestion, "Voulez-vous\reffectuer la\rfin de journ\xE9"
          "e?\nDo you want\rto perform\rend of day procedure?"},
    {kResOneMoment, "Un moment svp...\nOne moment please..."},
    {kResCloseSalesShift, "Fermer le quart de ventes\nClose sales shift"},
    {kResReadingTitle, "Lecture\nReading"},
    {kResCumulativeReading, "Lecture cumulative\nCumulative reading"},
    {kResCumulativeReadingOnScreen, "Lecture cumulative \xE0 l'\xE9"
          "cran\nCumulative reading on screen"},
    {kResEmployeeReading, "Lecture d'employ\xE9\nEmployee reading"},
    {kResGlobalReading, "Lecture globale\nGlobal reading"},
    {kResVerifySalesShift, "V\xE9rifier le quart de ventes\nVerify sales shift"},
    {kResVerifySalesShiftOnScreen, "V\xE9rifier le quart \xE0 l'\xE9"
          "cran\nVerify sales shift on screen"},
    {kResCumulative940, "Cumulatif\nCumulative"},
    {kResIncompletePreAuth, "Il y a des\rpr\xE9-autorisations incompl\xE8tes\nThere are\rincomplete pre-authorisation"},
    {kResReadingBack, "Lecture pr\xE9"
          "c\xE9"
          "dente\nReading back"},
    {kResSalesAmountQuestion, "Le montant des ventes\rest %s?\nThe sales amount\ris %s?"},
    {kResTipDeclarationMandatory, "D\xE9"
          "claration des pourboires\robligatoire\nTip declaration\rmandatory"},
    {kResThereArePendingInvoicesIn, "Il y a des factures\ren attente dans la file\nThere are pending\rinvoices in queue lane"},
    {kResPunchOutMandatory, "Le pointage de sortie\rest obligatoire\nPunch-out is\rmandatory"},
    {kResCloseConfirmation, "Fermer le quart\rconfirmation\rpour %s\nClose sales shift\rconfirmation\rfor %s"},
    {kResPrinted, "Imprim\xE9"
          "e\nPrinted"},
    {kResOnScreen, "\xC0 l'\xE9"
          "cran\nOn screen"},
    {kResByBatchPrinted, "Par lot imprim\xE9"
          "e\nBy batch printed"},
    {kResByBatchOnScreen, "Par lot \xE0 l'\xE9"
          "cran\nBy batch on screen"},
    {kResByBatchClose, "Par lot (Fermer le quart)\nBy batch (Close shift)"},
    {kResReadingOf, "Lecture de\nReading of"},
    {kResVerifOf, "V\xE9rif. de\nVerif. of"},
    {kResCumulOf, "Cumul de\nCumul. of"},
    {kResByBatch963, "Par lot\nBy batch"},
    {kResToday, "Aujourd'hui\nToday"},
    {kResAll970, "Tous\nAll"},
    {kResSurplus, "Surplus/d\xE9"
          "ficit\nSurplus/d\xE9"
          "ficit"},
    {kResYourAmount, "Votre montant\nYour amount"},
    {kResHourlyActivity, "Activit\xE9 horaire\nHourly activity"},
    {kResUnitsPerEmployee, "Unit\xE9s par employ\xE9\nUnits per employee"},
    {kResHourlyUnits, "Unit\xE9s horaires\nHourly units"},
    {kResSalesPerEmployee, "Ventes par employ\xE9\nSales per employee"},
    {kResTimePeriod, "Tr. horaire\nTime per."},
    {kResAverage, "Moyenne\nAverage"},
    {kResSales, "Ventes\nSales"},
    {kResPayroll, "Salaires\nPayroll"},
    {kResWorkedTime, "Heures trav.\nWorked time"},
    {kResTipDeclaration1015, "D\xE9"
           "claration des pourboires\nTip declaration"},
    {kResToGive, "Donner\nTo give"},
    {kResNegativeToGive, "Donner n\xE9gatif\nNegative to give"},
    {kResTeamSetup, "Configuration de l'\xE9quipe\nTeam setup"},
    {kResPercent, "Pourcent\nPercent"},
    {kResChargedTipTransfer, "Transfert des pourboires factur\xE9s\nCharged tip transfer"},
    {kResViewTeam, "Voir l'\xE9quipe\nView team"},
    {kResNetSales, "Ventes nette\nNet sales"},
    {kResNoContribution, "Non-imposable\nNo contribution"},
    {kResCashTipsSlip, "Pourb. comptant\nCash tips"},
    {kResChargedTips, "Pourb. charg\xE9s\nCharged tips"},
    {kResTransferIn, "Pourb. re\xE7u\nTransfer IN"},
    {kResTransferOut, "Pourb. donn\xE9\nTransfer OUT"},
    {kResPercentage, "Pourcentage\nPercentage"},
    {kResScoring, "Pointage\nScoring"},
    {kResNewTeam, "Nouv.\r\xE9quipe\nNew team"},
    {kResAdjust, "Ajuster\nAdjust"},
    {kResIdAssignation, "Assignation d'identit\xE9\nID assignation"},
    {kResElectronicFundsTransfer, "Transfert \xE9lectronique de fonds\nElectronic funds transfer"},
    {kResInterfaceStatus1056, "\xC9tat de l'interface\nInterface status"},
    {kResUtility, "utilitaire\nutility"},
    {kResOperation, "Op\xE9ration\nOperation"},
    {kResVoidpreAuthorization, "Annuler\rpr\xE9-autorisation\nVoid\rpre-authorization"},
    {kResCompletepreAuthReference, "Compl\xE9ter pr\xE9-aut.\rR\xE9"
           "f\xE9rence\nCompletepre-auth.\rReference"},
    {kResAllEmployeesQuestion, "Liste pour tous\rles employ\xE9s?\nList for all\remployees?"},
    {kResReport, "Rapport\nReport"},
    {kResBatchClose, "Fermeture du lot\nBatch close"},
    {kResReprintLast, "R\xE9imprimer\rderni\xE8re transaction\nRe-print\rlast transaction"},
    {kResPurchase1094, "Achat\nPurchase"},
    {kResInventoryAdjustManual, "Ajust. inventaire (manuel)\nInventory adjust. (manual)"},
    {kResAddBottleManual, "Ajout bouteille (manuel)\nAdd bottle (manual)"},
    {kResInventorySyncManual, "Synchro inventaire (manuel)\nInventory sync (manual)"},
    {kResCalibration1150, "Calibration\nCalibration"},
    {kResPouredQuantityReport, "Rapport des quantit\xE9s vers\xE9"
           "es\nPoured quantity report"},
    {kResCompletePreAuthList, "Compl\xE9ter pr\xE9-aut.\r(liste)\nComplete pre-auth.\r(list)"},
    {kResCashTips, "P. comptant\nCash tips"},
    {kResCloseShift, "Fermer le quart\nClose shift"},
    {kResInterfaceStatus, "\xC9tat de l'interface\nInterface status"},
    {kResVoidName, "Voulez-vous\rannuler %.10s\nDo you want\rto void %.10s"},
    {kResUpdatePrintersLogo, "Mettre \xE0 jour le logo\nUpdate printer's logo"},
    {kResStatusScreen, "\xC9"
           "cran d'\xE9tat\nStatus screen"},
    {kResGroupInvoice, "Facture de groupe\nGroup invoice"},
    {kResContract, "Num\xE9ro de contrat\nContract number"},
    {kResExpectedGuests, "Nb de convives pr\xE9vu\nExpected guest nb"},
    {kResTemperature, "Temp\xE9rature\nTemperature"},
    {kResFinalAmount, "Montant du d\xE9p\xF4t final\nFinal deposit amount"},
    {kResExpectedDate1323, "Date pr\xE9vue\nExpected date"},
    {kResFinalDeposit, "D\xE9p\xF4t final\nFinal deposit"},
    {kResPrintExisting, "Imprimer l'existante\nPrint existing"},
    {kResNew1331, "Nouvelle\nNew"},
    {kResExisting, "Existante\nExisting"},
    {kResAddDate, "Ajouter une date\nAdd date"},
    {kResBalanceInfo, "Info solde\nBalance info"},
    {kResPerEndOfDay, "Par fin de journ\xE9"
           "e\nPer end of day"},
    {kResWeekly, "Hebdomadaire\nWeekly"},
    {kResMonthly, "Mensuel\nMonthly"},
    {kResYearly, "Annuel\nYearly"},
    {kResPeriodic, "P\xE9riodique\nPeriodic"},
    {kResByTimeGap, "Par intervalle\nBy time gap"},
    {kResLast, "Dernier\nLast"},
    {kResEndOfDayBack, "Fin de journ\xE9"
           "e\rpr\xE9"
           "c\xE9"
           "dente\nEnd of day\rback"},
    {kResWeekBack, "Semaine pr\xE9"
           "c\xE9"
           "dente\nWeek back"},
    {kResMonthBack, "Mois pr\xE9"
           "c\xE9"
           "dent\nMonth back"},
    {kResYearBack, "Ann\xE9"
           "e pr\xE9"
           "c\xE9"
           "dente\nYear back"},
    {kResPeriodBack, "P\xE9riode pr\xE9"
           "c\xE9"
           "dente\nPeriod back"},
    {kResTimeGap, "Rapport par intervalle\nReport by time gap"},
    {kResPayrollPercent, "% Salaires\nPayroll %"},
    {kResNoPrint1380, "Sans impression\nNo print"},
    {kResPrint1381, "Imprimer\nPrint"},
    {kResActivate, "Activer\nActivate"},
    {kResSmartCardFidelity, "Carte \xE0 puce (fid\xE9lit\xE9)\nSmartCard (fidelity)"},
    {kResForcedPriceBatches, "Lots de prix forc\xE9s\nForced price batches"},
    {kResActivate1396, "Activer\nActivate"},
    {kResDeactivate, "D\xE9sactiver\nDe-activate"},
    {kResDuration, "Dur\xE9"
           "e (min)=>\nDuration (min)=>"},
    {kResManually, "Manuellement\nManually"},
    {kResPeriodicSalesSummary, "Sommaire p\xE9riodique des ventes\nPeriodic sales summary"},
    {kResDrawerCloseRefused, "Fermeture refus\xE9"
                             "e\rpar le serveur\nClose refused\rby the server"},
    {kResRefusedByServer, "Refus\xE9 par le serveur\nRefused by the server"},
};
// Refuses to compile when the rows aren't in id order, which is hard to see by eye in a table this
// long with named ids. Text needs its own care: an escape such as \xE9 swallows a following a to f
// or digit, in English as well as French. In kResSurplus both halves are therefore cut before
// "ficit", as f is a hex digit, whereas "Employ\xE9 payeur" needs no cut because a space ends the
// escape.
static_assert(IsSortedById(kStrings));

} // namespace

// Gives other code its access to the private rows above, by reference and with a count taken from
// the array. The texts are string literals, so they are read-only and stay valid until the program
// ends; a message with placeholders has to be formatted into a separate buffer. That buffer must
// allow for the arguments, since a plain %s has no length limit, while kResVoidName uses %.10s and
// takes at most ten characters of the name.
const ResourceStringTable g_managerStrings = {kStrings, std::size(kStrings)};
