// The texts of the catalogue items, menus and key pages, sorted by id (see
// StringTables.h). Latin-1 bytes are written as escapes; a literal is split
// after an escape that a hex digit follows.
#include "resources/StringTables.h"

#include <iterator>

namespace {

constexpr ResourceString kStrings[] = {
    // The item type names, by type code: 22 French names, then 22 English.
    {872, "R\xE9gulier\nArticle de d\xE9"
          "calage\nModificateur\nCoupon 2 pour 1\nCompteur clients\nArticle divers\nBalance\nA"
          "rticle inclus\nAucun\nRemarque\nTare\nMessage\nPerp\xE9tuel\nAdmission\nArticle rabai"
          "s\nRabais\nDivers+Message\nRemarque par quantit\xE9\nArticle 2 pour 1\nDivers n\xE9"
          "gatif\nRemarque perp\xE9tuelle\nLien au client\n"
          "Regular\nShift item\nModifier\n2 for 1 coupon\nCustomer counter\nMisc. item\nScale\nIn"
          "cluded item\nNone\nRemark\nTare\nMessage\nPerpetual\nAdmission\nDiscount item\nDiscou"
          "nt\nMisc.+Message\nRemark by quantity\n2 for 1 item\nNegative misc.\nPerpetual remark"
          "\nLinker to client"},
    {873, "M\xE9moire insuffisante\rpour le catalogue!\nNot enough memory\rfor the catalogue!"},
};
static_assert(IsSortedById(kStrings));

} // namespace

const ResourceStringTable g_catalogueStrings = {kStrings, std::size(kStrings)};
