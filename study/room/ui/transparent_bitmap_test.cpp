/*
 * Checks that DrawTransparentBitmap lets the target show through only at pixels of the exact key
 * colour, for bitmaps with and without an alpha channel. It also checks that the source bitmap is
 * left with no mask and with unchanged pixels.
 */
#include "study/room/ui/transparent_bitmap.h"

#include <cstdint>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// Packs a pixel as 0xRRGGBB, the reverse byte order of COLORREF, so the key COLORREF 0x00FF00FF
// reads as 0xFF00FF here.
std::uint32_t Rgb(const wxImage& image, int x, int y)
{
    return static_cast<std::uint32_t>(image.GetRed(x, y)) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y);
}

// A 16 x 16 bitmap with the key COLORREF 0x00FF00FF (magenta) on a diagonal band, the near
// colour 0x00FE00FF beside it, and other colours elsewhere, drawn at (5, 7) on green. A bitmap
// with an alpha channel draws the same: only the key colour is transparent.
class DrawTransparentBitmapTest : public testing::TestWithParam<bool> {};

TEST_P(DrawTransparentBitmapTest, OnlyTheExactKeyColourLetsTheTargetShowThrough)
{
    constexpr COLORREF kKey = 0x00FF00FF;
    constexpr std::uint32_t kKeyRgb = 0xFF00FF, kNearRgb = 0xFF00FE, kGreen = 0x00FF00;
    wxImage picture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // (x + y) % 4 puts the key on every fourth diagonal with the near colour next to it.
            // The other pixels get a gradient whose blue is always 0x80, so none of them can equal
            // the key.
            const int band = (x + y) % 4;
            if (band == 0)
                picture.SetRGB(x, y, 0xFF, 0x00, 0xFF); // the key
            else if (band == 1)
                picture.SetRGB(x, y, 0xFF, 0x00, 0xFE); // COLORREF 0x00FE00FF
            else
                picture.SetRGB(x, y, 16 * x, 16 * y, 0x80);
        }
    if (GetParam()) {
        picture.SetAlpha();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                picture.SetAlpha(x, y, static_cast<unsigned char>(x * 16));
    }
    const wxBitmap source(picture, GetParam() ? 32 : 24);
    const wxImage before = source.ConvertToImage();

    wxBitmap target(32, 32, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(wxBrush(wxColour(0, 0xFF, 0)));
        dc.Clear();
        DrawTransparentBitmap(dc, 5, 7, source, kKey);
    }
    const wxImage result = target.ConvertToImage();
    int shown = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 5 && x < 21 && y >= 7 && y < 23;
            const std::uint32_t drawn = inside ? Rgb(picture, x - 5, y - 7) : kGreen;
            // The expected target is green where the picture has the key, the picture's own colour
            // elsewhere inside the 16 x 16 area at (5,7), and green outside it.
            const std::uint32_t expected = drawn == kKeyRgb ? kGreen : drawn;
            ASSERT_EQ(Rgb(result, x, y), expected) << x << "," << y;
            shown += inside && drawn == kNearRgb;
        }
    // At least one near-key pixel was drawn, which proves the match is exact and not one blue step
    // wide.
    EXPECT_GT(shown, 0);

    EXPECT_EQ(source.GetMask(), nullptr);
    const wxImage after = source.ConvertToImage();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(Rgb(after, x, y), Rgb(before, x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(DrawTransparentBitmap, DrawTransparentBitmapTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "WithAlpha" : "Opaque"; });

} // namespace
