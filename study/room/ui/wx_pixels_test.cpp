/*
 * Tests the pixel-buffer conversions and DrawImageInRect on small images. A round trip must keep
 * every pixel, partial alpha included, and an empty buffer must give an invalid bitmap. An image's
 * alpha must come from its plane before its mask. Drawing must stretch the picture to the
 * rectangle, and draw nothing without a picture or for an empty rectangle.
 */
#include "study/room/ui/wx_pixels.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

namespace {

// Reads a target pixel in buffer form, taking alpha as 0xFF when the image has none, so it
// compares directly with MakePixel values.
std::uint32_t PixelOf(const wxImage& image, int x, int y)
{
    return MakePixel(image.HasAlpha() ? image.GetAlpha(x, y) : 0xFF, image.GetRed(x, y), image.GetGreen(x, y),
                     image.GetBlue(x, y));
}

TEST(WxPixels, BufferSurvivesTheRoundTripThroughABitmap)
{
    CPixelBuffer buffer;
    ASSERT_EQ(buffer.Allocate(4, 3), 1);
    // Alphas 0, 128 and 255 cycle along the diagonals, which covers transparent, partial and
    // opaque pixels.
    const std::uint32_t alphas[] = {0, 128, 255};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            buffer.At(x, y) = MakePixel(alphas[(x + y) % 3], 40 * x + 7, 60 * y + 3, 200 - 30 * x);
    const wxBitmap bitmap = PixelsToBitmap(buffer);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), 4);
    EXPECT_EQ(bitmap.GetHeight(), 3);
    EXPECT_TRUE(bitmap.HasAlpha());

    CPixelBuffer back;
    ASSERT_EQ(BitmapToPixels(bitmap.ConvertToImage(), back), 1);
    ASSERT_EQ(back.GetWidth(), 4);
    ASSERT_EQ(back.GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(back.At(x, y), buffer.At(x, y)) << x << "," << y;
}

TEST(WxPixels, EmptyBufferGivesNoBitmap)
{
    CPixelBuffer empty;
    EXPECT_FALSE(PixelsToBitmap(empty).IsOk());
}

TEST(WxPixels, ImageAlphaComesFromItsAlphaPlaneOrMask)
{
    wxImage plain(2, 1);
    plain.SetRGB(0, 0, 0xFF, 0, 0xFF);
    plain.SetRGB(1, 0, 0x10, 0x20, 0x30);
    wxImage masked = plain.Copy();
    masked.SetMaskColour(0xFF, 0, 0xFF);
    wxImage withAlpha = masked.Copy();
    withAlpha.SetAlpha();
    withAlpha.SetAlpha(0, 0, 0x7F);
    withAlpha.SetAlpha(1, 0, 0x00);
    struct Case {
        const char* what;
        const wxImage& image;
        std::uint32_t first, second;
    };
    // Buffer pixels are alpha, red, green, blue: the magenta pixel becomes 0x00FF00FF under the
    // mask. With an alpha plane its 0x7F wins over the mask, and the second pixel's plane alpha of
    // 0 also stands.
    const Case cases[] = {
        {"no alpha", plain, 0xFFFF00FF, 0xFF102030},
        {"mask colour", masked, 0x00FF00FF, 0xFF102030},
        {"alpha plane before mask", withAlpha, 0x7FFF00FF, 0x00102030},
    };
    for (const Case& c : cases) {
        CPixelBuffer pixels;
        ASSERT_EQ(BitmapToPixels(c.image, pixels), 1) << c.what;
        EXPECT_EQ(pixels.At(0, 0), c.first) << c.what;
        EXPECT_EQ(pixels.At(1, 0), c.second) << c.what;
    }
    CPixelBuffer pixels;
    ASSERT_EQ(pixels.Allocate(2, 2), 1);
    // A failed conversion still leaves the buffer empty, because the 2 x 2 allocation is freed
    // first.
    EXPECT_EQ(BitmapToPixels(wxImage(), pixels), 0);
    EXPECT_TRUE(pixels.IsEmpty());
}

class DrawInRect : public testing::Test {
protected:
    static constexpr std::uint32_t kGround = 0xFF404040;

    DrawInRect() : target(20, 20, 24)
    {
        wxMemoryDC dc(target);
        dc.SetBackground(wxBrush(wxColour(0x40, 0x40, 0x40)));
        dc.Clear();
    }
    void Draw(const wxBitmap& image, const wxRect& rect)
    {
        wxMemoryDC dc(target);
        DrawImageInRect(dc, image, rect);
    }
    // Every pixel of the target outside `rect` still the ground.
    void ExpectGroundOutside(const wxRect& rect)
    {
        const wxImage image = target.ConvertToImage();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (!rect.Contains(x, y)) {
                    ASSERT_EQ(PixelOf(image, x, y), kGround) << x << "," << y;
                }
    }

    wxBitmap target;
};

TEST_F(DrawInRect, StretchesThePictureOverTheRectangle)
{
    CPixelBuffer corners;
    ASSERT_EQ(corners.Allocate(2, 2), 1);
    corners.At(0, 0) = 0xFFFF0000;
    corners.At(1, 0) = 0xFF00FF00;
    corners.At(0, 1) = 0xFF0000FF;
    corners.At(1, 1) = 0xFFFFFFFF;
    // The 2 x 2 picture is stretched to 10 x 8 at (4,6), so its corner pixels must land on the
    // rectangle's own corners: (4,6), (13,6), (4,13) and (13,13).
    const wxRect rect(4, 6, 10, 8);
    Draw(PixelsToBitmap(corners), rect);
    ExpectGroundOutside(rect);
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(PixelOf(image, 4, 6), 0xFFFF0000u);
    EXPECT_EQ(PixelOf(image, 13, 6), 0xFF00FF00u);
    EXPECT_EQ(PixelOf(image, 4, 13), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(image, 13, 13), 0xFFFFFFFFu);
}

TEST_F(DrawInRect, DrawsNothingWithoutPictureOrRoom)
{
    CPixelBuffer red;
    ASSERT_EQ(red.Allocate(2, 2), 1);
    for (int i = 0; i < 4; ++i)
        red.At(i % 2, i / 2) = 0xFFFF0000;
    Draw(wxBitmap(), wxRect(0, 0, 20, 20));
    Draw(PixelsToBitmap(red), wxRect(3, 3, 0, 10));
    Draw(PixelsToBitmap(red), wxRect(3, 3, 10, 0));
    // An empty rectangle contains no point, so every pixel of the target must still be the ground
    // colour.
    ExpectGroundOutside(wxRect());
}

} // namespace
