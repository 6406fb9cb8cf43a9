/*
 * Checks how the back buffer reaches the display memory under different layouts, and how the main
 * window procedure answers messages. The Blit fixture fills the back buffer with a pattern and
 * directs the copy to fake memory through FakeBegin and FakeEnd, which also count their calls and
 * note the rows named. A test sizes that memory with UseMemory before it copies, then compares
 * bytes and guards. The window procedure tests use no fixture: they send messages and read the
 * shared input state and message queue.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputState.h"
#include "display/MainWindow.h"
#include "platform/Window.h"

namespace {

// A fake display memory with guard bytes on both sides, so that a copy that
// runs outside the display is seen.
constexpr size_t kGuard = 4096;
// Laid out as guard, display, guard. It is global because the begin and end functions are plain
// function pointers and cannot carry a test object.
std::vector<uint8_t> g_memory;
size_t g_memoryBytes = 0;
int g_begins = 0;
int g_ends = 0;
// The rows named by the latest end call. They are meaningful only after a copy has ended, so tests
// look at g_ends first or know that a copy took place.
int32_t g_firstRow = -1;
int32_t g_lastRow = -1;

// Returns the lowest display address whatever the layout. With a negative pitch the copy has to
// find the place of pixel (0, 0) itself.
void* FakeBegin() {
    ++g_begins;
    return g_memory.data() + kGuard;
}
int32_t FakeEnd(int32_t firstRow, int32_t lastRow) {
    ++g_ends;
    g_firstRow = firstRow;
    g_lastRow = lastRow;
    return 1;
}

class Blit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(AllocateBackBuffer(), 1);
        uint16_t* back = GetBackBuffer();
        // As 7 is odd, the 16-bit values repeat only after 65536 pixels, so a copy shifted by a
        // pixel or a row does not match.
        for (int32_t i = 0; i < kScreenWidth * kScreenHeight; ++i)
            back[i] = static_cast<uint16_t>(i * 7 + 1);
        SetBlitTarget(FakeBegin, FakeEnd);
        g_begins = 0;
        g_ends = 0;
    }
    // Takes the fake functions away and sets a depth of 0, at which nothing is copied, before the
    // back buffer is freed.
    void TearDown() override {
        SetBlitTarget(nullptr, nullptr);
        SetDisplayLayout(0, 0, 0);
        FreeBackBuffer();
    }
    // Refills everything with 0xAB, so bytes that a copy left alone can be told apart. The block
    // may move, which is fine because FakeBegin asks for its address at each copy.
    void UseMemory(size_t bytes) {
        g_memoryBytes = bytes;
        g_memory.assign(bytes + 2 * kGuard, 0xAB);
    }
    uint16_t At(size_t byteOffset) {
        uint16_t value;
        std::memcpy(&value, g_memory.data() + kGuard + byteOffset, 2);
        return value;
    }
    bool GuardsIntact() {
        for (size_t i = 0; i < kGuard; ++i)
            if (g_memory[i] != 0xAB || g_memory[kGuard + g_memoryBytes + i] != 0xAB)
                return false;
        return true;
    }
    uint16_t Back(int32_t x, int32_t y) { return GetBackBuffer()[y * kScreenWidth + x]; }
};

TEST_F(Blit, AdjacentRowsAreOneBlock) {
    UseMemory(kBackBufferSize);
    // A row of 240 pixels at 2 bytes takes exactly 480 bytes, so there is no gap and the whole
    // buffer can be compared at once.
    SetDisplayLayout(16, 2, 480);
    BlitBackBuffer();
    EXPECT_EQ(std::memcmp(g_memory.data() + kGuard, GetBackBuffer(), kBackBufferSize), 0);
    EXPECT_TRUE(GuardsIntact());
    EXPECT_EQ(g_begins, 1);
    EXPECT_EQ(g_ends, 1);
}

TEST_F(Blit, PaddedRowsAre512BytesApart) {
    UseMemory(512 * kScreenHeight);
    SetDisplayLayout(16, 2, 512);
    BlitBackBuffer();
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        ASSERT_EQ(std::memcmp(g_memory.data() + kGuard + y * 512, GetBackBuffer() + y * 240, 480),
                  0)
            << "row " << y;
        // Each row leaves 512 - 480 = 32 bytes of padding. The first two must still hold the fill
        // value.
        EXPECT_EQ(At(y * 512 + 480), 0xABAB) << "padding of row " << y << " untouched";
    }
    EXPECT_TRUE(GuardsIntact());
}

struct TurnedCase {
    const char* name;
    // The pitches are the byte steps to the next pixel in x and in y. Turned right, x steps 640
    // bytes, a line of 320 pixels, and y steps back by 2, so pixel (0, 0) lies at 638 and (0, 319)
    // at 0.
    int32_t xPitch;
    int32_t yPitch;
    // Byte offset of screen pixel (x, y) in the display memory.
    size_t (*offset)(int32_t x, int32_t y);
};

TEST_F(Blit, TurnedDisplaysPlaceEveryPixelInsideTheMemory) {
    const TurnedCase cases[] = {
        {"turned right", 640, -2,
         [](int32_t x, int32_t y) { return static_cast<size_t>(x * 640 + (319 - y) * 2); }},
        {"turned left", -640, 2,
         [](int32_t x, int32_t y) { return static_cast<size_t>((239 - x) * 640 + y * 2); }},
        {"upside down", -2, -480,
         [](int32_t x, int32_t y) { return static_cast<size_t>((319 - y) * 480 + (239 - x) * 2); }},
    };
    for (const TurnedCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseMemory(kBackBufferSize);
        SetDisplayLayout(16, c.xPitch, c.yPitch);
        BlitBackBuffer();
        EXPECT_TRUE(GuardsIntact());
        // The four corners catch a wrong starting point and the inner pixel a wrong step. Turned
        // right, (17, 123) lies at 17 * 640 + 196 * 2 = 11272.
        const int32_t probes[][2] = {{0, 0}, {239, 0}, {0, 319}, {239, 319}, {17, 123}};
        for (const auto& p : probes)
            EXPECT_EQ(At(c.offset(p[0], p[1])), Back(p[0], p[1])) << p[0] << ", " << p[1];
    }
}

// After a first whole copy, each drawing below is copied alone: every row
// it changed reaches the memory (refilled with 0xAB in between), the end
// call names the rows copied, no other row is copied, and a copy with
// nothing drawn calls nothing at all. The rows are exact but for text,
// whose glyph cells may reach beyond the ink: first..last bound them.
struct WrittenRowsCase {
    const char* name;
    void (*draw)();
    int32_t first;
    int32_t last;
    bool exact;
};

TEST_F(Blit, CopiesOnlyTheRowsWrittenSinceTheLastCopy) {
    // Static, because the draw functions are lambdas without captures and can reach only such
    // variables.
    static std::vector<uint16_t> saved(kScreenWidth * kScreenHeight);
    const WrittenRowsCase cases[] = {
        {"nothing drawn", [] {}, -1, -1, true},
        {"a filled block", [] { DrawRect(10, 100, 50, 104, 0x1234, kFillSolid); }, 100, 104, true},
        {"a pixel and a line far apart",
         [] {
             // The copy keeps one range of rows, not a list: rows 7 and 300 make it 7 to 300, with
             // the unchanged rows between them copied as well.
             PutPixel(3, 7, 0x0F0F);
             DrawHLine(0, 300, 20, 0x00FF);
         },
         7, 300, true},
        {"a clipped fill keeps to the clip",
         [] {
             SetClipRect(0, 50, 239, 60);
             DrawRect(0, 0, 239, 319, 0x4321, kFillSolid);
             DisableClip();
         },
         50, 60, true},
        {"opaque text", [] { DrawGlyphText("Ab", 5, 200, 0xFFFF, 0x0000, 0, 5); }, 190, 220, false},
        {"an area put back",
         [] {
             uint16_t pixels[4 * 3];
             // Puts back the very pixels just saved, so nothing changes on the screen, yet rows
             // 150 to 152 count as written and must be copied.
             SaveArea(Rect{1, 150, 4, 152}, pixels);
             RestoreArea(Rect{1, 150, 4, 152}, pixels);
         },
         150, 152, true},
        {"a saved screen put back",
         [] {
             SaveScreen(saved.data());
             RestoreScreen(saved.data());
         },
         0, 319, true},
    };
    BuildFonts();
    UseMemory(kBackBufferSize);
    SetDisplayLayout(16, 2, 480);
    // Copies the rows written by SetUp, so that each case below starts with none outstanding.
    BlitBackBuffer();
    ASSERT_EQ(g_ends, 1);
    EXPECT_EQ(g_firstRow, 0);
    EXPECT_EQ(g_lastRow, 319);
    for (const WrittenRowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseMemory(kBackBufferSize);
        g_begins = 0;
        g_ends = 0;
        const std::vector<uint16_t> before(GetBackBuffer(), GetBackBuffer() + 240 * 320);
        c.draw();
        BlitBackBuffer();
        // No end call is expected here, so the noted rows are still those of an earlier copy and
        // must not be checked.
        if (c.first < 0) {
            EXPECT_EQ(g_begins, 0);
            EXPECT_EQ(g_ends, 0);
            continue;
        }
        ASSERT_EQ(g_ends, 1);
        if (c.exact) {
            EXPECT_EQ(g_firstRow, c.first);
            EXPECT_EQ(g_lastRow, c.last);
        } else {
            EXPECT_GE(g_firstRow, c.first);
            EXPECT_LE(g_lastRow, c.last);
        }
        EXPECT_TRUE(GuardsIntact());
        for (int32_t y = 0; y < kScreenHeight; ++y) {
            const bool copied = y >= g_firstRow && y <= g_lastRow;
            const bool changed =
                std::memcmp(before.data() + y * 240, GetBackBuffer() + y * 240, 480) != 0;
            const bool same = std::memcmp(g_memory.data() + kGuard + y * 480,
                                          GetBackBuffer() + y * 240, 480) == 0;
            // A row may be copied without having changed, but not the other way round. The next
            // check is exact: a row outside the range still holds 0xAB and so differs from the
            // back buffer.
            ASSERT_TRUE(copied || !changed) << "row " << y << " changed but was not copied";
            ASSERT_EQ(same, copied) << "row " << y;
        }
    }
}

TEST_F(Blit, TurnedDisplaysCopyTheWrittenRowsAndShowAllOfTheMemory) {
    UseMemory(kBackBufferSize);
    SetDisplayLayout(16, 640, -2);
    BlitBackBuffer();
    UseMemory(kBackBufferSize);
    DrawRect(0, 20, 239, 21, 0x5555, kFillSolid);
    BlitBackBuffer();
    EXPECT_TRUE(GuardsIntact());
    // Turned, a screen row runs across all 320 lines of the memory, so the end call names them all
    // although only two screen rows were copied.
    EXPECT_EQ(g_firstRow, 0);
    EXPECT_EQ(g_lastRow, 319);
    const auto offset = [](int32_t x, int32_t y) {
        return static_cast<size_t>(x * 640 + (319 - y) * 2);
    };
    EXPECT_EQ(At(offset(5, 20)), 0x5555);
    EXPECT_EQ(At(offset(239, 21)), 0x5555);
    // The neighbours of the drawn rows 20 and 21 still hold the fill value, which proves that the
    // rest was not copied again.
    EXPECT_EQ(At(offset(5, 19)), 0xABAB);
    EXPECT_EQ(At(offset(5, 22)), 0xABAB);
}

TEST_F(Blit, OtherPixelDepthsCopyNothingAndCallNoDrawing) {
    UseMemory(kBackBufferSize);
    const int32_t depths[] = {0, 8, 24, 32};
    for (int32_t bits : depths) {
        SetDisplayLayout(bits, 2, 480);
        BlitBackBuffer();
    }
    EXPECT_EQ(g_begins, 0);
    EXPECT_EQ(g_ends, 0);
    EXPECT_EQ(At(0), 0xABAB);
}

struct MessageCase {
    const char* name;
    uint32_t message;
    uintptr_t wParam;
    int32_t active;
    bool barsVisible;
};

TEST(MainWindowProcedure, ActivationAndEnablingFollowTheWindow) {
    // The cases share one window state and run in order, each turning the state before it round,
    // so a message without effect fails. The value 0x10000 is not zero as a whole but has a low
    // word of 0, which means deactivated.
    const MessageCase cases[] = {
        {"create hides the bars", kMsgCreate, 0, 1, false},
        {"deactivated", kMsgActivate, 0, 0, true},
        {"activated", kMsgActivate, 1, 1, false},
        {"deactivated, high word set", kMsgActivate, 0x10000, 0, true},
        {"activated by click", kMsgActivate, 2, 1, false},
        {"disabled", kMsgEnable, 0, 0, true},
        {"enabled", kMsgEnable, 1, 1, false},
    };
    ResetInputState();
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindowProc(1, c.message, c.wParam, 0), 0);
        EXPECT_EQ(IsWindowActive(), c.active);
        EXPECT_EQ(PlatAreShellBarsVisible(), c.barsVisible);
    }
}

TEST(MainWindowProcedure, DestroyPostsQuitAndKeyCodesAreSigned16Bit) {
    // Empties the queue of messages left by earlier tests, so the one read below is the quit
    // message.
    while (PlatPeekMessage()) {
        PlatMessage drop;
        PlatGetMessage(&drop);
    }
    EXPECT_EQ(MainWindowProc(1, kMsgDestroy, 0, 0), 0);
    PlatMessage message;
    ASSERT_TRUE(PlatPeekMessage());
    // False is the answer for the quit message, which lets a message loop end; the message itself
    // is still filled in.
    EXPECT_FALSE(PlatGetMessage(&message));
    EXPECT_EQ(message.message, kMsgQuit);
    EXPECT_EQ(message.wParam, 0u);

    ResetInputState();
    EnableCharKeys(1);
    // 0x10028 is 40 (down) in its low 16 bits; 0x10041 is 'A'.
    MainWindowProc(1, kMsgKeyDown, 0x10028, 0);
    EXPECT_EQ(IsArrowPending(), 1);
    EXPECT_EQ(GetArrowCode(), kArrowDown);
    MainWindowProc(1, kMsgKeyDown, 0x10041, 0);
    EXPECT_EQ(IsKeyPending(), 1);
    EXPECT_EQ(GetLastKey(), 'A');
    // Cleared so that a pending key after the key-up message could only come from that message.
    ClearKeyPending();
    MainWindowProc(1, kMsgKeyUp, 'B', 0);
    EXPECT_EQ(IsKeyPending(), 0);
    // A tap position is two unsigned 16-bit halves.
    SetTapTaken();
    // The low half 0x0005 is x and the high half 0xFFFF is y. Read as signed, y would be -1 and
    // not 65535.
    MainWindowProc(1, kMsgLButtonDown, 0, static_cast<intptr_t>(0xFFFF0005));
    EXPECT_EQ(TakePendingTap(), 1);
    EXPECT_EQ(GetTapX(), 5);
    EXPECT_EQ(GetTapY(), 65535);
}

} // namespace
