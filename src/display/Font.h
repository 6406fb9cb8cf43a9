#pragma once
// The two built-in bitmap fonts (small for sizes 0..4, large for 5..20) and
// the text renderer on top of the pixel writer. Texts are Latin-1; the 103
// characters of the glyph order have glyphs, every other byte draws a blank
// cell. The size argument may carry a spacing factor in its hundreds.
#include <cstdint>

constexpr int32_t kGlyphCount = 103;
constexpr int32_t kGlyphSlots = 256;
constexpr int32_t kSpaceGlyph = 44;
constexpr int32_t kLargeGlyphRows = 9;
constexpr int32_t kSmallGlyphRows = 7;
constexpr int32_t kGlyphRowBytes = 10;

// Builds both fonts from the built-in glyph art and the character map; called
// once by the display start-up. FreeFonts returns them to the unbuilt state.
void BuildFonts();
void FreeFonts();

// One glyph from its body rows (7 large, 5 small), which land between blank
// edge rows, or from all its rows (9 large, 7 small). Rows are texts of 'o'
// (set) and blanks; a row is cut to 9 characters.
void SetLargeGlyph(int32_t index, const char* const rows[7]);
void SetLargeGlyphFull(int32_t index, const char* const rows[9]);
void SetSmallGlyph(int32_t index, const char* const rows[5]);
void SetSmallGlyphFull(int32_t index, const char* const rows[7]);
// The stored row text of a glyph (index and row clamped into range).
const char* GetLargeGlyphRow(int32_t index, int32_t row);
const char* GetSmallGlyphRow(int32_t index, int32_t row);
// The glyph index a byte draws with (44, the space, for bytes without a glyph).
int32_t GetGlyphIndex(uint8_t character);

// Draws text at (x, y) in colour; blank glyph pixels take background unless it
// is -1. A line feed or carriage return starts a new line at x = 2; text that
// reaches the right edge (vertically: the top) is cut. A vertical text is
// turned a quarter anticlockwise and runs upwards from y. Returns the line
// height. A horizontal text leaves the text end position where the next
// character would go.
int32_t DrawGlyphText(const char* text, int32_t x, int32_t y, int32_t colour, int32_t background,
                      int32_t vertical, int32_t size);
// Start-up progress lines: clipping off, size 5, transparent, at the console
// cursor, which then moves to the end of the text.
void DrawTextAtCursor(const char* text, int32_t colour);
// Draws text horizontally with its measured box centred on the point.
int32_t DrawTextCentered(const char* text, int32_t centreX, int32_t centreY, int32_t colour,
                         int32_t background, int32_t size);
// Every byte counts, line breaks included.
int32_t GetTextWidth(const char* text, int32_t size);
// The largest size from size down to smallest at which text is at most
// width columns wide (GetTextWidth); size when none is.
int32_t FitTextSize(const char* text, int32_t size, int32_t width, int32_t smallest);
// The columns, counted from the pen start, of the leftmost and the rightmost
// pixel a one-line horizontal text sets at size, sampled as it is drawn;
// both -1 when it sets none. The line ends at a line break. GetTextWidth
// counts whole cells, spacing included; this is the part that shows.
struct TextInk {
    int32_t left;
    int32_t right;
};
TextInk GetTextInk(const char* text, int32_t size);
int32_t GetTextHeight(int32_t size); // normalised size + 4

void GetTextEndPosition(int32_t* x, int32_t* y);
void GetConsoleCursor(int32_t* x, int32_t* y);
// Puts both the text end position and the console cursor at (2, 2), as the
// display start-up does (they also start there).
void ResetTextPositions();
