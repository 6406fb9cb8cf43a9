// A card payment whose outcome the station cannot learn, through the real
// program against the test server's payment terminal and card interface:
// when the transfer breaks after the card request went out (the request or a
// poll dropped, the server killed while the terminal polls, a gift card's
// request dropped) the program still ends through the
// link, but its last words say that the card's result is unknown and must be
// checked on the payment terminal; and a card refused without a text, or a
// transaction the terminal no longer knows, is said so instead of a silent
// return to the settlement.
#include "CashierSettlement.h"
#include "DrawnText.h"
#include "SampleOrderFlow.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kSettlement = kCashierTableSettlement;
const std::string kCardTender = kSettlement + kTypedCardTender + "shot card_outcome\n";
// The sample's gift card swiped on the settlement, the whole 3.15 on it, Yes
// to the charge.
const std::string kGiftCardTender = kSettlement +
                                    "type ;6011000000005678?\nwait 500\ntype 315\nkey ENTER\n"
                                    "wait 500\nkey ENTER\nwait 3000\nshot card_outcome\n";

// The first line of the message, in either language of the strings.
const std::vector<std::string> kUnknownResult = {"Carte: r\xE9sultat inconnu",
                                                 "Card result unknown"};
const std::vector<std::string> kNotApproved = {"Carte non approuv\xE9"
                                               "e",
                                               "Card not approved"};

bool ShowsEither(const std::vector<uint16_t>& pixels, const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        if (ShowsText(pixels, 240, 320, text))
            return true;
    return false;
}

struct OutcomeCase {
    const char* name;
    const char* control;
    bool killWhilePolling;
    const std::string* script = &kCardTender;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

class CardOutcomeFlow : public SampleOrderFlow, public ::testing::WithParamInterface<OutcomeCase> {
protected:
    int GetEftResultCount() const {
        int count = 0;
        for (const LoggedRequest& r : ParseLog(LogPath()))
            count += r.keyword == "GETEFTRESULT" ? 1 : 0;
        return count;
    }
    // Once the terminal polls, every later request stalls; the server is
    // killed while the terminal has been waiting inside one for a while.
    void KillWhilePolling() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (GetEftResultCount() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        WriteControl(std::string(GetParam().control) + "stall 60\n");
        int openFor = 0;
        while (openFor < 15 && std::chrono::steady_clock::now() < deadline) {
            openFor = IsRequestOpen() ? openFor + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_server.Kill();
    }
};

TEST_P(CardOutcomeFlow, BrokenCardExchangeEndsSayingTheResultIsUnknown) {
    const OutcomeCase& c = GetParam();
    m_film = true;
    m_trace = true;
    WriteControl(c.control);
    ASSERT_TRUE(StartServer({"--server-time", Noon()}));
    std::thread killer;
    if (c.killWhilePolling)
        killer = std::thread([this] { KillWhilePolling(); });
    // The script ends while the message waits, so that it stays the last
    // picture: the run then ends as a script used up does.
    const TerminalRun run = RunTerminal(*c.script, 120);
    if (killer.joinable())
        killer.join();
    m_server.Stop();
    EXPECT_EQ(run.status, 3) << run.errors;
    // The card request reached the server before the break.
    bool queried = false;
    for (const LoggedRequest& r : ParseLog(LogPath()))
        queried = queried || r.keyword == "EFTQUERY" || r.keyword == "SMARTCARDCHARGEQUERY";
    EXPECT_TRUE(queried);
    const std::string fatal =
        run.errors.substr(std::min(run.errors.rfind("fatal: "), run.errors.size()));
    EXPECT_TRUE(fatal.find(kUnknownResult[0]) != std::string::npos ||
                fatal.find(kUnknownResult[1]) != std::string::npos)
        << run.errors;
    const std::vector<std::vector<uint16_t>> film = ReadFilm();
    ASSERT_FALSE(film.empty());
    EXPECT_TRUE(ShowsEither(film.back(), kUnknownResult));
    EXPECT_EQ(run.errors.find("4111111111111111"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, CardOutcomeFlow,
    ::testing::Values(OutcomeCase{"RequestDropped", "drop EFTQUERY\n", false},
                      OutcomeCase{"PollDropped", "eft_polls 2\ndrop GETEFTRESULT\n", false},
                      OutcomeCase{"ServerKilledWhilePolling", "eft_polls -1\n", true},
                      OutcomeCase{"SmartCardRequestDropped", "drop SMARTCARDCHARGEQUERY\n", false,
                                  &kGiftCardTender}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

class CardRefusalFlow : public SampleOrderFlow,
                        public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(CardRefusalFlow, CardNotApprovedWithoutAReasonIsSaidSo) {
    // The cashier reads why; the settlement then waits for another tender.
    const TerminalRun run = Run(kCardTender + "key ENTER\nwait 300\n", GetParam().control);
    EXPECT_EQ(run.status, 3) << run.errors;
    std::vector<uint16_t> pixels;
    int32_t w = 0;
    int32_t h = 0;
    ASSERT_EQ(PlatReadPng565(ShotsFolder() + "/card_outcome.png", &pixels, &w, &h), 1);
    EXPECT_TRUE(ShowsEither(pixels, kNotApproved));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CardRefusalFlow,
    ::testing::Values(OutcomeCase{"EmptyRefusalText", "eft_answer decline\neft_message_length 0\n",
                                  false},
                      OutcomeCase{"TransactionForgotten", "eft_polls 1\neft_forget 1\n", false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return info.param.name; });

} // namespace
