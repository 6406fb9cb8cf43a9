#pragma once
#include <cstdint>

// rows rows of width pixels of one colour, from topLeft down the back buffer
// (rows kScreenWidth apart); the caller has cut the block to the screen.
void FillBlock(uint16_t* topLeft, int32_t width, int32_t rows, uint16_t pixel);
