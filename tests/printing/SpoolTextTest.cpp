// The spool reader of the demo's log: job text without its markup, and the
// records of a spool file with their header words.
#include "spooldump/SpoolText.h"
#include "printing/SpoolRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(SpoolText, MarkupIsTakenOutOfTheJobText) {
    const struct {
        const char* markup;
        const char* plain;
    } cases[] = {
        {"[CENTER][ST]Chez Nous[/ST][/CENTER][CR][LF]", "           Chez Nous\n"},
        {"[LF][LARGE]Table#14[/LARGE][CR][LF][LF]", "\nTable#14\n\n"},
        {"2 Cola      6.00[CR][LF][CUTTER]", "2 Cola      6.00\n"},
        // Brackets that are no tag stay; Latin-1 becomes UTF-8.
        {"[x] Cr\xE8me [12.50", "[x] Cr\xC3\xA8me [12.50"},
        {"a\rb\nc", "ab\nc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(PlainJobText(c.markup, std::strlen(c.markup)), c.plain);
    }
    // The text stops at its length or at a NUL, whichever comes first.
    EXPECT_EQ(PlainJobText("Total[CR][LF]more", 5), "Total");
    EXPECT_EQ(PlainJobText("ab\0cd", 5), "ab");
}

TEST(SpoolText, LinesAreLaidOutInThePrintersColumns) {
    // The run after [ST] takes the width the line's other runs leave on a
    // printer of 32 columns (16 large, 40 compressed), so that a label and
    // its amount stand apart; a run too long for it is cut.
    const std::string blanks29(29, ' ');
    const struct {
        const char* markup;
        std::string plain;
    } cases[] = {
        {"[ST]Dernier montant[/ST]$100.00[CR][LF]", "Dernier montant          $100.00\n"},
        {"[ST]Comptant[/ST]$30.02[CR][LF]", "Comptant                  $30.02\n"},
        {"[ST]Un libelle bien trop long pour la ligne[/ST]$5.00[CR][LF]",
         "Un libelle bien trop long p$5.00\n"},
        {"[CPRESS][ST]Description[/ST] Format Vers\xE9  Cmd Diff  Valeur[/CPRESS][CR][LF]",
         "Descripti Format Vers\xC3\xA9  Cmd Diff  Valeur\n"},
        {"[RIGHT][ST]Merci[/ST][/RIGHT][CR][LF]", "                           Merci\n"},
        {"[LARGE][CENTER][ST]Tiroir[/ST][/CENTER][/LARGE][CR][LF]", "     Tiroir\n"},
        // The largest font that fits: large up to 16 characters, then
        // normal, then compressed.
        {"[MAXSIZE][CENTER][ST]Le Petit Quorin[/ST][/CENTER][/MAXSIZE][CR][LF]",
         "Le Petit Quorin\n"},
        {"[MAXSIZE][CENTER][ST]Le Petit Quorin Nord[/ST][/CENTER][/MAXSIZE][CR][LF]",
         "      Le Petit Quorin Nord\n"},
        // [NCPOUND] neither cuts nor pads.
        {"[NCPOUND][ST]Un libelle bien trop long pour la ligne[/ST]$5.00[CR][LF]",
         "Un libelle bien trop long pour la ligne$5.00\n"},
        // Fonts and alignment last until their closing tags or [RESET].
        {"[CENTER][CPRESS]x[CR][LF][ST]ab[/ST][CR][LF][RESET][ST]cd[/ST]9[CR][LF]",
         "x\n                   ab\ncd" + blanks29 + "9\n"},
        // A line feed inside a line keeps its place among the runs.
        {"[ST]A[/ST][LF]B[CR][LF]", "A\nB\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(PlainJobText(c.markup, std::strlen(c.markup)), c.plain);
    }
}

TEST(SpoolText, RawPayloadsAreSkippedWhateverTheyHold) {
    // Every job starts with the fiscal record, whose zeros and brackets are
    // no text; a bit image's bands follow their count.
    std::string job = "[MEVDATA]" + std::string(1688, '\0');
    job[20] = '[';
    job += "Addition[CR][LF][GRAPHIC]01 " + std::string(400, 'A') + "[RESET]Merci[CR][LF]";
    job += "[FLASHLOGO]009 " + std::string(2000, '\x80') + "Fin";
    EXPECT_EQ(PlainJobText(job.data(), job.size()), "Addition\nMerci\nFin");
    // A payload cut by the end of the text ends it.
    const std::string cut = "Nom[MEVDATA]" + std::string(100, 'x');
    EXPECT_EQ(PlainJobText(cut.data(), cut.size()), "Nom");
}

TEST(SpoolText, EachRecordIsDescribedAndACutOneIsNamed) {
    std::vector<uint8_t> spool;
    const char* texts[] = {"[ST]Addition[/ST][CR][LF]", "Merci[CR][LF]", "[DRAWER1][CR][LF]"};
    int16_t reference = 32000;
    for (const char* text : texts) {
        SpoolRecord record;
        record.SetInt16(SpoolRecord::kReference, reference++);
        record.SetInt16(SpoolRecord::kDefaultPrinter, 2);
        record.SetUInt16(SpoolRecord::kTextLength, static_cast<uint16_t>(std::strlen(text)));
        record.SetUInt8(SpoolRecord::kStation, 1);
        record.SetUInt8(SpoolRecord::kSelector, SpoolRecord::kSelectorDefault);
        std::memcpy(record.Bytes() + SpoolRecord::kText, text, std::strlen(text));
        spool.insert(spool.end(), record.Bytes(), record.Bytes() + SpoolRecord::kSize);
    }
    spool.resize(spool.size() + 100, 0);
    EXPECT_EQ(DescribeSpool(spool.data(), spool.size()),
              "record 1: reference 32000, printer 2, station 1, selector 99, 25 bytes of text\n"
              "Addition\n"
              "record 2: reference 32001, printer 2, station 1, selector 99, 13 bytes of text\n"
              "Merci\n"
              "record 3: reference 32002, printer 2, station 1, selector 99, 17 bytes of text\n"
              "(printer commands only, such as a drawer kick)\n"
              "record 4: cut, 100 of 25111 bytes\n");
    EXPECT_EQ(DescribeSpool(nullptr, 0), "");
}

} // namespace
