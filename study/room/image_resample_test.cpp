/*
 * Tests the resizing, brightness and transform functions from image_resample.h against worked
 * numbers. Most small checks sit in one table: each case is a closure that builds its own buffers
 * and returns a vector of long longs, and that vector is compared whole with the expected one, so
 * a mismatch prints both together with the case's label. Separate tests check that smooth resizing
 * keeps a uniform colour exactly, where smooth blending begins, which source pixels nearest
 * resizing takes, and that a scale transform and its inverse undo each other.
 */
#include "study/room/image_resample.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

void Fill(CPixelBuffer& buffer, int width, int height, std::uint32_t value)
{
    // ASSERT_EQ in a void helper only returns from Fill, not from the calling test, so a failed
    // Allocate is reported and the caller goes on with an empty buffer.
    ASSERT_EQ(buffer.Allocate(width, height), 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.At(x, y) = value;
}

// {result, width, height} of a resize.
std::vector<long long> Resized(int (*resize)(const CPixelBuffer&, int, int, CPixelBuffer&), int size, int width,
                               int height)
{
    // The source is size x size opaque black, so only the result and the target's size matter to
    // these cases.
    CPixelBuffer source, target;
    Fill(source, size, size, 0xFF000000);
    const int result = resize(source, width, height, target);
    // The target's size is read even when the resize returns 0, so a failed resize shows as {0, 0,
    // 0}.
    return {result, target.GetWidth(), target.GetHeight()};
}

// {result, pixel} after one brightness change of a 1 x 1 buffer.
std::vector<long long> Brightened(std::uint32_t pixel, int amount, int percent = 100)
{
    // A 1 x 1 buffer lets one pixel carry all four channels through a single brightness change.
    CPixelBuffer buffer;
    Fill(buffer, 1, 1, pixel);
    const int result = AdjustBrightness(buffer, amount, percent);
    // The pixel is widened to long long so that values such as 0xFF949494 compare with the
    // expected literals without any sign change.
    return {result, buffer.At(0, 0)};
}

// `what` is streamed with any failure; `run` defers the work until the loop, so each case builds
// its own buffers.
struct EdgeCase {
    const char* what;
    std::function<std::vector<long long>()> run;
    std::vector<long long> expected;
};

TEST(ImageResample, EdgeCases)
{
    // Brightness numbers: grey 0x80 is 128, so +20 gives 148 = 0x94; -200 gives 128 - 200 < 0,
    // which clamps to 0; a whole pixel of value 0 is skipped.
    const EdgeCase cases[] = {
        // Corner 63 x 30 / 64 = 29.53 rounds to 30; 22 x 40 / 23 = 38.26 rounds to 38.
        {"smooth 64 -> 30", [] { return Resized(ResizeSmooth, 64, 30, 30); }, {1, 30, 30}},
        {"smooth 23 -> 40", [] { return Resized(ResizeSmooth, 23, 40, 40); }, {1, 38, 38}},
        {"smooth to 0 x 10", [] { return Resized(ResizeSmooth, 23, 0, 10); }, {0, 0, 0}},
        {"nearest to 0 x 10", [] { return Resized(ResizeNearest, 23, 0, 10); }, {0, 0, 0}},
        {"nearest to 10 x 0", [] { return Resized(ResizeNearest, 23, 10, 0); }, {0, 0, 0}},
        {"nearest of an empty source",
         [] {
             // A default buffer has width 0, so ResizeNearest returns 0 and the target keeps width
             // 0.
             CPixelBuffer empty, target;
             return std::vector<long long>{ResizeNearest(empty, 5, 5, target), target.GetWidth()};
         },
         {0, 0}},
        {"allocate with the current size keeps the pixels",
         [] {
             CPixelBuffer buffer;
             Fill(buffer, 3, 2, 0x12345678);
             // One pixel differs from the fill, so a reallocation that cleared or refilled the
             // pixels would show up here.
             buffer.At(2, 1) = 0xCAFEBABE;
             const int result = buffer.Allocate(3, 2);
             return std::vector<long long>{result, buffer.At(0, 0), buffer.At(2, 1)};
         },
         {1, 0x12345678, 0xCAFEBABE}},
        {"allocate with another size",
         [] {
             CPixelBuffer buffer;
             Fill(buffer, 3, 2, 0);
             // Only the new size is checked here; the contents after a size change are not.
             const int result = buffer.Allocate(2, 3);
             return std::vector<long long>{result, buffer.GetWidth(), buffer.GetHeight()};
         },
         {1, 2, 3}},
        {"brightness +20 on opaque grey", [] { return Brightened(0xFF808080, 20); }, {1, 0xFF949494}},
        {"brightness +20 keeps alpha", [] { return Brightened(0x40808080, 20); }, {1, 0x40949494}},
        {"brightness leaves the value 0", [] { return Brightened(0, 20); }, {1, 0}},
        {"brightness -200 gives black", [] { return Brightened(0xFF808080, -200); }, {1, 0xFF000000}},
        {"brightness +200 clamps at 255", [] { return Brightened(0xFF80E0FF, 200); }, {1, 0xFFFFFFFF}},
        // (v - 128) * 0.5 + 128: 0 -> 64, 255 -> 191.5 -> 191.
        {"brightness at half contrast", [] { return Brightened(0xFF0080FF, 0, 50); }, {1, 0xFF4080BF}},
        {"brightness of an empty buffer",
         [] {
             CPixelBuffer empty;
             return std::vector<long long>{AdjustBrightness(empty, 20, 100)};
         },
         {0}},
    };
    // EXPECT_EQ does not stop the test, so every case runs even after an earlier one fails.
    for (const EdgeCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.what;
}

TEST(ImageResample, UniformPictureStaysExactlyUniform)
{
    // Each channel, alpha included, holds a different value, so a blend weight or rounding error
    // in any one channel would change the pixel.
    constexpr std::uint32_t colour = 0x80FF8040;
    for (auto [size, wanted] : {std::pair{64, 30}, {23, 40}}) {
        CPixelBuffer source, target;
        Fill(source, size, size, colour);
        ASSERT_EQ(ResizeSmooth(source, wanted, wanted, target), 1);
        // The loops use the target's own size, because 23 -> 40 yields 38 x 38, not 40 x 40.
        for (int y = 0; y < target.GetHeight(); ++y)
            for (int x = 0; x < target.GetWidth(); ++x)
                ASSERT_EQ(target.At(x, y), colour) << size << " -> " << wanted << " at " << x << "," << y;
    }
}

// 2 x 2 to 8 x 8 gives 4 x 4 sampling at u = x / 4: the neighbour is the rounded position, so
// fractions below 0.5 take the left pixel unblended, 0.5 and 0.75 blend towards the right one.
TEST(ImageResample, SmoothBlendsOnlyFromHalfAPixelOn)
{
    CPixelBuffer source, target;
    ASSERT_EQ(source.Allocate(2, 2), 1);
    source.At(0, 0) = source.At(0, 1) = 0xFF000000;
    source.At(1, 0) = source.At(1, 1) = 0xFFC8C8C8; // 200
    // The scale is 8 / 2 = 4, so corner pixel 1 maps to 4 and the target is 4 x 4.
    ASSERT_EQ(ResizeSmooth(source, 8, 8, target), 1);
    ASSERT_EQ(target.GetWidth(), 4);
    // Column 2 samples at u = 0.5, giving 200 x 0.5 = 100 = 0x64; column 3 samples at 0.75, giving
    // 150 = 0x96.
    const std::uint32_t expected[] = {0xFF000000, 0xFF000000, 0xFF646464, 0xFF969696};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.At(x, y), expected[x]) << x << "," << y;
}

TEST(ImageResample, NearestTakesTruncatedSourcePositions)
{
    CPixelBuffer source, target;
    ASSERT_EQ(source.Allocate(3, 2), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.At(x, y) = static_cast<std::uint32_t>(10 * y + x);
    // Columns x / 2, rows y / 2.5: the aspect ratio is not kept.
    ASSERT_EQ(ResizeNearest(source, 6, 5, target), 1);
    // Each source value is 10 * y + x, so a target pixel names the source pixel it came from; row
    // 2 samples 2 / 2.5 = 0.8, which truncates to 0, and row 3 samples 1.2, which gives 1.
    const std::uint32_t expected[5][6] = {
        {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2}, {10, 10, 11, 11, 12, 12}, {10, 10, 11, 11, 12, 12}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.At(x, y), expected[y][x]) << x << "," << y;

    // With a height of 1 only source row 0 is sampled, so the values are the bare column indices.
    ASSERT_EQ(ResizeNearest(source, 2, 1, target), 1); // columns x / (2 / 3): 0 and 1
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_EQ(target.At(1, 0), 1u);
}

TEST(ImageResample, TransformScalesAboutItsCentreAndInverts)
{
    struct Case {
        std::vector<ImageTransformOp> scales;
        PointF in, out;
    };
    // Ops are {kind, sx, sy, centreX, centreY}; in the third case (11, 21) moves to 10 + 2 x 1 =
    // 12 and 20 + 3 x 1 = 23.
    const Case cases[] = {
        {{}, {3, 4}, {3, 4}},
        {{{1, 2, 3, 10, 20}}, {10, 20}, {10, 20}}, // the centre stays
        {{{1, 2, 3, 10, 20}}, {11, 21}, {12, 23}},
        {{{1, 0, 3, 10, 20}}, {11, 21}, {11, 21}},            // a zero factor is ignored
        {{{1, 2, 2, 0, 0}, {1, 3, 3, 1, 1}}, {1, 1}, {4, 4}}, // x -> 2x, then about 1: 6x - 2
    };
    for (const Case& c : cases) {
        CImageTransform forward, inverse;
        for (const ImageTransformOp& op : c.scales)
            forward.AddScale(op.p1, op.p2, {op.centreX, op.centreY});
        const PointF mapped = forward.Apply(c.in);
        EXPECT_FLOAT_EQ(mapped.x, c.out.x);
        EXPECT_FLOAT_EQ(mapped.y, c.out.y);
        forward.BuildInverse(inverse);
        const PointF back = inverse.Apply(mapped);
        // The inverse is computed in single precision, so the round trip is checked within 1e-5
        // rather than exactly.
        EXPECT_NEAR(back.x, c.in.x, 1e-5);
        EXPECT_NEAR(back.y, c.in.y, 1e-5);
    }
}

} // namespace
