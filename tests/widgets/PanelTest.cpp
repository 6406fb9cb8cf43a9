#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/Colours.h"
#include "display/Draw.h"
#include "display/Font.h"
#include "display/InputWait.h"
#include "display/InputWaitFixture.h"
#include "widgets/BmpBuilder.h"
#include "widgets/Image.h"
#include "widgets/Panel.h"

namespace {

class PanelTest : public HeadlessScreenTest {
protected:
    // A tap that ends a one-pass wait, as a screen's wait would take it.
    static int32_t Tap(int32_t x, int32_t y) {
        PlatInjectTap(x, y);
        return WaitForInput(0, 1);
    }
    static uint16_t At(int32_t x, int32_t y) { return GetBackBuffer()[x + y * 240]; }
    static void Fill(uint16_t colour) {
        std::fill(GetBackBuffer(), GetBackBuffer() + 240 * 320, colour);
    }
};

TEST_F(PanelTest, ChildGeometryIsClampedToTheParentButNotItsPosition) {
    CPanel parent(10, 20, 110, 120, 0, nullptr, 0, 0);
    CPanel child(5, 5, 300, 50, 0, &parent, 0, 0);
    EXPECT_EQ(child.GetX(), 15);
    EXPECT_EQ(child.GetWidth(1), 100); // 5 pixels past the parent's right edge
    CPanel reversed(50, 5, 40, 50, 0, &parent, 0, 0);
    EXPECT_EQ(reversed.GetWidth(1), 0);
    CPanel alone(50, 5, 40, 50, 0, nullptr, 0, 0);
    EXPECT_EQ(alone.GetWidth(1), -10);
    int32_t offset[2];
    child.GetInnerOffset(offset);
    EXPECT_EQ(offset[0], 3);
    EXPECT_EQ(offset[1], 2);
    EXPECT_EQ(child.GetWidth(0), 94);
    EXPECT_EQ(child.GetHeight(0), 40);
    EXPECT_EQ(child.GetHalfWidth(), 47);
}

TEST_F(PanelTest, ChildrenAreListedOnceAndLeaveWithTheirDestruction) {
    CPanel parent(0, 0, 100, 100, 0, nullptr, 0, 0);
    auto child = std::make_unique<CPanel>(1, 1, 10, 10, 0, &parent, 0, 0);
    EXPECT_EQ(parent.GetChildCount(), 1);
    EXPECT_EQ(parent.AddChild(child.get()), 0);
    EXPECT_EQ(parent.AddChild(nullptr), 0);
    CPanel stranger(0, 0, 5, 5, 0, nullptr, 0, 0);
    EXPECT_EQ(parent.RemoveChild(&stranger), 0);
    child.reset();
    EXPECT_EQ(parent.GetChildCount(), 0);
    // The 401st child is not registered.
    std::vector<std::unique_ptr<CPanel>> many;
    for (int32_t i = 0; i < 401; ++i)
        many.push_back(std::make_unique<CPanel>(0, 0, 1, 1, 0, &parent, 0, 0));
    EXPECT_EQ(parent.GetChildCount(), 400);
    EXPECT_EQ(parent.RemoveChild(many.back().get()), 0);
}

TEST_F(PanelTest, ChildDestroyedAfterItsParentDoesNotTouchIt) {
    Fill(0x1234);
    auto parent = std::make_unique<CPanel>(10, 10, 100, 100, 0x07E0, nullptr, 0, 1);
    auto child = std::make_unique<CPanel>(10, 10, 50, 50, 0xF800, parent.get(), 0, 0);
    parent->Draw();
    child->Draw();
    parent.reset();
    // Detached and marked undrawn: no parent to call and nothing to erase.
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->IsNotDrawn(), 1);
    const uint16_t before = At(30, 30);
    child.reset();
    EXPECT_EQ(At(30, 30), before);
}

TEST_F(PanelTest, HitTestIncludesTheEdgesAndOnlyTheFirstPanelTakesTheTouch) {
    CPanel first(10, 10, 50, 40, 0, nullptr, 0, 0);
    CPanel second(10, 10, 50, 40, 0, nullptr, 0, 0);
    first.SetActive();
    second.SetActive();
    ASSERT_EQ(Tap(50, 40), 1);
    EXPECT_EQ(first.IsClicked(), 1);
    EXPECT_EQ(second.IsClicked(), 0);
    Tap(51, 40);
    EXPECT_EQ(first.IsClicked(), 0);
    // A panel pressed by key is clicked without a touch, and nothing else is.
    Tap(20, 20);
    second.PressByKey(1);
    EXPECT_EQ(first.IsClicked(), 0);
    EXPECT_EQ(second.IsClicked(), 1);
    // Disarmed panels never report a click.
    first.SetVisible(0);
    Tap(20, 20);
    EXPECT_EQ(first.IsClicked(), 0);
    first.SetActive();
    EXPECT_EQ(first.IsClicked(), 1);
}

TEST_F(PanelTest, ShadedPanelPaintsItsBandsAndEraseRestoresTheBackColour) {
    Fill(0x1111);
    const int32_t white = MakeRgb565(255, 255, 255);
    {
        CPanel panel(0, 0, 100, 40, 0x001F, nullptr, 1, 1);
        panel.SetBackColour(0x07E0);
        EXPECT_EQ(panel.SetBounds(0, 0, 100, 40), 1);
        panel.Draw();
        EXPECT_EQ(panel.SetBounds(0, 0, 50, 40), 0);
        EXPECT_EQ(At(96, 20), 0x07E0);                       // first band, plain
        EXPECT_EQ(At(93, 20), BlendColor(0x07E0, 1, white)); // second band, 1 per cent
        EXPECT_EQ(At(4, 3), BlendColor(0x001F, 0, 0x001F));  // a frame pixel in the fill
        EXPECT_EQ(At(6, 4), BlendColor(0x07E0, 32, white));  // last band, 32 per cent
        EXPECT_EQ(At(50, 0), 0);                             // black outline
        EXPECT_EQ(At(0, 0), 0x07E0);                         // rounded corner
    }
    EXPECT_EQ(At(50, 20), 0x07E0);
    EXPECT_EQ(At(50, 0), 0x07E0);
    EXPECT_EQ(At(0, 0), 0x07E0); // corner pixels outside the outline stay
}

TEST_F(PanelTest, UnpaintedPanelDrawsNothingAndPlainPanelOnlyItsOutline) {
    Fill(0x2222);
    CPanel hidden(0, 0, 30, 30, 0, nullptr, 0, 0);
    hidden.SetPainted(0);
    hidden.Draw();
    EXPECT_EQ(hidden.IsDrawnOnce(), 0);
    EXPECT_EQ(hidden.IsNotDrawn(), 1);
    EXPECT_EQ(At(10, 0), 0x2222);
    CPanel plain(0, 0, 30, 30, 0xFFFF, nullptr, 0, 0);
    plain.SetNoRestore(1);
    plain.Draw();
    EXPECT_EQ(At(10, 0), 0);
    EXPECT_EQ(At(10, 10), 0x2222);
}

std::unique_ptr<CImage> SolidImage(int32_t bits, int32_t w, int32_t h, uint8_t r, uint8_t g,
                                   uint8_t b) {
    BmpBuilder builder(24, w, h);
    for (int32_t row = 0; row < h; ++row)
        for (int32_t c = 0; c < w; ++c)
            builder.RowByte(row, c * 3, b).RowByte(row, c * 3 + 1, g).RowByte(row, c * 3 + 2, r);
    (void)bits;
    auto bytes = builder.Bytes();
    auto image = std::make_unique<CImage>();
    image->LoadBmpData(bytes.data(), uint32_t(bytes.size()), 0);
    return image;
}

int32_t CountColour(uint16_t colour) {
    int32_t n = 0;
    for (int32_t i = 0; i < 240 * 320; ++i)
        n += GetBackBuffer()[i] == colour;
    return n;
}

TEST_F(PanelTest, BlitImageKeepsFixedSizeAndAspect) {
    CPanel panel(0, 0, 200, 200, 0x001F, nullptr, 0, 0);
    const uint16_t red = uint16_t(MakeRgb565(255, 0, 0));
    Fill(0);
    auto fixed = SolidImage(24, 10, 10, 255, 0, 0);
    fixed->SetFlag();
    Rect rect{20, 20, 60, 60};
    EXPECT_EQ(panel.BlitImage(&rect, fixed.get()), 1);
    EXPECT_EQ(CountColour(red), 100);
    EXPECT_EQ(At(20, 20), red);
    EXPECT_EQ(At(29, 29), red);

    Fill(0);
    auto wide = SolidImage(24, 40, 20, 255, 0, 0);
    wide->SetKeepAspect();
    rect = {100, 100, 120, 120};
    panel.BlitImage(&rect, wide.get());
    EXPECT_EQ(CountColour(red), 200); // 20 x 10
    EXPECT_EQ(At(100, 105), red);
    EXPECT_EQ(At(100, 104), 0);
    Rect empty{5, 5, 5, 9};
    EXPECT_EQ(panel.BlitImage(&empty, wide.get()), 0);
    EXPECT_EQ(panel.BlitImage(&rect, nullptr), 0);
}

struct Rgb {
    uint8_t r, g, b;
};

// A 24-bit picture of w x h pixels, given row by row from the top.
std::unique_ptr<CImage> PixelImage(int32_t w, int32_t h, const std::vector<Rgb>& pixels) {
    BmpBuilder builder(24, w, -h);
    for (int32_t row = 0; row < h; ++row)
        for (int32_t c = 0; c < w; ++c) {
            const Rgb& p = pixels[size_t(row * w + c)];
            builder.RowByte(row, c * 3, p.b).RowByte(row, c * 3 + 1, p.g);
            builder.RowByte(row, c * 3 + 2, p.r);
        }
    auto bytes = builder.Bytes();
    auto image = std::make_unique<CImage>();
    image->LoadBmpData(bytes.data(), uint32_t(bytes.size()), 0);
    return image;
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

uint16_t Rgb565(const Rgb& c) {
    return uint16_t(MakeRgb565(c.r, c.g, c.b));
}

// A scaled picture that starts off the screen or outside the clip rectangle
// is drawn from the source pixels of the columns that show, as if all of it
// had been walked.
TEST_F(PanelTest, ScaledBlitPartlyOutsideDrawsTheColumnsThatShow) {
    auto thirds = PixelImage(3, 1, {kRed, kGreen, kBlue});
    auto pairs = PixelImage(8, 1, {kRed, kRed, kGreen, kGreen, kBlue, kBlue, kWhite, kWhite});
    struct Case {
        const char* what;
        CImage* image;
        Rect rect;
        Rect clip;                  // left > right: clipping off
        std::vector<uint16_t> row0; // x 0 .. 15 on row 0 afterwards
    };
    const uint16_t o = 0x1111, r = Rgb565(kRed), g = Rgb565(kGreen), b = Rgb565(kBlue),
                   w = Rgb565(kWhite);
    const Case cases[] = {
        // 10 pixels a source column; the first 15 lie left of the screen.
        {"enlarged",
         thirds.get(),
         {-15, 0, 15, 1},
         {1, 0, 0, 0},
         {g, g, g, g, g, b, b, b, b, b, b, b, b, b, b, o}},
        // 2 source columns a pixel, averaged; the first two lie off the screen.
        {"reduced",
         pairs.get(),
         {-2, 0, 2, 1},
         {1, 0, 0, 0},
         {b, w, o, o, o, o, o, o, o, o, o, o, o, o, o, o}},
        // The same enlargement inside the screen, clipped to x 3 .. 12.
        {"clipped",
         thirds.get(),
         {-5, 0, 25, 1},
         {3, 0, 12, 319},
         {o, o, o, r, r, g, g, g, g, g, g, g, g, o, o, o}},
    };
    CPanel panel(0, 0, 200, 200, 0, nullptr, 0, 0);
    for (const Case& c : cases) {
        Fill(o);
        if (c.clip.left <= c.clip.right)
            SetClipRect(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        Rect rect = c.rect;
        EXPECT_EQ(panel.BlitImage(&rect, c.image), 1) << c.what;
        DisableClip();
        std::vector<uint16_t> row0;
        for (int32_t x = 0; x < 16; ++x)
            row0.push_back(At(x, 0));
        EXPECT_EQ(row0, c.row0) << c.what;
        EXPECT_EQ(At(0, 1), o) << c.what;
    }
}

// A picture scaled to 60,000 pixels a side (a damaged floor plan) costs the
// screen's pixels, not its own: each quarter of the 2 x 2 source covers its
// quarter of the screen.
TEST_F(PanelTest, HugeScaledBlitDrawsOnlyTheScreen) {
    auto quarters = PixelImage(2, 2, {kRed, kGreen, kBlue, kWhite});
    CPanel panel(0, 0, 200, 200, 0, nullptr, 0, 0);
    Fill(0x1111);
    Rect rect{120 - 30000, 160 - 30000, 120 + 30000, 160 + 30000};
    EXPECT_EQ(panel.BlitImage(&rect, quarters.get()), 1);
    EXPECT_EQ(At(0, 0), Rgb565(kRed));
    EXPECT_EQ(At(118, 158), Rgb565(kRed));
    EXPECT_EQ(At(121, 158), Rgb565(kGreen));
    EXPECT_EQ(At(239, 0), Rgb565(kGreen));
    EXPECT_EQ(At(0, 319), Rgb565(kBlue));
    EXPECT_EQ(At(118, 161), Rgb565(kBlue));
    EXPECT_EQ(At(239, 319), Rgb565(kWhite));
    EXPECT_EQ(CountColour(0x1111), 0);
    EXPECT_EQ(CountColour(Rgb565(kRed)) + CountColour(Rgb565(kGreen)) + CountColour(Rgb565(kBlue)) +
                  CountColour(Rgb565(kWhite)),
              240 * 320);
}

TEST_F(PanelTest, ReducedTransparentPixelsAverageWithTheFillColour) {
    // A 2 x 1 image, one transparent and one red pixel, into one pixel.
    BmpBuilder builder(24, 2, 1);
    builder.RowByte(0, 5, 255);
    auto bytes = builder.Bytes();
    CImage image;
    image.LoadBmpData(bytes.data(), uint32_t(bytes.size()), 0);
    image.SetTransparentColour(0);
    CPanel panel(0, 0, 50, 50, MakeRgb565(0, 0, 255), nullptr, 0, 0);
    Fill(0x1111);
    Rect rect{3, 3, 4, 4};
    panel.BlitImage(&rect, &image);
    EXPECT_EQ(At(3, 3), MakeRgb565(124, 0, 124));
}

} // namespace
