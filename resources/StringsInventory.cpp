// The texts of the inventory subsystem, sorted by id (see StringTables.h). Latin-1
// bytes are written as escapes; a literal is split after an escape that a hex
// digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

// Holds the bilingual wording for stock items, suppliers, units, purchases and costs, as rows in
// rising numeric id order from 313 to 1103. A new row goes between its neighbours by number. Text
// 743 takes two strings in each half, in the same order, so both languages accept the same
// arguments. Text 733 has a bare percent sign that is meant to be shown, so it must be displayed
// as it is and never used as a printf format.
constexpr ResourceString kStrings[] = {
    {313, "Rechercher\nSearch"},
    {404, "Choix du fournisseur\nSupplier selection"},
    {618, "Emplacement\nLocation"},
    {727, "Code article=>\nItem code=>"},
    {728, "Code fournisseur=>\nSupplier's code=>"},
    {729, "Cat\xE9gorie\nCategory"},
    {730, "Achat\nPurchase"},
    {731, "Inventaire\nInventory"},
    {732, "Recette\nRecipe"},
    {733, "Perte %\nWaste %"},
    {734, "Pr\xE9paration\nPreparation"},
    {735, "\xC9nergie\nEnergy"},
    {736, "Code de commande\nOrder code"},
    {737, "Fournisseur\nSupplier"},
    {738, "Diff\xE9rence\nDifference"},
    {739, "Position\nPosition"},
    {740, "Maximum\nMaximum"},
    {743, "Ajuster \xE0\r%s %s?\nAdjust to\r%s %s?"},
    {744, "Facteur de conversion\rinvalide\nInvalid conversion factor"},
    {745, "Appuyez sur \"OUI\"\rpour un autre article\nPress \"YES\"\rfor another item"},
    {750, "Article balanc\xE9\nItem balanced"},
    {751, "Article hors balance\nOut of balance item"},
    {752, "Index\nIndex"},
    {753, "Article\nItem"},
    {754, "Recette\nRecipe"},
    {755, "V\xE9rifier\nVerify"},
    {756, "Inventaire insuffisant\nInsufficient stock"},
    {757, "Destination\r= source\nDestination\rlocation = source"},
    {758, "Article mal programm\xE9\nMis-programmed item"},
    {759, "Unit\xE9s\nUnits"},
    {760, "Voulez-vous d\xE9sactiver\rla v\xE9rification?\nDo you want to\rdisable stock check?"},
    {824, "Achats\nPurchases"},
    {825, "Ajustement du co\xFBt\nCost ajustment"},
    {826, "Code PLU\nPlu code"},
    {827, "Co\xFBt unitaire\nUnit cost"},
    {828, "Article de vente\nSales item"},
    {829, "Pertes\nWastes"},
    {830, "Retours\nReturns"},
    {831, "Co\xFBt\nCost"},
    {832, "Prix total\nTotal price"},
    {833, "Quantit\xE9 achet\xE9"
          "e\nPurchase quantity"},
    {834, "Co\xFBt de l'inventaire\nInventory cost"},
    {1095, "Achat#\nPurch#"},
    {1096, "Cible\nTarget"},
    {1097, "Date\nDate"},
    {1099, "Hors balance\nOut of balance"},
    {1103, "Choisir les unit\xE9s\nSelect units"},
};

} // namespace

// Pairs the rows with their count. std::size returns an unsigned size_t, and the cast states the
// change to a signed 32-bit number openly; with fewer than a hundred rows the value fits easily.
// The count comes from the array itself, so adding a row needs no second edit here.
const ResourceStringTable g_inventoryStrings = {kStrings,
                                                static_cast<int32_t>(std::size(kStrings))};
