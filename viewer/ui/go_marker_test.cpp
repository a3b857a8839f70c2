#include "viewer/ui/go_marker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "desktop/image_file.h"
#include "desktop/picture_test_support.h"

namespace {

using picture_test::Rgba;

std::unique_ptr<GoMarker> Rendered(int type, int pitch, COLORREF ink, COLORREF background)
{
    auto glyph = CreateMarker(type);
    glyph->SetInk(ink);
    glyph->SetBackground(background);
    glyph->SetPitch(pitch);
    glyph->Render();
    return glyph;
}

std::uint32_t At(const GoMarker& g, int x, int y)
{
    return g.pixels[static_cast<std::size_t>(y) * g.width + x];
}

int Grey(std::uint32_t p)
{
    return GetRValue(p);
}

bool IsGrey(std::uint32_t p)
{
    return GetRValue(p) == GetGValue(p) && GetGValue(p) == GetBValue(p);
}

TEST(GoMarker, FactoryAndSizes)
{
    struct Case {
        int type;
        int size; // at pitch 24
    };
    const Case cases[] = {{0, 13}, {1, 9},  {2, 9},   {3, 13},  {4, 25},  {5, 25},  {6, 21},  {7, 5},
                          {8, 25}, {9, 25}, {10, 25}, {11, 25}, {12, 23}, {13, 23}, {14, 25}, {15, 25}};
    for (const Case& c : cases) {
        auto glyph = CreateMarker(c.type);
        ASSERT_TRUE(glyph) << c.type;
        EXPECT_EQ(glyph->type, c.type);
        EXPECT_EQ(glyph->width, -1);
        EXPECT_FALSE(glyph->valid);
        EXPECT_EQ(glyph->ink, c.type == 5 ? 0xFFFFFFu : 0u);
        EXPECT_EQ(glyph->SetPitch(24), c.size) << "type " << c.type;
        EXPECT_EQ(glyph->width, c.size);
        EXPECT_EQ(glyph->height, c.size);
    }
    EXPECT_FALSE(CreateMarker(16));
    EXPECT_FALSE(CreateMarker(-1));
    // Tiny pitches still give a glyph with a centre pixel.
    EXPECT_EQ(CreateMarker(1)->SetPitch(1), 1);
    EXPECT_EQ(CreateMarker(7)->SetPitch(4), 3);
    // Stones switch to the coarser sampling from 40 pixels on.
    auto stone = CreateMarker(4);
    stone->SetPitch(38);
    EXPECT_EQ(stone->SupersampleFactor(), 4);
    stone->SetPitch(40);
    EXPECT_EQ(stone->SupersampleFactor(), 3);
}

TEST(GoMarker, ChangesClearValid)
{
    auto glyph = CreateMarker(0);
    glyph->SetPitch(24);
    glyph->valid = true;
    glyph->SetPitch(25); // the same odd size
    EXPECT_TRUE(glyph->valid);
    glyph->SetBackground(0);
    glyph->SetInk(0);
    EXPECT_TRUE(glyph->valid) << "same colours";
    glyph->SetInk(0xFFFFFF);
    EXPECT_FALSE(glyph->valid);
    glyph->valid = true;
    glyph->SetBackground(0x123456);
    EXPECT_FALSE(glyph->valid);
    glyph->valid = true;
    glyph->SetPitch(30);
    EXPECT_FALSE(glyph->valid);

    auto stone = CreateMarker(10);
    auto* s = static_cast<GoMarkerStone*>(stone.get());
    s->valid = true;
    s->SetVariant(5, 0);
    EXPECT_FALSE(s->valid);
    s->valid = true;
    s->SetVariant(5, 0);
    EXPECT_TRUE(s->valid);
    s->SetVariant(5, 3);
    EXPECT_FALSE(s->valid);
}

TEST(GoMarker, ShadedStoneLighting)
{
    const auto black = Rendered(4, 24, 0, 0xFFFFFF);
    const auto white = Rendered(5, 24, 0xFFFFFF, 0xFFFFFF);
    ASSERT_EQ(black->width, 25);
    const std::uint32_t bc = At(*black, 12, 12);
    const std::uint32_t wc = At(*white, 12, 12);
    ASSERT_TRUE(IsOpaquePixel(bc) && IsOpaquePixel(wc));
    EXPECT_TRUE(IsGrey(bc) && IsGrey(wc));
    EXPECT_NEAR(Grey(bc), 25, 1);
    EXPECT_NEAR(Grey(wc), 226, 1);

    // The glyph's upper-left corner lies outside the stone and its shadow.
    EXPECT_FALSE(IsOpaquePixel(At(*black, 0, 0)));
    EXPECT_FALSE(IsOpaquePixel(At(*white, 0, 0)));

    // The black stone's highlight: its upper left shines far above the body colour.
    int blackPeak = 0;
    int whitePeak = 0;
    int whiteSaturated = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            if (IsOpaquePixel(At(*black, x, y)))
                blackPeak = std::max(blackPeak, Grey(At(*black, x, y)));
            if (IsOpaquePixel(At(*white, x, y))) {
                whitePeak = std::max(whitePeak, Grey(At(*white, x, y)));
                whiteSaturated += Grey(At(*white, x, y)) >= 254;
            }
        }
    }
    EXPECT_GT(blackPeak, 150);
    // The white stone has diffuse light only: brighter toward the light, but no glossy spot (a
    // highlight would saturate some fifty pixels there, diffuse light alone a few).
    EXPECT_GT(whitePeak, Grey(wc));
    EXPECT_LE(whiteSaturated, 10);
}

TEST(GoMarker, ShadedStoneShadowOnTheBoard)
{
    for (COLORREF board : {COLORREF{0xFFFFFF}, COLORREF{0x4080C0}}) {
        const auto stone = Rendered(4, 24, 0, board);
        // A pixel whose samples all lie outside the stone (radius 0.9) and inside the shadow disc
        // (centre (0.1, 0.1), radius 0.9) is the shadow colour, 0.6 x the board.
        const int n = stone->width;
        const int s = stone->SupersampleFactor() - 1;
        const int columns = s * n + 1;
        const auto pos = [&](int i) { return 2.0 * i / (columns - 1) - 1; };
        int checked = 0;
        for (int y = n / 2; y < n; ++y) {
            for (int x = n / 2; x < n; ++x) {
                bool allShadow = true;
                for (int r = y * s; r <= y * s + s; ++r) {
                    for (int c = x * s; c <= x * s + s; ++c) {
                        const double u = pos(c), v = pos(r);
                        const bool outsideStone = u * u + v * v > 0.81;
                        const bool inShadow = (u - 0.1) * (u - 0.1) + (v - 0.1) * (v - 0.1) <= 0.81;
                        allShadow = allShadow && outsideStone && inShadow;
                    }
                }
                if (!allShadow)
                    continue;
                ++checked;
                const std::uint32_t p = At(*stone, x, y);
                ASSERT_TRUE(IsOpaquePixel(p)) << x << "," << y;
                EXPECT_EQ(GetRValue(p), GetRValue(board) * 6 / 10) << x << "," << y;
                EXPECT_EQ(GetGValue(p), GetGValue(board) * 6 / 10) << x << "," << y;
                EXPECT_EQ(GetBValue(p), GetBValue(board) * 6 / 10) << x << "," << y;
            }
        }
        EXPECT_GE(checked, 2);
        // The lower-right corner is beyond the shadow: transparent.
        EXPECT_FALSE(IsOpaquePixel(At(*stone, n - 1, n - 1)));
    }
}

// Every opaque pixel of a marker lies between its ink and the background it blends toward.
void ExpectBlendsBetween(const GoMarker& g, int ink, int background)
{
    bool blended = false;
    for (std::uint32_t p : g.pixels) {
        if (!IsOpaquePixel(p))
            continue;
        ASSERT_TRUE(IsGrey(p));
        const int v = Grey(p);
        EXPECT_GE(v, std::min(ink, background));
        EXPECT_LE(v, std::max(ink, background));
        blended = blended || v != ink;
    }
    EXPECT_TRUE(blended) << "soft edges";
}

TEST(GoMarker, MarkersBlendTowardTheirBackground)
{
    // On a shaded black stone the white circle fades toward the stone's body; on a flat one toward black.
    const auto onShaded = Rendered(0, 24, 0xFFFFFF, 0x262626);
    ExpectBlendsBetween(*onShaded, 255, 0x26);
    const auto onFlat = Rendered(0, 24, 0xFFFFFF, 0);
    ExpectBlendsBetween(*onFlat, 255, 0);
    bool darkerThanShadedBody = false;
    for (std::uint32_t p : onFlat->pixels)
        darkerThanShadedBody = darkerThanShadedBody || (IsOpaquePixel(p) && Grey(p) < 0x26);
    EXPECT_TRUE(darkerThanShadedBody);

    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        ExpectBlendsBetween(*Rendered(type, 24, 0, 0xDEDEDE), 0, 0xDE);
    }
}

TEST(GoMarker, MarkerShapes)
{
    // Circle: a ring, open in the middle, symmetric about the centre pixel.
    const auto circle = Rendered(0, 24, 0, 0xFFFFFF);
    const int n = circle->width;
    EXPECT_FALSE(IsOpaquePixel(At(*circle, n / 2, n / 2)));
    EXPECT_FALSE(IsOpaquePixel(At(*circle, 0, 0)));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            EXPECT_EQ(At(*circle, x, y), At(*circle, n - 1 - x, n - 1 - y)) << x << "," << y;

    // Cross: both diagonals in ink, the middle of each side clear.
    const auto cross = Rendered(1, 24, 0, 0xFFFFFF);
    const int m = cross->width;
    for (int i = 0; i < m; ++i) {
        EXPECT_EQ(At(*cross, i, i), OpaquePixel(0));
        EXPECT_EQ(At(*cross, m - 1 - i, i), OpaquePixel(0));
    }
    EXPECT_FALSE(IsOpaquePixel(At(*cross, m / 2, 0)));

    // Square: all opaque, the rim slightly toward the background.
    const auto square = Rendered(2, 24, 0, 0xFFFFFF);
    EXPECT_EQ(At(*square, 4, 4), OpaquePixel(0));
    EXPECT_EQ(At(*square, 0, 4), OpaquePixel(RGB(15, 15, 15))); // 3 x 255 / 50

    // Triangle: apex up, base wider than the top, nothing below three quarters.
    const auto triangle = Rendered(3, 24, 0, 0xFFFFFF);
    const int t = triangle->width;
    EXPECT_EQ(At(*triangle, t / 2, t / 7), OpaquePixel(RGB(51, 51, 51))); // (background + 4 ink) / 5
    EXPECT_FALSE(IsOpaquePixel(At(*triangle, 1, t / 7)));
    EXPECT_EQ(At(*triangle, t / 2, static_cast<int>(0.75 * t)), OpaquePixel(0));
    EXPECT_FALSE(IsOpaquePixel(At(*triangle, t / 2, t - 1)));

    // Last-move triangle: hard edges in the ink only.
    const auto focus = Rendered(6, 24, 0x0000FF, 0xFFFFFF);
    int inked = 0;
    for (std::uint32_t p : focus->pixels) {
        EXPECT_TRUE(p == 0 || p == OpaquePixel(0x0000FF));
        inked += p != 0;
    }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(At(*focus, focus->width / 2, focus->width / 3), OpaquePixel(0x0000FF)); // the apex
}

TEST(GoMarker, StarPointIsABlackDiscOnTheBoardTone)
{
    const COLORREF tone = RGB(200, 160, 90);
    const auto star = Rendered(7, 24, 0, tone);
    ASSERT_EQ(star->width, 5);
    EXPECT_EQ(At(*star, 2, 2), OpaquePixel(0));
    EXPECT_EQ(At(*star, 1, 1), OpaquePixel(0));
    // The corners are the tone with a trace of the disc's rim.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{0, 4}, std::pair{4, 4}}) {
        const std::uint32_t p = At(*star, x, y);
        EXPECT_GE(GetRValue(p), GetRValue(tone) * 3 / 4) << x << "," << y;
        EXPECT_GE(GetGValue(p), GetGValue(tone) * 3 / 4) << x << "," << y;
        EXPECT_GE(GetBValue(p), GetBValue(tone) * 3 / 4) << x << "," << y;
    }
    for (std::uint32_t p : star->pixels)
        EXPECT_TRUE(IsOpaquePixel(p));
}

TEST(GoMarker, AntialiasedFlatStones)
{
    const auto black = Rendered(14, 24, 0, 0xFFFFFF);
    const auto white = Rendered(15, 24, 0xFFFFFF, 0xFFFFFF);
    const int n = black->width;
    EXPECT_EQ(At(*black, n / 2, n / 2), OpaquePixel(0));
    EXPECT_EQ(At(*white, n / 2, n / 2), OpaquePixel(0xFFFFFF));
    EXPECT_FALSE(IsOpaquePixel(At(*black, 0, 0)));
    // The white stone's outline: dark pixels on its rim along the middle row.
    int darkest = 255;
    for (int x = 0; x < n / 2; ++x)
        if (IsOpaquePixel(At(*white, x, n / 2)))
            darkest = std::min(darkest, Grey(At(*white, x, n / 2)));
    EXPECT_LT(darkest, 128);
}

// A 32-bit picture whose pixel (x, y) carries x in red and y in green.
class StonePicture : public testing::Test {
protected:
    void Load(int width, int height, std::uint8_t alpha = 255)
    {
        const auto file = folder.path / "stones.png";
        ASSERT_TRUE(picture_test::WritePicture(file, width, height, 32, FIF_PNG, [&](int x, int y) {
            return Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77, alpha};
        }));
        ASSERT_TRUE(image.Load(picture_test::Wide(file)));
        image.ConvertTo32Bit(); // as the drawer does with every stone picture
        ASSERT_EQ(image.bitsPerPixel, 32);
    }
    // The picture pixel a stone sample reads, as (red, green) = (x, y).
    static std::pair<int, int> Coordinates(const Vec3& c)
    {
        return {static_cast<int>(std::lround(c.x * 255)), static_cast<int>(std::lround(c.y * 255))};
    }

    picture_test::TempFolder folder;
    ImageFile image;
};

TEST_F(StonePicture, PatchPlacement)
{
    Load(200, 150);
    struct Case {
        int count, index;
        int x, y, side;
        double angle;
    };
    // Side trunc(sqrt(200 x 150 / count)); origin (19771 k mod (W - side), 32771 k mod (H - side)).
    const Case cases[] = {
        {1, 0, 0, 0, 150, 0.0}, // the picture stone: the largest square, upright, from the top left
        {5, 0, 0, 0, 77, 0.0},
        {5, 1, 91, 67, 77, 2.5},
        {5, 3, 19771 * 3 % 123, 32771 * 3 % 73, 77, 7.5},
        {15, 2, 19771 * 2 % 156, 32771 * 2 % 106, 44, 5.0},
    };
    for (const Case& c : cases) {
        auto glyph = CreateMarker(10);
        auto* stone = static_cast<GoMarkerStone*>(glyph.get());
        stone->SetStonePicture(&image);
        stone->SetVariant(c.count, c.index);
        stone->PlaceTexture();
        EXPECT_EQ(stone->patchX, c.x) << c.count << "/" << c.index;
        EXPECT_EQ(stone->patchY, c.y) << c.count << "/" << c.index;
        EXPECT_EQ(stone->patchW, c.side);
        EXPECT_EQ(stone->patchH, c.side);
        EXPECT_DOUBLE_EQ(stone->patchCos, std::cos(c.angle));
        EXPECT_DOUBLE_EQ(stone->patchSin, std::sin(c.angle));
    }
}

TEST_F(StonePicture, SamplingReadsTheTurnedPatch)
{
    Load(200, 150);
    auto glyph = CreateMarker(10);
    auto* stone = static_cast<GoMarkerStone*>(glyph.get());
    stone->SetStonePicture(&image);

    // Variant 0 of 5: the 77-pixel patch at (0, 0), upright; the stone's rim (scale 0.9) meets the patch's edges.
    stone->SetVariant(5, 0);
    stone->PlaceTexture();
    Vec3 colour;
    double alpha = 0;
    ASSERT_TRUE(stone->SampleTexture(-0.9, -0.9, 0.9, colour, alpha));
    EXPECT_EQ(Coordinates(colour), std::pair(0, 0));
    EXPECT_DOUBLE_EQ(alpha, 1.0);
    ASSERT_TRUE(stone->SampleTexture(0.9, 0.9, 0.9, colour, alpha));
    EXPECT_EQ(Coordinates(colour), std::pair(76, 76));
    ASSERT_TRUE(stone->SampleTexture(0.9, -0.9, 0.9, colour, alpha));
    EXPECT_EQ(Coordinates(colour), std::pair(76, 0)); // rows counted from the top

    // Variant 1: the patch at (91, 67), turned by 2.5 rad about its centre.
    stone->SetVariant(5, 1);
    stone->PlaceTexture();
    ASSERT_TRUE(stone->SampleTexture(0, 0, 1, colour, alpha));
    EXPECT_EQ(Coordinates(colour), std::pair(91 + 38, 67 + 38));
    ASSERT_TRUE(stone->SampleTexture(1, 0, 1, colour, alpha));
    const int tx = static_cast<int>(std::lround((std::cos(2.5) + 1) * 76 * 0.5));
    const int ty = static_cast<int>(std::lround((std::sin(2.5) + 1) * 76 * 0.5));
    EXPECT_EQ(Coordinates(colour), std::pair(91 + tx, 67 + ty));
}

TEST_F(StonePicture, TransparentPictureShowsBoardAndShadow)
{
    Load(64, 64, 0);
    auto glyph = CreateMarker(8);
    auto* stone = static_cast<GoMarkerStone*>(glyph.get());
    stone->SetStonePicture(&image);
    stone->SetBackground(0xFFFFFF);
    stone->SetPitch(24);
    stone->Render();
    // The centre lies in the picture stone's shadow disc (centre (0.23, 0.23), radius 0.75).
    EXPECT_EQ(At(*stone, 12, 12), OpaquePixel(RGB(153, 153, 153)));
    // Upper left inside the stone, outside the shadow: the bare board.
    EXPECT_EQ(At(*stone, 6, 6), OpaquePixel(0xFFFFFF));
}

TEST_F(StonePicture, OpaquePictureStoneShowsThePictureUnlit)
{
    Load(64, 64, 255);
    auto glyph = CreateMarker(9);
    auto* stone = static_cast<GoMarkerStone*>(glyph.get());
    stone->SetStonePicture(&image);
    stone->SetInk(0xFFFFFF);
    stone->SetBackground(0xFFFFFF);
    stone->SetPitch(24);
    stone->Render();
    const std::uint32_t centre = At(*stone, 12, 12);
    EXPECT_NEAR(GetBValue(centre), 77, 1); // the picture's blue, untouched by light
    EXPECT_NEAR(GetRValue(centre), 32, 2); // the middle of the 64-pixel picture
    EXPECT_NEAR(GetGValue(centre), 32, 2);
}

TEST(GoMarkerStone, WithoutPictureStonesArePlainDiscs)
{
    const auto black = Rendered(8, 24, 0, 0xFFFFFF);
    const auto white = Rendered(9, 24, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(At(*black, 12, 12), OpaquePixel(0));
    EXPECT_EQ(At(*white, 12, 12), OpaquePixel(0xFFFFFF));
    // A random stone without a picture is lit with a black body: the highlight on black only.
    const auto random = Rendered(10, 24, 0, 0xFFFFFF);
    EXPECT_LT(Grey(At(*random, 12, 12)), 30);
}

} // namespace
