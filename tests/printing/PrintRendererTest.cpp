/*
 * Checks how Render lays out markup as lines for a direct printer and for the preview. Most tests
 * use a printer whose commands are short readable marks, so that commands, padding and text can be
 * compared as one string. Stretched text between [ST] tags takes the columns that the other runs
 * of its line leave over, and a line is put out at its line end. The remaining tests cover spooled
 * jobs, which keep their markup, and the limits on lines, output size and payloads.
 */
#include <gtest/gtest.h>

#include "PrintTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Blanks(int32_t n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// In the printed text a mark in braces is a printer command: {L} and {l} switch large on and off,
// {C} and {c} compressed, {r} and {b} red and black, {R} resets and {X} cuts.
struct RenderCase {
    const char* name;
    std::string markup;
    std::string printed;
};

// Rendered on the readable printer: 32 normal, 16 large, 40 compressed columns.
std::vector<RenderCase> RenderCases() {
    // Too long for the 16 large columns but within 32, so [MAXSIZE] settles on the normal size.
    const std::string x20(20, 'm');
    // Beyond 32 normal columns but within 40, so only the compressed size can hold it.
    const std::string x35(35, 'w');
    // Widths of neighbours are counted in normal columns. A large "99" takes 4, so "Sum" is padded
    // to 28; a compressed "3456" takes 4 * 32 / 40 = 3.2, rounded up to 4, which with " 12" leaves
    // 25 for "Total". Centring "abcdef" in large leaves 10 columns, 5 on each side; "abcde" leaves
    // 11, an odd rest, which is printed in front as 11 normal blanks, each half as wide as a large
    // one.
    return {
        {"stretched text is padded to the width", "[ST]abcde[/ST][CR][LF]",
         "abcde" + Blanks(27) + "\n"},
        {"centred text", "[CENTER][ST]abcdef[/ST][/CENTER][CR][LF]",
         Blanks(13) + "abcdef" + Blanks(13) + "\n"},
        {"large centring with an odd rest",
         "[LARGE][CENTER][ST]abcde[/ST][/CENTER][/LARGE][CR][LF]",
         "{L}{l}" + Blanks(11) + "{L}abcde{l}\n"},
        {"large centring with an even rest",
         "[LARGE][CENTER][ST]abcdef[/ST][/CENTER][/LARGE][CR][LF]",
         "{L}" + Blanks(5) + "abcdef" + Blanks(5) + "{l}\n"},
        {"amount beside the stretched text", "[ST]Total[/ST]    123.45[CR][LF]",
         "Total" + Blanks(17) + "    123.45\n"},
        {"a large amount takes its share in large columns", "[ST]Sum[/ST][LARGE]99[/LARGE][CR]",
         "Sum" + Blanks(25) + "{L}99{l}"},
        {"two runs beside the stretched text, normal and compressed",
         "[ST]Total[/ST] 12[CPRESS]3456[/CPRESS][CR]", "Total" + Blanks(20) + " 12{C}3456{c}"},
        {"largest size: 20 characters print normal",
         "[MAXSIZE][ST]" + x20 + "[/ST][/MAXSIZE][CR][LF]", "{R}" + x20 + Blanks(12) + "\n"},
        {"largest size: 35 characters print compressed",
         "[MAXSIZE][ST]" + x35 + "[/ST][/MAXSIZE][CR][LF]", "{C}" + x35 + Blanks(5) + "{c}\n"},
        {"largest size: 12 characters centred large",
         "[CENTER][MAXSIZE][ST]Chez Quorin![/ST][/MAXSIZE][/CENTER][CR][LF]",
         "{L}  Chez Quorin!  {l}\n"},
        {"header tag is written out", "[HEADER][ST]a[/ST][/HEADER][CR][LF]",
         "[107]a" + Blanks(31) + "[207]\n"},
        {"line without stretched text", "[CENTER]abc[/CENTER] def[CR][LF]", "abc def\n"},
        {"right alignment", "[RIGHT][ST]abc[/ST][/RIGHT][CR][LF]", Blanks(29) + "abc\n"},
        {"no fit keeps the text as it is", "[NCPOUND][CENTER][ST]abc[/ST][/CENTER][CR][LF]",
         Blanks(14) + "abc\n"},
        {"stretched text is cut to the width", "[ST]" + std::string(40, 'c') + "[/ST][CR]",
         std::string(32, 'c')},
        {"raw bytes and drawers", "[CODE027][CODE112][DRAWER1][DRAWER2][DRAWERSTATUS][CR]",
         "\x1Bp{D1}{D2}{DS}"},
        {"cut flushes", "[CR][LF][CUTTER]", "\n{X}"},
        {"red and black", "[ROUGE]a[NOIR]b[/NOIR]c[/ROUGE][CR]", "{r}a{b}b{r}c{b}"},
        {"reset empties the stacks", "[CENTER][LARGE][RESET][ST]ab[/ST][CR]",
         "{L}{R}ab" + Blanks(30)},
        {"accents are folded",
         "[ST]\xE9t\xE9 \xC7"
         "a[/ST][CR]",
         "ete Ca" + Blanks(26)},
        {"text after the last line end is dropped", "abc[CR]def", "abc"},
        {"an eleventh run is ignored",
         "a[BUZZER]b[BUZZER]c[BUZZER]d[BUZZER]e[BUZZER]f[BUZZER]g[BUZZER]h[BUZZER]i[BUZZER]j["
         "BUZZER]k[CR]",
         "abcdefghij"},
        {"closing tags of actions are written out", "[/CUTTER][/LF][/CR][CR]", "[201][210][209]"},
        {"back-office markers print nothing", "[PRECMD]a[/PRECMD][BUZZER][/ST][CR]", "a"},
        {"runs are cut at 249 characters", std::string(300, 'r') + "[CR]", std::string(249, 'r')},
        {"a NUL ends the markup", "x[CR]ab" + std::string(1, '\0') + "cd[CR]", "x"},
        {"a bracket that opens no tag is text beside the stretched run",
         "[ST]ab [cd[/ST]12[CR]", "ab " + Blanks(24) + "[cd12"},
    };
}

TEST(PrintRenderer, LinesOnADirectPrinter) {
    // The same job serves all cases, so a style or run that outlived its rendering would show in
    // the next one.
    auto job = MakeReadableJob();
    for (const RenderCase& c : RenderCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RenderMarkup(*job, c.markup), c.printed);
    }
}

TEST(PrintRenderer, ColumnAdjustmentsOfThePrinter) {
    auto job = MakeReadableJob();
    // The adjustment is added to the 32 columns: 40 columns leave 39 blanks after "a", or 37 when
    // "bb" stands beside it.
    job->GetPrinterDefinition().SetInt8(PrinterDefinition::kNormalColumnsAdjustment, 8);
    EXPECT_EQ(RenderMarkup(*job, "[ST]a[/ST][CR]"), "a" + Blanks(39));
    EXPECT_EQ(RenderMarkup(*job, "[ST]a[/ST]bb[CR]"), "a" + Blanks(37) + "bb");
    // 32 - 30 would be 2 columns; the width is held at its minimum of 10, which leaves 9 blanks.
    job->GetPrinterDefinition().SetInt8(PrinterDefinition::kNormalColumnsAdjustment, -30);
    EXPECT_EQ(RenderMarkup(*job, "[ST]a[/ST][CR]"), "a" + Blanks(9));
    // The same line on the narrower columns of the next rendering.
    EXPECT_EQ(RenderMarkup(*job, "[ST]a[/ST]bb[CR]"), "a" + Blanks(7) + "bb");
    // A preview always lays out 32 columns.
    RenderMarkup(*job, "[ST]a[/ST][CR][LF]", 1);
    EXPECT_STREQ(job->GetPreviewLine(0), ("a" + Blanks(31)).c_str());
}

TEST(PrintRenderer, SpooledJobKeepsItsMarkup) {
    auto job = MakeReadableJob();
    job->SetPrinterKind(CPrintJob::kKindSpool, 0);
    // Even a spooled job can fill the preview. This line is what the later Render(0) has to clear.
    RenderMarkup(*job, "[ST]a[/ST][CR][LF]", 1);
    ASSERT_EQ(job->GetPreviewCount(), 1);
    std::string before = "[ST]b[/ST][CR][LF]";
    job->ResetText(nullptr);
    job->AppendText(before.c_str());
    // Succeeds without laying anything out, since a spooled job hands on its markup and not
    // printer bytes.
    EXPECT_EQ(job->Render(0), 1);
    EXPECT_EQ(JobMarkup(*job), before);
    EXPECT_EQ(job->GetPreviewCount(), 0); // the preview was cleared
}

TEST(PrintRenderer, PreviewLinesFontsAndColumns) {
    auto job = MakeReadableJob();
    RenderMarkup(*job,
                 "[ST]first[/ST][CR]"
                 "[ST]over[/ST][CR][LF]"
                 "[LARGE][ST]big[/ST][/LARGE][CR][LF]"
                 "[CPRESS][ST]small[/ST][/CPRESS][CR][LF]"
                 "[BARCODE]1234567890[/BARCODE]x[CR][LF]"
                 "[ST]" +
                     std::string(60, 'q') + "[/ST][CR][LF]",
                 1);
    // Six lines were written, but the first ended without a line feed and shares its place with
    // "over". That text is padded to all 32 columns, so nothing of "first" stays visible.
    ASSERT_EQ(job->GetPreviewCount(), 5);
    EXPECT_STREQ(job->GetPreviewLine(0), ("over" + Blanks(28)).c_str()); // CR without LF overwrites
    EXPECT_STREQ(job->GetPreviewLine(1), ("big" + Blanks(13)).c_str());
    EXPECT_STREQ(job->GetPreviewLine(2), ("small" + Blanks(35)).c_str());
    EXPECT_STREQ(job->GetPreviewLine(3), "x"); // the barcode adds nothing
    EXPECT_STREQ(job->GetPreviewLine(4), std::string(32, 'q').c_str());
    EXPECT_EQ(job->GetPreviewColumns(0), 32);
    EXPECT_EQ(job->GetPreviewColumns(1), 16);
    EXPECT_EQ(job->GetPreviewColumns(2), 40);
    // Indexes outside the preview, such as 5 and -1, answer with the normal width and, below, an
    // empty line.
    EXPECT_EQ(job->GetPreviewColumns(5), 32);
    EXPECT_EQ(job->GetPreviewColumns(-1), 32);
    EXPECT_STREQ(job->GetPreviewLine(5), "");
    EXPECT_STREQ(job->GetPreviewLine(-1), "");
    RenderMarkup(*job, "[ST]a[/ST][CR][LF][CLRSCR][ST]b[/ST][CR][LF]", 1);
    ASSERT_EQ(job->GetPreviewCount(), 1);
    EXPECT_STREQ(job->GetPreviewLine(0), ("b" + Blanks(31)).c_str());
    job->ClearPreview();
    EXPECT_EQ(job->GetPreviewCount(), 0);
}

TEST(PrintRenderer, PreviewStopsAt1999Lines) {
    auto job = MakeReadableJob();
    std::string markup;
    for (int32_t i = 0; i < 2100; ++i)
        markup += "[ST]" + std::to_string(i) + "[/ST][CR][LF]";
    RenderMarkup(*job, markup, 1);
    ASSERT_EQ(job->GetPreviewCount(), 1999);
    EXPECT_STREQ(job->GetPreviewLine(0), ("0" + Blanks(31)).c_str());
    EXPECT_STREQ(job->GetPreviewLine(1998), ("1998" + Blanks(28)).c_str());
}

TEST(PrintRenderer, OutputStopsAtItsSizeAndAFullTextEndsWithoutNul) {
    auto job = MakeReadableJob();
    // 200,000 bytes of markup whose lines grow when laid out.
    std::string line = "[ST]a[/ST][CR][LF]";
    std::string markup;
    // Each line is 18 bytes of markup and 33 bytes printed. 11016 of them fit into the 198303 free
    // bytes and would print as 363528 bytes, far more than the text held.
    while (markup.size() + line.size() <= CPrintJob::kTextSize - kFiscalBlockSize)
        markup += line;
    // The 15 bytes left over are filled with opening brackets, so the full text ends in the middle
    // of what could be a tag, with no NUL to stop the tokenizer.
    markup += std::string(CPrintJob::kTextSize - kFiscalBlockSize - markup.size(), '[');
    job->ResetText(nullptr);
    ASSERT_EQ(job->AppendBytes(markup.data(), static_cast<int32_t>(markup.size())), 1);
    ASSERT_EQ(job->GetTextLength(), CPrintJob::kTextSize);
    EXPECT_EQ(job->Render(0), 1);
    EXPECT_EQ(job->GetTextLength(), CPrintJob::kOutputSize);
    // 34 characters are one whole line and the start of the next. The output starts directly with
    // "a": the fiscal block at the head of the text prints nothing.
    EXPECT_EQ(JobBytes(*job).substr(0, 34), "a" + Blanks(31) + "\n" + "a");
}

// The output handed over as the text is zero past its length, as far as
// anything was written: here a section cut away after the output had grown
// past the length of the whole markup.
TEST(PrintRenderer, TextIsZeroPastTheOutputAfterACut) {
    auto job = MakeReadableJob();
    std::string cutAway = "[IFMEV]";
    // The 60 lines grow to 60 * 33 = 1980 bytes of output, while the whole markup is 1104 bytes
    // long. Clearing only as far as the markup reached would leave part of them behind.
    for (int32_t i = 0; i < 60; ++i)
        cutAway += "[ST]a[/ST][CR][LF]";
    cutAway += "[/IFMEV]x[CR][LF]";
    // The second round starts on the buffers of the first and also fills the preview.
    for (int32_t preview = 0; preview < 2; ++preview) {
        SCOPED_TRACE(preview);
        EXPECT_EQ(RenderMarkup(*job, cutAway, preview), "x\n");
        const uint8_t* text = job->GetText();
        EXPECT_TRUE(std::all_of(text + job->GetTextLength(), text + CPrintJob::kTextSize + 1,
                                [](uint8_t b) { return b == 0; }));
    }
}

TEST(PrintRenderer, PayloadLengthsPastTheEndStopAtTheText) {
    auto job = MakeReadableJob();
    // Band counts and a fiscal block that announce more bytes than follow.
    for (const char* markup :
         {"[GRAPHIC]99 abc", "[FLASHLOGO]999 x", "[MEVDATA]xyz", "[GRAPHIC]9", "[FLASHLOGO]"}) {
        SCOPED_TRACE(markup);
        EXPECT_EQ(RenderMarkup(*job, markup).find("abc"), std::string::npos);
    }
}

} // namespace
