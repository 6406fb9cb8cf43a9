// "CHECKITEMCARTEPROMO" and "CHECKITEMCARTEPROMOMULTI": promo cards from
// the control file ("promo_result CARD N", 0 when the card has no line) and
// the 340-byte reply from the fixture "<KEYWORD>.bin"; the multi form
// answers one byte per line from "promo_applies B B ..." (1 for every line
// without it). "GETCARTEPROMO" and "ACCUMULATIONCARTEPROMO" answer the
// sample card (tools/sampledata/SampleMembers.h) unless a fixture gives the
// card; an accumulation adds the quantities sent to the automatic
// promotion's progress, kept for the run. Notes show card numbers as their
// last four characters; the log masks them.
#include "Commands.h"
#include "Session.h"

#include "order/PromoCard.h"
#include "sampledata/SampleMembers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCardSize = 20;
constexpr int32_t kReplySize = 340;
constexpr int32_t kMaxLines = 200;
constexpr int32_t kMaxAccumulated = 1000;
const std::vector<CSession::SecretRange> kCardRange = {{0, kCardSize}};

std::string LastFour(const char* card) {
    const std::string s(card, strnlen(card, kCardSize + 1));
    return s.size() > 4 ? "..." + s.substr(s.size() - 4) : s;
}

// The card the server keeps: the fixture when the tests gave one, else the
// sample card with the progress accumulated so far.
PromoCardRecord& KeptCard(const CSession& session, const char* number) {
    static PromoCardRecord card;
    static bool built = false;
    if (!built) {
        built = true;
        BuildSamplePromoCard(card);
        session.LoadFixture(card.Bytes(), PromoCardRecord::kSize);
    }
    card.SetText(PromoCardRecord::kCardNumber, PromoCardRecord::kCardNumberSize, number);
    return card;
}

int16_t ResultOf(const CSession& session, const std::string& card) {
    int16_t result = 0;
    for (const std::string& line : session.SwitchLines("promo_result")) {
        std::istringstream in(line);
        std::string number;
        int value = 0;
        if (in >> number >> value && number == card)
            result = static_cast<int16_t>(value);
    }
    return result;
}

bool SendResult(CSession& session, int16_t result) {
    uint8_t reply[kReplySize] = {};
    session.LoadFixture(reply, kReplySize);
    return session.SendField(&result, 2) && session.SendField(reply, kReplySize);
}

} // namespace

// Header a = employee, b = order. In: card (20), item (int16), quantity
// (int16), price mode (1), price level (1). Out: int16 result, reply.
bool HandlePromoCard(CSession& session) {
    char card[kCardSize + 1] = {};
    int16_t item = 0;
    int16_t quantity = 0;
    uint8_t mode = 0;
    uint8_t level = 0;
    if (!session.ReceiveSecretField(card, kCardSize, kCardRange) ||
        !session.ReceiveField(&item, 2) || !session.ReceiveField(&quantity, 2) ||
        !session.ReceiveField(&mode, 1) || !session.ReceiveField(&level, 1))
        return false;
    const int16_t result = ResultOf(session, card);
    session.Note("card " + LastFour(card) + " item " + std::to_string(item) + " quantity " +
                 std::to_string(quantity) + " mode " + std::to_string(mode) + " level " +
                 std::to_string(level) + " result " + std::to_string(result));
    return SendResult(session, result);
}

// Header a = employee, b = order. In: card (20), int32 n, n int16 items, n
// int16 quantities, n modes, price level. Out: int16 result, reply, n bytes.
bool HandlePromoCardMulti(CSession& session) {
    char card[kCardSize + 1] = {};
    int32_t n = 0;
    if (!session.ReceiveSecretField(card, kCardSize, kCardRange) || !session.ReceiveField(&n, 4))
        return false;
    if (n < 0 || n > kMaxLines) {
        session.Note("count " + std::to_string(n) + " refused");
        return false;
    }
    std::vector<int16_t> items(static_cast<size_t>(n) + 1);
    std::vector<int16_t> quantities(static_cast<size_t>(n) + 1);
    std::vector<uint8_t> modes(static_cast<size_t>(n) + 1);
    uint8_t level = 0;
    if (!session.ReceiveField(items.data(), 2 * n) ||
        !session.ReceiveField(quantities.data(), 2 * n) || !session.ReceiveField(modes.data(), n) ||
        !session.ReceiveField(&level, 1))
        return false;
    const int16_t result = ResultOf(session, card);
    std::vector<uint8_t> applies(static_cast<size_t>(n) + 1, 1);
    const std::vector<std::string> lines = session.SwitchLines("promo_applies");
    if (!lines.empty()) {
        std::istringstream in(lines.back());
        int value = 0;
        for (int32_t i = 0; i < n && in >> value; ++i)
            applies[static_cast<size_t>(i)] = static_cast<uint8_t>(value);
    }
    std::string note = "card " + LastFour(card) + " lines";
    for (int32_t i = 0; i < n; ++i)
        note += " " + std::to_string(items[static_cast<size_t>(i)]) + "x" +
                std::to_string(quantities[static_cast<size_t>(i)]);
    note += " level " + std::to_string(level) + " result " + std::to_string(result);
    session.Note(note);
    return SendResult(session, result) && session.SendField(applies.data(), n);
}

// In: card (20). Out: int16 status (from "promo_result", 0 by default; -1
// not found), the card.
bool HandleGetPromoCard(CSession& session) {
    char card[kCardSize + 1] = {};
    if (!session.ReceiveSecretField(card, kCardSize, kCardRange))
        return false;
    const int16_t status = ResultOf(session, card);
    session.Note("card " + LastFour(card) + " status " + std::to_string(status));
    const PromoCardRecord& kept = KeptCard(session, card);
    return session.SendField(&status, 2) &&
           session.SendSecretField(kept.Bytes(), PromoCardRecord::kSize, kCardRange);
}

// Header a = employee. In: card (21), int32 n, then when n > 0: n uint16
// items, n int16 quantities, n float amounts, n services, the price level.
// Out (n > 0): int16 status, the card.
bool HandleAccumulatePromoCard(CSession& session) {
    char card[kCardSize + 2] = {};
    int32_t n = 0;
    if (!session.ReceiveSecretField(card, kCardSize + 1, {{0, kCardSize + 1}}) ||
        !session.ReceiveField(&n, 4))
        return false;
    if (n < 1 || n > kMaxAccumulated) {
        session.Note("card " + LastFour(card) + " count " + std::to_string(n) + " refused");
        return false;
    }
    const size_t count = static_cast<size_t>(n);
    std::vector<uint16_t> items(count);
    std::vector<int16_t> quantities(count);
    std::vector<float> amounts(count);
    std::vector<uint8_t> services(count);
    uint8_t level = 0;
    if (!session.ReceiveField(items.data(), 2 * n) ||
        !session.ReceiveField(quantities.data(), 2 * n) ||
        !session.ReceiveField(amounts.data(), 4 * n) || !session.ReceiveField(services.data(), n) ||
        !session.ReceiveField(&level, 1))
        return false;
    const int16_t status = ResultOf(session, card);
    PromoCardRecord& kept = KeptCard(session, card);
    std::string note =
        "card " + LastFour(card) + " employee " + std::to_string(session.A()) + " lines";
    int32_t units = 0;
    for (size_t i = 0; i < count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, " %ux%d=%.2f/%u", items[i], quantities[i], amounts[i],
                      services[i]);
        note += line;
        units += quantities[i];
    }
    note += " level " + std::to_string(level) + " status " + std::to_string(status);
    session.Note(note);
    if (status >= 0)
        kept.SetInt16(PromoCardRecord::kAutoRow + 2,
                      static_cast<int16_t>(kept.GetAutoFirst() + units));
    return session.SendField(&status, 2) &&
           session.SendSecretField(kept.Bytes(), PromoCardRecord::kSize, kCardRange);
}

// The switches this file's handlers read (Commands.h): a line of the control
// file or a command-line switch is checked against them.
const SwitchEntry kPromoCardsSwitches[] = {
    {"promo_result", "CARD N", "a promo card's result; which lines it applies to"},
    {"promo_applies", "B ...", nullptr},
};
const CSwitchRegistration kPromoCardsSwitchesRegistration("CmdPromoCards", kPromoCardsSwitches);
