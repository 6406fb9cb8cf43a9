/*
 * Checks the two functions that stand between text and printer commands. NextPrintToken takes the
 * next tag or plain run from the front of a text and tells its code and byte length, and a caller
 * walks on by that length until the code is 0. PrintSafeText prepares typed text for insertion
 * into markup by replacing the opening brackets, so that the tokenizer finds no tag in it. The
 * last test joins both through a real rendering.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "printing/PrintMarkup.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// One text with the code and length of its first token. Code 0 is the end and 1 is plain text; an
// opening tag is 100 plus its number, the closing one 200 plus the same number, and a CODE tag
// 1000 plus its byte value, so [CODE027] gives 1027 with or without the slash. [NOIR] and [ROUGE]
// share a number with the sides swapped: [NOIR] closes red (204) and [/NOIR] opens it (104).
// Unknown tags, such as [CODE256] or [center], are plain text up to the next opening bracket.
struct TokenCase {
    const char* text;
    int32_t code;
    int32_t length;
};

// The first token of each text, as the tokenizer reads it.
const TokenCase kTokenCases[] = {
    {"[ST]", 106, 4},
    {"[/ST]", 206, 5},
    {"[NOIR]", 204, 6},
    {"[/NOIR]", 104, 7},
    {"[ROUGE]", 104, 7},
    {"[CODE027]", 1027, 9},
    {"[/CODE027]", 1027, 10},
    {"[CODE255]x", 1255, 9},
    {"[CODE256][CR]", 1, 9},
    {"[CODE300][CR]", 1, 9},
    {"[CODE2x5][CR]", 1, 9},
    {"[center][CR]", 1, 8},
    {"[CR", 1, 3},
    {"[CR]", 109, 4},
    {"[XYZ][CR]", 1, 5},
    {"abc", 1, 3},
    {"[", 1, 1},
    {"[[ST]", 1, 1},
    {"", 0, 0},
    {"[DRAWERSTATUS]", 122, 14},
    {"[/DRAWERSTATUS]", 222, 15},
    {"[DRAWER1]", 120, 9},
    {"[FOOTERMEV]", 126, 11},
    {"[FOOTER]", 108, 8},
    {"[FLASHLOGO]", 123, 11},
    {"[PRINTLOGO]", 124, 11},
    {"[MEVDATA]", 125, 9},
    {"[/MEVDATA]", 225, 10},
    {"[GRAPHIC]", 114, 9},
    {"[MAXSIZE]", 113, 9},
    {"[NCPOUND]", 117, 9},
    {"[BARCODE]", 118, 9},
    {"[CLRSCR]", 119, 8},
    {"[PRECMD]", 116, 8},
    {"[CENTER]", 100, 8},
    {"[CUTTER]", 101, 8},
    {"[BUZZER]", 102, 8},
    {"[HEADER]", 107, 8},
    {"[CPRESS]", 111, 8},
    {"[LARGE]", 103, 7},
    {"[RESET]", 105, 7},
    {"[RIGHT]", 112, 7},
    {"[NOMEV]", 127, 7},
    {"[/IFMEV]", 228, 8},
    {"[LF]", 110, 4},
    {"[/LF]", 210, 5},
    {"[/CR", 1, 4},
};

TEST(PrintMarkup, TokenizerReadsEveryTagAndPlainRun) {
    for (const TokenCase& c : kTokenCases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that no token has, so a call that leaves the length unset fails the
        // check.
        int32_t length = -1;
        const auto* text = reinterpret_cast<const uint8_t*>(c.text);
        EXPECT_EQ(NextPrintToken(text, static_cast<int32_t>(std::strlen(c.text)), &length), c.code);
        EXPECT_EQ(length, c.length);
    }
}

// A token reads the same followed by more markup, and every tag name, open
// or closed, covers its own bytes; cut before its "]" it is plain text.
TEST(PrintMarkup, TokensReadTheSameWhateverFollows) {
    for (const TokenCase& c : kTokenCases) {
        SCOPED_TRACE(c.text);
        // The addition begins with a bracket, so a plain run still ends where it did: "abc" stays
        // three bytes long and "[CR" stays an unfinished tag.
        const std::string text = std::string(c.text) + "[CR][LF]abcdefghijklmnop";
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        int32_t length = -1;
        const int32_t code = NextPrintToken(bytes, static_cast<int32_t>(text.size()), &length);
        // The empty text is now just the addition, whose first token is [CR].
        if (c.code == 0) {
            EXPECT_EQ(code, 109);
            continue;
        }
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(length, c.length);
    }
    struct Name {
        const char* name;
        bool isTag;
    };
    const Name names[] = {
        {"CENTER", true},   {"CUTTER", true},   {"BUZZER", true},       {"LARGE", true},
        {"ROUGE", true},    {"NOIR", true},     {"RESET", true},        {"ST", true},
        {"HEADER", true},   {"FOOTER", true},   {"CR", true},           {"LF", true},
        {"CPRESS", true},   {"RIGHT", true},    {"MAXSIZE", true},      {"GRAPHIC", true},
        {"PRECMD", true},   {"NCPOUND", true},  {"BARCODE", true},      {"CLRSCR", true},
        {"DRAWER1", true},  {"DRAWER2", true},  {"DRAWERSTATUS", true}, {"FLASHLOGO", true},
        {"PRINTLOGO", true}, {"MEVDATA", true}, {"FOOTERMEV", true},    {"NOMEV", true},
        {"IFMEV", true},    {"CODE000", true},  {"CODE255", true},      {"center", false},
        {"CRX", false},     {"ST ", false},     {"XY", false}};
    for (const Name& n : names) {
        for (const char* open : {"[", "[/"}) {
            const std::string tag = std::string(open) + n.name + "]";
            SCOPED_TRACE(tag);
            // No further bracket follows, so a name that is not a tag runs on as one plain token
            // to the end of the text, while a real tag stops at its own "]".
            const std::string text = tag + std::string(16, 'x');
            int32_t told = -1;
            const int32_t code = NextPrintToken(reinterpret_cast<const uint8_t*>(text.data()),
                                                static_cast<int32_t>(text.size()), &told);
            EXPECT_EQ(code != 1, n.isTag);
            EXPECT_EQ(told, n.isTag ? static_cast<int32_t>(tag.size())
                                    : static_cast<int32_t>(text.size()));
            // Puts an "x" where the "]" was: "[CR]" becomes "[CRxxx" and so on, which must no
            // longer match the tag.
            const std::string cut = tag.substr(0, tag.size() - 1) + std::string(16, 'x');
            EXPECT_EQ(NextPrintToken(reinterpret_cast<const uint8_t*>(cut.data()),
                                     static_cast<int32_t>(cut.size()), &told),
                      1);
        }
    }
}

TEST(PrintMarkup, TokensFollowOneAnotherUpToTheEnd) {
    const std::string text = "abc[XYZ][CR]";
    std::vector<std::pair<int32_t, int32_t>> tokens;
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    int32_t left = static_cast<int32_t>(text.size());
    // Each token starts where the last one ended: at 0, 3, 8 and 12. The unknown [XYZ] stays a
    // plain token of its own and is not joined to "abc". The loop relies on a length above 0 for
    // every code but 0.
    for (;;) {
        int32_t length = 0;
        int32_t code = NextPrintToken(p, left, &length);
        tokens.emplace_back(code, length);
        if (code == 0)
            break;
        p += length;
        left -= length;
    }
    EXPECT_EQ(tokens, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 5}, {109, 4}, {0, 0}}));
}

TEST(PrintMarkup, TokenizerStopsAtANulAndAtTheAvailableBytes) {
    const uint8_t text[] = {'a', 'b', 0, 'c', 'd'};
    int32_t length = 0;
    EXPECT_EQ(NextPrintToken(text, 5, &length), 1);
    EXPECT_EQ(length, 2);
    // At the NUL itself the text is over, although three bytes are still announced.
    EXPECT_EQ(NextPrintToken(text + 2, 3, &length), 0);
    // A full text has no NUL after it: the tag that would run past the end
    // is plain text of the bytes that are there.
    const uint8_t tail[] = {'[', 'C', 'R', ']'};
    // Only three of the four bytes are announced, so the "]" that lies right behind them must not
    // complete the tag.
    EXPECT_EQ(NextPrintToken(tail, 3, &length), 1);
    EXPECT_EQ(length, 3);
}

TEST(PrintMarkup, SafeTextTurnsEveryBracketIntoAParenthesis) {
    struct Case {
        const char* text;
        int32_t field;
        const char* safe;
    } cases[] = {
        {"[DRAWER1]", 30, "(DRAWER1]"},
        {"[CODE027]", 30, "(CODE027]"},
        {"[MEVDATA]", 30, "(MEVDATA]"},
        {"Table [CR", 30, "Table (CR"},
        {"abc", 2, "ab"},
        {"", 10, ""},
        {nullptr, 10, ""},
    };
    for (const Case& c : cases) {
        // The null case needs a printable name of its own for the trace.
        SCOPED_TRACE(c.text != nullptr ? c.text : "null");
        EXPECT_STREQ(PrintSafeText(c.text, c.field), c.safe);
    }
    // A 60-byte field that arrived without a NUL is read within its size.
    char field[70];
    // The array is ten bytes longer than the announced field and has no NUL, so reading too far
    // shows up as a length above 60.
    std::memset(field, 'N', sizeof field);
    EXPECT_EQ(std::strlen(PrintSafeText(field, 60)), 60u);
}

TEST(PrintMarkup, SafeTextsPrintAsTextWithoutCommands) {
    auto job = MakeReadableJob();
    const char* typed[] = {"[DRAWER1]", "[CODE027]", "[MEVDATA]", "x[CR"};
    std::string markup;
    for (const char* text : typed)
        markup += std::string("[ST]") + PrintSafeText(text, 30) + "[/ST][CR][LF]";
    // "[CR" at the end of a field meets the "]" of the markup after it.
    markup += std::string(PrintSafeText("y[CR", 4)) + "][CR][LF]";
    std::string out = RenderMarkup(*job, markup);
    // These are the traces the tags would leave if they worked: the readable printer's drawer
    // command, the byte 27 from [CODE027], and a bracket that was not replaced.
    EXPECT_EQ(out.find("{D1}"), std::string::npos);
    EXPECT_EQ(out.find('\x1B'), std::string::npos);
    EXPECT_EQ(out.find('['), std::string::npos);
    // A stretched text is padded to the printer's 32 normal columns. The last expected line has no
    // [ST] and so gets no padding.
    auto line = [](const std::string& text) {
        return text + std::string(32 - text.size(), ' ') + "\n";
    };
    EXPECT_EQ(out,
              line("(DRAWER1]") + line("(CODE027]") + line("(MEVDATA]") + line("x(CR") + "y(CR]\n");
}

} // namespace
