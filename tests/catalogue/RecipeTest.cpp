// The recipe reply as the link hands it over field by field: the structured
// marker, the plain list, counts the text cannot hold and negative counts,
// and the request record's layout.
#include <gtest/gtest.h>

#include "catalogue/Recipe.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A reply of two fields: the int16 count, then count x 40 bytes of lines
// (line i reads "L<i>"). Records how many bytes each field asked for.
struct FakeReply {
    int16_t count;
    int32_t lines;
    std::vector<int32_t> asked;

    int32_t operator()(void* buffer, int32_t size) {
        asked.push_back(size);
        if (asked.size() == 1) {
            std::memcpy(buffer, &count, sizeof count);
            return 1;
        }
        auto* bytes = static_cast<char*>(buffer);
        std::memset(bytes, 0, static_cast<size_t>(size));
        for (int32_t i = 0; i < lines && (i + 1) * 40 <= size; ++i)
            std::snprintf(bytes + 40 * i, 40, "L%d", i);
        return 1;
    }
};

TEST(RecipeReply, CountsAndMarkers) {
    struct Case {
        int16_t wire;
        int32_t structured;
        int32_t lineCount;
        int32_t bytesAsked; // of the lines field, 0 = not asked
    };
    const Case cases[] = {
        {1003, 1, 3, 120},
        {999, 0, 999, 39960},
        {0, 0, 0, 0},
        {1000, 1, 0, 0},
        {-5, 0, 0, 0},
        {1001 + 1000, 1, 1000, 40040},
        {30000, 1, 1000, 29000 * 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        auto recipe = std::make_unique<CRecipe>();
        FakeReply reply{c.wire, c.wire >= 1000 ? c.wire - 1000 : c.wire, {}};
        ASSERT_EQ(recipe->ReadReply(std::ref(reply)), 1);
        EXPECT_EQ(recipe->IsStructured(), c.structured);
        EXPECT_EQ(recipe->GetLineCount(), c.lineCount);
        if (c.bytesAsked == 0) {
            EXPECT_EQ(reply.asked.size(), 1u);
        } else {
            // The whole field is read in one piece, so that the link stays in
            // step even when the text keeps only its first 1,000 lines.
            ASSERT_EQ(reply.asked.size(), 2u);
            EXPECT_EQ(reply.asked[1], c.bytesAsked);
            EXPECT_STREQ(recipe->GetLine(0), "L0");
            EXPECT_STREQ(recipe->GetLine(c.lineCount - 1),
                         ("L" + std::to_string(c.lineCount - 1)).c_str());
        }
    }
}

TEST(RecipeReply, LineWithoutTerminatorIsReadWithinItsField) {
    auto recipe = std::make_unique<CRecipe>();
    int calls = 0;
    recipe->ReadReply([&calls](void* buffer, int32_t size) {
        if (calls++ == 0) {
            const int16_t count = 2;
            std::memcpy(buffer, &count, 2);
        } else {
            std::memset(buffer, 'A', static_cast<size_t>(size));
        }
        return 1;
    });
    EXPECT_EQ(std::string(recipe->GetLine(0)), std::string(40, 'A'));
    EXPECT_STREQ(recipe->GetLine(2), "");
    EXPECT_STREQ(recipe->GetLine(-1), "");
}

TEST(RecipeRequest, EntriesAtTheirOffsets) {
    RecipeRequestRecord r;
    r.SetItem(0xBEEF);
    r.SetEntry(0, 0x1234, RecipeRequestRecord::kUsed | RecipeRequestRecord::kPopupAnswer, 7);
    r.SetEntry(199, 0x0102, RecipeRequestRecord::kUsed, 0);
    r.SetEntry(200, 0xFFFF, 3, 9); // outside: ignored
    const uint8_t* b = r.Bytes();
    EXPECT_EQ(b[0], 0xEF);
    EXPECT_EQ(b[1], 0xBE);
    EXPECT_EQ(b[2], 0x34);
    EXPECT_EQ(b[3], 0x12);
    EXPECT_EQ(b[402], 3);
    EXPECT_EQ(b[602], 7);
    EXPECT_EQ(b[2 + 2 * 199], 0x02);
    EXPECT_EQ(b[402 + 199], 1);
    EXPECT_EQ(b[601], 1);
}

} // namespace
