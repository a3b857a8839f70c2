/*
 * Tests CPixelBuffer on several points: refusal of sizes below one, bounds in Contains, recovery
 * after an allocation fails under a 1 GB limit, and the top-down order of ForEachPixel. They also
 * cover its two ways of stopping, by the callback returning 0 and by the cancel flag, and check
 * that the ARGB helpers split and rebuild a pixel.
 */
#include "study/room/pixel_buffer.h"

#include <sys/resource.h>

#include <atomic>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_as_nobody.h"

namespace {

TEST(PixelBuffer, RefusesSizesBelowOneAndFreesTheOldPixels)
{
    // Each case starts from a valid 2x2 buffer, so a refused size must also free what was there:
    // width 0 and no point contained.
    for (auto [width, height] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {3, -7}}) {
        CPixelBuffer buffer;
        ASSERT_EQ(buffer.Allocate(2, 2), 1);
        EXPECT_EQ(buffer.Allocate(width, height), 0) << width << " x " << height;
        EXPECT_TRUE(buffer.IsEmpty());
        EXPECT_EQ(buffer.GetWidth(), 0);
        EXPECT_FALSE(buffer.Contains(0, 0));
    }
}

TEST(PixelBuffer, ContainsOnlyPointsInsideTheSize)
{
    CPixelBuffer buffer;
    ASSERT_EQ(buffer.Allocate(3, 2), 1);
    EXPECT_TRUE(buffer.Contains(0, 0));
    EXPECT_TRUE(buffer.Contains(2, 1));
    for (auto [x, y] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
        EXPECT_FALSE(buffer.Contains(x, y)) << x << "," << y;
}

// 100000 x 100000 pixels need 40 GB: a process limited to 1 GB gets 0 and goes on working.
TEST(PixelBuffer, AllocationBeyondTheMemoryLimitReturnsZero)
{
    const int result = test_support::RunInChild([] {
        const rlimit limit{1L << 30, 1L << 30};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return false;
        CPixelBuffer buffer;
        buffer.Allocate(2, 2);
        // 100000 x 100000 x 4 bytes is 40e9 bytes, far beyond 1 << 30, so the nothrow allocation
        // fails and Allocate returns 0. The 10x10 request that follows needs only 400 bytes and
        // must succeed on the same buffer.
        if (buffer.Allocate(100000, 100000) != 0 || !buffer.IsEmpty())
            return false;
        return buffer.Allocate(10, 10) == 1 && buffer.GetWidth() == 10;
    });
    EXPECT_EQ(result, 1);
}

// The state handed to Visit through userData. The -1 defaults never match, because the visit count
// starts at 1.
struct Walk {
    std::vector<std::pair<int, int>> visited;
    int stopAfter = -1; // the callback's 0 after this many pixels
    std::atomic<bool>* cancel = nullptr;
    int cancelAfter = -1; // sets the cancel flag after this many pixels
};

int Visit(int x, int y, std::uint32_t* pixel, void* userData)
{
    auto& walk = *static_cast<Walk*>(userData);
    walk.visited.emplace_back(x, y);
    *pixel = static_cast<std::uint32_t>(walk.visited.size());
    const int count = static_cast<int>(walk.visited.size());
    if (count == walk.cancelAfter)
        walk.cancel->store(true);
    // Returning 0 on the stopAfter-th pixel ends the walk right after that pixel, so stopAfter 4
    // leaves exactly 4 visits.
    return count == walk.stopAfter ? 0 : 1;
}

TEST(PixelBuffer, ForEachPixelWalksRowsTopDownAndStopsWhenAsked)
{
    CPixelBuffer buffer;
    ASSERT_EQ(buffer.Allocate(3, 2), 1);
    Walk all;
    buffer.ForEachPixel(Visit, &all);
    const std::vector<std::pair<int, int>> order{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    EXPECT_EQ(all.visited, order);
    EXPECT_EQ(buffer.At(2, 0), 3u); // the callback writes through its pointer
    EXPECT_EQ(buffer.At(0, 1), 4u);

    Walk stopped;
    stopped.stopAfter = 4;
    buffer.ForEachPixel(Visit, &stopped);
    EXPECT_EQ(stopped.visited.size(), 4u);

    std::atomic<bool> cancel{false};
    Walk cancelled;
    cancelled.cancel = &cancel;
    cancelled.cancelAfter = 2;
    // The flag is set during the second visit, and ForEachPixel tests it before the third, so only
    // 2 pixels are visited.
    buffer.ForEachPixel(Visit, &cancelled, &cancel);
    EXPECT_EQ(cancelled.visited.size(), 2u);

    CPixelBuffer empty;
    Walk none;
    // An empty buffer never calls the callback.
    empty.ForEachPixel(Visit, &none);
    EXPECT_TRUE(none.visited.empty());
}

TEST(PixelBuffer, PixelHelpersSplitAndComposeArgb)
{
    constexpr std::uint32_t pixel = 0x80FF4020;
    const PixelBytes bytes = SplitPixel(pixel);
    EXPECT_EQ(bytes.alpha, 0x80);
    EXPECT_EQ(bytes.red, 0xFF);
    EXPECT_EQ(bytes.green, 0x40);
    EXPECT_EQ(bytes.blue, 0x20);
    EXPECT_EQ(MakePixel(bytes.alpha, bytes.red, bytes.green, bytes.blue), pixel);
}

} // namespace
