/*
 * Checks the glyph art first and then the text drawing that uses it. The GlyphArtTest cases read
 * the art tables without a screen and pin their order, row lengths and a few complete shapes. The
 * FontTest cases need the fonts built and the text positions reset, which SetUp does once the back
 * buffer is ready. Their expected pixels mostly come from the stored glyph rows, moved to where
 * each cell should lie, so they test placement, scaling and clipping and not the look of the
 * letters. The last test writes a picture for a person to look at.
 */
#include "display/Font.h"

#include "display/Draw.h"
#include "platform/Png.h"
#include "resources/Glyphs.h"
#include "support/RefImage.h"

#include "DrawTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ink, background and paper must all differ, because OfColour separates ink from background and
// Touched separates both from the paper.
constexpr int32_t kInk = 0x001F;
constexpr int32_t kBack = 0x07E0;
constexpr uint16_t kPaper = 0xFFFF;

class FontTest : public BackBufferTest {
protected:
    FontTest() : BackBufferTest(kPaper) {}
    // The base class comes first since it allocates the buffer and checks that this worked. The
    // text end and the console cursor carry over from one call to the next, so they are reset for
    // each test; the console test relies on starting at (2, 2).
    void SetUp() override {
        BackBufferTest::SetUp();
        BuildFonts();
        ResetTextPositions();
    }

    // The pixels of a glyph drawn one to one from its stored rows.
    static PixelSet GlyphAt(int32_t glyph, int32_t x, int32_t y, bool large) {
        PixelSet set;
        const int32_t rows = large ? kLargeGlyphRows : kSmallGlyphRows;
        for (int32_t r = 0; r < rows; ++r) {
            const char* text = large ? GetLargeGlyphRow(glyph, r) : GetSmallGlyphRow(glyph, r);
            for (int32_t c = 0; text[c] != '\0'; ++c) {
                if (text[c] == 'o') {
                    set.insert({x + c, y + r});
                }
            }
        }
        return set;
    }
    static PixelSet Shifted(const PixelSet& set, int32_t dx, int32_t dy) {
        PixelSet out;
        for (const auto& p : set) {
            out.insert({p.first + dx, p.second + dy});
        }
        return out;
    }
    static std::pair<int32_t, int32_t> TextEnd() {
        int32_t x = 0, y = 0;
        GetTextEndPosition(&x, &y);
        return {x, y};
    }
};

// ---- The glyph art ----------------------------------------------------------

TEST(GlyphArtTest, EveryGlyphKeepsToItsCellAndSpacing) {
    for (int32_t i = 0; i < kGlyphArtCount; ++i) {
        const GlyphArt& art = GetGlyphArt(i);
        // These are assertions because the loops below use the counts as bounds, and strlen must
        // not be given a null row.
        ASSERT_TRUE(art.largeRowCount == 7 || art.largeRowCount == 9) << i;
        ASSERT_TRUE(art.smallRowCount == 5 || art.smallRowCount == 7) << i;
        for (int32_t r = 0; r < art.largeRowCount; ++r) {
            ASSERT_NE(art.large[r], nullptr) << i;
            EXPECT_EQ(std::strlen(art.large[r]), 7u) << "large glyph " << i << " row " << r;
            // strspn counts the leading characters that are an o or a space. When that equals the
            // full length, the row holds nothing else.
            EXPECT_EQ(std::strspn(art.large[r], "o "), std::strlen(art.large[r])) << i;
        }
        for (int32_t r = 0; r < art.smallRowCount; ++r) {
            ASSERT_NE(art.small[r], nullptr) << i;
            EXPECT_EQ(std::strlen(art.small[r]), 5u) << "small glyph " << i << " row " << r;
            EXPECT_EQ(std::strspn(art.small[r], "o "), std::strlen(art.small[r])) << i;
        }
    }
}

TEST(GlyphArtTest, GlyphOrderIsTheFontsCharacterSet) {
    // The position in this string is the glyph index: letters start at 0, digits at 26, the space
    // is 44, lower case starts at 54 and the accented letters at 80. Other tests here use these
    // numbers directly, so a new glyph in the middle would shift them.
    const char* order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:!?-=+[] .,><#'@/\\"
                        "abcdefghijklmnopqrstuvwxyz"
                        "\xE9\xEA\xE8\xEB\xF4\xF9$%(){}*&\"\xE0\xE7_^\xE2\xFB\xC7\xC9";
    ASSERT_EQ(std::strlen(order), static_cast<size_t>(kGlyphArtCount));
    for (int32_t i = 0; i < kGlyphArtCount; ++i) {
        // The cast is needed where char is signed: 0xE9 would otherwise be negative and never
        // equal the stored byte.
        EXPECT_EQ(kGlyphArt[i].character, static_cast<uint8_t>(order[i])) << i;
    }
}

TEST(GlyphArtTest, OnlyAccentsAndDescendersUseTheEdgeRows) {
    const std::string largeFull = "gjpq\xE9\xEA\xE8\xF4\xF9$\xE0\xE7_^\xE2\xFB";
    // The letters 0xE9, 0xEA and 0xE8 are missing here although they are in the large list. In the
    // small font their accent fits in the body: the art of 0xE9 has five rows and the first one
    // holds the mark.
    const std::string smallFull = "gjpq\xF4\xF9$\xE0\xE7_^\xE2\xFB";
    for (int32_t i = 0; i < kGlyphArtCount; ++i) {
        const char c = static_cast<char>(kGlyphArt[i].character);
        EXPECT_EQ(GetGlyphArt(i).largeRowCount == 9, largeFull.find(c) != std::string::npos) << i;
        EXPECT_EQ(GetGlyphArt(i).smallRowCount == 7, smallFull.find(c) != std::string::npos) << i;
    }
}

// Capitals and digits fill the body from top to bottom; lower-case letters
// without ascenders keep the top of the body free.
TEST(GlyphArtTest, CapitalsFillTheBodyAndLowerCaseSitsBelowIt) {
    auto rowUsed = [](const char* row) { return std::strchr(row, 'o') != nullptr; };
    // The first 36 entries are the 26 capitals followed by the 10 digits.
    for (int32_t i = 0; i < 36; ++i) {
        const GlyphArt& art = kGlyphArt[i];
        EXPECT_TRUE(rowUsed(art.large[0]) && rowUsed(art.large[6])) << "large " << i;
        EXPECT_TRUE(rowUsed(art.small[0]) && rowUsed(art.small[4])) << "small " << i;
    }
    const std::string noAscender = "acemnorsuvwxz";
    for (char c : noAscender) {
        // Lower-case letters are stored in alphabetical order from index 54, so c gives 54 + 2 =
        // 56.
        const GlyphArt& art = kGlyphArt[54 + (c - 'a')];
        EXPECT_FALSE(rowUsed(art.large[0]) || rowUsed(art.large[1])) << c;
        EXPECT_FALSE(rowUsed(art.small[0])) << c;
        EXPECT_TRUE(rowUsed(art.large[2]) && rowUsed(art.large[6])) << c;
    }
}

TEST(GlyphArtTest, FixedGlyphsAreAsGiven) {
    const char* largeA[7] = {"   o   ", "  o o  ", " o   o ", "ooooooo",
                             "o     o", "o     o", "o     o"};
    const char* largeG[9] = {"       ", "       ", "       ", " oooooo", "o     o",
                             "o     o", "ooooooo", "      o", "oooooo "};
    const char* largeE[9] = {"   oo  ", " oo    ", "       ", " ooooo ", "o     o",
                             "oooooo ", "o      ", " ooooo ", "       "};
    const char* smallA[5] = {"  o  ", " o o ", "ooooo", "o   o", "o   o"};
    const char* smallG[7] = {"     ", "     ", " oooo", "o   o", "ooooo", "    o", "oooo "};
    const char* smallE[5] = {"   o ", " ooo ", "oooo ", "o    ", " ooo "};
    // Index 0 is A, 60 is g (54 + 6) and 80 is the byte 0xE9. The loops run to the taller shapes,
    // and the inner conditions keep the shorter arrays from being read past their end.
    for (int32_t r = 0; r < 9; ++r) {
        if (r < 7) {
            EXPECT_STREQ(kGlyphArt[0].large[r], largeA[r]);
        }
        EXPECT_STREQ(kGlyphArt[60].large[r], largeG[r]);
        EXPECT_STREQ(kGlyphArt[80].large[r], largeE[r]);
    }
    for (int32_t r = 0; r < 7; ++r) {
        if (r < 5) {
            EXPECT_STREQ(kGlyphArt[0].small[r], smallA[r]);
            EXPECT_STREQ(kGlyphArt[80].small[r], smallE[r]);
        }
        EXPECT_STREQ(kGlyphArt[60].small[r], smallG[r]);
    }
}

TEST_F(FontTest, EveryCharacterHasItsOwnShapeButTheUnmarkedCapitals) {
    for (const bool large : {true, false}) {
        // Started anew for each font, so a shape is compared with others of its own size. All rows
        // of a glyph together form the key.
        std::set<std::vector<std::string>> shapes;
        for (int32_t i = 0; i < kGlyphCount; ++i) {
            std::vector<std::string> rows;
            for (int32_t r = 0; r < (large ? kLargeGlyphRows : kSmallGlyphRows); ++r) {
                rows.emplace_back(large ? GetLargeGlyphRow(i, r) : GetSmallGlyphRow(i, r));
            }
            const uint8_t c = kGlyphArt[i].character;
            // These two capitals are drawn without their marks and must equal C and E row by row.
            // They skip the set below, where they would count as repeats.
            if (c == 0xC7 || c == 0xC9) {
                const int32_t same = GetGlyphIndex(c == 0xC7 ? 'C' : 'E');
                for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r) {
                    EXPECT_EQ(rows[r],
                              large ? GetLargeGlyphRow(same, r) : GetSmallGlyphRow(same, r));
                }
                continue;
            }
            EXPECT_TRUE(shapes.insert(rows).second)
                << "glyph " << i << (large ? " large" : " small") << " repeats another";
        }
    }
}

TEST_F(FontTest, BodyGlyphsGetBlankEdgeRows) {
    // The art of A has seven rows, which are stored as rows 1 to 7 of nine, with a blank row above
    // and below. Blank rows are nine characters long while art rows keep their seven, so code that
    // reads a row has to stop at its terminator.
    const int32_t a = GetGlyphIndex('A');
    EXPECT_STREQ(GetLargeGlyphRow(a, 0), "         ");
    EXPECT_STREQ(GetLargeGlyphRow(a, 8), "         ");
    EXPECT_STREQ(GetLargeGlyphRow(a, 1), "   o   ");
    EXPECT_STREQ(GetSmallGlyphRow(a, 0), "         ");
    EXPECT_STREQ(GetSmallGlyphRow(a, 6), "         ");

    // Rows are cut to nine characters.
    const char* rows[7] = {"ooooooooooooo", "o", "", nullptr, "o", "o", "o"};
    SetLargeGlyph(200, rows);
    EXPECT_STREQ(GetLargeGlyphRow(200, 1), "ooooooooo");
    EXPECT_STREQ(GetLargeGlyphRow(200, 4), "");
    EXPECT_STREQ(GetLargeGlyphRow(300, 1), GetLargeGlyphRow(255, 1)); // index clamped
}

TEST_F(FontTest, CharacterMapSendsBytesWithoutGlyphsToTheSpace) {
    EXPECT_EQ(GetGlyphIndex('A'), 0);
    EXPECT_EQ(GetGlyphIndex('0'), 26);
    EXPECT_EQ(GetGlyphIndex(' '), 44);
    EXPECT_EQ(GetGlyphIndex('a'), 54);
    EXPECT_EQ(GetGlyphIndex(0xE9), 80);
    EXPECT_EQ(GetGlyphIndex(0xC9), 102);
    // The casts make each element a char, as a braced list in a range loop needs one common type.
    // The loop variable turns them back into bytes from 0 to 255.
    for (uint8_t c :
         {';', '~', '|', static_cast<char>(0xEE), static_cast<char>(0xEF), static_cast<char>(0xFC),
          static_cast<char>(0xC0), static_cast<char>(0xCA), '\0', '\t', '\x7F'}) {
        EXPECT_EQ(GetGlyphIndex(c), kSpaceGlyph) << static_cast<int>(c);
    }
}

// ---- Rendering --------------------------------------------------------------

TEST_F(FontTest, TwoLettersAtSizeFiveAreDrawnOneToOne) {
    // At size 5 a cell is 8 wide and 9 high: seven glyph columns and one column of gap. A starts
    // at 10, B at 18, and the pen ends at 26. The background -1 leaves the paper between the
    // strokes untouched, and the result 9 is the height of the line.
    EXPECT_EQ(DrawGlyphText("AB", 10, 20, kInk, -1, 0, 5), 9);
    const PixelSet painted = Touched();
    for (const auto& p : painted) {
        const bool inA = p.first >= 10 && p.first <= 16;
        const bool inB = p.first >= 18 && p.first <= 24;
        EXPECT_TRUE(inA || inB) << p.first;
        EXPECT_TRUE(p.second >= 21 && p.second <= 27) << p.second;
    }
    PixelSet expected = GlyphAt(GetGlyphIndex('A'), 10, 20, true);
    const PixelSet b = GlyphAt(GetGlyphIndex('B'), 18, 20, true);
    expected.insert(b.begin(), b.end());
    EXPECT_EQ(painted, expected);
    EXPECT_EQ(TextEnd(), std::make_pair(26, 20));
}

TEST_F(FontTest, BackgroundFillsTheWholeCells) {
    DrawGlyphText("AB", 10, 20, kInk, kBack, 0, 5);
    // Two cells of 8 by 9 cover 144 pixels. The gap column and the blank edge rows belong to the
    // cell and take the background too.
    PixelSet cells;
    for (int32_t y = 20; y <= 28; ++y) {
        for (int32_t x = 10; x <= 25; ++x) {
            cells.insert({x, y});
            EXPECT_TRUE(At(x, y) == kInk || At(x, y) == kBack) << x << "," << y;
        }
    }
    EXPECT_EQ(Touched(), cells);
}

TEST_F(FontTest, SmallFontAtSizeThreeIsOneToOne) {
    DrawGlyphText("g", 30, 40, kInk, -1, 0, 3);
    EXPECT_EQ(Touched(), GlyphAt(GetGlyphIndex('g'), 30, 40, false));
    EXPECT_EQ(TextEnd(), std::make_pair(36, 40));
}

// The cell a size draws (a blank cell in the background colour) and how far the pen moves.
TEST_F(FontTest, SizesNormaliseToTheirCellAndAdvance) {
    // A size is held to 0 to 20, and its cell is size + 3 wide and size + 4 high. Above 100 the
    // last two digits are the size and the rest is extra spacing in tenths: 205 is size 5 with
    // factor 1.2, so the pen moves 8 * 1.2 = 9.6, cut to 9. Columns are repeated just by the whole
    // part of the factor: 2520 is size 20 at 3.5, which gives 23 * 3 = 69 columns and an advance
    // of 80.5, cut to 80.
    struct Case {
        int32_t size, cols, rows, advance;
    } cases[] = {
        {0, 3, 4, 3},    {-3, 3, 4, 3},      {3, 6, 7, 6},     {4, 7, 8, 7},      {5, 8, 9, 8},
        {7, 10, 11, 10}, {20, 23, 24, 23},   {21, 23, 24, 23}, {99, 23, 24, 23},  {100, 23, 24, 23},
        {105, 8, 9, 8},  {205, 8, 9, 9},     {905, 8, 9, 15},  {1005, 16, 9, 16}, {1003, 12, 7, 12},
        {402, 5, 6, 7},  {2520, 69, 24, 80},
    };
    for (const Case& c : cases) {
        Clear();
        // A space has no ink, so the background colour alone shows the exact cell.
        const int32_t height = DrawGlyphText(" ", 40, 50, kInk, kBack, 0, c.size);
        EXPECT_EQ(height, c.rows) << "size " << c.size;
        PixelSet cell;
        for (int32_t y = 50; y < 50 + c.rows; ++y) {
            for (int32_t x = 40; x < 40 + c.cols && x < kScreenWidth; ++x) {
                cell.insert({x, y});
            }
        }
        EXPECT_EQ(OfColour(kBack), cell) << "size " << c.size;
        EXPECT_EQ(TextEnd().first, 40 + c.advance) << "size " << c.size;
        EXPECT_EQ(GetTextHeight(c.size), c.rows) << "size " << c.size;
        EXPECT_EQ(GetTextWidth("abc", c.size), 3 * c.advance) << "size " << c.size;
    }
}

TEST_F(FontTest, SpacingFactorTwoDoublesEveryGlyphColumn) {
    DrawGlyphText("A", 10, 20, kInk, -1, 0, 1005);
    PixelSet expected;
    // Size 1005 is size 5 with a factor of 2: glyph column c fills screen columns 10 + 2c and 11 +
    // 2c, while the rows are not stretched.
    for (const auto& p : GlyphAt(GetGlyphIndex('A'), 0, 0, true)) {
        expected.insert({10 + 2 * p.first, 20 + p.second});
        expected.insert({11 + 2 * p.first, 20 + p.second});
    }
    EXPECT_EQ(Touched(), expected);
}

TEST_F(FontTest, SampledSizesRepeatAndDropGlyphRowsAndColumns) {
    // Size 0 shows small glyph columns 0, 2, 4 and rows 0, 1, 3, 5.
    DrawGlyphText("M", 10, 10, kInk, -1, 0, 0);
    PixelSet expected;
    const int32_t m = GetGlyphIndex('M');
    // The small cell is 6 by 7 and size 0 draws 3 by 4. Screen column c shows glyph column c * 6 /
    // 3 and screen row r shows r * 7 / 4, both cut to whole numbers, which gives 0, 2, 4 and 0, 1,
    // 3, 5.
    const int32_t cols[3] = {0, 2, 4}, rows[4] = {0, 1, 3, 5};
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            if (GetSmallGlyphRow(m, rows[r])[cols[c]] == 'o') {
                expected.insert({10 + c, 10 + r});
            }
        }
    }
    EXPECT_EQ(Touched(), expected);

    // Size 4 doubles column 0 and row 0 of the small glyph: "o   o" of the
    // small M gives two set pixels on the left.
    Clear();
    // Here 6 columns spread over 7 and 7 rows over 8. Columns 0 and 1 both come from glyph column
    // 0, column 2 from glyph column 1, and screen row 2 is the first to show glyph row 1.
    DrawGlyphText("M", 10, 10, kInk, -1, 0, 4);
    EXPECT_EQ(At(10, 11), kPaper); // rows 0 and 1 show the blank edge row
    EXPECT_EQ(At(10, 12), kInk);
    EXPECT_EQ(At(11, 12), kInk);
    EXPECT_EQ(At(12, 12), kPaper);
}

TEST_F(FontTest, BytesWithoutGlyphsDrawABlankCellAndAdvance) {
    // The string is split because B is a hexadecimal digit and would otherwise be read as part of
    // the escape \xFC.
    DrawGlyphText("A;\xFC"
                  "B",
                  10, 20, kInk, -1, 0, 5);
    PixelSet expected = GlyphAt(GetGlyphIndex('A'), 10, 20, true);
    // Both bytes without a glyph still move the pen, so B starts at 10 + 3 * 8 = 34.
    const PixelSet b = GlyphAt(GetGlyphIndex('B'), 34, 20, true);
    expected.insert(b.begin(), b.end());
    EXPECT_EQ(Touched(), expected);

    Clear();
    DrawGlyphText(";", 10, 20, kInk, kBack, 0, 5);
    EXPECT_EQ(OfColour(kBack).size(), 8u * 9u);
    EXPECT_TRUE(OfColour(kInk).empty());
}

TEST_F(FontTest, AccentedLettersDrawAndCapitalsLoseTheirMarks) {
    DrawGlyphText("No\xEBl", 10, 20, kInk, -1, 0, 5);
    PixelSet expected;
    int32_t x = 10;
    const uint8_t noel[] = {'N', 'o', 0xEB, 'l'};
    for (uint8_t c : noel) {
        const PixelSet g = GlyphAt(GetGlyphIndex(c), x, 20, true);
        // Guards the comparison below: if the accented byte were sent to the space, both sides
        // would be blank there and still agree.
        EXPECT_FALSE(g.empty());
        expected.insert(g.begin(), g.end());
        x += 8;
    }
    EXPECT_EQ(Touched(), expected);

    for (const auto& pair : {std::make_pair("\xC9", "E"), std::make_pair("\xC7", "C")}) {
        // Size 3 shows the small font one to one, 5 the large font one to one, and 7 a sampled
        // size.
        for (int32_t size : {3, 5, 7}) {
            Clear();
            DrawGlyphText(pair.first, 10, 20, kInk, -1, 0, size);
            const PixelSet marked = Touched();
            Clear();
            DrawGlyphText(pair.second, 10, 20, kInk, -1, 0, size);
            EXPECT_EQ(marked, Touched()) << pair.second << " size " << size;
        }
    }
}

TEST_F(FontTest, LineBreaksReturnToTheLeftMargin) {
    DrawGlyphText("A\nB", 100, 50, kInk, -1, 0, 5);
    PixelSet expected = GlyphAt(GetGlyphIndex('A'), 100, 50, true);
    // The left margin is x = 2 wherever the text began, and the next line starts one cell height
    // lower, at 50 + 9 = 59.
    const PixelSet b = GlyphAt(GetGlyphIndex('B'), 2, 59, true);
    expected.insert(b.begin(), b.end());
    EXPECT_EQ(Touched(), expected);
    EXPECT_EQ(TextEnd(), std::make_pair(10, 59));

    // At size 5 a line break moves down from 299 to 308 but no longer from 300. At size 20 the
    // line is 24 high and 290 is already too low. The pen returns to x = 2 even when it cannot
    // move down.
    struct Case {
        const char* text;
        int32_t y, size, endX, endY;
    } cases[] = {
        {"\r\n", 50, 5, 2, 68},  // each of the two moves down
        {"\n", 300, 5, 2, 300},  // no room below: the line is overwritten
        {"\n", 299, 5, 2, 308},  //
        {"\n", 290, 20, 2, 290}, // the limit moves up with the size
        {"\n\n", 10, 3, 2, 24},
    };
    for (const Case& c : cases) {
        DrawGlyphText(c.text, 100, c.y, kInk, -1, 0, c.size);
        EXPECT_EQ(TextEnd(), std::make_pair(c.endX, c.endY)) << c.y << " size " << c.size;
    }
}

TEST_F(FontTest, TextIsCutAtTheRightEdgeAfterTheCharacterThatReachesIt) {
    // After the first H the pen is at 238, and another cell of 8 would pass the edge at 240, so
    // the text stops there.
    DrawGlyphText("HH", 230, 0, kInk, -1, 0, 5);
    EXPECT_EQ(Touched(), GlyphAt(GetGlyphIndex('H'), 230, 0, true));
    EXPECT_EQ(TextEnd().first, 238);

    // The first character is drawn wherever it starts; the screen cuts it.
    Clear();
    DrawGlyphText("HH", 236, 0, kInk, -1, 0, 5);
    PixelSet visible;
    for (const auto& p : GlyphAt(GetGlyphIndex('H'), 236, 0, true)) {
        if (p.first < kScreenWidth) {
            visible.insert(p);
        }
    }
    EXPECT_EQ(Touched(), visible);

    // A text of one full line: 29 characters from x = 2 at size 5.
    Clear();
    DrawGlyphText(std::string(40, 'H').c_str(), 2, 0, kInk, -1, 0, 5);
    int32_t maxX = 0;
    for (const auto& p : Touched()) {
        maxX = std::max(maxX, p.first);
    }
    // The 29th H starts at 2 + 28 * 8 = 226 and its last stroke is in glyph column 6, at 232. The
    // next would start at 234 and end past the edge.
    EXPECT_EQ(maxX, 2 + 28 * 8 + 6);
}

TEST_F(FontTest, BackspaceMovesThePenBackWithoutErasing) {
    DrawGlyphText("\bA", 8, 20, kInk, -1, 0, 5); // px <= size + 3: nothing happens
    EXPECT_EQ(Touched(), GlyphAt(GetGlyphIndex('A'), 8, 20, true));

    Clear();
    // The pen goes from 20 to 28, back to 20, and V is drawn over A. With a transparent background
    // both shapes remain, and the end is 28 as after one letter.
    DrawGlyphText("A\bV", 20, 20, kInk, -1, 0, 5);
    PixelSet both = GlyphAt(GetGlyphIndex('A'), 20, 20, true);
    const PixelSet v = GlyphAt(GetGlyphIndex('V'), 20, 20, true);
    both.insert(v.begin(), v.end());
    EXPECT_EQ(Touched(), both);
    EXPECT_EQ(TextEnd().first, 28);
}

TEST_F(FontTest, VerticalTextTurnsAQuarterAnticlockwiseAndRunsUp) {
    const int32_t endBefore = TextEnd().first;
    DrawGlyphText("AB", 50, 100, kInk, -1, 1, 5);
    PixelSet expected;
    for (const auto& p : GlyphAt(GetGlyphIndex('A'), 0, 0, true)) {
        // A glyph pixel in column c and row r lands at x + r, y - c, so the letter's left side
        // faces down. The next letter starts 8 pixels higher, at 92.
        expected.insert({50 + p.second, 100 - p.first});
    }
    for (const auto& p : GlyphAt(GetGlyphIndex('B'), 0, 0, true)) {
        expected.insert({50 + p.second, 92 - p.first});
    }
    EXPECT_EQ(Touched(), expected);
    EXPECT_EQ(TextEnd().first, endBefore) << "vertical text leaves the end position";

    // A line break starts again at the bottom, one line to the right; the
    // text stops once the pen passes the top.
    Clear();
    // The second line starts 9 pixels to the right, at x = 59, and at the fixed bottom position y
    // = 318, not at the y the text was given.
    DrawGlyphText("A\nB", 50, 100, kInk, kBack, 1, 5);
    EXPECT_EQ(At(59, 318), kBack);
    EXPECT_EQ(At(59, 319), kPaper);
    Clear();
    DrawGlyphText("ABC", 0, 24, kInk, kBack, 1, 5);
    // A from 24, B from 16, then the pen is at 8 < 9 and C is not drawn.
    EXPECT_EQ(Touched(), Box(0, 9, 8, 24));
}

TEST_F(FontTest, TextObeysTheClipRectangle) {
    // With a background each pixel of the cells would be painted, so what is left shows the clip
    // rectangle exactly: x up to 13 and y up to 24.
    SetClipRect(0, 0, 13, 24);
    DrawGlyphText("AB", 10, 20, kInk, kBack, 0, 5);
    DisableClip();
    EXPECT_EQ(Touched(), Box(10, 20, 13, 24));
}

TEST_F(FontTest, WidthCountsEveryByteAndHeightIsTheSizePlusFour) {
    EXPECT_EQ(GetTextWidth("abcde", 5), 40);
    EXPECT_EQ(GetTextWidth("abcde", 205), 45);
    // Line breaks and backspaces count like letters, so these five bytes give 5 * 8 = 40, which is
    // not the width the drawn text would have.
    EXPECT_EQ(GetTextWidth("a\nb\bc", 5), 40);
    EXPECT_EQ(GetTextWidth("", 5), 0);
    EXPECT_EQ(GetTextWidth(nullptr, 5), 0);
    EXPECT_EQ(GetTextHeight(7), 11);
    // A negative size is held to 0, which gives a height of 4.
    EXPECT_EQ(GetTextHeight(-4), 4);
}

TEST_F(FontTest, InkSpanIsWhereTheDrawnTextSetsPixels) {
    // Every size, both fonts, sampled sizes that drop glyph columns, spacing
    // factors, narrow and wide last letters, leading blanks and accents.
    const char* texts[] = {"DETAILLEE", "Marie Blanc", "17 Factur\xe9", "il", " I ", "Wj", "1"};
    const int32_t sizes[] = {0, 1, 2, 3, 4, 5, 6, 9, 13, 20, 105, 1002};
    for (const char* text : texts) {
        for (int32_t size : sizes) {
            // The drawing itself stops at the screen's right edge.
            if (2 + GetTextWidth(text, size) > 220)
                continue;
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(size));
            Clear();
            DrawGlyphText(text, 2, 100, kInk, -1, 0, size);
            // The value -1 means nothing found yet for both ends, the same values GetTextInk gives
            // for a text without ink.
            int32_t left = -1;
            int32_t right = -1;
            for (const auto& p : OfColour(kInk)) {
                left = left < 0 || p.first < left ? p.first : left;
                right = p.first > right ? p.first : right;
            }
            const TextInk ink = GetTextInk(text, size);
            // GetTextInk measures from the start of the text, while the drawing began at x = 2.
            EXPECT_EQ(ink.left + 2, left);
            EXPECT_EQ(ink.right + 2, right);
            EXPECT_LE(ink.right, GetTextWidth(text, size) - 1);
        }
    }
    // Nothing set, and a line break ends the measured line.
    EXPECT_EQ(GetTextInk("   ", 5).right, -1);
    EXPECT_EQ(GetTextInk("", 5).left, -1);
    EXPECT_EQ(GetTextInk(nullptr, 5).left, -1);
    // The letters after the \r must not widen the result.
    EXPECT_EQ(GetTextInk("AB\rCDEF", 5).right, GetTextInk("AB", 5).right);
}

TEST_F(FontTest, CentredTextCentresItsMeasuredBox) {
    EXPECT_EQ(DrawTextCentered("AB", 120, 100, kInk, kBack, 5), 9);
    // The box is 16 by 9. Half of each, cut to a whole number, is 8 and 4, so it starts at (112,
    // 96) and ends at (127, 104).
    EXPECT_EQ(Touched(), Box(112, 96, 127, 104));
}

TEST_F(FontTest, ConsoleLinesStackFromTheTopLeftAndTurnClippingOff) {
    // The first line lies outside this rectangle and would not appear if the call left clipping
    // on.
    SetClipRect(100, 100, 110, 110);
    DrawTextAtCursor("Reading data\n", kInk);
    EXPECT_EQ(IsClipOn(), 0);
    int32_t x = 0, y = 0;
    GetConsoleCursor(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 11);
    // "R" at (2, 2), one to one.
    PixelSet r = GlyphAt(GetGlyphIndex('R'), 2, 2, true);
    for (const auto& p : r) {
        EXPECT_EQ(At(p.first, p.second), kInk);
    }

    // Without a line break the cursor stays behind the text, so the next call continues on the
    // same line.
    DrawTextAtCursor("TCP/IP", kInk);
    GetConsoleCursor(&x, &y);
    EXPECT_EQ(x, 2 + 6 * 8);
    EXPECT_EQ(y, 11);
    DrawTextAtCursor(" Initialization\n", kInk);
    GetConsoleCursor(&x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(2, 20));

    // From y = 20 each line moves down by 9 until 308 is reached after 32 lines. The others
    // overwrite that last line.
    for (int32_t i = 0; i < 40; ++i) {
        DrawTextAtCursor("line\n", kInk);
    }
    GetConsoleCursor(&x, &y);
    EXPECT_EQ(y, 308);
}

TEST_F(FontTest, NoTextAndHugeSizesAreHarmless) {
    // A null text draws nothing but still returns the line height, so a caller can keep adding it
    // to y.
    EXPECT_EQ(DrawGlyphText(nullptr, 10, 10, kInk, kBack, 0, 5), 9);
    EXPECT_TRUE(Touched().empty());
    // The remaining calls check returned heights, not pixels. Adding a cell width to this x would
    // exceed int32_t. INT32_MAX ends in 47, which is held to size 20 and a height of 24, while
    // 2099999905 ends in 05 and gives 9.
    EXPECT_EQ(DrawGlyphText("AB", INT32_MAX - 4, 10, kInk, kBack, 0, 5), 9);
    EXPECT_EQ(DrawGlyphText("AB", -100000, 10, kInk, kBack, 0, INT32_MAX), 24);
    EXPECT_EQ(DrawGlyphText("AB", 10, 10, kInk, kBack, 1, INT32_MAX), 24);
    EXPECT_EQ(DrawTextCentered("AB", INT32_MIN, 10, kInk, kBack, 2099999905), 9);
}

// Every glyph at sizes 3, 5 and 7, with a few sample lines, written as an
// enlarged PNG into the test output folder for a person to look at.
TEST_F(FontTest, GlyphSheetIsWrittenForReview) {
    int32_t y = 2;
    for (const int32_t size : {3, 5, 7}) {
        // The cell of size + 3 by size + 4 with two free pixels each way. At size 5 that makes
        // (240 - 4) / 10 = 23 glyphs per row.
        const int32_t pitchX = size + 5, pitchY = size + 6;
        const int32_t perRow = (kScreenWidth - 4) / pitchX;
        for (int32_t i = 0; i < kGlyphCount; ++i) {
            const char text[2] = {static_cast<char>(kGlyphArt[i].character), 0};
            DrawGlyphText(text, 2 + (i % perRow) * pitchX, y + (i / perRow) * pitchY, 0x0000, -1, 0,
                          size);
        }
        // Rounded up to whole rows: with 23 per row, 47 glyphs would take three. Four more pixels
        // separate the sizes.
        y += ((kGlyphCount + perRow - 1) / perRow) * pitchY + 4;
    }
    // The last sample is split before A, a hexadecimal digit that would otherwise extend the
    // escape \xC7.
    const char* samples[] = {"The quick brown fox jumps",
                             "over the lazy dog. 0123456789",
                             "No\xEBl \xE0 l'h\xF4tel, caf\xE9 cr\xE8me",
                             "Table #12: 2 x 14,50$ = 29,00$",
                             "{[(a+b)*c]} <ok?> \"yes\" & 5%",
                             ("gjpqy \xE7\xE2\xEA\xFB\xF9 \xC9T\xC9 \xC7"
                              "A_^ user@host\\dir/")};
    for (const int32_t size : {3, 5, 7}) {
        for (const char* s : samples) {
            if (size == 7 && y > 300) {
                break;
            }
            // The returned line height moves y on, so the lines stack without a gap at each size.
            y += DrawGlyphText(s, 2, y, 0x0000, -1, 0, size);
        }
        y += 2;
    }

    const int32_t zoom = 3;
    std::vector<uint16_t> big(kScreenWidth * zoom * kScreenHeight * zoom);
    for (int32_t py = 0; py < kScreenHeight * zoom; ++py) {
        for (int32_t px = 0; px < kScreenWidth * zoom; ++px) {
            // Dividing by the zoom repeats each screen pixel as a block of 3 by 3, so the sheet is
            // 720 by 960 pixels.
            big[px + py * kScreenWidth * zoom] = At(px / zoom, py / zoom);
        }
    }
    const std::string folder = TestOutputFolder() + "/display";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(PlatWritePng565(folder + "/glyph_sheet.png", big.data(), kScreenWidth * zoom,
                              kScreenHeight * zoom),
              1);
}

} // namespace
