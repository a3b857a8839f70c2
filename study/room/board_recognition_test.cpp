#include "study/room/board_recognition.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf_convert.h"
#include "study/room/image_resample.h"
#include "study/room/picture_pixels.h"
#include "study/room/picture_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::uint32_t Grey(int v)
{
    return MakePixel(0xFF, v, v, v);
}
constexpr std::uint32_t kDark = Grey(0);
constexpr std::uint32_t kLight = Grey(255);
constexpr std::uint32_t kNeither = Grey(100);

void Fill(CPixelBuffer& pixels, int width, int height, std::uint32_t value)
{
    ASSERT_EQ(pixels.Allocate(width, height), 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.At(x, y) = value;
}

// One text row per board row: '.' empty, 'X' black, 'O' white.
std::string Rows(const CBoard& board)
{
    std::string text;
    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x)
            text += ".XO?"[std::min(board.GetPoint(x + board.width * y), 3)];
        text += '\n';
    }
    return text;
}

TEST(CountStonePixels, CountsOnlyPixelsInsideThePicture)
{
    CPixelBuffer pixels;
    Fill(pixels, 10, 10, kNeither);
    struct Case {
        RECT rect;
        int total;
    };
    const Case cases[] = {
        {{2, 3, 5, 7}, 20},    // edges included
        {{5, 7, 2, 3}, 20},    // corners given the other way round
        {{-5, -5, 4, 4}, 25},  // partly outside
        {{8, 8, 20, 20}, 4},   //
        {{10, 0, 20, 5}, 0},   // wholly outside
        {{-9, -9, -1, -1}, 0}, //
        {{3, 3, 3, 3}, 1},
    };
    for (const Case& c : cases) {
        int total = -1, dark = -1, light = -1;
        CountStonePixels(pixels, c.rect, total, dark, light);
        EXPECT_EQ(total, c.total) << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        EXPECT_EQ(dark, 0);
        EXPECT_EQ(light, 0);
    }
}

TEST(CountStonePixels, DarkIsAllBelow80AndLightAllAbove150)
{
    struct Case {
        std::uint32_t pixel;
        int dark, light;
    };
    const Case cases[] = {
        {Grey(79), 1, 0},
        {Grey(80), 0, 0},
        {Grey(150), 0, 0},
        {Grey(151), 0, 1},
        {MakePixel(0xFF, 79, 79, 80), 0, 0},
        {MakePixel(0xFF, 151, 200, 150), 0, 0},
        {MakePixel(0, 10, 10, 10), 1, 0}, // alpha plays no part
    };
    for (const Case& c : cases) {
        CPixelBuffer pixels;
        Fill(pixels, 1, 1, c.pixel);
        int total = 0, dark = 0, light = 0;
        CountStonePixels(pixels, {0, 0, 0, 0}, total, dark, light);
        EXPECT_EQ(total, 1);
        EXPECT_EQ(dark, c.dark) << std::hex << c.pixel;
        EXPECT_EQ(light, c.light) << std::hex << c.pixel;
    }
}

// A 190 x 190 picture with the outer grid lines at 5 and 185: points 10 pixels apart, and the
// square of the centre point (9, 9) at (95, 95) spans 91..98 both ways (64 pixels); its
// neighbours' squares begin at 101 and end at 88.
constexpr RECT kGrid{5, 5, 185, 185};
constexpr int kCentre = 9 + 19 * 9;

// Paints `dark` pixels, then `light` ones, into the centre point's square, row by row.
std::function<void(CPixelBuffer&)> Square(int dark, int light)
{
    return [dark, light](CPixelBuffer& pixels) {
        int n = 0;
        for (int y = 91; y <= 98; ++y)
            for (int x = 91; x <= 98; ++x, ++n)
                pixels.At(x, y) = n < dark ? kDark : n < dark + light ? kLight : kNeither;
    };
}

std::function<void(CPixelBuffer&)> Patch(std::uint32_t colour)
{
    return [colour](CPixelBuffer& pixels) {
        for (int y = 90; y <= 99; ++y)
            for (int x = 90; x <= 99; ++x)
                pixels.At(x, y) = colour;
    };
}

TEST(RecognizeBoardImage, ThresholdsOfASampleSquare)
{
    struct Case {
        const char* what;
        std::function<void(CPixelBuffer&)> paint;
        int expected;
    };
    const Case cases[] = {
        {"(79, 79, 79)", Patch(Grey(79)), 1},
        {"(80, 80, 80)", Patch(Grey(80)), 0},
        {"(150, 150, 150)", Patch(Grey(150)), 0},
        {"(151, 151, 151)", Patch(Grey(151)), 2},
        {"30 % dark and 30 % light", Square(20, 20), 1},
        {"a quarter dark", Square(16, 0), 0},
        {"just over a quarter dark", Square(17, 0), 1},
        {"a quarter dark, just over a quarter light", Square(16, 17), 2},
    };
    for (const Case& c : cases) {
        CPixelBuffer pixels;
        Fill(pixels, 190, 190, kNeither);
        c.paint(pixels);
        CBoard board;
        RecognizeBoardImage(pixels, kGrid, board);
        CBoard expected(19, 19);
        expected.SetPoint(kCentre, c.expected);
        EXPECT_EQ(Rows(board), Rows(expected)) << c.what;
    }
}

TEST(RecognizeBoardImage, PointsOutsideThePictureStayEmpty)
{
    // Grid lines 20 apart from 5: columns and rows 0..9 lie (partly) on the 190 x 190 picture,
    // the rest wholly off it.
    CPixelBuffer pixels;
    Fill(pixels, 190, 190, kDark);
    CBoard board;
    board.Fill(2);
    RecognizeBoardImage(pixels, {5, 5, 365, 365}, board);
    CBoard expected(19, 19);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            expected.SetPoint(x + 19 * y, 1);
    EXPECT_EQ(Rows(board), Rows(expected));
}

TEST(RecognizeBoardImage, PartlyOutsideSquareCountsOnlyItsPixelsInside)
{
    // Point (0, 0) at the picture's corner samples -3..3: 16 of its 49 pixels lie inside, and 5 of
    // those dark are over a quarter of the pixels inside, though not of the whole square.
    CPixelBuffer pixels;
    Fill(pixels, 190, 190, kNeither);
    for (int i = 0; i < 5; ++i)
        pixels.At(i % 4, i / 4) = kDark;
    CBoard board;
    RecognizeBoardImage(pixels, {0, 0, 180, 180}, board);
    CBoard expected(19, 19);
    expected.SetPoint(0, 1);
    EXPECT_EQ(Rows(board), Rows(expected));
}

TEST(RecognizeBoardImage, ReadsADrawnBoardThroughThePreview)
{
    if (!picture_test::HaveConvert())
        GTEST_SKIP() << picture_test::kConvert << " is missing: scripts/deps installs imagemagick";
    test_support::TempFolder folder("room-board");
    const std::string path = folder / "board.jpg";
    picture_test::BoardPicture picture;
    ASSERT_EQ(picture_test::DrawBoardPicture(path, picture), "");
    CPixelBuffer pixels;
    ASSERT_EQ(LoadFreeImagePixels(platform::utf::Utf8ToWide(path), pixels), 1);
    ASSERT_EQ(pixels.GetWidth(), picture_test::BoardPicture::kSize);

    CBoard board;
    RecognizeBoardImage(pixels, {15, 15, 555, 555}, board);
    EXPECT_EQ(Rows(board), Rows(picture.position)) << "at 570 x 570";

    // The dialog's preview: the picture stretched to the window, the grid marked on the preview.
    constexpr int kWidth = 600, kHeight = 500;
    CPixelBuffer preview;
    ASSERT_EQ(ResizeNearest(pixels, kWidth, kHeight, preview), 1);
    const auto mapped = [](int v, int size) { return static_cast<LONG>(std::lround(v * double(size) / 570)); };
    const RECT rect{mapped(15, kWidth), mapped(15, kHeight), mapped(555, kWidth), mapped(555, kHeight)};
    RecognizeBoardImage(preview, rect, board);
    EXPECT_EQ(Rows(board), Rows(picture.position)) << "at 600 x 500";
}

} // namespace
