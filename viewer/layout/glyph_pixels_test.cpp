#include "viewer/layout/glyph_pixels.h"

#include <gtest/gtest.h>

namespace {

TEST(GlyphPixels, OpaqueValuesKeepTheColourAndOnlyThemCount)
{
    for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(1, 2, 3)}) {
        EXPECT_TRUE(IsOpaquePixel(OpaquePixel(colour)));
        EXPECT_EQ(OpaquePixel(colour) & 0xFFFFFFu, colour);
    }
    // Black opaque is not the transparent 0; a bare colour is transparent.
    EXPECT_NE(OpaquePixel(0), 0u);
    EXPECT_FALSE(IsOpaquePixel(0));
    EXPECT_FALSE(IsOpaquePixel(0xFFFFFFu));
}

TEST(GlyphPixels, BlendsWeighEachChannelApart)
{
    const COLORREF a = RGB(200, 100, 0);
    const COLORREF b = RGB(0, 100, 255);
    struct Case {
        int w;
        COLORREF expected;
    } cases[] = {
        {100, a},
        {0, b},
        {50, RGB(100, 100, 127)}, // integer division rounds down
        {30, RGB(60, 100, 178)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColour(c.w, a, b), c.expected) << c.w;
    // The marker edges' weights: (47 a + 3 b) / 50 and (a + 4 b) / 5.
    EXPECT_EQ(Channelwise(RGB(50, 0, 250), RGB(0, 250, 0), 47, 3, 50), RGB(47, 15, 235));
    EXPECT_EQ(Channelwise(RGB(255, 255, 255), 0, 1, 4, 5), RGB(51, 51, 51));
}

} // namespace
