// Promo card requests and the free line. Received benefit codes are read
// as uint16 (their divisions and combos lie above the int16 range) and name
// a record only within its table.
#include "order/PromoCard.h"

#include <cstdio>
#include <cstring>

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ComboTable.h"
#include "catalogue/DivisionTable.h"
#include "catalogue/ItemTable.h"
#include "link/ServerLink.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "resources/StringIds.h"

namespace {

// Asks the server whether a promo card applies to one item or to a list of lines, prints what
// remains on the card, and makes a line free. Both checks send their fields in a fixed order, then
// read an int16 result followed by the card record. GetPromoResultMessage turns that result into a
// message number, and AppendPromoCardLines prints the record, naming its codes through
// GetPromoCodeName.
constexpr int32_t kCardSize = 20;
// Lies outside the results -1 to -4 that have a message, so GetPromoResultMessage gives 0 for it.
constexpr int32_t kNoAnswer = -99;
constexpr int32_t kMaxLines = 200;

// Makes the fixed 20-byte card field: at most 19 characters, the rest zero. The whole array is
// sent, so the bytes after the text must be set too. A null card gives an empty field.
void CardField(const char* card, char out[kCardSize]) {
    std::memset(out, 0, kCardSize);
    std::snprintf(out, kCardSize, "%.19s", card != nullptr ? card : "");
}

} // namespace

// Each range maps to a zero-based record: 1 is item 0, 64001 is division 0, but 65000 itself is
// combo 0. Code 0 and codes between the ranges give an empty name, which the printing code takes
// as nothing to print.
const char* GetPromoCodeName(uint16_t code) {
    if (code >= 1 && code <= 4000)
        return g_itemTable.GetName(code - 1);
    if (code >= 64001 && code <= 64100)
        return g_divisionTable.GetName(code - 64001);
    if (code >= 65000 && code <= 65099)
        return g_comboTable.GetName(code - 65000);
    return "";
}

// Appends to the current print job. multi changes only where the line feeds go, not which rows are
// printed.
void AppendPromoCardLines(const PromoCardRecord& card, int32_t multi) {
    constexpr int32_t kNameField = 25;
    bool first = true;
    for (int32_t r = 0; r < PromoCardRecord::kRows; ++r) {
        const uint16_t code = card.GetRowCode(r);
        const int16_t count = card.GetRowCount(r);
        const char* name = GetPromoCodeName(code);
        if (code == 0 || count <= 0 || name == nullptr || name[0] == 0)
            continue;
        // The heading waits for the first printable row, so a card with nothing left prints no
        // empty title.
        if (first) {
            g_printJob.AppendText("[LF]");
            g_printJob.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResRemaining));
            first = false;
        }
        g_printJob.AppendFormat(multi != 0 ? "[LF][ST]%ld %.24s[/ST][CR][LF]"
                                           : "[ST]%ld %.24s[/ST][CR][LF]",
                                static_cast<long>(count), PrintSafeText(name, kNameField));
        const int32_t expiry = card.GetRowExpiry(r);
        if (IsValidTime(expiry) != 0)
            g_printJob.AppendFormat("[ST]%s: %s[/ST][CR][LF][LF]", GetStationResText(kResExp390),
                                    FormatDate(expiry, 0, 1, 1, 0));
    }
    // The automatic benefit does not depend on the rows and can be printed without them.
    const uint16_t autoCode = card.GetAutoCode();
    const char* autoName = GetPromoCodeName(autoCode);
    if (autoCode != 0 && autoName != nullptr && autoName[0] != 0) {
        g_printJob.AppendFormat(multi != 0 ? "[ST]%s:[/ST][CR][LF]" : "[LF][ST]%s:[/ST][CR][LF]",
                                GetStationResText(kResAutomatic));
        g_printJob.AppendFormat(
            "[ST]%ld/%ld %.24s[/ST][CR][LF]", static_cast<long>(card.GetAutoFirst()),
            static_cast<long>(card.GetAutoSecond()), PrintSafeText(autoName, kNameField));
    }
}

// Returns the server's result, or -99 when there is no link or the request cannot be opened. reply
// is cleared first, so after such a failure it holds no data from an earlier card.
int32_t CheckPromoCard(const char* card, int32_t employee, int32_t order, int32_t item,
                       double quantity, int32_t priceMode, int32_t priceLevel,
                       PromoCardRecord& reply) {
    reply.Clear();
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CHECKITEMCARTEPROMO", static_cast<int16_t>(employee),
                                  static_cast<int16_t>(order)) == 0)
        return kNoAnswer;
    char field[kCardSize];
    CardField(card, field);
    // These types fix the widths on the link, 26 bytes in all with the card field. The quantity
    // loses its fraction: 2.5 is sent as 2.
    const int16_t id = static_cast<int16_t>(item);
    const int16_t units = static_cast<int16_t>(quantity);
    const uint8_t mode = static_cast<uint8_t>(priceMode);
    const uint8_t level = static_cast<uint8_t>(priceLevel);
    g_serverLink->SendBlock(field, kCardSize);
    g_serverLink->SendBlock(&id, 2);
    g_serverLink->SendBlock(&units, 2);
    g_serverLink->SendBlock(&mode, 1);
    g_serverLink->SendBlock(&level, 1);
    // Starts as no answer, so a result that is never filled in does not read as 0.
    int16_t result = kNoAnswer;
    g_serverLink->ReceiveBlock(&result, 2);
    g_serverLink->ReceiveBlock(reply.Bytes(), PromoCardRecord::kSize);
    g_serverLink->CloseRequest();
    return result;
}

// The form for several lines: items, quantities, modes and applies must each hold n elements. With
// n outside 1..200 the call returns before applies is touched; otherwise applies is zeroed before
// the link is tried.
int32_t CheckPromoCardMulti(const char* card, int32_t employee, int32_t order, int32_t n,
                            const int16_t* items, const int16_t* quantities, const uint8_t* modes,
                            int32_t priceLevel, PromoCardRecord& reply, uint8_t* applies) {
    reply.Clear();
    if (n < 1 || n > kMaxLines)
        return kNoAnswer;
    std::memset(applies, 0, static_cast<size_t>(n));
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("CHECKITEMCARTEPROMOMULTI", static_cast<int16_t>(employee),
                                  static_cast<int16_t>(order)) == 0)
        return kNoAnswer;
    char field[kCardSize];
    CardField(card, field);
    const uint8_t level = static_cast<uint8_t>(priceLevel);
    g_serverLink->SendBlock(field, kCardSize);
    // The count goes before the arrays, whose sizes depend on it. For n = 3 the request is 20 + 4
    // + 6 + 6 + 3 + 1 = 40 bytes.
    g_serverLink->SendBlock(&n, 4);
    g_serverLink->SendBlock(items, 2 * n);
    g_serverLink->SendBlock(quantities, 2 * n);
    g_serverLink->SendBlock(modes, n);
    g_serverLink->SendBlock(&level, 1);
    int16_t result = kNoAnswer;
    g_serverLink->ReceiveBlock(&result, 2);
    g_serverLink->ReceiveBlock(reply.Bytes(), PromoCardRecord::kSize);
    // One byte per line comes back, in the order in which the lines were sent.
    g_serverLink->ReceiveBlock(applies, n);
    g_serverLink->CloseRequest();
    return result;
}

uint32_t GetPromoResultMessage(int32_t result) {
    switch (result) {
    case -1:
        return 384;
    case -2:
        return 385;
    case -3:
        return 386;
    case -4:
        return 387;
    default:
        return 0;
    }
}

// line must be the main line of its group, since the lines before it are not looked at. The bill
// is marked changed and the card marked used even when line lies past the last line.
void MakeLineFree(COrderDocument& doc, int32_t seat, int32_t line) {
    OrderDataRecord& d = doc.LiveData();
    const int32_t count = doc.GetLineCount(seat);
    for (int32_t l = line; l < count; ++l) {
        // The main line, then the attached and answer lines that follow it.
        if (l > line && !doc.IsLineFlag32(seat, l) && !doc.IsLineFlag64(seat, l))
            break;
        // The bit is added with OR so that the other packed bits survive. It has to go together
        // with the price below, which then stands for 100 percent instead of an amount.
        d.SetLinePacked(
            seat, l,
            static_cast<uint8_t>(d.GetLinePacked(seat, l) | OrderLineBlock::kPackedPercent));
        d.SetLinePrice(seat, l, 100.0f);
        doc.SetSentQuantity(seat, l, d.GetLineQuantity(seat, l));
    }
    doc.MarkBillChanged(seat, 1);
    doc.ScreenArea().promoCardUsed = 1;
}
