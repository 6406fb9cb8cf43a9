/*
 * Turns UI element ids and palette indexes into RGB565 pixels under the current colour scheme. The
 * id ranges are grouped by the pair of palette indexes they share, and the compiler unrolls them
 * into a table indexed by id, refusing to build if an id is missing or repeated. At run time an
 * element lookup picks one index of the pair by scheme, and the palette lookup then picks the red,
 * green and blue values and packs them. The only state that changes is the bound scheme source,
 * which is asked again on each lookup, so no colour is cached. The conversion and blending
 * functions don't depend on the scheme.
 */
#include "display/Colours.h"

#include "base/Numbers.h"

#include <array>

namespace {

// Channels are kept on the 0..255 scale and packed only at lookup, so the palettes can be edited
// as ordinary red, green and blue values.
struct Rgb {
    int32_t red;
    int32_t green;
    int32_t blue;
};

// Schemes 0 and 2.
constexpr Rgb kPastelPalette[kPaletteSize] = {
    {0, 0, 0},       {85, 85, 255},   {85, 255, 85},   {85, 255, 255},  {255, 85, 85},
    {255, 85, 255},  {255, 170, 85},  {200, 200, 200}, {170, 170, 170}, {170, 170, 255},
    {170, 255, 185}, {170, 255, 255}, {255, 170, 170}, {255, 185, 255}, {255, 255, 170},
    {255, 255, 255}, {60, 60, 60},
};

// Scheme 1.
constexpr Rgb kSaturatedPalette[kPaletteSize] = {
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},   {255, 0, 0},
    {255, 0, 255},   {255, 140, 0},   {200, 200, 200}, {170, 170, 170}, {140, 140, 255},
    {140, 255, 150}, {140, 255, 255}, {255, 140, 140}, {255, 150, 255}, {255, 255, 140},
    {255, 255, 255}, {70, 70, 70},
};

// Under scheme 2 one element takes a grey that neither palette has.
constexpr int32_t kOffPaletteGrey = 0x632C; // (100, 100, 100)
// Lies outside the palette indexes 0..16 on purpose. It must be tested before any palette lookup,
// because GetPaletteColor would clamp it to 0 and give black.
constexpr int32_t kOffPalette = -1;

// Inclusive id range of UI elements.
struct IdRange {
    // A single id has first equal to last; {15, 21} stands for seven ids.
    int16_t first;
    int16_t last;
};

// The UI elements that share one pair of palette indexes: the first for
// schemes 0 and 1, the second for scheme 2.
struct ElementGroup {
    // The count is of ranges, not of ids. The ranges pointer refers to one of the constant arrays
    // below and owns nothing.
    int8_t normal;
    int8_t dark;
    const IdRange* ranges;
    int32_t count;
};

// clang-format off
constexpr IdRange k0_0[] = {{11, 11}, {14, 14}, {35, 35}, {50, 50}, {77, 77}, {109, 109},
    {138, 138}, {140, 140}, {157, 157}, {178, 178}, {180, 180}, {205, 205}, {242, 242}, {255, 255},
    {257, 257}, {259, 259}, {267, 267}, {289, 289}, {325, 325}, {366, 366}, {373, 373}, {387, 387},
    {420, 420}, {430, 430}, {447, 447}, {449, 449}, {451, 451}, {453, 453}, {461, 461}, {463, 463},
    {465, 465}, {469, 469}, {473, 473}, {493, 493}, {496, 496}, {509, 509}};
// The numbers in an array's name repeat the normal and dark indexes given for it in
// kElementGroups, but only that entry has any effect, so change both together. To recolour one
// element, move its id to the array of the wanted pair; leaving it in both, or in neither, stops
// the build.
constexpr IdRange k0_2[] = {{105, 105}, {112, 112}, {185, 185}, {187, 187}, {197, 197},
    {203, 203}, {217, 217}, {223, 223}, {231, 231}, {235, 235}, {274, 274}, {282, 282}, {293, 293},
    {309, 309}, {322, 322}, {332, 332}, {343, 343}, {395, 395}, {400, 400}, {410, 410}};
constexpr IdRange k0_4[] = {{116, 116}};
constexpr IdRange k0_7[] = {{63, 63}, {503, 503}};
constexpr IdRange k0_9[] = {{91, 91}, {176, 176}};
constexpr IdRange k0_11[] = {{442, 442}};
constexpr IdRange k0_12[] = {{67, 67}, {103, 103}};
constexpr IdRange k0_14[] = {{114, 114}, {479, 479}, {481, 481}};
// These elements go from black to white under scheme 2, index 0 being black and index 15 white in
// both palettes.
constexpr IdRange k0_15[] = {{15, 21}, {24, 24}, {26, 26}, {28, 28}, {37, 37}, {39, 39}, {42, 42},
    {44, 44}, {46, 46}, {48, 48}, {52, 52}, {61, 61}, {65, 65}, {68, 68}, {72, 72}, {76, 76},
    {80, 80}, {85, 85}, {87, 87}, {93, 93}, {95, 95}, {97, 97}, {101, 101}, {107, 107}, {119, 119},
    {124, 124}, {126, 126}, {128, 128}, {130, 130}, {132, 132}, {134, 134}, {144, 144}, {146, 146},
    {148, 148}, {150, 150}, {153, 153}, {155, 155}, {159, 159}, {161, 161}, {163, 163}, {167, 167},
    {171, 171}, {173, 173}, {182, 182}, {189, 190}, {195, 195}, {199, 199}, {201, 201}, {207, 207},
    {209, 209}, {211, 211}, {213, 213}, {215, 215}, {219, 219}, {226, 226}, {228, 228}, {233, 233},
    {236, 236}, {240, 240}, {244, 244}, {249, 249}, {251, 251}, {253, 253}, {261, 261}, {265, 265},
    {269, 269}, {272, 272}, {276, 276}, {278, 278}, {280, 280}, {284, 284}, {291, 291}, {297, 297},
    {303, 303}, {305, 305}, {307, 307}, {313, 313}, {320, 320}, {329, 329}, {334, 334}, {337, 337},
    {341, 341}, {346, 346}, {349, 350}, {353, 353}, {355, 355}, {359, 359}, {362, 362}, {364, 364},
    {371, 371}, {375, 375}, {377, 377}, {380, 380}, {385, 385}, {389, 389}, {398, 398}, {403, 403},
    {405, 405}, {413, 413}, {415, 415}, {417, 417}, {422, 422}, {436, 436}, {438, 438}, {440, 440},
    {455, 455}, {457, 457}, {467, 467}, {471, 471}, {474, 474}, {477, 477}, {483, 484}, {486, 486},
    {488, 488}, {490, 491}, {498, 498}, {500, 500}, {502, 502}, {508, 508}, {513, 513}, {516, 516},
    {518, 518}, {520, 521}, {525, 526}};
constexpr IdRange k0_16[] = {{69, 69}};
constexpr IdRange k1_0[] = {{55, 55}, {300, 300}, {317, 317}, {338, 338}, {368, 368}, {382, 382},
    {392, 392}, {407, 407}};
constexpr IdRange k1_1[] = {{433, 433}};
constexpr IdRange k1_16[] = {{1, 1}, {193, 193}, {245, 245}, {262, 262}, {357, 357}, {424, 424},
    {456, 456}};
constexpr IdRange k2_0[] = {{7, 8}, {22, 22}, {43, 43}, {94, 94}, {96, 96}, {184, 184}, {186, 186},
    {216, 216}, {222, 222}, {230, 230}, {234, 234}, {281, 281}, {292, 292}, {308, 308}, {321, 321},
    {331, 331}, {342, 342}, {352, 352}, {361, 361}, {376, 376}, {388, 388}, {394, 394}, {399, 399},
    {409, 409}, {416, 416}, {454, 454}, {507, 507}, {519, 519}};
constexpr IdRange k2_2[] = {{179, 179}, {432, 432}, {511, 511}};
constexpr IdRange k2_16[] = {{397, 397}};
constexpr IdRange k3_16[] = {{27, 27}};
constexpr IdRange k4_0[] = {{115, 115}, {363, 363}};
constexpr IdRange k4_4[] = {{464, 464}};
constexpr IdRange k5_0[] = {{49, 49}, {212, 212}};
constexpr IdRange k7_0[] = {{74, 74}, {84, 84}, {86, 86}, {100, 100}, {106, 106}, {162, 162},
    {243, 243}, {348, 348}, {435, 435}, {439, 439}, {497, 497}, {514, 514}, {517, 517}};
constexpr IdRange k7_7[] = {{53, 53}, {495, 495}};
constexpr IdRange k7_15[] = {{241, 241}};
constexpr IdRange k7_16[] = {{62, 62}, {110, 110}, {117, 117}, {174, 174}, {227, 227}, {229, 229},
    {237, 237}, {247, 247}, {298, 298}, {412, 412}, {445, 445}, {459, 459}};
constexpr IdRange k8_0[] = {{41, 41}, {47, 47}, {181, 181}, {210, 210}, {220, 220}, {264, 264}};
constexpr IdRange k8_8[] = {{54, 54}, {434, 434}};
constexpr IdRange k8_16[] = {{3, 3}, {9, 9}, {23, 23}, {83, 83}, {127, 127}, {172, 172},
    {286, 286}, {294, 294}, {310, 310}, {323, 323}, {330, 330}, {335, 335}, {351, 351}, {378, 378},
    {390, 390}, {396, 396}, {401, 401}, {411, 411}};
constexpr IdRange k9_0[] = {{4, 4}, {10, 10}, {71, 71}, {90, 90}, {147, 147}, {175, 175},
    {194, 194}, {225, 225}, {271, 271}, {275, 275}, {302, 302}, {336, 336}, {402, 402}};
constexpr IdRange k9_9[] = {{450, 450}, {462, 462}};
constexpr IdRange k9_16[] = {{29, 29}, {379, 379}};
constexpr IdRange k10_0[] = {{104, 104}, {111, 111}, {125, 125}, {145, 145}, {196, 196},
    {202, 202}, {208, 208}, {252, 252}, {283, 283}, {304, 304}};
constexpr IdRange k10_2[] = {{108, 108}, {296, 296}, {426, 426}};
constexpr IdRange k10_7[] = {{2, 2}};
constexpr IdRange k10_10[] = {{446, 446}, {460, 460}};
constexpr IdRange k10_16[] = {{59, 59}, {170, 170}, {248, 248}, {340, 340}, {523, 523}};
constexpr IdRange k11_0[] = {{414, 414}, {441, 441}};
constexpr IdRange k11_7[] = {{34, 34}};
constexpr IdRange k11_11[] = {{82, 82}, {88, 88}, {99, 99}, {121, 121}, {258, 258}, {314, 314}};
constexpr IdRange k12_0[] = {{5, 5}, {36, 36}, {66, 66}, {102, 102}, {158, 158}, {206, 206},
    {239, 239}, {250, 250}, {470, 470}, {482, 482}};
constexpr IdRange k12_12[] = {{57, 57}, {122, 122}, {200, 200}, {254, 254}, {315, 315},
    {344, 344}};
constexpr IdRange k12_15[] = {{372, 372}, {386, 386}};
constexpr IdRange k13_13[] = {{448, 448}};
constexpr IdRange k14_0[] = {{38, 38}, {45, 45}, {51, 51}, {79, 79}, {92, 92}, {113, 113},
    {133, 133}, {141, 141}, {143, 143}, {152, 152}, {154, 154}, {160, 160}, {166, 166}, {188, 188},
    {198, 198}, {214, 214}, {218, 218}, {232, 232}, {273, 273}, {290, 290}, {306, 306}, {319, 319},
    {345, 345}, {354, 354}, {358, 358}, {374, 374}, {404, 404}, {421, 421}, {466, 466}, {478, 478},
    {480, 480}, {501, 501}};
constexpr IdRange k14_8[] = {{443, 443}};
constexpr IdRange k14_14[] = {{13, 13}, {58, 58}, {177, 177}, {316, 316}, {452, 452}, {468, 468}};
constexpr IdRange k14_15[] = {{30, 30}, {427, 428}};
constexpr IdRange k15_0[] = {{6, 6}, {25, 25}, {60, 60}, {64, 64}, {75, 75}, {118, 118},
    {123, 123}, {129, 129}, {131, 131}, {260, 260}, {328, 328}, {370, 370}, {384, 384}, {475, 476},
    {489, 489}, {492, 492}, {499, 499}, {512, 512}, {524, 524}};
constexpr IdRange k15_8[] = {{365, 365}};
// Elements that stay white in every scheme, unlike those of k15_0, which turn black under scheme
// 2.
constexpr IdRange k15_15[] = {{12, 12}, {31, 33}, {40, 40}, {56, 56}, {70, 70}, {73, 73}, {78, 78},
    {81, 81}, {89, 89}, {98, 98}, {120, 120}, {135, 137}, {139, 139}, {142, 142}, {149, 149},
    {156, 156}, {164, 165}, {168, 169}, {183, 183}, {192, 192}, {204, 204}, {221, 221}, {224, 224},
    {238, 238}, {246, 246}, {256, 256}, {263, 263}, {266, 266}, {270, 270}, {285, 285}, {287, 288},
    {295, 295}, {299, 299}, {301, 301}, {311, 312}, {318, 318}, {326, 327}, {333, 333}, {339, 339},
    {347, 347}, {356, 356}, {360, 360}, {367, 367}, {369, 369}, {381, 381}, {383, 383}, {391, 391},
    {393, 393}, {406, 406}, {408, 408}, {418, 419}, {423, 423}, {425, 425}, {429, 429}, {431, 431},
    {444, 444}, {458, 458}, {472, 472}, {494, 494}, {504, 504}, {506, 506}, {510, 510}, {515, 515},
    {522, 522}};
constexpr IdRange k15_16[] = {{151, 151}, {191, 191}, {268, 268}, {277, 277}, {279, 279},
    {324, 324}, {437, 437}, {485, 485}, {487, 487}};
// The one element whose scheme 2 colour comes from kOffPaletteGrey; under the other schemes it is
// white, index 15.
constexpr IdRange k15_grey[] = {{505, 505}};
// clang-format on

template <int32_t N>
constexpr ElementGroup Group(int8_t normal, int8_t dark, const IdRange (&r)[N]) {
    // N is deduced from the array, so the range count follows by itself when ranges are added or
    // removed.
    return ElementGroup{normal, dark, r, N};
}

// An array has no effect until it is listed here. The order of the entries doesn't matter, because
// no id may occur in two of them.
constexpr ElementGroup kElementGroups[] = {
    Group(0, 0, k0_0),     Group(0, 2, k0_2),     Group(0, 4, k0_4),
    Group(0, 7, k0_7),     Group(0, 9, k0_9),     Group(0, 11, k0_11),
    Group(0, 12, k0_12),   Group(0, 14, k0_14),   Group(0, 15, k0_15),
    Group(0, 16, k0_16),   Group(1, 0, k1_0),     Group(1, 1, k1_1),
    Group(1, 16, k1_16),   Group(2, 0, k2_0),     Group(2, 2, k2_2),
    Group(2, 16, k2_16),   Group(3, 16, k3_16),   Group(4, 0, k4_0),
    Group(4, 4, k4_4),     Group(5, 0, k5_0),     Group(7, 0, k7_0),
    Group(7, 7, k7_7),     Group(7, 15, k7_15),   Group(7, 16, k7_16),
    Group(8, 0, k8_0),     Group(8, 8, k8_8),     Group(8, 16, k8_16),
    Group(9, 0, k9_0),     Group(9, 9, k9_9),     Group(9, 16, k9_16),
    Group(10, 0, k10_0),   Group(10, 2, k10_2),   Group(10, 7, k10_7),
    Group(10, 10, k10_10), Group(10, 16, k10_16), Group(11, 0, k11_0),
    Group(11, 7, k11_7),   Group(11, 11, k11_11), Group(12, 0, k12_0),
    Group(12, 12, k12_12), Group(12, 15, k12_15), Group(13, 13, k13_13),
    Group(14, 0, k14_0),   Group(14, 8, k14_8),   Group(14, 14, k14_14),
    Group(14, 15, k14_15), Group(15, 0, k15_0),   Group(15, 8, k15_8),
    Group(15, 15, k15_15), Group(15, 16, k15_16), Group(15, kOffPalette, k15_grey),
};

struct ElementColours {
    int8_t normal;
    int8_t dark;
};

// Carries the counters along with the colours so that the static_asserts below can check the
// result of the build.
struct ElementTable {
    std::array<ElementColours, kUiElementCount + 1> entries{}; // index 0 unused
    int32_t assigned = 0;                                      // how many ids the groups name
    // Ids outside 1..kUiElementCount are counted here too.
    int32_t duplicates = 0;                                    // ids named twice
};

// Unrolls each range of each group into one entry per id. The seen flags are needed because an
// entry that was never filled reads as the pair 0, 0, which is also a valid assignment and so
// can't show that an id is missing.
constexpr ElementTable BuildElementTable() {
    ElementTable table;
    std::array<bool, kUiElementCount + 1> seen{};
    for (const ElementGroup& group : kElementGroups) {
        for (int32_t i = 0; i < group.count; ++i) {
            for (int32_t id = group.ranges[i].first; id <= group.ranges[i].last; ++id) {
                // The range tests come first so that seen is never indexed outside its bounds. A
                // repeated id keeps the colours of the first group that named it.
                if (id < 1 || id > kUiElementCount || seen[id]) {
                    ++table.duplicates;
                    continue;
                }
                seen[id] = true;
                table.entries[id] = ElementColours{group.normal, group.dark};
                ++table.assigned;
            }
        }
    }
    return table;
}

// Being constexpr, the table is finished at compile time, so a colour lookup is a plain array
// access and doesn't depend on the order in which globals are initialised.
constexpr ElementTable kElements = BuildElementTable();
static_assert(kElements.duplicates == 0, "a UI element id is named twice or out of range");
// Together with the check above this proves that each id from 1 to 526 is named exactly once:
// assigned counts distinct valid ids only. Dropping {69, 69}, for example, would leave 525 and
// fail here. Raising kUiElementCount therefore also means placing the new ids in a group.
static_assert(kElements.assigned == kUiElementCount, "every UI element id needs its colours");

// Null until the application binds a source; GetColourScheme then answers 0.
ColourSchemeSource g_schemeSource = nullptr;

} // namespace

// Drops the low three bits of red and blue and the low two of green: (255, 170, 85) becomes 31, 42
// and 10, packed as 0xFD4A. Channels must lie in 0..255, because the parts are added unmasked and
// a larger value would carry into its neighbour; the final mask only trims the sum to 16 bits.
int32_t MakeRgb565(int32_t red, int32_t green, int32_t blue) {
    return (((red >> 3) << 11) + ((green >> 2) << 5) + (blue >> 3)) & 0xFFFF;
}

// Red is the lowest byte here, so 0x000000FF gives 0xF800. The top byte must be zero, since the
// last division would leave it in the blue channel.
int32_t ColorRefToRgb565(int32_t colorRef) {
    // Unsigned, so that the remainders below can't come out negative.
    const uint32_t c = static_cast<uint32_t>(colorRef);
    return MakeRgb565(static_cast<int32_t>(c % 256), static_cast<int32_t>((c % 65536) / 256),
                      static_cast<int32_t>(c / 65536));
}

namespace {

// Moves linearly from one channel value to the other: from 40 to 200 at 25 per cent gives 80.
// Percents below 0 or above 100 carry on past the ends until the clamps stop them.
int32_t BlendChannel(int32_t from, int32_t to, int32_t percent) {
    const double v = from + (to - from) * (percent / 100.0);
    // Clamping before the conversion gives the same channel as truncating and
    // then clamping, without overflowing for far-out percents.
    if (!(v > 0.0)) {
        return 0;
    }
    if (v >= 255.0) {
        return 255;
    }
    return static_cast<int32_t>(v);
}

} // namespace

// Unpacks both colours to the 8-bit scale, blends channel by channel and packs again. White to
// black at 50 per cent gives channels 124, 126 and 124, which is 0x7BEF. Both colours must be real
// pixels in 0..65535; the header's -1 for no colour gets no special treatment here.
int32_t BlendColor(int32_t colour1, int32_t percent, int32_t colour2) {
    // The bits lost in RGB565 come back as zeros, so full red is 248 and full green 252. Packing
    // drops the same bits again, which is why 0 per cent returns colour1 exactly and 100 per cent
    // colour2.
    const int32_t red1 = (colour1 / 2048) << 3;
    const int32_t green1 = ((colour1 % 2048) / 32) << 2;
    const int32_t blue1 = (colour1 % 32) << 3;
    const int32_t red2 = (colour2 / 2048) << 3;
    const int32_t green2 = ((colour2 % 2048) / 32) << 2;
    const int32_t blue2 = (colour2 % 32) << 3;
    return MakeRgb565(BlendChannel(red1, red2, percent), BlendChannel(green1, green2, percent),
                      BlendChannel(blue1, blue2, percent));
}

// Passing null unbinds the source and goes back to scheme 0. Nothing is redrawn here.
void SetColourSchemeSource(ColourSchemeSource source) {
    g_schemeSource = source;
}

// Passes the source's value on unchecked. A value other than 1 or 2 behaves like scheme 0, since
// the lookups below test only for those two.
int32_t GetColourScheme() {
    return g_schemeSource != nullptr ? g_schemeSource() : 0;
}

// Scheme 2 has no palette of its own: it shares the pastel one and differs only in the index
// GetUiColor chooses.
int32_t GetPaletteColor(int32_t index) {
    // Keeps a bad index inside the arrays: -1 reads entry 0 and 99 reads entry 16.
    index = ClampInt(0, index, kPaletteSize - 1);
    const Rgb& c = GetColourScheme() == 1 ? kSaturatedPalette[index] : kPastelPalette[index];
    return MakeRgb565(c.red, c.green, c.blue);
}

// Goes from id to index pair, then by scheme to one index, then to the pixel. Element 69 has the
// pair 0 and 16, so it is black under schemes 0 and 1, and (60, 60, 60), or 0x39E7, under scheme
// 2.
int32_t GetUiColor(int32_t id) {
    if (id < 1 || id > kUiElementCount) {
        // Colour 1 is a blue in both palettes, so an unknown id still draws in a visible colour.
        return GetPaletteColor(1);
    }
    const ElementColours& element = kElements.entries[id];
    if (GetColourScheme() != 2) {
        return GetPaletteColor(element.normal);
    }
    // Has to come before the palette lookup below, which would turn the marker into black.
    if (element.dark == kOffPalette) {
        return kOffPaletteGrey;
    }
    return GetPaletteColor(element.dark);
}
