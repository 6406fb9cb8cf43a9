// The promo card commands of the order screen: the card number typed or
// read, the server's check, the free lines and the slip of what was used
// and what remains on the card. Card numbers and names print as text.
#include "order/PromoCard.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Numbers.h"
#include "base/Text.h"
#include "catalogue/ItemTable.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "order/OrderDocument.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "staff/EmployeeTable.h"
#include "widgets/TextEntryBox.h"

namespace {

// Both promo commands choose the lines that may become free, ask for the card, have the server
// check it and change the order only if the result is not negative. The command for one line tests
// the line it is given. The command for a seat gathers its candidates in parallel arrays, and the
// server's byte for each candidate decides which become free. Leaving the card box or a refusal
// returns before a line has changed. The slip comes last and prints quantities and items copied
// before the lines were made free.
constexpr int32_t kAutoRead = 14;
constexpr int32_t kCardLength = 19;
constexpr int32_t kMaxLines = 200;
constexpr int32_t kNameField = 25;

int32_t AskCardNumber(char* out, size_t size) {
    CTextEntryBox box(static_cast<int32_t>(kResCardNumber));
    box.SetMaxLength(kCardLength);
    box.SetAutoReadKind(1);
    const int32_t answer = box.Run();
    // Two answers leave a number to use: the accept button and kAutoRead. After any other answer
    // out is not written.
    if (answer != kDialogAccepted && answer != kAutoRead)
        return 0;
    std::snprintf(out, size, "%.19s", box.GetText());
    return 1;
}

// Every negative result refuses the card, even one without a message, which ends the command
// silently. A result of 0 counts as accepted.
bool Refused(int32_t result) {
    if (result >= 0)
        return false;
    const uint32_t message = GetPromoResultMessage(result);
    if (message != 0)
        ShowMessageRes(message, -1);
    return true;
}

// The slip of the used lines (quantity and item) and the card's rows.
void PrintPromoSlip(const char* card, const int32_t* quantities, const int32_t* items, int32_t n,
                    PromoCardRecord& reply, bool multi) {
    // Without a print job the slip is dropped silently; the callers have already made their lines
    // free and their return value does not depend on it.
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    g_printJob.AppendText("[RESET]");
    g_receiptHeader.AppendToJob(&g_printJob);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendDateTimeLine(-1, 1, 0);
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s:%.19s[/ST][CR][LF]", GetStationResText(kResCard),
                            PrintSafeText(card, 20));
    g_printJob.AppendText("[LF]");
    g_printJob.AppendFormat("[ST]%s:[/ST][CR][LF]", GetStationResText(kResUsed));
    for (int32_t i = 0; i < n; ++i)
        g_printJob.AppendFormat("[ST]%ld %.24s[/ST][CR][LF]", static_cast<long>(quantities[i]),
                                PrintSafeText(g_itemTable.GetName(items[i]), kNameField));
    AppendPromoCardLines(reply, multi ? 1 : 0);
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

// The index is tested first so that the flags are not asked for a line outside the seat. Flags 32
// and 64 are the ones a saved order keeps as attached line and popup answer.
bool IsMainLine(COrderDocument& doc, int32_t seat, int32_t line) {
    return line >= 0 && line < doc.GetLineCount(seat) && !doc.IsLineFlag32(seat, line) &&
           !doc.IsLineFlag64(seat, line);
}

bool IsFree(COrderDocument& doc, int32_t seat, int32_t line) {
    return (doc.LiveData().GetLinePacked(seat, line) & OrderLineBlock::kPackedPercent) != 0;
}

} // namespace

int32_t RunPromoCard(COrderDocument& doc, int32_t seat, int32_t line) {
    if (!IsMainLine(doc, seat, line) || doc.IsLineFlag16(seat, line)) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    if (IsFree(doc, seat, line)) {
        ShowMessageRes(kResAlreadyFree, -1);
        return 0;
    }
    char card[20] = {};
    if (AskCardNumber(card, sizeof card) == 0)
        return 0;
    OrderDataRecord& d = doc.LiveData();
    PromoCardRecord reply;
    const float quantity = d.GetLineQuantity(seat, line);
    const int32_t item = d.GetLineItem(seat, line);
    const int32_t result =
        CheckPromoCard(card, g_employeeTable.GetCurrent(), doc.GetTableNumber(), item, quantity,
                       doc.GetLinePriceMode(seat, line), doc.GetPriceLevel(), reply);
    if (Refused(result))
        return 0;
    MakeLineFree(doc, seat, line);
    // The slip shows whole units, cut like the quantity sent to the server: 2.5 prints as 2.
    const int32_t units = static_cast<int32_t>(quantity);
    PrintPromoSlip(card, &units, &item, 1, reply, false);
    return 1;
}

int32_t RunPromoCardAll(COrderDocument& doc, int32_t seat) {
    OrderDataRecord& d = doc.LiveData();
    int32_t lines[kMaxLines];
    int16_t items[kMaxLines];
    int16_t quantities[kMaxLines];
    uint8_t modes[kMaxLines];
    int32_t n = 0;
    for (int32_t l = 0; l < doc.GetLineCount(seat) && n < kMaxLines; ++l) {
        if (!IsMainLine(doc, seat, l) || !doc.HasQuantity(seat, l) || doc.IsLineFlag16(seat, l) ||
            IsFree(doc, seat, l))
            continue;
        lines[n] = l;
        // An item id above 32767 turns negative here: 40000 becomes -25536. The cast through
        // uint16 when the used items are collected brings back 40000.
        items[n] = static_cast<int16_t>(d.GetLineItem(seat, l));
        quantities[n] = static_cast<int16_t>(d.GetLineQuantity(seat, l));
        modes[n] = static_cast<uint8_t>(doc.GetLinePriceMode(seat, l));
        ++n;
    }
    // Tested before the card box opens, so nobody types a card number for a seat with nothing to
    // offer.
    if (n == 0) {
        ShowMessageRes(kResNotAvailable, -1);
        return 0;
    }
    char card[20] = {};
    if (AskCardNumber(card, sizeof card) == 0)
        return 0;
    PromoCardRecord reply;
    // Zeroed so that a byte left unfilled counts as a line the card does not cover.
    uint8_t applies[kMaxLines] = {};
    const int32_t result =
        CheckPromoCardMulti(card, g_employeeTable.GetCurrent(), doc.GetTableNumber(), n, items,
                            quantities, modes, doc.GetPriceLevel(), reply, applies);
    if (Refused(result))
        return 0;
    int32_t usedUnits[kMaxLines];
    int32_t usedItems[kMaxLines];
    int32_t used = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (applies[i] == 0)
            continue;
        MakeLineFree(doc, seat, lines[i]);
        usedUnits[used] = quantities[i];
        usedItems[used] = static_cast<uint16_t>(items[i]);
        ++used;
    }
    PrintPromoSlip(card, usedUnits, usedItems, used, reply, true);
    return used > 0 ? 1 : 0;
}
