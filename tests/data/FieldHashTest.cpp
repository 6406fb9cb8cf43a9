// The test server's field hash: the zero-run shortcut gives the plain
// byte-by-byte FNV-1a value whatever the runs' lengths and places.
#include "testserver/FieldHash.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FieldHash, ZeroRunsHashAsTheirBytes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, uint8_t>> runs; // (length, byte), in order
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {{1, 0x41}}},
        {"short zeros", {{31, 0}}},
        {"run at the threshold", {{32, 0}}},
        {"zeros then data", {{1000, 0}, {3, 0x7F}}},
        {"data then zeros", {{5, 0xFF}, {4099, 0}}},
        {"zeros inside data", {{7, 0x12}, {33, 0}, {1, 0x80}, {17, 0}, {2, 0x01}, {65, 0}}},
        {"item chunk", {{279, 0x33}, {178560 - 279, 0}}},
        {"odd tails", {{3, 0x09}, {40, 0}, {9, 0x55}, {31, 0}, {1, 0x02}}},
        {"data inside a wide step", {{130, 0}, {1, 0x44}, {70, 0}, {1, 0x01}, {63, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        for (const auto& [length, value] : c.runs)
            bytes.insert(bytes.end(), static_cast<size_t>(length), value);
        const int32_t n = static_cast<int32_t>(bytes.size());
        EXPECT_EQ(fieldhash::Fnv1a(bytes.data(), n), fieldhash::Fnv1aBytes(bytes.data(), n))
            << c.name;
    }
    // The known FNV-1a values, so that both forms are not wrong alike.
    const uint8_t a = 'a';
    EXPECT_EQ(fieldhash::Fnv1a(&a, 1), 0xE40C292Cu);
    EXPECT_EQ(fieldhash::Fnv1a(nullptr, 0), 2166136261u);
}

} // namespace
