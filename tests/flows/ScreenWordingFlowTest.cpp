// What the screens say while the terminal works or fails, through the real
// program on the sample share (a French station): each text of the table is
// in the station's language and drawn whole, and a text that only stands
// for a moment is gone at the end.
#include "CashierSettlement.h"
#include "DrawnText.h"
#include "SampleOrderFlow.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Whether the frame shows text in the status banner of the bottom strip, as
// the banner draws it (white at (6, 307) over its black shadow one pixel
// down and right), whole: not cut by the screen's edge. The strip may lie
// over anything, white buttons too, so the places are checked, not a shape.
bool BannerShows(const std::vector<uint16_t>& frame, const std::string& text) {
    if (AllocateBackBuffer() != 1)
        return false;
    BuildFonts();
    DisableClip();
    if (6 + GetTextWidth(text.c_str(), 5) > kScreenWidth)
        return false;
    uint16_t* buffer = GetBackBuffer();
    std::fill_n(buffer, kScreenWidth * kScreenHeight, 0);
    DrawGlyphText(text.c_str(), 7, 308, 1, -1, 0, 5);
    DrawGlyphText(text.c_str(), 6, 307, 2, -1, 0, 5);
    bool any = false;
    for (int32_t i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        if (buffer[i] == 2 && frame[i] != 0xFFFF)
            return false;
        if (buffer[i] == 1 && frame[i] != 0)
            return false;
        any = any || buffer[i] == 2;
    }
    return any;
}

struct WordingCase {
    const char* name;
    const char* control;
    std::string script;
    // Shown whole on at least one frame of the run.
    std::string shown;
    // Shown on no frame (the other language, or the text cut short).
    std::vector<std::string> never;
    // Whether the last frame still shows it (a message the program ends on).
    bool shownAtEnd;
    // Drawn by the status banner rather than in a panel or a button.
    bool inBanner;
};

void PrintTo(const WordingCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenWordingFlow : public SampleOrderFlow,
                          public ::testing::WithParamInterface<WordingCase> {};

// The server does not answer the handshake of the next three connections,
// then the login goes through and the main menu is shown.
const std::string kLoginWhileUnreachable = "wait 500\ncontrol no-handshake 1\n"
                                           "control handshake-faults 3\n" +
                                           kWaiterLogin + "wait 500\nshot main\n";

// The forward arrow of the payment modes pressed twice: the second page
// (Credit) is the last that holds a mode, and stays.
const std::string kModesPastTheLastPage =
    kCashierTableSettlement + "tap 205 215\nwait 300\ntap 205 215\nwait 300\nshot modes\n";

const std::vector<WordingCase> kCases = {
    {"ReachingTheServer",
     "",
     kLoginWhileUnreachable,
     "Connexion... attendez svp",
     {"Connecting... please wait"},
     false,
     true},
    {"BrokenTransfer",
     "drop CHECKEMAIL\n",
     kWaiterLogin + "wait 500\n",
     "Erreur de communication!",
     {"Communication error!"},
     true,
     false},
    {"CardPolled",
     "eft_polls 3\n",
     kCashierTableSettlement + kTypedCardTender,
     "T.E.F.... un moment svp!",
     {"E.F.T.... one moment please!"},
     false,
     true},
    {"NoPaymentModesPageWithoutAMode", "", kModesPastTheLastPage, "Credit", {}, true, false},
};

} // namespace

TEST_P(ScreenWordingFlow, SaysWhatHappensWholeInTheStationsLanguage) {
    const WordingCase& c = GetParam();
    m_film = true;
    // The script's control lines reach the server's control file.
    setenv("DRAVINQUORIN_CONTROL", ControlPath().c_str(), 1);
    const TerminalRun run = Run(c.script, c.control);
    unsetenv("DRAVINQUORIN_CONTROL");
    const auto shows = [&c](const std::vector<uint16_t>& frame, const std::string& text) {
        return c.inBanner ? BannerShows(frame, text) : ShowsText(frame, 240, 320, text);
    };
    const std::vector<std::vector<uint16_t>> film = ReadFilm();
    ASSERT_FALSE(film.empty()) << run.errors;
    bool shown = false;
    for (const std::vector<uint16_t>& frame : film) {
        shown = shown || shows(frame, c.shown);
        for (const std::string& text : c.never)
            EXPECT_FALSE(shows(frame, text)) << text;
    }
    EXPECT_TRUE(shown) << c.shown << "\n" << run.errors;
    EXPECT_EQ(shows(film.back(), c.shown), c.shownAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenWordingFlow, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WordingCase>& info) {
                             return info.param.name;
                         });
