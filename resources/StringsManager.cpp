// The texts of the manager subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    {236, "TOTAL RESTANT\nREMAINING TOTAL"},
    {283, "Client\nSeat"},
    {628, "Transf\xE9rer la table#%ld\r\xE0 %s\nTransfer table#%ld\rto %s"},
    {629, "Transfert d'employ\xE9\nEmployee transfer"},
    {630, "Articles du menu\nMenu items"},
    {631, "Voulez-vous\rannuler la table#%ld\nDo you want\rto void table#%ld"},
    {637, "Table de d\xE9part\nStart table"},
    {638, "Table#%ld avec\nTable#%ld with"},
    {642, "Revoir les factures\nReview invoices"},
    {643, "Factures de l'employ\xE9\nEmployee invoices"},
    {644, "Factures du jour\nDay invoices"},
    {645, "Entr\xE9"
          "e d'argent\nPaid-in"},
    {646, "Sortie d'argent\nPaid-out"},
    {647, "Fonctions sp\xE9"
          "ciales\nSpecial functions"},
    {648, "Ouvrir le tiroir\nOpen the drawer"},
    {650, "\xC9tat des tables\nTables status"},
    {654, "Commander les tables suivantes?\nOrder the following tables?"},
    {655, "Montant du d\xE9p\xF4t=>\nDeposit amount=>"},
    {656, "Montant d\xE9pos\xE9=%s\rpour %s\nDeposited amount=%s\rfor %s"},
    {657, "D\xE9p\xF4t d'employ\xE9\nEmployee deposit"},
    {661, "Employ\xE9 payeur=>\nPaying employee=>"},
    {662, "Pour qui=>\nFor who=>"},
    {663, "Montant du repas=%s\rpour %s\rPay\xE9 par %s\nMeal amount=%s\rfor %s\rPaid by %s"},
    {664, "Montant du repas=>\nMeal amount=>"},
    {665, "Montant de l'avance=%s\rpour %s\rPay\xE9 par %s\nAdvance amount=%s\rfor %s\rPaid by %s"},
    {666, "Montant de l'avance=>\nAdvance amount=>"},
    {667, "Avance de fonds\nCash advance"},
    {668, "Repas d'employ\xE9\nMeal charge"},
    {676, "Op\xE9rateur/D\xE9signateur\nOperator/Designator"},
    {677, "D\xE9partement de la caisse\nWorkstation's department"},
    {678, "Op\xE9rateur d'\xE9quipe\nTeam operator"},
    {679,
     "Voulez-vous\rassigner votre d\xE9partement\r\xE0 cette caisse?\r(D\xE9partement#%ld)\nDo you "
     "want to\rassign your department\rto this workstation?\r(Department#%ld)"},
    {681, "Equipe\nTeam"},
    {682, "Derni\xE8re \xE9quipe\nLast team"},
    {683, "Ajouter employ\xE9\nAdd employee"},
    {685, "Utiliser la derni\xE8re \xE9quipe?\nUse last team?"},
    {686, "D\xE9sirez-vous enlever %s?\nDo you want to remove %s?"},
    {687, "Assignation \xE9" "chou\xE9" "e\nAssignation failed"},
    {702, "Contr\xF4le des boissons\nBeverage control"},
    {704, "Rapport comparatif\nComparison report"},
    {705, "Fermer le quart du bar\nClose bar shift"},
    {706, "Op\xE9rateur du bar\nBar operator"},
    {710, "Num\xE9ro de section\nSection number"},
    {711, "Employ\xE9\nEmployee"},
    {721, "Article d'inventaire\nInventory item"},
    {722, "Re\xE7u d'inventaire\nInventory receipt"},
    {723, "Balance d'inventaire\nInventory balance"},
    {724, "Transfert entre emplacements\nInter-location transfer"},
    {761, "Fonctions de livraison\nDelivery functions"},
    {762, "Configuration de la r\xE9partition\nDispatch configuration"},
    {763, "Annulation du d\xE9part\nStart cancellation"},
    {764, "Nettoyer la r\xE9partition\nClean-up the dispatch"},
    {780, "Encaisser un d\xE9p\xF4t\nCash-in a deposit"},
    {781, "Faire un d\xE9p\xF4t\nMake a deposit"},
    {782, "Rapport des d\xE9p\xF4ts\nDeposits report"},
    {783, "Ouvrir le tiroir-caisse\nStart cash drawer"},
    {784, "Fermer le tiroir-caisse\nClose cash drawer"},
    {785, "Modifier un d\xE9p\xF4t\nEdit a deposit"},
    {786, "Num\xE9ro de tiroir=>\nDrawer number=>"},
    {787, "Ce tiroir appartient \xE0 %s\nThis drawer is owned by %s"},
    {788, "Vous avez ouvert\rle tiroir#%ld\nYou already opened\rdrawer#%ld"},
    {791, "Caissier\nCashier"},
    {792, "Dernier montant\nLast amount"},
    {793, "Tiroir inactif\nInactive drawer"},
    {794, "Le tiroir#%ld\r contient-il %s?\nDo drawer#%ld\rcontains %s?"},
    {795, "Montant en tiroir\nAmount in drawer"},
    {796, "T\xE9moin\nWitness"},
    {797, "D\xE9sirez-vous\rune autre copie?\nDo you want\ranother copy?"},
    {798, "Ouverture\nStart"},
    {799, "Fermeture\nClose"},
    {800, "Etes-vous sur votre caisse?\nAre you on your workstation?"},
    {802, "Vous devez fermer\rvotre caisse avant\nYou must close\ryour sales shift before"},
    {803, "Le d\xE9p\xF4t contient-il %s?\nDo deposit contains %s?"},
    {804, "D\xE9sirez-vous\rannuler le d\xE9p\xF4t?\nDo you want\rto void deposit?"},
    {805, "Ajustement\nAdjustment"},
    {806, "Montant du d\xE9p\xF4t\nDeposit amount"},
    {807, "Num\xE9ro de d\xE9p\xF4t=>\nDeposit number=>"},
    {809, "D\xE9sirez-vous imprimer\rles d\xE9p\xF4ts?\nDo you want to\rprint deposits?"},
    {810, "Liste des d\xE9p\xF4ts\nDeposits list"},
    {811, "Transactions\nTransactions"},
    {812, "Nombre de d\xE9p\xF4ts\nNumber of deposits"},
    {814, "Employ\xE9 sans d\xE9p\xF4t.\rD\xE9sirez-vous\rcontinuer?\nEmployee without deposit.\rDo you want\rto continue?"},
    {815, "Vous ne pouvez\rvous encaisser!\nYou can't\rcash-in yourself"},
    {816, "Le d\xE9p\xF4t ne balance pas!\nThe deposit is\rout of balance"},
    {817, "Encaisse#\nCash-in#"},
    {818, "Impossible d'encaisser\rcet employ\xE9\nCan't cash-in\rthis employee"},
    {819, "Inventaire PDV\nPOS Inventory"},
    {820, "Par code PLU\nBy PLU code"},
    {821, "Par recherche\nBy searching"},
    {836, "Total des d\xE9p\xF4ts\nDeposits total"},
    {837, "Montant pr\xE9vu\nExpected amount"},
    {838, "Fonctions syst\xE8me\nSystem functions"},
    {839, "Recharger les donn\xE9"
          "es\nReload data"},
    {840, "Voulez-vous\rrecharger les donn\xE9"
          "es?\nDo you want\rto reload data?"},
    {843, "Recharger le plan des tables\nReload tables floor plan"},
    {850, "Changer le plan des tables\nChange table floor plan"},
    {851, "Changer la section\nChange table section"},
    {852, "Assigner les sections\nAssign table sections"},
    {853, "D\xE9sassigner les sections\nUn-assign table sections"},
    {856, "Article de vente\nSales item"},
    {912, "Employ\xE9\nEmployee"},
    {915, "Fichier des employ\xE9s\nEmployees file"},
    {919, "Erreur de lecture du\rcontr\xF4le des boissons\nError reading the\rbeverages control"},
    {920, "Erreur pendant la\rproc\xE9"
          "dure de fin de journ\xE9"
          "e\nError while performing\rend of day procedure"},
    {921, "Aucune journ\xE9"
          "e \xE0 fermer\nThere is no day to close"},
    {922, "Il y a des lots ouverts\nThere are opened batchs"},
    {923, "Il y a des tiroirs ouverts\nThere are opened drawers"},
    {924, "Il y a des quarts ouverts\rVoulez-vous\rfermer les quarts?\nThere are opened shifts\rDo you want\rto close shifts?"},
    {925, "Il y a des tables ouvertes\nThere are opened tables"},
    {926, "Il y a des d\xE9p\xF4ts\rnon encaiss\xE9s\nThere are\runcashed deposits"},
    {927, "Fin de journ\xE9"
          "e effectu\xE9"
          "e\nEnd of day performed"},
    {928, "Proc\xE9"
          "dure de fin de journ\xE9"
          "e\nEnd of day procedure"},
    {929, "Voulez-vous\reffectuer la\rfin de journ\xE9"
          "e?\nDo you want\rto perform\rend of day procedure?"},
    {930, "Un moment svp...\nOne moment please..."},
    {931, "Fermer le quart de ventes\nClose sales shift"},
    {932, "Lecture\nReading"},
    {933, "Lecture cumulative\nCumulative reading"},
    {934, "Lecture cumulative \xE0 l'\xE9"
          "cran\nCumulative reading on screen"},
    {935, "Lecture d'employ\xE9\nEmployee reading"},
    {936, "Lecture globale\nGlobal reading"},
    {937, "V\xE9rifier le quart de ventes\nVerify sales shift"},
    {938, "V\xE9rifier le quart \xE0 l'\xE9"
          "cran\nVerify sales shift on screen"},
    {940, "Cumulatif\nCumulative"},
    {943, "Il y a des\rpr\xE9-autorisations incompl\xE8tes\nThere are\rincomplete pre-authorisation"},
    {944, "Lecture pr\xE9"
          "c\xE9"
          "dente\nReading back"},
    {948, "Le montant des ventes\rest %s?\nThe sales amount\ris %s?"},
    {949, "D\xE9"
          "claration des pourboires\robligatoire\nTip declaration\rmandatory"},
    {950, "Il y a des factures\ren attente dans la file\nThere are pending\rinvoices in queue lane"},
    {951, "Le pointage de sortie\rest obligatoire\nPunch-out is\rmandatory"},
    {952, "Fermer le quart\rconfirmation\rpour %s\nClose sales shift\rconfirmation\rfor %s"},
    {953, "Imprim\xE9"
          "e\nPrinted"},
    {954, "\xC0 l'\xE9"
          "cran\nOn screen"},
    {955, "Par lot imprim\xE9"
          "e\nBy batch printed"},
    {956, "Par lot \xE0 l'\xE9"
          "cran\nBy batch on screen"},
    {957, "Par lot (Fermer le quart)\nBy batch (Close shift)"},
    {958, "Lecture de\nReading of"},
    {959, "V\xE9rif. de\nVerif. of"},
    {960, "Cumul de\nCumul. of"},
    {963, "Par lot\nBy batch"},
    {964, "Aujourd'hui\nToday"},
    {970, "Tous\nAll"},
    {992, "Surplus/d\xE9"
          "ficit\nSurplus/d\xE9"
          "ficit"},
    {994, "Votre montant\nYour amount"},
    {1006, "Activit\xE9 horaire\nHourly activity"},
    {1007, "Unit\xE9s par employ\xE9\nUnits per employee"},
    {1008, "Unit\xE9s horaires\nHourly units"},
    {1009, "Ventes par employ\xE9\nSales per employee"},
    {1010, "Tr. horaire\nTime per."},
    {1011, "Moyenne\nAverage"},
    {1012, "Ventes\nSales"},
    {1013, "Salaires\nPayroll"},
    {1014, "Heures trav.\nWorked time"},
    {1015, "D\xE9"
           "claration des pourboires\nTip declaration"},
    {1016, "Donner\nTo give"},
    {1017, "Donner n\xE9gatif\nNegative to give"},
    {1018, "Configuration de l'\xE9quipe\nTeam setup"},
    {1019, "Pourcent\nPercent"},
    {1020, "Transfert des pourboires factur\xE9s\nCharged tip transfer"},
    {1021, "Voir l'\xE9quipe\nView team"},
    {1022, "Ventes nette\nNet sales"},
    {1023, "Non-imposable\nNo contribution"},
    {1024, "Pourb. comptant\nCash tips"},
    {1025, "Pourb. charg\xE9s\nCharged tips"},
    {1026, "Pourb. re\xE7u\nTransfer IN"},
    {1027, "Pourb. donn\xE9\nTransfer OUT"},
    {1028, "Pourcentage\nPercentage"},
    {1032, "Pointage\nScoring"},
    {1033, "Nouv.\r\xE9quipe\nNew team"},
    {1037, "Ajuster\nAdjust"},
    {1040, "Assignation d'identit\xE9\nID assignation"},
    {1055, "Transfert \xE9lectronique de fonds\nElectronic funds transfer"},
    {1056, "\xC9tat de l'interface\nInterface status"},
    {1057, "utilitaire\nutility"},
    {1062, "Op\xE9ration\nOperation"},
    {1064, "Annuler\rpr\xE9-autorisation\nVoid\rpre-authorization"},
    {1065, "Compl\xE9ter pr\xE9-aut.\rR\xE9"
           "f\xE9rence\nCompletepre-auth.\rReference"},
    {1066, "Liste pour tous\rles employ\xE9s?\nList for all\remployees?"},
    {1067, "Rapport\nReport"},
    {1076, "Fermeture du lot\nBatch close"},
    {1077, "R\xE9imprimer\rderni\xE8re transaction\nRe-print\rlast transaction"},
    {1094, "Achat\nPurchase"},
    {1147, "Ajust. inventaire (manuel)\nInventory adjust. (manual)"},
    {1148, "Ajout bouteille (manuel)\nAdd bottle (manual)"},
    {1149, "Synchro inventaire (manuel)\nInventory sync (manual)"},
    {1150, "Calibration\nCalibration"},
    {1182, "Rapport des quantit\xE9s vers\xE9"
           "es\nPoured quantity report"},
    {1206, "Compl\xE9ter pr\xE9-aut.\r(liste)\nComplete pre-auth.\r(list)"},
    {1233, "P. comptant\nCash tips"},
    {1236, "Fermer le quart\nClose shift"},
    {1251, "\xC9tat de l'interface\nInterface status"},
    {1277, "Voulez-vous\rannuler %.10s\nDo you want\rto void %.10s"},
    {1290, "Mettre \xE0 jour le logo\nUpdate printer's logo"},
    {1291, "\xC9"
           "cran d'\xE9tat\nStatus screen"},
    {1311, "Facture de groupe\nGroup invoice"},
    {1312, "Num\xE9ro de contrat\nContract number"},
    {1313, "Nb de convives pr\xE9vu\nExpected guest nb"},
    {1321, "Temp\xE9rature\nTemperature"},
    {1322, "Montant du d\xE9p\xF4t final\nFinal deposit amount"},
    {1323, "Date pr\xE9vue\nExpected date"},
    {1324, "D\xE9p\xF4t final\nFinal deposit"},
    {1330, "Imprimer l'existante\nPrint existing"},
    {1331, "Nouvelle\nNew"},
    {1332, "Existante\nExisting"},
    {1342, "Ajouter une date\nAdd date"},
    {1343, "Info solde\nBalance info"},
    {1353, "Par fin de journ\xE9"
           "e\nPer end of day"},
    {1354, "Hebdomadaire\nWeekly"},
    {1355, "Mensuel\nMonthly"},
    {1356, "Annuel\nYearly"},
    {1357, "P\xE9riodique\nPeriodic"},
    {1358, "Par intervalle\nBy time gap"},
    {1359, "Dernier\nLast"},
    {1360, "Fin de journ\xE9"
           "e\rpr\xE9"
           "c\xE9"
           "dente\nEnd of day\rback"},
    {1361, "Semaine pr\xE9"
           "c\xE9"
           "dente\nWeek back"},
    {1362, "Mois pr\xE9"
           "c\xE9"
           "dent\nMonth back"},
    {1363, "Ann\xE9"
           "e pr\xE9"
           "c\xE9"
           "dente\nYear back"},
    {1364, "P\xE9riode pr\xE9"
           "c\xE9"
           "dente\nPeriod back"},
    {1365, "Rapport par intervalle\nReport by time gap"},
    {1377, "% Salaires\nPayroll %"},
    {1380, "Sans impression\nNo print"},
    {1381, "Imprimer\nPrint"},
    {1382, "Activer\nActivate"},
    {1388, "Carte \xE0 puce (fid\xE9lit\xE9)\nSmartCard (fidelity)"},
    {1395, "Lots de prix forc\xE9s\nForced price batches"},
    {1396, "Activer\nActivate"},
    {1397, "D\xE9sactiver\nDe-activate"},
    {1398, "Dur\xE9"
           "e (min)=>\nDuration (min)=>"},
    {1399, "Manuellement\nManually"},
    {1419, "Sommaire p\xE9riodique des ventes\nPeriodic sales summary"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_managerStrings = {kStrings, std::size(kStrings)};
