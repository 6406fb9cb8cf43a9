// Stored amounts rounded to cents: each non-zero value as RoundMoney rounds
// it, narrowed to a float; zeros, of either sign, stay as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "billing/MoneyRounding.h"

namespace {

// Amounts are compared by their bits because 0.0f == -0.0f holds, while the test must tell the two
// zeros apart. memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

struct Case {
    float in;
    float out;
};

// The float nearest each amount, some just below a half cent, which the
// 0.49995 threshold still rounds up.
const Case kCases[] = {
    {1.005f, 1.01f},      {-2.675f, -2.68f},  {12.344f, 12.34f},   {12.346f, 12.35f},
    {0.004f, 0.0f},       {-0.004f, 0.0f},    {0.1f, 0.1f},
    {1e-40f, 0.0f},       {1e30f, 1e30f},     {-3.3e7f, -3.3e7f},  {0.0f, 0.0f},
    {-0.0f, -0.0f},
};

// Lays the floats out as raw bytes in the machine's own order, the form RoundStoredFloatsToCents
// takes.
std::vector<uint8_t> Packed(const std::vector<float>& values) {
    std::vector<uint8_t> bytes(4 * values.size());
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// Copies the value out, so that the byte offset need not be aligned for a float.
float At(const std::vector<uint8_t>& bytes, size_t i) {
    float v;
    std::memcpy(&v, bytes.data() + 4 * i, sizeof v);
    return v;
}

TEST(MoneyRoundingTest, RoundsEachStoredAmountApartAndInPlace) {
    std::vector<float> values;
    for (const Case& c : kCases)
        values.push_back(c.in);
    // NaN stays out of kCases because it has many bit patterns; it goes last and is tested with
    // isnan.
    values.push_back(std::numeric_limits<float>::quiet_NaN());
    const int32_t count = static_cast<int32_t>(values.size());
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        std::vector<uint8_t> in = Packed(values);
        // The fill differs from every expected result, so an amount that was not written shows up.
        std::vector<uint8_t> apart(in.size(), 0xAB);
        std::vector<uint8_t>& out = inPlace ? in : apart;
        RoundStoredFloatsToCents(in.data(), out.data(), count);
        for (size_t i = 0; i < std::size(kCases); ++i) {
            // The sign of zero matters here: -0.004 rounds to +0.0, but a stored -0.0 stays -0.0.
            EXPECT_EQ(Bits(At(out, i)), Bits(kCases[i].out)) << kCases[i].in;
            EXPECT_EQ(Bits(RoundFloatToCents(kCases[i].in)), Bits(kCases[i].out)) << kCases[i].in;
        }
        EXPECT_TRUE(std::isnan(At(out, values.size() - 1)));
        if (!inPlace) {
            EXPECT_EQ(in, Packed(values)) << "the input stays as it was";
        }
    }
}

TEST(MoneyRoundingTest, WritesNothingOutsideTheCount) {
    uint8_t bytes[12] = {};
    const float v = 1.005f;
    std::memcpy(bytes, &v, 4);
    // Eight guard bytes, the room of two more floats, follow the one amount that the count covers.
    std::memset(bytes + 4, 0x7F, 8);
    RoundStoredFloatsToCents(bytes, bytes, 1);
    EXPECT_EQ(Bits(At(std::vector<uint8_t>(bytes, bytes + 4), 0)), Bits(1.01f));
    for (int32_t i = 4; i < 12; ++i)
        EXPECT_EQ(bytes[i], 0x7F) << i;
    // A count of 0 and a null input are both accepted, and the first amount still reads 1.01
    // afterwards.
    RoundStoredFloatsToCents(bytes, bytes, 0);
    RoundStoredFloatsToCents(nullptr, bytes, 3);
    EXPECT_EQ(Bits(At(std::vector<uint8_t>(bytes, bytes + 4), 0)), Bits(1.01f));
}

} // namespace
