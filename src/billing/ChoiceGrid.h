#pragma once
// The cells of the settlement's choice grids (tips, segments, discounts):
// choices run down the rows of a column, then on to the next column.
#include <cstdint>

struct ChoiceCell {
    int32_t x1, y1, x2, y2;
};

// The cell of choice number column x rows + row in the grid over the given
// rectangle.
inline ChoiceCell GridCell(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t columns,
                           int32_t rows, int32_t choice) {
    const float width = static_cast<float>(x2 - x1) / static_cast<float>(columns);
    const float height = static_cast<float>(y2 - y1) / static_cast<float>(rows);
    const int32_t c = choice / rows;
    const int32_t r = choice % rows;
    return {x1 + static_cast<int32_t>(static_cast<float>(c) * width),
            y1 + static_cast<int32_t>(static_cast<float>(r) * height),
            x1 + static_cast<int32_t>(static_cast<float>(c + 1) * width),
            y1 + static_cast<int32_t>(static_cast<float>(r + 1) * height)};
}
