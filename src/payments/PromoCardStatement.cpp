// Promotion cards: the card's statement printed on demand, and the paid
// bill's item lines accumulated on a card, after which the card's new
// statement prints.
#include "payments/ClubMember.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "display/DialogResult.h"
#include "display/MessageBox.h"
#include "link/ServerLink.h"
#include "printing/PrintJob.h"
#include "printing/PrintMarkup.h"
#include "printing/ReceiptHeader.h"
#include "resources/StringIds.h"
#include "widgets/TextEntryBox.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
constexpr int32_t kCardLength = 19;
constexpr int32_t kCardField = 21;
// Both failure values are negative, so the single test for a status below 0 in
// ShowPromoCardStatement stops on either one, while only -1 gets a message of its own.
constexpr int16_t kNoAnswer = -99;
constexpr int16_t kNotFound = -1;

// "GETCARTEPROMO": the status, -99 when the request did not open.
int16_t FetchPromoCard(const char* number, PromoCardRecord& card) {
    // Cleared before the connection is tested, so that the record is reset on the early return
    // too.
    card.Clear();
    if (g_serverLink == nullptr || g_serverLink->OpenRequest("GETCARTEPROMO", 0, 0) == 0)
        return kNoAnswer;
    // The whole field is sent whatever the number's length, so it is zero-filled first and the
    // number is cut at 19 characters.
    char field[PromoCardRecord::kCardNumberSize] = {};
    std::snprintf(field, sizeof field, "%.19s", number);
    g_serverLink->SendBlock(field, sizeof field);
    int16_t status = kNoAnswer;
    g_serverLink->ReceiveBlock(&status, 2);
    g_serverLink->ReceiveBlock(card.Bytes(), PromoCardRecord::kSize);
    g_serverLink->CloseRequest();
    return status;
}
} // namespace

void CClubMember::ShowPromoCardStatement(const PromoCardRecord* card, int32_t noHeader) {
    // Declared outside the block below because card may point into it until the last line is
    // printed.
    auto fetched = std::make_unique<PromoCardRecord>();
    if (card == nullptr) {
        CTextEntryBox entry(kResCardNumber);
        entry.SetMaxLength(kCardLength);
        entry.SetAutoReadKind(3);
        const int32_t answer = entry.Run();
        if (answer != kDialogAccepted && answer != kDialogCardRead)
            return;
        char number[20];
        std::snprintf(number, sizeof number, "%.19s", entry.GetText());
        const int16_t status = FetchPromoCard(number, *fetched);
        // An unknown card is announced here and then leaves through the next test; -99 leaves
        // through that test without a message.
        if (status == kNotFound)
            ShowMessageRes(kResCardNotFound, 0);
        if (status < 0)
            return;
        card = fetched.get();
    }
    if (g_printJob.BeginJob(nullptr, -1, 0, 0, 0) == 0)
        return;
    g_printJob.AppendText("[RESET]");
    // AccumulatePromoCardPoints passes 1, so the statement after a paid bill carries no header.
    if (noHeader == 0) {
        g_receiptHeader.AppendToJob(&g_printJob);
        g_printJob.AppendText("[LF]");
    }
    g_printJob.AppendDateTimeLine(GetNowSeconds(), 1, 0);
    g_printJob.AppendText("[LF]");
    char number[PromoCardRecord::kCardNumberSize + 1];
    card->CopyCardNumber(number, sizeof number);
    g_printJob.AppendFormat("[ST]%s:%.19s[/ST][CR][LF]", GetStationResText(kResCard),
                            PrintSafeText(number, PromoCardRecord::kCardNumberSize));
    AppendPromoCardLines(*card, 0);
    g_printJob.AppendResText(kResSeparator, 1);
    g_printJob.AppendText("[CUTTER]");
    g_printJob.Render(0);
    g_printJob.EndJob();
}

int32_t CClubMember::AccumulatePromoCardPoints(const char* cardNumber, int32_t employee) {
    if (g_serverLink == nullptr ||
        g_serverLink->OpenRequest("ACCUMULATIONCARTEPROMO", static_cast<int16_t>(employee), 0) == 0)
        return 0;
    // The count sets the byte lengths sent from the item arrays below, so it must stay within
    // kMaxItemLines.
    const int32_t n = ClampInt(0, m_itemCount, kMaxItemLines);
    // The request is already open at this point, so a bill without lines still has to close it;
    // this counts as success and prints nothing.
    if (n == 0) {
        g_serverLink->CloseRequest();
        return 1;
    }
    // At most 20 characters are copied into the 21 zeroed bytes, which leaves a final zero even
    // for a longer number.
    char field[kCardField] = {};
    if (cardNumber != nullptr)
        std::memcpy(field, cardNumber, strnlen(cardNumber, kCardField - 1));
    g_serverLink->SendBlock(field, kCardField);
    // The count goes ahead of the arrays because their lengths depend on it: with 3 lines, 6 bytes
    // of ids, 6 of quantities, 12 of amounts and 3 of services follow, then one price level for
    // the bill.
    g_serverLink->SendBlock(&n, 4);
    g_serverLink->SendBlock(m_itemIds, 2 * n);
    g_serverLink->SendBlock(m_itemQuantities, 2 * n);
    g_serverLink->SendBlock(m_itemAmounts, 4 * n);
    g_serverLink->SendBlock(m_itemServices, n);
    g_serverLink->SendBlock(&m_itemPriceLevel, 1);
    int16_t status = kNoAnswer;
    auto card = std::make_unique<PromoCardRecord>();
    g_serverLink->ReceiveBlock(&status, 2);
    g_serverLink->ReceiveBlock(card->Bytes(), PromoCardRecord::kSize);
    g_serverLink->CloseRequest();
    if (status == kNotFound) {
        ShowMessageRes(kResCardNotFound, 0);
        return 0;
    }
    // Passing the record just received prints the new statement without asking for a card number
    // or sending a second request.
    ShowPromoCardStatement(card.get(), 1);
    return 1;
}
