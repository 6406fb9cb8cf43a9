/*
 * Starts each test with an allocated buffer, clipping off and one paper colour, then turns the
 * whole screen into an ordered set of coordinates that gtest can compare with an expected shape in
 * one step.
 */
#pragma once
// Helpers of the drawing and text tests: a back buffer cleared to one colour
// and the sets of pixels read back from it.
#include "display/Draw.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

class BackBufferTest : public ::testing::Test {
protected:
    explicit BackBufferTest(uint16_t paper) : paper_(paper) {}

    void SetUp() override {
        // If this fails, gtest skips the test body, so no test reads a missing buffer.
        ASSERT_EQ(AllocateBackBuffer(), 1);
        DisableClip();
        Clear();
    }
    void TearDown() override { DisableClip(); }

    // Writes the buffer directly, so a clip rectangle that is still on cannot hold back the paper.
    void Clear() const {
        uint16_t* buffer = GetBackBuffer();
        for (int32_t i = 0; i < kScreenWidth * kScreenHeight; ++i) {
            buffer[i] = paper_;
        }
    }
    // Unchecked: x = 240 would read the first pixel of the next row.
    static uint16_t At(int32_t x, int32_t y) { return GetBackBuffer()[x + y * kScreenWidth]; }
    // Every pixel that is no longer paper.
    PixelSet Touched() const {
        return Where([this](uint16_t p) { return p != paper_; });
    }
    static PixelSet OfColour(uint16_t colour) {
        return Where([colour](uint16_t p) { return p == colour; });
    }
    static PixelSet Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        PixelSet set;
        for (int32_t y = y1; y <= y2; ++y) {
            for (int32_t x = x1; x <= x2; ++x) {
                set.insert({x, y});
            }
        }
        return set;
    }

private:
    template <typename Test> static PixelSet Where(Test test) {
        PixelSet set;
        for (int32_t y = 0; y < kScreenHeight; ++y) {
            for (int32_t x = 0; x < kScreenWidth; ++x) {
                if (test(At(x, y))) {
                    set.insert({x, y});
                }
            }
        }
        return set;
    }

    const uint16_t paper_;
};
