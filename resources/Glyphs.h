#pragma once
// The built-in glyph art of the two bitmap fonts (see Glyphs.cpp).
#include <cstdint>

struct GlyphArt {
    uint8_t character;     // the Latin-1 code drawn with this glyph
    int32_t sameAs;        // -1, or the glyph index whose art this glyph reuses
    int32_t largeRowCount; // 7: the body only; 9: the whole cell
    const char* large[9];
    int32_t smallRowCount; // 5: the body only; 7: the whole cell
    const char* small[7];
};

constexpr int32_t kGlyphArtCount = 103;
extern const GlyphArt kGlyphArt[kGlyphArtCount];

// The art a glyph is drawn from, following sameAs.
inline const GlyphArt& GetGlyphArt(int32_t index) {
    const GlyphArt& art = kGlyphArt[index];
    return art.sameAs >= 0 ? kGlyphArt[art.sameAs] : art;
}
